/*
 * Checks which colour FamilyTint gives to framework controls and to the project's own widgets, and
 * which components it leaves alone. Tests call tintControl on single components or applyToCard on
 * a tree, then compare the result with the active Theme::skinPalette. Some widgets take the colour
 * as a JUCE colour id, others in a member of their own, so both places are inspected. The fixture
 * resets the shared SkinSwitch state before and after a test.
 */
#include "ui/widgets/FamilyTint.h"

#include "ui/style/SkinSwitch.h"
#include "ui/support/ScopedWrapperType.h"
#include "ui/support/UiTestSupport.h"
#include "ui/widgets/CardDisclosureButton.h"
#include "ui/widgets/DiceDragButton.h"
#include "ui/widgets/IconActionButton.h"
#include "ui/widgets/MenuToolButton.h"
#include "ui/widgets/PillToggleButton.h"
#include "ui/widgets/PowerToggleButton.h"
#include "ui/widgets/SlotButton.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
// Tints in Studio, so a colour taken from the start-up palette instead of the active one shows.
// Outside the plug-in wrapper, so the switch saves nothing.
class FamilyTintTest : public ::testing::Test
{
protected:
    FamilyTintTest()
    {
        // The reset comes first, so the switch to Studio starts from the same state whatever ran
        // before.
        SkinSwitch::resetForTests();
        SkinSwitch::choose (Theme::Skin::Studio);
    }

    ~FamilyTintTest() override { SkinSwitch::resetForTests(); }

    // As a member it is set up before the constructor body runs and torn down after the destructor
    // body, so both the switch and the final reset happen under this wrapper type.
    ScopedWrapperType outside { juce::AudioProcessor::wrapperType_Undefined };
};

// isColourSpecified looks at colours set on the component itself, whereas findColour falls back to
// the look and feel. That makes it the right test for "nothing was set".
bool anyColourSet (const juce::Component& c)
{
    for (auto colourId : SkinSwitch::componentColourIds)
        if (c.isColourSpecified (colourId))
            return true;

    return false;
}
} // namespace

TEST_F (FamilyTintTest, FrameworkControlsTakeTheirFamilyColour)
{
    juce::TextButton button;
    juce::ComboBox combo;
    juce::ToggleButton toggle;
    juce::Slider slider;

    // The list type is spelled out because the pointers have different types, from which no common
    // element type can be deduced.
    for (auto* c : std::initializer_list<juce::Component*> { &button, &combo, &toggle, &slider })
        FamilyTint::tintControl (*c);

    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), Theme::skinPalette.controlHover);
    EXPECT_EQ (combo.findColour (juce::ComboBox::arrowColourId), Theme::skinPalette.textDim);

    // Only the one colour of each family is set.
    EXPECT_FALSE (button.isColourSpecified (juce::TextButton::buttonColourId));
    EXPECT_FALSE (combo.isColourSpecified (juce::ComboBox::textColourId));
    // Toggles and sliders belong to no tinted family, so none of the ids the skin switch knows may
    // appear on them.
    EXPECT_FALSE (anyColourSet (toggle));
    EXPECT_FALSE (anyColourSet (slider));
}

TEST_F (FamilyTintTest, KeepsOwnColourCountsByPresenceAlone)
{
    EXPECT_EQ (FamilyTint::keepsOwnColourProperty().toString(), "keepsOwnColour");

    // The property is present in all three cases, even with false or an empty var. Code that
    // tested the value instead of the presence would tint the last two buttons.
    for (const auto& value : { juce::var (true), juce::var (false), juce::var() })
    {
        SCOPED_TRACE (value.toString());
        juce::TextButton button;
        button.getProperties().set (FamilyTint::keepsOwnColourProperty(), value);

        FamilyTint::tintControl (button);

        EXPECT_FALSE (button.isColourSpecified (juce::TextButton::buttonOnColourId));
    }
}

TEST_F (FamilyTintTest, ApplyToCardWalksTheWholeTree)
{
    juce::Component card, row, kept;
    juce::TextButton top, deep, underKept;
    juce::ComboBox combo;

    // The buttons sit one, two and three levels below the card, the deepest of them inside kept,
    // so a walk that stopped early would miss one.
    card.addAndMakeVisible (top);
    card.addAndMakeVisible (row);
    row.addAndMakeVisible (combo);
    row.addAndMakeVisible (kept);
    kept.addAndMakeVisible (underKept);
    row.addAndMakeVisible (deep);

    // A component that keeps its colour leaves its children to be tinted on their own.
    kept.getProperties().set (FamilyTint::keepsOwnColourProperty(), true);

    FamilyTint::applyToCard (card);

    for (auto* button : { &top, &deep, &underKept })
        EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), Theme::skinPalette.controlHover);

    EXPECT_EQ (combo.findColour (juce::ComboBox::arrowColourId), Theme::skinPalette.textDim);
}

TEST_F (FamilyTintTest, TheProjectsWidgetsTakeTheirOwnColours)
{
    const auto& p = Theme::skinPalette;
    IconActionButton icon (nullptr);
    DiceDragButton dice;
    PowerToggleButton power;
    CardDisclosureButton disclosure ("fold", Theme::ChevronDirection::Right, Theme::ChevronDirection::Down);
    MenuToolButton tool ("Tool");
    SlotButton slot;
    PillToggleButton pill;

    for (auto* c : std::initializer_list<juce::Component*> { &icon, &dice, &power, &disclosure, &tool, &slot, &pill })
        FamilyTint::tintControl (*c);

    // These two hold the colour in a tint member rather than under a colour id.
    EXPECT_EQ (icon.tint, p.icon);
    EXPECT_EQ (dice.tint, p.icon);

    EXPECT_EQ (power.getOnColour(), p.accent);
    // The power button has its own on colour, so a colour id set as well would be a leftover from
    // the wrong family.
    EXPECT_FALSE (anyColourSet (power));
    EXPECT_EQ (disclosure.getTint(), p.textDim);
    EXPECT_FALSE (anyColourSet (disclosure));

    // Menu tool, slot and pill buttons are text buttons like any other.
    EXPECT_EQ (tool.findColour (juce::TextButton::buttonOnColourId), p.controlHover);
    EXPECT_EQ (slot.findColour (juce::TextButton::buttonOnColourId), p.controlHover);
    EXPECT_EQ (pill.findColour (juce::TextButton::buttonOnColourId), p.controlHover);

    // A widget that keeps its own colour is left alone.
    PowerToggleButton kept;
    // Uses false on purpose: for the project's widgets too, the presence of the property decides.
    // The on colour then stays an empty optional.
    kept.getProperties().set (FamilyTint::keepsOwnColourProperty(), false);
    FamilyTint::tintControl (kept);
    EXPECT_FALSE (kept.getOnColour().has_value());
}

TEST_F (FamilyTintTest, APowerButtonAlreadyInTheAccentIsNotRepainted)
{
    PowerToggleButton power;
    // JUCE drops repaint requests from a component that is invisible or has no area, so without a
    // size and visibility the count would stay 0.
    power.setSize (24, 24);
    power.setVisible (true);
    RepaintCount repaints (power);

    FamilyTint::tintControl (power);
    EXPECT_EQ (repaints.get(), 1);

    // The accent is already in place, so the second call finds nothing to change and the count
    // stays at 1.
    FamilyTint::tintControl (power);
    EXPECT_EQ (repaints.get(), 1);
}
