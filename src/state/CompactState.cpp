#include "CompactState.h"

#include "CompactArrays.h"
#include "StateTree.h"
#include "SafeXml.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

namespace CompactState
{
namespace
{
constexpr char magic[4] = { 'T', 'V', 'R', 'Z' };
constexpr std::uint8_t formatByte = 1;

constexpr int estimateLimitBytes = 20000;
constexpr int estimatePieceBytes = 16384;

// The decoder's running budget over the whole blob. Every writer of the format packs drawings of
// at most 60000 samples; the largest states it ever held (the current drawings and ten pages,
// four engines each, three arrays) come to about 7.9 million values. Twice that is allowed, so an
// old state always fits while a small blob cannot make the decoder allocate without end.
constexpr std::uint64_t decodedValueBudget = 16777216;
// Waves: eleven drawing sets of four waves at the format's 65536-point cap would be far more than
// any writer made (they keep 256); a million points still fits every real state.
constexpr std::uint64_t decodedPointBudget = 1048576;

struct Tier
{
    int level;
    int maxSamples;
};

constexpr Tier tiers[] = {
    { 0, INT_MAX }, { 0, 16384 }, { 0, 8192 }, { 0, 4096 }, { 0, 2048 }, { 0, 1024 }, { 0, 512 },
    { 0, 256 }, { 0, 128 }, { 0, 64 }, { 0, 32 }, { 0, 16 },
    { 1, 256 }, { 1, 128 }, { 1, 64 }, { 1, 32 }, { 1, 16 },
    { 2, 16 }, { 3, 16 }, { 4, 16 },
};
constexpr int numTiers = static_cast<int> (std::size (tiers));

struct Drawing
{
    bool isWave = false;
    std::uint32_t present = 0;
    std::vector<float> x, y;
    std::vector<std::uint8_t> strokeStarts;
    std::vector<CompactArrays::WavePoint> points;
};

struct Extracted
{
    juce::String text;
    std::vector<Drawing> drawings;
    int pagesDropped = 0;
    bool stateDropped = false;
};

bool tagIs (const juce::XmlElement& e, const juce::String& name)
{
    return e.getTagName().equalsIgnoreCase (name);
}

juce::XmlElement* findPresets (juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (tagIs (*child, Names::presets))
            return child;

    return nullptr;
}

int intAttribute (const juce::XmlElement& e, const juce::String& name)
{
    return e.hasAttribute (name) ? e.getIntAttribute (name) : -1;
}

// Removes what the level drops from the copy; returns the pages dropped, the active one excluded.
int prune (std::unique_ptr<juce::XmlElement>& copy, int level)
{
    int pagesDropped = 0;

    if (auto* presets = findPresets (*copy))
    {
        const auto activePage = intAttribute (*presets, Names::activePage);

        if (level > 0)
        {
            for (auto* slot = presets->getFirstChildElement(); slot != nullptr;)
            {
                auto* next = slot->getNextElement();

                if (tagIs (*slot, Names::slot))
                {
                    const auto index = intAttribute (*slot, Names::index);

                    if (! (level == 1 && index == activePage))
                    {
                        if (index != activePage)
                            ++pagesDropped;

                        presets->removeChildElement (slot, true);
                    }
                }

                slot = next;
            }
        }
    }

    if (level == 3)
        copy->deleteAllChildElements();
    else if (level >= 4)
        copy = std::make_unique<juce::XmlElement> (copy->getTagName());

    return pagesDropped;
}

// Strict decoding for extraction: whole groups only, '=' never first or second in a group.
std::optional<std::vector<std::uint8_t>> decodeForPacking (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    const auto length = std::strlen (utf8);

    if (length % 4 != 0 || length / 4 * 3 > CompactArrays::maxArrayValues + 2)
        return std::nullopt;

    const auto& values = base64Values();
    std::vector<std::uint8_t> bytes;
    bytes.reserve (length / 4 * 3);

    for (size_t g = 0; g < length; g += 4)
    {
        int v[4];

        for (size_t i = 0; i < 4; ++i)
            if ((v[i] = values[static_cast<unsigned char> (utf8[g + i])]) < 0)
                return std::nullopt;

        if (v[0] == 64 || v[1] == 64)
            return std::nullopt;

        bytes.push_back (static_cast<std::uint8_t> ((v[0] << 2) | (v[1] >> 4)));

        if (v[2] == 64)
            continue;

        bytes.push_back (static_cast<std::uint8_t> (((v[1] & 15) << 4) | (v[2] >> 2)));

        if (v[3] == 64)
            continue;

        bytes.push_back (static_cast<std::uint8_t> (((v[2] & 3) << 6) | v[3]));
    }

    if (bytes.size() > CompactArrays::maxArrayValues)
        return std::nullopt;

    return bytes;
}

std::vector<float> floatsFromBytes (const std::vector<std::uint8_t>& bytes)
{
    std::vector<float> values (bytes.size() / 4);

    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto bits = juce::ByteOrder::littleEndianInt (bytes.data() + i * 4);
        std::memcpy (&values[i], &bits, sizeof (float));
    }

    return values;
}

Drawing extractGesture (juce::XmlElement& e)
{
    Drawing d;

    for (size_t bit = 0; bit < 3; ++bit)
    {
        const auto& name = Names::gestureArrays[bit];

        if (! e.hasAttribute (name))
            continue;

        auto bytes = decodeForPacking (e.getStringAttribute (name));

        if (! bytes)
            continue;

        if (bit == 0)      d.x = floatsFromBytes (*bytes);
        else if (bit == 1) d.y = floatsFromBytes (*bytes);
        else               d.strokeStarts = std::move (*bytes);

        d.present |= 1u << bit;
        e.setAttribute (name, juce::String());
    }

    return d;
}

Drawing extractWave (juce::XmlElement& e)
{
    Drawing d;
    d.isWave = true;

    if (e.getNumChildElements() > static_cast<int> (CompactArrays::maxWavePoints))
        return d;

    std::vector<CompactArrays::WavePoint> points;

    for (auto* p : e.getChildIterator())
    {
        if (! tagIs (*p, Names::point) || p->getNumAttributes() != 3 || p->getNumChildElements() != 0)
            return d;

        float field[3] {};

        for (int i = 0; i < 3; ++i)
        {
            if (p->getAttributeName (i) != Names::pointFields[static_cast<size_t> (i)])
                return d;

            const auto value = static_cast<float> (p->getAttributeValue (i).getDoubleValue());

            if (! std::isfinite (value))
                return d;

            field[i] = value;
        }

        points.push_back ({ field[0], field[1], field[2] });
    }

    d.points = std::move (points);
    d.present = 1;
    e.deleteAllChildElements();
    return d;
}

Extracted extractAtLevel (const juce::XmlElement& state, int level)
{
    Extracted result;
    auto copy = std::make_unique<juce::XmlElement> (state);
    result.pagesDropped = prune (copy, level);
    result.stateDropped = level >= 3;

    std::vector<juce::XmlElement*> elements;
    collectDrawingElements (*copy, elements);

    for (auto* e : elements)
        result.drawings.push_back (tagIs (*e, Names::wave) ? extractWave (*e) : extractGesture (*e));

    result.text = copy->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return result;
}

int strideFor (size_t n, int maxSamples)
{
    if (n < 2)
        return 1;

    std::int64_t s = 1;
    while ((static_cast<std::int64_t> (n) - 2 + s) / s + 1 > maxSamples)
        s *= 2;

    return static_cast<int> (s);
}

struct Payload
{
    juce::MemoryBlock bytes;
    bool thinned = false;
};

Payload writePayload (const Extracted& ex, int maxSamples)
{
    juce::MemoryOutputStream out;
    Payload payload;

    const auto textBytes = ex.text.getNumBytesAsUTF8();
    CompactArrays::writeVarint (out, textBytes);
    out.write (ex.text.toRawUTF8(), textBytes);

    // Keys are the field's kind followed by its encoded bytes; arrays and flags share table A.
    std::unordered_map<std::string, std::uint64_t> tableA, tableB;

    auto writeField = [&] (std::unordered_map<std::string, std::uint64_t>& table, char kind, auto&& encodeInto)
    {
        juce::MemoryOutputStream field;
        encodeInto (field);

        std::string key (1, kind);
        key.append (static_cast<const char*> (field.getData()), field.getDataSize());

        if (const auto found = table.find (key); found != table.end())
        {
            CompactArrays::writeVarint (out, found->second + 1);
            return;
        }

        table.emplace (std::move (key), table.size());
        CompactArrays::writeVarint (out, 0);
        out.write (field.getData(), field.getDataSize());
    };

    for (const auto& d : ex.drawings)
    {
        CompactArrays::writeVarint (out, d.present);

        if (d.isWave)
        {
            if (d.present == 1)
                writeField (tableB, 'w', [&] (auto& f) { CompactArrays::writeWave (f, d.points); });

            continue;
        }

        for (int bit = 0; bit < 2; ++bit)
        {
            if ((d.present & (1u << bit)) == 0)
                continue;

            const auto& values = bit == 0 ? d.x : d.y;
            const auto stride = strideFor (values.size(), maxSamples);
            payload.thinned = payload.thinned || stride > 1;
            writeField (tableA, 'f', [&] (auto& f) { CompactArrays::writeUnitFloats (f, values, stride); });
        }

        if ((d.present & 4u) != 0)
            writeField (tableA, 's', [&] (auto& f) { CompactArrays::writeStrokeStarts (f, d.strokeStarts); });
    }

    payload.bytes = out.getMemoryBlock();
    return payload;
}

// Fast level-1 trial: false as soon as the compressed stream passes the limit.
bool mightFit (const juce::MemoryBlock& payload)
{
    juce::MemoryOutputStream compressed;

    {
        juce::GZIPCompressorOutputStream zip (compressed, 1);
        const auto* data = static_cast<const char*> (payload.getData());

        for (size_t at = 0; at < payload.getSize(); at += estimatePieceBytes)
        {
            zip.write (data + at, std::min (static_cast<size_t> (estimatePieceBytes), payload.getSize() - at));

            if (compressed.getDataSize() > static_cast<size_t> (estimateLimitBytes))
                return false;
        }
    }

    return compressed.getDataSize() <= static_cast<size_t> (estimateLimitBytes);
}

juce::MemoryBlock makeBlob (const juce::MemoryBlock& payload)
{
    juce::MemoryOutputStream blob;
    blob.write (magic, sizeof (magic));
    blob.writeByte (static_cast<char> (formatByte));

    {
        juce::GZIPCompressorOutputStream zip (blob, 6);
        zip.write (payload.getData(), payload.getSize());
    }

    return blob.getMemoryBlock();
}

float treated (float v)
{
    return std::isfinite (v) ? std::clamp (v, 0.0f, 1.0f) : 0.5f;
}

void measureThinning (const Extracted& ex, int maxSamples, Report& report)
{
    double totalSquares = 0.0;
    double totalValues = 0.0;
    double worst = 0.0;

    for (const auto& d : ex.drawings)
    {
        if (d.isWave)
            continue;

        double squares = 0.0;
        double count = 0.0;

        for (int bit = 0; bit < 2; ++bit)
        {
            if ((d.present & (1u << bit)) == 0)
                continue;

            const auto& values = bit == 0 ? d.x : d.y;
            const auto n = values.size();
            const auto s = static_cast<size_t> (strideFor (n, maxSamples));
            count += static_cast<double> (n);

            if (s <= 1)
                continue;

            for (size_t a = 0; a + 1 < n; a += s)
            {
                const auto b = std::min (a + s, n - 1);
                const auto va = static_cast<double> (treated (values[a]));
                const auto vb = static_cast<double> (treated (values[b]));

                for (auto j = a + 1; j < b; ++j)
                {
                    const auto line = va + (vb - va) * static_cast<double> (j - a) / static_cast<double> (b - a);
                    const auto deviation = line - static_cast<double> (treated (values[j]));
                    squares += deviation * deviation;
                }
            }
        }

        totalSquares += squares;
        totalValues += count;

        if (count > 0.0)
            worst = std::max (worst, std::sqrt (squares / count));
    }

    report.thinningError = static_cast<float> (worst);
    report.overallError = totalValues > 0.0 ? static_cast<float> (std::sqrt (totalSquares / totalValues)) : 0.0f;
}

juce::MemoryBlock inflate (const std::uint8_t* data, size_t size, bool& tooLarge)
{
    juce::MemoryInputStream source (data, size, false);
    juce::GZIPDecompressorInputStream unzip (source);
    juce::MemoryOutputStream out;
    char buffer[8192];
    tooLarge = false;

    for (;;)
    {
        const auto got = unzip.read (buffer, sizeof (buffer));

        if (got <= 0)
            break;

        out.write (buffer, static_cast<size_t> (got));

        if (out.getDataSize() > maxInflatedBytes)
        {
            tooLarge = true;
            return {};
        }
    }

    return out.getMemoryBlock();
}

// The points go after the element's own children, in order. Appending one child walks the whole
// list of children, so a wave of 65536 points (the most a record holds) would take billions of
// steps and hold up the host; the list is built from the front instead, in time linear in it.
void appendPoints (juce::XmlElement& wave, const std::vector<CompactArrays::WavePoint>& points)
{
    std::vector<std::unique_ptr<juce::XmlElement>> ownChildren;

    while (auto* first = wave.getFirstChildElement())
    {
        wave.removeChildElement (first, false);
        ownChildren.emplace_back (first);
    }

    for (auto p = points.rbegin(); p != points.rend(); ++p)
    {
        // The XML writer's double text round-trips; a plain String of a double keeps only six
        // digits and would move every point off the 1/65536 grid.
        auto child = std::make_unique<juce::XmlElement> (Names::point);
        child->setAttribute (Names::pointFields[0], static_cast<double> (p->t));
        child->setAttribute (Names::pointFields[1], static_cast<double> (p->v));
        child->setAttribute (Names::pointFields[2], static_cast<double> (p->c));
        wave.prependChildElement (child.release());
    }

    for (auto child = ownChildren.rbegin(); child != ownChildren.rend(); ++child)
        wave.prependChildElement (child->release());
}
} // namespace

const std::array<std::int8_t, 256>& base64Values()
{
    static const auto table = []
    {
        std::array<std::int8_t, 256> t {};
        t.fill (-1);

        for (int i = 0; i < 26; ++i)
        {
            t[static_cast<size_t> ('A' + i)] = static_cast<std::int8_t> (i);
            t[static_cast<size_t> ('a' + i)] = static_cast<std::int8_t> (26 + i);
        }

        for (int i = 0; i < 10; ++i)
            t[static_cast<size_t> ('0' + i)] = static_cast<std::int8_t> (52 + i);

        t[static_cast<size_t> ('+')] = 62;
        t[static_cast<size_t> ('/')] = 63;
        t[static_cast<size_t> ('=')] = 64;
        return t;
    }();

    return table;
}

void collectDrawingElements (juce::XmlElement& element, std::vector<juce::XmlElement*>& out)
{
    std::vector<juce::XmlElement*> stack { &element };

    while (! stack.empty())
    {
        auto* e = stack.back();
        stack.pop_back();

        if (tagIs (*e, Names::gesture) || tagIs (*e, Names::wave))
            out.push_back (e);

        // Children go on in reverse so the first child is visited next.
        const auto firstChildAt = stack.size();
        for (auto* child : e->getChildIterator())
            stack.push_back (child);

        std::reverse (stack.begin() + static_cast<std::ptrdiff_t> (firstChildAt), stack.end());
    }
}

bool looksLikeBlob (const void* data, size_t size) noexcept
{
    return data != nullptr && size >= 5 && std::memcmp (data, magic, sizeof (magic)) == 0;
}

Result encode (const juce::XmlElement& state)
{
    Result result;
    Extracted extracted;
    juce::MemoryBlock previousPayload;
    juce::MemoryBlock lastBlob;

    for (int t = 0; t < numTiers; ++t)
    {
        const auto& tier = tiers[t];
        const auto lastTier = t == numTiers - 1;

        if (t == 0 || tier.level != tiers[t - 1].level)
            extracted = extractAtLevel (state, tier.level);

        auto payload = writePayload (extracted, tier.maxSamples);

        if (! lastTier && t > 0 && payload.bytes == previousPayload)
            continue;

        previousPayload = payload.bytes;

        if (! lastTier && ! mightFit (payload.bytes))
            continue;

        auto blob = makeBlob (payload.bytes);

        if (blob.getSize() <= maxBlobBytes || lastTier)
        {
            result.blob = std::move (blob);
            result.report.pagesDropped = extracted.pagesDropped;
            result.report.stateDropped = extracted.stateDropped;
            result.report.maxSamples = payload.thinned ? tier.maxSamples : INT_MAX;

            if (payload.thinned)
                measureThinning (extracted, tier.maxSamples, result.report);

            return result;
        }
    }

    jassertfalse; // the last tier always makes the result
    return result;
}

std::unique_ptr<juce::XmlElement> decode (const void* data, size_t size)
{
    if (! looksLikeBlob (data, size))
        return nullptr;

    const auto* bytes = static_cast<const std::uint8_t*> (data);

    if (bytes[4] != formatByte)
        return nullptr;

    bool tooLarge = false;
    const auto payload = inflate (bytes + 5, size - 5, tooLarge);

    if (tooLarge)
        return nullptr;

    CompactArrays::Reader reader (payload.getData(), payload.getSize());
    const auto textLength = reader.readVarint();

    if (reader.failed || textLength > reader.size - reader.position)
        return nullptr;

    const auto* textStart = reinterpret_cast<const char*> (reader.data + reader.position);
    reader.position += static_cast<size_t> (textLength);

    auto root = SafeXml::parse (textStart, static_cast<size_t> (textLength));

    if (root == nullptr)
        return nullptr;

    std::vector<juce::XmlElement*> elements;
    collectDrawingElements (*root, elements);

    std::vector<juce::String> arrayTexts;
    std::vector<std::vector<CompactArrays::WavePoint>> waves;
    std::uint64_t valuesLeft = decodedValueBudget;
    std::uint64_t pointsLeft = decodedPointBudget;

    for (auto* e : elements)
    {
        const auto mask = reader.readVarint();

        if (reader.failed)
            return nullptr;

        if (tagIs (*e, Names::wave))
        {
            if (mask > 1)
                return nullptr;

            if (mask == 0)
                continue;

            const auto reference = reader.readVarint();

            if (reader.failed)
                return nullptr;

            if (reference == 0)
            {
                waves.push_back (reader.readWave());

                if (reader.failed)
                    return nullptr;
            }
            else if (reference > waves.size())
            {
                return nullptr;
            }

            const auto& points = reference == 0 ? waves.back() : waves[static_cast<size_t> (reference - 1)];

            if (points.size() > pointsLeft)
                return nullptr;

            pointsLeft -= points.size();
            appendPoints (*e, points);
            continue;
        }

        if (mask > 7)
            return nullptr;

        for (size_t bit = 0; bit < 3; ++bit)
        {
            if ((mask & (1u << bit)) == 0)
                continue;

            const auto reference = reader.readVarint();

            if (reader.failed)
                return nullptr;

            if (reference == 0)
            {
                juce::String encoded;

                if (bit < 2)
                {
                    const auto values = reader.readUnitFloats();

                    if (reader.failed || values.size() > valuesLeft)
                        return nullptr;

                    valuesLeft -= values.size();
                    encoded = StateTree::encodeFloats (values);
                }
                else
                {
                    const auto flags = reader.readStrokeStarts();

                    if (reader.failed || flags.size() > valuesLeft)
                        return nullptr;

                    valuesLeft -= flags.size();
                    encoded = StateTree::encodeBytes (flags.data(), flags.size());
                }

                arrayTexts.push_back (encoded);
            }
            else if (reference > arrayTexts.size())
            {
                return nullptr;
            }

            e->setAttribute (Names::gestureArrays[bit],
                             reference == 0 ? arrayTexts.back() : arrayTexts[static_cast<size_t> (reference - 1)]);
        }
    }

    if (reader.failed || reader.position != reader.size)
        return nullptr;

    return root;
}
} // namespace CompactState
