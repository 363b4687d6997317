#pragma once

// The plain values a PlaybackClock works from and what one tick of it returns. ClockSettings is
// the clock part of EngineSettings; block processing copies it per clock and fills in the loop
// length, window and delay. TickTiming is the host timing of one control tick, shared by every
// clock in that tick. All three are value types built and read on the audio thread (the editors
// also read the settings on the message thread).

// The defaults are those of a fresh instance: synced, 1 Hz, one 4/4 bar, whole window, no swing.
struct ClockSettings
{
    bool synced = true;           // Sync (host beats) when true, Free (Hz) when false
    double rateHz = 1.0;          // cycles per second in Free timing
    double lengthBeats = 4.0;     // loop length in quarter-note beats in Sync timing
    double loopStart = 0.0;       // share of the drawing where the cycle starts
    double loopEnd = 1.0;         // share of the drawing where the cycle ends; may be below loopStart
    double swing = 0.0;           // 0..0.99
    double swingUnitBeats = 0.25; // swing grid: 0.5 for eighths, 0.25 for sixteenths
    double delayTicks = 0.0;      // ticks (ms) the clock runs behind; 0 for engine clocks

    // Exact: a settings change is any change, as the plans compare them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfloat-equal"
    bool operator== (const ClockSettings&) const = default;
#pragma GCC diagnostic pop
};

// Host timing of one control tick (one millisecond of host time).
struct TickTiming
{
    bool playing = true;       // the transport plays; true when the host gives no position
    double hostBeat = 0.0;     // host position in quarter notes at this tick
    bool jumped = false;       // the position jumped or the transport started just before this tick
    double beatsPerTick = 0.0; // beats per millisecond at the current tempo

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfloat-equal"
    bool operator== (const TickTiming&) const = default;
#pragma GCC diagnostic pop
};

// Where a clock's loop is after one tick, and where it was at the tick before.
struct PlayheadStep
{
    double previousValue = 0.0;    // position in the drawing at the previous tick; == value on restart
    double value = 0.0;            // loopStart + (loopEnd - loopStart) * position in the cycle
    double loopStart = 0.0;
    double loopEnd = 1.0;
    bool wrapped = false;          // the cycle number advanced by exactly one, without a restart
    bool restarted = false;
    double previousAbsolute = 0.0; // cycle number + position at the previous tick; == absolute on restart
    double absolute = 0.0;         // cycle number + position in the cycle now
    double beatPosition = 0.0;     // the clock's beat position now, for beat-grid features

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfloat-equal"
    bool operator== (const PlayheadStep&) const = default;
#pragma GCC diagnostic pop
};
