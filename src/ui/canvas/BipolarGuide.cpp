/*
 * from() looks through the enabled bipolar lanes whose engine is in the given mode, collects which
 * centre lines they need and picks one lane for the label. paint() draws those lines dashed, then
 * that lane's centre value in its engine colour. It needs one of the two line flags, which from()
 * sets only for a matching lane, so a lane has been picked by the time the label is drawn.
 */
#include "BipolarGuide.h"

#include "ScopeSurface.h"
#include "params/ParamChoices.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int sourceX = static_cast<int> (LaneSource::X);
constexpr int sourceY = static_cast<int> (LaneSource::Y);
constexpr int sourceXY = static_cast<int> (LaneSource::XY);

void dashedLine (juce::Graphics& g, juce::Line<float> line)
{
    const float dashes[] = { 4.0f, 3.0f };
    g.drawDashedLine (line, dashes, 2, 1.0f);
}
} // namespace

BipolarGuide BipolarGuide::from (const EngineSettings& settings, TovrelMode mode, int preferred)
{
    BipolarGuide guide;
    for (int k = 0; k < EngineSettings::numLanes; ++k)
    {
        const auto& lane = settings.lanes[static_cast<size_t> (k)];
        // Keeps a stray engine number inside engineModes.
        const auto engine = std::clamp (lane.engine, 0, EngineSettings::numEngines - 1);
        if (! lane.enabled || lane.bipolar != LanePolarity::bipolar
            || settings.engineModes[static_cast<size_t> (engine)] != static_cast<int> (mode))
            continue;

        // The first match is taken unless the preferred lane also matches: with lanes 0 and 2
        // matching, preferred 2 gives 2 and preferred 1 gives 0. A range of 0 to 125 has its
        // middle at 62.5 and is labelled 62.
        if (guide.lane < 0 || k == preferred)
        {
            guide.lane = k;
            // The value the lane sends at the middle of its range; nearbyint rounds halves to even.
            guide.centre = static_cast<int> (std::nearbyint ((lane.min + lane.max) / 2.0));
        }

        // The line flags add up over all matching lanes, though the label speaks for one. In the
        // other mode a Y source asks for the horizontal line, X for the vertical and XY for both.
        if (mode == TovrelMode::lfo)
        {
            guide.horizontal = true;
        }
        else
        {
            guide.horizontal = guide.horizontal || lane.source == sourceY || lane.source == sourceXY;
            guide.vertical = guide.vertical || lane.source == sourceX || lane.source == sourceXY;
        }
    }
    return guide;
}

void BipolarGuide::paint (juce::Graphics& g, juce::Rectangle<float> r) const
{
    if ((! horizontal && ! vertical) || g.isClipEmpty())
        return;

    const juce::Graphics::ScopedSaveState save (g);
    g.setColour (Theme::skinPalette.accent.withAlpha (static_cast<juce::uint8> (0x6B)));

    if (horizontal)
    {
        // The half offset centres the one-unit line on a pixel row at unit scale, so it does not
        // blur over two: top 10 and height 101 give 60.5.
        const auto yc = std::floor (r.getY() + r.getHeight() / 2.0f) + 0.5f;
        dashedLine (g, { r.getX(), yc, r.getRight(), yc });
    }
    if (vertical)
    {
        const auto xc = std::floor (r.getX() + r.getWidth() / 2.0f) + 0.5f;
        dashedLine (g, { xc, r.getY(), xc, r.getBottom() });
    }

    const auto text = juce::String (centre);
    const auto width = std::ceil (TextWidth::of (Theme::monoAtPoint (8.0f, false), text)) + 19.0f;
    // With a horizontal line, alone or with the vertical, the 14-high box sits on it near the
    // right edge, 7 above and 7 below. With only the vertical line it is centred at the top.
    const auto box = horizontal
                         ? juce::Rectangle<float> (r.getRight() - 10.0f - width, r.getY() + r.getHeight() / 2.0f - 7.0f,
                                                   width, 14.0f)
                         : juce::Rectangle<float> (r.getCentreX() - width / 2.0f, r.getY() + 2.0f, width, 14.0f);
    ScopeSurface::paintReadout (g, text, box, Theme::engineColour (lane));
}
