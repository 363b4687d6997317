/*
 * Pins down the header's geometry to the pixel. The plain tests call HeaderLayout::compute with a
 * width, a height and a wordmark width, so no component or font is involved; the fixture test then
 * holds the real header's bounds against the same function. The brand and the tools follow on from
 * the left and move with the wordmark, while the slots, files, save and the end of the presets
 * group keep their places on the right.
 */
#include "HeaderFixture.h"

#include "ui/header/HeaderLayout.h"

#include <gtest/gtest.h>

namespace
{
using R = juce::Rectangle<int>;

// The y values hold for a bar 44 high: (44 - 26) / 2 = 9 for a button and (44 - 20) / 2 = 12 for a
// divider.
R icon (int x) { return { x, 9, 26, 26 }; }
R divider (int x) { return { x, 12, 1, 20 }; }

// The parts whose place does not depend on the wordmark's width.
void expectRightHandOfWorkedExample (const HeaderLayout::Bounds& b)
{
    // A step of 30 is a 26 px button and a 4 px gap. The last slot starts at 624 + 210 = 834 and
    // ends at 860, 10 px short of the bar's edge.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (b.slots[(size_t) i], icon (624 + 30 * i)) << "slot " << i + 1;

    EXPECT_EQ (b.files, icon (588));
    EXPECT_EQ (b.separator3, divider (579));
    EXPECT_EQ (b.save, icon (545));
    EXPECT_EQ (b.random.getRight(), 537) << "the presets group ends 8 px left of save";
}
} // namespace

TEST (HeaderLayout, WorkedExampleAt870By44)
{
    const auto b = HeaderLayout::compute (870, 44, 70);

    EXPECT_EQ (b.logoPlate, juce::Rectangle<float> (8.0f, 9.0f, 26.0f, 26.0f));
    // The plate ends at 34, then come 4 px of gap and the 70 px wordmark plus 2, which ends at
    // 110. Undo follows 24 px later, at 134.
    EXPECT_EQ (b.wordmarkArea, R (38, 0, 72, 44));
    EXPECT_EQ (b.logoButton, R (8, 0, 102, 44)) << "the plate and the wordmark under one button";
    EXPECT_EQ (b.undo, icon (134));
    EXPECT_EQ (b.redo, icon (164));
    EXPECT_EQ (b.separator1, divider (198));
    EXPECT_EQ (b.copy, icon (207));
    EXPECT_EQ (b.paste, icon (237));
    EXPECT_EQ (b.separator2, divider (271));
    EXPECT_EQ (b.keyboard, icon (280));
    EXPECT_EQ (b.question, icon (310));

    EXPECT_EQ (b.back, R (348, 9, 18, 26));
    // The group fills 348 to 537 exactly: 18 + 2 + 123 + 2 + 18 + 2 + 24 = 189.
    EXPECT_EQ (b.presets, R (368, 9, 123, 26));
    EXPECT_EQ (b.next, R (493, 9, 18, 26));
    EXPECT_EQ (b.random, R (513, 9, 24, 26));

    expectRightHandOfWorkedExample (b);
}

TEST (HeaderLayout, RightHandDoesNotDependOnTheWordmark)
{
    for (const int m : { 0, 40, 70, 120 })
    {
        SCOPED_TRACE (m);
        const auto b = HeaderLayout::compute (870, 44, m);
        expectRightHandOfWorkedExample (b);
        EXPECT_EQ (b.wordmarkArea.getWidth(), m + 2) << "32 px of the brand go to the plate and its gaps";
        EXPECT_EQ (b.undo.getX(), b.wordmarkArea.getRight() + 24);
        // The tight case is 120: with the tools spaced as in the worked example, question ends at
        // 386, which leaves 151 px up to the group's fixed end at 537.
        EXPECT_GE (b.back.getX(), b.question.getRight()) << "the group never reaches into the tools";
    }
}

TEST (HeaderLayout, NarrowBarsShrinkWithoutFailing)
{
    // 16 and 17 lie on either side of the width below which no free run is left. Zero and negative
    // widths must give a result as well.
    for (const int w : { -5, 0, 1, 16, 17, 60, 200, 400 })
    {
        SCOPED_TRACE (w);
        const auto b = HeaderLayout::compute (w, 44, 70);

        // Eight buttons of 26 px need 208 px, so on a bar of 200 or less they overlap rather than
        // shrink.
        for (const auto& r : { b.undo, b.redo, b.copy, b.paste, b.keyboard, b.question, b.save, b.files })
            EXPECT_EQ (r.getWidth(), 26) << "icon buttons keep their size";

        for (const auto& r : { b.back, b.presets, b.next, b.random, b.wordmarkArea })
            EXPECT_GE (r.getWidth(), 0);

        if (w < 17)
        {
            // An empty free run: every slice is empty, so everything piles up at the left edge.
            EXPECT_TRUE (b.wordmarkArea.isEmpty());
            // -5 is 8 - 13: a 26 px button centred on an empty slice at the left margin of 8
            // reaches 13 px to either side.
            EXPECT_EQ (b.logoButton, R (-5, 9, 26, 26));
            EXPECT_EQ (b.undo.getX(), -5);
            EXPECT_EQ (b.slots[7].getX(), -3);
            EXPECT_EQ (b.presets.getWidth(), 0);
        }
    }
}

TEST (HeaderLayout, ShortBarCentresButtonsVertically)
{
    const auto b = HeaderLayout::compute (870, 10, 70);
    // A button taller than the bar sticks out evenly, from -8 to 18 on a bar of 10. The divider
    // gives (10 - 20) / 2 = -5.
    EXPECT_EQ (b.undo.getY(), -8) << "(10 - 26) / 2 rounds toward zero";
    EXPECT_EQ (b.slots[0].getY(), -8);
    EXPECT_EQ (b.separator1.getY(), -5);
}

// A suite name of its own, since GoogleTest does not let TEST and TEST_F share one.
class HeaderBarLayoutTest : public HeaderFixture
{
};

TEST_F (HeaderBarLayoutTest, RealFontsKeepTheRightHandOfTheWorkedExample)
{
    // The width comes from the real font, so the left-hand places cannot be written as fixed
    // numbers and are compared with compute for the same width.
    const int m = HeaderBar::wordmarkWidth();
    EXPECT_GT (m, 30) << "the wordmark is measured in the embedded display face";
    EXPECT_LT (m, 120);

    // Gathers the real bounds into one value to compare at once. A field added to Bounds must be
    // copied here too, or its default value is compared.
    HeaderLayout::Bounds shown;
    shown.logoPlate = header.logoPlate;
    shown.wordmarkArea = header.wordmarkArea;
    shown.logoButton = header.logoButton.getBounds();
    shown.undo = header.undoButton.getBounds();
    shown.redo = header.redoButton.getBounds();
    shown.copy = header.copyButton.getBounds();
    shown.paste = header.pasteButton.getBounds();
    shown.keyboard = header.keyboardButton.getBounds();
    shown.question = header.questionButton.getBounds();
    shown.separator1 = header.separator1;
    shown.separator2 = header.separator2;
    shown.separator3 = header.separator3;
    shown.back = header.backButton.getBounds();
    shown.presets = header.presetsButton.getBounds();
    shown.next = header.nextButton.getBounds();
    shown.random = header.randomButton.getBounds();
    shown.save = header.saveButton.getBounds();
    shown.files = header.filesButton.getBounds();

    for (int i = 0; i < 8; ++i)
        shown.slots[(size_t) i] = slot (i).getBounds();

    EXPECT_EQ (shown, HeaderLayout::compute (870, 44, m)) << "resized places every control by the rule";
    expectRightHandOfWorkedExample (shown);
    EXPECT_EQ (header.presetsWell, shown.presets);
}
