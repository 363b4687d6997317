#include "LoopOverlay.h"

#include "EditorServices.h"
#include "params/ParamIDs.h"
#include "ui/style/Theme.h"

#include <algorithm>

namespace LoopOverlay
{
namespace
{
double fractionOf (const juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    const auto* value = tree.getRawParameterValue (id);
    return value != nullptr ? static_cast<double> (value->load (std::memory_order_relaxed)) * 0.01 : 0.0;
}

juce::uint8 towardsWhite (juce::uint8 c) { return static_cast<juce::uint8> (255 - (255 - c) * 5 / 6); }
} // namespace

std::pair<double, double> read (const EditorServices& services, int engine)
{
    const auto& tree = services.getParameterTree();
    return { fractionOf (tree, ParamIDs::lane (engine, "loopStart")), fractionOf (tree, ParamIDs::lane (engine, "loopEnd")) };
}

void paintTag (juce::Graphics& g, float x, float y, const juce::String& text, juce::Colour colour, bool filled,
               juce::Rectangle<float> bounds)
{
    const auto& palette = Theme::skinPalette;
    const auto font = Theme::monoAtPoint (8.0f, false);
    const auto width = juce::GlyphArrangement::getStringWidth (font, text) + 6.0f;
    const auto left = std::max (bounds.getX(), std::min (x - width / 2.0f, bounds.getRight() - width));
    const juce::Rectangle<float> tag { left, y, width, 12.0f };

    g.setColour (filled ? colour : palette.panel);
    g.fillRoundedRectangle (tag, 3.0f);

    g.setColour (colour.withAlpha (filled ? static_cast<juce::uint8> (255) : static_cast<juce::uint8> (140)));
    g.drawRoundedRectangle ({ left + 0.5f, y + 0.5f, std::max (0.0f, width - 1.0f), 11.0f }, 3.0f, 1.0f);

    const auto ink = filled ? palette.background
                            : juce::Colour (towardsWhite (colour.getRed()), towardsWhite (colour.getGreen()),
                                            towardsWhite (colour.getBlue()), colour.getAlpha());
    g.setColour (ink);
    g.setFont (font);
    g.drawText (text, tag, juce::Justification::centred, false);
}
} // namespace LoopOverlay
