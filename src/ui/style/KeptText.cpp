#include "KeptText.h"

#include "FontKey.h"

#include <functional>
#include <unordered_map>

namespace KeptText
{
namespace
{
struct Key
{
    FontKey font;
    juce::String text;
    float width = 0.0f, height = 0.0f;
    int justification = 0;
    bool useEllipses = false;

    bool operator== (const Key& other) const noexcept
    {
        return juce::exactlyEqual (width, other.width) && juce::exactlyEqual (height, other.height) && justification == other.justification
               && useEllipses == other.useEllipses && text == other.text && font == other.font;
    }
};

struct KeyHash
{
    std::size_t operator() (const Key& k) const noexcept
    {
        auto h = k.font.hash() * 31u + k.text.hash();
        h = h * 31u + std::hash<float>() (k.width);
        h = h * 31u + std::hash<float>() (k.height);
        return (h * 31u + (std::size_t) k.justification) * 2u + (k.useEllipses ? 1u : 0u);
    }
};

// The layouts hold their fonts, and with them the typefaces: the store goes when the framework
// shuts down, not after it, and is made anew if the framework starts again.
class Store final : private juce::DeletedAtShutdown
{
public:
    static Store& get()
    {
        if (instance == nullptr)
            instance = new Store();

        return *instance;
    }

    std::unordered_map<Key, juce::GlyphArrangement, KeyHash> laidOut;

private:
    Store() = default;
    ~Store() override { instance = nullptr; }

    static inline Store* instance = nullptr;
};
} // namespace

void draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Justification justification,
           bool useEllipses)
{
    if (text.isEmpty() || ! g.clipRegionIntersects (area.getSmallestIntegerContainer()))
        return;

    auto& laidOut = Store::get().laidOut;

    const auto& font = g.getCurrentFont();
    Key key { FontKey::of (font), text, area.getWidth(), area.getHeight(), justification.getFlags(), useEllipses };
    auto found = laidOut.find (key);

    if (found == laidOut.end())
    {
        // A few hundred texts at most; a full store starts afresh rather than grow.
        if (laidOut.size() >= 1024)
            laidOut.clear();

        juce::GlyphArrangement arrangement;
        arrangement.addCurtailedLineOfText (font, text, 0.0f, 0.0f, area.getWidth(), useEllipses);
        arrangement.justifyGlyphs (0, arrangement.getNumGlyphs(), 0.0f, 0.0f, area.getWidth(), area.getHeight(), justification);
        found = laidOut.emplace (std::move (key), std::move (arrangement)).first;
    }

    found->second.draw (g, juce::AffineTransform::translation (area.getX(), area.getY()));
}
} // namespace KeptText
