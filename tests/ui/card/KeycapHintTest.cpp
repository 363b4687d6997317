#include "ui/card/KeycapHint.h"
#include "ui/style/Theme.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace UiTest;
using Segment = KeycapHint::Segment;

TEST (KeycapHint, TitleSpeaksTheKeysAndAnEqualLineDoesNotRepaint)
{
    KeycapHint hint;
    hint.setBounds (0, 0, 400, 16);
    hint.setVisible (true);
    hint.setLine ({ { {}, "Drag to select" },
                    { { KeycapHint::option() }, "straight line" },
                    { { KeycapHint::shift(), "H" }, "flip" },
                    { { KeycapHint::deleteKey() }, {} },
                    { { KeycapHint::escape() }, "deselect", true },
                    { { KeycapHint::command(), "R" }, "reverse" },
                    { {}, "  " } });
    EXPECT_EQ (hint.getTitle(),
               "Drag to select. Option straight line. Shift H flip. Delete. Esc deselect. Command R reverse");

    RepaintCount repaints (hint);
    hint.setLine (hint.getLine());
    hint.setLine ({ { {}, "Drag to select" }, { { KeycapHint::option() }, "straight line" },
                    { { KeycapHint::shift(), "H" }, "flip" }, { { KeycapHint::deleteKey() }, {} },
                    { { KeycapHint::escape() }, "deselect", false }, // only the colour differs
                    { { KeycapHint::command(), "R" }, "reverse" } });
    EXPECT_EQ (repaints.get(), 0);
    hint.setLine ({ { {}, "Other" } });
    EXPECT_EQ (hint.getTitle(), "Other");
    EXPECT_GT (repaints.get(), 0);
}

TEST (KeycapHint, TrailingSegmentsDropWholeAndTheFirstAlwaysShows)
{
    const std::vector<Segment> line { { {}, "Drag to draw" }, { { KeycapHint::option() }, "straight line" },
                                      { { "H", "F" }, "flip" } };
    const float first = KeycapHint::segmentWidth (line[0]);
    const float second = KeycapHint::segmentWidth (line[1]);
    const float both = 2.0f + first + 10.0f + second;

    struct Row
    {
        const char* name;
        float width;
        size_t shown;
    };
    for (const auto& row : { Row { "all fit", 1000.0f, 3 }, Row { "exactly two", both, 2 },
                             Row { "a pixel short of two", both - 1.0f, 1 }, Row { "tiny", 5.0f, 1 },
                             Row { "none", 0.0f, 1 } })
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (KeycapHint::fittedCount (line, row.width), row.shown);
    }
    EXPECT_EQ (KeycapHint::fittedCount ({}, 100.0f), 0u);

    // A cap takes its width and 4 px; a segment of caps only gives the last 4 px back.
    EXPECT_GT (KeycapHint::segmentWidth (line[1]), 16.0f + 4.0f);
    EXPECT_FLOAT_EQ (KeycapHint::segmentWidth ({ { KeycapHint::option(), KeycapHint::command() }, {} }), 16.0f + 4.0f + 16.0f);
    EXPECT_GE (KeycapHint::segmentWidth ({ { "H" }, {} }), 14.0f); // a narrow letter still gets a cap
}

class KeycapHintPaint : public ::testing::TestWithParam<SkinCase>
{
protected:
    KeycapHintPaint() : skin (Theme::paletteFor (GetParam().skin)) { hint.setBounds (0, 0, 300, 16); }

    juce::Image paintLine (std::vector<Segment> segments)
    {
        hint.setLine (std::move (segments));
        return paintOf (hint, ground);
    }

    // How strongly a little area differs from the cap's face.
    int inkOnCap (const juce::Image& shot, juce::Rectangle<int> area) const
    {
        const auto face = Theme::skinPalette.popup;
        return difference (strongestInk (shot, area, face), face);
    }

    ScopedPalette skin;
    const juce::Colour ground { 0xFF808080 };
    KeycapHint hint;
};

TEST_P (KeycapHintPaint, AnEmptyLineDrawsNothing)
{
    const auto shot = paintLine ({});
    EXPECT_EQ (countInked (shot, shot.getBounds(), ground), 0);
}

TEST_P (KeycapHintPaint, ACapHasItsFaceEdgeShadowAndLegend)
{
    const auto& p = Theme::skinPalette;
    const auto shot = paintLine ({ { { "H" }, {} } });
    // The cap spans 2 px in from the left and 1 px down, 14 px high, its shadow one pixel lower.
    EXPECT_TRUE (near (shot.getPixelAt (4, 4), p.popup));
    EXPECT_TRUE (near (shot.getPixelAt (2, 8), p.rotaryTrack, 2));
    const auto shadow = GetParam().skin == Theme::Skin::Studio ? p.shadow.withAlpha ((juce::uint8) 0x2E) : p.shadow;
    EXPECT_TRUE (near (shot.getPixelAt (8, 15), over (ground, shadow), 2));
    // 9.5 pt letters seldom cover a whole pixel, so the legend's core comes near its colour.
    EXPECT_TRUE (near (strongestInk (shot, { 4, 3, 10, 10 }, p.popup), p.thumb, 12));
    EXPECT_EQ (countInked (shot, { 20, 0, 280, 16 }, ground), 0); // nothing after a lone cap
}

TEST_P (KeycapHintPaint, OptionAndCommandAreDrawnAsTheirOwnPaths)
{
    // Both legends sit in an 8 px box 4 px into the 16 px cap (x 6..14) and 3 px below its top
    // (y 4..12).
    const auto option = paintLine ({ { { KeycapHint::option() }, {} } });
    EXPECT_GT (inkOnCap (option, { 9, 7, 2, 2 }), 150);  // the diagonal's middle
    EXPECT_LT (inkOnCap (option, { 7, 10, 2, 2 }), 30);  // nothing at the lower left
    EXPECT_LT (inkOnCap (option, { 8, 8, 1, 1 }), 30);

    const auto command = paintLine ({ { { KeycapHint::command() }, {} } });
    EXPECT_GT (inkOnCap (command, { 8, 8, 1, 1 }), 150); // the left upright
    EXPECT_GT (inkOnCap (command, { 6, 10, 2, 2 }), 150); // the lower left loop
    EXPECT_LT (inkOnCap (command, { 10, 8, 1, 1 }), inkOnCap (command, { 8, 8, 1, 1 }) / 2); // hollow middle
}

TEST_P (KeycapHintPaint, TextTakesItsColourAndALongFirstSegmentIsShortened)
{
    const auto& p = Theme::skinPalette;
    const auto shot = paintLine ({ { {}, "Illl" }, { {}, "Illl", true } });
    const auto firstEnd = 2 + (int) KeycapHint::segmentWidth ({ {}, "Illl" });
    EXPECT_TRUE (near (strongestInk (shot, { 0, 0, firstEnd, 16 }, ground), mixed (p.textDim, p.text, 0.25f), 12));
    EXPECT_TRUE (near (strongestInk (shot, { firstEnd + 6, 0, 60, 16 }, ground), mixed (p.textDim, p.panel, 0.30f), 12));

    hint.setBounds (0, 0, 60, 16);
    const auto longOne = paintLine ({ { {}, "Drag to draw, a loose end to move it" }, { {}, "never shown" } });
    EXPECT_TRUE (hasInk (longOne, { 45, 0, 15, 16 }, ground)); // the ellipsis at the end
}

INSTANTIATE_TEST_SUITE_P (Skins, KeycapHintPaint, ::testing::ValuesIn (skinCases), skinCaseName);
} // namespace
