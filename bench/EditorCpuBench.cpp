// The open editor's cost to the machine: the real editor in a window on the display, the message
// loop running and an audio thread playing the processor in real time, as a host would. It
// reports the process's CPU time per second of wall time (100 is one core), over a few seconds
// after it settles: while the engines play, with each engine type on show, in both skins; and at
// rest (the host's play head stopped, Sync timing, every lane off), where nothing moves and
// nothing should be painted. The CanvasesStill rows stop the two canvases' own ticks, to show
// what the rest of the editor costs. The floor row, run first, puts an empty component in the
// same window beside the same audio thread: what the framework's window and the audio cost
// without the editor; the rows after it say how much the editor adds. The moving dot's row shows
// what the framework adds for anything that moves at the editor's frame rate. Goals: at most 5 %
// of a core playing, about 0 % at rest. Needs a display (run under xvfb-run -a); skipped without
// one.
#include "params/ParamIDs.h"
#include "plugin/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Theme.h"

#include "TickRepaint.h"
#include "support/WindowManagerAtoms.h"

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <ctime>
#include <memory>

namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace
{
// A virtual display without a window manager has none of the window manager's atoms, which the
// framework only looks up, and sets a window property under atom 0, which the display refuses
// fatally. Made before the framework connects, on a connection kept open so the display keeps
// them.
const bool windowManagerAtoms = []
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    WindowManagerAtoms::create (display);

    // The framework reads a display's refresh rate only for screens whose work area a window
    // manager has set, and refreshes 100 times a second without it. Set here as a desktop's
    // window manager sets it, so that a display giving its rate is refreshed at that rate. A
    // display without one (Xvfb) still gets the 100 Hz.
    const auto root = DefaultRootWindow (display);
    const auto workArea = XInternAtom (display, "_NET_WORKAREA", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (display, root, workArea, 0, 4, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success)
    {
        if (data != nullptr)
            XFree (data);

        if (items < 4)
        {
            const long area[] = { 0, 0, DisplayWidth (display, DefaultScreen (display)), DisplayHeight (display, DefaultScreen (display)) };
            XChangeProperty (display, root, workArea, XA_CARDINAL, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (area), 4);
        }
    }

    XSync (display, False);
    return true;
}();

// The pointer in the far corner of the screen, away from the window, as while the musician works
// in the host: a pointer over the editor brings the framework's pointer polling for its tips.
void movePointerAway()
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        const auto root = DefaultRootWindow (display);
        XWarpPointer (display, None, root, 0, 0, 0, 0, DisplayWidth (display, DefaultScreen (display)) - 1,
                      DisplayHeight (display, DefaultScreen (display)) - 1);
        XSync (display, False);
        XCloseDisplay (display);
    }
}

// Past a loop of the starting drawings and every value their readouts and meters show on it, so
// that what is laid out or measured once is kept: the first pass over a loop lays out each new
// number once, and an editor plays for hours after it.
constexpr double settleSeconds = 12.0;
constexpr double measureSeconds = 4.0;
constexpr double sampleRate = 48000.0;
constexpr int blockSamples = 512;

double cpuSeconds (clockid_t clock)
{
    timespec t {};
    clock_gettime (clock, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

// A host whose transport stands still.
class StoppedPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (false);
        info.setBpm (120.0);
        info.setTimeInSamples (0);
        info.setPpqPosition (0.0);
        return info;
    }
};

// Plays the processor block after block at the pace of real audio.
class AudioThread final : public juce::Thread
{
public:
    explicit AudioThread (TovrelLfoProcessor& p) : juce::Thread ("bench audio"), processor (p) {}
    ~AudioThread() override { stopThread (2000); }

    void run() override
    {
        juce::AudioBuffer<float> audio (0, blockSamples);
        juce::MidiBuffer midi;
        const double blockMs = 1000.0 * blockSamples / sampleRate;
        auto next = juce::Time::getMillisecondCounterHiRes();
        const auto start = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);

        while (! threadShouldExit())
        {
            midi.clear();
            processor.processBlock (audio, midi);
            next += blockMs;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();

            if (wait > 0.0)
                juce::Thread::sleep ((int) wait);

            cpu.store (cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - start);
        }
    }

    std::atomic<double> cpu { 0.0 };

private:
    TovrelLfoProcessor& processor;
};

// What the window holds: the editor, and a count of the frames painted.
class Holder final : public juce::Component
{
public:
    explicit Holder (juce::Component& editor)
    {
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
    }

    void paintOverChildren (juce::Graphics&) override { ++frames; }

    int frames = 0;
};

// A window on the display as the Standalone app opens one.
class Window final : public juce::DocumentWindow
{
public:
    explicit Window (juce::Component& editor)
        : juce::DocumentWindow ("tovreLFO bench", juce::Colours::black, 0), holder (editor)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&holder, true);
        setVisible (true);
    }

    ~Window() override { clearContentComponent(); }

    void closeButtonPressed() override {}

    Holder holder;
};

// The least that moves: a 12 px dot sliding along a line, its old and new place repainted on each
// frame of the editor's frame clock, delivered as the editor's are. What the framework's window
// costs to show anything at 30 frames a second, whatever is painted.
class MovingDot final : public juce::Component
{
public:
    MovingDot()
    {
        setSize (900, 840);
        frames.start();
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colours::white);
        g.fillEllipse (dotArea().toFloat());
    }

private:
    juce::Rectangle<int> dotArea() const { return { 20 + step % 800, 400, 12, 12 }; }

    void frame()
    {
        repaint (dotArea());
        ++step;
        repaint (dotArea());
    }

    int step = 0;
    FrameClock::Subscription frames { [this] { frame(); } };
    FrameClock::DisplayLink link { *this };
};

void runLoopFor (double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::detail::dispatchNextMessageOnSystemQueue (false);
}

void setParameter (TovrelLfoProcessor& p, const juce::String& id, float plain)
{
    if (auto* param = p.getParameterTree().getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

double floorPct = -1.0;

// A row paints in its skin on the display; without a display it is skipped.
bool paintsOnADisplay (benchmark::State& state, Theme::Skin skin)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("needs a display: run under xvfb-run -a");
        return false;
    }

    Theme::skinPalette = Theme::paletteFor (skin);
    Theme::activeSkin = static_cast<int> (skin);
    return true;
}

void backToTheFirstSkin()
{
    Theme::skinPalette = Theme::paletteFor (Theme::Skin::Graphite);
    Theme::activeSkin = 0;
}

enum class Floor
{
    none,
    emptyWindow,
    movingDot
};

void editorCpu (benchmark::State& state, Theme::Skin skin, TovrelMode mode, bool playing, bool canvasesStill = false,
                Floor floor = Floor::none)
{
    if (! paintsOnADisplay (state, skin))
        return;

    TovrelLfoProcessor p;
    StoppedPlayHead stopped;
    p.getController().setActiveTovrel (0);
    p.getController().setTovrelMode (0, mode);

    if (! playing)
    {
        p.setPlayHead (&stopped);
        setParameter (p, ParamIDs::timing, 1.0f);

        for (int lane = 0; lane < 4; ++lane)
            setParameter (p, ParamIDs::lane (lane, "enable"), 0.0f);
    }

    p.prepareToPlay (sampleRate, blockSamples);

    // The floor: the same window and audio thread with an empty component in place of the editor,
    // what the framework's own window and the audio thread cost without any of the editor.
    std::unique_ptr<juce::Component> editor;

    if (floor == Floor::emptyWindow)
    {
        editor = std::make_unique<juce::Component>();
        editor->setSize (900, 840);
    }
    else if (floor == Floor::movingDot)
    {
        editor = std::make_unique<MovingDot>();
    }
    else
    {
        editor = std::make_unique<PluginEditor> (p, p);
    }

    movePointerAway();
    Window window (*editor);
    auto* pluginEditor = dynamic_cast<PluginEditor*> (editor.get());

    // The rest of the editor alone: the canvases' own 33 ms ticks stopped.
    if (canvasesStill && pluginEditor != nullptr)
    {
        pluginEditor->engineCard.gesturePad.stopTimer();
        pluginEditor->engineCard.waveEditor.stopTimer();
    }
    AudioThread audio (p);
    audio.startThread (juce::Thread::Priority::highest);

    for (auto _ : state)
    {
        runLoopFor (settleSeconds);
        const auto cpu0 = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
        const auto audio0 = audio.cpu.load();
        const auto frames0 = window.holder.frames;
        const auto message0 = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
        const auto wall0 = juce::Time::getMillisecondCounterHiRes();
        runLoopFor (measureSeconds);
        const auto message = cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - message0;
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wall0) / 1000.0;
        const auto cpu = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        const auto audioCpu = audio.cpu.load() - audio0;

        const auto cpuPct = 100.0 * cpu / wall;
        state.counters["cpu_pct"] = cpuPct;
        state.counters["audio_pct"] = 100.0 * audioCpu / wall;
        state.counters["frames_per_s"] = (double) (window.holder.frames - frames0) / wall;
        // The message thread alone (the loop runs on it): the editor's work and the window's, without
        // the audio thread and the framework's timer thread.
        state.counters["message_pct"] = 100.0 * message / wall;

        // What the editor adds to the floor, when the floor was measured in this run.
        if (floor == Floor::emptyWindow)
            floorPct = cpuPct;
        else if (floorPct >= 0.0)
            state.counters["over_floor_pct"] = cpuPct - floorPct;
    }

    // Beside the figures: cpu_pct, the whole process, audio thread included, must stay under it.
    state.counters["goal_pct"] = playing ? 5.0 : 0.0;

    audio.stopThread (2000);
    editor.reset();
    backToTheFirstSkin();
}

// The editor's own work per frame while the engines play, without the window system's: the same
// editor in the same window, but each frame's asked-for areas are caught before they reach the
// window and painted into an image, after a block of audio and a tick of the editor's frame clock,
// as fast as they go. Steadier than the process's CPU above on a shared machine, and the part of
// it the editor's code decides. At 30 frames a second, a frame of 1.67 ms is 5 % of a core.
// The paced rows leave a frame's time between frames untimed, as the live editor does: a frame
// then starts with the caches cold, which on a shared machine can take twice the time or more,
// and its time is what the editor costs while the engines play.
void editorPlayingFrame (benchmark::State& state, Theme::Skin skin, TovrelMode mode, bool paced = false)
{
    if (! paintsOnADisplay (state, skin))
        return;

    TovrelLfoProcessor p;
    p.getController().setActiveTovrel (0);
    p.getController().setTovrelMode (0, mode);
    constexpr int frameSamples = 1600; // 33 ms at 48 kHz
    p.prepareToPlay (sampleRate, frameSamples);

    auto editor = std::make_unique<PluginEditor> (p, p);
    movePointerAway();
    Window window (*editor);
    auto& asked = TickRepaint::attachTo (*editor);
    juce::Image frame (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());

    juce::AudioBuffer<float> audio (0, frameSamples);
    juce::MidiBuffer midi;
    const auto step = [&]
    {
        midi.clear();
        p.processBlock (audio, midi);
        FrameClock::tickForTests();
        asked.paintAsked (frame, 1.0f);
    };

    // Past a loop, as the CPU rows settle, and with everything shown once.
    editor->repaint();
    for (int i = 0; i < 12 * 30; ++i)
        step();

    asked.paintedPixels = 0.0;
    asked.rectangles = asked.frames = 0;
    int frames = 0;

    for (auto _ : state)
    {
        if (paced)
        {
            state.PauseTiming();
            juce::Thread::sleep (FrameClock::periodMs);
            state.ResumeTiming();
        }

        step();
        ++frames;
        benchmark::DoNotOptimize (frame.getPixelAt (0, 0));
    }

    state.counters["repainted_share"] = asked.paintedPixels / ((double) frame.getWidth() * frame.getHeight() * std::max (frames, 1));
    state.counters["areas_per_frame"] = (double) asked.rectangles / std::max (asked.frames, 1);
    state.counters["goal_ms"] = 1000.0 / 30.0 * 0.05; // 5 % of a core at 30 frames a second

    editor.reset();
    backToTheFirstSkin();
}
} // namespace

BENCHMARK_CAPTURE (editorPlayingFrame, padGraphite, Theme::Skin::Graphite, TovrelMode::tovrel)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (editorPlayingFrame, waveGraphite, Theme::Skin::Graphite, TovrelMode::lfo)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (editorPlayingFrame, padStudio, Theme::Skin::Studio, TovrelMode::tovrel)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (editorPlayingFrame, waveStudio, Theme::Skin::Studio, TovrelMode::lfo)->Unit (benchmark::kMillisecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (editorPlayingFrame, padGraphitePaced, Theme::Skin::Graphite, TovrelMode::tovrel, true)->Unit (benchmark::kMillisecond)->Iterations (150)->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (editorPlayingFrame, waveGraphitePaced, Theme::Skin::Graphite, TovrelMode::lfo, true)->Unit (benchmark::kMillisecond)->Iterations (150)->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (editorPlayingFrame, padStudioPaced, Theme::Skin::Studio, TovrelMode::tovrel, true)->Unit (benchmark::kMillisecond)->Iterations (150)->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (editorPlayingFrame, waveStudioPaced, Theme::Skin::Studio, TovrelMode::lfo, true)->Unit (benchmark::kMillisecond)->Iterations (150)->Repetitions (3)->ReportAggregatesOnly (true);

BENCHMARK_CAPTURE (editorCpu, emptyWindowFloor, Theme::Skin::Graphite, TovrelMode::tovrel, false, false, Floor::emptyWindow)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorCpu, movingDotFloor, Theme::Skin::Graphite, TovrelMode::tovrel, true, false, Floor::movingDot)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorCpu, playingPadGraphite, Theme::Skin::Graphite, TovrelMode::tovrel, true)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorCpu, playingWaveGraphite, Theme::Skin::Graphite, TovrelMode::lfo, true)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorCpu, playingPadStudio, Theme::Skin::Studio, TovrelMode::tovrel, true)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorCpu, playingWaveStudio, Theme::Skin::Studio, TovrelMode::lfo, true)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorCpu, playingPadGraphiteCanvasesStill, Theme::Skin::Graphite, TovrelMode::tovrel, true, true)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorCpu, playingWaveStudioCanvasesStill, Theme::Skin::Studio, TovrelMode::lfo, true, true)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorCpu, restingPadGraphiteCanvasesStill, Theme::Skin::Graphite, TovrelMode::tovrel, false, true)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorCpu, restingPadGraphite, Theme::Skin::Graphite, TovrelMode::tovrel, false)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorCpu, restingWaveGraphite, Theme::Skin::Graphite, TovrelMode::lfo, false)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorCpu, restingPadStudio, Theme::Skin::Studio, TovrelMode::tovrel, false)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorCpu, restingWaveStudio, Theme::Skin::Studio, TovrelMode::lfo, false)->Iterations (1)->Unit (benchmark::kMillisecond);
