#include "ui/card/KeycapHint.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace UiTest;

TEST (KeycapHint, TitleSpeaksTheKeysAndAnEqualLineDoesNotRepaint)
{
    KeycapHint hint;
    hint.setBounds (0, 0, 400, 16);
    hint.setVisible (true);
    hint.setLine ({ { {}, "Drag to select" },
                    { { juce::String (juce::CharPointer_UTF8 ("\xe2\x8c\xa5")) }, "straight line" },
                    { { juce::String (juce::CharPointer_UTF8 ("\xe2\x87\xa7")), "H" }, "flip" },
                    { { juce::String (juce::CharPointer_UTF8 ("\xe2\x8c\xab")) }, {} },
                    { { "esc" }, "deselect", true },
                    { {}, "  " } });
    EXPECT_EQ (hint.getTitle(), "Drag to select. Option straight line. Shift H flip. Delete. Esc deselect");

    RepaintCount repaints (hint);
    hint.setLine (hint.getLine());
    EXPECT_EQ (repaints.get(), 0);
    hint.setLine ({ { {}, "Other" } });
    EXPECT_EQ (hint.getTitle(), "Other");
    EXPECT_GT (repaints.get(), 0);
}
} // namespace
