#pragma once

#include "ui/glyphs/GlyphPainter.h"
#include "ui/style/Motion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// The text and glyph button of the tool rows: a text button that can show a glyph before its
// label, a dimmed prefix, an edited dot after it and a chevron that marks a right-click menu. A
// right-click or Ctrl-click goes to onRightClick instead of pressing it. It pulses in the accent on
// request, scrolls a label too long for it into view and back (a marquee), and in a segmented
// group whose lit segment the parent draws, paints its content inverted inside that segment.
// Owned by the engine card, the sequencer window and the header bar; message thread.
class MenuToolButton final : public juce::TextButton
{
public:
    explicit MenuToolButton (const juce::String& label);
    ~MenuToolButton() override;

    // A right-button or Ctrl press; when set, a chevron marks the button.
    std::function<void()> onRightClick;
    // Side of the glyph square beside a label.
    float glyphSize = 9.0f;
    // The on state is drawn as a filled pill.
    bool pillWhenOn = false;
    // Content starts at the left, the chevron at the right end.
    bool leftAligned = false;

    // Each setter stores and repaints.
    void setGlyph (GlyphPainter painter);
    void setPrefix (const juce::String& newPrefix);
    void setEditedDot (bool shown);
    // Returns the lit segment in the parent's coordinates.
    void setLitSegment (std::function<juce::Rectangle<float>()> provider);
    void setScrollsOnHover (bool scrolls);

    bool hasGlyph() const noexcept { return glyph != nullptr; }
    const juce::String& getPrefix() const noexcept { return prefix; }
    bool hasEditedDot() const noexcept { return editedDot; }
    bool getScrollsOnHover() const noexcept { return scrollsOnHover; }

    // Flashes the button in the accent for `durationMs`, fading as (1 - p)^3.
    void pulse (int durationMs);
    // Runs a marquee cycle from its start when the label overflows, even if one is running.
    void startScroll();

    // The width needed to show `label` at `height`.
    int getIdealWidthFor (const juce::String& label, int height) const;
    // How many pixels the content is wider than the room inside; 0 when it fits or the marquee is off.
    float textOverflow() const;

    void paintContent (juce::Graphics& g, juce::Colour colour) const;
    void paintChevron (juce::Graphics& g, juce::Colour colour, std::optional<float> centreX) const;

    // The pulse's strength now, 1 at its start to 0.
    float pulseAmount() const;
    // Where a marquee cycle stands `elapsedMs` after its start, 0 (start) to 1 (scrolled fully).
    static float marqueeProgress (double elapsedMs, float overflow);
    // Start of the running marquee cycle; negative when idle.
    double getScrollStartMs() const noexcept { return scrollStartMs; }
    bool isPulsing() const noexcept { return pulseFrames.isRunning(); }
    bool isScrolling() const noexcept { return scrollFrames.isRunning(); }
    // Tests deliver ticks through them.
    Motion::Ticker& getPulseTicker() noexcept { return pulseFrames; }
    Motion::Ticker& getScrollTicker() noexcept { return scrollFrames; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    // The row of a label layout, in the button's coordinates.
    struct Row
    {
        float prefixW, labelW, dotW, textW;
        juce::Rectangle<float> content;
        float chevronSlot;
    };

    juce::Font fontFor (int height) const;
    float widthOf (const juce::Font& font, const juce::String& s) const;
    bool chevronShown() const noexcept { return onRightClick != nullptr; }
    void drawMarquee (juce::Graphics& g, juce::Colour colour, const Row& row) const;
    void startScrollCycle();
    void pulseTick();
    void scrollTick();

    GlyphPainter glyph;
    double pulseStartMs = -1.0e12;
    int pulseDurationMs = 0;
    Motion::Ticker pulseFrames { *this, [this] { pulseTick(); } };
    bool scrollsOnHover = false;
    bool editedDot = false;
    juce::String prefix;
    double scrollStartMs = -1.0;
    Motion::Ticker scrollFrames { *this, [this] { scrollTick(); } };
    bool pressBegan = false;
    std::function<juce::Rectangle<float>()> litSegment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuToolButton)
};
