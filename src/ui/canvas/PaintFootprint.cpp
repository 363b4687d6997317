#include "PaintFootprint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Beyond any canvas, so that a painter asking for the clip without a target draws everything.
const juce::Rectangle<int> everywhere { -(1 << 20), -(1 << 20), 1 << 21, 1 << 21 };

// What one moving overlay's pieces (a dot, its halo, trail and label) are apart at most.
constexpr int joinGap = 8;

// Two boxes are joined only when their union covers little beyond them: each piece of a clip
// costs the renderer and the window about as much as this many pixels, and a union of two trails
// that cross, or of a trail and a mark at the pad's edge, covers far more than either.
constexpr long long pieceCostPx = 2048;

long long areaOf (juce::Rectangle<int> r) { return static_cast<long long> (r.getWidth()) * r.getHeight(); }

long long wasteOf (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    return areaOf (a.getUnion (b)) - areaOf (a) - areaOf (b) + areaOf (a.getIntersection (b));
}

bool worthJoining (juce::Rectangle<int> a, juce::Rectangle<int> b, int gap)
{
    return a.expanded (gap).intersects (b) && wasteOf (a, b) <= pieceCostPx;
}
} // namespace

// The software renderer builds a path's coverage over every line of the clip's bounds before it
// cuts it to the clip's boxes: a dot or a short trail drawn into a clip of boxes spread over a
// canvas costs it hundreds of lines for the dozen it covers. Clipping to the shape's bounds first
// spares that work and keeps the pixels, as the clip still holds all the shape covers (with room
// for the rounding of a scaled clip); a shape wholly outside the clip is not drawn at all.
// Two cases go on as they are: under a rotation the clip would be cut by a path of its own, with
// edges shaded differently, and where the cut clip ends to the right inside the shape while the
// whole one goes on, the renderer would shade the cut clip's last column a level differently.
template <typename Draw>
void PaintFootprint::passOnWithin (juce::Rectangle<float> userBounds, float reach, Draw&& draw)
{
    if (target == nullptr)
        return;

    const auto& t = state.transform;
    const auto pixel = 1.0f / std::max (target->getPhysicalPixelScaleFactor(), 0.1f);
    const auto tight = userBounds.expanded (reach);
    const auto grown = tight.expanded (2.0f + 2.0f * pixel);
    if (! juce::exactlyEqual (t.mat01, 0.0f) || ! juce::exactlyEqual (t.mat10, 0.0f) || ! std::isfinite (grown.getWidth())
        || ! std::isfinite (grown.getHeight()) || grown.getWidth() > 1.0e6f || grown.getHeight() > 1.0e6f)
    {
        draw();
        return;
    }

    const auto box = grown.getSmallestIntegerContainer();
    const auto clip = target->getClipBounds();
    if (box.contains (clip))
    {
        draw();
        return;
    }
    if (! box.intersects (clip))
        return;

    target->saveState();
    if (target->clipToRectangle (box))
    {
        const auto cut = target->getClipBounds();
        if (cut.getRight() < clip.getRight() && (float) cut.getRight() < tight.getRight() + pixel + 1.0f)
        {
            target->restoreState();
            draw();
            return;
        }
        draw();
    }
    target->restoreState();
}

PaintFootprint::PaintFootprint (juce::LowLevelGraphicsContext* targetToUse)
    : target (targetToUse)
{
    if (target != nullptr)
        state.font = target->getFont();
}

PaintFootprint::~PaintFootprint() = default;

PaintFootprint::Summary PaintFootprint::summary() const
{
    auto joined = boxes;
    joinNearby (joined, joinGap);
    Summary result { {}, hash };
    for (const auto& r : joined)
        result.area.addWithoutMerging (r);
    return result;
}

const PaintFootprint::Summary& PaintFootprint::ofNothing()
{
    static const auto nothing = PaintFootprint().summary();
    return nothing;
}

void PaintFootprint::joinDownTo (std::vector<juce::Rectangle<int>>& list, size_t count)
{
    joinNearby (list, 0);
    while (list.size() > std::max<size_t> (count, 1))
    {
        size_t bestI = 0, bestJ = 1;
        auto bestWaste = std::numeric_limits<long long>::max();
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                if (const auto waste = wasteOf (list[i], list[j]); waste < bestWaste)
                {
                    bestWaste = waste;
                    bestI = i;
                    bestJ = j;
                }
        list[bestI] = list[bestI].getUnion (list[bestJ]);
        list.erase (list.begin() + static_cast<std::ptrdiff_t> (bestJ));
        joinNearby (list, 0);
    }
}

void PaintFootprint::joinNearby (std::vector<juce::Rectangle<int>>& list, int gap)
{
    for (auto joinedAny = true; joinedAny;)
    {
        joinedAny = false;
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = list.size(); --j > i;)
                if (worthJoining (list[i], list[j], gap))
                {
                    list[i] = list[i].getUnion (list[j]);
                    list.erase (list.begin() + static_cast<std::ptrdiff_t> (j));
                    joinedAny = true;
                }
    }
}

void PaintFootprint::mix (const void* data, size_t bytes)
{
    // Four bytes a step: a frame's trails hand in thousands of coordinates, and the hash need only
    // tell one picture from the next.
    const auto* p = static_cast<const std::uint8_t*> (data);
    size_t i = 0;

    for (; i + 4 <= bytes; i += 4)
    {
        std::uint32_t word;
        std::memcpy (&word, p + i, sizeof word);
        hash = (hash ^ word) * 1099511628211ull;
    }

    for (; i < bytes; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
}

void PaintFootprint::mixFill()
{
    const auto& fill = state.fill;
    const auto argb = fill.colour.getARGB();
    mix (&argb, sizeof argb);
    mix (state.opacity);
    if (fill.gradient != nullptr)
    {
        const auto& gradient = *fill.gradient;
        for (const auto p : { gradient.point1, gradient.point2 })
        {
            const auto q = p.transformedBy (fill.transform.followedBy (state.transform));
            mix (q.x);
            mix (q.y);
        }
        for (int i = 0; i < gradient.getNumColours(); ++i)
        {
            const auto c = gradient.getColour (i).getARGB();
            mix (&c, sizeof c);
            mix (static_cast<float> (gradient.getColourPosition (i)));
        }
    }
    if (fill.image.isValid())
    {
        const auto* pixels = fill.image.getPixelData().get();
        mix (&pixels, sizeof pixels);
    }
}

void PaintFootprint::mixPath (const juce::Path& path)
{
    for (juce::Path::Iterator it (path); it.next();)
    {
        const auto type = static_cast<int> (it.elementType);
        mix (&type, sizeof type);
        for (const auto v : { it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 })
            mix (v);
    }
}

bool PaintFootprint::mixNoted (juce::Rectangle<float> userBounds, float margin)
{
    const auto bounds = userBounds.expanded (margin).transformedBy (state.transform);
    for (const auto v : { bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight() })
        mix (v);
    mixFill();

    return ! bounds.isEmpty() && std::isfinite (bounds.getWidth()) && std::isfinite (bounds.getHeight());
}

void PaintFootprint::note (juce::Rectangle<float> userBounds, float margin)
{
    if (mixNoted (userBounds, margin))
        addBox (userBounds.expanded (margin).transformedBy (state.transform).getSmallestIntegerContainer());
}

void PaintFootprint::notePath (const juce::Path& path, float margin)
{
    if (! mixNoted (path.getBounds(), margin))
        return;

    // A box per sub-path: a trail's pieces, or marks at two edges of a canvas, drawn as one path
    // cover little of their common bounds. Each sub-path's stroke or fill lies within its control
    // points' bounds (grown by the stroke's reach), so together they cover what the path paints.
    // Neighbouring sub-paths (the pieces of one trail) are joined here while that is worth it, so
    // that the footprint's own list sees a few boxes per path rather than one per piece.
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool open = false;
    juce::Rectangle<int> run;
    const auto addSubPath = [&]
    {
        if (! open)
            return;

        const auto r = juce::Rectangle<float>::leftTopRightBottom (x0, y0, x1, y1).expanded (margin).transformedBy (state.transform);
        if (r.isEmpty() || ! std::isfinite (r.getWidth()) || ! std::isfinite (r.getHeight()))
            return;

        const auto box = r.getSmallestIntegerContainer();
        if (run.isEmpty())
        {
            run = box;
        }
        else if (worthJoining (run, box, joinGap))
        {
            run = run.getUnion (box);
        }
        else
        {
            addBox (run);
            run = box;
        }
    };
    const auto include = [&] (float x, float y)
    {
        x0 = std::min (x0, x);
        y0 = std::min (y0, y);
        x1 = std::max (x1, x);
        y1 = std::max (y1, y);
    };

    for (juce::Path::Iterator it (path); it.next();)
    {
        using Element = juce::Path::Iterator::PathElementType;

        switch (it.elementType)
        {
            case Element::startNewSubPath:
                addSubPath();
                x0 = x1 = it.x1;
                y0 = y1 = it.y1;
                open = true;
                break;
            case Element::cubicTo:
                include (it.x3, it.y3);
                [[fallthrough]];
            case Element::quadraticTo:
                include (it.x2, it.y2);
                [[fallthrough]];
            case Element::lineTo:
                include (it.x1, it.y1);
                break;
            case Element::closePath:
                break;
        }
    }

    addSubPath();

    if (! run.isEmpty())
        addBox (run);
}

void PaintFootprint::addBox (juce::Rectangle<int> r)
{
    for (auto& box : boxes)
        if (worthJoining (box, r, joinGap))
        {
            box = box.getUnion (r);
            return;
        }
    boxes.push_back (r);
}

bool PaintFootprint::isVectorDevice() const { return target != nullptr && target->isVectorDevice(); }

void PaintFootprint::setOrigin (juce::Point<int> origin)
{
    state.transform = juce::AffineTransform::translation (origin.toFloat()).followedBy (state.transform);
    if (target != nullptr)
        target->setOrigin (origin);
}

void PaintFootprint::addTransform (const juce::AffineTransform& t)
{
    state.transform = t.followedBy (state.transform);
    if (target != nullptr)
        target->addTransform (t);
}

float PaintFootprint::getPhysicalPixelScaleFactor() const
{
    return target != nullptr ? target->getPhysicalPixelScaleFactor() : 1.0f;
}

bool PaintFootprint::clipToRectangle (const juce::Rectangle<int>& r)
{
    return target == nullptr || target->clipToRectangle (r);
}

bool PaintFootprint::clipToRectangleList (const juce::RectangleList<int>& list)
{
    return target == nullptr || target->clipToRectangleList (list);
}

void PaintFootprint::excludeClipRectangle (const juce::Rectangle<int>& r)
{
    if (target != nullptr)
        target->excludeClipRectangle (r);
}

void PaintFootprint::clipToPath (const juce::Path& path, const juce::AffineTransform& t)
{
    if (target != nullptr)
        target->clipToPath (path, t);
}

void PaintFootprint::clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t)
{
    if (target != nullptr)
        target->clipToImageAlpha (image, t);
}

bool PaintFootprint::clipRegionIntersects (const juce::Rectangle<int>& r)
{
    return target == nullptr || target->clipRegionIntersects (r);
}

juce::Rectangle<int> PaintFootprint::getClipBounds() const
{
    return target != nullptr ? target->getClipBounds() : everywhere;
}

bool PaintFootprint::isClipEmpty() const { return target != nullptr && target->isClipEmpty(); }

void PaintFootprint::saveState()
{
    saved.push_back (state);
    if (target != nullptr)
        target->saveState();
}

void PaintFootprint::restoreState()
{
    if (! saved.empty())
    {
        state = saved.back();
        saved.pop_back();
    }
    if (target != nullptr)
        target->restoreState();
}

void PaintFootprint::beginTransparencyLayer (float opacity)
{
    saveState();
    if (target != nullptr)
        target->beginTransparencyLayer (opacity);
}

void PaintFootprint::endTransparencyLayer()
{
    if (target != nullptr)
        target->endTransparencyLayer();
    if (! saved.empty())
    {
        state = saved.back();
        saved.pop_back();
    }
}

void PaintFootprint::setFill (const juce::FillType& fill)
{
    state.fill = fill;
    if (target != nullptr)
        target->setFill (fill);
}

void PaintFootprint::setOpacity (float opacity)
{
    state.opacity = opacity;
    if (target != nullptr)
        target->setOpacity (opacity);
}

void PaintFootprint::setInterpolationQuality (juce::Graphics::ResamplingQuality quality)
{
    if (target != nullptr)
        target->setInterpolationQuality (quality);
}

void PaintFootprint::fillAll()
{
    note (getClipBounds().toFloat(), 0.0f);
    if (target != nullptr)
        target->fillAll();
}

void PaintFootprint::fillRect (const juce::Rectangle<int>& r, bool replaceExistingContents)
{
    note (r.toFloat(), 0.0f);
    if (target != nullptr)
        target->fillRect (r, replaceExistingContents);
}

void PaintFootprint::fillRect (const juce::Rectangle<float>& r)
{
    note (r, 0.0f);
    if (target != nullptr)
        target->fillRect (r);
}

void PaintFootprint::fillRectList (const juce::RectangleList<float>& list)
{
    for (const auto& r : list)
        note (r, 0.0f);
    if (target != nullptr)
        target->fillRectList (list);
}

void PaintFootprint::fillPath (const juce::Path& path, const juce::AffineTransform& t)
{
    mixPath (path);
    const auto saveTransform = state.transform;
    state.transform = t.followedBy (state.transform);
    notePath (path, 0.0f);
    state.transform = saveTransform;
    passOnWithin (path.getBoundsTransformed (t), 0.0f, [&] { target->fillPath (path, t); });
}

void PaintFootprint::drawRect (const juce::Rectangle<float>& r, float lineThickness)
{
    note (r, 0.0f);
    mix (lineThickness);
    if (target != nullptr)
        target->drawRect (r, lineThickness);
}

void PaintFootprint::strokePath (const juce::Path& path, const juce::PathStrokeType& type, const juce::AffineTransform& t)
{
    mixPath (path);
    mix (type.getStrokeThickness());
    const auto joint = static_cast<int> (type.getJointStyle()), ends = static_cast<int> (type.getEndStyle());
    mix (&joint, sizeof joint);
    mix (&ends, sizeof ends);

    // Mitred joints reach out up to twice the width (the stroker's limit); round and bevelled ones
    // and every end cap stay within half of it.
    const auto half = 0.5f * type.getStrokeThickness();
    const auto reach = type.getJointStyle() == juce::PathStrokeType::mitered ? 4.0f * half : half;
    const auto saveTransform = state.transform;
    state.transform = t.followedBy (state.transform);
    notePath (path, reach + 1.0f);
    state.transform = saveTransform;
    passOnWithin (path.getBoundsTransformed (t), reach + 1.0f, [&] { target->strokePath (path, type, t); });
}

void PaintFootprint::drawImage (const juce::Image& image, const juce::AffineTransform& t)
{
    const auto* pixels = image.isValid() ? image.getPixelData().get() : nullptr;
    mix (&pixels, sizeof pixels);
    const auto saveTransform = state.transform;
    state.transform = t.followedBy (state.transform);
    note (image.getBounds().toFloat(), 0.0f);
    state.transform = saveTransform;
    if (target != nullptr)
        target->drawImage (image, t);
}

void PaintFootprint::drawLine (const juce::Line<float>& line)
{
    note (juce::Rectangle<float> (line.getStart(), line.getEnd()), 1.0f);
    if (target != nullptr)
        target->drawLine (line);
}

void PaintFootprint::drawLineWithThickness (const juce::Line<float>& line, float lineThickness)
{
    note (juce::Rectangle<float> (line.getStart(), line.getEnd()), lineThickness);
    if (target != nullptr)
        target->drawLineWithThickness (line, lineThickness);
}

void PaintFootprint::setFont (const juce::Font& font)
{
    state.font = font;
    if (target != nullptr)
        target->setFont (font);
}

const juce::Font& PaintFootprint::getFont() { return state.font; }

void PaintFootprint::drawGlyphs (juce::Span<const juce::uint16> glyphs, juce::Span<const juce::Point<float>> positions,
                                 const juce::AffineTransform& t)
{
    // A glyph stays within its font's height above and below the baseline and one height to
    // either side of its origin. (The font locks to tell its height: asked once.)
    const auto h = state.font.getHeight();
    mix (glyphs.data(), glyphs.size() * sizeof (juce::uint16));
    mix (h);

    const auto saveTransform = state.transform;
    state.transform = t.followedBy (state.transform);
    for (const auto& p : positions)
    {
        mix (p.x);
        mix (p.y);
        note ({ p.x - h, p.y - h, 3.0f * h, 2.0f * h }, 1.0f);
    }
    state.transform = saveTransform;
    if (target != nullptr)
        target->drawGlyphs (glyphs, positions, t);
}

void PaintFootprint::drawRoundedRectangle (const juce::Rectangle<float>& r, float cornerSize, float lineThickness)
{
    mix (cornerSize);
    note (r, 0.5f * lineThickness + 1.0f);
    passOnWithin (r, 0.5f * lineThickness + 1.0f, [&] { target->drawRoundedRectangle (r, cornerSize, lineThickness); });
}

void PaintFootprint::fillRoundedRectangle (const juce::Rectangle<float>& r, float cornerSize)
{
    mix (cornerSize);
    note (r, 0.0f);
    passOnWithin (r, 0.0f, [&] { target->fillRoundedRectangle (r, cornerSize); });
}

void PaintFootprint::drawEllipse (const juce::Rectangle<float>& r, float lineThickness)
{
    note (r, 0.5f * lineThickness + 1.0f);
    passOnWithin (r, 0.5f * lineThickness + 1.0f, [&] { target->drawEllipse (r, lineThickness); });
}

void PaintFootprint::fillEllipse (const juce::Rectangle<float>& r)
{
    note (r, 0.0f);
    passOnWithin (r, 0.0f, [&] { target->fillEllipse (r); });
}

std::uint64_t PaintFootprint::getFrameId() const { return target != nullptr ? target->getFrameId() : 0; }
