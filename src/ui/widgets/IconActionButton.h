#pragma once

#include "ui/glyphs/GlyphPainter.h"
#include "ui/style/LevelFade.h"
#include "ui/style/Motion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// A small button that draws one icon and acts on release. It takes the accent colour while
// pressed and lets it fade back over a short flash after a click, so that even a fast click, or a
// shortcut that flashes it, shows. A right-click or Ctrl-click goes to its own callback. Owned by
// the header bar, the engine card and the sequencer window; message thread.
class IconActionButton final : public juce::Component
    , public juce::SettableTooltipClient
{
public:
    explicit IconActionButton (GlyphPainterFunction drawIcon);
    ~IconActionButton() override;

    // A completed click: pressed and released inside the button.
    std::function<void()> onClick;
    // A press with the right button or with Ctrl; the button is not pressed.
    std::function<void()> onRightClick;

    // Length of the flash in ms (the header's preset-step buttons use 360).
    int flashMs = 120;
    // The icon rests in the palette's neutral instead of its icon colour.
    bool muted = false;
    // The icon's own colour; FamilyTint sets it to the palette's icon.
    std::optional<juce::Colour> tint;
    // A faint wash behind the icon while hovered.
    bool hoverWash = false;
    // The lit state, while what the button opens is showing; owners repaint after setting it.
    bool alternate = false;
    // The base colour of the lit state (else the palette's text).
    std::optional<juce::Colour> ownColour;

    // Starts the flash as a click does.
    void flash();

    bool isPressed() const noexcept { return pressed; }
    bool isHovered() const noexcept { return hovered; }
    bool isFlashing() const noexcept { return flashTicker.isRunning(); }
    // Tests deliver ticks through it.
    Motion::Ticker& getFlashTicker() noexcept { return flashTicker; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;

private:
    void flashTick();
    float flashLevel() const;

    GlyphPainterFunction draw;
    bool pressed = false;
    bool hovered = false;
    double flashStartMs = -1.0e12;
    Motion::Ticker flashTicker { *this, [this] { flashTick(); } };
    LevelFade hoverFade { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconActionButton)
};
