/*
 * Builds XML states of chosen size for the encoder to work on. A state has a root with attributes,
 * a parameter child, one set of drawings and, if asked for, a Presets element whose slots hold
 * further sets. Each set has four lanes, and each lane a gesture written as base64 arrays followed
 * by a wave of Point children. The content follows from the seeds and from the order of the random
 * draws, so reordering the draws changes every state and whatever was recorded from it.
 */
#pragma once

#include "state/StateTree.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

// State elements for the compact blob's tests and benchmarks, from fixed seeds: wandering
// gestures, waves with random curves, drawings on pages. Test and benchmark threads.
namespace CompactStateSamples
{
struct GestureArrays
{
    std::vector<float> x, y;
    std::vector<std::uint8_t> starts;
};

// A random walk from the middle: a step is at most 0.01 either way, and the clamp keeps both axes
// within 0..1. Stroke starts fall on sample 0 and multiples of 7919, so 60000 samples have eight
// of them, the last at 55433, while 300 samples have one.
inline GestureArrays wobble (int samples, int seed)
{
    juce::Random r (seed);
    GestureArrays g;
    float px = 0.5f, py = 0.5f;

    for (int i = 0; i < samples; ++i)
    {
        px = juce::jlimit (0.0f, 1.0f, px + (r.nextFloat() - 0.5f) * 0.02f);
        py = juce::jlimit (0.0f, 1.0f, py + (r.nextFloat() - 0.5f) * 0.02f);
        g.x.push_back (px);
        g.y.push_back (py);
        g.starts.push_back (i % 7919 == 0 ? 1 : 0);
    }

    return g;
}

// The lane owns the new element; the returned pointer is valid as long as the lane keeps it.
inline juce::XmlElement* addGesture (juce::XmlElement& lane, const GestureArrays& g)
{
    auto* e = lane.createNewChildElement ("Gesture");
    e->setAttribute ("x", StateTree::encodeFloats (g.x));
    e->setAttribute ("y", StateTree::encodeFloats (g.y));
    e->setAttribute ("strokeStarts", StateTree::encodeBytes (g.starts.data(), g.starts.size()));
    return e;
}

inline juce::XmlElement* addWave (juce::XmlElement& lane, int points, int seed)
{
    juce::Random r (seed);
    auto* w = lane.createNewChildElement ("Wave");

    for (int i = 0; i < points; ++i)
    {
        auto* p = w->createNewChildElement ("Point");
        // Spreads the points evenly from 0 to 1: with 8 points the steps are 1/7. The lower bound
        // of 1 avoids dividing zero by zero for a single point, which lands at 0.
        p->setAttribute ("t", (double) i / juce::jmax (1, points - 1));
        p->setAttribute ("v", (double) r.nextFloat());
        // Curves cover -1 up to, but not including, 1.
        p->setAttribute ("c", (double) (r.nextFloat() * 2.0f - 1.0f));
    }

    return w;
}

// Four engines' drawings under a "Plemet" element.
inline juce::XmlElement* addDrawings (juce::XmlElement& parent, int samples, int wavePoints, int seed)
{
    auto* plemet = parent.createNewChildElement ("Plemet");

    for (int i = 0; i < 4; ++i)
    {
        auto* lane = plemet->createNewChildElement ("Lane");
        lane->setAttribute ("index", i);
        // The seeds must differ between sets, or equal drawings would be written once. The current
        // set uses 10 to 13, page 0 uses 1000 to 1003 and page 1 uses 1010 to 1013.
        addGesture (*lane, wobble (samples, seed * 10 + i));
        addWave (*lane, wavePoints, seed * 10 + i);
    }

    return plemet;
}

inline std::unique_ptr<juce::XmlElement> makeState (int samples, int wavePoints, int pages, int activePage,
                                             int pageWavePoints = 16)
{
    auto root = std::make_unique<juce::XmlElement> ("PlemetLFOState");
    root->setAttribute ("stateVersion", 13);
    root->setAttribute ("activeLane", 2);
    root->setAttribute ("tovrelOff", 1);
    root->createNewChildElement ("PlemetLFO")->setAttribute ("tag", "params");
    addDrawings (*root, samples, wavePoints, 1);

    // With no pages there is no Presets element, and activePage is ignored.
    if (pages > 0)
    {
        auto* presets = root->createNewChildElement ("Presets");
        presets->setAttribute ("activePage", activePage);

        for (int p = 0; p < pages; ++p)
        {
            auto* slot = presets->createNewChildElement ("Slot");
            slot->setAttribute ("index", p);
            // Pages take their own wave size, so they can be made heavy in waves while the current
            // drawings stay small.
            addDrawings (*slot, samples, pageWavePoints, 100 + p);
        }
    }

    return root;
}

// Four 60000-sample wandering gestures with 64-point waves, current and on eight pages: the
// largest state a user can make, which must be thinned to fit.
inline std::unique_ptr<juce::XmlElement> heaviestState()
{
    juce::Random r (42);
    auto root = std::make_unique<juce::XmlElement> ("PlemetLFOState");
    root->setAttribute ("stateVersion", 13);

    // The lambda hides the function of the same name. It draws from one shared generator, so each
    // set continues where the last one stopped and no two sets start from the same seed.
    auto addDrawings = [&r] (juce::XmlElement& parent)
    {
        auto* plemet = parent.createNewChildElement ("Plemet");

        for (int lane = 0; lane < 4; ++lane)
        {
            std::vector<float> x, y;
            std::vector<std::uint8_t> starts (60000, 0);
            float px = 0.5f, py = 0.5f;

            for (int i = 0; i < 60000; ++i)
            {
                px = juce::jlimit (0.0f, 1.0f, px + (r.nextFloat() - 0.5f) * 0.02f);
                py = juce::jlimit (0.0f, 1.0f, py + (r.nextFloat() - 0.5f) * 0.02f);
                x.push_back (px);
                y.push_back (py);
            }

            starts[0] = 1;
            auto* e = plemet->createNewChildElement ("Lane");
            auto* g = e->createNewChildElement ("Gesture");
            g->setAttribute ("x", StateTree::encodeFloats (x));
            g->setAttribute ("y", StateTree::encodeFloats (y));
            g->setAttribute ("strokeStarts", StateTree::encodeBytes (starts.data(), starts.size()));

            auto* w = e->createNewChildElement ("Wave");
            for (int p = 0; p < 64; ++p)
            {
                auto* point = w->createNewChildElement ("Point");
                point->setAttribute ("t", p / 63.0);
                point->setAttribute ("v", (double) r.nextFloat());
                point->setAttribute ("c", 0.0);
            }
        }
    };

    // Nine sets of four gestures, each with two floats for 60000 samples, come to 17.28 million
    // bytes before base64.
    addDrawings (*root);
    auto* presets = root->createNewChildElement ("Presets");
    presets->setAttribute ("activePage", 0);

    for (int page = 0; page < 8; ++page)
    {
        auto* slot = presets->createNewChildElement ("Slot");
        slot->setAttribute ("index", page);
        addDrawings (*slot);
    }

    return root;
}

} // namespace CompactStateSamples
