/*
 * Turns the published engine and lane state into an opacity per engine, and packs these with the
 * drawing revision and the active engine into the key the canvases compare. Both strength
 * functions start from zeros, so an engine they skip reads as not shown. The services overload
 * takes a snapshot and hands it on; everything after that depends on the snapshot, the revision
 * and the mode alone.
 */
#include "LaneInk.h"

#include "EditorServices.h"
#include "ScopeSurface.h"
#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>

namespace LaneInk
{
namespace
{
constexpr int numEngines = EngineSettings::numEngines;

bool hasBit (std::uint8_t mask, int engine) { return (mask & (1u << engine)) != 0; }

bool isOfMode (const EngineSettings& settings, int engine, TovrelMode mode)
{
    return settings.engineModes[static_cast<size_t> (engine)] == static_cast<int> (mode);
}

// Needs the audible bit and at least one enabled lane reading the engine. Lane engine numbers are
// clamped first, so one past the end counts for the last engine.
bool isHeard (const LanePlayheads::Published& published, int engine)
{
    if (! hasBit (published.audibleMask, engine))
        return false;

    return std::any_of (published.settings.lanes.begin(), published.settings.lanes.end(),
                        [engine] (const EngineSettings::Lane& lane)
                        { return lane.enabled && std::clamp (lane.engine, 0, numEngines - 1) == engine; });
}

// The engines of type `mode` as shown behind a canvas of the other type.
Strengths behindStrengths (const LanePlayheads::Published& published, TovrelMode mode)
{
    Strengths strengths {};
    for (int i = 0; i < numEngines; ++i)
    {
        if (! isOfMode (published.settings, i, mode))
            continue;
        // Show all overrides the hidden bits; without it a hidden engine keeps strength 0.
        if (! published.showAll && hasBit (published.hiddenMask, i))
            continue;

        const auto heard = isHeard (published, i);
        strengths[static_cast<size_t> (i)] = published.showAll ? (heard ? 0.5f : 0.25f) : (heard ? 0.22f : 0.12f);
    }
    return strengths;
}

// Drawings of the canvas's own type are closer to what is edited, so they show stronger; with
// Show all even the hidden ones show.
Strengths sameModeStrengths (const LanePlayheads::Published& published, TovrelMode mode)
{
    Strengths strengths {};
    for (int i = 0; i < numEngines; ++i)
    {
        if (i == published.activeEngine || ! isOfMode (published.settings, i, mode))
            continue;

        const auto heard = isHeard (published, i);
        if (published.showAll)
            strengths[static_cast<size_t> (i)] = heard ? 0.85f : 0.45f;
        else if (! hasBit (published.hiddenMask, i))
            strengths[static_cast<size_t> (i)] = heard ? 0.28f : 0.12f;
    }
    return strengths;
}
} // namespace

LayerKey layerKey (const LanePlayheads::Published& published, std::uint32_t revision, TovrelMode mode)
{
    LayerKey key;
    // Just one of the two behind tables is filled; the other stays all zero, so it cannot make two
    // keys differ.
    if (mode == TovrelMode::tovrel)
        key.waveBehind = behindStrengths (published, TovrelMode::lfo);
    else
        key.gestureBehind = behindStrengths (published, TovrelMode::tovrel);

    key.revision = revision;
    key.activeEngine = published.activeEngine;
    key.sameMode = sameModeStrengths (published, mode);

    const auto activeInRange = published.activeEngine >= 0 && published.activeEngine < numEngines;
    // The range test comes first because hasBit shifts by the engine index, and a negative shift
    // is undefined.
    key.activeHidden = ! published.showAll && activeInRange && hasBit (published.hiddenMask, published.activeEngine);
    key.showAll = published.showAll;
    return key;
}

LayerKey layerKey (const EditorServices& services, TovrelMode mode)
{
    // The counter only ever counts up; its bits are the revision whatever their sign.
    const auto revision = static_cast<std::uint32_t> (services.getController().getRevision());
    return layerKey (LanePlayheads::Published::read (services), revision, mode);
}

// The limit sits just above 0.12 so that rounding cannot push that strength to the solid side; the
// next one in use, 0.22, is clearly solid.
bool isDashed (float strength) { return strength <= 0.1201f; }

juce::Colour inkColour (int engine, float strength)
{
    return ScopeSurface::atAlpha (Theme::engineColour (engine), strength);
}
} // namespace LaneInk
