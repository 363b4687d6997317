/*
 * Covers a pasteboard that stores text together with a marker saying which kind of content it is.
 * Each write replaces both, so a marker vouches only for the latest write. The fixture switches to
 * the in-memory form before each test and leaves it afterwards, which also discards the content,
 * so tests can't see each other's text.
 */
#include "platform/Pasteboard.h"

#include <gtest/gtest.h>

namespace
{
// Every test here runs on the in-memory pasteboard: the machine's own clipboard is never touched.
class PasteboardTest : public ::testing::Test
{
protected:
    void SetUp() override { Pasteboard::useMemoryForTests (true); }
    void TearDown() override { Pasteboard::useMemoryForTests (false); }
};
} // namespace

TEST_F (PasteboardTest, StartsEmptyWithoutMarkers)
{
    EXPECT_TRUE (Pasteboard::readText().isEmpty());
    EXPECT_FALSE (Pasteboard::hasMarker (Pasteboard::drawingMarker));
    EXPECT_FALSE (Pasteboard::hasMarker (Pasteboard::selectionMarker));
}

TEST_F (PasteboardTest, WriteKeepsTextAndOnlyItsOwnMarker)
{
    Pasteboard::writeText ("{\"a\":1}", Pasteboard::drawingMarker);

    EXPECT_EQ (Pasteboard::readText(), "{\"a\":1}");
    EXPECT_TRUE (Pasteboard::hasMarker (Pasteboard::drawingMarker));
    EXPECT_FALSE (Pasteboard::hasMarker (Pasteboard::selectionMarker)) << "the two clipboards never answer for each other";
    EXPECT_FALSE (Pasteboard::hasMarker ({})) << "an empty marker is never present";

    // Writes over the first content without clearing it, to show that the old marker goes with the
    // old text.
    Pasteboard::writeText ("[1,2]", Pasteboard::selectionMarker);
    EXPECT_EQ (Pasteboard::readText(), "[1,2]");
    EXPECT_FALSE (Pasteboard::hasMarker (Pasteboard::drawingMarker)) << "a write replaces the whole pasteboard";
    EXPECT_TRUE (Pasteboard::hasMarker (Pasteboard::selectionMarker));
}

TEST_F (PasteboardTest, AnotherProgramsCopyDropsTheMarker)
{
    Pasteboard::writeText ("shape", Pasteboard::drawingMarker);
    // Uses identical text on purpose: the marker must depend on who wrote last, not on comparing
    // content.
    Pasteboard::writeForeignTextForTests ("shape");

    EXPECT_EQ (Pasteboard::readText(), "shape");
    EXPECT_FALSE (Pasteboard::hasMarker (Pasteboard::drawingMarker)) << "even the same text, written by someone else";
}

TEST_F (PasteboardTest, LeavingTheMemoryFormForgetsIt)
{
    Pasteboard::writeText ("kept only in memory", Pasteboard::drawingMarker);
    // Off and on again within one test, since the forgetting is what gives the other tests their
    // empty start.
    Pasteboard::useMemoryForTests (false);
    Pasteboard::useMemoryForTests (true);

    EXPECT_TRUE (Pasteboard::readText().isEmpty());
    EXPECT_FALSE (Pasteboard::hasMarker (Pasteboard::drawingMarker));
}

// Needs no fixture, as it reads only the two constants and never opens a pasteboard.
TEST (PasteboardMarkers, AreDistinctReverseDomainNames)
{
    const juce::String drawing (Pasteboard::drawingMarker), selection (Pasteboard::selectionMarker);
    EXPECT_NE (drawing, selection);

    for (const auto& marker : { drawing, selection })
    {
        SCOPED_TRACE (marker.toStdString());
        // At least three parts between dots, as in com.example.thing.
        EXPECT_GE (juce::StringArray::fromTokens (marker, ".", {}).size(), 3);
        EXPECT_FALSE (marker.containsAnyOf (" /:"));
    }
}
