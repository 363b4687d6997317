#pragma once

#include "GlyphPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Puts any glyph painter into a popup-menu item: a 16 x 16 drawable that paints in the colour the
// menu gives the item's icon (the look-and-feel sets it just before drawing), in a fixed colour of
// its own if it has one, and always in the menu's override colour for inactive items. Made by the
// menus of the engine card, the engine tabs, the lanes card and the sequencer window; the menu
// item owns it. Message thread.
class MenuGlyph final : public juce::Drawable
{
public:
    // The colour the menu gives the item's icon; used when the glyph has no fixed colour.
    static constexpr int tintColourId = 0x51CE7A01;
    // Wins over everything: the menu sets it for inactive items.
    static constexpr int overrideColourId = 0x51CE7A02;

    static constexpr int size = 16;

    explicit MenuGlyph (GlyphPainter painterToUse, std::optional<juce::Colour> fixedColourToUse = std::nullopt);

    // The colour the painter gets: tint (white when unset), then the fixed colour, and the
    // override above both.
    juce::Colour paintColour() const;

    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::Drawable> createCopy() const override;
    juce::Path getOutlineAsPath() const override;
    juce::Rectangle<float> getDrawableBounds() const override;

private:
    GlyphPainter painter;
    std::optional<juce::Colour> fixedColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuGlyph)
};
