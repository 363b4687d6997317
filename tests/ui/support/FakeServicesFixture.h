#pragma once

#include "FakeEditorServices.h"
#include "ServicesFixture.h"

#include <memory>

namespace UiTest
{
// FakeEditorServices for each test of a canvas or a card that needs no processor, with the values
// the audio thread would publish set by hand. Message thread.
class FakeServicesFixture : public ServicesFixture
{
protected:
    FakeServicesFixture() { fake = std::make_unique<FakeEditorServices>(); }
    ~FakeServicesFixture() override { fake.reset(); }

    EditorServices& services() noexcept override { return *fake; }

    void setLanePosition (int lane, float position) { fake->live.lanePositions[static_cast<size_t> (lane)] = position; }

    // The lane's output as the readouts, trails and meters read it: x, y and the CC share 0..1;
    // valid false hides it.
    void setLaneOutput (int lane, float x, float y, float output, bool valid = true)
    {
        const auto k = static_cast<size_t> (lane);
        fake->live.laneOutputX[k] = x;
        fake->live.laneOutputY[k] = y;
        fake->live.laneOutputs[k] = output;
        fake->live.laneOutputValid[k] = valid;
    }

    void setDisplayPosition (float position) { fake->live.displayPosition = position; }

    void setTempo (double bpm, double beatsPerBar = 4.0)
    {
        fake->live.tempoBpm = bpm;
        fake->live.beatsPerBar = beatsPerBar;
    }

    void setPage (int page) { fake->bank.replacePages (fake->bank.pages(), page); }

    std::unique_ptr<FakeEditorServices> fake;
};
} // namespace UiTest
