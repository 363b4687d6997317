/*
 * Drives a preset bank wired to a test processor's parameters and a drawing controller, and checks
 * what it stores, shows and reports as edited. The fixture tests move parameters or draw strokes,
 * switch, store or copy pages, then compare the bank's pages with the live state. The remaining
 * tests call ParamValueIO directly: which parameters a capture holds, which ones apply may write,
 * and whether the quick difference test agrees with a full capture.
 */
#include "params/ParamTestProcessor.h"

#include "model/TovrelController.h"
#include "state/ParamValueIO.h"
#include "state/PresetBank.h"
#include "state/StateTree.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class PresetBankTest : public ::testing::Test
{
protected:
    PresetBankTest()
    {
        // The blank state goes in first and is then marked as shown, so page 0 starts unedited.
        // The callback is attached last, so the count covers what a test does and not the set-up.
        controller.restoreState (StateTree::blankPageState());
        bank.markActivePageShown();
        bank.onChange = [this] { ++changes; };
    }

    void setParam (const char* id, float plain)
    {
        auto* p = processor.parameters.getParameter (id);
        // Tests speak in plain units such as a rate of 3, while the host call takes a value from 0
        // to 1, hence the conversion here and its inverse in param.
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    float param (const char* id) const
    {
        auto* p = processor.parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    void draw (int engine)
    {
        auto state = controller.getDrawingState();
        // One sample that also starts a stroke is the smallest drawing that counts as content.
        // Repeated calls append to what the engine already holds.
        state.drawings[(size_t) engine].gesture.append (0.2f, 0.3f, true);
        controller.restoreState (state);
    }

    ParamTestProcessor processor;
    LiveCursor cursor;
    TovrelController controller { cursor, [] {} };
    // The bank is built from the processor's parameters and the controller, so it must be declared
    // after both: members are built in this order and destroyed in reverse.
    PresetBank bank { processor.parameters, controller };
    int changes = 0;
};
} // namespace

TEST_F (PresetBankTest, GoToPageRefusesTheActiveOrAMissingPage)
{
    // Page 0 is active from the start; 8 and -1 lie just outside the eight pages.
    for (int page : { 0, 8, -1 })
    {
        SCOPED_TRACE (page);
        EXPECT_FALSE (bank.goToPage (page));
    }

    EXPECT_EQ (changes, 0);
    EXPECT_EQ (bank.activePage(), 0);
}

TEST_F (PresetBankTest, LeavingAPageKeepsOnlyWhatIsWorthKeeping)
{
    EXPECT_TRUE (bank.goToPage (1));
    // Leaving stores the page only if it has something to keep, so an untouched page 0 stays
    // empty.
    EXPECT_FALSE (bank.pages()[0].has_value()) << "nothing drawn, nothing changed";
    EXPECT_EQ (changes, 1);

    setParam ("rate", 3.0f);
    EXPECT_TRUE (bank.goToPage (2));
    ASSERT_TRUE (bank.pages()[1].has_value()) << "a changed parameter is worth a settings-only page";
    EXPECT_FLOAT_EQ (bank.pages()[1]->params.at ("rate"), 3.0f);

    // Nothing is edited on this visit. The page survives because it was already stored, even
    // though it has no drawings.
    EXPECT_TRUE (bank.goToPage (1));
    EXPECT_TRUE (bank.goToPage (2));
    EXPECT_TRUE (bank.pages()[1].has_value()) << "a stored settings-only page stays stored";

    draw (3);
    EXPECT_TRUE (bank.goToPage (4));
    ASSERT_TRUE (bank.pages()[2].has_value());
    EXPECT_EQ (bank.pages()[2]->drawings[3].gesture.size(), 1);
    EXPECT_TRUE (controller.getDrawingState().drawings[3].gesture.empty());

    EXPECT_TRUE (bank.goToPage (2));
    EXPECT_EQ (controller.getDrawingState().drawings[3].gesture.size(), 1);
    // Page 2 is stored with a stroke. Wiping the live drawings before leaving must empty the slot,
    // not leave the old stroke behind.
    controller.restoreState (StateTree::blankPageState());
    EXPECT_TRUE (bank.goToPage (5));
    EXPECT_FALSE (bank.pages()[2].has_value()) << "a page whose drawings were cleared is emptied";
}

TEST_F (PresetBankTest, ShowingAPageRestoresItsParametersAndAnEmptyOneKeepsThem)
{
    setParam ("rate", 4.0f);
    draw (0);
    bank.storeSlot (0);
    EXPECT_FALSE (bank.isActivePageModified());

    setParam ("rate", 7.0f);
    EXPECT_TRUE (bank.isActivePageModified());

    // showPage, unlike goToPage, does not store the page it leaves: slot 0 keeps rate 4, so coming
    // back below gives 4 and the unsaved 7 is lost.
    bank.showPage (3);
    EXPECT_FLOAT_EQ (param ("rate"), 7.0f);
    for (const auto& d : controller.getDrawingState().drawings)
    {
        EXPECT_TRUE (d.gesture.empty());
        EXPECT_TRUE (d.wave.empty());
        EXPECT_EQ (d.gridX, 16);
    }

    bank.showPage (0);
    EXPECT_FLOAT_EQ (param ("rate"), 4.0f);
    EXPECT_EQ (controller.getDrawingState().drawings[0].gesture.size(), 1);

    // Numbers outside the bank are ignored, and showing page 3 stored nothing there, so slot 0 is
    // the one filled slot counted below.
    bank.storeSlot (9);
    bank.storeSlot (-1);
    EXPECT_EQ (std::count_if (bank.pages().begin(), bank.pages().end(), [] (auto& p) { return p.has_value(); }), 1);
}

TEST_F (PresetBankTest, CopyPage)
{
    draw (1);
    bank.storeSlot (4);
    // This edit puts a step in the undo history and a stroke on engine 2, so the copy onto the
    // active page has both to remove.
    controller.applyEdit ("Clear", [] (TovrelState& s) { s.drawings[2].gesture.append (0.1f, 0.1f, true); });
    ASSERT_EQ (controller.undoCount(), 1);

    // Copying a page onto itself or to a page that does not exist does nothing, not even a change
    // call. The storeSlot above made no change call either.
    bank.copyPage (4, 4);
    bank.copyPage (4, 9);
    EXPECT_EQ (changes, 0);

    bank.copyPage (4, 0); // onto the active page: shown at once, history dropped
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (controller.undoCount(), 0);
    EXPECT_EQ (controller.getDrawingState().drawings[1].gesture.size(), 1);
    EXPECT_TRUE (controller.getDrawingState().drawings[2].gesture.empty());

    bank.copyPage (6, 4); // an empty source empties the target
    EXPECT_FALSE (bank.pages()[4].has_value());
}

// The page-edited test says what comparing a fresh capture would say, for every way a stored map
// can stand apart from the parameters.
TEST (ParamValueIO, DiffersFromTellsWhatAFreshCaptureWouldTell)
{
    ParamTestProcessor processor;
    const auto shown = ParamValueIO::capture (processor.parameters);
    // Taken as a copy of the key, so the erase case can use it on another map.
    const auto firstId = shown.begin()->first;

    struct Case
    {
        const char* name;
        std::function<void (std::map<juce::String, float>&)> edit;
    };
    const Case cases[] {
        { "the same values", [] (auto&) {} },
        { "a value moved", [] (auto& m) { m["rate"] += 0.5f; } },
        { "a parameter missing", [&] (auto& m) { m.erase (firstId); } },
        { "a name the tree lacks", [] (auto& m) { m["noSuchParam"] = 1.0f; } },
        { "a parameter presets do not hold", [] (auto& m) { m["retrigger"] = 0.0f; } },
    };

    for (const auto& c : cases)
    {
        // Each case edits its own copy, so one edit cannot reach the next. The expected answer is
        // computed by comparing a fresh capture, not written by hand.
        auto values = shown;
        c.edit (values);
        EXPECT_EQ (ParamValueIO::differsFrom (processor.parameters, values), ParamValueIO::capture (processor.parameters) != values) << c.name;
    }

    EXPECT_FALSE (ParamValueIO::differsFrom (processor.parameters, shown));
    auto* rate = processor.parameters.getParameter ("rate");
    rate->setValueNotifyingHost (rate->convertTo0to1 (rate->convertFrom0to1 (rate->getValue()) + 1.0f));
    EXPECT_TRUE (ParamValueIO::differsFrom (processor.parameters, shown)) << "a parameter the user moved";
}

TEST (ParamValueIO, CaptureHoldsOnlyPresetParameters)
{
    ParamTestProcessor processor;
    const auto values = ParamValueIO::capture (processor.parameters);

    for (const auto* id : { "retrigger", "transportRequest", "slotEdit", "skinReport", "lane1_mapRequest", "lane2_unmapRequest", "lane3_mapped" })
        EXPECT_EQ (values.count (id), 0u) << id;

    EXPECT_EQ (values.count ("rate"), 1u);

    auto* retrigger = processor.parameters.getParameter ("retrigger");
    const auto before = retrigger->getValue();
    // Two of the three names must be skipped without stopping the rest: retrigger is not a preset
    // parameter and noSuchParam does not exist, yet rate, given with them, still arrives.
    ParamValueIO::apply (processor.parameters, { { "retrigger", 1.0f }, { "noSuchParam", 3.0f }, { "rate", 2.0f } });
    EXPECT_EQ (retrigger->getValue(), before);
    auto* rate = processor.parameters.getParameter ("rate");
    EXPECT_FLOAT_EQ (rate->convertFrom0to1 (rate->getValue()), 2.0f);
}

// The header asks again and again with nothing changed between; each answer must still follow a
// parameter moved and moved back, a page stored with the values as they are, and a page shown
// whose stored values differ while the live ones stay.
TEST_F (PresetBankTest, AskedAgainTheEditedMarkFollowsEveryChange)
{
    setParam ("rate", 4.0f);
    bank.storeSlot (0);
    EXPECT_FALSE (bank.isActivePageModified());
    EXPECT_FALSE (bank.isActivePageModified());

    setParam ("rate", 7.0f);
    EXPECT_TRUE (bank.isActivePageModified());
    EXPECT_TRUE (bank.isActivePageModified());

    setParam ("rate", 4.0f);
    EXPECT_FALSE (bank.isActivePageModified()) << "moved back, it is the page as stored";

    setParam ("rate", 7.0f);
    EXPECT_TRUE (bank.isActivePageModified());
    bank.storeSlot (0);
    EXPECT_FALSE (bank.isActivePageModified()) << "stored as it is, with no value moved since";

    // Page 2 holds other values; the live ones are put back to page 0's before it is shown again.
    setParam ("rate", 2.0f);
    // Storing into slot 2 does not make it active. Page 0 stays live until goToPage, which then
    // loads rate 2.
    bank.storeSlot (2);
    setParam ("rate", 7.0f);
    ASSERT_TRUE (bank.goToPage (2));
    setParam ("rate", 7.0f);
    // The live rate is 7, just as when the last answer was no. The answer must now be yes because
    // the page compared against has changed, so remembering the live values alone is not enough.
    EXPECT_TRUE (bank.isActivePageModified()) << "page 2 was stored at 2";
    bank.markActivePageShown();
    EXPECT_FALSE (bank.isActivePageModified()) << "shown as it is now";

    // The drawings likewise: drawn on, and put back as shown.
    const auto shown = controller.getDrawingState();
    draw (1);
    EXPECT_TRUE (bank.isActivePageModified());
    EXPECT_TRUE (bank.isActivePageModified());
    controller.restoreState (shown);
    EXPECT_FALSE (bank.isActivePageModified());
    draw (1);
    bank.markActivePageShown();
    EXPECT_FALSE (bank.isActivePageModified()) << "shown with the new stroke";
}
