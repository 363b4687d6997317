/*
 * Turns the plugin's setup into a ValueTree and back, and brings trees saved in older forms up to
 * date. build writes the root: version, masks, parameters, current drawings and occupied pages;
 * the FromTree readers turn its nodes back into values and replace or drop what they cannot use.
 * migrate runs its steps in rising version order on the tree itself, each step relying on the form
 * the one before it left, and ends with cleanUp. Parameters come in two forms that the steps must
 * both handle: child nodes with an id and a value in the main tree, and properties named by id in
 * a page.
 */
#include "StateTree.h"

#include "Base64Blocks.h"
#include "IDs.h"
#include "PageFold.h"
#include "StoredNumbers.h"
#include "TovrelMigration.h"

#include "params/ParamIDs.h"
#include "params/Params.h"

#include "model/GestureData.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace StateTree
{
namespace
{
// Standard base64 with '=' padding, the framework's alphabet, written straight into the string's
// own storage, which preallocateBytes leaves unshared: full states hold tens of megabytes of it.
juce::String toBase64 (const std::uint8_t* data, size_t size)
{
    // Four characters for every three bytes or part of them: 4 bytes give (4 + 2) / 3 * 4 = 8. The
    // size must not be zero, as the '=' fill below would then start before the buffer; both
    // encoders return early for empty input.
    const auto length = (size + 2) / 3 * 4;
    juce::String result;
    result.preallocateBytes (length + 1);
    auto* const text = result.getCharPointer().getAddress();
    std::memset (text + length - 4, '=', 4);
    text[length] = 0;

    // Whole groups of three bytes go straight into the string. With 4 bytes that is one group,
    // filling characters 0 to 3 and leaving one byte over.
    const auto groups = size / 3;
    Base64Blocks::encode (data, groups, text);

    if (const auto rest = size - groups * 3; rest > 0)
    {
        // The last one or two bytes, padded with zero bits; the '=' are already there.
        const std::uint8_t last[3] { data[groups * 3], rest > 1 ? data[groups * 3 + 1] : std::uint8_t {}, 0 };
        char group[4];
        Base64Blocks::encode (last, 1, group);
        // One byte left over needs two characters and two need three, hence rest + 1. The
        // characters after them keep the '=' written above: 4 bytes end in "==", 5 bytes in one
        // "=".
        std::memcpy (text + groups * 4, group, rest + 1);
    }

    return result;
}
} // namespace

// Gives four little-endian bytes per value as base64, so a state saved on one kind of machine
// loads on another. An empty vector gives an empty string, which decodeUnitFloats reads back as no
// values.
juce::String encodeFloats (const std::vector<float>& values)
{
    if (values.empty())
        return {};

    // Little-endian, as the coding wants: the values' own bytes where the machine is.
    if (! juce::ByteOrder::isBigEndian())
        return toBase64 (reinterpret_cast<const std::uint8_t*> (values.data()), values.size() * sizeof (float));

    // On a big-endian machine each value's bits are swapped into a separate buffer, through memcpy
    // so that the float is never read through a pointer of another type.
    std::vector<std::uint8_t> bytes (values.size() * 4);

    for (size_t i = 0; i < values.size(); ++i)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &values[i], sizeof (bits));
        bits = juce::ByteOrder::swap (bits);
        std::memcpy (bytes.data() + i * 4, &bits, sizeof (bits));
    }

    return toBase64 (bytes.data(), bytes.size());
}

juce::String encodeBytes (const void* data, size_t size)
{
    if (size == 0)
        return {};

    return toBase64 (static_cast<const std::uint8_t*> (data), size);
}

// Strict decoder: a length that is not a multiple of four, a character outside the alphabet (white
// space included) or misplaced padding refuses the whole text and gives an empty block, not the
// part decoded so far. Empty text gives an empty block as well, so callers cannot tell the two
// apart.
juce::MemoryBlock decodeBase64 (const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    const auto length = std::strlen (utf8);

    if (length % 4 != 0)
        return {};

    auto valueOf = [] (unsigned char ch) -> int
    {
        if (ch >= 'A' && ch <= 'Z') return ch - 'A';
        if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
        if (ch >= '0' && ch <= '9') return ch - '0' + 52;
        if (ch == '+') return 62;
        if (ch == '/') return 63;
        return -1;
    };

    juce::MemoryBlock out;
    // Room for the largest possible result, three bytes per group, so the loop can write through a
    // plain pointer. The size is cut to what was written at the end.
    out.ensureSize (length / 4 * 3);
    size_t written = 0;
    auto* dest = static_cast<std::uint8_t*> (out.getData());

    for (size_t g = 0; g < length; g += 4)
    {
        const auto last = g + 4 == length;
        int v[4];
        int padding = 0;

        for (int i = 0; i < 4; ++i)
        {
            const auto ch = static_cast<unsigned char> (utf8[g + static_cast<size_t> (i)]);

            // Padding counts in the last two places of the last group alone. Elsewhere '=' falls
            // through to valueOf, which refuses it. The zero value keeps the bit sum below valid.
            if (ch == '=' && last && i >= 2)
            {
                v[i] = 0;
                ++padding;
                continue;
            }

            // Padding only ends the text, and a value never follows it.
            if (padding > 0 || (v[i] = valueOf (ch)) < 0)
                return {};
        }

        // Four 6-bit values make 24 bits, taken out from the top byte down. "AAE=" has the values
        // 0, 0, 4 and 0, so bits is 4 << 6 = 256 and the two bytes written are 0 and 1.
        const auto bits = (static_cast<std::uint32_t> (v[0]) << 18) | (static_cast<std::uint32_t> (v[1]) << 12)
                        | (static_cast<std::uint32_t> (v[2]) << 6) | static_cast<std::uint32_t> (v[3]);
        dest[written++] = static_cast<std::uint8_t> (bits >> 16);

        if (padding < 2) dest[written++] = static_cast<std::uint8_t> (bits >> 8);
        if (padding < 1) dest[written++] = static_cast<std::uint8_t> (bits);
    }

    out.setSize (written);
    return out;
}

// Reads what encodeFloats wrote, whatever the machine's byte order. Bytes that do not fill a whole
// value are dropped (10 bytes give 2 values), and the count is capped at maxSamples, so a damaged
// or huge text cannot give an oversized gesture.
std::vector<float> decodeUnitFloats (const juce::String& text)
{
    const auto bytes = decodeBase64 (text);
    const auto count = std::min (bytes.getSize() / 4, static_cast<size_t> (GestureData::maxSamples));

    std::vector<float> values (count);
    const auto* src = static_cast<const std::uint8_t*> (bytes.getData());

    for (size_t i = 0; i < count; ++i)
    {
        const auto bits = juce::ByteOrder::littleEndianInt (src + i * 4);
        float v;
        std::memcpy (&v, &bits, sizeof (v));
        // The finite test comes first because clamp would let a NaN through. Infinities become the
        // middle value too, not the nearer end.
        values[i] = std::isfinite (v) ? std::clamp (v, 0.0f, 1.0f) : 0.5f;
    }

    return values;
}
} // namespace StateTree

namespace StateTree
{
namespace
{
float narrowed (const juce::var& stored) { return StoredNumbers::narrowed (static_cast<double> (stored)); }

// The flags are stored as one byte per sample beside the two coordinate lists. An empty gesture
// gives three empty strings, which gestureFromTree turns back into an empty gesture.
juce::ValueTree gestureToTree (const GestureData& g)
{
    juce::ValueTree node (IDs::gesture);
    node.setProperty (IDs::x, encodeFloats (g.x), nullptr);
    node.setProperty (IDs::y, encodeFloats (g.y), nullptr);
    node.setProperty (IDs::strokeStarts, encodeBytes (g.strokeStarts.data(), g.strokeStarts.size()), nullptr);
    return node;
}

juce::ValueTree waveToTree (const WaveShape& w)
{
    juce::ValueTree node (IDs::wave);

    for (const auto& p : w.points())
    {
        juce::ValueTree point (IDs::point);
        point.setProperty (IDs::t, static_cast<double> (p.t), nullptr);
        point.setProperty (IDs::v, static_cast<double> (p.v), nullptr);
        point.setProperty (IDs::c, static_cast<double> (p.c), nullptr);
        node.appendChild (point, nullptr);
    }

    return node;
}

juce::ValueTree sequenceToTree (const LaneSequence& s, int lane)
{
    juce::ValueTree node (IDs::sequence);
    node.setProperty (IDs::lane, lane, nullptr);
    node.setProperty (IDs::steps, s.steps, nullptr);
    node.setProperty (IDs::order, s.order, nullptr);
    node.setProperty (IDs::quantise, s.quantise, nullptr);
    node.setProperty (IDs::glide, static_cast<double> (s.glide), nullptr);
    node.setProperty (IDs::clock, s.clock, nullptr);
    node.setProperty (IDs::trigQuantise, s.trigQuantise, nullptr);

    // Every position is written, including those beyond the step count in use, so raising the
    // count after a load brings them back. The order of the children is their only index.
    for (auto position : s.positions)
    {
        juce::ValueTree step (IDs::step);
        step.setProperty (IDs::v, static_cast<double> (position), nullptr);
        node.appendChild (step, nullptr);
    }

    return node;
}

// A missing or non-finite property gives the fallback; text that is no number reads as 0, not as
// the fallback. Fractions are cut towards zero.
int intProperty (const juce::ValueTree& node, const juce::Identifier& id, int fallback)
{
    const auto* value = node.getPropertyPointer (id);

    if (value == nullptr)
        return fallback;

    // Saved numbers may be doubles or text; anything beyond int range is clamped, never wrapped.
    const auto d = static_cast<double> (*value);

    if (! std::isfinite (d))
        return fallback;

    // Clamped while still a double, because casting a double that does not fit an int is
    // undefined. 1e12 becomes 2147483647.
    return static_cast<int> (std::clamp (d, -2147483648.0, 2147483647.0));
}

// The fallback stands in for a missing property only; a value that is there but not finite gives
// 0.
float unitProperty (const juce::ValueTree& node, const juce::Identifier& id, float fallback)
{
    const auto f = narrowed (node.getProperty (id, fallback));
    return std::isfinite (f) ? std::clamp (f, 0.0f, 1.0f) : 0.0f;
}

// Missing child nodes come through as invalid trees, which the two readers turn into an empty
// gesture and a shape without points, so a partial lane node still loads.
TovrelDrawing drawingFromLane (const juce::ValueTree& laneNode)
{
    TovrelDrawing d;
    d.gesture = gestureFromTree (laneNode.getChildWithName (IDs::gesture));
    d.wave = waveFromTree (laneNode.getChildWithName (IDs::wave));
    d.gridX = TovrelDrawing::clampGrid (intProperty (laneNode, IDs::gridX, TovrelDrawing::defaultGridX));
    d.gridY = TovrelDrawing::clampGrid (intProperty (laneNode, IDs::gridY, TovrelDrawing::defaultGridY));
    return d;
}

// Overwrites only the lanes the tree names; the caller fills the array beforehand, and lanes
// without a node keep what it put there. Likewise a node with fewer steps than there are positions
// leaves the remaining positions as they were.
void readSequences (const juce::ValueTree& node, std::array<LaneSequence, 4>& sequences)
{
    const auto sequencesNode = node.getChildWithName (IDs::sequences);

    for (const auto& child : sequencesNode)
    {
        if (! child.hasType (IDs::sequence))
            continue;

        const auto lane = intProperty (child, IDs::lane, -1);

        // A missing lane number reads as -1 and is skipped here, which also keeps the array index
        // below in range.
        if (lane < 0 || lane > 3)
            continue;

        auto& s = sequences[static_cast<size_t> (lane)];
        size_t slot = 0;

        for (const auto& step : child)
        {
            if (slot >= s.positions.size())
                break;

            // The slot moves on for step children alone, so a foreign child in between does not
            // shift the positions after it.
            if (step.hasType (IDs::step))
                s.positions[slot++] = unitProperty (step, IDs::v, 0.0f);
        }

        // Amounts are clamped to the nearest allowed value, so 40 steps become 16. Settings that
        // pick from a list (order, clock, trigQuantise) return to their default instead: a stored
        // clock of 9 gives 3, not 6.
        s.steps = std::clamp (intProperty (child, IDs::steps, 8), 1, 16);
        const auto order = intProperty (child, IDs::order, 0);
        s.order = order >= 0 && order <= 5 ? order : 0;
        s.quantise = std::clamp (intProperty (child, IDs::quantise, 0), 0, 32);
        s.glide = unitProperty (child, IDs::glide, 0.0f);
        const auto clock = intProperty (child, IDs::clock, 3);
        s.clock = clock >= 0 && clock <= 6 ? clock : 3;
        const auto trig = intProperty (child, IDs::trigQuantise, 0);
        s.trigQuantise = trig >= 0 && trig <= 6 ? trig : 0;
    }
}

} // namespace

// Writes the four drawings, then the sequences. The same form serves the current setup and each
// page, so tovrelFromTree reads both.
juce::ValueTree tovrelToTree (const TovrelState& state)
{
    juce::ValueTree node (IDs::tovrel);

    for (int i = 0; i < 4; ++i)
    {
        juce::ValueTree laneNode (IDs::tovrelDrawing);
        laneNode.setProperty (IDs::index, i, nullptr);
        const auto& drawing = state.drawings[static_cast<size_t> (i)];

        // Looks for the first earlier drawing that equals this one, to store a reference in place
        // of its long texts. With drawings A, A, B, A, lanes 1 and 3 are stored as sameAs 0 and
        // lane 2 in full. The reader copies from lanes it has already filled, so the reference
        // must point backwards and the nodes must stay in rising order.
        int same = -1;
        for (int j = 0; j < i && same < 0; ++j)
            if (state.drawings[static_cast<size_t> (j)] == drawing)
                same = j;

        if (same >= 0)
        {
            laneNode.setProperty (IDs::sameAs, same, nullptr);
        }
        else
        {
            laneNode.setProperty (IDs::gridX, drawing.gridX, nullptr);
            laneNode.setProperty (IDs::gridY, drawing.gridY, nullptr);
            laneNode.appendChild (gestureToTree (drawing.gesture), nullptr);
            laneNode.appendChild (waveToTree (drawing.wave), nullptr);
        }

        node.appendChild (laneNode, nullptr);
    }

    juce::ValueTree sequencesNode (IDs::sequences);
    for (int lane = 0; lane < 4; ++lane)
        sequencesNode.appendChild (sequenceToTree (state.sequences[static_cast<size_t> (lane)], lane), nullptr);

    node.appendChild (sequencesNode, nullptr);
    return node;
}

// Works from its arguments alone and returns a new tree that shares no node with them, so the
// caller may hand in data that other threads are reading.
juce::ValueTree build (const juce::ValueTree& parameters, const TovrelState& state, const PresetSlots& pages,
                       int activePage, int activeEngine, TovrelAudibility audibility, std::uint8_t hiddenMask)
{
    juce::ValueTree root (IDs::root);
    root.setProperty (IDs::stateVersion, IDs::currentStateVersion, nullptr);
    root.setProperty (IDs::activeTovrel, activeEngine, nullptr);
    root.setProperty (IDs::tovrelOff, static_cast<int> (audibility.off), nullptr);
    root.setProperty (IDs::tovrelSolo, static_cast<int> (audibility.solo), nullptr);

    // Left out when zero, so a tree without the property is one with an empty hidden mask.
    if (hiddenMask != 0)
        root.setProperty (IDs::tovrelHidden, static_cast<int> (hiddenMask), nullptr);

    // Copied because a ValueTree node can have just one parent: appending the caller's own tree
    // would change it.
    if (parameters.isValid())
        root.appendChild (parameters.createCopy(), nullptr);

    root.appendChild (tovrelToTree (state), nullptr);

    juce::ValueTree presets (IDs::presets);
    presets.setProperty (IDs::activePage, activePage, nullptr);

    for (size_t i = 0; i < pages.size(); ++i)
    {
        // Empty pages get no node, so a slot's place among the children is not its page number.
        // With pages 0 and 3 in use there are two children, with index 0 and 3.
        if (! pages[i].has_value())
            continue;

        const auto& page = *pages[i];
        juce::ValueTree slot (IDs::slot);
        slot.setProperty (IDs::index, static_cast<int> (i), nullptr);

        TovrelState pageState;
        pageState.drawings = page.drawings;
        pageState.sequences = page.sequences;
        slot.appendChild (tovrelToTree (pageState), nullptr);

        // A page keeps its values as properties named by parameter id, unlike the main tree's
        // child nodes. paramsFromTree reads this form.
        juce::ValueTree params (IDs::params);
        for (const auto& [id, value] : page.params)
            params.setProperty (juce::Identifier (id), static_cast<double> (value), nullptr);

        slot.appendChild (params, nullptr);
        presets.appendChild (slot, nullptr);
    }

    root.appendChild (presets, nullptr);
    return root;
}

// Handles three cases: no node at all gives the default state, a node without per-lane drawings is
// the older form with one drawing shared by the lanes, and otherwise each lane is read from its
// own node.
TovrelState tovrelFromTree (const juce::ValueTree& node)
{
    if (! node.isValid())
        return TovrelState::makeDefault();

    std::array<LaneSequence, 4> sequences;
    sequences.fill (LaneSequence::makeDefault());
    readSequences (node, sequences);

    // One per-lane node is enough to mark the newer form. Lanes that have none then stay empty and
    // do not fall back to a shared drawing.
    if (! node.getChildWithName (IDs::tovrelDrawing).isValid())
    {
        TovrelDrawing shared;
        shared.gesture = gestureFromTree (node.getChildWithName (IDs::gesture));
        shared.wave = waveFromTree (node.getChildWithName (IDs::wave));
        shared.gridX = TovrelDrawing::defaultGridX;
        shared.gridY = TovrelDrawing::defaultGridY;
        return TovrelState::fromSharedDrawing (shared, sequences);
    }

    TovrelState state;
    state.sequences = sequences;

    // Lanes the tree leaves out end up with these values: an empty drawing on the default grid.
    for (auto& d : state.drawings)
    {
        d = {};
        d.gridX = TovrelDrawing::defaultGridX;
        d.gridY = TovrelDrawing::defaultGridY;
    }

    // Marks the lanes already read. It makes the first node win when an index occurs twice, and
    // lets a reference copy only from a lane that has been read.
    std::array<bool, 4> filled {};

    for (const auto& child : node)
    {
        if (! child.hasType (IDs::tovrelDrawing))
            continue;

        const auto index = intProperty (child, IDs::index, -1);

        if (index < 0 || index > 3 || filled[static_cast<size_t> (index)])
            continue;

        const auto same = intProperty (child, IDs::sameAs, -1);

        // A reference forwards, to itself or to a lane not yet read is not followed. The node's
        // own content is read instead, which for a bare reference gives an empty drawing on the
        // default grid.
        if (same >= 0 && same < index && filled[static_cast<size_t> (same)])
            state.drawings[static_cast<size_t> (index)] = state.drawings[static_cast<size_t> (same)];
        else
            state.drawings[static_cast<size_t> (index)] = drawingFromLane (child);

        filled[static_cast<size_t> (index)] = true;
    }

    return state;
}

// Makes the three lists equally long whatever was stored: 5 x values and 3 y values leave 3
// samples. An invalid node gives an empty gesture.
GestureData gestureFromTree (const juce::ValueTree& node)
{
    GestureData g;
    g.x = decodeUnitFloats (node.getProperty (IDs::x).toString());
    g.y = decodeUnitFloats (node.getProperty (IDs::y).toString());

    const auto n = std::min (g.x.size(), g.y.size());
    g.x.resize (n);
    g.y.resize (n);
    // Starts with all flags at zero, so samples whose flag is missing, or whose flag text was
    // refused, are no stroke starts. Flags beyond the last sample are ignored, and any non-zero
    // byte becomes 1.
    g.strokeStarts.assign (n, 0);

    const auto flags = decodeBase64 (node.getProperty (IDs::strokeStarts).toString());
    const auto* bytes = static_cast<const std::uint8_t*> (flags.getData());

    for (size_t k = 0; k < std::min (n, flags.getSize()); ++k)
        g.strokeStarts[k] = bytes[k] != 0 ? 1 : 0;

    return g;
}

WaveShape waveFromTree (const juce::ValueTree& node)
{
    std::vector<Breakpoint> points;

    for (const auto& child : node)
    {
        // The limit counts the points accepted, not the children seen, so foreign nodes and
        // dropped points use up no room.
        if (points.size() >= static_cast<size_t> (WaveShape::maxPoints))
            break;

        if (! child.hasType (IDs::point))
            continue;

        const Breakpoint p { narrowed (child.getProperty (IDs::t, 0.0)),
                             narrowed (child.getProperty (IDs::v, 0.0)),
                             narrowed (child.getProperty (IDs::c, 0.0)) };

        // One non-finite number drops the whole point, while a missing one reads as 0 and keeps
        // it.
        if (std::isfinite (p.t) && std::isfinite (p.v) && std::isfinite (p.c))
            points.push_back (p);
    }

    return WaveShape (std::move (points));
}

// Reads a page's properties into a map for the migration rules. Values that are not finite are
// left out, so a rule sees them as missing.
ParamMap paramsFromTree (const juce::ValueTree& node)
{
    ParamMap map;

    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        const auto name = node.getPropertyName (i);
        const auto value = narrowed (node.getProperty (name));

        if (std::isfinite (value))
            map[name.toString()] = value;
    }

    return map;
}

// The result is a handle on the node inside the tree, not a copy, so setting a property on it
// changes the tree. The first match wins; none gives an invalid tree.
juce::ValueTree findParamChild (const juce::ValueTree& parameters, const juce::String& id)
{
    for (const auto& child : parameters)
        if (child.hasType (IDs::param) && child.getProperty (IDs::paramId).toString() == id)
            return child;

    return {};
}

// Changes the existing child or adds a new one, so the rules can bring in parameters that the
// saved tree never had.
void setParamChild (juce::ValueTree& parameters, const juce::String& id, float value)
{
    auto child = findParamChild (parameters, id);

    if (! child.isValid())
    {
        child = juce::ValueTree (IDs::param);
        child.setProperty (IDs::paramId, id, nullptr);
        parameters.appendChild (child, nullptr);
    }

    child.setProperty (IDs::paramValue, static_cast<double> (value), nullptr);
}

// The main tree's counterpart of paramsFromTree: builds the same kind of map from child nodes, so
// one rule can serve both forms. Children without a value are left out.
ParamMap liveParamValues (const juce::ValueTree& parameters)
{
    ParamMap map;

    for (const auto& child : parameters)
        if (child.hasType (IDs::param) && child.hasProperty (IDs::paramValue))
            map[child.getProperty (IDs::paramId).toString()]
                = narrowed (child.getProperty (IDs::paramValue));

    return map;
}

// Runs one rule on the main parameters and on each slot's, separately, so the rule never mixes
// values of different pages. The map is written back over the tree: ids the rule adds or changes
// arrive there, but an id it erases from the map stays in the tree until cleanUp drops it.
void migrateParamsEverywhere (juce::ValueTree& root, const juce::Identifier& parameterTreeType,
                              const std::function<void (ParamMap&)>& rule)
{
    if (auto parameters = root.getChildWithName (parameterTreeType); parameters.isValid())
    {
        auto map = liveParamValues (parameters);
        rule (map);

        for (const auto& [id, value] : map)
            setParamChild (parameters, id, value);
    }

    for (auto slot : root.getChildWithName (IDs::presets))
    {
        if (! slot.hasType (IDs::slot))
            continue;

        auto params = slot.getChildWithName (IDs::params);

        if (! params.isValid())
            continue;

        auto map = paramsFromTree (params);
        rule (map);

        for (const auto& [id, value] : map)
            params.setProperty (juce::Identifier (id), static_cast<double> (value), nullptr);
    }
}

// For a rule that needs drawings and parameters together; node is the root or a page, whichever
// directly holds the drawings. Without a drawings node the rule works on the default state, and
// only its effect on the parameters is kept.
void migrateContextToTovrels (juce::ValueTree& node, ParamMap& params)
{
    auto drawings = node.getChildWithName (IDs::tovrel);
    auto state = tovrelFromTree (drawings);
    TovrelMigration::toTovrels (state, params);

    if (drawings.isValid())
    {
        // The old node has to go first, as lookups by name return the first match. The new one
        // lands at the end, which does no harm because these children are found by name.
        node.removeChild (drawings, nullptr);
        node.appendChild (tovrelToTree (state), nullptr);
    }
}
} // namespace StateTree

namespace StateTree
{
namespace
{
using StoredNumbers::roundedEven;
using TovrelMigration::legacyLoopLengthIndices;

float storedFloat (const juce::var& value)
{
    return narrowed (value);
}

// The page nodes: every child of "Presets", or only its "Slot" children.
std::vector<juce::ValueTree> pageNodes (const juce::ValueTree& root, bool slotsOnly)
{
    // The vector holds handles on the nodes themselves, so callers edit the tree through them.
    std::vector<juce::ValueTree> nodes;

    for (const auto& child : root.getChildWithName (IDs::presets))
        if (! slotsOnly || child.hasType (IDs::slot))
            nodes.push_back (child);

    return nodes;
}

// A rule on one parameter value, applied to the main parameters and every page's parameters.
template <typename Main, typename Page>
void forMainAndPages (juce::ValueTree& root, const juce::Identifier& type, Main&& main, Page&& page)
{
    // The two callbacks exist because main gets a tree of child nodes and page a node with
    // properties. Whichever part is missing is skipped, not created.
    if (auto parameters = root.getChildWithName (type); parameters.isValid())
        main (parameters);

    for (auto& node : pageNodes (root, false))
        if (auto params = node.getChildWithName (IDs::params); params.isValid())
            page (params);
}

void migrateSwing (juce::ValueTree& root, const juce::Identifier& type)
{
    auto f = [] (float old)
    {
        // Maps the old 50 to 100 range onto 0 to 100: 75 gives (2 * 0.75 - 1) * 100 / 0.99, about
        // 50.5. Anything up to 50 gives 0, and from 99.5 upwards the result is held at 100. A
        // second pass would turn that 50.5 into about 1, so the version check in migrate must keep
        // this to one run.
        const auto s = std::clamp (static_cast<double> (old) * 0.01, 0.5, 1.0);
        return static_cast<float> (std::min (100.0, (2.0 * s - 1.0) * 100.0 / 0.99));
    };

    forMainAndPages (root, type,
        [&] (juce::ValueTree& parameters)
        {
            for (auto child : parameters)
                if (child.hasType (IDs::param) && child.getProperty (IDs::paramId).toString() == "swingAmount")
                    child.setProperty (IDs::paramValue, static_cast<double> (f (storedFloat (child.getProperty (IDs::paramValue)))), nullptr);
        },
        [&] (juce::ValueTree& params)
        {
            const juce::Identifier swing ("swingAmount");
            if (params.hasProperty (swing))
                params.setProperty (swing, static_cast<double> (f (storedFloat (params.getProperty (swing)))), nullptr);
        });
}

// Polarity is set to 1 in every lane even where a value was stored, while invert is added as 0
// only where it is missing, so a stored invert survives.
void migratePolarity (juce::ValueTree& root, const juce::Identifier& type)
{
    forMainAndPages (root, type,
        [] (juce::ValueTree& parameters)
        {
            for (int i = 0; i < 4; ++i)
            {
                setParamChild (parameters, ParamIDs::lane (i, "polarity"), 1.0f);
                if (! findParamChild (parameters, ParamIDs::lane (i, "invert")).isValid())
                    setParamChild (parameters, ParamIDs::lane (i, "invert"), 0.0f);
            }
        },
        [] (juce::ValueTree& params)
        {
            for (int i = 0; i < 4; ++i)
            {
                params.setProperty (juce::Identifier (ParamIDs::lane (i, "polarity")), 1.0, nullptr);
                const juce::Identifier invert (ParamIDs::lane (i, "invert"));
                if (! params.hasProperty (invert))
                    params.setProperty (invert, 0.0, nullptr);
            }
        });
}

int legacyLoopLength (float stored)
{
    // The stored number is an index into a table that translates it. Clamping to 0 to 8 keeps
    // damaged values inside the table: 12 picks entry 8 and -1 picks entry 0.
    return legacyLoopLengthIndices[std::clamp (roundedEven (static_cast<double> (stored)), 0, 8)];
}

// Translates loopLength where it is present and adds smooth as 0 where it is missing. The result
// is again an index, so translating it a second time could give a different length.
void migrateLoopLength (juce::ValueTree& root, const juce::Identifier& type)
{
    forMainAndPages (root, type,
        [] (juce::ValueTree& parameters)
        {
            if (auto child = findParamChild (parameters, "loopLength"); child.isValid())
                child.setProperty (IDs::paramValue, legacyLoopLength (storedFloat (child.getProperty (IDs::paramValue))), nullptr);

            for (int i = 0; i < 4; ++i)
                if (! findParamChild (parameters, ParamIDs::lane (i, "smooth")).isValid())
                    setParamChild (parameters, ParamIDs::lane (i, "smooth"), 0.0f);
        },
        [] (juce::ValueTree& params)
        {
            const juce::Identifier loopLength ("loopLength");
            if (params.hasProperty (loopLength))
                params.setProperty (loopLength, legacyLoopLength (storedFloat (params.getProperty (loopLength))), nullptr);

            for (int i = 0; i < 4; ++i)
            {
                const juce::Identifier smooth (ParamIDs::lane (i, "smooth"));
                if (! params.hasProperty (smooth))
                    params.setProperty (smooth, 0.0, nullptr);
            }
        });
}

// The engine type the old single drawing played, or nothing when the drawings already have
// engines of their own.
std::optional<float> legacyMode (const juce::ValueTree& drawings)
{
    // Per-lane drawing nodes mark a tree whose engines have their own modes, which the caller must
    // not overwrite.
    if (drawings.isValid() && drawings.getChildWithName (IDs::tovrelDrawing).isValid())
        return std::nullopt;

    // No drawings node at all counts as "gesture" and gives 0. A node whose mode is missing or
    // says something else gives 1.
    const auto gesture = ! drawings.isValid()
                      || (drawings.hasProperty (IDs::mode) && drawings.getProperty (IDs::mode).toString() == "gesture");
    return gesture ? 0.0f : 1.0f;
}

// Gives the four lanes the mode of the single drawing they shared, and turns stepped off. The main
// parameters follow the root's drawings, each page its own. This has to run before migrateContext,
// which rewrites the drawings in the per-lane form, after which legacyMode finds nothing to
// report.
void migrateEngineModes (juce::ValueTree& root, const juce::Identifier& type)
{
    if (auto parameters = root.getChildWithName (type); parameters.isValid())
        if (const auto m = legacyMode (root.getChildWithName (IDs::tovrel)))
            for (int i = 0; i < 4; ++i)
            {
                setParamChild (parameters, ParamIDs::lane (i, "mode"), *m);
                setParamChild (parameters, ParamIDs::lane (i, "stepped"), 0.0f);
            }

    for (auto& node : pageNodes (root, false))
        if (auto params = node.getChildWithName (IDs::params); params.isValid())
            if (const auto m = legacyMode (node.getChildWithName (IDs::tovrel)))
                for (int i = 0; i < 4; ++i)
                {
                    params.setProperty (juce::Identifier (ParamIDs::lane (i, "mode")), static_cast<double> (*m), nullptr);
                    params.setProperty (juce::Identifier (ParamIDs::lane (i, "stepped")), 0.0, nullptr);
                }
}

void writeMap (juce::ValueTree& params, const ParamMap& map)
{
    for (const auto& [id, value] : map)
        params.setProperty (juce::Identifier (id), static_cast<double> (value), nullptr);
}

// Pairs each set of parameters with the drawings next to it, which migrateParamsEverywhere cannot
// do as its rules see the map alone. Where the parameters are missing, the drawings beside them
// are left as they are.
void migrateContext (juce::ValueTree& root, const juce::Identifier& type)
{
    if (auto parameters = root.getChildWithName (type); parameters.isValid())
    {
        auto map = liveParamValues (parameters);
        migrateContextToTovrels (root, map);

        for (const auto& [id, value] : map)
            setParamChild (parameters, id, value);
    }

    for (auto& node : pageNodes (root, true))
    {
        auto params = node.getChildWithName (IDs::params);

        if (! params.isValid())
            continue;

        auto map = paramsFromTree (params);
        migrateContextToTovrels (node, map);
        writeMap (params, map);
    }
}

// A gesture or a wave in any lane is enough. Sequences do not count, so a setup with changed steps
// but no drawing is treated as empty.
bool holdsDrawing (const TovrelState& state)
{
    for (const auto& d : state.drawings)
        if (! d.gesture.empty() || ! d.wave.empty())
            return true;

    return false;
}

// Renumbers the bank by the plan PageFold makes from which of the ten old pages are in use and
// which is active. Slots move to their new index or are removed, and when the plan asks for it the
// current setup is replaced by the new active page. Both parameter forms have been through the
// same earlier steps here, so page values can be copied over without conversion.
void foldBank (juce::ValueTree& root, const juce::Identifier& type)
{
    auto presets = root.getChildWithName (IDs::presets);

    if (! presets.isValid())
        return;

    // Remembered so that a tree without an active page does not gain the property below.
    const auto hadActive = presets.hasProperty (IDs::activePage);
    const auto active = hadActive ? intProperty (presets, IDs::activePage, -1) : -1;

    std::array<bool, 10> occupied {};
    for (const auto& slot : presets)
        if (slot.hasType (IDs::slot) && slot.hasProperty (IDs::index))
            if (const auto i = intProperty (slot, IDs::index, -1); i >= 0 && i <= 9)
                occupied[static_cast<size_t> (i)] = true;

    // The active page also counts as in use when the current setup holds a drawing, even if the
    // bank has no slot for it yet.
    if (active >= 0 && active <= 9 && holdsDrawing (tovrelFromTree (root.getChildWithName (IDs::tovrel))))
        occupied[static_cast<size_t> (active)] = true;

    const auto result = PageFold::fold (occupied, active);

    // Runs from the last child to the first, because removing one moves those after it down by
    // one.
    for (int c = presets.getNumChildren(); --c >= 0;)
    {
        auto slot = presets.getChild (c);

        if (! slot.hasType (IDs::slot) || ! slot.hasProperty (IDs::index))
            continue;

        const auto i = intProperty (slot, IDs::index, -1);

        // Slots with a negative index are left untouched, while those above 9 have no entry in the
        // plan and are removed in the branch below.
        if (i < 0)
            continue;

        if (i <= 9 && result.pageOf[static_cast<size_t> (i)] != -1)
            slot.setProperty (IDs::index, result.pageOf[static_cast<size_t> (i)], nullptr);
        else
            presets.removeChild (c, nullptr);
    }

    if (hadActive)
        presets.setProperty (IDs::activePage, result.activePage, nullptr);

    if (! result.reloadActive)
        return;

    juce::ValueTree page;
    // Compares with the new numbers, so it must come after the loop that renumbers the slots.
    for (const auto& child : presets)
        if (child.hasProperty (IDs::index) && intProperty (child, IDs::index, -1) == result.activePage)
        {
            page = child;
            break;
        }

    // An active page without a slot is an empty one, so the current drawings are cleared to match
    // it.
    const auto state = page.isValid() ? tovrelFromTree (page.getChildWithName (IDs::tovrel)) : blankPageState();

    if (auto drawings = root.getChildWithName (IDs::tovrel); drawings.isValid())
        root.removeChild (drawings, nullptr);

    root.appendChild (tovrelToTree (state), nullptr);

    // Copies the values that belong to a preset and leaves the other main parameters alone. For an
    // empty page all main parameters stay as they are.
    if (auto parameters = root.getChildWithName (type); page.isValid() && parameters.isValid())
        for (const auto& [id, value] : paramsFromTree (page.getChildWithName (IDs::params)))
            if (Params::isPresetParam (id))
                setParamChild (parameters, id, value);
}

// Runs at the end of every migrate, also for a tree of the current version. Removal comes after
// the version steps because they still read the old ids and leave them in the tree; the defaults
// are filled in afterwards.
void cleanUp (juce::ValueTree& root, const juce::Identifier& type)
{
    auto dropped = [] (const juce::String& id) { return Params::isRetiredParam (id) || Params::isLegacyParam (id); };

    if (auto parameters = root.getChildWithName (type); parameters.isValid())
    {
        // Backwards again, so that a removal does not make the loop skip the next child.
        for (int c = parameters.getNumChildren(); --c >= 0;)
        {
            const auto child = parameters.getChild (c);
            if (child.hasType (IDs::param) && dropped (child.getProperty (IDs::paramId).toString()))
                parameters.removeChild (c, nullptr);
        }
    }

    for (auto& node : pageNodes (root, false))
    {
        auto params = node.getChildWithName (IDs::params);

        // A page without parameters has no properties to count, so the loop body never runs on the
        // invalid node.
        for (int p = params.getNumProperties(); --p >= 0;)
            if (const auto name = params.getPropertyName (p); dropped (name.toString()))
                params.removeProperty (name, nullptr);
    }

    // Lanes that lack trigNote get -1, here in the main tree and below in the pages; stored values
    // are kept.
    if (auto parameters = root.getChildWithName (type); parameters.isValid())
        for (int i = 0; i < 4; ++i)
            if (! findParamChild (parameters, ParamIDs::lane (i, "trigNote")).isValid())
                setParamChild (parameters, ParamIDs::lane (i, "trigNote"), -1.0f);

    for (auto& node : pageNodes (root, false))
        if (auto params = node.getChildWithName (IDs::params); params.isValid())
            for (int i = 0; i < 4; ++i)
                if (const juce::Identifier trig (ParamIDs::lane (i, "trigNote")); ! params.hasProperty (trig))
                    params.setProperty (trig, -1.0, nullptr);

    for (auto& node : pageNodes (root, true))
    {
        auto params = node.getChildWithName (IDs::params);

        if (! params.isValid())
            continue;

        // Built after the old ids are gone, so the rule sees and writes back only those that
        // remain.
        auto map = paramsFromTree (params);
        TovrelMigration::fillMissingLaneTiming (map);
        writeMap (params, map);
    }
}
} // namespace

// The bank's form of blankPageState: takes its drawings and sequences and leaves the parameters as
// a new Preset has them.
Preset blankPage()
{
    const auto blank = blankPageState();
    Preset page;
    page.drawings = blank.drawings;
    page.sequences = blank.sequences;
    return page;
}

// Empty drawings on the default grid with default sequences. foldBank relies on it to clear the
// current setup when the active page has no slot.
TovrelState blankPageState()
{
    TovrelState state;

    for (auto& d : state.drawings)
    {
        d = {};
        d.gridX = TovrelDrawing::defaultGridX;
        d.gridY = TovrelDrawing::defaultGridY;
    }

    state.sequences.fill (LaneSequence::makeDefault());
    return state;
}

// Edits the tree in place, as a ValueTree passed by value still refers to the same nodes; a caller
// that needs the old form must pass a copy. Use the returned tree, since it can be a new root
// around the one passed in. An invalid tree comes back unchanged.
juce::ValueTree migrate (juce::ValueTree tree, const juce::Identifier& parameterTreeType)
{
    if (! tree.isValid())
        return tree;

    auto root = tree;

    // A bare parameter tree is the oldest form. It is put under a new root with version 1, so that
    // all the steps below apply to it.
    if (tree.hasType (parameterTreeType))
    {
        root = juce::ValueTree (IDs::root);
        root.setProperty (IDs::stateVersion, 1, nullptr);
        root.appendChild (tree, nullptr);
    }

    // Read from the tree at each check, so a step sees the number the one before it set. A missing
    // version reads as 0 and runs every step.
    auto version = [&root] { return intProperty (root, IDs::stateVersion, 0); };
    auto setVersion = [&root] (int v) { root.setProperty (IDs::stateVersion, v, nullptr); };
    auto everywhere = [&] (void (*rule) (ParamMap&))
    {
        migrateParamsEverywhere (root, parameterTreeType, [rule] (ParamMap& map) { rule (map); });
    };

    // Each step is followed at once by its own number, so it runs once in a tree's life. A tree at
    // version 3 skips this one and starts with migratePolarity; one at 13 or above goes straight
    // to cleanUp. A new step belongs at the end with a higher number, since those before it expect
    // the older forms.
    if (version() < 2)  { migrateSwing (root, parameterTreeType); setVersion (2); }
    if (version() < 4)  { migratePolarity (root, parameterTreeType); setVersion (4); }
    if (version() < 5)  { migrateLoopLength (root, parameterTreeType); setVersion (5); }
    if (version() < 6)  { migrateEngineModes (root, parameterTreeType); setVersion (6); }
    if (version() < 7)  { migrateContext (root, parameterTreeType); setVersion (7); }
    if (version() < 8)  { everywhere (TovrelMigration::toWaveformSources); setVersion (8); }
    if (version() < 9)  { everywhere (TovrelMigration::toEngineTypes); setVersion (9); }
    if (version() < 10) { everywhere (TovrelMigration::toEngineLoops); setVersion (10); }
    if (version() < 11) { everywhere (TovrelMigration::toSplitCcs); setVersion (11); }
    // Placed between two parameter rules: values it copies from a page to the main tree then go
    // through toThreeSources like the rest.
    if (version() < 12) { foldBank (root, parameterTreeType); setVersion (12); }
    if (version() < 13) { everywhere (TovrelMigration::toThreeSources); setVersion (13); }

    cleanUp (root, parameterTreeType);
    return root;
}
} // namespace StateTree
