// Popup menus and their headings, tooltips, scroll bars and the corner resizer, painted straight
// into images: showing a menu or a tooltip window would need a display.
#include "ui/laf/PellixLookAndFeel.h"

#include "platform/PopupMenus.h"
#include "platform/SeeThroughWindows.h"
#include "ui/glyphs/MenuGlyph.h"
#include "ui/support/UiTestSupport.h"

#include <cmath>

using namespace UiTest;

namespace
{
// Opaque black, so a pixel exactly equal to it after painting is one the look-and-feel left alone.
// It is also the bottom layer for the expected washes, which are computed as a translucent colour
// over it.
const juce::Colour ground { 0xFF000000 };

// Each test builds its own PellixLookAndFeel and calls its draw methods directly; the fixture adds
// only the row painter and the reset. Where a ScopedPalette is used, it is declared first and
// stays in scope for all the painting it governs.
class MenusTest : public ::testing::Test
{
protected:
    // Runs after the test body has ended and its local palettes and look-and-feels are gone, so
    // the skin state one test leaves behind does not reach the next.
    void TearDown() override { SkinSwitch::resetForTests(); }

    // A 200 x 24 menu row; its text box starts at x = 49 (3 border, 14 padding, 22 tick column,
    // 10 gap) and, without shortcut or sub-menu, ends at x = 183.
    juce::Image paintRow (PellixLookAndFeel& laf, bool active, bool highlighted, bool ticked,
                          const juce::String& text = {}, const juce::String& shortcut = {}, bool subMenu = false,
                          const juce::Colour* textColour = nullptr, int width = 200)
    {
        return paintInto (width, 24, ground, [&] (juce::Graphics& g)
                          {
                              // The false after the area says the row is no separator, and the
                              // first nullptr says it has no icon, so a ticked row shows the dot.
                              // With the default empty text and shortcut only the fills and the
                              // dot are painted, which lets tests sample the body at x = 150
                              // without hitting a letter.
                              laf.drawPopupMenuItem (g, { 0, 0, width, 24 }, false, active, highlighted, ticked,
                                                     subMenu, text, shortcut, nullptr, textColour);
                          });
    }
};
} // namespace

TEST_F (MenusTest, MenuMetrics)
{
    PellixLookAndFeel laf;
    EXPECT_EQ (laf.getPopupMenuBorderSize(), 3);
    EXPECT_EQ (laf.getMenuWindowFlags(), 0);
    EXPECT_EQ (laf.getPopupMenuFont(), Theme::sansAtPoint (11.0f, false));

    int w = 0, h = 0;
    // True asks for a separator: 9 px high whatever the standard height of 20 says.
    // SeparatorIsOneLineInset paints at that height, which leaves 4 clear rows on either side of
    // the line in row 4.
    laf.getIdealPopupMenuItemSize ({}, true, 20, w, h);
    EXPECT_EQ (w, 40);
    EXPECT_EQ (h, 9);

    const struct
    {
        // A positive standard height is raised to at least 24, so 20 gives 24 while 28 stays 28.
        // Zero or a negative one means no preference and gives 30, not 24.
        int standard, height;
    } heights[] = { { 20, 24 }, { 0, 30 }, { -4, 30 }, { 28, 28 }, { 24, 24 } };

    for (const auto& row : heights)
    {
        SCOPED_TRACE (row.standard);
        laf.getIdealPopupMenuItemSize ("Sine", false, row.standard, w, h);
        EXPECT_EQ (h, row.height);
    }

    // Measured in the heavy face, so ticking an item never needs more room.
    laf.getIdealPopupMenuItemSize ("Ramp Down", false, 20, w, h);
    // The fixed parts of a row take 49 px before the text and 17 px after it, 66 in all. A row of
    // this ideal width therefore leaves the text its own width plus 16 px.
    EXPECT_EQ (w, juce::roundToInt (juce::GlyphArrangement::getStringWidth (Theme::sansAtPoint (11.0f, true), "Ramp Down")) + 82);
    EXPECT_GE (w, juce::roundToInt (juce::GlyphArrangement::getStringWidth (Theme::sansAtPoint (11.0f, false), "Ramp Down")) + 82);

    const juce::PopupMenu::Options options;
    const auto headerFont = Theme::sansAtPoint (10.0f, true).withExtraKerningFactor (0.1f);
    // The standard height has no say in a heading: 0, 18 and 40 all give 24.
    for (const int standard : { 0, 18, 40 })
    {
        laf.getIdealPopupMenuSectionHeaderSizeWithOptions ("factory waves", standard, w, h, options);
        EXPECT_EQ (h, 24);
        // The title goes in as lower case but must be measured as the capitals that are painted,
        // with the same letter spacing; measuring the text as given could make the row too narrow.
        // The 40 px cover the 17 px inset on both sides, 34 together, and 6 more.
        EXPECT_EQ (w, juce::roundToInt (juce::GlyphArrangement::getStringWidth (headerFont, "FACTORY WAVES")) + 40);
    }
}

TEST_F (MenusTest, MenuBackgroundPanel)
{
    // The panel is painted over magenta so that a corner it does not cover keeps exactly that
    // colour and can be compared without tolerance.
    const auto magenta = juce::Colour (0xFFFF00FF);

    for (const auto skin : { Theme::Skin::Graphite, Theme::Skin::Studio })
    {
        SCOPED_TRACE (skin == Theme::Skin::Studio ? "Studio" : "Graphite");
        ScopedPalette palette (Theme::paletteFor (skin));
        // A reference to the live palette, not a copy: it is read after ScopedPalette has taken
        // effect, so the same expectations serve both skins.
        const auto& p = Theme::skinPalette;
        PellixLookAndFeel laf;

        const auto image = paintInto (100, 60, magenta, [&] (juce::Graphics& g) { laf.drawPopupMenuBackground (g, 100, 60); });
        EXPECT_TRUE (near (image.getPixelAt (50, 30), p.popup)) << "opaque, not the 0xFC of the colour id";
        EXPECT_TRUE (near (image.getPixelAt (50, 0), p.border));
        EXPECT_TRUE (near (image.getPixelAt (0, 30), p.border));
        EXPECT_TRUE (near (image.getPixelAt (50, 59), p.border));
        EXPECT_EQ (image.getPixelAt (0, 0), magenta) << "rounded corners";
        // The sheen's 1 px band lies across rows 1 and 2, half on each.
        const auto halfSheen = p.highlight.withAlpha (p.highlight.getFloatAlpha() * 0.5f);
        EXPECT_TRUE (near (image.getPixelAt (50, 1), over (p.popup, halfSheen), 3));
        EXPECT_TRUE (near (image.getPixelAt (50, 4), p.popup));
    }
}

// A real menu on the test display, which has no compositor: the framework fills the window white
// before the look-and-feel paints, so a rounded panel would leave white corners.
TEST_F (MenusTest, AMenuWindowWithoutSeeThroughWindowsHasNoWhiteCorners)
{
    // With a compositor the corners are meant to stay rounded, as
    // MenuCornersFollowSeeThroughWindows shows, and the outline would not reach the corner pixels.
    // The skip returns from the test, so it stands before any window is created.
    if (juce::Desktop::canUseSemiTransparentWindows())
        GTEST_SKIP() << "this display has a compositor";

    for (const auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        ScopedPalette palette (Theme::paletteFor (skin));
        const auto& p = Theme::skinPalette;
        PellixLookAndFeel laf;
        laf.applyThemeColours();

        // The menu is placed by its target's position on the screen, so the target has to be on
        // the desktop and visible before the menu is shown, and has to outlive it.
        juce::Component target;
        target.setBounds (200, 200, 80, 24);
        target.addToDesktop (0);
        target.setVisible (true);

        juce::PopupMenu menu;
        menu.setLookAndFeel (&laf);
        menu.addItem (1, "Sine");
        menu.addItem (2, "Ramp Down");
        PopupMenus::showAsync (menu, juce::PopupMenu::Options().withTargetComponent (&target), {});

        auto* window = shownMenuWindow();
        ASSERT_NE (window, nullptr);
        const auto image = window->createComponentSnapshot (window->getLocalBounds());
        // The last column and row, not the width and height: an image 120 px wide has its right
        // corner at x = 119.
        const int r = image.getWidth() - 1, b = image.getHeight() - 1;

        for (const auto corner : { juce::Point<int> (0, 0), { r, 0 }, { 0, b }, { r, b } })
        {
            SCOPED_TRACE (corner.toString());
            EXPECT_TRUE (near (image.getPixelAt (corner.x, corner.y), p.border, 3)) << "the outline runs through the corner";
        }

        EXPECT_TRUE (near (image.getPixelAt (2, 2), p.popup, 3)) << "the panel's own fill inside the corner";

        // The target, the menu and the look-and-feel are destroyed at the end of each round, and
        // the next skin looks for a shown menu window again. The menu must therefore be dismissed
        // here and the calls that dismissal posts run before the scope closes.
        juce::PopupMenu::dismissAllActiveMenus();
        runPostedCalls();
    }
}

// Where windows can be see-through the corners stay rounded and show what lies behind; a menu
// inside a component is never a window of its own.
TEST_F (MenusTest, MenuCornersFollowSeeThroughWindows)
{
    const auto magenta = juce::Colour (0xFFFF00FF);
    const auto& p = Theme::skinPalette;
    PellixLookAndFeel laf;
    juce::Component parent;

    const struct
    {
        const char* name;
        // The corners are rounded when either flag is set. The last row has see-through windows
        // off and is still rounded, because a menu inside a parent is painted over that parent and
        // not over a window's white fill.
        bool seeThrough, inParent, rounded;
    } rows[] = {
        { "own window, see-through", true, false, true },
        { "own window, opaque", false, false, false },
        { "inside a component", false, true, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SeeThroughWindows::forceForTests (row.seeThrough);
        auto options = juce::PopupMenu::Options();

        // The parent is only named in the options; nothing is shown, so it needs neither a size
        // nor a place on the desktop.
        if (row.inParent)
            options = options.withParentComponent (&parent);

        const auto image = paintInto (100, 60, magenta, [&] (juce::Graphics& g) { laf.drawPopupMenuBackgroundWithOptions (g, 100, 60, options); });

        if (row.rounded)
            EXPECT_EQ (image.getPixelAt (0, 0), magenta);
        else
            EXPECT_TRUE (near (image.getPixelAt (0, 0), p.border));

        EXPECT_TRUE (near (image.getPixelAt (50, 0), p.border));
        EXPECT_TRUE (near (image.getPixelAt (50, 30), p.popup));
    }

    // The forced answer outlives this test's locals and TearDown does not touch it, so it is
    // lifted here. The loop checks with EXPECT, which does not return, so this line is reached
    // even when a row fails.
    SeeThroughWindows::forceForTests (std::nullopt);
}

TEST_F (MenusTest, RowHighlightTickWashAndDot)
{
    for (const auto skin : { Theme::Skin::Graphite, Theme::Skin::Studio })
    {
        ScopedPalette palette (Theme::paletteFor (skin));
        const auto& p = Theme::skinPalette;
        PellixLookAndFeel laf;
        // The wash is the accent at 23/255 (about 9 %) in Studio and 36/255 (about 14 %) in
        // Graphite. The cast picks the overload of withAlpha that takes 0 to 255; a plain int
        // would be ambiguous between that one and the float one.
        const auto wash = p.accent.withAlpha (static_cast<juce::uint8> (skin == Theme::Skin::Studio ? 0x17 : 0x24));

        struct Row
        {
            const char* name;
            bool active, highlighted, ticked;
            // For an unticked row the tick colour equals the body colour, which is how the table
            // says that no dot is drawn. Highlighting needs an active row, but the tick's wash
            // does not: an inactive ticked row keeps the wash and only its dot turns neutral. When
            // both apply, the wash lies over the highlight.
            juce::Colour body, tick;
        };

        const Row rows[] = {
            { "plain", true, false, false, ground, ground },
            { "highlighted", true, true, false, p.menuHighlight, p.menuHighlight },
            { "highlighted but inactive", false, true, false, ground, ground },
            { "ticked", true, false, true, over (ground, wash), p.accent },
            { "ticked and highlighted", true, true, true, over (p.menuHighlight, wash), p.accent },
            { "ticked but inactive", false, true, true, over (ground, wash), p.neutral },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (skin == Theme::Skin::Studio ? "Studio " : "Graphite ") + row.name);
            const auto image = paintRow (laf, row.active, row.highlighted, row.ticked);
            EXPECT_TRUE (near (image.getPixelAt (150, 12), row.body, 2));
            EXPECT_TRUE (near (image.getPixelAt (28, 12), row.tick, 2)) << "the 6 px dot in the middle of the column";
            EXPECT_EQ (image.getPixelAt (150, 0), ground) << "the row keeps 1 px clear above and below";
            EXPECT_EQ (image.getPixelAt (150, 23), ground);
            EXPECT_EQ (image.getPixelAt (1, 12), ground) << "inside the 3 px border";
        }
    }
}

TEST_F (MenusTest, RowIconsTakeTheTickColour)
{
    const auto& p = Theme::skinPalette;
    PellixLookAndFeel laf;
    // No ScopedPalette is set here, so the test counts on the default palette taking the 0x24
    // wash, the one the test above expects for Graphite.
    const auto wash = p.accent.withAlpha (static_cast<juce::uint8> (0x24));
    // Fills all of the area it is handed with the colour it is handed, so one pixel tells which
    // colour the row passed on, and the edge pixels tell where the area lies.
    const auto solid = [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRect (area);
    };

    MenuGlyph follows (solid);
    // A glyph with a colour of its own keeps it whether ticked or not, but an inactive row
    // overrides it with the neutral; a glyph without one takes the accent, textDim or the neutral
    // from the row's state.
    MenuGlyph ownColour (solid, juce::Colours::red);

    struct Row
    {
        const char* name;
        MenuGlyph& glyph;
        bool active, ticked;
        juce::Colour icon;
    };

    // Drawn in this order with the same two glyphs, so a row also shows that the one before left
    // no colour behind.
    const Row rows[] = {
        { "ticked", follows, true, true, p.accent },
        { "unticked", follows, true, false, p.textDim },
        { "inactive", follows, false, true, p.neutral },
        { "own colour", ownColour, true, true, juce::Colours::red },
        { "own colour, inactive", ownColour, false, true, p.neutral },
        { "own colour again", ownColour, true, false, juce::Colours::red },
        { "following again", follows, true, true, p.accent },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto image = paintInto (200, 24, ground, [&] (juce::Graphics& g)
                                      {
                                          laf.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, row.active, false, row.ticked,
                                                                 false, {}, {}, &row.glyph, nullptr);
                                      });
        const auto body = row.ticked ? over (ground, wash) : ground;

        // A 16 px square centred in the tick column (x 17..39), in place of the dot.
        EXPECT_TRUE (near (image.getPixelAt (28, 12), row.icon));
        // The column's centre is x = 28 and the row's is y = 12, so the square covers x 20..35 and
        // y 4..19. These two pixels are its opposite corners, and the next three lie one pixel
        // outside its left, right and top edges.
        EXPECT_TRUE (near (image.getPixelAt (20, 4), row.icon));
        EXPECT_TRUE (near (image.getPixelAt (35, 19), row.icon));
        EXPECT_TRUE (near (image.getPixelAt (19, 12), body, 2));
        EXPECT_TRUE (near (image.getPixelAt (36, 12), body, 2));
        EXPECT_TRUE (near (image.getPixelAt (28, 3), body, 2));
        EXPECT_TRUE (near (image.getPixelAt (150, 12), body, 2)) << "the wash whether active or not";
    }
}

TEST_F (MenusTest, SeparatorIsOneLineInset)
{
    // Every flag is on and both texts are given, so the test also shows that a separator ignores
    // the state and content of its item.
    PellixLookAndFeel laf;
    const auto image = paintInto (60, 9, ground, [&] (juce::Graphics& g)
                                  { laf.drawPopupMenuItem (g, { 0, 0, 60, 9 }, true, true, true, true, true, "Hidden", "Z", nullptr, nullptr); });

    for (int x = 0; x < 60; ++x)
    {
        SCOPED_TRACE (x);
        // The line runs from x = 9 to x = 50, 42 px of the 60, with 9 px left clear at each end.
        const auto expected = x >= 9 && x <= 50 ? Theme::skinPalette.border : ground;
        EXPECT_TRUE (near (image.getPixelAt (x, 4), expected));
    }

    EXPECT_FALSE (hasInk (image, { 0, 0, 60, 4 }, ground)) << "no highlight, wash or text";
    EXPECT_FALSE (hasInk (image, { 0, 5, 60, 4 }, ground));
}

TEST_F (MenusTest, RowTextColourFacePlaceAndRoom)
{
    // The hued palette makes entries tell themselves apart by channel: in the checks below textDim
    // is blue, neutral is magenta and text is green. A channel test can then name the entry used
    // even though antialiasing weakens the ink.
    ScopedPalette palette (huedPalette (Theme::Skin::Graphite));
    PellixLookAndFeel laf;
    // Red differs from the palette's own text colour, so red ink proves that the row reads the
    // colour id and not the palette.
    laf.setColour (juce::PopupMenu::textColourId, juce::Colours::red);
    const juce::Colour cyan (0xFF00FFFF);
    const juce::Rectangle<int> textBox (49, 0, 134, 24);

    // The background is sampled at x = 190, past the text box's end at 183 but still inside the
    // border. It therefore holds the row's own fill, and a highlight is not mistaken for ink.
    auto inkOf = [&] (const juce::Image& image) { return strongestInk (image, textBox, image.getPixelAt (190, 12)); };

    const auto own = inkOf (paintRow (laf, true, false, false, "Wave"));
    EXPECT_GT (own.getRed(), 150);
    EXPECT_LT (own.getGreen() + own.getBlue(), 40) << "the look-and-feel's own menu text colour";

    const auto lit = inkOf (paintRow (laf, true, true, false, "Wave"));
    EXPECT_GT (lit.getRed(), 150) << "highlighting does not change the text colour";

    const auto given = inkOf (paintRow (laf, true, false, false, "Wave", {}, false, &cyan));
    EXPECT_GT (given.getGreen(), 150);
    EXPECT_GT (given.getBlue(), 150);
    EXPECT_LT (given.getRed(), 40);

    // The same cyan is passed again, but an inactive row must not use it. Cyan has no red and full
    // green, so high red with low green rules it out.
    const auto inactive = inkOf (paintRow (laf, false, false, false, "Wave", {}, false, &cyan));
    EXPECT_GT (inactive.getRed(), 150);
    EXPECT_GT (inactive.getBlue(), 150);
    EXPECT_LT (inactive.getGreen(), 40) << "inactive rows use the neutral (magenta here)";

    // Ticked or not, every text starts after the tick column.
    const auto plain = paintRow (laf, true, false, false, "Wave");
    const auto ticked = paintRow (laf, true, false, true, "Wave");
    EXPECT_FALSE (hasInk (plain, { 3, 0, 46, 24 }, ground));
    EXPECT_TRUE (hasInk (plain, { 49, 0, 6, 24 }, ground));
    // The area starts at x = 32 because the dot ends at 31, and keeps to rows 2..21 because the
    // wash leaves the outermost rows clear. What remains should be the plain wash up to the text
    // at 49.
    EXPECT_FALSE (hasInk (ticked, { 32, 2, 17, 20 }, ticked.getPixelAt (190, 12)));

    // The ticked row's text is in the heavier face.
    const juce::Rectangle<int> glyphs (49, 3, 60, 18);
    // Each row is measured against its own background, since the ticked one has the wash. The
    // factor asks for over 5 % more ink: 1000 in the plain row would need more than 1050 in the
    // ticked one.
    EXPECT_GT (inkAmount (ticked, glyphs, ticked.getPixelAt (190, 12)), inkAmount (plain, glyphs, ground) * 21 / 20);

    // Between its borders a 30 px row has 24 px, less than its 28 px of padding: highlight only.
    const auto narrow = paintRow (laf, true, true, false, "Wave", {}, false, nullptr, 30);
    for (int x = 5; x < 25; ++x)
        EXPECT_TRUE (near (narrow.getPixelAt (x, 12), Theme::skinPalette.menuHighlight)) << x;
}

TEST_F (MenusTest, ShortcutAndSubMenuChevronAtTheRight)
{
    ScopedPalette palette (huedPalette (Theme::Skin::Graphite));
    PellixLookAndFeel laf;

    // The chevron's box is the last 12 px before the padding (x 171..183, centre 177); the shortcut
    // ends where that box starts.
    const juce::Rectangle<int> chevron (174, 8, 6, 9);
    // Ends at x = 172 while the chevron's rectangle starts at 174. The two columns between are
    // checked to be empty, so ink from one mark cannot pass for the other.
    const juce::Rectangle<int> shortcut (150, 0, 22, 24);

    const auto active = paintRow (laf, true, false, false, {}, "Z", true);
    const auto arrow = strongestInk (active, chevron, ground);
    EXPECT_GT (arrow.getBlue(), 150);
    EXPECT_LT (arrow.getRed() + arrow.getGreen(), 40) << "textDim (blue here) while active";
    const auto key = strongestInk (active, shortcut, ground);
    EXPECT_GT (key.getBlue(), 150);
    EXPECT_LT (key.getRed() + key.getGreen(), 40);
    EXPECT_FALSE (hasInk (active, { 172, 0, 2, 24 }, ground));
    EXPECT_FALSE (hasInk (active, { 181, 0, 19, 24 }, ground)) << "14 px padding and the border";

    const auto inactive = paintRow (laf, false, false, false, {}, "Z", true);
    const auto dimArrow = strongestInk (inactive, chevron, ground);
    // Blue is high in textDim and in the neutral alike, so red is the channel that shows the
    // inactive colour.
    EXPECT_GT (dimArrow.getRed(), 150);
    EXPECT_GT (dimArrow.getBlue(), 150);
    const auto dimKey = strongestInk (inactive, shortcut, ground);
    EXPECT_GT (dimKey.getRed(), 150);

    // A long text stops 14 px before the shortcut (here 7 px wide, at x 176..183).
    const auto crowded = paintRow (laf, true, false, false, juce::String::repeatedString ("Wave ", 12), "Z", false);
    EXPECT_TRUE (hasInk (crowded, { 140, 0, 20, 24 }, ground));
    // The shortcut starts at 176, so the text has to end by 176 - 14 = 162. The check before this
    // one finds ink in x 140..159, so the text does run up to near that limit and is not simply
    // missing.
    EXPECT_FALSE (hasInk (crowded, { 163, 0, 12, 24 }, ground));

    // Without a sub-menu the shortcut moves up to the end of the content band.
    const auto flat = paintRow (laf, true, false, false, {}, "Z", false);
    EXPECT_TRUE (hasInk (flat, { 174, 0, 9, 24 }, ground));
    EXPECT_FALSE (hasInk (flat, { 183, 0, 17, 24 }, ground));
}

TEST_F (MenusTest, SectionHeadersUpperCaseAtTheBottomOfTheirRow)
{
    ScopedPalette palette (huedPalette (Theme::Skin::Graphite));
    PellixLookAndFeel laf;

    auto header = [&] (const juce::String& text, juce::Rectangle<int> area)
    {
        return paintInto (200, 24, ground, [&] (juce::Graphics& g) { laf.drawPopupMenuSectionHeader (g, area, text); });
    };

    const auto image = header ("waves", { 0, 0, 200, 24 });
    const auto ink = strongestInk (image, image.getBounds(), ground);
    EXPECT_GT (ink.getBlue(), 150) << "the look-and-feel's header colour: textDim, blue here";
    EXPECT_LT (ink.getRed() + ink.getGreen(), 40);
    EXPECT_FALSE (hasInk (image, { 0, 0, 17, 24 }, ground)) << "17 px in from the left";
    EXPECT_FALSE (hasInk (image, { 0, 18, 200, 6 }, ground)) << "the box ends 6 px above the row's bottom";
    EXPECT_FALSE (hasInk (image, { 0, 0, 200, 5 }, ground)) << "bottom-aligned in its 18 px box";
    EXPECT_TRUE (hasInk (image, { 17, 12, 10, 6 }, ground));

    // Exactly the upper-cased title, bottom-left in the box (17, 0, 166, 18).
    const auto reference = paintInto (200, 24, ground, [] (juce::Graphics& g)
                                      {
                                          g.setColour (Theme::skinPalette.textDim);
                                          g.setFont (Theme::sansAtPoint (10.0f, true).withExtraKerningFactor (0.1f));
                                          // The box is what the row leaves after 17 px on each
                                          // side (200 - 34 = 166) and 6 px below (24 - 6 = 18).
                                          // The font must match the one MenuMetrics measures
                                          // headings with, or the heading's width and its drawing
                                          // would drift apart.
                                          g.drawText ("WAVES", juce::Rectangle<int> (17, 0, 166, 18), juce::Justification::bottomLeft, false);
                                      });
    // ASSERT ends the test at the first differing pixel; EXPECT could report up to 4800 of them
    // for one shifted letter.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ (image.getPixelAt (x, y), reference.getPixelAt (x, y)) << x << ", " << y;

    const auto upper = header ("WAVES", { 0, 0, 200, 24 });
    EXPECT_EQ (inkAmount (image, image.getBounds(), ground), inkAmount (upper, upper.getBounds(), ground));
    EXPECT_TRUE (hasInk (upper, { 17, 12, 10, 6 }, ground));

    // A long title stops 17 px before the right edge too.
    const auto longTitle = header ("a very long heading that cannot fit in its row at all", { 0, 0, 200, 24 });
    EXPECT_FALSE (hasInk (longTitle, { 183, 0, 17, 24 }, ground));
}

TEST_F (MenusTest, ColouredSectionHeaderItem)
{
    PellixLookAndFeel laf;
    juce::PopupMenu menu;
    PellixLookAndFeel::addColouredSectionHeader (menu, "Factory", juce::Colours::red);
    ASSERT_EQ (menu.getNumItems(), 1);

    juce::PopupMenu::MenuItemIterator it (menu);
    // The iterator stands before the first item until next() succeeds, so this has to come before
    // getItem().
    ASSERT_TRUE (it.next());
    const auto& item = it.getItem();
    EXPECT_EQ (item.text, "Factory");
    EXPECT_FALSE (item.isEnabled);
    ASSERT_NE (item.customComponent, nullptr);

    auto& header = *item.customComponent;
    EXPECT_EQ (header.getName(), "Factory");
    // The heading must not act as a choice: a click on it does not trigger the item, and the
    // ignored role below keeps it out of what screen readers announce.
    EXPECT_FALSE (header.isTriggeredAutomatically());
    EXPECT_EQ (header.createAccessibilityHandler()->getRole(), juce::AccessibilityRole::ignored);

    int w = 0, h = 0, builtInW = 0, builtInH = 0;
    header.getIdealSize (w, h);
    laf.getIdealPopupMenuSectionHeaderSizeWithOptions ("Factory", 20, builtInW, builtInH, juce::PopupMenu::Options());
    EXPECT_EQ (w, builtInW);
    EXPECT_EQ (h, 24);

    // The menu gives a custom row its full width: the heading lands where a built-in one would in
    // a row 3 px wider on each side.
    header.setSize (200, 24);
    const auto coloured = paintInto (200, 24, ground, [&] (juce::Graphics& g) { header.paint (g); });
    // Set only after the custom heading has been painted, so the red found in that image comes
    // from the colour given to addColouredSectionHeader and not from this id.
    laf.setColour (juce::PopupMenu::headerTextColourId, juce::Colours::red);
    const auto builtIn = paintInto (200, 24, ground, [&] (juce::Graphics& g)
                                    { laf.drawPopupMenuSectionHeader (g, { -3, 0, 206, 24 }, "Factory"); });

    // The built-in heading is inset by 17 px, and in a row that begins at -3 its text starts at
    // 14. The custom heading must start there too, which these two checks establish before the
    // images are compared.
    EXPECT_TRUE (hasInk (coloured, { 14, 0, 20, 24 }, ground));
    EXPECT_FALSE (hasInk (coloured, { 0, 0, 14, 24 }, ground));
    const auto ink = strongestInk (coloured, coloured.getBounds(), ground);
    EXPECT_GT (ink.getRed(), 150);
    EXPECT_LT (ink.getGreen() + ink.getBlue(), 20);

    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ (coloured.getPixelAt (x, y), builtIn.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (MenusTest, TooltipPlacementAwayFromThePointer)
{
    PellixLookAndFeel laf;
    // The tip goes to the side of the pointer that faces the centre, here (400, 300). To the left
    // it keeps 12 px away and to the right 24, so a pointer at x = 100 puts it at 124; vertically
    // the gap is 6 px both ways.
    const juce::Rectangle<int> screen (0, 0, 800, 600);

    const auto lowerRight = laf.getTooltipBounds ("Loop length", { 700, 500 }, screen);
    EXPECT_EQ (lowerRight.getRight(), 700 - 12) << "to the left";
    EXPECT_EQ (lowerRight.getBottom(), 500 - 6) << "and above";

    const auto upperLeft = laf.getTooltipBounds ("Loop length", { 100, 100 }, screen);
    EXPECT_EQ (upperLeft.getPosition(), juce::Point<int> (124, 106)) << "to the right and below";
    EXPECT_EQ (upperLeft.getWidth(), lowerRight.getWidth());
    EXPECT_EQ (upperLeft.getHeight(), lowerRight.getHeight());

    // On the centre line itself the tip goes right and below.
    EXPECT_EQ (laf.getTooltipBounds ("Loop length", { 400, 300 }, screen).getPosition(), juce::Point<int> (424, 306));

    // Long texts wrap within 320 px.
    const juce::String longText = juce::String::repeatedString ("Drag to change the value, double-click to reset it. ", 4);
    const auto wrapped = laf.getTooltipBounds (longText, { 100, 100 }, screen);
    // The limit is the 320 px of text and 17 px for the padding around it. The lower bound of 300
    // shows that lines are filled before they break, not wrapped early.
    EXPECT_LE (wrapped.getWidth(), 337);
    EXPECT_GT (wrapped.getWidth(), 300);
    EXPECT_GT (wrapped.getHeight(), 3 * (upperLeft.getHeight() - 10));

    // Never outside the area: moved in, and cut to its size when too big.
    const juce::Rectangle<int> small (50, 40, 200, 100);
    for (const auto pointer : { juce::Point<int> (240, 130), juce::Point<int> (60, 50), juce::Point<int> (150, 90) })
    {
        SCOPED_TRACE (pointer.toString().toStdString());
        const auto r = laf.getTooltipBounds (longText, pointer, small);
        EXPECT_TRUE (small.contains (r)) << r.toString();
    }

    const auto shortInSmall = laf.getTooltipBounds ("Sync", { 240, 130 }, small);
    EXPECT_TRUE (small.contains (shortInSmall));
    const auto shortOnScreen = laf.getTooltipBounds ("Sync", { 0, 0 }, screen);
    EXPECT_EQ (shortInSmall.getWidth(), shortOnScreen.getWidth()) << "only moved";
    EXPECT_EQ (shortInSmall.getHeight(), shortOnScreen.getHeight());
}

TEST_F (MenusTest, TooltipPanel)
{
    ScopedPalette palette (huedPalette (Theme::Skin::Studio));
    PellixLookAndFeel laf;
    const auto& p = Theme::skinPalette;
    const auto magenta = juce::Colour (0xFFFF00FF);

    // Without text only the panel is painted, so the centre pixel shows its fill with no letter in
    // the way.
    const auto empty = paintInto (120, 30, magenta, [&] (juce::Graphics& g) { laf.drawTooltip (g, {}, 120, 30); });
    EXPECT_TRUE (near (empty.getPixelAt (60, 15), p.popup));
    EXPECT_TRUE (near (empty.getPixelAt (60, 0), p.border));
    EXPECT_TRUE (near (empty.getPixelAt (119, 15), p.border));
    EXPECT_EQ (empty.getPixelAt (0, 0), magenta);

    const auto tip = paintInto (120, 30, magenta, [&] (juce::Graphics& g) { laf.drawTooltip (g, "Tip", 120, 30); });
    const auto ink = strongestInk (tip, { 7, 4, 40, 20 }, p.popup);
    EXPECT_GT (ink.getGreen(), 150);
    EXPECT_LT (ink.getRed() + ink.getBlue(), 120) << "the tooltip text colour: text, green here";
    EXPECT_FALSE (hasInk (tip, { 2, 6, 5, 18 }, p.popup)) << "7.5 px of padding on the left";
}

TEST_F (MenusTest, ScrollBarThumbOnly)
{
    ScopedPalette palette (huedPalette (Theme::Skin::Graphite));
    const auto& p = Theme::skinPalette;
    PellixLookAndFeel laf;
    // Passed only because the call needs a scroll bar: the direction comes from the separate bool,
    // and this same vertical bar also serves the horizontal case below.
    juce::ScrollBar bar (true);
    EXPECT_EQ (laf.getDefaultScrollbarWidth(), 6);

    auto vertical = [&] (int start, int size, bool overIt, bool down)
    {
        return paintInto (6, 100, ground, [&] (juce::Graphics& g) { laf.drawScrollbar (g, bar, 0, 0, 6, 100, true, start, size, overIt, down); });
    };

    const auto rest = vertical (20, 30, false, false);
    // A 3 px thumb centred in 6 px spans x 1.5..4.5, so only columns 2 and 3 are fully covered and
    // show the pure colour. Lengthwise it covers y 20..50, which puts 35 inside it and 10 and 60
    // outside.
    EXPECT_TRUE (near (rest.getPixelAt (2, 35), p.border));
    EXPECT_TRUE (near (rest.getPixelAt (3, 35), p.border));
    EXPECT_EQ (rest.getPixelAt (0, 35), ground) << "3 px wide, centred";
    EXPECT_EQ (rest.getPixelAt (5, 35), ground);
    EXPECT_EQ (rest.getPixelAt (3, 10), ground) << "no track";
    EXPECT_EQ (rest.getPixelAt (3, 60), ground);

    EXPECT_TRUE (near (vertical (20, 30, true, false).getPixelAt (3, 35), p.textDim));
    EXPECT_TRUE (near (vertical (20, 30, false, true).getPixelAt (3, 35), p.textDim));

    // With no thumb to show, nothing is painted at all, even with the pointer over the bar and the
    // button down.
    for (const int size : { 0, -5 })
        EXPECT_FALSE (hasInk (vertical (20, size, true, true), { 0, 0, 6, 100 }, ground)) << size;

    const auto horizontal = paintInto (100, 6, ground, [&] (juce::Graphics& g)
                                       { laf.drawScrollbar (g, bar, 0, 0, 100, 6, false, 40, 20, false, false); });
    EXPECT_TRUE (near (horizontal.getPixelAt (50, 2), p.border));
    EXPECT_EQ (horizontal.getPixelAt (50, 0), ground);
    EXPECT_EQ (horizontal.getPixelAt (30, 2), ground);
}

TEST_F (MenusTest, CornerResizerMark)
{
    const auto& p = Theme::skinPalette;
    PellixLookAndFeel laf;

    auto resizer = [&] (int w, int h, bool overIt, bool dragging)
    {
        return paintInto (w, h, ground, [&] (juce::Graphics& g) { laf.drawCornerResizer (g, w, h, overIt, dragging); });
    };

    // 20 x 20: the mark's arms are 9 px long and meet at (17.5, 17.5).
    const struct
    {
        const char* name;
        // Dragging takes precedence over hovering: the mark keeps the accent even when the pointer
        // has left the corner during the drag.
        bool overIt, dragging;
        juce::Colour colour;
    } states[] = { { "idle", false, false, p.neutral }, { "hover", true, false, p.icon }, { "dragging", true, true, p.accent },
                   { "dragging off it", false, true, p.accent } };

    for (const auto& state : states)
    {
        SCOPED_TRACE (state.name);
        const auto image = resizer (20, 20, state.overIt, state.dragging);
        // The horizontal arm runs from x = 17.5 - 9 = 8.5 to 17.5 in row 17, so 12 is on it and 7
        // is just before it; the vertical arm mirrors this in column 17.
        EXPECT_TRUE (near (image.getPixelAt (12, 17), state.colour));
        EXPECT_TRUE (near (image.getPixelAt (17, 12), state.colour));
        EXPECT_EQ (image.getPixelAt (7, 17), ground);
        EXPECT_EQ (image.getPixelAt (17, 7), ground);
        EXPECT_FALSE (hasInk (image, { 0, 18, 20, 2 }, ground)) << "2.5 px in from the bottom";
        EXPECT_FALSE (hasInk (image, { 18, 0, 2, 20 }, ground)) << "and from the right";
        EXPECT_FALSE (hasInk (image, { 0, 0, 16, 16 }, ground)) << "an L, not a triangle";
    }

    // It grows with the smaller side: 45 % of it.
    const auto wide = resizer (40, 20, false, false);
    // The smaller side is 20, so the arms stay 9 px and the horizontal one runs from 28.5 to 37.5.
    // Taken from the width it would be 18 px long and would cover x = 27.
    EXPECT_TRUE (near (wide.getPixelAt (32, 17), p.neutral));
    EXPECT_EQ (wide.getPixelAt (27, 17), ground);

    const auto big = resizer (40, 40, false, false);
    // 45 % of 40 is 18 px, so the arm now runs from 19.5 to 37.5. The inset does not grow with it:
    // the last two rows and columns are clear, as in the 20 px corner.
    EXPECT_TRUE (near (big.getPixelAt (21, 37), p.neutral));
    EXPECT_EQ (big.getPixelAt (18, 37), ground);
    EXPECT_FALSE (hasInk (big, { 0, 38, 40, 2 }, ground));
    EXPECT_FALSE (hasInk (big, { 38, 0, 2, 40 }, ground));
}
