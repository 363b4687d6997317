#include "state/CompactState.h"
#include "state/StateTree.h"

#include <benchmark/benchmark.h>

namespace
{
// Four 60000-sample wandering gestures with 64-point waves, current and on eight pages: the
// largest state a user can make, which must be thinned to fit.
std::unique_ptr<juce::XmlElement> fullState()
{
    juce::Random r (42);
    auto root = std::make_unique<juce::XmlElement> ("PlemetLFOState");
    root->setAttribute ("stateVersion", 13);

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

void encodeFullState (benchmark::State& state)
{
    const auto xml = fullState();
    size_t bytes = 0;

    for (auto _ : state)
    {
        auto result = CompactState::encode (*xml);
        bytes = result.blob.getSize();
        benchmark::DoNotOptimize (result);
    }

    state.counters["blobBytes"] = static_cast<double> (bytes);
}

void decodeFullState (benchmark::State& state)
{
    const auto blob = CompactState::encode (*fullState()).blob;

    for (auto _ : state)
        benchmark::DoNotOptimize (CompactState::decode (blob.getData(), blob.getSize()));
}
} // namespace

BENCHMARK (encodeFullState)->Unit (benchmark::kMillisecond);
BENCHMARK (decodeFullState)->Unit (benchmark::kMillisecond);
