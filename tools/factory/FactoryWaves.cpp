/*
 * Builds the LFO half of the factory list as waves over one cycle, with time and level both
 * running from 0 to 1. Each category function describes its shapes as breakpoints, steps, gates,
 * hits, pumps or a formula, and a small builder turns that into a WaveShape. The builders all end
 * in points(), which puts every number through factoryValue, including those of waves made by the
 * model's own fit. lfo() then wraps the wave with its texts and grid, and all() strings the
 * categories together. Nothing is shared between calls, and the one random preset uses a fixed
 * seed, so the order of calls affects only the order of the list.
 */
#include "FactoryWaves.h"

#include "model/SeededRandom.h"
#include "model/WaveConstruction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

namespace FactoryWaves
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// A breakpoint in double precision: t is the place in the cycle, v the level and c the curve of
// the segment that starts here. The last point of a wave starts no segment, so its c is left at 0.
struct P
{
    double t, v, c;
};

// Breakpoints placed by hand, kept at the factory list's precision.
WaveShape points (const std::vector<P>& list)
{
    // Points are passed on in the order given, so callers list them with t rising from 0 to 1. Two
    // points at the same t make a vertical jump, as at 0.95 in "Reverse Swell". Only c is given
    // the range -1 to 1, since it alone may be negative.
    std::vector<Breakpoint> result;

    for (const auto& p : list)
        result.push_back ({ factoryValue (p.t), factoryValue (p.v), factoryValue (p.c, -1.0, 1.0) });

    return WaveShape (std::move (result));
}

// Takes a wave the model has built and sends its breakpoints through points() again, so fitted and
// preset waves are held to the same precision as those placed by hand.
WaveShape kept (const WaveShape& wave)
{
    std::vector<P> list;

    for (const auto& b : wave.points())
        list.push_back ({ b.t, b.v, b.c });

    return points (list);
}

// n + 1 breakpoints fitted to a smooth function by the model's own curve fit.
WaveShape smooth (const std::function<double (double)>& f, int n)
{
    // The fit works in float and the formulas in double, so the lambda converts both ways. More
    // segments are needed the more a formula wiggles: the callers here use from 12 for a single
    // climb to 96 for twelve shakes.
    return kept (WaveShape (WaveConstruction::fitSmooth ([f] (float u) { return static_cast<float> (f (static_cast<double> (u))); }, n)));
}

// Held steps on a grid of gridY levels: each level is a number of grid lines up.
WaveShape steps (const std::vector<int>& lines, int gridY)
{
    // With 12 grid lines, { 0, 3, 7, 3 } becomes 0, 0.25, 0.583 and 0.25. The casts matter, as
    // integer division would turn 7 / 12 into 0. Lines should stay within 0 to gridY, and gridY
    // must not be 0.
    std::vector<float> levels;

    for (auto line : lines)
        levels.push_back (static_cast<float> (line) / static_cast<float> (gridY));

    return kept (WaveShape::heldSteps (levels));
}

// Square gates on a grid of `grid` steps: each gate opens at a step and stays open `length` steps.
struct Gate
{
    // Start and length are counted in grid steps and may be fractions, while level is the height
    // of the open gate itself.
    double start, length, level;
};

// Each gate adds four points: a jump up at its start and a jump down at its end, with low in
// between gates. On a grid of 16, { 3, 0.8, 0.6 } is open at 0.6 from 0.1875 to 0.2375. Gates must
// be in order, must not overlap and must end by the last step, or t would run backwards. An empty
// list gives a flat line at low.
WaveShape gates (const std::vector<Gate>& list, double grid, double low = 0.0)
{
    std::vector<P> result { { 0.0, low, 0.0 } };

    for (const auto& g : list)
    {
        const auto open = g.start / grid, close = (g.start + g.length) / grid;
        result.push_back ({ open, low, 0.0 });
        result.push_back ({ open, g.level, 0.0 });
        result.push_back ({ close, g.level, 0.0 });
        result.push_back ({ close, low, 0.0 });
    }

    result.push_back ({ 1.0, low, 0.0 });
    return points (result);
}

// Struck hits that jump up and fall back along a curve until the next one.
struct Hit
{
    // Here the time is a fraction of the cycle, not a step number as in Gate.
    double at, level;
};

// Hits must be in rising order, with the first at 0 so that the wave has a point at the start of
// the cycle. The curve shapes every fall alike.
WaveShape struck (const std::vector<Hit>& hits, double rest, double curve)
{
    std::vector<P> result;

    for (std::size_t k = 0; k < hits.size(); ++k)
    {
        // The fall takes 80 % of the gap to the next hit and the rest of the gap is held at rest.
        // In "Tresillo" the first hit falls from 0 to 0.3 and rests until 0.375. The last hit
        // measures its gap to the end of the cycle, so the one at 0.75 lands at 0.95.
        const auto next = k + 1 < hits.size() ? hits[k + 1].at : 1.0;
        const auto fallEnd = hits[k].at + 0.8 * (next - hits[k].at);

        // A rest point at the very time of the hit keeps the level flat up to it and makes the
        // rise vertical. The first hit needs none, as nothing comes before it.
        if (k > 0)
            result.push_back ({ hits[k].at, rest, 0.0 });

        result.push_back ({ hits[k].at, hits[k].level, curve });
        result.push_back ({ fallEnd, rest, 0.0 });
    }

    result.push_back ({ 1.0, rest, 0.0 });
    return points (result);
}

// A sidechain pump: at each beat the level drops to depth and climbs back over `recover`.
struct Pump
{
    // All three are fractions: depth is the level dropped to, so a smaller number is a deeper
    // duck, and recover is a length of time, not an end point.
    double at, depth, recover;
};

// Each climb has to finish by the next pump, so at + recover may not pass the next at. In "Swing
// Pump" the first climb ends at 0.4, before the drop at 0.58, and the second ends at 0.9.
WaveShape pumping (const std::vector<Pump>& pumps, double curve)
{
    std::vector<P> result;

    for (std::size_t k = 0; k < pumps.size(); ++k)
    {
        // Holds full level right up to the drop, which makes it vertical. For a pump at 0 the drop
        // comes from the loop instead, as the cycle ends at 1 and starts again at depth.
        if (k > 0)
            result.push_back ({ pumps[k].at, 1.0, 0.0 });

        result.push_back ({ pumps[k].at, pumps[k].depth, curve });
        result.push_back ({ pumps[k].at + pumps[k].recover, 1.0, 0.0 });
    }

    result.push_back ({ 1.0, 1.0, 0.0 });
    return points (result);
}

// Goes from 0 at edge0 to 1 at edge1 and is held outside them. Its slope is zero at both edges, so
// a fade built on it starts and stops without a kink. The edges must differ, as their distance is
// a divisor.
double smoothstep (double edge0, double edge1, double x)
{
    const auto f = std::clamp ((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return f * f * (3.0 - 2.0 * f);
}

// Fills in what all these presets share, the section and the mode, so a category function gives
// only what differs. The grid stays 0 by 0 unless a shape names one.
FactoryEntry lfo (const char* name, const char* category, const char* hint, WaveShape wave, int gridX = 0, int gridY = 0)
{
    FactoryEntry entry;
    entry.name = name;
    entry.section = "LFOs";
    entry.category = category;
    entry.hint = hint;
    entry.mode = TovrelMode::lfo;
    entry.drawing.wave = std::move (wave);
    entry.drawing.gridX = gridX;
    entry.drawing.gridY = gridY;
    return entry;
}

//==============================================================================
std::vector<FactoryEntry> smoothShapes()
{
    // Arcsine of a cosine is a triangle, and the factor 0.95 keeps it short of the sharp corners
    // that 1 would give. Dividing by asin (0.95) scales it back to full height, so it runs from
    // 0.1 at the start to 0.9 halfway.
    const auto softTriangle = smooth ([] (double u) { return 0.5 - 0.4 * std::asin (0.95 * std::cos (twoPi * u)) / std::asin (0.95); }, 16);

    // In over four tenths of the cycle, out over six.
    const auto breathingSine = smooth ([] (double u)
    {
        // Each part is half a cosine with its own length. Both give 0.9 at u = 0.4 and the cycle
        // starts and ends at 0.1, so neither the join nor the loop jumps.
        return u < 0.4 ? 0.5 - 0.4 * std::cos (pi * u / 0.4) : 0.5 + 0.4 * std::cos (pi * (u - 0.4) / 0.6);
    }, 24);

    // The swell is a whole cosine cycle squeezed into the first half. It is back at 0.1 when the
    // rest begins.
    const auto sineAndRest = smooth ([] (double u) { return u < 0.5 ? 0.5 - 0.4 * std::cos (twoPi * u / 0.5) : 0.1; }, 24);

    // A sine whose peak comes early (0.3) and whose trough comes late (0.8).
    const auto skewSine = smooth ([] (double u)
    {
        // Bends time before the sine is taken: u = 0.3 maps to a phase of 0.25, the peak, and u =
        // 0.8 to 0.75, the trough. The phase still runs from 0 to 1, so the loop closes.
        const auto w = u < 0.3 ? 0.25 * u / 0.3 : u < 0.8 ? 0.25 + 0.5 * (u - 0.3) / 0.5 : 0.75 + 0.25 * (u - 0.8) / 0.2;
        return 0.5 + 0.4 * std::sin (twoPi * w);
    }, 24);

    // Taking the absolute value folds the lower half of the sine up, which gives two arches with
    // valleys of 0.1 at 0, 0.5 and 1.
    const auto halfSineArcs = smooth ([] (double u) { return 0.1 + 0.8 * std::abs (std::sin (twoPi * u)); }, 24);

    return {
        lfo ("Round Square", "Smooth", "A square wave with rounded shoulders, for a gate on a level that does not click.",
             points ({ { 0.0, 0.1, 0.8 }, { 0.1, 0.9, 0.0 }, { 0.5, 0.9, 0.8 }, { 0.6, 0.1, 0.0 }, { 1.0, 0.1, 0.0 } }), 4),
        lfo ("Soft Triangle", "Smooth", "A triangle with softened peaks, for an even vibrato or a gentle pan.", softTriangle),
        lfo ("Leaning Saw", "Smooth", "A slow bowed rise and a quicker curved fall, for a filter that leans into each cycle.",
             points ({ { 0.0, 0.1, -0.35 }, { 0.75, 0.9, 0.45 }, { 1.0, 0.1, 0.0 } })),
        lfo ("Breathing Sine", "Smooth", "A sine that rises faster than it falls, for a level or reverb that breathes.", breathingSine),
        lfo ("Rounded Saw Down", "Smooth", "A falling saw with a rounded top, for a filter that closes smoothly each beat.",
             points ({ { 0.0, 0.9, -0.5 }, { 0.85, 0.1, 0.5 }, { 1.0, 0.9, 0.0 } })),
        lfo ("Sine & Rest", "Smooth", "One sine swell then half a cycle of rest, for a movement that leaves room.", sineAndRest),
        lfo ("Skew Sine", "Smooth", "A sine with an early peak and a late trough, for a pan that lingers on one side.", skewSine),
        lfo ("Half Sine Arcs", "Smooth", "Two rounded arches with sharp valleys, for a level that bounces twice a cycle.", halfSineArcs),
    };
}

std::vector<FactoryEntry> rhythmic()
{
    std::vector<Gate> trance;
    // One character a step, read by the loop below, so it must hold 16. A length of 0.7 closes
    // each gate before the next step, so neighbouring ones stay separate: the gate on step 2 runs
    // from 0.125 to 0.16875.
    const char* pattern = "1011101110111101";
    for (int k = 0; k < 16; ++k)
        if (pattern[k] == '1')
            trance.push_back ({ static_cast<double> (k), 0.7, 1.0 });

    std::vector<Gate> gate8;
    // Gates one step long on every second of 16 steps give eight gates that are open half the
    // time.
    for (int k = 0; k < 8; ++k)
        gate8.push_back ({ 2.0 * k, 1.0, 1.0 });

    // A four-pulse and a three-pulse on twelve steps; where both land the step is loudest.
    std::vector<int> threeOverFour;
    // Step 0 has both pulses and gets 1 + 4 + 4 = 9, the top of the nine lines used below. Steps
    // with one pulse get 5 and the others 1, so the level never falls to 0.
    for (int k = 0; k < 12; ++k)
        threeOverFour.push_back (1 + 4 * (k % 3 == 0 ? 1 : 0) + 4 * (k % 4 == 0 ? 1 : 0));

    // The gate lists count in sixteenths of the cycle, while the struck lists use fractions of it.
    // In "Shuffle Bounce" the weaker hits come two thirds of the way through each quarter, as in
    // 0.25 × 2 / 3 = 0.1667.
    return {
        lfo ("Trance Gate 16", "Rhythmic", "A 16-step gate: map it to a level for a chopped pad.", gates (trance, 16.0), 16),
        lfo ("Dotted Gate", "Rhythmic", "Gates every dotted eighth across the bar, for a level that rolls against the beat.",
             gates ({ { 0, 2, 1 }, { 3, 2, 1 }, { 6, 2, 1 }, { 9, 2, 1 }, { 12, 2, 1 } }, 16.0), 16),
        lfo ("Shuffle Bounce", "Rhythmic", "Swung eighths that strike and fall away, for a shuffled filter or level.",
             struck ({ { 0.0, 1.0 }, { 0.1667, 0.65 }, { 0.25, 1.0 }, { 0.4167, 0.65 }, { 0.5, 1.0 }, { 0.6667, 0.65 }, { 0.75, 1.0 }, { 0.9167, 0.65 } }, 0.15, 0.7), 8),
        lfo ("3 over 4", "Rhythmic", "Three pulses against four on twelve steps, for a level or filter with a polyrhythm.",
             steps (threeOverFour, 9), 12),
        lfo ("Offbeat Chop", "Rhythmic", "Open only on the offbeat eighths, for a pad chopped into upbeats.",
             gates ({ { 2, 1.6, 1 }, { 6, 1.6, 1 }, { 10, 1.6, 1 }, { 14, 1.6, 1 } }, 16.0), 8),
        lfo ("Gate 8", "Rhythmic", "Eight even gates, half open and half closed, for a straight eighth-note chop.", gates (gate8, 16.0), 8),
        lfo ("Tresillo", "Rhythmic", "Three strikes spaced three, three and two eighths apart, for a level with a Latin lilt.",
             struck ({ { 0.0, 1.0 }, { 0.375, 0.85 }, { 0.75, 0.85 } }, 0.1, 0.6), 8),
        lfo ("Syncopated 16", "Rhythmic", "Sixteenth gates off the beat at changing heights, for a syncopated filter or send.",
             gates ({ { 0, 0.8, 1 }, { 3, 0.8, 0.6 }, { 6, 0.8, 0.8 }, { 8, 0.8, 0.5 }, { 11, 0.8, 0.9 }, { 14, 0.8, 0.6 } }, 16.0), 16),
    };
}

std::vector<FactoryEntry> pumps()
{
    std::vector<Pump> sixteenths;
    // Both times are divided by 16 because Pump takes fractions of the cycle. The climb fills 60 %
    // of a step: the second dip starts at 0.0625 and is back at full level by 0.1.
    for (int k = 0; k < 16; ++k)
        sixteenths.push_back ({ k / 16.0, 0.45, 0.6 / 16.0 });

    // Climbs from 0.25 to 1, and the dip itself is the jump back as the cycle restarts. The power
    // of 0.8 brings the climb forward, so halfway through the level is about 0.71 instead of
    // 0.625.
    const auto breathingPump = smooth ([] (double u) { return 0.25 + 0.75 * (1.0 - std::cos (pi * std::pow (u, 0.8))) / 2.0; }, 12);

    // "Hard Duck" is placed by hand because pumping() starts to climb at once and cannot hold the
    // bottom, which here stays at 0 until 0.12.
    return {
        lfo ("Soft Pump", "Pumps", "A gentle dip and a rounded climb back, for a light sidechain on a pad's level.",
             pumping ({ { 0.0, 0.35, 0.6 } }, 0.5)),
        lfo ("Hard Duck", "Pumps", "Silent for a moment, then a fast climb back, for a hard sidechain under a kick.",
             points ({ { 0.0, 0.0, 0.0 }, { 0.12, 0.0, 0.7 }, { 0.4, 1.0, 0.0 }, { 1.0, 1.0, 0.0 } })),
        lfo ("Double Pump", "Pumps", "Two pumps a cycle, for a sidechain that ducks on every half.",
             pumping ({ { 0.0, 0.2, 0.35 }, { 0.5, 0.2, 0.35 } }, 0.6), 2),
        lfo ("Breathing Pump", "Pumps", "A slow swell back from each dip, for a pump that breathes rather than snaps.", breathingPump),
        lfo ("Sixteenth Pump", "Pumps", "Sixteen quick dips a cycle, for a fluttering sidechain on a sustained sound.", pumping (sixteenths, 0.6), 16),
        lfo ("Swing Pump", "Pumps", "Two pumps with the second one late and lighter, for a sidechain with swing.",
             pumping ({ { 0.0, 0.15, 0.4 }, { 0.58, 0.35, 0.32 } }, 0.6)),
        lfo ("Shallow Pump", "Pumps", "A small dip and a long recovery, for a subtle sidechain that only hints.",
             pumping ({ { 0.0, 0.65, 0.5 } }, 0.5)),
        lfo ("Kick & Snare Duck", "Pumps", "Deep ducks on the kicks and lighter ones on the snares, for a full-beat sidechain.",
             pumping ({ { 0.0, 0.05, 0.2 }, { 0.25, 0.5, 0.12 }, { 0.5, 0.05, 0.2 }, { 0.75, 0.5, 0.12 } }, 0.6), 4),
    };
}

// Sudden cuts and strikes inside a cycle are written as two points at one time: "Gate Fade" drops
// from 0.35 to 0 at 0.7. Keep such pairs in order, as swapping them would reverse the jump. Where
// a wave ends on a different level than it starts, as "Pluck" does, the loop makes the jump.
std::vector<FactoryEntry> envelopes()
{
    return {
        lfo ("Pluck", "Envelopes", "An instant peak that decays fast to nothing, for a plucked filter or level.",
             points ({ { 0.0, 1.0, 0.85 }, { 0.5, 0.0, 0.0 }, { 1.0, 0.0, 0.0 } })),
        lfo ("Swell", "Envelopes", "A slow rise to the top and a quick fall, for a level that swells into each bar.",
             points ({ { 0.0, 0.0, -0.6 }, { 0.92, 1.0, 0.4 }, { 1.0, 0.0, 0.0 } })),
        lfo ("Reverse Swell", "Envelopes", "A rise that speeds up and then cuts off, for a reversed-cymbal level.",
             points ({ { 0.0, 0.0, -0.85 }, { 0.95, 1.0, 0.0 }, { 0.95, 0.0, 0.0 }, { 1.0, 0.0, 0.0 } })),
        lfo ("Attack-Hold-Release", "Envelopes", "A short attack, a long hold and a curved release, for a classic envelope on a level.",
             points ({ { 0.0, 0.0, 0.3 }, { 0.15, 1.0, 0.0 }, { 0.6, 1.0, 0.5 }, { 0.85, 0.0, 0.0 }, { 1.0, 0.0, 0.0 } })),
        lfo ("Double Pluck", "Envelopes", "Two plucks, the second softer, for a filter that strikes twice.",
             points ({ { 0.0, 1.0, 0.85 }, { 0.3, 0.0, 0.0 }, { 0.5, 0.0, 0.0 }, { 0.5, 0.7, 0.85 }, { 0.8, 0.0, 0.0 }, { 1.0, 0.0, 0.0 } })),
        lfo ("Slow Attack", "Envelopes", "A slow curved attack, a hold and a short release, for a pad that fades in.",
             points ({ { 0.0, 0.0, -0.3 }, { 0.6, 1.0, 0.0 }, { 0.9, 1.0, 0.4 }, { 1.0, 0.0, 0.0 } })),
        lfo ("Gate Fade", "Envelopes", "Opens fully and fades while open, then shuts, for a level that dies away.",
             points ({ { 0.0, 1.0, 0.0 }, { 0.7, 0.35, 0.0 }, { 0.7, 0.0, 0.0 }, { 1.0, 0.0, 0.0 } })),
        lfo ("Bounce Decay", "Envelopes", "Four bounces, each half as high, for a delay send or level that settles.",
             kept (WaveShape::makePreset (ShapePreset::bounceDecay, 1, 16))),
    };
}

std::vector<FactoryEntry> stepShapes()
{
    // Semitones on a twelve-line grid, so the steps land on a scale when mapped to pitch.
    std::vector<int> random;
    // The steps depend on the seed, on the bound and on the number of draws made before them, so
    // changing any of these changes the preset.
    auto generator = SeededRandom::fromSeed (0x5eed);
    for (int k = 0; k < 16; ++k)
        random.push_back (generator.nextInt (9));

    // In every entry the first grid number equals the count of steps and the second equals the
    // divisor given to steps(), so the steps sit on the drawn grid. Change them together. "Stair
    // Eight" has eight levels but divides by 7, so that its last step reaches 1.
    return {
        lfo ("Minor Triad", "Steps", "Root, minor third, fifth and third again, for a pitch or a filter in a minor key.",
             steps ({ 0, 3, 7, 3 }, 12), 4, 12),
        lfo ("Octave Jump", "Steps", "Low and high steps in an offbeat pattern, for an octave jump on a pitch control.",
             steps ({ 0, 0, 1, 0, 0, 1, 0, 1 }, 2), 8, 2),
        lfo ("Stair Eight", "Steps", "Eight even steps up the stairs, for a rising sequence on any control.",
             steps ({ 0, 1, 2, 3, 4, 5, 6, 7 }, 7), 8, 7),
        lfo ("Arp Bounce", "Steps", "A major chord up and back down, for an arpeggio on a pitch control.",
             steps ({ 0, 4, 7, 12, 7, 4 }, 12), 6, 12),
        lfo ("Major Arp", "Steps", "A major chord climbed twice a cycle, for a bright arpeggio on pitch.",
             steps ({ 0, 4, 7, 12, 0, 4, 7, 12 }, 12), 8, 12),
        lfo ("Pentatonic Walk", "Steps", "Up the major pentatonic and back a little, for a melody that cannot go wrong.",
             steps ({ 0, 2, 4, 7, 9, 12, 9, 7 }, 12), 8, 12),
        lfo ("Fifths", "Steps", "Roots and fifths in two pairs, for a pitch or filter with a bass-line feel.",
             steps ({ 0, 7, 0, 7, 5, 12, 5, 12 }, 12), 8, 12),
        lfo ("Random Steps", "Steps", "Sixteen steps chosen at random on eight levels, for a sample-and-hold feel.",
             steps (random, 8), 16, 8),
    };
}

std::vector<FactoryEntry> wobbles()
{
    // The tanh flattens the tops and bottoms of the cosine, and dividing by tanh (2.2) restores
    // its full swing, so the level runs from 0.08 to 0.92. The 64 segments leave 16 for each of
    // the four wobbles.
    const auto dubstep = smooth ([] (double u) { return 0.5 - 0.42 * std::tanh (2.2 * std::cos (twoPi * 4.0 * u)) / std::tanh (2.2); }, 64);
    // Twelve shakes between 0.48 and 0.72, with 8 of the 96 segments for each.
    const auto tremble = smooth ([] (double u) { return 0.6 + 0.12 * std::sin (twoPi * 12.0 * u); }, 96);

    // Up to 0.8, past it and settling back with a damped swing.
    const auto overshoot = smooth ([] (double u)
    {
        // The ramp reaches 0.8 at u = 0.25, just where the swing below starts from 0.8, so the two
        // parts meet.
        if (u < 0.25)
            return 0.1 + 0.7 * smoothstep (0.0, 0.25, u);

        // Runs from 0 to 1 over the last three quarters. The swing first peaks near 0.92, then
        // makes three cycles that shrink to almost nothing and ends on 0.8.
        const auto tau = (u - 0.25) / 0.75;
        return 0.8 + 0.18 * std::exp (-5.0 * tau) * std::sin (twoPi * 3.0 * tau);
    }, 40);

    // Stays at 0.5 until u = 0.2 and reaches its full depth of 0.3 at u = 0.6. Eight whole swings
    // end on 0.5 again, so the loop is smooth.
    const auto vibrato = smooth ([] (double u) { return 0.5 + 0.3 * smoothstep (0.2, 0.6, u) * std::sin (twoPi * 8.0 * u); }, 72);
    const auto wubTriplets = smooth ([] (double u) { return 0.1 + 0.8 * (1.0 - std::cos (twoPi * 3.0 * u)) / 2.0; }, 36);

    // From eight wobbles a cycle down to two: five in all, so it meets itself at the loop.
    const auto slowdown = smooth ([] (double u) { return 0.5 - 0.4 * std::cos (twoPi * (8.0 * u - 3.0 * u * u)); }, 60);

    const auto wah = smooth ([] (double u)
    {
        // Zero at both ends of the cycle and never negative between them, which the power of 1.5
        // needs. It also scales the ripple, so the wave starts and ends at 0.15 and peaks at about
        // 0.85.
        const auto sweep = std::sin (pi * u);
        return 0.15 + 0.7 * std::pow (sweep, 1.5) + 0.05 * std::sin (twoPi * 6.0 * u) * sweep;
    }, 48);

    // Starts at 0.9 and has shrunk to about 0.507 after six ripples. The jump back to 0.9 at the
    // loop is the sharp start.
    const auto ripple = smooth ([] (double u) { return 0.5 + 0.4 * std::exp (-4.0 * u) * std::cos (twoPi * 6.0 * u); }, 72);

    return {
        lfo ("Dubstep Wobble", "Wobbles", "Four squarish wobbles a cycle, for a bass filter that talks.", dubstep, 4),
        lfo ("Tremble", "Wobbles", "A small, fast shake high in the range, for a nervous tremolo on a level.", tremble),
        lfo ("Overshoot Ramp", "Wobbles", "A ramp that overshoots and settles with a damped swing, for a springy filter.", overshoot),
        lfo ("Vibrato", "Wobbles", "A vibrato that fades in after the start of each cycle, for a pitch that sings.", vibrato),
        lfo ("Wub Triplets", "Wobbles", "Three smooth wobbles a cycle, for a triplet feel on a bass filter.", wubTriplets, 3),
        lfo ("Wobble Slowdown", "Wobbles", "Wobbles that start fast and slow to a crawl, for a filter winding down.", slowdown),
        lfo ("Wah Sweep", "Wobbles", "One slow sweep up and down with a ripple on it, for a wah on a guitar-like filter.", wah),
        lfo ("Ripple", "Wobbles", "A sharp start that rings out in shrinking ripples, for a filter or pan that settles.", ripple),
    };
}
} // namespace

// The order in the braces is the order of the list, with eight presets from each of the six
// functions. The temporary vectors live until the loop ends, and their entries are copied because
// the elements of a braced list are const.
std::vector<FactoryEntry> all()
{
    std::vector<FactoryEntry> entries;

    for (auto&& category : { smoothShapes(), rhythmic(), pumps(), envelopes(), stepShapes(), wobbles() })
        entries.insert (entries.end(), category.begin(), category.end());

    return entries;
}
} // namespace FactoryWaves
