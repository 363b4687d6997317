/*
 * Turns pages, banks and single shapes into JSON text and reads them back, upgrading files of
 * older versions. Writers build juce::var trees; readers walk a parsed tree, carry a JSON path for
 * messages and throw Invalid at the first bad value, which shapeFromJson and fileFromJson return
 * as a failed Result. Both assign the caller's output only at the end, so a refused text changes
 * nothing. For a file, the version picks the repairs, readSlot reads and migrates each page, and a
 * bank's slots are then folded onto the pages.
 */
#include "PresetJson.h"

#include "PageFold.h"
#include "SafeJson.h"
#include "StateTree.h"
#include "StoredNumbers.h"
#include "TovrelMigration.h"

#include "params/ParamIDs.h"
#include "params/Params.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace PresetJson
{
namespace
{
constexpr int numLanes = TovrelState::numLanes;
using StoredNumbers::roundedEven;

//==============================================================================
// Writers. Values are written so that the readers below take them back: the model keeps them in
// range already, and anything that slipped out (a NaN, a stray grid) is brought back in rather
// than written as a file that its own reader would refuse.

double unitNumber (float value)
{
    // The finite test is needed besides the clamp, because std::clamp hands a NaN back unchanged.
    // A non-finite value becomes the middle of the range; 1.2 becomes 1.
    return std::isfinite (value) ? static_cast<double> (std::clamp (value, 0.0f, 1.0f)) : 0.5;
}

double curveNumber (float value)
{
    // Same rule as unitNumber for the range -1 to 1, whose middle is 0.
    return std::isfinite (value) ? static_cast<double> (std::clamp (value, -1.0f, 1.0f)) : 0.0;
}

int writableGrid (int grid)
{
    return TovrelDrawing::isValidGrid (grid) ? grid : TovrelDrawing::gridOff;
}

juce::var newObject (juce::DynamicObject*& object)
{
    // The returned var shares ownership of the object and keeps it alive. The raw pointer is only
    // for filling in properties, so callers must hold the var for as long as they use the pointer.
    object = new juce::DynamicObject();
    return juce::var (object);
}

// Unit values (gesture samples, step positions).
juce::var floatArray (const float* values, std::size_t count)
{
    juce::Array<juce::var> array;
    array.ensureStorageAllocated (static_cast<int> (count));

    for (std::size_t i = 0; i < count; ++i)
        array.add (unitNumber (values[i]));

    return array;
}

juce::var gestureToVar (const GestureData& gesture)
{
    // Both coordinate arrays are cut to one common length, since readGesture refuses x and y of
    // different lengths and readUnitArray refuses more than maxSamples.
    const auto count = std::min ({ gesture.x.size(), gesture.y.size(), static_cast<std::size_t> (GestureData::maxSamples) });

    juce::Array<juce::var> starts;

    // The model keeps one flag per sample; the file lists the indices of the set ones. Flags 1, 0,
    // 0, 1 become [0, 3], which is ascending as readGesture demands.
    for (std::size_t i = 0; i < std::min (count, gesture.strokeStarts.size()); ++i)
        if (gesture.strokeStarts[i] != 0)
            starts.add (static_cast<int> (i));

    juce::DynamicObject* object = nullptr;
    auto result = newObject (object);
    object->setProperty ("x", floatArray (gesture.x.data(), count));
    object->setProperty ("y", floatArray (gesture.y.data(), count));
    object->setProperty ("strokeStarts", starts);
    return result;
}

juce::var waveToVar (const WaveShape& wave)
{
    juce::Array<juce::var> array;
    array.ensureStorageAllocated (wave.size());

    for (const auto& point : wave.points())
    {
        juce::DynamicObject* object = nullptr;
        auto entry = newObject (object);
        object->setProperty ("t", unitNumber (point.t));
        object->setProperty ("v", unitNumber (point.v));
        object->setProperty ("c", curveNumber (point.c));
        array.add (entry);
    }

    return array;
}

// Writes only the half of the drawing that the mode uses. The grids go with the waveform alone, so
// a gesture shape says nothing about them and shapeFromJson leaves the target's grids as they
// were.
juce::var shapeObject (TovrelMode mode, const GestureData& gesture, const WaveShape& wave, int gridX, int gridY)
{
    juce::DynamicObject* object = nullptr;
    auto result = newObject (object);
    object->setProperty ("format", shapeFormat);
    object->setProperty ("version", shapeVersion);

    if (mode == TovrelMode::tovrel)
    {
        object->setProperty ("mode", "gesture");
        object->setProperty ("gesture", gestureToVar (gesture));
    }
    else
    {
        object->setProperty ("mode", "waveform");
        object->setProperty ("wave", waveToVar (wave));
        object->setProperty ("gridX", writableGrid (gridX));
        object->setProperty ("gridY", writableGrid (gridY));
    }

    return result;
}

// Unlike a shape, a page's lane keeps both the gesture and the wave whatever its mode, so the half
// not in use survives saving and loading.
juce::var drawingToVar (const TovrelDrawing& drawing)
{
    juce::DynamicObject* object = nullptr;
    auto result = newObject (object);
    object->setProperty ("gesture", gestureToVar (drawing.gesture));
    object->setProperty ("wave", waveToVar (drawing.wave));
    object->setProperty ("gridX", writableGrid (drawing.gridX));
    object->setProperty ("gridY", writableGrid (drawing.gridY));
    return result;
}

juce::var sequenceToVar (const LaneSequence& sequence)
{
    juce::DynamicObject* object = nullptr;
    auto result = newObject (object);
    // The limits here and below match those in readSequence, which refuses a whole file for one
    // value outside them. Change both places together.
    object->setProperty ("steps", std::clamp (sequence.steps, 1, LaneSequence::maxSteps));
    object->setProperty ("positions", floatArray (sequence.positions.data(), sequence.positions.size()));
    object->setProperty ("order", std::clamp (sequence.order, 0, 5));
    object->setProperty ("quantise", std::clamp (sequence.quantise, 0, 32));
    object->setProperty ("glide", unitNumber (sequence.glide));
    object->setProperty ("clock", std::clamp (sequence.clock, 0, 6));
    object->setProperty ("trigQuantise", std::clamp (sequence.trigQuantise, 0, 6));
    return result;
}

// The envelope shared by both file kinds: the content goes under key, which is "page" for a single
// page and "slots" for a bank. The version is the current one, so what is written needs no
// migration when read back.
juce::var fileObject (const char* format, const char* key, juce::var content)
{
    juce::DynamicObject* object = nullptr;
    auto result = newObject (object);
    object->setProperty ("format", format);
    object->setProperty ("version", fileVersion);
    object->setProperty (key, std::move (content));
    return result;
}

//==============================================================================
// Readers. Each takes the value and its JSON path and returns what it read or throws Invalid
// with a message that begins with the path.

// Carries a reader's message to the public reader that catches it; never leaves this file.
struct Invalid
{
    juce::String message;
};

// Marked noreturn so that readers such as asObject, asArray and readMode can end in a call to it
// without returning a value.
[[noreturn]] void fail (const juce::String& message)
{
    throw Invalid { message };
}

juce::String numberText (double value)
{
    return juce::String (value);
}

juce::String quoted (const juce::String& id)
{
    return "\"" + id + "\"";
}

bool isJsonNumber (const juce::var& value)
{
    // Leaves out booleans and numeric strings, which juce::var would otherwise convert to a number
    // without complaint. readParams admits booleans by its own test.
    return value.isInt() || value.isInt64() || value.isDouble();
}

bool isJsonInteger (const juce::var& value)
{
    return value.isInt() || value.isInt64();
}

const juce::var& member (const juce::DynamicObject& object, const char* key)
{
    // A missing member comes back as a void var, not an error. Required members are therefore
    // refused by the type check that follows, with a message naming their path, while optional
    // ones are tested for first.
    return object.getProperty (juce::Identifier (key));
}

const juce::DynamicObject& asObject (const juce::var& value, const juce::String& path)
{
    if (const auto* object = value.getDynamicObject(); object != nullptr && ! value.isArray())
        return *object;

    fail (path + " must be an object");
}

const juce::Array<juce::var>& asArray (const juce::var& value, const juce::String& path)
{
    if (const auto* array = value.getArray())
        return *array;

    fail (path + " must be an array");
}

// Both bounds are inclusive. It answers without building any text, which keeps it cheap for arrays
// of thousands of samples.
bool isNumberWithin (const juce::var& value, double min, double max)
{
    if (! isJsonNumber (value))
        return false;

    const auto x = static_cast<double> (value);
    return std::isfinite (x) && x >= min && x <= max;
}

double asNumber (const juce::var& value, const juce::String& path, double min, double max)
{
    // The kind is checked before the range so that a string or a missing member is reported as not
    // being a number, instead of as a number out of range.
    if (! isJsonNumber (value))
        fail (path + " must be a number");

    if (! isNumberWithin (value, min, max))
        fail (path + " is out of range (" + numberText (static_cast<double> (value)) + ", allowed "
              + numberText (min) + " to " + numberText (max) + ")");

    return static_cast<double> (value);
}

juce::String elementPath (const juce::String& path, int index)
{
    return path + "[" + juce::String (index) + "]";
}

// asNumber on an array element; the element's path is only built for a message.
double asNumberAt (const juce::Array<juce::var>& array, int index, const juce::String& path, double min, double max)
{
    const auto& value = array.getReference (index);

    if (isNumberWithin (value, min, max))
        return static_cast<double> (value);

    // Reached only by an element that has just failed the same test, so asNumber throws here with
    // the full path, for example "gesture.x[12]".
    return asNumber (value, elementPath (path, index), min, max);
}

std::vector<float> readUnitArray (const juce::var& value, const juce::String& path)
{
    const auto& array = asArray (value, path);

    // Checked before anything is reserved or converted, so an oversized array costs no further
    // work.
    if (array.size() > GestureData::maxSamples)
        fail (path + " has more than " + juce::String (GestureData::maxSamples) + " samples");

    std::vector<float> result;
    result.reserve (static_cast<std::size_t> (array.size()));

    for (int i = 0; i < array.size(); ++i)
        result.push_back (static_cast<float> (asNumberAt (array, i, path, 0.0, 1.0)));

    return result;
}

GestureData readGesture (const juce::var& value, const juce::String& path)
{
    // Reads the two coordinate arrays, then turns the list of stroke starts back into one flag per
    // sample. With five samples, [0, 3] gives the flags 1, 0, 0, 1, 0.
    const auto& object = asObject (value, path);
    auto x = readUnitArray (member (object, "x"), path + ".x");
    auto y = readUnitArray (member (object, "y"), path + ".y");

    if (x.size() != y.size())
        fail (path + ".x and " + path + ".y must be the same length");

    const auto startsPath = path + ".strokeStarts";
    const auto& starts = asArray (member (object, "strokeStarts"), startsPath);
    std::vector<std::uint8_t> flags (x.size(), 0);
    const auto count = static_cast<int> (x.size());
    // Starts below the first valid index, so that a stroke starting at sample 0 passes the
    // ascending test.
    auto previous = -1;

    for (int i = 0; i < starts.size(); ++i)
    {
        // Stricter than the other whole numbers in these files: a start written as 2.0 is refused,
        // not rounded.
        if (! isJsonInteger (starts.getReference (i)))
            fail (elementPath (startsPath, i) + " must be an integer");

        // The upper bound keeps the write into flags inside the vector. For an empty gesture the
        // bound is -1, so any entry in the list is refused.
        const auto index = static_cast<int> (asNumberAt (starts, i, startsPath, 0.0, static_cast<double> (count - 1)));

        // Equal neighbours fail as well, so a duplicate start is refused along with a descending
        // one.
        if (index <= previous)
            fail (startsPath + " must be strictly ascending");

        flags[static_cast<std::size_t> (index)] = 1;
        previous = index;
    }

    GestureData gesture;
    gesture.x = std::move (x);
    gesture.y = std::move (y);
    gesture.strokeStarts = std::move (flags);
    return gesture;
}

WaveShape readWave (const juce::var& value, const juce::String& path)
{
    const auto& array = asArray (value, path);

    if (array.size() > WaveShape::maxPoints)
        fail (path + " has more than " + juce::String (WaveShape::maxPoints) + " points");

    std::vector<Breakpoint> points;
    points.reserve (static_cast<std::size_t> (array.size()));

    // Every point must carry t, v and c: a missing one reads as void and is refused by asNumber.
    // Only the curve c may be negative.
    for (int i = 0; i < array.size(); ++i)
    {
        const auto e = elementPath (path, i);
        const auto& point = asObject (array.getReference (i), e);
        Breakpoint b;
        b.t = static_cast<float> (asNumber (member (point, "t"), e + ".t", 0.0, 1.0));
        b.v = static_cast<float> (asNumber (member (point, "v"), e + ".v", 0.0, 1.0));
        b.c = static_cast<float> (asNumber (member (point, "c"), e + ".c", -1.0, 1.0));
        points.push_back (b);
    }

    return WaveShape (std::move (points));
}

int readGrid (const juce::DynamicObject& object, const char* key, const juce::String& path, int fallback)
{
    const juce::Identifier id (key);

    // A missing grid is no error. File pages pass the default grids as the fallback, while
    // shapeFromJson passes the grids the drawing already has.
    if (! object.hasProperty (id))
        return fallback;

    const auto keyPath = path + "." + key;
    // The range test runs on the number as written and rounding follows. Values that land between
    // 0 and minGrid get through the range test, so the validity test below still has to refuse
    // them.
    const auto n = roundedEven (asNumber (object.getProperty (id), keyPath, TovrelDrawing::gridOff, TovrelDrawing::maxGrid));

    if (! TovrelDrawing::isValidGrid (n))
        fail (keyPath + " must be 0 (Off) or " + juce::String (TovrelDrawing::minGrid) + " to "
              + juce::String (TovrelDrawing::maxGrid));

    return n;
}

TovrelMode readMode (const juce::var& value, const juce::String& path)
{
    // Any other type, and any other word, falls through to the one message at the end. The word
    // "gesture" stands for TovrelMode::tovrel and "waveform" for TovrelMode::lfo, as in
    // shapeObject.
    if (value.isString())
    {
        const auto text = value.toString();

        if (text == "gesture")
            return TovrelMode::tovrel;

        if (text == "waveform")
            return TovrelMode::lfo;
    }

    fail (path + " must be \"gesture\" or \"waveform\"");
}

//==============================================================================
// Page objects.

// Which repairs a page of an older file needs, from the file's version.
struct LegacyFile
{
    bool below2 = false;
    bool below3 = false;
    bool below5 = false;
    bool below6 = false;
    bool below7 = false;
    bool below8 = false;
    bool below9 = false;
    bool below10 = false;
    bool below12 = false;

    static LegacyFile forVersion (int v)
    {
        // The values fill the members in the order they are declared, so a new flag must be added
        // at the same position in both. A version 7 file sets below8, below9, below10 and below12;
        // a version 12 file sets none.
        return { v < 2, v < 3, v < 5, v < 6, v < 7, v < 8, v < 9, v < 10, v < 12 };
    }
};

LaneSequence readSequence (const juce::var& value, const juce::String& path, LaneSequence sequence)
{
    // The sequence comes in holding defaults and is overwritten field by field. Only steps and
    // positions are required; the other fields keep what was passed in when the file lacks them.
    const auto& object = asObject (value, path);
    sequence.steps = roundedEven (asNumber (member (object, "steps"), path + ".steps", 1.0, LaneSequence::maxSteps));

    const auto positionsPath = path + ".positions";
    const auto& positions = asArray (member (object, "positions"), positionsPath);

    // Keeps the index below within the positions array. A shorter list is accepted and leaves the
    // remaining positions at their defaults; its length need not match steps.
    if (positions.size() > LaneSequence::maxSteps)
        fail (positionsPath + " has more than " + juce::String (LaneSequence::maxSteps) + " steps");

    for (int j = 0; j < positions.size(); ++j)
        sequence.positions[static_cast<std::size_t> (j)] = static_cast<float> (asNumberAt (positions, j, positionsPath, 0.0, 1.0));

    // Rounds a fractional value to a whole number after the range test, so the field stays within
    // 0 to max.
    const auto optionalInt = [&] (const char* key, int max, int& field)
    {
        if (object.hasProperty (juce::Identifier (key)))
            field = roundedEven (asNumber (member (object, key), path + "." + key, 0.0, max));
    };

    optionalInt ("order", 5, sequence.order);
    optionalInt ("quantise", 32, sequence.quantise);

    if (object.hasProperty ("glide"))
        sequence.glide = static_cast<float> (asNumber (member (object, "glide"), path + ".glide", 0.0, 1.0));

    optionalInt ("clock", 6, sequence.clock);
    optionalInt ("trigQuantise", 6, sequence.trigQuantise);
    return sequence;
}

TovrelMigration::ParamMap readParams (const juce::var& value, const juce::AudioProcessorValueTreeState& tree,
                                      const juce::String& path, LegacyFile legacy)
{
    const auto& object = asObject (value, path);
    TovrelMigration::ParamMap map;

    // Sorts each id into one of three kinds: legacy ids, lane sources of older files and current
    // preset parameters. The first two are tested before the tree is asked, because their values
    // follow rules other than the current range.
    for (const auto& property : object.getProperties())
    {
        const auto id = property.name.toString();
        const auto& x = property.value;

        // Skipped before the value is looked at, so a retired parameter can't make a file fail
        // whatever it holds.
        if (Params::isRetiredParam (id))
            continue;

        if (! (isJsonNumber (x) || x.isBool()))
            fail (path + "." + id + " must be a number");

        // A switch may be written as true or false; it is stored as 1 or 0 like any other value.
        const auto number = x.isBool() ? (static_cast<bool> (x) ? 1.0 : 0.0) : static_cast<double> (x);
        const auto finite = std::isfinite (number);
        const auto outOfRange = [&] { fail (path + ": parameter " + quoted (id) + " is out of range (" + numberText (number) + ")"); };

        if (Params::isLegacyParam (id))
        {
            // Only finiteness is asked of a legacy value. It stays in the map for the migrations,
            // and readSlot drops it before the page is returned.
            if (! finite)
                fail (path + ": parameter " + quoted (id) + " isn't finite");
        }
        else if (legacy.below12 && id.startsWith ("lane") && id.endsWith ("_source"))
        {
            // Older files have five source values; toThreeSources maps them.
            if (! finite || number < 0.0 || number > 4.0)
                outOfRange();
        }
        else
        {
            const auto* parameter = tree.getParameter (id);

            if (parameter == nullptr)
                fail (path + ": unknown parameter " + quoted (id));

            // A parameter can exist in the tree and still not belong to presets; a file that names
            // one is refused, not partly applied.
            if (! Params::isPresetParam (id))
                fail (path + ": parameter " + quoted (id) + " isn't stored in presets");

            const auto& range = parameter->getNormalisableRange();

            // These are plain values in the parameter's own range, not normalised ones, so the
            // limits come from the range and not from 0 to 1.
            if (! finite || number < static_cast<double> (range.start) || number > static_cast<double> (range.end))
                outOfRange();
        }

        // Legacy values are not range-checked; keep them within what a float holds.
        constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
        map[id] = static_cast<float> (std::clamp (number, -largest, largest));
    }

    return map;
}

void readDrawings (const juce::DynamicObject& page, const juce::String& path, TovrelState& state)
{
    const auto lanesPath = path + ".lanes";
    const auto& lanes = asArray (member (page, "lanes"), lanesPath);

    // The count must match exactly, as the loop below reads numLanes entries without a further
    // bounds check.
    if (lanes.size() != numLanes)
        fail (lanesPath + " must have " + juce::String (numLanes) + " entries");

    for (int i = 0; i < numLanes; ++i)
    {
        const auto l = elementPath (lanesPath, i);
        const auto& entry = lanes.getReference (i);
        auto& drawing = state.drawings[static_cast<std::size_t> (i)];

        if (isJsonInteger (entry))
        {
            // A whole number means "same drawing as that lane" and may only name an earlier one,
            // which has already been read. Lane 2 may say 0 or 1; lane 0 may name none, as its
            // upper bound is -1.
            const auto j = static_cast<int> (asNumber (entry, l, 0.0, i - 1));
            drawing = state.drawings[static_cast<std::size_t> (j)];
            continue;
        }

        const auto& object = asObject (entry, l);
        drawing.gesture = readGesture (member (object, "gesture"), l + ".gesture");
        drawing.wave = readWave (member (object, "wave"), l + ".wave");
        drawing.gridX = readGrid (object, "gridX", l, TovrelDrawing::defaultGridX);
        drawing.gridY = readGrid (object, "gridY", l, TovrelDrawing::defaultGridY);
    }
}

std::optional<Preset> readSlot (const juce::var& slot, const juce::AudioProcessorValueTreeState& tree,
                                const juce::String& path, LegacyFile legacy)
{
    // A null in the file is an empty slot. This is the one case that gives no page; every other
    // problem throws.
    if (slot.isVoid() || slot.isUndefined())
        return std::nullopt;

    const auto& page = asObject (slot, path);
    // Starting from the blank page state gives sequences their defaults when the file has no
    // "sequences" member or leaves out optional fields.
    auto state = StateTree::blankPageState();

    if (const auto& sequences = member (page, "sequences"); ! (sequences.isVoid() || sequences.isUndefined()))
    {
        const auto sequencesPath = path + ".sequences";
        const auto& array = asArray (sequences, sequencesPath);

        if (array.size() != numLanes)
            fail (sequencesPath + " must have " + juce::String (numLanes) + " lanes");

        for (int i = 0; i < numLanes; ++i)
        {
            auto& sequence = state.sequences[static_cast<std::size_t> (i)];
            sequence = readSequence (array.getReference (i), elementPath (sequencesPath, i), sequence);
        }
    }

    const auto paramsPath = path + ".params";
    auto params = readParams (member (page, "params"), tree, paramsPath, legacy);

    if (legacy.below2)
    {
        for (int i = 0; i < numLanes; ++i)
        {
            // Polarity is forced, replacing whatever the file says, while invert is filled in only
            // when the file has none.
            params[ParamIDs::lane (i, "polarity")] = 1.0f;
            params.try_emplace (ParamIDs::lane (i, "invert"), 0.0f);
        }
    }

    if (legacy.below3)
    {
        if (const auto it = params.find (ParamIDs::loopLength); it != params.end())
        {
            // A version 1 or 2 file stores the loop length as an index from 0 to 8 into an older
            // list, and the table gives the matching index in the later one. The range test must
            // stay ahead of the lookup to keep the index inside the table.
            const auto n = roundedEven (static_cast<double> (it->second));

            if (n < 0 || n > 8)
                fail (paramsPath + "." + ParamIDs::loopLength + " is out of range for a version 2 file ("
                      + juce::String (it->second) + ")");

            it->second = static_cast<float> (TovrelMigration::legacyLoopLengthIndices[n]);
        }

        for (int i = 0; i < numLanes; ++i)
            params.try_emplace (ParamIDs::lane (i, "smooth"), 0.0f);
    }

    if (! legacy.below5)
    {
        readDrawings (page, path, state);
    }
    else
    {
        // Files before version 5 hold one mode and one drawing for the whole page. The drawing is
        // spread over the lanes together with the sequences read above, and the mode is written to
        // each lane's parameter.
        const auto mode = readMode (member (page, "mode"), path + ".mode");
        TovrelDrawing shared;
        shared.gesture = readGesture (member (page, "gesture"), path + ".gesture");
        shared.wave = readWave (member (page, "wave"), path + ".wave");
        shared.gridX = TovrelDrawing::defaultGridX;
        shared.gridY = TovrelDrawing::defaultGridY;
        state = TovrelState::fromSharedDrawing (shared, state.sequences);

        for (int i = 0; i < numLanes; ++i)
        {
            // Assigned outright, so a lane mode or stepped value that such a file happens to carry
            // does not survive.
            params[ParamIDs::lane (i, "mode")] = static_cast<float> (static_cast<int> (mode));
            params[ParamIDs::lane (i, "stepped")] = 0.0f;
        }
    }

    // The migrations run from oldest to newest, each working on what the one before left behind,
    // so their order matters. A version 6 file skips this first one and goes through the five
    // after it; a new migration belongs after the last.
    if (legacy.below6)
        TovrelMigration::toTovrels (state, params);

    if (legacy.below7)
        TovrelMigration::toWaveformSources (params);

    if (legacy.below8)
        TovrelMigration::toEngineTypes (params);

    if (legacy.below9)
        TovrelMigration::toEngineLoops (params);

    if (legacy.below10)
        TovrelMigration::toSplitCcs (params);

    if (legacy.below12)
        TovrelMigration::toThreeSources (params);

    // Done for files of any version: a page without a trigNote for a lane gets -1, and one that
    // has it keeps its value.
    for (int i = 0; i < numLanes; ++i)
        params.try_emplace (ParamIDs::lane (i, "trigNote"), -1.0f);

    TovrelMigration::fillMissingLaneTiming (params);
    // Has to come after the migrations, since legacy values must still be in the map when they
    // run. The finished page then holds no legacy ids.
    std::erase_if (params, [] (const auto& entry) { return Params::isLegacyParam (entry.first); });

    Preset result;
    result.drawings = state.drawings;
    result.sequences = state.sequences;
    result.params = std::move (params);
    return result;
}

int readVersion (const juce::DynamicObject& file)
{
    const auto& value = member (file, "version");

    if (! isJsonNumber (value))
        fail ("version must be a number");

    const auto v = static_cast<double> (value);

    // Written as a negated condition so that a NaN is refused too. 3 and 3.0 both pass, 2.5 fails
    // the comparison with its floor, and a version above fileVersion is refused rather than read
    // halfway.
    if (! (std::isfinite (v) && juce::exactlyEqual (v, std::floor (v)) && v >= 1.0 && v <= fileVersion))
        fail ("Unsupported preset file version " + numberText (v) + " (this build reads versions 1 to "
              + juce::String (fileVersion) + ")");

    return static_cast<int> (v);
}

// A page or bank file's text that the parser refused, or would refuse.
juce::Result notJson (const juce::Result& parsed) { return juce::Result::fail ("Not valid JSON: " + parsed.getErrorMessage()); }
} // namespace

//==============================================================================
juce::var shapeToVar (TovrelMode mode, const TovrelDrawing& drawing)
{
    return shapeObject (mode, drawing.gesture, drawing.wave, drawing.gridX, drawing.gridY);
}

juce::String shapeToJson (TovrelMode mode, const TovrelDrawing& drawing)
{
    return juce::JSON::toString (shapeToVar (mode, drawing));
}

juce::String shapeToJson (const ActiveTovrelView& view)
{
    // The view supplies the mode, gesture and wave itself; only the grids are taken from its
    // drawing.
    return juce::JSON::toString (shapeObject (view.mode, view.gesture, view.wave, view.drawing.gridX, view.drawing.gridY));
}

juce::Result shapeFromJson (const juce::String& text, TovrelDrawing& drawing, TovrelMode& mode)
{
    // One message serves text that doesn't parse, a top value that is neither object nor array,
    // and an object of another format, as ordinary clipboard text would be.
    const auto noShape = juce::Result::fail ("The clipboard holds no tovreLFO shape");
    juce::var top;

    // An array gets past this test on purpose of the condition and is then refused by asObject
    // with its own message.
    if (SafeJson::parse (text, SafeJson::documentLimits, top).failed() || ! (top.isObject() || top.isArray()))
        return noShape;

    try
    {
        const auto& object = asObject (top, "The shape");

        if (member (object, "format").toString() != shapeFormat)
            return noShape;

        const auto& version = member (object, "version");

        if (SafeJson::toInt (version) != shapeVersion)
            return juce::Result::fail ("Unsupported shape version " + version.toString());

        // Working on a copy keeps the caller's drawing whole if a later member is refused. It also
        // preserves what the shape doesn't carry: a gesture shape leaves the wave and grids alone,
        // and a waveform shape leaves the gesture alone.
        auto copy = drawing;
        const auto newMode = readMode (member (object, "mode"), "mode");

        if (newMode == TovrelMode::tovrel)
        {
            copy.gesture = readGesture (member (object, "gesture"), "gesture");
        }
        else
        {
            copy.wave = readWave (member (object, "wave"), "wave");
            copy.gridX = readGrid (object, "gridX", "shape", copy.gridX);
            copy.gridY = readGrid (object, "gridY", "shape", copy.gridY);
        }

        drawing = std::move (copy);
        mode = newMode;
        return juce::Result::ok();
    }
    catch (const Invalid& invalid)
    {
        return juce::Result::fail (invalid.message);
    }
}

juce::var presetToVar (const Preset& page)
{
    juce::Array<juce::var> lanes;

    for (std::size_t i = 0; i < page.drawings.size(); ++i)
    {
        // Looks for an equal drawing among the lanes before this one. The search stops at i, so
        // finding nothing gives j equal to i and the drawing is written in full. If lanes 0 and 2
        // match, entry 2 is just 0; four equal lanes give one object and three zeros. The first
        // match is itself a full entry, so references don't form chains.
        const auto first = std::find (page.drawings.begin(), page.drawings.begin() + static_cast<std::ptrdiff_t> (i), page.drawings[i]);
        const auto j = static_cast<int> (first - page.drawings.begin());

        lanes.add (j < static_cast<int> (i) ? juce::var (j) : drawingToVar (page.drawings[i]));
    }

    juce::Array<juce::var> sequences;

    // Sequences are written in full for each lane, without the references used for equal drawings.
    for (const auto& sequence : page.sequences)
        sequences.add (sequenceToVar (sequence));

    juce::DynamicObject* params = nullptr;
    auto paramsVar = newObject (params);

    // A value that is not finite would be written as null, which no reader takes; the parameter
    // keeps its value instead when the page is applied.
    for (const auto& [id, value] : page.params)
        if (id.isNotEmpty() && std::isfinite (value))
            params->setProperty (id, static_cast<double> (value));

    juce::DynamicObject* object = nullptr;
    auto result = newObject (object);
    object->setProperty ("lanes", lanes);
    object->setProperty ("sequences", sequences);
    object->setProperty ("params", paramsVar);
    return result;
}

juce::String pageFileToJson (const Preset& page)
{
    return juce::JSON::toString (fileObject (pageFormat, "page", presetToVar (page)));
}

juce::String bankFileToJson (const PresetSlots& pages)
{
    juce::Array<juce::var> slots;

    // An empty page is written as null so that later pages keep their position and the count stays
    // what fileFromJson expects.
    for (const auto& page : pages)
        slots.add (page.has_value() ? presetToVar (*page) : juce::var());

    return juce::JSON::toString (fileObject (bankFormat, "slots", slots));
}

juce::Result checkFileSize (juce::int64 bytes)
{
    // Lets a caller refuse a file by its size, before having its text. A negative size counts as
    // 0, since the cast to an unsigned type would otherwise turn it into a huge number.
    if (const auto sized = SafeJson::checkSize (static_cast<std::size_t> (juce::jmax (juce::int64 { 0 }, bytes)), SafeJson::fileLimits); sized.failed())
        return notJson (sized);

    return juce::Result::ok();
}

juce::Result fileFromJson (const juce::String& text, const juce::AudioProcessorValueTreeState& tree, ImportedFile& out)
{
    juce::var top;

    if (const auto parsed = SafeJson::parse (text, SafeJson::fileLimits, top); parsed.failed())
        return notJson (parsed);

    try
    {
        ImportedFile result;
        // For a bank file this stays a blank page, as only the single-page branch replaces it.
        result.page = StateTree::blankPage();

        const auto& file = asObject (top, "The file");
        const auto format = member (file, "format").toString();
        const auto isPage = format == pageFormat;

        if (! isPage && format != bankFormat)
            fail ("Not a tovreLFO preset file (format must be \"" + juce::String (bankFormat) + "\" or \""
                  + juce::String (pageFormat) + "\")");

        const auto version = readVersion (file);
        const auto legacy = LegacyFile::forVersion (version);

        if (isPage)
        {
            result.singlePage = true;
            const auto& page = member (file, "page");

            // Tested here because readSlot returns no page for null or a missing member, and the
            // result is dereferenced just below.
            if (page.isVoid() || page.isUndefined())
                fail ("page must be an object");

            result.page = *readSlot (page, tree, "page", legacy);
        }
        else
        {
            const auto& slots = asArray (member (file, "slots"), "slots");
            // The bank size depends on the version: 12 slots up to version 3, 10 for versions 4 to
            // 10, and 8 from version 11 on. A bank with any other count is refused.
            const auto expected = version <= 3 ? 12 : version <= 10 ? 10 : 8;

            if (slots.size() != expected)
                fail ("slots must have exactly " + juce::String (expected) + " entries (found " + juce::String (slots.size()) + ")");

            // Version 1 to 3 banks carried two more slots that nothing ever filled.
            std::array<std::optional<Preset>, 10> read;
            // A 12-slot bank is read up to its tenth slot; the last two are counted but not
            // examined. An 8-slot bank leaves the last two entries of read empty.
            const auto toRead = std::min (expected, 10);

            // Messages count slots from 1, so a fault in the first entry is reported under "slot
            // 1".
            for (int n = 0; n < toRead; ++n)
                read[static_cast<std::size_t> (n)] = readSlot (slots.getReference (n), tree, "slot " + juce::String (n + 1), legacy);

            std::array<bool, 10> occupied {};

            for (std::size_t n = 0; n < read.size(); ++n)
                occupied[n] = read[n].has_value();

            // The fold decides from the occupied flags alone which page each slot lands on. A slot
            // whose target is negative is left out of the result.
            const auto fold = PageFold::fold (occupied, -1);

            for (std::size_t n = 0; n < read.size(); ++n)
                if (const auto to = fold.pageOf[n]; read[n].has_value() && to >= 0)
                    result.pages[static_cast<std::size_t> (to)] = std::move (read[n]);
        }

        // The only write to out, reached once every slot has been read without a failure.
        out = std::move (result);
        return juce::Result::ok();
    }
    catch (const Invalid& invalid)
    {
        return juce::Result::fail (invalid.message);
    }
}
} // namespace PresetJson
