/*
 * Covers the menu under the logo: how it opens, what it lists and what a choice does. A test opens
 * it by a mouse press or showSkinMenu, reads the captured menu through items() and answers it by
 * calling onResult with an item id, as if the user had picked that row. The active skin is shared
 * by the whole process and therefore reset around each test; settings go to a private file, and
 * the bundle records which manuals would have been opened.
 */
#include "HeaderFixture.h"

#include "state/ScopedSettingsFile.h"
#include "state/UserSettings.h"
#include "ui/style/SkinSwitch.h"
#include "ui/support/ScopedPluginBundle.h"
#include "ui/support/ScopedWrapperType.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
// Runs as the VST3 plug-in with a private settings file, inside a bundle of its own whose manuals
// the test adds.
class HeaderLogoMenuTest : public HeaderFixture
{
protected:
    // Both resets run with the private settings file in place: members are built before the
    // constructor's body and destroyed after the destructor's.
    HeaderLogoMenuTest() { SkinSwitch::resetForTests(); }
    ~HeaderLogoMenuTest() override { SkinSwitch::resetForTests(); }

    juce::File addManual (const char* name) const { return bundle.addManual ("midi-cc", name); }

    // The items of the last menu shown, in order, section headers and separators skipped.
    std::vector<juce::PopupMenu::Item> items()
    {
        std::vector<juce::PopupMenu::Item> list;

        for (juce::PopupMenu::MenuItemIterator it (menus.back().menu); it.next();)
            if (it.getItem().itemID != 0)
                list.push_back (it.getItem());

        return list;
    }

    // The reference points into `found`, which the next call replaces, so it must not be kept
    // across two calls. A missing id fails the test but still returns an empty item, so the
    // remaining checks can run.
    const juce::PopupMenu::Item& item (int id)
    {
        static const juce::PopupMenu::Item none;
        found = items();

        for (const auto& i : found)
            if (i.itemID == id)
                return i;

        ADD_FAILURE() << "no item " << id;
        return none;
    }

    ScopedSettingsFile settings;
    ScopedWrapperType wrapper { juce::AudioProcessor::wrapperType_VST3 };
    ScopedPluginBundle bundle;
    // Bound to the bundle's own list, so it has to be declared after the bundle.
    const juce::StringArray& opened = bundle.opened;
    std::vector<juce::PopupMenu::Item> found;
};
} // namespace

TEST_F (HeaderLogoMenuTest, OpensOnPressWithAnyButton)
{
    // Control with the left button is the secondary click on a Mac, so it is tried beside the
    // right button.
    for (const int flags : { left, right, left | ctrl })
    {
        SCOPED_TRACE (flags);
        menus.clear();
        Mouse (header.logoButton).down ({ 5.0f, 5.0f }, flags);
        ASSERT_EQ (menus.size(), 1u) << "the menu drops on the press, before any release";
        EXPECT_EQ (menus.back().target, &header.logoButton);
        Mouse (header.logoButton).up ({ 5.0f, 5.0f }, flags);
        // The release must not open a second menu on top of the first.
        EXPECT_EQ (menus.size(), 1u);
    }
}

TEST_F (HeaderLogoMenuTest, ItemsTickTheActiveSkin)
{
    header.showSkinMenu();
    const auto list = items();
    // Stops the test on another count, because the loop below runs by the list's size and would
    // read past `expected`.
    ASSERT_EQ (list.size(), 5u);

    const std::pair<int, const char*> expected[] { { 1, "Graphite (dark)" }, { 2, "Studio (light)" }, { 1002, "Manual" }, { 1003, "Tutorial" }, { 1001, "Credits\xe2\x80\xa6" } };

    for (size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ (list[i].itemID, expected[i].first);
        EXPECT_EQ (list[i].text, juce::String::fromUTF8 (expected[i].second));
    }

    EXPECT_TRUE (item (1).isTicked);
    EXPECT_FALSE (item (2).isTicked);
    EXPECT_FALSE (item (1002).isEnabled) << "no manual in the bundle";

    SkinSwitch::choose (Theme::Skin::Studio);
    addManual ("Guide.pdf");
    // Ticks and enabling are settled when the menu is built, so the new skin and manual show after
    // opening it again.
    header.showSkinMenu();
    EXPECT_FALSE (item (1).isTicked);
    EXPECT_TRUE (item (2).isTicked);
    EXPECT_TRUE (item (1002).isEnabled);
}

TEST_F (HeaderLogoMenuTest, ChoosingASkinSwitchesAndSavesIt)
{
    header.showSkinMenu();
    menus.back().onResult (HeaderBar::studioItem);
    EXPECT_EQ (Theme::activeSkin, (int) Theme::Skin::Studio);
    EXPECT_EQ (Theme::skinPalette, Theme::paletteFor (Theme::Skin::Studio));
    EXPECT_EQ (UserSettings::readText (UserSettings::skinKey), "studio");

    // The same skin again: nothing switches and nothing is written.
    settings.file().deleteFile();
    // With the file deleted just before, any write would bring it back, so its absence shows that
    // choosing the active skin stops early.
    HeaderBar::skinMenuChosen (&header, HeaderBar::studioItem);
    EXPECT_FALSE (settings.file().exists());
    EXPECT_EQ (Theme::activeSkin, (int) Theme::Skin::Studio);
}

TEST_F (HeaderLogoMenuTest, SkinAndManualWorkAfterTheHeaderIsGone)
{
    const auto manual = addManual ("Guide.pdf");
    int credits = 0, tours = 0;

    {
        // A second header that dies at the end of the block, while its menu lives on in the
        // fixture's list. The callback must notice this and not reach into the dead header.
        HeaderBar doomed { services };
        doomed.onShowCredits = [&credits] { ++credits; };
        doomed.onStartTour = [&tours] { ++tours; };
        doomed.showSkinMenu();
    }

    for (const int id : { (int) HeaderBar::creditsItem, (int) HeaderBar::tutorialItem, (int) HeaderBar::studioItem, (int) HeaderBar::manualItem })
        menus.back().onResult (id);

    EXPECT_EQ (credits + tours, 0) << "credits and the tour need the editor";
    // The skin and the manual need no header, so these two choices still take effect.
    EXPECT_EQ (Theme::activeSkin, (int) Theme::Skin::Studio);
    EXPECT_EQ (opened, juce::StringArray (manual.getFullPathName()));
}

TEST_F (HeaderLogoMenuTest, CreditsTutorialAndAVanishedManual)
{
    int credits = 0, tours = 0;
    header.onShowCredits = [&credits] { ++credits; };
    header.onStartTour = [&tours] { ++tours; };

    const auto manual = addManual ("Guide.pdf");
    header.showSkinMenu();
    // The file is there while the menu is built, so the row is enabled, and goes before the
    // choice. The choice therefore has to look for it again.
    ASSERT_TRUE (manual.deleteFile());

    // 0 is what JUCE passes for a menu closed without a choice, and 77 belongs to no item. Neither
    // may change the skin or raise a count.
    for (const int id : { (int) HeaderBar::creditsItem, (int) HeaderBar::tutorialItem, (int) HeaderBar::manualItem, 0, 77 })
        menus.back().onResult (id);

    EXPECT_EQ (credits, 1);
    EXPECT_EQ (tours, 1);
    EXPECT_TRUE (opened.isEmpty()) << "the manual went between opening the menu and choosing it";
    EXPECT_EQ (Theme::activeSkin, (int) Theme::Skin::Graphite);
}
