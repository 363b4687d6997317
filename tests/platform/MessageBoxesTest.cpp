/*
 * Replaces the presenter behind MessageBoxes so that no real dialog opens. The fixture records the
 * options of each box and holds its callback, which lets a test inspect the box first and then
 * play the user by calling pending with a result.
 */
#include "platform/MessageBoxes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Stands in for the screen: keeps every box shown and the callback of the last one.
class MessageBoxesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageBoxes::setPresenterForTests ([this] (const juce::MessageBoxOptions& options, MessageBoxes::ResultCallback onResult)
                                            {
                                                shown.push_back (options);
                                                // Overwritten by each box, so a test that shows two
                                                // can answer only the second.
                                                pending = std::move (onResult);
                                            });
    }

    // The presenter captures this fixture, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { MessageBoxes::setPresenterForTests ({}); }

    std::vector<juce::MessageBoxOptions> shown;
    MessageBoxes::ResultCallback pending;
};
} // namespace

TEST_F (MessageBoxesTest, PresenterSeesTheBoxAndAnswersForTheUser)
{
    // -1 is a value the test never sends, so it shows that the callback hasn't run yet.
    int answered = -1;
    MessageBoxes::showAsync (juce::MessageBoxOptions()
                                 .withIconType (juce::MessageBoxIconType::WarningIcon)
                                 .withTitle ("Empty page 3?")
                                 .withMessage ("Gone for good.")
                                 .withButton ("Empty")
                                 .withButton ("Cancel"),
                             [&answered] (int result) { answered = result; });

    // Asserts rather than expects, because the lines below index shown[0].
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].getTitle(), "Empty page 3?");
    EXPECT_EQ (shown[0].getNumButtons(), 2);
    EXPECT_EQ (shown[0].getButtonText (0), "Empty");
    EXPECT_EQ (answered, -1) << "nothing is answered until the user presses a button";

    ASSERT_TRUE (pending != nullptr);
    pending (1);
    EXPECT_EQ (answered, 1);
}

TEST_F (MessageBoxesTest, AlertHasOneButtonAndNeedsNoAnswer)
{
    MessageBoxes::showAlert (juce::MessageBoxIconType::WarningIcon, "Import failed", "Not valid JSON: line 1", nullptr);

    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].getIconType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (shown[0].getTitle(), "Import failed");
    EXPECT_EQ (shown[0].getMessage(), "Not valid JSON: line 1");
    EXPECT_EQ (shown[0].getNumButtons(), 1);
    EXPECT_EQ (shown[0].getButtonText (0), "OK");
    // The size check above proves the presenter ran, so this null is what showAlert handed over,
    // not just the member's initial state.
    EXPECT_TRUE (pending == nullptr) << "nobody waits for an alert to close";
}
