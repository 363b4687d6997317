/*
 * Computes a looping line as 113 points and paints it, scaled to fit, as four coloured strokes.
 * makeTovrel builds the points, points keeps the one list made from them, and extent measures that
 * list once. drawLogoGlyph uses both on each paint, so the curve is worked out a single time and
 * only the scaling and stroking are repeated.
 */
#include "TovrelLogo.h"

#include "ui/style/Theme.h"

#include <array>
#include <cmath>

namespace TovrelLogo
{
std::vector<juce::Point<float>> makeTovrel()
{
    constexpr double pi = juce::MathConstants<double>::pi;
    std::vector<juce::Point<float>> p;
    p.reserve ((size_t) pointCount);

    for (int k = 0; k < 6; ++k)
    {
        // f runs from 1 down to 1/6, so the lead-in goes from (-0.5, 0.1) towards the origin and
        // stops one step short. The first loop point, at t = 0, is the origin itself and would
        // otherwise be there twice.
        const double f = 1.0 - k / 6.0;
        p.emplace_back ((float) (-0.5 * f), (float) (0.1 * f));
    }

    // Two loops: the first one's height eases from 1.5 up to the second one's 2.4.
    constexpr std::array<double, 2> heights { 1.5, 2.4 };

    for (int i = 0; i <= 96; ++i)
    {
        const double t = 2.0 * i / 96.0;
        // At i = 96 t is 2, and without the clamp j would index past the two heights; with it j
        // stays 1 and u becomes 1.
        const int j = juce::jmin ((int) std::floor (t), 1);
        const double u = t - j;
        const double h = heights[(size_t) j] + (heights[(size_t) juce::jmin (j + 1, 1)] - heights[(size_t) j]) * (0.5 - 0.5 * std::cos (u * pi));
        const double y = -0.5 * h * (1.0 - std::cos (2.0 * pi * t));
        const double x = 0.9 * t - 0.55 * std::sin (2.0 * pi * t) - 0.35 * y;
        p.emplace_back ((float) x, (float) y);
    }

    const auto last = p.back();

    for (int i = 1; i <= 10; ++i)
    {
        const double f = i / 10.0;
        p.emplace_back (last.x + (float) (0.9 * f), last.y + (float) (-1.4 * std::pow (f, 1.5)));
    }

    return p;
}

const std::vector<juce::Point<float>>& points()
{
    static const auto list = makeTovrel();
    return list;
}

juce::Rectangle<float> extent()
{
    static const auto box = []
    {
        // Not Rectangle::getUnion, which skips empty rectangles such as single points.
        const auto& list = points();
        auto low = list.front(), high = list.front();

        for (const auto& q : list)
        {
            low = { juce::jmin (low.x, q.x), juce::jmin (low.y, q.y) };
            high = { juce::jmax (high.x, q.x), juce::jmax (high.y, q.y) };
        }

        return juce::Rectangle<float> (low, high);
    }();

    return box;
}

void drawLogoGlyph (juce::Graphics& g, juce::Rectangle<float> plate)
{
    const juce::Rectangle<float> inner (plate.getX() + 0.14f * plate.getWidth(), plate.getY() + 0.16f * plate.getHeight(),
                                        juce::jmax (0.72f * plate.getWidth(), 0.0f), juce::jmax (0.68f * plate.getHeight(), 0.0f));
    const auto box = extent();
    const float scale = juce::jmin (inner.getWidth() / box.getWidth(), inner.getHeight() / box.getHeight());
    const auto from = box.getCentre(), to = inner.getCentre();
    const auto& list = points();
    const juce::PathStrokeType stroke (plate.getHeight() * 1.9f / 26.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    const int n = (int) list.size() - 1;
    // With 113 points n is 112 and the cuts are 0, 28, 56, 84 and 112. Neighbouring runs both
    // include the point at their cut, so the colours meet without a gap.
    const std::array<int, 5> cuts { 0, n / 4, 2 * n / 4, 3 * n / 4, n };
    const std::array<juce::Colour, 4> colours { Theme::zarovaMint, Theme::zarovaLilac, Theme::zarovaCoral, Theme::zarovaSky };

    for (size_t run = 0; run < colours.size(); ++run)
    {
        juce::Path path;

        for (int i = cuts[run]; i <= cuts[run + 1]; ++i)
        {
            const auto at = (list[(size_t) i] - from) * scale + to;

            if (i == cuts[run])
                path.startNewSubPath (at);
            else
                path.lineTo (at);
        }

        g.setColour (colours[run]);
        g.strokePath (path, stroke);
    }
}
} // namespace TovrelLogo
