// The guided tour inside the real editor: the hooks the editor gives it, and a walk through all
// 23 stops with the cards open, for both engine types, inside Live or Max and elsewhere, where
// every part, control to press and drawing surface must be found on screen.
#include "platform/HostDetect.h"
#include "plugin/PluginProcessor.h"
#include "state/ScopedSettingsFile.h"
#include "ui/editor/PluginEditor.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace UiTest;

namespace
{
// One row of the walk: the host and the engine type that SetUp puts in place before the editor
// exists. Each test below runs once for each row.
struct WalkCase
{
    // Becomes the end of the generated test's name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    bool live;
    TovrelMode mode;
};

const WalkCase walkCases[] = {
    { "TovrelElsewhere", false, TovrelMode::tovrel },
    { "LfoElsewhere", false, TovrelMode::lfo },
    { "TovrelInLive", true, TovrelMode::tovrel },
    { "LfoInLive", true, TovrelMode::lfo },
};

class GuidedTourInEditor : public ::testing::TestWithParam<WalkCase>
{
protected:
    // The host is forced and the active engine's type set before the editor is built, so the
    // editor starts with both already in place.
    void SetUp() override
    {
        SkinSwitch::resetForTests();
        HostDetect::forceForTests (GetParam().live);
        processor = std::make_unique<TovrelLfoProcessor>();
        auto& c = processor->getController();
        c.setTovrelMode (c.getActiveIndex(), GetParam().mode);
        editor = std::make_unique<PluginEditor> (*processor, *processor);
    }

    // The editor was built on the processor, so it goes first. The forced host is lifted last but
    // one, or the next test would run under this row's host.
    void TearDown() override
    {
        editor.reset();
        processor.reset();
        HostDetect::forceForTests (std::nullopt);
        SkinSwitch::resetForTests();
    }

    // Declared first, so it is destroyed last and outlives the processor and the editor even if
    // TearDown did not reset them.
    ScopedSettingsFile settings;
    std::unique_ptr<TovrelLfoProcessor> processor;
    std::unique_ptr<PluginEditor> editor;
};
} // namespace

TEST_P (GuidedTourInEditor, GivesTheTourTheHostTheTypeAndATypeChange)
{
    auto& tour = editor->tour;
    auto& c = processor->getController();

    ASSERT_TRUE (tour.contextProvider != nullptr);
    EXPECT_EQ (tour.contextProvider(), (TourStops::Context { GetParam().live, GetParam().mode }));

    ASSERT_TRUE (tour.mappedTargetCount != nullptr);
    EXPECT_EQ (tour.mappedTargetCount(), 0) << "nothing mapped yet";

    // The type the row does not have, so the call below is a real change and must add exactly one
    // undo step.
    const auto other = GetParam().mode == TovrelMode::lfo ? TovrelMode::tovrel : TovrelMode::lfo;
    const int steps = c.undoCount();
    ASSERT_TRUE (tour.setEngineMode != nullptr);
    tour.setEngineMode (other);
    EXPECT_EQ (c.getTovrelMode (c.getActiveIndex()), other);
    EXPECT_EQ (c.undoCount(), steps + 1);
    EXPECT_EQ (c.getHistory().undoEntries().back().label, "Change Type");
    // Nothing has ticked since the call, so the card must have been updated within setEngineMode
    // itself.
    EXPECT_EQ (editor->engineCard.mode, other) << "the card shows the new type at once";

    tour.openTour();
    ASSERT_TRUE (tour.onClose != nullptr);
    tour.closeTour();
    EXPECT_FALSE (tour.isVisible());
}

TEST_P (GuidedTourInEditor, FindsEveryPartOfEveryStop)
{
    auto& tour = editor->tour;
    ASSERT_EQ (tour.getBounds(), editor->getCanvas().getLocalBounds());

    tour.openTour();
    ASSERT_EQ (tour.getStops().size(), 23u);
    EXPECT_EQ (tour.getStops()[2].mode, GetParam().mode) << "the active type's tools come first";

    // Gathered over the whole walk and checked once after it, so a single run names every part
    // that was not found.
    juce::StringArray missing;

    for (int i = 0; i < 23; ++i)
    {
        if (i > 0)
        {
            // Stop 0 is already showing after openTour; the other 22 are reached with the key, as
            // a user would.
            ASSERT_TRUE (tour.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
        }

        // Ticks the tour by hand, so the walk needs neither a running message loop nor real time.
        tour.timerCallback();
        ASSERT_EQ (tour.getIndex(), i);
        const auto& stop = tour.currentStop();
        const auto name = juce::String (i + 1) + " " + stop.title + ": ";

        // A stop without a part id has nothing to find; an empty rectangle counts as missing only
        // where an id is given. The two checks below work the same way.
        if (stop.partId.isNotEmpty() && tour.getTargetRect().isEmpty())
            missing.add (name + stop.partId);

        if (stop.pressPart.isNotEmpty() && tour.getPressRect().isEmpty())
            missing.add (name + stop.pressPart);

        if (stop.surfacePart.isNotEmpty() && tour.getSurfaceRect().isEmpty())
            missing.add (name + stop.surfacePart);

        // The stops cover both types, so the walk makes the engine change its type on the way
        // whichever type the row started with.
        if (stop.mode.has_value())
        {
            auto& c = processor->getController();
            EXPECT_EQ (c.getTovrelMode (c.getActiveIndex()), *stop.mode) << name << "the engine takes the stop's type";
        }
    }

    EXPECT_TRUE (missing.isEmpty()) << "not found:\n" << missing.joinIntoString ("\n");

    // The loop ends on the last stop, where Return closes the tour instead of stepping on.
    ASSERT_TRUE (tour.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (tour.isVisible());
}

INSTANTIATE_TEST_SUITE_P (HostsAndTypes, GuidedTourInEditor, ::testing::ValuesIn (walkCases),
                          [] (const ::testing::TestParamInfo<WalkCase>& row) { return std::string (row.param.name); });
