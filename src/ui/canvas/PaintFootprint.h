#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

// Where and what a painter draws: the pixels every fill, stroke, image and glyph run may touch,
// in the coordinates the recording started in, and a hash of the shapes, fills and glyphs. With a
// target it passes every call on unchanged, so the target's pixels are those of painting into it
// directly; without one it draws nothing. The canvases take the footprint of their moving
// overlays on each timer tick and repaint only where they were and where they are now. Message
// thread; one painter at a time.
class PaintFootprint final : public juce::LowLevelGraphicsContext
{
public:
    struct Summary
    {
        juce::RectangleList<int> area; // a few boxes round every pixel the painter may have touched
        std::uint64_t hash = 0;         // of what it drew, so an unchanged picture has the same one

        // The hash covers every bound that makes up the area.
        bool operator== (const Summary& other) const { return hash == other.hash && area.getBounds() == other.area.getBounds(); }
    };

    explicit PaintFootprint (juce::LowLevelGraphicsContext* target = nullptr);
    ~PaintFootprint() override;

    Summary summary() const;

    // The summary of painting nothing, taken once: a canvas at rest hands it in on every tick.
    static const Summary& ofNothing();

    // The footprint of what `painter` (called with a juce::Graphics) would paint, painting nothing.
    template <typename Painter>
    static Summary of (Painter&& painter)
    {
        PaintFootprint footprint;
        {
            juce::Graphics traced (footprint);
            painter (traced);
        }
        return footprint.summary();
    }

    // Paints what `painter` paints into g, each shape with the clip cut down to it and a shape
    // outside the clip left out, and returns its footprint. A save is made on g first rather than
    // left pending, as the painter writes to g's context directly.
    template <typename Painter>
    static Summary paintThrough (juce::Graphics& g, Painter&& painter)
    {
        const juce::Graphics::ScopedSaveState save (g);
        g.setFont (g.getCurrentFont());
        PaintFootprint footprint (&g.getInternalContext());
        {
            juce::Graphics through (footprint);
            painter (through);
        }
        return footprint.summary();
    }

    // Joins boxes that overlap or lie within `gap` px of each other, where their union covers
    // little beyond the two, until no such pair is left: a clip of a few boxes costs the renderer
    // far less than one of many small pieces, and a clip of boxes that cover little else far less
    // than one box round all of them.
    static void joinNearby (std::vector<juce::Rectangle<int>>& boxes, int gap);

    // Then joins the pair whose union covers least beyond the two until at most `count` are left.
    static void joinDownTo (std::vector<juce::Rectangle<int>>& boxes, size_t count);

    bool isVectorDevice() const override;
    void setOrigin (juce::Point<int> origin) override;
    void addTransform (const juce::AffineTransform& t) override;
    float getPhysicalPixelScaleFactor() const override;

    bool clipToRectangle (const juce::Rectangle<int>& r) override;
    bool clipToRectangleList (const juce::RectangleList<int>& list) override;
    void excludeClipRectangle (const juce::Rectangle<int>& r) override;
    void clipToPath (const juce::Path& path, const juce::AffineTransform& t) override;
    void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t) override;
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override;

    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer (float opacity) override;
    void endTransparencyLayer() override;

    void setFill (const juce::FillType& fill) override;
    void setOpacity (float opacity) override;
    void setInterpolationQuality (juce::Graphics::ResamplingQuality quality) override;

    void fillAll() override;
    void fillRect (const juce::Rectangle<int>& r, bool replaceExistingContents) override;
    void fillRect (const juce::Rectangle<float>& r) override;
    void fillRectList (const juce::RectangleList<float>& list) override;
    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override;
    void drawRect (const juce::Rectangle<float>& r, float lineThickness) override;
    void strokePath (const juce::Path& path, const juce::PathStrokeType& type, const juce::AffineTransform& t) override;
    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override;
    void drawLine (const juce::Line<float>& line) override;
    void drawLineWithThickness (const juce::Line<float>& line, float lineThickness) override;
    void setFont (const juce::Font& font) override;
    const juce::Font& getFont() override;
    void drawGlyphs (juce::Span<const juce::uint16> glyphs, juce::Span<const juce::Point<float>> positions,
                     const juce::AffineTransform& t) override;
    void drawRoundedRectangle (const juce::Rectangle<float>& r, float cornerSize, float lineThickness) override;
    void fillRoundedRectangle (const juce::Rectangle<float>& r, float cornerSize) override;
    void drawEllipse (const juce::Rectangle<float>& area, float lineThickness) override;
    void fillEllipse (const juce::Rectangle<float>& area) override;
    std::uint64_t getFrameId() const override;

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::FillType fill;
        float opacity = 1.0f;
        juce::Font font { juce::FontOptions {} };
    };

    // Notes a drawn area (in the current user space, grown by `margin` on every side) and what
    // fills it.
    void note (juce::Rectangle<float> userBounds, float margin);
    // Mixes a drawn area and its fill into the hash; false when it covers nothing on screen.
    bool mixNoted (juce::Rectangle<float> userBounds, float margin);
    // The same for a path, with a box for each of its sub-paths.
    void notePath (const juce::Path& path, float margin);
    void addBox (juce::Rectangle<int> deviceBox);
    void mixFill();
    void mix (const void* data, size_t bytes);
    void mix (float value) { mix (&value, sizeof value); }
    void mixPath (const juce::Path& path);
    // Passes a shape the renderer fills as a path on to the target, with the clip cut down to the
    // shape's bounds (in the current user space, grown by `reach`) where that spares it work.
    template <typename Draw>
    void passOnWithin (juce::Rectangle<float> userBounds, float reach, Draw&& draw);

    juce::LowLevelGraphicsContext* target;
    State state;
    std::vector<State> saved;
    std::vector<juce::Rectangle<int>> boxes;
    std::uint64_t hash = 1469598103934665603ull;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PaintFootprint)
};
