#pragma once

#include "LaneBoundBox.h"
#include "LaneColumns.h"
#include "LaneRouting.h"
#include "LaneRow.h"
#include "LaneSettingsCopy.h"
#include "MultimapPanel.h"
#include "SequencerWindow.h"
#include "ui/style/FramePoll.h"
#include "ui/style/Theme.h"
#include "ui/widgets/FoldableCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class EditorServices;

// The editor card that sets up the four output lanes: one row per lane, every control bound to one
// of that lane's host parameters, group headings and column labels above, a live meter of each
// lane's output at the right, the row of the active engine washed in its colour and the row under
// the pointer lightly washed. Outside Live each row sets channel, CC and split and warns of clashes;
// inside Live (or Max) the map buttons of the device link take their place. Built, placed, folded
// and destroyed by the editor; polls every 33 ms. Message thread.
class LanesCard final : public juce::Component
    , public FramePoll
{
public:
    using BoundBox = LaneBoundBox;
    using LaneRow = ::LaneRow;

    // One row's columns, left to right; a column the mode does not show is empty.
    using Columns = LaneColumns::Columns;

    struct ColumnLabel
    {
        juce::String text;
        juce::Rectangle<int> area;
        juce::Justification justification { juce::Justification::centred };
    };

    // Keeps the hovered row while the pointer crosses the row's controls.
    class RowHover final : public juce::MouseListener
    {
    public:
        explicit RowHover (LanesCard& c) : card (c) {}
        void mouseMove (const juce::MouseEvent& e) override { card.pointerMoved (e); }
        void mouseEnter (const juce::MouseEvent& e) override { card.pointerMoved (e); }
        void mouseExit (const juce::MouseEvent& e) override { card.pointerMoved (e); }

    private:
        LanesCard& card;
    };

    // The mode (inside Live or Max, or not) is decided here, once.
    explicit LanesCard (EditorServices& services);
    ~LanesCard() override;

    // Called after the card opened or folded; set by the editor.
    std::function<void()> onFoldChanged;

    const bool liveMapping;
    const bool midiCcMode;
    // Whether any slot report has shown the armed flag.
    bool deviceReportsArming = false;
    // Width of the Pol and Inv columns.
    const int pillWidth;

    //==============================================================================
    // The card's own operations.

    // Pushes the lanes' on states, engines and engine types into the selectors, the power tints
    // and the controls' alpha, each only where it changed.
    void updateTovrelChips();

    Columns computeColumns (juce::Rectangle<int> area) const;
    static Columns computeColumns (juce::Rectangle<int> area, bool liveMapping);
    std::vector<ColumnLabel> columnLabels() const;

    void paintGroupHeading (juce::Graphics& g, juce::Rectangle<int> first, juce::Rectangle<int> last,
                            const char* title) const;
    void paintLaneRow (juce::Graphics& g, const LaneRow& row, juce::Rectangle<float> band) const;
    void paintMeter (juce::Graphics& g, const LaneRow& row, float level) const;
    // The number under a meter: 0 to 127, or -127 to "+127" when it swings around the centre.
    static juce::String meterReading (float level, bool bipolar);

    void pointerMoved (const juce::MouseEvent& e);

    // The two layers behind the controls: the card's still surface (frame, caption, headings and
    // column labels), kept as an image at the screen's scale, and the rows' washes and meters.
    void paintSurface (juce::Graphics& g) const;
    void paintRows (juce::Graphics& g) const;

    // The work of one timer tick; the timer runs it only while the card is showing.
    void poll();

    //==============================================================================
    // The lane menu of a power button and copy and paste of lane settings.

    void showLaneMenu (int lane);
    // What a pick from the lane menu does: 1 copy, 2 paste, 3 paste to every lane.
    void laneMenuChosen (int lane, int result);
    void copyLaneSettings (int lane);
    void pasteLaneSettings (int lane);

    //==============================================================================
    // The routing warnings: only outside Live.

    void updateRoutingWarnings();
    juce::StringArray otherLanesSending (const LaneRow& row, int channel, int cc) const;

    //==============================================================================
    // The floating companions of the card: the Live map buttons and multimap panel, and the
    // lane's step sequencer window. Called from the start; each does what its companion needs.

    void updateMapButtons (LaneRow& row);
    void placeMultimapPanel();
    void closeMultimapPanel();

    // A map request the device has not armed turns itself off after this long.
    static constexpr double mapRequestTimeoutMs = 1500.0;

    // The multimap button: "+", or the lane's target count from 2; on while its panel is open.
    void updateMultimapButton (LaneRow& row);
    // Opens the lane's panel, or closes it when it is the one open.
    void toggleMultimapPanel (int lane);
    // Where the panel goes in its host: above the card when there is room, else under the Map
    // button, kept inside the host.
    static juce::Rectangle<int> multimapPanelBounds (juce::Rectangle<int> mapButton, int cardTop, int hostWidth,
                                                     int hostHeight);
    // Any press in the panel's host: one outside the panel and the "+" buttons closes it, later.
    void multimapHostPressed (const juce::MouseEvent& e);
    MultimapPanel* getMultimapPanel() const noexcept { return multimapPanel.get(); }

    class MultimapOutsidePress final : public juce::MouseListener
    {
    public:
        explicit MultimapOutsidePress (LanesCard& c) : card (c) {}
        void mouseDown (const juce::MouseEvent& e) override { card.multimapHostPressed (e); }

    private:
        LanesCard& card;
    };
    void showSequencer (LaneRow& row);

    // Closes the sequencer window at a double-click anywhere in the editor but a Direction box.
    class SequencerOutsideDoubleClick final : public juce::MouseListener
    {
    public:
        explicit SequencerOutsideDoubleClick (LanesCard& c) : card (c) {}
        void mouseDoubleClick (const juce::MouseEvent& e) override;

    private:
        LanesCard& card;
    };

    // Empty until the first opening.
    SequencerWindow* getSequencerWindow() const noexcept { return sequencerWindow.get(); }

    //==============================================================================
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    LaneRow& getRow (int lane) { return *rows[(size_t) juce::jlimit (0, 3, lane)]; }
    int getHoveredRow() const noexcept { return hoveredRow; }
    juce::Rectangle<int> getHeadingBand() const noexcept { return headingBand; }
    juce::Rectangle<int> getLabelBand() const noexcept { return labelBand; }
    const std::optional<LaneSettingsCopy::Settings>& getCopiedLane() const noexcept { return copiedLane; }

    // The tooltip of every Map button.
    static const juce::String mapTooltip;

private:
    void foldToggled();
    juce::Rectangle<int> hoverBand (const LaneRow& row) const;
    juce::Rectangle<int> meterStrip (const LaneRow& row) const;
    float levelOf (int lane) const;
    bool isBipolarMeter (const LaneRow& row) const;
    LaneRouting::Routes routes() const;
    void setUpMapButtons (LaneRow& row, juce::AudioProcessorValueTreeState& tree);
    void setUpMultimapButton (LaneRow& row);
    void closeMultimapPanelLater();

    class Layer;

    EditorServices& services;
    std::unique_ptr<Layer> surface, rowLayer;
    // The palette the surface image was made with.
    Theme::Palette surfacePalette;
    // The lane sequencer window, once opened; a window of its own, not a child of the card.
    std::unique_ptr<SequencerWindow> sequencerWindow;
    SequencerOutsideDoubleClick sequencerOutsideDoubleClick { *this };
    juce::Component::SafePointer<juce::Component> doubleClickHost;
    std::array<std::unique_ptr<LaneRow>, 4> rows;
    // The open multimap panel of a lane.
    std::unique_ptr<MultimapPanel> multimapPanel;
    MultimapOutsidePress multimapOutsidePress { *this };
    juce::Component::SafePointer<juce::Component> multimapHost;
    juce::Rectangle<int> headingBand, labelBand;
    // columnLabels() of the last layout: shaping their texts at every paint would cost more than
    // the rest of the card's own painting.
    std::vector<ColumnLabel> shownLabels;
    std::optional<LaneSettingsCopy::Settings> copiedLane;
    RowHover rowHover { *this };
    int hoveredRow = -1;
    int lastActiveEngine = -1;
    std::array<int, 4> lastEngine { -1, -1, -1, -1 };

    // What a meter showed when the poll last asked for it: a tick that would paint the same asks
    // for nothing.
    struct MeterShown
    {
        float level = -1.0f;
        bool on = false;
        bool bipolar = false;

        // Exact: a meter repaints at any change of its level.
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
        bool operator== (const MeterShown&) const = default;
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    };

    std::array<MeterShown, 4> shownMeters {};

    // The routing the warnings were last made from, and the colour they were shown in.
    struct ShownRouting
    {
        LaneRouting::Routes routes {};
        juce::Colour warning;

        bool operator== (const ShownRouting&) const = default;
    };
    std::optional<ShownRouting> shownRouting;

public:
    FoldableCard fold;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanesCard)
};
