#include "RibbonRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RibbonRaster
{
namespace
{
// The hull of disc (a, ra) and disc (a + d, rb), in pixels of the image being filled.
struct Piece
{
    float ax = 0.0f, ay = 0.0f, dx = 0.0f, dy = 0.0f;
    float ra = 0.0f, rb = 0.0f;
    float invLengthSquared = 0.0f;
    float cx = 0.0f, cy = 0.0f; // the normal of the tangent band, scaled by the length
    bool banded = false;        // false when one disc holds the other, as for a lone point
};

Piece pieceOf (juce::Point<float> a, float ra, juce::Point<float> b, float rb)
{
    Piece piece;
    piece.ax = a.x;
    piece.ay = a.y;
    piece.dx = b.x - a.x;
    piece.dy = b.y - a.y;
    piece.ra = ra;
    piece.rb = rb;
    const auto lengthSquared = piece.dx * piece.dx + piece.dy * piece.dy;
    const auto taper = ra - rb;
    if (lengthSquared > taper * taper)
    {
        piece.banded = true;
        piece.invLengthSquared = 1.0f / lengthSquared;
        piece.cx = std::sqrt (lengthSquared - taper * taper);
        piece.cy = taper;
    }
    return piece;
}

// Lowers one row of distances to the piece's outline (negative inside) where it comes nearer.
// Written without branches, so that the compiler can take several pixels at once.
void lowerRow (const Piece& p, float* row, int x0, int x1, float y)
{
    const auto py = y - p.ay, by = py - p.dy;
    for (int x = x0; x <= x1; ++x)
    {
        const auto px = static_cast<float> (x) + 0.5f - p.ax, bx = px - p.dx;
        const auto toA = std::sqrt (px * px + py * py) - p.ra;
        const auto toB = std::sqrt (bx * bx + by * by) - p.rb;
        auto d = toA < toB ? toA : toB;
        if (p.banded)
        {
            // In the piece's own frame, scaled by its length: across, mirrored to one side, and along.
            const auto across = std::abs (px * p.dy - py * p.dx) * p.invLengthSquared;
            const auto along = (px * p.dx + py * p.dy) * p.invLengthSquared;
            const auto onTangent = p.cx * along - p.cy * across;
            const auto toBand = p.cx * across + p.cy * along - p.ra;
            d = onTangent < 0.0f ? toA : (onTangent > p.cx ? toB : toBand);
        }
        row[x] = d < row[x] ? d : row[x];
    }
}

bool isFinite (juce::Point<float> p) { return std::isfinite (p.x) && std::isfinite (p.y); }

struct PreparedLayer
{
    float reach; // coverage is reach - distance, clamped to 0..1
    float alpha, red, green, blue;
};
} // namespace

void paint (juce::Graphics& g, const std::vector<juce::Point<float>>& points, const std::vector<float>& widths,
            const std::vector<Layer>& layers)
{
    const auto m = std::min (points.size(), widths.size());
    if (m == 0 || layers.empty() || g.isClipEmpty())
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! (scale > 0.0f) || ! std::isfinite (scale))
        return;

    auto widestExtra = 0.0f;
    for (const auto& layer : layers)
        widestExtra = std::max (widestExtra, std::isfinite (layer.extra) ? layer.extra : 0.0f);

    const auto usable = [&] (size_t k) { return isFinite (points[k]) && std::isfinite (widths[k]); };
    auto low = juce::Point<float> (std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    auto high = -low;
    auto widest = 0.0f;
    for (size_t k = 0; k < m; ++k)
    {
        if (! usable (k))
            continue;
        low = { std::min (low.x, points[k].x), std::min (low.y, points[k].y) };
        high = { std::max (high.x, points[k].x), std::max (high.y, points[k].y) };
        widest = std::max (widest, widths[k]);
    }
    if (low.x > high.x)
        return;

    const auto margin = 0.5f * (widest + widestExtra) + 1.0f;
    const auto shown = juce::Rectangle<float> (low, high).expanded (margin).getIntersection (g.getClipBounds().toFloat());
    if (shown.isEmpty())
        return;

    // The image's pixels are the device's: drawn back at 1 / scale, they land on whole pixels.
    const auto left = static_cast<int> (std::floor (shown.getX() * scale));
    const auto top = static_cast<int> (std::floor (shown.getY() * scale));
    const auto width = static_cast<int> (std::ceil (shown.getRight() * scale)) - left;
    const auto height = static_cast<int> (std::ceil (shown.getBottom() * scale)) - top;
    if (width < 1 || height < 1)
        return;

    // Beyond the widest layer's edge and its half pixel of anti-aliasing nothing shows.
    const auto reach = 0.5f * widestExtra * scale + 0.5f;
    static thread_local std::vector<float> field;
    field.assign (static_cast<size_t> (width) * static_cast<size_t> (height), reach);

    const auto toImage = [&] (juce::Point<float> p) { return juce::Point<float> (p.x * scale - static_cast<float> (left), p.y * scale - static_cast<float> (top)); };
    const auto radiusAt = [&] (size_t k) { return std::max (0.0f, 0.5f * widths[k] * scale); };
    const auto addPiece = [&] (const Piece& piece)
    {
        const auto bx = piece.ax + piece.dx, by = piece.ay + piece.dy;
        const auto x0 = std::max (0, static_cast<int> (std::ceil (std::min (piece.ax - piece.ra, bx - piece.rb) - reach - 0.5f)));
        const auto x1 = std::min (width - 1, static_cast<int> (std::floor (std::max (piece.ax + piece.ra, bx + piece.rb) + reach - 0.5f)));
        const auto y0 = std::max (0, static_cast<int> (std::ceil (std::min (piece.ay - piece.ra, by - piece.rb) - reach - 0.5f)));
        const auto y1 = std::min (height - 1, static_cast<int> (std::floor (std::max (piece.ay + piece.ra, by + piece.rb) + reach - 0.5f)));
        for (int y = y0; y <= y1; ++y)
            lowerRow (piece, field.data() + static_cast<size_t> (y) * static_cast<size_t> (width), x0, x1,
                      static_cast<float> (y) + 0.5f);
    };

    auto previous = m; // the last usable point, m while none
    for (size_t k = 0; k < m; ++k)
    {
        if (! usable (k))
            continue;
        const auto p = toImage (points[k]);
        if (previous == m)
            addPiece (pieceOf (p, radiusAt (k), p, radiusAt (k)));
        else
            addPiece (pieceOf (toImage (points[previous]), radiusAt (previous), p, radiusAt (k)));
        previous = k;
    }

    std::vector<PreparedLayer> prepared;
    prepared.reserve (layers.size());
    auto solidBelow = reach; // nearer than this, every layer covers its pixel whole
    for (const auto& layer : layers)
    {
        const auto extra = std::isfinite (layer.extra) ? std::max (0.0f, layer.extra) : 0.0f;
        prepared.push_back ({ 0.5f * extra * scale + 0.5f, layer.colour.getFloatAlpha(), layer.colour.getFloatRed(),
                              layer.colour.getFloatGreen(), layer.colour.getFloatBlue() });
        solidBelow = std::min (solidBelow, prepared.back().reach - 1.0f);
    }

    // Each layer over the ones before it, as separate fills would blend them.
    const auto colourAt = [&prepared] (float d)
    {
        auto a = 0.0f, r = 0.0f, gr = 0.0f, b = 0.0f;
        for (const auto& layer : prepared)
        {
            const auto coverage = layer.alpha * std::clamp (layer.reach - d, 0.0f, 1.0f);
            const auto keep = 1.0f - coverage;
            a = a * keep + coverage;
            r = r * keep + layer.red * coverage;
            gr = gr * keep + layer.green * coverage;
            b = b * keep + layer.blue * coverage;
        }
        const auto byte = [] (float v) { return static_cast<juce::uint8> (std::clamp (v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        juce::PixelARGB pixel;
        pixel.setARGB (byte (a), byte (r), byte (gr), byte (b));
        return pixel;
    };

    // A pixel's colour follows from its distance alone: one table, in 1/256 px, over the distances
    // where some layer's edge fades, and one colour nearer than that.
    constexpr float stepsPerPixel = 256.0f;
    std::vector<juce::PixelARGB> fading (static_cast<size_t> (std::ceil ((reach - solidBelow) * stepsPerPixel)) + 1);
    for (size_t i = 0; i < fading.size(); ++i)
        fading[i] = colourAt (solidBelow + static_cast<float> (i) / stepsPerPixel);
    const auto solid = colourAt (solidBelow);
    const auto last = static_cast<int> (fading.size()) - 1;
    juce::PixelARGB clear;
    clear.setARGB (0, 0, 0, 0);

    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
        {
            const auto* distances = field.data() + static_cast<size_t> (y) * static_cast<size_t> (width);
            auto* out = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));
            for (int x = 0; x < width; ++x)
            {
                const auto d = distances[x];
                if (! (d < reach))
                    out[x] = clear;
                else if (d <= solidBelow)
                    out[x] = solid;
                else
                    out[x] = fading[static_cast<size_t> (std::min (last, static_cast<int> ((d - solidBelow) * stepsPerPixel + 0.5f)))];
            }
        }
    }

    const juce::Graphics::ScopedSaveState save (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (image, juce::AffineTransform::translation (static_cast<float> (left), static_cast<float> (top))
                                       .scaled (1.0f / scale));
}
} // namespace RibbonRaster
