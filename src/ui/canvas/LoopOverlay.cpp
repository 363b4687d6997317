/*
 * Reads an engine's loop window from the parameter tree, hands out the parameters behind its ends,
 * and measures and paints the small text tags. paintTag takes its box from tagBounds, so the same
 * arguments give a caller the exact area that is painted.
 */
#include "LoopOverlay.h"

#include "params/ParamIDs.h"
#include "ui/canvas/EditorServices.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

#include <algorithm>

namespace LoopOverlay
{
namespace
{
constexpr float tagHeight = 12.0f;
constexpr float tagCorner = 3.0f;

juce::Font tagFont() { return Theme::monoAtPoint (8.0f, false); }

// The stored value is percent, so 35 reads as 0.35. An engine outside 0..3 or an unknown parameter
// reads as 0.
double percentOf (const EditorServices& processor, int engine, const char* name)
{
    if (engine < 0 || engine > 3)
        return 0.0;
    const auto* value = processor.getParameterTree().getRawParameterValue (ParamIDs::lane (engine, name));
    return value != nullptr ? static_cast<double> (value->load (std::memory_order_relaxed)) * 0.01 : 0.0;
}
} // namespace

std::pair<double, double> read (const EditorServices& processor, int engine)
{
    return { percentOf (processor, engine, "loopStart"), percentOf (processor, engine, "loopEnd") };
}

// End 0 is the start; any other number means the end. Callers must expect null for an engine out
// of range.
juce::RangedAudioParameter* endParameter (EditorServices& processor, int engine, int end)
{
    if (engine < 0 || engine > 3)
        return nullptr;
    return processor.getParameterTree().getParameter (ParamIDs::lane (engine, end == 0 ? "loopStart" : "loopEnd"));
}

juce::Rectangle<float> tagBounds (float x, float y, const juce::String& text, juce::Rectangle<float> bounds)
{
    const auto width = TextWidth::of (tagFont(), text) + 6.0f;
    // Centred on x, then pushed inside the bounds: with bounds 0..100, width 20 and x = 95, left
    // goes from 85 to 80. The left edge is applied last, so a tag wider than the bounds starts
    // there and overhangs on the right.
    const auto left = std::max (bounds.getX(), std::min (x - width * 0.5f, bounds.getRight() - width));
    return { left, y, width, tagHeight };
}

void paintTag (juce::Graphics& g, float x, float y, const juce::String& text, juce::Colour colour, bool filled,
               juce::Rectangle<float> bounds)
{
    const auto& palette = Theme::skinPalette;
    const auto tag = tagBounds (x, y, text, bounds);

    g.setColour (filled ? colour : palette.panel);
    g.fillRoundedRectangle (tag, tagCorner);

    g.setColour (filled ? colour.withAlpha (1.0f) : colour.withAlpha (static_cast<juce::uint8> (140)));
    // Inset by half a pixel so the 1 px stroke stays within the tag.
    g.drawRoundedRectangle ({ tag.getX() + 0.5f, tag.getY() + 0.5f, std::max (tag.getWidth() - 1.0f, 0.0f), tagHeight - 1.0f },
                            tagCorner, 1.0f);

    g.setColour (filled ? palette.background : lightenedBySixth (colour));
    g.setFont (tagFont());
    g.drawText (text, tag, juce::Justification::centred, false);
}

juce::Colour lightenedBySixth (juce::Colour colour)
{
    // Moves a channel a sixth of the way to 255 in whole numbers: 0 becomes 255 - 212 = 43, and
    // 255 stays. Alpha is left as it was.
    const auto lift = [] (juce::uint8 c) { return static_cast<juce::uint8> (255 - (255 - c) * 5 / 6); };
    return juce::Colour (lift (colour.getRed()), lift (colour.getGreen()), lift (colour.getBlue()), colour.getAlpha());
}
} // namespace LoopOverlay
