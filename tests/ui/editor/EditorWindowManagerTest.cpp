// The editor in a real window under a window manager: what shows when the window is given a size
// from outside.
#include "ui/editor/PluginEditor.h"

#include "plugin/PluginProcessor.h"
#include "state/ScopedSettingsFile.h"
#include "ui/support/RealDisplay.h"
#include "ui/support/UiTestSupport.h"

using namespace UiTest;

namespace
{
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

TEST_F (WindowManagerEditor, AWindowSizedFromOutsideShowsTheWholeEditor)
{
    const auto background = Theme::skinPalette.background;

    for (const auto size : { juce::Point<int> (600, 500), juce::Point<int> (1500, 700) })
    {
        SCOPED_TRACE (juce::String (size.x) + " x " + juce::String (size.y));
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->setBounds (peer->getBounds().withSize (size.x, size.y), false);
        ASSERT_TRUE (RealDisplay::pumpUntil ([&] { return editor->getWidth() == size.x && editor->getHeight() == size.y; }))
            << "the window took " << editor->getWidth() << " x " << editor->getHeight();
        RealDisplay::pump (200);

        const auto window = editor->getLocalBounds().toFloat();
        const auto shown = canvasArea();
        EXPECT_TRUE (window.expanded (0.5f).contains (shown)) << "canvas at " << shown.toString();

        // As large as fits: it spans the window one way.
        const bool spansWidth = shown.getWidth() >= window.getWidth() - 1.0f;
        const bool spansHeight = shown.getHeight() >= window.getHeight() - 1.0f;
        EXPECT_TRUE (spansWidth || spansHeight) << "canvas at " << shown.toString();

        // The lanes card, the lowest and rightmost of the cards, shows whole.
        const auto lanes = editor->getLocalArea (&editor->lanesCard, editor->lanesCard.getLocalBounds());
        EXPECT_TRUE (editor->getLocalBounds().contains (lanes)) << "lanes card at " << lanes.toString();

        // The margins beside or below the canvas are the editor's background.
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        // Clear of the glow along the top and the resize corner.
        const auto margin = spansWidth ? juce::Point<int> (size.x / 2, size.y - 2) : juce::Point<int> (2, size.y * 3 / 4);
        EXPECT_TRUE (near (image.getPixelAt (margin.x, margin.y), background, 3));
    }
}
