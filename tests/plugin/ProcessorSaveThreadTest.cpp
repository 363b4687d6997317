// A host that saves on a thread of its own while the editor works on the message thread: every
// state it is handed must load and hold every edit made before the save began, in either save
// format. Run once under ThreadSanitizer (TOVREL_TSAN) as well: nothing may be read that the
// message thread is writing or freeing.
#include "plugin/PluginProcessor.h"

#include "params/ParamIDs.h"
#include "platform/HostDetect.h"
#include "plugin/GridState.h"
#include "ui/canvas/ShowAllEngines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace
{
juce::MemoryBlock save (TovrelLfoProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// What a loaded state holds besides the parameter values, which a save reads as they stand at
// that moment rather than from the last published setup.
struct SavedSetup
{
    TovrelState state;
    PresetSlots pages;
    std::optional<int> activePage;
    int activeEngine = 0;
    std::uint8_t offMask = 0, soloMask = 0, hiddenMask = 0;

    bool operator== (const SavedSetup&) const = default;
};

std::optional<SavedSetup> load (const juce::MemoryBlock& bytes)
{
    auto contents = HostState::decode (bytes.getData(), bytes.getSize(), "PlemetLFO");

    if (! contents.has_value())
        return std::nullopt;

    return SavedSetup { std::move (contents->state), std::move (contents->pages), contents->activePage, contents->activeEngine,
                        contents->offMask, contents->soloMask, contents->hiddenMask };
}

// One thing the editor or the host does on the message thread; `round` varies what it sets.
struct Step
{
    const char* name;
    std::function<void (TovrelLfoProcessor&, int round)> run;
};

std::vector<Step> editorSteps (const juce::MemoryBlock& otherSession)
{
    return {
        { "draw a line", [] (TovrelLfoProcessor& p, int r)
          { p.getController().drawStraightLine ({ 0.1f, 0.2f + 0.1f * static_cast<float> (r) }, { 0.9f, 0.6f }, 24, MirrorAxis::off); } },
        { "edit a sequence", [] (TovrelLfoProcessor& p, int r)
          {
              auto sequence = LaneSequence::makeDefault();
              sequence.steps = 3 + r;
              p.getController().setLaneSequence (r % 4, sequence, "Edit Sequence");
          } },
        { "undo", [] (TovrelLfoProcessor& p, int) { p.getController().swapWithHistory (true); } },
        { "store a page", [] (TovrelLfoProcessor& p, int r)
          {
              // As the header stores one: the bank, then the host told.
              p.getBank().storeSlot (4 + r);
              p.notifyHostOfStateChange();
          } },
        { "switch pages", [] (TovrelLfoProcessor& p, int r) { p.getBank().goToPage ((r + 1) % 4); } },
        { "switch an engine off", [] (TovrelLfoProcessor& p, int r)
          { p.getController().setAudibility ({ static_cast<std::uint8_t> (1 << r), 0 }); } },
        { "hide an engine", [] (TovrelLfoProcessor& p, int r)
          { p.getController().setHiddenMask (static_cast<std::uint8_t> (8 >> r)); } },
        { "pick an engine", [] (TovrelLfoProcessor& p, int r) { p.getController().setActiveTovrel ((r + 1) % 3); } },
        { "move a knob", [] (TovrelLfoProcessor& p, int r)
          { p.getParameterTree().getParameter (ParamIDs::lane (1, "cc"))->setValueNotifyingHost (0.2f + 0.3f * static_cast<float> (r)); } },
        { "change a view setting", [] (TovrelLfoProcessor& p, int r)
          { p.getParameterTree().state.setProperty (ShowAllEngines::propertyID(), r % 2 == 0, nullptr); } },
        { "load a session", [otherSession] (TovrelLfoProcessor& p, int)
          { p.setStateInformation (otherSession.getData(), static_cast<int> (otherSession.getSize())); } },
    };
}

// True once `value` reaches `target`; false when the other thread never gets there.
bool waitFor (const std::atomic<int>& value, int target)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);

    while (value.load() < target)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        std::this_thread::yield();
    }

    return true;
}

struct HostRow
{
    const char* name;
    bool liveOrMax;
};

void PrintTo (const HostRow& row, std::ostream* os) { *os << row.name; }

juce::MemoryBlock saveOnAnotherThread (TovrelLfoProcessor& p)
{
    juce::MemoryBlock block;
    std::thread ([&] { p.getStateInformation (block); }).join();
    return block;
}

class ProcessorSaveThreadTest : public ::testing::TestWithParam<HostRow>
{
protected:
    void TearDown() override { HostDetect::forceForTests (std::nullopt); }

    static std::unique_ptr<TovrelLfoProcessor> makeFresh()
    {
        HostDetect::forceForTests (GetParam().liveOrMax);
        return std::make_unique<TovrelLfoProcessor>();
    }

    static std::unique_ptr<TovrelLfoProcessor> make()
    {
        auto p = makeFresh();
        p->getController().restoreState (gridState (1));
        return p;
    }
};
} // namespace

// A host may save before anything was edited, or straight after it restored a session; the wrapper
// reports an empty state to the host as a failure.
TEST_P (ProcessorSaveThreadTest, AFreshOrRestoredInstanceSavesWholeFromAnyThread)
{
    auto fresh = makeFresh();
    const auto first = saveOnAnotherThread (*fresh);
    const auto reportOfFirst = fresh->readSaveReport();
    EXPECT_GT (first.getSize(), 0u);
    EXPECT_TRUE (first == save (*fresh));

    // The header's save-size warning hears of a compact save on another thread as of its own.
    if (GetParam().liveOrMax)
    {
        EXPECT_EQ (reportOfFirst, fresh->getCompactCache().getReport());
    }

    auto other = make();
    other->getController().setAudibility ({ 0x02, 0x00 });
    other->getBank().storeSlot (3);
    const auto session = save (*other);

    fresh->setStateInformation (session.getData(), static_cast<int> (session.getSize()));
    const auto restored = saveOnAnotherThread (*fresh);
    EXPECT_TRUE (restored == save (*fresh));
    EXPECT_TRUE (restored == session);
}

TEST_P (ProcessorSaveThreadTest, EverySaveHoldsTheEditsCompletedBeforeItBegan)
{
    juce::MemoryBlock otherSession;
    {
        auto other = make();
        other->getController().restoreState (gridState (7));
        other->getController().setActiveTovrel (3);
        other->getBank().storeSlot (6);
        otherSession = save (*other);
    }

    auto processor = make();
    auto& p = *processor;
    const auto steps = editorSteps (otherSession);
    constexpr int rounds = 3;
    const auto total = static_cast<int> (steps.size()) * rounds;

    // expected[j]: the message thread's own save once j steps are done.
    std::vector<juce::MemoryBlock> expected (static_cast<size_t> (total + 1));
    expected[0] = save (p);

    // A step is under way from started = j until done = j.
    std::atomic<int> started { 0 }, done { 0 }, quietSaves { -1 };
    std::atomic<bool> finished { false };

    struct Saved
    {
        int doneBefore, startedAfter;
        juce::MemoryBlock bytes;
    };

    std::vector<Saved> saves;

    std::thread host ([&]
    {
        while (! finished.load())
        {
            const auto before = done.load();
            Saved saved { before, 0, {} };
            p.getStateInformation (saved.bytes);
            saved.startedAfter = started.load();

            // No step ran during this save: the setup held still throughout.
            if (saved.startedAfter == before)
                quietSaves.store (before);

            saves.push_back (std::move (saved));
        }
    });

    // Every step waits for a save made while nothing moved, so that each gets one, while the
    // saves around the steps race them.
    bool saverKeptUp = waitFor (quietSaves, 0);

    for (int j = 1; j <= total && saverKeptUp; ++j)
    {
        const auto& step = steps[static_cast<size_t> ((j - 1) % static_cast<int> (steps.size()))];
        started.store (j);
        step.run (p, (j - 1) / static_cast<int> (steps.size()));
        expected[static_cast<size_t> (j)] = save (p);
        done.store (j);
        saverKeptUp = waitFor (quietSaves, j);
    }

    finished.store (true);
    host.join();
    ASSERT_TRUE (saverKeptUp);

    const auto stepName = [&steps] (int j)
    {
        const auto n = static_cast<int> (steps.size());
        return juce::String (steps[static_cast<size_t> ((j - 1) % n)].name) + " (step " + juce::String (j) + ")";
    };

    std::vector<std::optional<SavedSetup>> expectedSetups;

    for (const auto& bytes : expected)
    {
        expectedSetups.push_back (load (bytes));
        ASSERT_TRUE (expectedSetups.back().has_value());
    }

    // Every step changes what is saved, or nothing here would tell an old state from a new one.
    for (int j = 1; j <= total; ++j)
        EXPECT_FALSE (expected[static_cast<size_t> (j)] == expected[static_cast<size_t> (j - 1)]) << stepName (j);

    int quiet = 0;

    for (const auto& saved : saves)
    {
        const auto setup = load (saved.bytes);
        const auto after = saved.doneBefore == 0 ? juce::String ("construction") : stepName (saved.doneBefore);
        ASSERT_TRUE (setup.has_value()) << "a save begun after " << after << " does not load";

        if (saved.startedAfter == saved.doneBefore)
        {
            ++quiet;
            ASSERT_TRUE (saved.bytes == expected[static_cast<size_t> (saved.doneBefore)])
                << "a save after " << after << " differs from the message thread's";
            continue;
        }

        // Racing steps, it holds the setup from before them or from after one of them.
        bool matches = false;

        for (int j = saved.doneBefore; j <= saved.startedAfter && ! matches; ++j)
            matches = (setup == expectedSetups[static_cast<size_t> (j)]);

        ASSERT_TRUE (matches) << "a save begun after " << after << " and racing " << stepName (saved.startedAfter)
                              << " holds neither setup";
    }

    EXPECT_GE (quiet, total + 1);
}

INSTANTIATE_TEST_SUITE_P (Hosts, ProcessorSaveThreadTest,
                          ::testing::Values (HostRow { "BinaryXml", false }, HostRow { "LiveOrMax", true }),
                          [] (const ::testing::TestParamInfo<HostRow>& row) { return std::string (row.param.name); });
