/*
 * Shows the card in a real window, opens three of its popup menus and presses Return in each to
 * check that the item in use is picked again. One loop drives a table of rows: a row puts the card
 * in a known state, opens its menu, and after Return checks what the pick left behind. The open
 * menu is found as the current modal component, so one menu must have closed before the next row
 * starts.
 */
#include "CardFixture.h"
#include "model/GestureMirror.h"
#include "platform/PopupMenus.h"

#include <functional>

namespace
{
using namespace UiTest;
using Tool = WaveformEditor::Tool;

// The card on screen with the framework's own menus (xvfb-run -a): what the user sees open.
class CardMenusOnScreen : public CardFixture
{
protected:
    CardMenusOnScreen()
    {
        // With no presenter for tests, a menu opens as a real component that openMenu() can find.
        PopupMenus::setPresenterForTests ({});
        window.setBounds (0, 0, card->getWidth(), card->getHeight());
        window.addAndMakeVisible (*card);
    }

    ~CardMenusOnScreen() override
    {
        // A failed assertion can leave a menu open. It is dismissed with result 0 and its posted
        // calls run here, while the card still exists.
        if (auto* open = juce::Component::getCurrentlyModalComponent())
            open->exitModalState (0);
        runPostedCalls();
        window.removeFromDesktop();
        window.removeAllChildren();
    }

    static juce::Component* openMenu() { return juce::Component::getCurrentlyModalComponent(); }

    // Return, as the system delivers it to the menu's window.
    static void pressReturn (juce::Component& menu)
    {
        // ASSERT_NE leaves only this helper, not the test; the caller then finds the menu still
        // open and reports that too.
        ASSERT_NE (menu.getPeer(), nullptr);
        menu.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        runPostedCalls();
    }

    int templateId (const juce::String& name) const
    {
        // Item ids are list places counted from 1, so index 2 has id 3. An unknown name gives 0,
        // which no item uses.
        const auto& choices = WaveToolRow::wavePresetChoices();
        for (size_t i = 0; i < choices.size(); ++i)
            if (name == choices[i].name)
                return (int) i + 1;
        return 0;
    }

    juce::Component window;
};

// Each menu opens on the item in use, so Return alone picks it again: the menu closes and what
// was chosen stays chosen. Nothing is dispatched between opening and Return: with no window
// manager to give the menu the focus, its own timer would soon close it.
TEST_F (CardMenusOnScreen, ShapeMenusOpenWithTheCurrentItemHighlighted)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    window.addToDesktop (0);
    window.setVisible (true);

    struct Row
    {
        const char* name;
        std::function<void()> setUp, open;
        std::function<void()> expectPicked;
    };

    // Written by the Templates setUp and read by its check, both by reference, so it is declared
    // before the rows.
    int undosBefore = 0;
    const Row rows[] {
        { "Mirror",
          [this]
          {
              setMode (TovrelMode::tovrel);
              stateTree().setProperty (GestureMirror::propertyID(), "Top/Bottom", nullptr);
              card->updateMirrorButton();
          },
          [this] { click (card->getGestureTools().gestureMirrorButton); },
          [this]
          {
              EXPECT_EQ (GestureMirror::read (stateTree()), MirrorAxis::topBottom);
              EXPECT_TRUE (card->getGestureTools().gestureMirrorButton.getToggleState());
          } },
        { "Templates",
          [this, &undosBefore]
          {
              setMode (TovrelMode::lfo);
              card->getWaveTools().templateChosen (templateId ("Square"));
              card->syncFromController();
              undosBefore = controller().undoCount();
          },
          [this] { click (card->getWaveTools().templatesButton); },
          [this, &undosBefore]
          {
              // Loading Square over Square leaves the same template name, so the extra undo step
              // is what shows that the pick ran.
              EXPECT_EQ (controller().undoCount(), undosBefore + 1) << "loaded again";
              EXPECT_EQ (newestUndoLabel(), "Load Template");
              EXPECT_TRUE (card->getWaveTools().templatesButton.getTooltip().contains ("(the drawing is Square)"));
          } },
        { "Step",
          [this]
          {
              setMode (TovrelMode::lfo);
              // The shape is set first and another tool is then clicked, so ending on Step is
              // evidence of the pick.
              card->waveEditor.stepShape = WaveSteps::Shape::Sine;
              clickAsUser (card->getWaveTools().pointsButton);
          },
          [this] { Mouse (card->getWaveTools().stepButton).down ({ 5.0f, 5.0f }, right); },
          [this]
          {
              EXPECT_EQ (card->waveEditor.stepShape, WaveSteps::Shape::Sine);
              EXPECT_EQ (card->waveEditor.getChosenTool(), Tool::step) << "the pick's own action ran";
          } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.setUp();
        row.open();
        auto* menu = openMenu();
        ASSERT_NE (menu, nullptr) << "a menu is open";
        pressReturn (*menu);
        EXPECT_EQ (openMenu(), nullptr) << "Return picked an item";
        row.expectPicked();
    }
}
} // namespace
