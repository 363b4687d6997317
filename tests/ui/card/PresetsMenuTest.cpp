/*
 * Checks how presets are keyed, listed by section, turned into thumbnail paths and laid out in a
 * popup menu. Presets are built in memory with their drawing written to JSON, so a path test
 * starts from the same kind of shape text a preset carries. The resulting paths are flattened to a
 * list of points, which lets the tests count points and find a sample by its index. Paths lie in a
 * unit square with y pointing down, so a value v is expected at 1 - v.
 */
#include "state/PresetJson.h"
#include "ui/card/PresetsMenu.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace UiTest;

// The section follows from the mode, and its spelling matters: presetsOf compares it exactly.
FactoryLibrary::Preset presetOf (TovrelMode mode, const TovrelDrawing& drawing, const juce::String& name = "Mine")
{
    FactoryLibrary::Preset p;
    p.name = name;
    p.category = "User";
    p.mode = mode;
    p.section = mode == TovrelMode::tovrel ? "Tovrels" : "LFOs";
    p.shape = PresetJson::shapeToJson (mode, drawing);
    return p;
}

// A gesture of n samples along a rising line; strokes start at the given samples.
FactoryLibrary::Preset gestureOf (int n, std::initializer_list<int> strokeStarts = {})
{
    TovrelDrawing d;

    for (int i = 0; i < n; ++i)
    {
        // jmax keeps the divisor at 1 or more, so a single sample gets t = 0 instead of 0 / 0.
        // With n = 1600, sample 10 gets 10 / 1599.
        const float t = (float) i / (float) juce::jmax (1, n - 1);
        // Sample 0 starts a stroke whether or not it is listed, so strokeStarts needs just the
        // later ones.
        d.gesture.append (t, t, i == 0 || std::find (strokeStarts.begin(), strokeStarts.end(), i) != strokeStarts.end());
    }

    return presetOf (TovrelMode::tovrel, d);
}

struct PathElement
{
    bool startsSubPath;
    juce::Point<float> at;
};

std::vector<PathElement> elementsOf (const juce::Path& path)
{
    std::vector<PathElement> out;

    // Moves and lines carry their end point in x1, y1. Other element types are skipped, so the
    // sizes checked below are counts of drawn points.
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            out.push_back ({ it.elementType == juce::Path::Iterator::startNewSubPath, { it.x1, it.y1 } });

    return out;
}

int subPathsOf (const juce::Path& path)
{
    int n = 0;

    for (const auto& e : elementsOf (path))
        n += e.startsSubPath ? 1 : 0;

    return n;
}
} // namespace

TEST (PresetsMenuTest, KeysMatchOnCategoryAndNameOnly)
{
    ASSERT_FALSE (FactoryLibrary::presets().empty());
    const auto& factory = FactoryLibrary::presets().front();

    // The twin has another shape than the factory preset, so equal keys show that the shape plays
    // no part.
    auto twin = gestureOf (10);
    twin.name = factory.name;
    twin.category = factory.category;
    EXPECT_EQ (PresetsMenu::keyOf (twin), PresetsMenu::keyOf (factory));
    EXPECT_EQ (PresetsMenu::keyOf (factory), factory.category + "/" + factory.name);

    twin.category = "User";
    EXPECT_NE (PresetsMenu::keyOf (twin), PresetsMenu::keyOf (factory));

    twin.category = factory.category;
    // The added x makes the name differ even if the factory name is already in capitals.
    twin.name = factory.name.toUpperCase() + "x";
    EXPECT_NE (PresetsMenu::keyOf (twin), PresetsMenu::keyOf (factory));
}

TEST (PresetsMenuTest, FactoryPresetsOfASectionComeBeforeTheUsersInTheirOrder)
{
    // The LFO stands between the two Tovrels, so the expected list must skip index 1 and still
    // keep 0 before 2.
    const std::vector<FactoryLibrary::Preset> user { gestureOf (5), presetOf (TovrelMode::lfo, {}, "Wave"), gestureOf (7) };

    const auto list = PresetsMenu::presetsOf (user, "Tovrels");
    std::vector<const FactoryLibrary::Preset*> expected;

    for (const auto& p : FactoryLibrary::presets())
        if (p.section == "Tovrels")
            expected.push_back (&p);

    ASSERT_FALSE (expected.empty());
    expected.push_back (&user[0]);
    expected.push_back (&user[2]);
    // This compares pointers, not contents: the list refers to the library's and the caller's own
    // presets, so user must outlive it.
    EXPECT_EQ (list, expected);

    EXPECT_TRUE (PresetsMenu::presetsOf (user, "Pads").empty());
    EXPECT_TRUE (PresetsMenu::presetsOf (user, "tovrels").empty()) << "sections compare exactly";
}

TEST (PresetsMenuTest, AShapeThatDoesNotReadGivesAnEmptyPathAndABlankThumbnail)
{
    auto broken = gestureOf (10);
    broken.shape = "{ \"format\": \"something else\" }";
    EXPECT_TRUE (PresetsMenu::unitPath (broken).isEmpty());
    // A readable shape with no samples also ends in an empty path.
    EXPECT_TRUE (PresetsMenu::unitPath (gestureOf (0)).isEmpty());

    auto img = image (16, 16, juce::Colours::black);
    juce::Graphics g (img);
    PresetsMenu::thumbnail (broken) (g, { 0.0f, 0.0f, 16.0f, 16.0f }, juce::Colours::white);
    EXPECT_FALSE (hasInk (img, img.getBounds(), juce::Colours::black));

    // The image is still plain black from the check above, so ink found now comes from this second
    // thumbnail.
    PresetsMenu::thumbnail (gestureOf (10)) (g, { 0.0f, 0.0f, 16.0f, 16.0f }, juce::Colours::white);
    EXPECT_TRUE (hasInk (img, img.getBounds(), juce::Colours::black));
}

TEST (PresetsMenuTest, AnLfoIsDrawnAs161PointsOfItsCycleYDown)
{
    TovrelDrawing d;
    // The wave rises to 1 at half the cycle. With 161 points there are 160 steps, so index 80 is
    // 80 / 160 = 0.5, and its y is 1 - 1 = 0.
    d.wave.setPoints ({ { 0.0, 0.0, 0.0 }, { 0.5, 1.0, 0.0 } });
    const auto elements = elementsOf (PresetsMenu::unitPath (presetOf (TovrelMode::lfo, d)));

    ASSERT_EQ (elements.size(), 161u);
    EXPECT_TRUE (elements.front().startsSubPath);
    EXPECT_EQ (subPathsOf (PresetsMenu::unitPath (presetOf (TovrelMode::lfo, d))), 1);
    EXPECT_FLOAT_EQ (elements.front().at.x, 0.0f);
    EXPECT_FLOAT_EQ (elements.back().at.x, 1.0f);
    EXPECT_NEAR (elements.front().at.y, 1.0f - d.wave.evaluate (0.0), 1.0e-6);
    EXPECT_NEAR (elements[80].at.y, 0.0f, 1.0e-6) << "the peak at half the cycle is at the top";

    // A wave with no points is flat at 0.5.
    const auto flat = elementsOf (PresetsMenu::unitPath (presetOf (TovrelMode::lfo, {})));
    ASSERT_EQ (flat.size(), 161u);
    EXPECT_FLOAT_EQ (flat[40].at.y, 0.5f);
}

TEST (PresetsMenuTest, LongGesturesAreThinnedToAbout160Samples)
{
    struct Case
    {
        int samples, drawn;
    };

    // 1600 samples taken in steps of ten give 0 to 1590, which is 160 points; 1601 adds sample
    // 1600 and gives 161. Short gestures keep all their samples.
    for (const auto c : { Case { 100, 100 }, Case { 1600, 160 }, Case { 1601, 161 }, Case { 1, 1 } })
    {
        SCOPED_TRACE (c.samples);
        const auto elements = elementsOf (PresetsMenu::unitPath (gestureOf (c.samples)));
        ASSERT_EQ ((int) elements.size(), c.drawn);

        if (c.samples == 1600)
        {
            // Every tenth: sample 10 is the second point drawn, sample 1590 the last.
            const float t10 = 10.0f / 1599.0f;
            EXPECT_NEAR (elements[1].at.x, t10, 1.0e-6);
            EXPECT_NEAR (elements[1].at.y, 1.0f - t10, 1.0e-6);
            EXPECT_NEAR (elements.back().at.x, 1590.0f / 1599.0f, 1.0e-6);
        }
    }
}

TEST (PresetsMenuTest, EveryStrokeStartsItsOwnSubPathEvenOnASkippedSample)
{
    struct Case
    {
        const char* name;
        int samples;
        std::initializer_list<int> starts;
        int subPaths;
    };

    // Starts at 801 and 805 both fall between the drawn samples 800 and 810, so they merge into
    // one break and give two sub-paths. At 100 samples nothing is skipped, so 50 and 51 each
    // count.
    const Case cases[] {
        { "one stroke", 1600, {}, 1 },
        { "a start on a drawn sample", 1600, { 800 }, 2 },
        { "a start on a skipped sample", 1600, { 805 }, 2 },
        { "two starts between drawn samples", 1600, { 801, 805 }, 2 },
        { "every sample drawn", 100, { 50, 51 }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (subPathsOf (PresetsMenu::unitPath (gestureOf (c.samples, c.starts))), c.subPaths);
    }

    // The skipped start breaks the line at the next sample drawn, 810.
    const auto elements = elementsOf (PresetsMenu::unitPath (gestureOf (1600, { 805 })));
    ASSERT_EQ (elements.size(), 160u);
    // Index 81 is sample 810 and index 80 is sample 800.
    EXPECT_TRUE (elements[81].startsSubPath);
    EXPECT_FALSE (elements[80].startsSubPath);
}

TEST (PresetsMenuTest, TheMenuHasASubmenuPerFactoryCategoryThenTheUsersOwn)
{
    const std::vector<FactoryLibrary::Preset> user { presetOf (TovrelMode::lfo, {}, "Wave") };
    juce::PopupMenu menu;
    PresetsMenu::build (menu, user);

    juce::StringArray lines;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.subMenu != nullptr)
        {
            juce::StringArray inside;

            for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
                inside.add (juce::String (sub.getItem().itemID) + (sub.getItem().isEnabled ? "" : " off"));

            // A submenu becomes its title with its item IDs, a plain line becomes its text in
            // brackets, so the whole menu can be compared as strings.
            lines.add (item.text + ": " + inside.joinIntoString (","));
        }
        else
        {
            lines.add ("[" + item.text + "]");
        }
    }

    EXPECT_EQ (lines[0], "[Tovrels]");
    EXPECT_EQ (lines[1], "Orbits: 1,2,3,4,5,6,7,8");
    EXPECT_EQ (lines[7], "[LFOs]");
    EXPECT_EQ (lines.size(), 17);
    EXPECT_EQ (lines[14], "[User]");
    // With no user Tovrel the submenu holds a disabled placeholder with ID -1. The first user
    // preset gets 10000, well above the factory IDs that count from 1.
    EXPECT_EQ (lines[15], "Tovrels: -1 off");
    EXPECT_EQ (lines[16], "LFOs: 10000");

    juce::StringArray tovrelCategories;

    for (int i = 1; i <= 6; ++i)
        tovrelCategories.add (lines[i].upToFirstOccurrenceOf (":", false, false));

    EXPECT_EQ (tovrelCategories.joinIntoString (","), "Orbits,Pulses,Drifts,Builds,Hand-drawn,Sequences");
}
