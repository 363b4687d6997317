// The editor in a real window under a window manager, driven with the real pointer and keyboard:
// where the keyboard focus goes after a menu picked with the mouse, and what shows when the
// window is given a size from outside.
#include "ui/editor/PluginEditor.h"

#include "platform/PopupMenus.h"
#include "plugin/PluginProcessor.h"
#include "state/ScopedSettingsFile.h"
#include "ui/support/RealDisplay.h"
#include "ui/support/UiTestSupport.h"

#include <cmath>

using namespace UiTest;

namespace
{
// A row of the open menu by its accessible title, the item's text.
juce::Component* menuRow (const juce::String& title)
{
    if (auto* window = shownMenuWindow())
        for (auto* row : window->getChildren())
            if (auto* handler = row->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == title)
                return row;

    return nullptr;
}

juce::Component* firstMenuRow()
{
    auto* window = shownMenuWindow();
    return window != nullptr && window->getNumChildComponents() > 0 ? window->getChildComponent (0) : nullptr;
}

class WindowManagerEditor : public WindowManagerTest
{
protected:
    void SetUp() override
    {
        WindowManagerTest::SetUp();

        if (IsSkipped() || HasFatalFailure())
            return;

        SkinSwitch::resetForTests();
        processor = std::make_unique<TovrelLfoProcessor>();
        editor = std::make_unique<PluginEditor> (*processor, *processor);
        editor->setTopLeftPosition (60, 60);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
        editor->setVisible (true);
        editor->toFront (true);
        ASSERT_TRUE (RealDisplay::pumpUntil ([this] { return editor->getPeer() != nullptr && editor->getPeer()->isFocused(); }))
            << "the editor's window never took the focus";
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        RealDisplay::pump (50);
        editor.reset();
        processor.reset();
        SkinSwitch::resetForTests();
    }

    // Where the canvas is drawn in the editor, in the editor's pixels.
    juce::Rectangle<float> canvasArea() const
    {
        auto& canvas = editor->getCanvas();
        return canvas.getLocalBounds().toFloat().transformedBy (canvas.getTransform());
    }

    ScopedSettingsFile settings;
    std::unique_ptr<TovrelLfoProcessor> processor;
    std::unique_ptr<PluginEditor> editor;
};
} // namespace

TEST_F (WindowManagerEditor, EscapeClosesTheSequencerAfterAPresetPickedWithTheMouse)
{
    auto& lanes = editor->lanesCard;
    lanes.showSequencer (lanes.getRow (0));
    auto* window = lanes.getSequencerWindow();
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (RealDisplay::pumpUntil ([window] { return window->isShowing(); }));

    // A click in the window first, as a user takes it to work in.
    display.click (window->getScreenBounds().getTopLeft() + juce::Point<int> (200, 14));
    ASSERT_TRUE (RealDisplay::pumpUntil ([window] { return window->hasKeyboardFocus (true); }));

    const auto before = window->laneSequence();
    display.clickOn (window->presetsButton);
    ASSERT_TRUE (RealDisplay::pumpUntil ([] { return firstMenuRow() != nullptr; })) << "no presets menu";
    RealDisplay::pump (300);
    display.clickOn (*firstMenuRow());
    ASSERT_TRUE (RealDisplay::pumpUntil ([] { return shownMenuWindow() == nullptr; }));
    RealDisplay::pump (400);
    EXPECT_FALSE (window->laneSequence() == before) << "the preset was not applied";

    display.press (RealDisplay::Key::escape);
    EXPECT_TRUE (RealDisplay::pumpUntil ([window] { return ! window->onDesktop; }, 1000)) << "Esc left the window open";
}

TEST_F (WindowManagerEditor, ArrowKeysMoveTheTourOpenedFromTheLogoMenuWithTheMouse)
{
    display.clickOn (editor->header.logoButton);
    ASSERT_TRUE (RealDisplay::pumpUntil ([] { return menuRow ("Tutorial") != nullptr; })) << "no logo menu";
    RealDisplay::pump (300);
    display.clickOn (*menuRow ("Tutorial"));
    ASSERT_TRUE (RealDisplay::pumpUntil ([this] { return editor->tour.isVisible(); }));
    RealDisplay::pump (400);
    ASSERT_EQ (editor->tour.getIndex(), 0);

    display.press (RealDisplay::Key::right);
    EXPECT_TRUE (RealDisplay::pumpUntil ([this] { return editor->tour.getIndex() == 1; }, 1000))
        << "the arrow key did not reach the tour";
}

// The window manager keeps the window to at least the editor's smallest size, so 600 x 500 ends
// a little larger, still of another shape than the editor's; 1500 x 700 it takes as asked.
TEST_F (WindowManagerEditor, AWindowSizedFromOutsideShowsTheWholeEditor)
{
    const auto background = Theme::skinPalette.background;
    const auto canvasSize = juce::Point<int> (editor->getCanvas().getWidth(), editor->getCanvas().getHeight());

    for (const auto asked : { juce::Point<int> (600, 500), juce::Point<int> (1500, 700) })
    {
        SCOPED_TRACE (juce::String (asked.x) + " x " + juce::String (asked.y));
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto before = editor->getBounds();
        peer->setBounds (peer->getBounds().withSize (asked.x, asked.y), false);
        ASSERT_TRUE (RealDisplay::pumpUntil ([&] { return editor->getBounds() != before; })) << "the window kept its size";
        RealDisplay::pump (400);

        // What the window holds once the window manager had its say, not a size of the editor's shape.
        const auto size = juce::Point<int> (editor->getWidth(), editor->getHeight());
        ASSERT_LE (size.x, juce::jmax (asked.x, PluginEditor::minWidth));
        ASSERT_GT (std::abs (size.x * canvasSize.y - size.y * canvasSize.x), 2 * canvasSize.x) << size.toString();

        const auto window = editor->getLocalBounds().toFloat();
        const auto shown = canvasArea();
        EXPECT_TRUE (window.expanded (0.5f).contains (shown)) << "canvas at " << shown.toString() << " in " << size.toString();

        // As large as fits: it spans the window one way.
        const bool spansWidth = shown.getWidth() >= window.getWidth() - 1.0f;
        const bool spansHeight = shown.getHeight() >= window.getHeight() - 1.0f;
        EXPECT_TRUE (spansWidth || spansHeight) << "canvas at " << shown.toString();

        // The lanes card, the lowest and rightmost of the cards, shows whole.
        const auto lanes = editor->getLocalArea (&editor->lanesCard, editor->lanesCard.getLocalBounds());
        EXPECT_TRUE (editor->getLocalBounds().contains (lanes)) << "lanes card at " << lanes.toString();

        // The margins beside or below the canvas are the editor's background, clear of the glow
        // along the top and the resize corner.
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        const auto margin = spansWidth ? juce::Point<int> (size.x / 2, size.y - 2) : juce::Point<int> (2, size.y * 3 / 4);
        EXPECT_TRUE (near (image.getPixelAt (margin.x, margin.y), background, 3));
    }
}
