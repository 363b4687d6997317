#include "CardFold.h"

#include "ui/style/Theme.h"

namespace CardFold
{
namespace
{
constexpr int spineWidth = 22;
constexpr float captionPoints = 8.5f;
} // namespace

void paintCaption (juce::Graphics& g, const juce::String& caption, juce::Rectangle<int> bounds, bool folded,
                   std::optional<juce::Colour> tint)
{
    const auto& palette = Theme::skinPalette;
    const int w = bounds.getWidth();
    const int h = bounds.getHeight();
    const auto colour = tint.value_or (palette.textDim);

    if (folded)
    {
        if (w - 26 <= 0 || h <= 0)
            return;

        g.setColour (colour);
        g.setFont (Theme::sansAtPoint (captionPoints, false));
        g.drawText (caption, juce::Rectangle<int> (26, 0, w - 26, h), juce::Justification::centredLeft, false);
        return;
    }

    {
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (w - 2, 0), (float) juce::jmax (h - 2, 0)), 9.0f);
        g.reduceClipRegion (clip);
        g.setColour (palette.shadow.withAlpha (static_cast<juce::uint8> (0x1F)));
        g.fillRect (juce::Rectangle<int> (0, 0, spineWidth, h));
        g.setColour (palette.border);
        g.fillRect (juce::Rectangle<int> (spineWidth - 1, 0, 1, h));
    }

    // The caption runs from just below the chevron (y 32) to 6 px above the bottom edge.
    const int length = h >= 7 ? h - 38 : -32;

    if (length <= 0)
        return;

    g.setColour (colour);
    g.setFont (Theme::sansAtPoint (captionPoints, false));

    juce::Graphics::ScopedSaveState saved (g);
    // (x, y) -> (y - 21, 43 - x): a quarter turn anticlockwise, so the text reads upwards and its
    // right-aligned end meets the top of the column.
    g.addTransform (juce::AffineTransform (0.0f, 1.0f, -21.0f, -1.0f, 0.0f, 43.0f));
    g.drawText (caption, juce::Rectangle<int> (11 - length, 27, length, 10), juce::Justification::centredRight, false);
}
} // namespace CardFold
