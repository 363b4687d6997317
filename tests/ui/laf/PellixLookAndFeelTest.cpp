/*
 * Checks that a PellixLookAndFeel carries the expected colour for a list of JUCE colour ids, taken
 * from the palette in force when its table was filled. One list of ids and palette readers is the
 * yardstick: a helper walks it against an instance and a palette, and the tests call it after
 * construction, after a skin switch and after a refill. The remaining tests cover ids outside the
 * list, controls with a colour of their own, fonts, the shared instance and the registries that
 * drawing fills. The skin is shared state, so the fixture resets it after each test.
 */
#include "ui/laf/PellixLookAndFeel.h"

#include "ui/support/UiTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

using namespace UiTest;

namespace
{
// One expected colour: the id to look up and a function that reads the value out of a palette, so
// the same row can be checked against either skin. The name only labels a failure.
struct TableRow
{
    const char* name;
    int id;
    std::function<juce::Colour (const Theme::Palette&)> value;
};

// Turns a pointer to a palette member into a reader. The lambda captures that pointer by value, so
// the reader outlives this call and can be applied later to whichever palette is passed in.
std::function<juce::Colour (const Theme::Palette&)> field (juce::Colour Theme::Palette::*member)
{
    return [member] (const Theme::Palette& p) { return p.*member; };
}

// Reader for ids that must be fully transparent in both skins. It ignores the palette. Transparent
// is still a colour that has to be set, so these rows must pass the isColourSpecified check like
// the others.
std::function<juce::Colour (const Theme::Palette&)> clear()
{
    return [] (const Theme::Palette&) { return juce::Colour (0x00000000); };
}

// The colour ids the look-and-feel must carry, with the palette field each takes.
std::vector<TableRow> colourTable()
{
    using P = Theme::Palette;
    // The menu background is the one row that alters a palette field: it takes popup with its
    // alpha forced to 0xFC, while the tooltip background takes the same field unchanged.
    return {
        { "window background", juce::ResizableWindow::backgroundColourId, field (&P::background) },
        { "button", juce::TextButton::buttonColourId, field (&P::control) },
        { "button on", juce::TextButton::buttonOnColourId, field (&P::accent) },
        { "button text off", juce::TextButton::textColourOffId, field (&P::textDim) },
        { "button text on", juce::TextButton::textColourOnId, field (&P::text) },
        { "rotary fill", juce::Slider::rotarySliderFillColourId, field (&P::accent) },
        { "rotary outline", juce::Slider::rotarySliderOutlineColourId, field (&P::rotaryTrack) },
        { "slider thumb", juce::Slider::thumbColourId, field (&P::thumb) },
        { "slider track", juce::Slider::trackColourId, field (&P::accent) },
        { "slider background", juce::Slider::backgroundColourId, field (&P::control) },
        { "slider text", juce::Slider::textBoxTextColourId, field (&P::text) },
        { "slider text background", juce::Slider::textBoxBackgroundColourId, clear() },
        { "slider text outline", juce::Slider::textBoxOutlineColourId, clear() },
        { "slider text highlight", juce::Slider::textBoxHighlightColourId, field (&P::selection) },
        { "combo background", juce::ComboBox::backgroundColourId, field (&P::control) },
        { "combo text", juce::ComboBox::textColourId, field (&P::text) },
        { "combo outline", juce::ComboBox::outlineColourId, field (&P::border) },
        { "combo arrow", juce::ComboBox::arrowColourId, field (&P::textDim) },
        { "combo button", juce::ComboBox::buttonColourId, field (&P::control) },
        { "list background", juce::ListBox::backgroundColourId, field (&P::panel) },
        { "list outline", juce::ListBox::outlineColourId, field (&P::border) },
        { "list text", juce::ListBox::textColourId, field (&P::text) },
        { "label text", juce::Label::textColourId, field (&P::text) },
        { "toggle text", juce::ToggleButton::textColourId, field (&P::text) },
        { "label background", juce::Label::backgroundColourId, clear() },
        { "editor background", juce::TextEditor::backgroundColourId, clear() },
        { "editor text", juce::TextEditor::textColourId, field (&P::text) },
        { "editor outline", juce::TextEditor::outlineColourId, clear() },
        { "editor focused outline", juce::TextEditor::focusedOutlineColourId, clear() },
        { "editor highlight", juce::TextEditor::highlightColourId, field (&P::selection) },
        { "editor highlighted text", juce::TextEditor::highlightedTextColourId, field (&P::text) },
        { "caret", juce::CaretComponent::caretColourId, field (&P::accent) },
        { "menu background", juce::PopupMenu::backgroundColourId,
          [] (const P& p) { return p.popup.withAlpha (static_cast<juce::uint8> (0xFC)); } },
        { "menu text", juce::PopupMenu::textColourId, field (&P::text) },
        { "menu header", juce::PopupMenu::headerTextColourId, field (&P::textDim) },
        { "menu highlight", juce::PopupMenu::highlightedBackgroundColourId, field (&P::menuHighlight) },
        { "menu highlighted text", juce::PopupMenu::highlightedTextColourId, field (&P::text) },
        { "tooltip background", juce::TooltipWindow::backgroundColourId, field (&P::popup) },
        { "tooltip text", juce::TooltipWindow::textColourId, field (&P::text) },
        { "tooltip outline", juce::TooltipWindow::outlineColourId, field (&P::border) },
        { "alert background", juce::AlertWindow::backgroundColourId, field (&P::panel) },
        { "alert text", juce::AlertWindow::textColourId, field (&P::text) },
        { "alert outline", juce::AlertWindow::outlineColourId, field (&P::border) },
    };
}

void expectTableOf (const PellixLookAndFeel& laf, const Theme::Palette& palette)
{
    for (const auto& row : colourTable())
    {
        SCOPED_TRACE (row.name);
        // For an id that nobody set, findColour still returns a fallback colour, so a matching
        // colour alone would not prove that the table holds the id.
        EXPECT_TRUE (laf.isColourSpecified (row.id));
        EXPECT_EQ (laf.findColour (row.id), row.value (palette)) << laf.findColour (row.id).toString();
    }
}

// Runs after each test, even one that a failed ASSERT ended early, so no test inherits the skin
// chosen by the one before it.
class PellixLookAndFeelTest : public ::testing::Test
{
protected:
    void TearDown() override { SkinSwitch::resetForTests(); }
};
} // namespace

TEST_F (PellixLookAndFeelTest, ColourTableHoldsEachSkinsPalette)
{
    // Pins the number of rows, so that one dropped from the list by accident does not pass
    // unnoticed. Change it together with the list.
    ASSERT_EQ (colourTable().size(), 43u);

    for (const auto skin : { Theme::Skin::Graphite, Theme::Skin::Studio })
    {
        SCOPED_TRACE (skin == Theme::Skin::Studio ? "Studio" : "Graphite");
        // Must come before laf: no applyThemeColours call follows, so the constructor alone has to
        // fill the table, and it reads the palette in force at that moment.
        ScopedPalette palette (Theme::paletteFor (skin));
        PellixLookAndFeel laf;
        expectTableOf (laf, Theme::paletteFor (skin));
    }
}

TEST_F (PellixLookAndFeelTest, SkinSwitchRefillsTheTableWhenAskedAndNotBefore)
{
    // Built before any switch, so its table starts from the palette that the reset leaves, which
    // the first check against graphite relies on.
    PellixLookAndFeel laf;
    const auto graphite = Theme::paletteFor (Theme::Skin::Graphite);
    const auto studio = Theme::paletteFor (Theme::Skin::Studio);

    SkinSwitch::choose (Theme::Skin::Studio);
    // Shows that the live palette really changed. Without it, the unchanged table below could pass
    // merely because the switch did nothing.
    ASSERT_EQ (Theme::skinPalette, studio);

    // The table is a copy: it follows the palette only when the editor refills it.
    expectTableOf (laf, graphite);

    laf.applyThemeColours();
    expectTableOf (laf, studio);

    // Going back again shows that a refill replaces the Studio values too, not just the ones set
    // by the constructor.
    SkinSwitch::choose (Theme::Skin::Graphite);
    laf.applyThemeColours();
    expectTableOf (laf, graphite);
}

TEST_F (PellixLookAndFeelTest, MenuBackgroundKeepsItsAlphaWhateverThePalettes)
{
    // Clear, half and opaque. If the menu took over popup's alpha or multiplied by it, the 0x00
    // round would give a menu alpha of 0 and not 0xFC.
    for (const juce::uint8 alpha : { juce::uint8 { 0x00 }, juce::uint8 { 0x80 }, juce::uint8 { 0xFF } })
    {
        auto p = Theme::paletteFor (Theme::Skin::Studio);
        p.popup = p.popup.withAlpha (alpha);
        ScopedPalette palette (p);
        PellixLookAndFeel laf;

        const auto menu = laf.findColour (juce::PopupMenu::backgroundColourId);
        EXPECT_EQ (menu.getAlpha(), 0xFC);
        // With both alphas raised to 0xFF, only red, green and blue are compared: the menu must
        // keep popup's colour even in the round where popup itself is fully clear.
        EXPECT_EQ (menu.withAlpha (static_cast<juce::uint8> (0xFF)), p.popup.withAlpha (static_cast<juce::uint8> (0xFF)));
        EXPECT_EQ (laf.findColour (juce::TooltipWindow::backgroundColourId), p.popup) << "tooltips take it as it is";
    }
}

TEST_F (PellixLookAndFeelTest, UnlistedIdsKeepTheFrameworksDarkScheme)
{
    // A plain LookAndFeel_V4 starts with JUCE's dark scheme, so it serves as the reference and no
    // colour values need to be written out here.
    const juce::LookAndFeel_V4 framework;
    const int unlisted[] = { juce::ScrollBar::thumbColourId, juce::ScrollBar::trackColourId,
                             juce::ComboBox::focusedOutlineColourId, juce::TextEditor::shadowColourId,
                             juce::Label::outlineColourId, juce::Label::textWhenEditingColourId,
                             juce::ToggleButton::tickColourId, juce::ProgressBar::foregroundColourId };

    // Both skins are tried, since an id that followed the palette by mistake might happen to match
    // the framework's colour in one of them.
    for (const auto skin : { Theme::Skin::Graphite, Theme::Skin::Studio })
    {
        ScopedPalette palette (Theme::paletteFor (skin));
        PellixLookAndFeel laf;

        for (const int id : unlisted)
        {
            SCOPED_TRACE (juce::String::toHexString (id).toStdString());
            EXPECT_EQ (laf.findColour (id), framework.findColour (id));
        }
    }
}

TEST_F (PellixLookAndFeelTest, ControlsFollowTheTableUnlessGivenTheirOwnColour)
{
    // Declared before the labels so that it is destroyed after them: a component refers to its
    // look-and-feel without owning it.
    PellixLookAndFeel laf;
    juce::Label plain, own;
    plain.setLookAndFeel (&laf);
    own.setLookAndFeel (&laf);
    own.setColour (juce::Label::textColourId, juce::Colours::red);

    EXPECT_EQ (plain.findColour (juce::Label::textColourId), Theme::skinPalette.text);
    EXPECT_EQ (own.findColour (juce::Label::textColourId), juce::Colours::red);

    // Nothing is called on the labels. The plain one looks its colour up through laf at each
    // findColour, so refilling the table is enough, while a colour set on the component itself
    // wins over the table.
    SkinSwitch::choose (Theme::Skin::Studio);
    laf.applyThemeColours();
    EXPECT_EQ (plain.findColour (juce::Label::textColourId), Theme::skinPalette.text);
    EXPECT_EQ (own.findColour (juce::Label::textColourId), juce::Colours::red);
}

TEST_F (PellixLookAndFeelTest, FontsWithoutAFaceOfTheirOwnUseTheThemesSans)
{
    PellixLookAndFeel laf;
    const auto sans = Theme::sansTypeface (false);
    // Two null pointers would compare equal, so without this check the lines below could pass with
    // no typeface at all.
    ASSERT_NE (sans, nullptr);

    EXPECT_EQ (laf.getTypefaceForFont (juce::Font (juce::FontOptions (13.0f))), sans);
    // The bold font must give the very same typeface object as the plain one; neither size nor
    // style changes the choice.
    EXPECT_EQ (laf.getTypefaceForFont (juce::Font (juce::FontOptions (9.0f, juce::Font::bold))), sans);
}

TEST_F (PellixLookAndFeelTest, SharedInstanceServesEveryHolder)
{
    {
        // The inner scope ends both holders before the skin changes. With one still alive, c would
        // join the old instance, whose table was filled from the earlier palette.
        juce::SharedResourcePointer<PellixLookAndFeel> a;
        juce::SharedResourcePointer<PellixLookAndFeel> b;
        EXPECT_EQ (&a.get(), &b.get());
        expectTableOf (*a, Theme::skinPalette);
    }

    // The last holder let it go; a new holder gets a fresh instance, built from the palette now.
    SkinSwitch::choose (Theme::Skin::Studio);
    juce::SharedResourcePointer<PellixLookAndFeel> c;
    expectTableOf (*c, Theme::paletteFor (Theme::Skin::Studio));
}

TEST_F (PellixLookAndFeelTest, RegistriesForgetDeletedComponentsAtTheNextDraw)
{
    PellixLookAndFeel laf;
    // The draw methods need a Graphics to paint into; the pixels are not looked at.
    auto image = juce::Image (juce::Image::ARGB, 60, 24, true);
    juce::Graphics g (image);

    auto keptButton = std::make_unique<juce::TextButton> ("Kept");
    auto goneButton = std::make_unique<juce::TextButton> ("Gone");
    auto keptSlider = std::make_unique<juce::Slider>();
    auto goneSlider = std::make_unique<juce::Slider>();

    // Drawing is what enters a component in a registry: buttons go into the state fade registry
    // and sliders into the position follow registry, which gives the two entries each asserted
    // below.
    for (auto* b : { keptButton.get(), goneButton.get() })
    {
        b->setSize (60, 24);
        laf.drawButtonBackground (g, *b, Theme::skinPalette.control, false, false);
    }

    for (auto* s : { keptSlider.get(), goneSlider.get() })
    {
        s->setBounds (0, 0, 60, 24);
        laf.drawLinearSlider (g, 0, 0, 60, 24, 10.0f, 0.0f, 60.0f, s->getSliderStyle(), *s);
    }

    ASSERT_EQ (laf.stateFadeRegistry().size(), 2u);
    ASSERT_EQ (laf.sliderPosFollowRegistry().size(), 2u);

    goneButton.reset();
    goneSlider.reset();

    EXPECT_EQ (laf.stateFadeRegistry().size(), 2u) << "nothing tells the registry at once";
    EXPECT_EQ (laf.sliderPosFollowRegistry().size(), 2u);

    // A slider draw tidies only the slider registry, and the other way round.
    laf.drawLinearSlider (g, 0, 0, 60, 24, 10.0f, 0.0f, 60.0f, keptSlider->getSliderStyle(), *keptSlider);
    // The kept slider already has an entry, so its redraw adds none, and dropping the deleted
    // slider's takes the count from 2 to 1.
    EXPECT_EQ (laf.sliderPosFollowRegistry().size(), 1u);
    EXPECT_EQ (laf.stateFadeRegistry().size(), 2u);

    laf.drawButtonBackground (g, *keptButton, Theme::skinPalette.control, false, false);
    EXPECT_EQ (laf.stateFadeRegistry().size(), 1u);
    // A count of 1 does not say which entry stayed; this shows that it is the living slider's.
    EXPECT_NE (laf.sliderPosFollowRegistry().find (*keptSlider), nullptr);
}
