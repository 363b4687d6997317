#pragma once

#include "SequenceGrid.h"
#include "ui/widgets/DiceDragButton.h"
#include "ui/widgets/MenuToolButton.h"
#include "ui/widgets/ValueDragBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

class EditorServices;

// The floating window that edits one lane's step sequence: order, steps, clock, trigger quantise,
// snap and glide, presets, dice, shuffle and reset across the top, the step grid below. It writes
// no parameters: every change goes through the controller, heard at once and undone in one step,
// and a 33 ms timer follows undo, pages and presets and lights the step the lane plays. The lanes
// card owns it (one window, reused for whichever lane opened last); message thread.
class SequencerWindow final : public juce::Component
    , public juce::Timer
{
public:
    using Setter = std::function<void (LaneSequence&, int)>;
    using ItemGlyph = std::function<void (juce::Graphics&, juce::Rectangle<float>, int, juce::Colour)>;

    static constexpr int windowWidth = 900, windowHeight = 220;
    // No title bar, no shadow.
    static constexpr int desktopStyle = juce::ComponentPeer::windowIsTemporary;

    SequencerWindow (EditorServices& services, int lane);
    ~SequencerWindow() override;

    // Called when the window leaves the desktop; set by the lanes card.
    std::function<void()> onClose;
    // Every key the window does not use; set by the lanes card.
    std::function<bool (const juce::KeyPress&)> onKey;

    EditorServices& services;
    int lane = 0;
    bool onDesktop = false;
    bool placed = false;
    bool editing = false;
    LaneSequence stepsAtDragStart;

    juce::Label titleLabel, orderLabel { {}, "Order" }, stepsLabel { {}, "Steps" }, clockLabel { {}, "Clock" },
        trigQLabel { {}, "Trig Q" }, snapLabel { {}, "Snap" }, glideLabel { {}, "Glide" };
    ValueDragBox orderBox, stepsBox, clockBox, trigQBox, snapBox, glideBox;
    DiceDragButton diceButton;
    std::int64_t diceSeed = 0;
    LaneSequence diceBase;
    DiceDragButton shuffleButton;
    std::int64_t shuffleSeed = 0;
    LaneSequence shuffleBase;
    MenuToolButton presetsButton { "Presets" };
    juce::TextButton resetButton { "Reset" }, closeButton { "x" };
    SequenceGrid grid;
    juce::ComponentDragger dragger;

    // The order items' stored values, in list order.
    static constexpr std::array<int, 6> ordersListed { 0, 1, 2, 3, 5, 4 };
    static constexpr std::array<int, 9> quantiseDivisions { 0, 2, 3, 4, 6, 8, 12, 16, 32 };
    static const juce::StringArray orderNames, clockNames, trigQNames, snapNames;
    static const juce::String hint;

    // The item a stored value shows as.
    static int orderItemOf (int order) noexcept;
    static int snapItemOf (int quantise) noexcept;
    // "Pong Rpt" has its own picture; the others are the lanes' direction glyphs.
    static void drawOrderGlyph (juce::Graphics& g, juce::Rectangle<float> area, int item, juce::Colour colour);

    void setUpControls();
    void setUpChoice (ValueDragBox& box, juce::Label& label, const juce::StringArray& names, const juce::String& help,
                      Setter setter, const juce::String& undoLabel, int defaultIndex, ItemGlyph glyph = {});
    void showChoiceMenu (ValueDragBox& box, const juce::StringArray& names, Setter setter, const juce::String& undoLabel,
                         ItemGlyph glyph);
    void addLabel (juce::Label& label);
    void showShapesMenu();

    // Points the window at a lane: title, colour, contents.
    void showLane (int laneIndex);
    void syncFromController();
    // The one way out: button, Escape and a double-click elsewhere in the editor.
    void close();

    LaneSequence laneSequence() const;
    juce::Colour laneColour() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void timerCallback() override;

private:
    void setUpOrder();
    void setUpSteps();
    void setUpTiming();
    void setUpGlide();
    void setUpShapes();
    void setUpDice();
    void setUpShuffle();
    // A dice-like button: a seed and the sequence at the press, a roll of them per amount.
    using Roll = LaneSequence (*) (const LaneSequence&, std::int64_t, float);
    void setUpRoller (DiceDragButton& button, std::int64_t& seed, LaneSequence& base, Roll roll,
                      const juce::String& undoLabel);

    // The live edit of a drag: begin, previews heard at once, one undo step at the end.
    void beginEdit();
    void preview (const LaneSequence& sequence);
    void commitEdit (const juce::String& label);
    void setSequence (const LaneSequence& sequence, const juce::String& label);
    static void showValue (ValueDragBox& box, double v);

    JUCE_DECLARE_WEAK_REFERENCEABLE (SequencerWindow)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SequencerWindow)
};
