/*
 * Checks the list of 23 tutorial stops that TourStops::all builds from a context: whether the host
 * is Live or Max, and whether the engine is a Tovrel or an LFO. The parameterised tests run over
 * all four combinations and check rules that hold within one list. The plain tests compare lists
 * with each other, to pin which stops may change with the type and which with the host. Code
 * indexes stops from 0, while rangeOf and the failure messages count from 1, so stops[19] is stop
 * 20.
 */
#include "ui/editor/TourStops.h"

#include <gtest/gtest.h>

using TourStops::Task;

namespace
{
struct ContextCase
{
    // Becomes the suffix of the generated test name, so it must be unique and use only characters
    // GoogleTest accepts there.
    const char* name;
    TourStops::Context context;
};

// Both hosts times both types, which covers every valid context.
const ContextCase contexts[] = {
    { "TovrelElsewhere", { false, TovrelMode::tovrel } },
    { "LfoElsewhere", { false, TovrelMode::lfo } },
    { "TovrelInLive", { true, TovrelMode::tovrel } },
    { "LfoInLive", { true, TovrelMode::lfo } },
};

// Empty on purpose: it only binds the parameter type that TEST_P reads through GetParam().
class TourStopsInContext : public ::testing::TestWithParam<ContextCase>
{
};

std::vector<juce::String> titlesOf (const std::vector<TourStops::Stop>& stops)
{
    std::vector<juce::String> titles;
    for (const auto& stop : stops)
        titles.push_back (stop.title);
    return titles;
}

// The 1-based stop numbers of each tool group.
std::pair<int, int> rangeOf (const std::vector<TourStops::Stop>& stops, TovrelMode mode)
{
    // 0 means not found yet, which is free to use because stop numbers start at 1. A mode with no
    // stops gives { 0, 0 }.
    int first = 0, last = 0;
    for (int i = 0; i < (int) stops.size(); ++i)
    {
        if (stops[(size_t) i].mode == mode)
        {
            // Only the first match sets the start, while each later match moves the end. LFO stops
            // at indexes 10 to 15 give { 11, 16 }. Just the two ends are kept; the order between
            // them is pinned by the titles test.
            if (first == 0)
                first = i + 1;
            last = i + 1;
        }
    }
    return { first, last };
}
} // namespace

TEST_P (TourStopsInContext, HoldTwentyThreeStopsWithTheContextsToolsFirst)
{
    const auto& context = GetParam().context;
    const auto stops = TourStops::all (context);
    // Asserted, not expected, because the fixed indexes below would read past the end of a shorter
    // list.
    ASSERT_EQ (stops.size(), 23u);

    const bool lfo = context.mode == TovrelMode::lfo;
    // There are seven Tovrel tools and six LFO tools. The context's own group starts at stop 3,
    // one stop for switching type follows, and the other group ends at 16 either way: 3 to 9 then
    // 11 to 16, or 3 to 8 then 10 to 16.
    EXPECT_EQ (rangeOf (stops, TovrelMode::tovrel), lfo ? std::make_pair (10, 16) : std::make_pair (3, 9));
    EXPECT_EQ (rangeOf (stops, TovrelMode::lfo), lfo ? std::make_pair (3, 8) : std::make_pair (11, 16));

    // The switch stop sits right after the first group: index 8 after six LFO tools, index 9 after
    // seven Tovrel tools.
    const auto& switchStop = stops[lfo ? 8 : 9];
    EXPECT_EQ (switchStop.title, "Tovrel or LFO");
    EXPECT_EQ (switchStop.task, Task::switchType);
    // Having no mode keeps this stop out of both ranges above, although it stands between them.
    EXPECT_FALSE (switchStop.mode.has_value());
    // The prompt names the type to switch to, which is the opposite of the context's own.
    EXPECT_EQ (switchStop.tryLine, lfo ? "Try it: right-click this engine's number and pick Tovrel."
                                       : "Try it: right-click this engine's number and pick LFO.");
    EXPECT_EQ (switchStop.doneLine, lfo ? "Now it's a Tovrel. Next: its tools." : "Now it's an LFO. Next: its tools.");

    for (const auto& stop : stops)
    {
        SCOPED_TRACE (stop.title);
        // A mode is what marks a stop as a tool stop. Comparing the other fields with this flag
        // checks both directions: tool stops have them, and other stops do not.
        const bool isTool = stop.mode.has_value();
        EXPECT_EQ (stop.partId == "tour.tools", isTool);
        EXPECT_EQ (! stop.section.isEmpty(), isTool);

        if (isTool)
        {
            EXPECT_EQ (stop.section, *stop.mode == TovrelMode::lfo ? "LFO tools" : "Tovrel tools");
            EXPECT_EQ (stop.surfacePart, "tour.surface");
            EXPECT_TRUE (stop.pressPart.startsWith ("tour.tools."));
            EXPECT_TRUE (stop.task == Task::drawWithTool || stop.task == Task::changeDrawing);
        }

        // Every prompt starts the same way and comes with its done line.
        EXPECT_EQ (stop.task != Task::none, stop.tryLine.startsWith ("Try it: "));
        EXPECT_EQ (stop.task != Task::none, ! stop.doneLine.isEmpty());
        EXPECT_FALSE (stop.body.isEmpty());
    }

    // Welcome is the only stop without a part.
    EXPECT_TRUE (stops[0].partId.isEmpty());
    EXPECT_EQ (stops[0].task, Task::none);
    // The count, together with the check on stops[0], shows that no later stop lacks a part.
    EXPECT_EQ (std::count_if (stops.begin(), stops.end(), [] (const auto& s) { return s.partId.isEmpty(); }), 1);

    // Builds the list a second time and compares it stop by stop, so the result must depend on the
    // context alone.
    EXPECT_EQ (TourStops::all (context), stops) << "equal contexts give equal lists";
}

TEST_P (TourStopsInContext, MappingAsksForAMapOnlyInLiveOrMax)
{
    const auto& context = GetParam().context;
    // Index 20 is stop 21. It lies after both tool groups, so its place is the same for either
    // type.
    const auto mapping = TourStops::all (context)[20];
    EXPECT_EQ (mapping.title, "Mapping");
    EXPECT_EQ (mapping.partId, "tour.lanes.mapping");

    if (context.inLiveOrMax)
    {
        // Where a parameter can be mapped, the stop has a task and a part to press; elsewhere it
        // only explains, so both are absent.
        EXPECT_EQ (mapping.task, Task::mapParameter);
        EXPECT_EQ (mapping.pressPart, "tour.lanes.mapping.first");
        EXPECT_TRUE (mapping.body.startsWith ("Click a lane's Map"));
    }
    else
    {
        EXPECT_EQ (mapping.task, Task::none);
        EXPECT_TRUE (mapping.pressPart.isEmpty());
        EXPECT_TRUE (mapping.body.startsWith ("Each lane sends its CC"));
    }
}

// Without the name function the tests would be numbered; this ends them in names such as
// LfoInLive.
INSTANTIATE_TEST_SUITE_P (Contexts, TourStopsInContext, ::testing::ValuesIn (contexts),
                          [] (const ::testing::TestParamInfo<ContextCase>& row) { return std::string (row.param.name); });

TEST (TourStops, ShareTheOpeningAndClosingStopsAcrossTypes)
{
    for (const bool live : { false, true })
    {
        SCOPED_TRACE (live ? "Live" : "elsewhere");
        const auto tovrel = TourStops::all ({ live, TovrelMode::tovrel });
        const auto lfo = TourStops::all ({ live, TovrelMode::lfo });

        // Two opening stops and seven closing ones. Indexes 2 to 15 hold the tool groups and the
        // switch stop, whose order follows the type.
        for (const size_t i : { 0u, 1u, 16u, 17u, 18u, 19u, 20u, 21u, 22u })
            EXPECT_EQ (tovrel[i], lfo[i]) << "stop " << i + 1;

        EXPECT_NE (tovrel, lfo);
    }

    // Outside the tool groups and the switch-type stop, only the lanes and mapping stops follow
    // the host.
    const auto here = TourStops::all ({ false, TovrelMode::tovrel });
    const auto live = TourStops::all ({ true, TovrelMode::tovrel });
    // Works in both directions: stops 20 and 21 must differ between hosts, and each other stop
    // must be equal.
    for (size_t i = 0; i < here.size(); ++i)
        EXPECT_EQ (here[i] == live[i], i != 19 && i != 20) << "stop " << i + 1;
}

TEST (TourStops, TitlesFollowTheTourOrder)
{
    // "Mirror and Grid" appears twice, as stops 9 and 16, once for each tool group, so a title
    // alone does not identify a stop.
    const std::vector<juce::String> tovrelFirst {
        "Welcome to tovreLFO", "Engines", "Draw", "Lines and bends", "Erase", "Shapes", "Select", "Edit",
        "Mirror and Grid", "Tovrel or LFO", "Pencil", "Step", "Points and curves", "Templates", "Select and Edit",
        "Mirror and Grid", "Dice and Morph", "Timing", "Retrigger", "Lanes", "Mapping", "Presets and pages",
        "That's the tutorial",
    };
    EXPECT_EQ (titlesOf (TourStops::all ({ false, TovrelMode::tovrel })), tovrelFirst);

    // The same titles with the two groups swapped around the switch stop, which moves from 10 to 9
    // because the LFO group is one stop shorter.
    const std::vector<juce::String> lfoFirst {
        "Welcome to tovreLFO", "Engines", "Pencil", "Step", "Points and curves", "Templates", "Select and Edit",
        "Mirror and Grid", "Tovrel or LFO", "Draw", "Lines and bends", "Erase", "Shapes", "Select", "Edit",
        "Mirror and Grid", "Dice and Morph", "Timing", "Retrigger", "Lanes", "Mapping", "Presets and pages",
        "That's the tutorial",
    };
    EXPECT_EQ (titlesOf (TourStops::all ({ true, TovrelMode::lfo })), lfoFirst);

    // An out-of-range type reads as Tovrel.
    EXPECT_EQ (TourStops::all ({ false, static_cast<TovrelMode> (7) }), TourStops::all ({ false, TovrelMode::tovrel }));
}

TEST (TourStops, LanesBodyNamesWhatTheHostUses)
{
    // Index 19 is the lanes stop. Its text follows the host only, so using different types in the
    // two checks does not affect the result.
    EXPECT_EQ (TourStops::all ({ false, TovrelMode::tovrel })[19].body,
               "Each of the four lanes turns an engine's movement into a MIDI CC. Eng picks the engine, Source reads "
               "its X, Y or X&Y, and Ch and CC set the channel and CC number it sends on. Min and Max set the range, "
               "Amount how much of it is used. Clock, Direction and Smooth change how the lane plays.");
    EXPECT_EQ (TourStops::all ({ true, TovrelMode::lfo })[19].body,
               "Each of the four lanes turns an engine's movement into a parameter's. Eng picks the engine, Source "
               "reads its X, Y or X&Y, and Map links the lane to a parameter in Live. Min and Max set the range, "
               "Amount how much of it is used. Clock, Direction and Smooth change how the lane plays.");
}

TEST (TourStops, StopsDifferInAnyFieldAndInTheModeAsAnOptional)
{
    // toolStop derives the part and the section from its mode, so callers pass only what differs
    // between tools.
    const auto base = TourStops::toolStop (TovrelMode::lfo, "tour.tools.step", "Step", "b", "Try it: t", "d",
                                           Task::drawWithTool);
    EXPECT_EQ (base.partId, "tour.tools");
    EXPECT_EQ (base.section, "LFO tools");

    auto other = base;
    other.mode.reset();
    EXPECT_NE (base, other) << "a present mode against an absent one";
    other.mode = TovrelMode::tovrel;
    EXPECT_NE (base, other);

    // Two absent modes compare equal, as empty optionals do; otherwise stops outside the tool
    // groups could never match.
    auto noneA = base, noneB = base;
    noneA.mode.reset();
    noneB.mode.reset();
    EXPECT_EQ (noneA, noneB);

    // Starts again from base so that the task is the only difference; the mode changed above would
    // make the stops unequal anyway.
    other = base;
    other.task = Task::changeDrawing;
    EXPECT_NE (base, other);

    // No press part gives none.
    EXPECT_TRUE (TourStops::toolStop (TovrelMode::tovrel, {}, "T", "b", "Try it: t", "d", Task::drawWithTool)
                     .pressPart.isEmpty());
}
