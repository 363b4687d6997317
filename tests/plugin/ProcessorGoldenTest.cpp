/*
 * Plays scripted sessions through new processors and reduces each one to a single text line, which
 * is compared with a recorded line. The test walks the table from rows and hands each row to
 * runRow, which loads fixed drawings and parameters, then for each block calls the row's script,
 * processes, hashes the result and moves the play head on. Scripts act through a Step before the
 * block is processed, so their changes take effect from that block. Input depends only on block
 * numbers and sample counts, never on the wall clock, which is what makes the runs repeatable.
 */
#include "plugin/PluginProcessor.h"

#include "model/DiceGenerator.h"
#include "model/WaveShape.h"
#include "params/ParamIDs.h"
#include "platform/HostDetect.h"
#include "support/GoldenTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

// The MIDI a processor sends, and what it publishes for the editor, pinned byte for byte over a
// table of settings that between them take every path of block processing: free and synced
// clocks, each direction, polarity and split CCs, smoothing and drift, quantise, swing and loop
// windows, delay, lane clocks and phase, retrigger by note, button and transport, the pen, Live's
// fixed CC pairs, several block sizes and sample rates. The table file was recorded from the
// processor as it was before block processing was rewritten for speed (TOVREL_RECORD_GOLDEN=1);
// any difference is a change of behaviour. TOVREL_GOLDEN_DUMP=<folder> also writes each case's
// whole event stream as text, to find where two builds part.
namespace
{
class ScriptedPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        // Answers with whatever the script and runRow last left in the fields. The processor asks
        // during its block, so ppq is the position of the block's first sample.
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { numerator, denominator });
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }

    double bpm = 128.0;
    int numerator = 4, denominator = 4;
    double ppq = 0.0;
    bool playing = true;
};

// What a case's script may change before a block.
struct Step
{
    // Counts from 0. Several scripts use block 0 for setup that has to be in place before anything
    // is processed.
    int block = 0;
    double seconds = 0.0; // audio time at the block's start
    int blockSize = 0;
    // These refer to runRow's own objects, and the buffer is a new one for each block, so a script
    // must not keep them beyond its call.
    ScriptedPlayHead& playHead;
    TovrelLfoProcessor& processor;
    juce::MidiBuffer& midi;

    // The range is half open, so a time on a block's end belongs to the next block. With 512
    // samples at 44.1 kHz, 2.0 s falls in block 172, which runs from 1.9969 to 2.0085 s. The
    // processor must already know its sample rate, or this divides by zero.
    bool crosses (double t) const { return seconds <= t && t < seconds + blockSize / processor.getSampleRate(); }
    // Meant for a time that crosses has accepted, which keeps the offset inside the block.
    // Fractions of a sample are cut off.
    int offsetOf (double t) const { return static_cast<int> ((t - seconds) * processor.getSampleRate()); }
};

using Params = std::vector<std::pair<juce::String, float>>;

struct Row
{
    // Also the key in the recorded table and the name of the dump file, so it must be unique, and
    // renaming a row loses its recorded line.
    const char* name;
    double sampleRate;
    std::vector<int> blockSizes; // cycled
    double seconds;
    bool hostPosition; // false: no play head at all
    bool live;         // hosted by Live: fixed CC pairs and the polarity CCs
    // Plain values, set in this order before prepareToPlay. If an ID appears twice, the later
    // entry wins.
    Params params;
    // May be left empty; runRow checks before calling it.
    std::function<void (Step&)> script;
};

juce::String lane (int l, const char* name) { return ParamIDs::lane (l, name); }

Params allLanes (std::initializer_list<std::pair<const char*, std::array<float, 4>>> perLane)
{
    Params out;

    // All four lanes are switched on first, since a new instance plays only the first.
    for (int l = 0; l < 4; ++l)
        out.push_back ({ lane (l, "enable"), 1.0f });

    // Each name comes with four values, one per lane in order, so "delay" with 0, 7, 45 and 130
    // gives lane index 2 a delay of 45.
    for (const auto& [name, values] : perLane)
        for (int l = 0; l < 4; ++l)
            out.push_back ({ lane (l, name), values[static_cast<size_t> (l)] });

    return out;
}

Params operator+ (Params a, const Params& b)
{
    // Appends, so the right-hand entries are applied last and override equal IDs on the left.
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

void setPlain (TovrelLfoProcessor& p, const juce::String& id, float plain)
{
    // An unknown ID fails the test but returns only from this helper; the row goes on without that
    // setting.
    auto* param = p.getParameterTree().getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

void note (juce::MidiBuffer& midi, bool on, int number, int offset)
{
    // Sent on channel 1, with velocity 100 for a start and a true note-off with velocity 0 for an
    // end.
    const juce::uint8 bytes[3] { static_cast<juce::uint8> (on ? 0x90 : 0x80), static_cast<juce::uint8> (number), static_cast<juce::uint8> (on ? 100 : 0) };
    midi.addEvent (bytes, 3, offset);
}

// The pen goes down at `down` and up at `up`, tracing a figure at the given rates in between.
void penStroke (Step& s, double down, double up, double xRate, double yRate)
{
    auto& pen = s.processor.getLiveCursor();

    // The order matters. In the block that holds `down` the pen is lowered and gets its position
    // before processing; in the block that holds `up` it is moved once more and then lifted, so
    // that block already plays without it.
    if (s.crosses (down))
        pen.penDown.store (true);

    // The position is worked out once per block, from the block's start, and stays between 0.1 and
    // 0.9. At about 1.0 s with rates 5 and 3 it is 0.116, 0.104. Whether the pen is down is read
    // back from the processor, so the script needs no memory of its own.
    if (pen.penDown.load())
        pen.setPosition (static_cast<float> (0.5 + 0.4 * std::sin (s.seconds * xRate)),
                         static_cast<float> (0.5 + 0.4 * std::cos (s.seconds * yRate)));

    if (s.crosses (up))
        pen.penDown.store (false);
}

// Fixed drawings: gestures of several lengths (one of the longest kind), the starting waves and
// one wave of strongly curved segments, and sequences that use glide, quantise, their own clock
// and trigger quantise.
TovrelState goldenState()
{
    auto state = TovrelState::makeDefault();

    for (std::size_t e = 0; e < state.drawings.size(); ++e)
    {
        // Gives 2400, the maximum, 3800 and 4500 samples for the four engines.
        const auto samples = e == 1 ? GestureData::maxSamples : 2400 + 700 * static_cast<int> (e);
        // The seeds are fixed, 1 to 4 here and 11 to 14 for the waves, so each run gets the same
        // shapes. A change to how the generator uses a seed would alter the recorded hashes
        // without any change in block processing.
        state.drawings[e].gesture = DiceGenerator::rollStartingCurve (static_cast<std::int64_t> (e + 1), samples);
        state.drawings[e].wave = WaveShape::makeStartingWave (static_cast<std::int64_t> (e + 11));
    }

    // Replaces the third engine's seeded wave. Two points share x 0.7, which makes a jump from 0.7
    // down to 0.2, and the third numbers run from -0.8 to 1.0, with one barely off zero.
    state.drawings[2].wave = WaveShape ({ { 0.0f, 0.1f, 0.6f }, { 0.3f, 0.9f, -0.8f }, { 0.55f, 0.4f, 0.0005f },
                                          { 0.7f, 0.7f, 1.0f }, { 0.7f, 0.2f, 0.0f }, { 1.0f, 0.2f, -0.3f } });

    for (std::size_t l = 0; l < state.sequences.size(); ++l)
    {
        auto& s = state.sequences[l];
        // Gives 3, 7, 11 and 15 steps, so the four sequences have different lengths.
        s.steps = 3 + 4 * static_cast<int> (l);

        // All positions are filled, also those beyond the step count. The values fall between grid
        // points: lane 1, step 2 gives 17 % 16 = 1, so 1/16 + 0.013 = 0.0755. The largest is
        // 0.9505, still below 1.
        for (int i = 0; i < LaneSequence::maxSteps; ++i)
            s.positions[static_cast<std::size_t> (i)] = static_cast<float> ((i * 7 + static_cast<int> (l) * 3) % 16) / 16.0f + 0.013f;

        s.order = static_cast<int> (l) + 2;
    }

    state.sequences[1].glide = 0.4f;
    state.sequences[1].quantise = 8;
    state.sequences[2].clock = 4;        // x2
    state.sequences[2].trigQuantise = 4; // 1/8
    state.sequences[3].glide = 1.0f;
    state.sequences[3].trigQuantise = 5; // 1/16
    state.sequences[3].clock = 1;        // /4
    return state;
}

const std::vector<Row>& rows()
{
    // Built once, on the first call, and handed out by reference. The scripts capture nothing, so
    // whatever a case remembers lives in the processor or the play head. A new row, or a change to
    // an old one, needs a new recording.
    static const std::vector<Row> table {
        { "sync-forward-transport-44k-512", 44100.0, { 512 }, 6.0, true, false,
          allLanes ({ { "source", { 0, 1, 2, 0 } }, { "tovrel", { 0, 1, 2, 3 } } }),
          [] (Step& s)
          {
              // While stopped, ppq does not advance, so after 0.6 s the host starts again from
              // exactly the place where it stopped.
              if (s.crosses (2.0))
                  s.playHead.playing = false;

              if (s.crosses (2.6))
                  s.playHead.playing = true;
          } },
        { "sync-back-bipolar-delay-96k-64", 96000.0, { 64 }, 5.0, true, false,
          allLanes ({ { "direction", { 1, 1, 1, 1 } },
                      { "polarity", { 1, 0, 1, 0 } },
                      { "delay", { 120, 0, 2500, 37 } },
                      { "phase", { 25, 0, 70, 0 } },
                      { "clock", { 4, 1, 3, 6 } },
                      { "invert", { 0, 1, 0, 1 } },
                      { "amount", { 100, 55, -60, -100 } },
                      { "min", { 10, 0, 120, 64 } },
                      { "max", { 100, 127, 5, 64 } },
                      { "source", { 2, 1, 0, 2 } } }),
          {} },
        { "sync-pingpong-split-smooth-44k-32", 44100.0, { 32 }, 5.0, true, false,
          allLanes ({ { "direction", { 2, 2, 2, 2 } },
                      { "splitCc", { 40, 41, 22, -1 } },
                      { "polarity", { 1, 0, 1, 1 } },
                      { "smooth", { 30, 250, 0, 4 } },
                      { "amount", { 80, -100, 100, 40 } },
                      { "channel", { 1, 2, 16, 3 } } }),
          [] (Step& s)
          {
              // A split CC of -1 means none. Lane index 2 begins with a split number equal to its
              // own CC, 22, and the step at 3.2 s moves the lane's CC to 50, which parts the two
              // while the lane is playing.
              if (s.crosses (1.5))
                  setPlain (s.processor, lane (0, "splitCc"), -1.0f);

              if (s.crosses (2.5))
                  setPlain (s.processor, lane (1, "splitCc"), 21.0f); // the lane's own CC takes over

              if (s.crosses (3.2))
                  setPlain (s.processor, lane (2, "cc"), 50.0f);

              if (s.crosses (3.9))
                  setPlain (s.processor, lane (0, "splitCc"), 60.0f);
          } },
        { "sync-walks-drift-quantise-48k-1000", 48000.0, { 1000 }, 8.0, true, false,
          allLanes ({ { "direction", { 3, 4, 3, 4 } },
                      { "quantise", { 4, 1, 0, 6 } },
                      { "smooth", { 0, 0, 12, 0 } },
                      { "clock", { 3, 5, 2, 3 } } })
              + Params { { ParamIDs::drift, 80.0f } },
          [] (Step& s)
          {
              // Only the speed changes here; the position runs on without a jump, at 97 instead of
              // 128 beats per minute.
              if (s.crosses (2.0))
                  s.playHead.bpm = 97.0;

              // By then the position is about 4.27 + 1.62 = 5.88 quarter notes, so the jump lands
              // near 0.38, close to the start but not before it.
              if (s.crosses (3.0))
                  s.playHead.ppq -= 5.5; // a jump back

              if (s.crosses (5.0))
                  setPlain (s.processor, lane (1, "direction"), 3.0f);
          } },
        { "sync-sequence-96k-1000", 96000.0, { 1000 }, 7.0, true, false,
          allLanes ({ { "direction", { 5, 5, 5, 5 } }, { "smooth", { 0, 8, 0, 0 } }, { "quantise", { 0, 0, 3, 0 } } })
              + Params { { ParamIDs::loopLength, 13.0f }, { ParamIDs::drift, 20.0f } },
          [] (Step& s)
          {
              // The lane leaves its sequence for a second and then returns, with smoothing on.
              // What it keeps or starts afresh on the way is part of the recorded stream.
              if (s.crosses (2.0))
                  setPlain (s.processor, lane (1, "direction"), 0.0f);

              if (s.crosses (3.0))
                  setPlain (s.processor, lane (1, "direction"), 5.0f);

              // Three quarter notes are skipped with no audio time passing, so steps in between
              // are jumped over.
              if (s.crosses (4.5))
                  s.playHead.ppq += 3.0;
          } },
        { "sync-swing-window-44k-512", 44100.0, { 512 }, 6.0, true, false,
          allLanes ({ { "clock", { 5, 3, 3, 0 } }, { "direction", { 0, 1, 5, 2 } } })
              + Params { { ParamIDs::swingAmount, 60.0f },
                         { ParamIDs::swingGrid, 0.0f },
                         { ParamIDs::loopLength, 17.0f },
                         { lane (0, "loopStart"), 20.0f },
                         { lane (0, "loopEnd"), 80.0f },
                         { lane (1, "loopStart"), 90.0f },
                         { lane (1, "loopEnd"), 10.0f } },
          [] (Step& s)
          {
              // Set before the first block, so no audio is processed in 4/4. A 7/8 bar is 3.5
              // quarter notes, which at 140 BPM lasts 1.5 s. Lane index 1 has its window start,
              // 90, above its end, 10.
              if (s.block == 0)
              {
                  s.playHead.bpm = 140.0;
                  s.playHead.numerator = 7;
                  s.playHead.denominator = 8;
              }

              // Grid and amount change a second apart while the lanes run, so each change shows
              // separately in the stream.
              if (s.crosses (3.0))
                  setPlain (s.processor, ParamIDs::swingGrid, 1.0f);

              if (s.crosses (4.0))
                  setPlain (s.processor, ParamIDs::swingAmount, 100.0f);
          } },
        { "free-forward-nohost-44k-64", 44100.0, { 64 }, 5.0, false, false,
          allLanes ({ { "tovrel", { 2, 2, 1, 3 } }, { "source", { 2, 0, 1, 1 } } })
              + Params { { ParamIDs::timing, 0.0f }, { ParamIDs::rate, 2.3f } },
          {} },
        { "free-mixed-96k-512", 96000.0, { 512 }, 6.0, true, false,
          allLanes ({ { "direction", { 1, 2, 3, 4 } },
                      { "smooth", { 0, 40, 0, 3 } },
                      { "delay", { 0, 800, 0, 10 } },
                      { "clock", { 6, 0, 3, 4 } },
                      { "quantise", { 0, 0, 5, 0 } } })
              + Params { { ParamIDs::timing, 0.0f }, { ParamIDs::rate, 0.37f }, { ParamIDs::drift, 35.0f } },
          [] (Step& s)
          {
              // At 0.37 Hz one base cycle takes 2.7 s, so the rate jumps to 7 Hz, or 143 ms,
              // before the first cycle is over.
              if (s.crosses (2.5))
                  setPlain (s.processor, ParamIDs::rate, 7.0f);

              // The lanes are on free time here, so this records what a host stop does to clocks
              // that do not follow the host's position.
              if (s.crosses (4.0))
                  s.playHead.playing = false;
          } },
        { "note-restart-44k-64", 44100.0, { 64 }, 5.0, true, false,
          allLanes ({ { "direction", { 0, 3, 5, 2 } } })
              + Params { { ParamIDs::retriggerSource, 3.0f },
                         { lane (0, "trigNote"), 60.0f },
                         { lane (1, "trigNote"), -1.0f },
                         { lane (2, "trigNote"), 64.0f },
                         { lane (3, "trigNote"), 67.0f } },
          [] (Step& s)
          {
              // The notes at 1.25 and 1.26 s lie 10 ms apart and overlap, as each lasts 0.12 s.
              // Numbers 61 and 62 are not the trigger note of any lane given one.
              const double times[] { 0.3, 0.71, 1.25, 1.26, 2.0, 2.9, 3.33, 4.1 };
              const int notes[] { 60, 64, 61, 60, 67, 64, 60, 62 };

              for (size_t i = 0; i < std::size (times); ++i)
              {
                  if (s.crosses (times[i]))
                      note (s.midi, true, notes[i], s.offsetOf (times[i]));

                  // The end is found by its own time, often several blocks after the start, so
                  // nothing has to be remembered between the calls.
                  if (s.crosses (times[i] + 0.12))
                      note (s.midi, false, notes[i], s.offsetOf (times[i] + 0.12));
              }
          } },
        { "note-hold-free-96k-32", 96000.0, { 32 }, 5.0, true, false,
          allLanes ({ { "direction", { 0, 1, 4, 5 } }, { "tovrel", { 0, 1, 1, 3 } } })
              + Params { { ParamIDs::retriggerSource, 3.0f },
                         { ParamIDs::retriggerMode, 1.0f },
                         { ParamIDs::timing, 0.0f },
                         { ParamIDs::rate, 1.7f } },
          [] (Step& s)
          {
              for (int i = 0; i < 6; ++i)
              {
                  // Six notes, from 0.4 s to 3.9 s, each held for 0.3 s and followed by a pause of
                  // 0.4 s, so the hold mode is seen in both states.
                  const auto on = 0.4 + 0.7 * i;

                  if (s.crosses (on))
                      note (s.midi, true, 48 + i, s.offsetOf (on));

                  if (s.crosses (on + 0.3))
                      note (s.midi, false, 48 + i, s.offsetOf (on + 0.3));
              }
          } },
        { "button-mixed-blocks-48k", 48000.0, { 32, 64, 512, 1000 }, 6.0, true, false,
          allLanes ({ { "direction", { 0, 2, 5, 3 } }, { "smooth", { 0, 0, 20, 0 } } })
              + Params { { ParamIDs::retriggerSource, 1.0f } },
          [] (Step& s)
          {
              // The button is a parameter, so a press takes effect at a block's start and not at
              // an exact sample. With blocks of 32 to 1000 samples the delay varies up to about 21
              // ms.
              const double presses[] { 0.8, 1.9, 3.1, 4.4 };

              for (const auto t : presses)
              {
                  if (s.crosses (t))
                      setPlain (s.processor, ParamIDs::retrigger, 1.0f);

                  if (s.crosses (t + 0.25))
                      setPlain (s.processor, ParamIDs::retrigger, 0.0f);
              }

              // The first two presses are made in mode 0 and the last two, at 3.1 and 4.4 s, in
              // mode 1.
              if (s.crosses (3.0))
                  setPlain (s.processor, ParamIDs::retriggerMode, 1.0f);
          } },
        { "live-transport-pen-44k-64", 44100.0, { 64 }, 6.0, true, true,
          allLanes ({ { "polarity", { 1, 0, 1, 0 } }, { "tovrel", { 1, 1, 3, 0 } }, { "delay", { 0, 300, 0, 0 } } }),
          [] (Step& s)
          {
              if (s.block == 0)
              {
                  // The pen draws on the active engine, so making index 1 active lets the first
                  // two lanes, which play it, follow the stroke, the second with a delay.
                  s.processor.getController().setActiveTovrel (1);
                  // Bit 3 of the first mask stands for engine index 3, which only the third lane
                  // plays.
                  s.processor.getController().setAudibility ({ 0x08, 0 });
              }

              penStroke (s, 1.0, 2.5, 5.0, 3.0);

              if (s.crosses (3.0))
                  s.playHead.playing = false;

              if (s.crosses (3.4))
              {
                  // Unlike the plain stop and start of the first row, the host stops at about 6.4
                  // and resumes at 17.25, so the lanes have to find a new place.
                  s.playHead.playing = true;
                  s.playHead.ppq = 17.25;
              }

              // Clears the first mask and uses the second instead, here for engine index 1.
              if (s.crosses (4.5))
                  s.processor.getController().setAudibility ({ 0, 0x02 });
          } },
        // The pen over an engine with no gesture yet: the lanes have something to play only while
        // the pen, their delay behind, is down, and what they played last must carry over the
        // ticks in between, also once smoothing starts.
        { "pen-empty-gesture-48k-mixed", 48000.0, { 48, 48, 1500, 1500 }, 5.0, true, false,
          allLanes ({ { "tovrel", { 1, 1, 1, 1 } },
                      { "delay", { 0, 7, 45, 130 } },
                      { "direction", { 0, 2, 5, 0 } },
                      { "splitCc", { -1, -1, -1, 30 } } }),
          [] (Step& s)
          {
              // Replaces the drawings runRow has just loaded with the same ones, except that
              // engine index 1, which all four lanes play, has no gesture. This has to happen
              // before the first block.
              if (s.block == 0)
              {
                  auto state = goldenState();
                  state.drawings[1].gesture = {};
                  s.processor.getController().restoreState (std::move (state));
                  s.processor.getController().setActiveTovrel (1);
              }

              auto& pen = s.processor.getLiveCursor();
              // The pattern of four matches the four block sizes: the pen is down in the two
              // 48-sample blocks, 1 ms each, and up in the two of 1500, 31.25 ms each. It is thus
              // down for 2 ms out of every 64.5.
              pen.penDown.store (s.block % 4 < 2);
              // The position follows the block number and moves on while the pen is up, so each
              // touch begins somewhere else. It stays within 0.05 and 0.95.
              pen.setPosition (static_cast<float> (0.5 + 0.45 * std::sin (s.block * 1.3)),
                               static_cast<float> (0.5 + 0.45 * std::cos (s.block * 2.1)));

              // Lanes 0 and 2 get no smoothing, lane 1 gets 25 and lane 3 gets 75, so smoothing
              // starts on lanes that already have a last value.
              if (s.crosses (2.0))
                  for (int l = 0; l < 4; ++l)
                      setPlain (s.processor, lane (l, "smooth"), l % 2 == 0 ? 0.0f : 25.0f * static_cast<float> (l));

              if (s.crosses (3.5))
                  setPlain (s.processor, lane (0, "smooth"), 90.0f);
          } },
        // Lanes on their engine's clock, two lanes on one engine, a delay that comes and goes, the
        // drawn engine changing under the display, note restarts and hold, a stop, and a switch to
        // free time and back: a lane's place never depends on which clock worked it out.
        { "shared-clocks-48k-mixed", 48000.0, { 64, 480, 32, 1000 }, 6.0, true, false,
          allLanes ({ { "tovrel", { 0, 0, 1, 2 } }, { "direction", { 0, 1, 0, 5 } }, { "smooth", { 0, 0, 0, 10 } } })
              + Params { { ParamIDs::retriggerSource, 3.0f },
                         { lane (0, "trigNote"), 60.0f },
                         { lane (1, "trigNote"), 62.0f },
                         { lane (2, "trigNote"), 64.0f } },
          [] (Step& s)
          {
              // Notes 60 and 62 belong to the two lanes that share engine index 0, so a restart of
              // one must not move the other. Note 64 is for lane index 2.
              const double times[] { 0.35, 0.9, 1.7, 2.2, 2.65, 4.1, 5.2 };
              const int notes[] { 60, 64, 62, 60, 64, 60, 64 };

              for (size_t i = 0; i < std::size (times); ++i)
              {
                  if (s.crosses (times[i]))
                      note (s.midi, true, notes[i], s.offsetOf (times[i]));

                  if (s.crosses (times[i] + 0.2))
                      note (s.midi, false, notes[i], s.offsetOf (times[i] + 0.2));
              }

              // From here to 2.0 s lane index 2 runs behind its engine's clock, and halfway
              // through that time the display switches to the engine it plays.
              if (s.crosses (1.0))
                  setPlain (s.processor, lane (2, "delay"), 200.0f);

              if (s.crosses (1.5))
                  s.processor.getController().setActiveTovrel (1);

              if (s.crosses (2.0))
                  setPlain (s.processor, lane (2, "delay"), 0.0f);

              // Hold is on until 3.4 s. The note at 2.65 s falls within that time, and the host
              // stops while hold is still on.
              if (s.crosses (2.4))
                  setPlain (s.processor, ParamIDs::retriggerMode, 1.0f);

              if (s.crosses (2.9))
              {
                  // The display goes back to engine index 0 in the same block in which a third
                  // lane moves onto that engine.
                  s.processor.getController().setActiveTovrel (0);
                  setPlain (s.processor, lane (3, "tovrel"), 0.0f);
              }

              if (s.crosses (3.1))
                  s.playHead.playing = false;

              if (s.crosses (3.4))
              {
                  // The host stopped near 6.6 and resumes at 9.5, in the same block in which hold
                  // ends, so all three changes meet.
                  s.playHead.playing = true;
                  s.playHead.ppq = 9.5;
                  setPlain (s.processor, ParamIDs::retriggerMode, 0.0f);
              }

              if (s.crosses (3.9))
              {
                  // Free time lasts 0.9 s, about two cycles at 2.3 Hz. The note at 4.1 s restarts
                  // a lane within it, and the one at 5.2 s comes after the return to sync.
                  setPlain (s.processor, ParamIDs::timing, 0.0f);
                  setPlain (s.processor, ParamIDs::rate, 2.3f);
              }

              if (s.crosses (4.8))
                  setPlain (s.processor, ParamIDs::timing, 1.0f);
          } },
        // Quantising lanes restarted by notes inside a grid step, the pen drawing on a quantised
        // lane's engine, and quantise switched off and on again: a lane plays what it sampled at
        // its step's start or restart, whatever it skips in between.
        { "quantise-restarts-pen-48k-mixed", 48000.0, { 64, 333, 32 }, 6.0, true, false,
          allLanes ({ { "quantise", { 3, 5, 4, 2 } },
                      { "direction", { 0, 2, 0, 1 } },
                      { "smooth", { 0, 0, 20, 0 } },
                      { "tovrel", { 0, 1, 2, 1 } },
                      { "delay", { 0, 0, 0, 90 } } })
              + Params { { ParamIDs::retriggerSource, 3.0f },
                         { lane (0, "trigNote"), 60.0f },
                         { lane (1, "trigNote"), -1.0f },
                         { lane (2, "trigNote"), 64.0f } },
          [] (Step& s)
          {
              // Lanes 1 and 3 both play engine index 1, so the pen works on two quantised lanes,
              // one of them delayed.
              if (s.block == 0)
                  s.processor.getController().setActiveTovrel (1);

              const double times[] { 0.31, 0.77, 1.13, 1.9, 2.47, 3.05, 3.6, 4.4, 5.1 };
              const int notes[] { 60, 64, 60, 62, 64, 60, 61, 64, 60 };

              for (size_t i = 0; i < std::size (times); ++i)
              {
                  if (s.crosses (times[i]))
                      note (s.midi, true, notes[i], s.offsetOf (times[i]));

                  if (s.crosses (times[i] + 0.15))
                      note (s.midi, false, notes[i], s.offsetOf (times[i] + 0.15));
              }

              // The stroke ends at 2.2 s, shortly after lane 1 stops quantising at 2.0 s, so that
              // lane follows the pen directly for a moment.
              penStroke (s, 0.5, 2.2, 4.0, 7.0);

              if (s.crosses (2.0))
                  setPlain (s.processor, lane (1, "quantise"), 0.0f);

              // Quantise returns as 2, not as the 5 the lane began with, so a step kept from
              // before would not fit the new grid.
              if (s.crosses (3.0))
                  setPlain (s.processor, lane (1, "quantise"), 2.0f);

              // The position goes from about 8.53 back to 5.23, which is inside a beat and not on
              // one.
              if (s.crosses (4.0))
                  s.playHead.ppq -= 3.3; // a jump back
          } },
        // The host fills most of the buffer with notes, late in the block and early, so that the
        // lanes' CCs go between them, after them and, near the end of the room, not at all.
        { "host-midi-crowded-48k-1000", 48000.0, { 1000 }, 5.0, true, false,
          allLanes ({ { "direction", { 2, 5, 3, 0 } },
                      { "smooth", { 0, 15, 0, 0 } },
                      { "splitCc", { -1, -1, 50, -1 } },
                      { "quantise", { 0, 0, 0, 4 } } })
              + Params { { ParamIDs::drift, 60.0f }, { ParamIDs::swingAmount, 40.0f }, { ParamIDs::retriggerSource, 3.0f } },
          [] (Step& s)
          {
              // Between 700 and 1349 notes, differing from block to block: block 0 has 700 and
              // block 5 has 735. At 9 bytes each in JUCE's buffer, the fullest case is 12141
              // bytes.
              const auto count = 700 + (s.block * 137) % 650;
              const auto lateEnd = s.block % 4 != 3; // every fourth block brings events only early on

              for (int i = 0; i < count; ++i)
              {
                  // Spreads the notes over all 1000 samples, or over the first 200 in blocks 3, 7,
                  // 11 and so on.
                  const auto span = lateEnd ? s.blockSize : s.blockSize / 5;
                  // The offsets jump about, 0, 389, 778, 167, rather than rising, and addEvent
                  // sorts them in as they come. Starts and ends alternate but with different note
                  // numbers, so they do not form pairs.
                  note (s.midi, i % 2 == 0, 30 + (i * 7) % 60, (i * 389) % span);
              }
          } },
    };

    return table;
}

struct Outcome
{
    // What is recorded and compared: the event count and then the two hashes.
    juce::String line;
    // Stays empty unless the dump variable is set.
    juce::String dump;
};

Outcome runRow (const Row& row)
{
    // The override is in force only while p is constructed, so a processor has to settle there
    // whether it is inside Live. Later rows are not affected.
    HostDetect::forceForTests (row.live);
    TovrelLfoProcessor p;
    HostDetect::forceForTests (std::nullopt);
    // A new processor starts with random drawings. Without this step no two runs would give the
    // same hashes.
    p.getController().restoreState (goldenState());

    for (const auto& [id, value] : row.params)
        setPlain (p, id, value);

    ScriptedPlayHead playHead;
    p.setPlayHead (row.hostPosition ? &playHead : nullptr);

    const auto maxBlock = *std::max_element (row.blockSizes.begin(), row.blockSizes.end());
    // Calling prepareToPlay does not set the rate that getSampleRate returns; this does, and the
    // scripts' crosses and offsetOf depend on it. The largest block size of the row is announced,
    // so no block is longer than promised.
    p.setRateAndBufferSizeDetails (row.sampleRate, maxBlock);
    p.prepareToPlay (row.sampleRate, maxBlock);

    // Kept apart so that a difference shows at once whether the MIDI changed or the values for the
    // editor.
    GoldenTable::Hash events, published;
    int eventCount = 0;
    juce::String dump;
    const auto dumping = std::getenv ("TOVREL_GOLDEN_DUMP") != nullptr;
    std::int64_t sample = 0;
    const auto total = static_cast<std::int64_t> (row.seconds * row.sampleRate);

    // Runs whole blocks until the time is reached, so the last may go past it: 6 s at 44.1 kHz in
    // blocks of 512 takes 517 blocks and ends 104 samples late.
    for (int b = 0; sample < total; ++b)
    {
        const auto n = row.blockSizes[static_cast<size_t> (b) % row.blockSizes.size()];
        juce::MidiBuffer midi;
        // The time is worked out afresh from the sample count, so rounding errors do not add up
        // over thousands of blocks.
        Step step { b, static_cast<double> (sample) / row.sampleRate, n, playHead, p, midi };

        if (row.script)
            row.script (step);

        juce::AudioBuffer<float> audio (0, n);
        p.processBlock (audio, midi);

        for (const auto m : midi)
        {
            // Block and sample position are hashed with the bytes, so a message that keeps its
            // content but arrives one sample later still counts as a difference.
            events.addValue (b);
            events.addValue (m.samplePosition);
            events.add (m.data, static_cast<size_t> (m.numBytes));
            ++eventCount;

            if (dumping)
                dump << b << " " << m.samplePosition << " " << juce::String::toHexString (m.data, m.numBytes) << "\n";
        }

        const auto& e = p.getEngine();

        // Read after every block, not just at the end, so a wrong value that later rights itself
        // is still caught. The order of these calls is part of the hash and has to stay as
        // recorded.
        for (const auto& out : e.lanes)
        {
            published.addValue (out.publishedOutput.load());
            published.addValue (out.lanePosition.load());
            published.addValue (out.currentStep.load());
            published.addValue (out.displayX.load());
            published.addValue (out.displayY.load());
            published.addValue (out.displayWave.load());
            published.addValue (out.displayValid.load());
        }

        for (const auto& c : e.laneClocks)
            published.addValue (c.publishedPosition.load());

        for (const auto& c : e.engineClocks)
            published.addValue (c.publishedPosition.load());

        published.addValue (e.displayClock.publishedPosition.load());
        published.addValue (e.tempoBpm.load());
        published.addValue (e.beatsPerBar.load());

        // Moved on after the block, at the tempo the script may just have set: 512 samples at 44.1
        // kHz and 128 BPM add about 0.0248 quarter notes. A stopped host keeps its place.
        if (playHead.playing)
            playHead.ppq += static_cast<double> (n) / row.sampleRate * playHead.bpm / 60.0;

        sample += n;
    }

    // The play head is destroyed before p, so the processor must not keep pointing to it.
    p.setPlayHead (nullptr);
    // The count comes first because the test reads it back from the start of the line.
    return { juce::String (eventCount) + " " + events.hex() + " " + published.hex(), dump };
}
} // namespace

TEST (ProcessorGolden, StreamsMatchTheRecordedOnes)
{
    const auto table = GoldenTable::file ("plugin/golden/ProcessorStreams.txt");
    const auto expected = GoldenTable::read (table);
    std::map<juce::String, juce::String> actual;

    for (const auto& row : rows())
    {
        SCOPED_TRACE (row.name);
        const auto outcome = runRow (row);
        actual[row.name] = outcome.line;

        // Written before the comparison, so a failing case leaves its dump too.
        if (const auto* folder = std::getenv ("TOVREL_GOLDEN_DUMP"))
            juce::File (folder).getChildFile (juce::String (row.name) + ".txt").replaceWithText (outcome.dump);

        // A case that sends nothing, or almost nothing, would pin nothing.
        EXPECT_GT (outcome.line.getIntValue(), 200);

        if (! GoldenTable::recording())
        {
            // A missing line ends the whole test here, before at() could throw. A line that merely
            // differs lets the remaining rows run, so one run shows every case that changed.
            ASSERT_TRUE (expected.count (row.name) == 1) << "no recorded line";
            EXPECT_EQ (outcome.line, expected.at (row.name)) << "events, hash of the events, hash of the published values";
        }
    }

    // Reached after all rows have run, so the table is written in one go from complete results.
    if (GoldenTable::recording())
        GoldenTable::write (table, "Case, CC events sent, hash of the events, hash of the published values.\n"
                                   "Recorded by ProcessorGoldenTest with TOVREL_RECORD_GOLDEN=1.",
                            actual);
}
