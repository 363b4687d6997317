#include "CanvasFit.h"

#include <cmath>

namespace CanvasFit
{
Placement place (juce::Point<int> window, juce::Point<int> canvas)
{
    if (window.x <= 0 || canvas.x <= 0 || canvas.y <= 0)
        return {};

    const double byWidth = static_cast<double> (window.x) / static_cast<double> (canvas.x);

    // The window's own sizing rounds the height to whole pixels: that is the aspect ratio kept.
    // A window without a height yet shows nothing either way.
    if (window.y <= 0 || std::abs (canvas.y * byWidth - window.y) < 1.0)
        return { static_cast<float> (byWidth), {} };

    const double scale = juce::jmin (byWidth, static_cast<double> (window.y) / static_cast<double> (canvas.y));
    // Whole pixels, so the canvas's edges stay as sharp as at any other size.
    const auto margin = [scale] (int outer, int inner) { return static_cast<float> (std::round ((outer - inner * scale) * 0.5)); };
    return { static_cast<float> (scale), { margin (window.x, canvas.x), margin (window.y, canvas.y) } };
}

juce::AffineTransform transformFor (const Placement& placement)
{
    return juce::AffineTransform::scale (placement.scale).translated (placement.offset);
}
} // namespace CanvasFit
