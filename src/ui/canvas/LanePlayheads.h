#pragma once

#include "ScopeSurface.h"
#include "model/TovrelMode.h"
#include "params/EngineSettings.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class EditorServices;

// Where playback is on a canvas: one dot per switched-on lane on the drawing it reads (lanes that
// meet merge into one labelled dot), or the active engine's own dot when no lane shows one, and
// the lanes' recent screen history for their trails. The canvases supply the mapping from (lane,
// position) to a screen point. Computed afresh on every paint; message thread, reading the
// processor's published values without locks.
namespace LanePlayheads
{
// What a dot is placed from, read at once from the processor (or built by tests).
struct Published
{
    EngineSettings settings;
    std::array<float, EngineSettings::numLanes> positions {}; // 0..1 of the cycle, not yet clamped
    std::array<bool, EngineSettings::numLanes> outputValid {};
    float displayPosition = 0.0f; // the active engine's display clock
    int activeEngine = 0;
    std::uint8_t audibleMask = 0x0f;
    std::uint8_t hiddenMask = 0;
    bool showAll = false;

    static Published read (const EditorServices& services);
};

struct Playhead
{
    float position = 0.0f;
    std::vector<int> lanes; // merged lanes in placing order; empty for the engine's own dot
    bool label = false;
    bool live = true;
    int engine = 0; // the active engine for the engine's own dot, else 0

    // Exact: a dot that moved at all is painted elsewhere.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
    bool operator== (const Playhead&) const = default;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
};

struct Dot : Playhead
{
    juce::Point<float> point;
    bool otherMode = false; // the lane reads an engine of the other type than the canvas

    bool operator== (const Dot&) const = default;
};

// (lane, position) to a screen point; lane -1 asks for the engine's own dot.
using Mapping = std::function<std::optional<juce::Point<float>> (int, float)>;

// engineColours[first lane], or [engine] without lanes; a negative index gives the first colour.
juce::Colour colourOf (const Playhead& playhead);

int activeEngineLane (const Published& published);
int activeEngineLane (const EditorServices& services);
float activeEnginePosition (const Published& published);
float activeEnginePosition (const EditorServices& services);

std::vector<Dot> placeDots (const Published& published, TovrelMode mode, const Mapping& sameMode,
                            const Mapping& otherMode);
std::vector<Dot> placeDots (const EditorServices& services, TovrelMode mode, const Mapping& sameMode,
                            const Mapping& otherMode);

// The lane numbers above the dot, when the playhead is labelled.
void paintLabel (juce::Graphics& g, juce::Point<float> point, const Playhead& playhead);

// The last 18 screen points of each lane's dot. Owned by each canvas; advanced by its timer.
class SmoothTrails final
{
public:
    static constexpr int ringSize = 18;

    SmoothTrails() = default;

    // One timer tick: a dot whose first lane has a valid output adds its point; rings that got
    // none are emptied.
    void update (const std::vector<Dot>& dots,
                 const std::array<bool, EngineSettings::numLanes>& outputValid);

    // On resize.
    void clear();

    int count (int lane) const;

    // Straight pieces from the oldest point to the dot, weighted j / count; segments longer than
    // `longest` (a loop wrap) and repeated points are left out.
    std::vector<ScopeSurface::TrailPiece> pieces (const Dot& dot, float longest) const;

    struct Ring
    {
        std::array<juce::Point<float>, ringSize> points {};
        int write = 0;
        int count = 0;

        bool operator== (const Ring&) const = default;
    };
    using Rings = std::array<Ring, EngineSettings::numLanes>;

    // What the trails hold, oldest point first, to tell whether they will paint as they did: a
    // ring fed the same point tick after tick holds the same trail wherever it writes next.
    Rings state() const noexcept;

private:
    Rings rings {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmoothTrails)
};
} // namespace LanePlayheads
