#pragma once

#include "ClockSettings.h"

#include <array>
#include <cstdint>

// The parameter values of one block in the units the engine works in: rounded, clamped and
// converted by Params::Reader::read. The processor builds one per audio block and the editors one
// per paint or poll; a plain value that nobody writes back. The defaults are those of a fresh
// instance's lane 1 and engine 1.
struct EngineSettings
{
    static constexpr int numLanes = 4;
    static constexpr int numEngines = 4;

    struct Lane
    {
        bool enabled = true;
        int source = 0;  // 0 X, 1 Y, 2 X&Y
        int channel = 1; // 1..16
        int cc = 20;     // 0..127
        int min = 0;     // 0..127, may exceed max
        int max = 127;
        float amount = 1.0f; // -1..1
        int delayMs = 0;     // 0..5000
        float smoothMs = 0.0f;
        int bipolar = 0; // 1 for Bipolar
        bool invert = false;
        double clockMultiplier = 1.0; // a laneClockChoices multiplier
        double phase = 0.0;           // share 0..1 of the loop
        double quantiseBeats = 0.0;   // a laneQuantiseChoices grid; 0 is Off
        int direction = 0;            // a laneDirectionChoices value 0..5
        int engine = 0;               // 0..3, the engine the lane reads
        int splitCc = -1;             // -1 for off, else 0..127
        int polarityCc = -1;          // set by the processor inside Live or Max, not a parameter

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfloat-equal"
        bool operator== (const Lane&) const = default;
#pragma GCC diagnostic pop
    };

    // Shares of the engine's drawing; a start above the end is passed on as it is.
    struct LoopWindow
    {
        double start = 0.0;
        double end = 1.0;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfloat-equal"
        bool operator== (const LoopWindow&) const = default;
#pragma GCC diagnostic pop
    };

    ClockSettings clock;
    int loopLengthIndex = 12;    // into loopLengthChoices
    int retriggerSource = 2;     // a RetriggerSource value: 0 Off, 1 Button, 2 Transport start, 3 MIDI note in
    int retriggerHold = 0;       // a RetriggerMode value: 1 for Hold, 0 for Restart
    bool retriggerButton = false; // the momentary retrigger switch is down
    std::array<int, numEngines> triggerNotes { -1, -1, -1, -1 }; // -1 any note, else 0..127
    float drift = 0.0f;                                          // 0..1
    std::array<Lane, numLanes> lanes {};
    std::array<int, numEngines> engineModes {}; // the TovrelMode values: 1 LFO, 0 Tovrel
    std::array<LoopWindow, numEngines> loopWindows {};
    std::uint8_t audibleMask = 15; // bit e: engine e may sound; the processor fills it, not the reader

    // Exact: a settings change is any change.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfloat-equal"
    bool operator== (const EngineSettings&) const = default;
#pragma GCC diagnostic pop
};
