// Text buttons with their fade, toggles, progress bars, text fields and combo boxes.
#include "ui/laf/PellixLookAndFeel.h"

#include "ui/support/UiTestSupport.h"

#include <memory>

using namespace UiTest;

namespace
{
const juce::Colour ground { 0xFF000000 };

// The pressed shade by its rule: Studio 8/9 of each channel, Graphite a fifth of the way to white.
juce::Colour pressedByRule (juce::Colour c, bool studio)
{
    // The cast cuts the fraction off. A channel of 90 becomes 80 in Studio and 255 - 0.8 * 165 =
    // 123 in Graphite; alpha passes through unchanged.
    auto channel = [studio] (juce::uint8 v)
    {
        return static_cast<juce::uint8> (studio ? v * 0.8888889f : 255.0f - 0.8f * (255.0f - v));
    };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// Cubic ease-out over p from 0 to 1, fast at first: a third of the time covers 1 - 8/27, about
// 0.70 of the way, and half the time covers 0.875.
float easeOutByRule (float p) { return 1.0f - (1.0f - p) * (1.0f - p) * (1.0f - p); }

class ControlsTest : public ::testing::Test
{
protected:
    void TearDown() override { SkinSwitch::resetForTests(); }

    // The fill of a 60 x 24 text button away from its outline and strip, and the strip itself.
    struct Pill
    {
        juce::Colour fill;
        juce::Colour strip;
    };

    // Every call counts as a paint for the button's fade: the first one settles the state shown,
    // and a later one with another state starts a fade from what was on screen. The order and
    // number of calls in a test therefore matter. Toggle and enabled state are read from the
    // button itself, not passed in.
    Pill paintButton (juce::Button& button, juce::Colour background, bool highlighted, bool down)
    {
        const auto image = paintInto (60, 24, ground, [&] (juce::Graphics& g)
                                      { laf.drawButtonBackground (g, button, background, highlighted, down); });
        return { image.getPixelAt (30, 12), image.getPixelAt (1, 12) };
    }

    PointerLookAndFeel laf;
    ScopedClock clock;
};
} // namespace

TEST_F (ControlsTest, TextButtonStatesOnTheFirstPaint)
{
    for (const auto skin : { Theme::Skin::Graphite, Theme::Skin::Studio })
    {
        ScopedPalette palette (Theme::paletteFor (skin));
        const auto& p = Theme::skinPalette;
        const bool studio = skin == Theme::Skin::Studio;
        const juce::Colour custom (0xFF3366CC);

        struct Row
        {
            const char* name;
            bool enabled, on, highlighted, down;
            juce::Colour background, fill, strip;
        };

        // The background argument never colours the fill in these rows; it shows up only in the
        // strip. A button that is on but still has the default control colour gets the accent
        // instead, since a strip in the fill's colour could not be seen. Pressed wins over hover,
        // and disabled wins over on, hover, press and an own colour together.
        const Row rows[] = {
            { "normal", true, false, false, false, p.control, p.control, p.control },
            { "hover", true, false, true, false, p.control, p.controlHover, p.controlHover },
            { "pressed", true, false, true, true, p.control, pressedByRule (p.control, studio), pressedByRule (p.control, studio) },
            { "toggled", true, true, false, false, p.accent, p.control, p.accent },
            { "toggled in the default colour", true, true, false, false, p.control, p.control, p.accent },
            { "own colour off", true, false, false, false, custom, p.control, custom },
            { "own colour on", true, true, false, false, custom, p.control, custom },
            { "disabled", false, true, true, true, custom, p.popup, p.popup },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (studio ? "Studio " : "Graphite ") + row.name);
            // Made anew for each row, so that no row fades from the colours of the one before.
            juce::TextButton button ("Go");
            button.setSize (60, 24);
            button.setToggleState (row.on, juce::dontSendNotification);
            button.setEnabled (row.enabled);

            // A new button's first paint shows its state at once.
            const auto pill = paintButton (button, row.background, row.highlighted, row.down);
            EXPECT_TRUE (near (pill.fill, row.fill));
            EXPECT_TRUE (near (pill.strip, row.strip)) << "no strip shows as the fill";
            EXPECT_FALSE (laf.stateFadeRegistry().fadeFor (button).isFading());
        }
    }
}

TEST_F (ControlsTest, TextButtonFadesFromTheColourOnScreen)
{
    const auto& p = Theme::skinPalette;
    juce::TextButton button ("Go");
    button.setSize (60, 24);
    // Kept by reference and read again after later paints, so the registry has to go on using this
    // same object for the button.
    auto& fade = laf.stateFadeRegistry().fadeFor (button);

    // Settles the normal colour first. Without this paint the hover below would be the button's
    // first state and would show at once, with no fade to measure.
    EXPECT_TRUE (near (paintButton (button, p.control, false, false).fill, p.control));

    // The pointer arrives: the fill leaves the normal colour and reaches the hover one in 90 ms.
    EXPECT_TRUE (near (paintButton (button, p.control, true, false).fill, p.control));
    EXPECT_TRUE (fade.isFading());
    clock.now += 30.0;
    // 30 of 90 ms is p = 1/3, so the fill is about 70% of the way from the normal to the hover
    // colour.
    const auto reached = mixed (p.control, p.controlHover, easeOutByRule (30.0f / 90.0f));
    EXPECT_TRUE (near (paintButton (button, p.control, true, false).fill, reached, 2));

    // It leaves again mid-fade: the way back starts from the colour reached, not from the hover.
    EXPECT_TRUE (near (paintButton (button, p.control, false, false).fill, reached, 2));
    // The way back takes a full 90 ms of its own, counted from the paint that saw the pointer
    // leave, although it covers only part of the distance. Halfway through, 87.5% of that distance
    // is done. The tolerance of 2 allows for rounding in both mixes.
    clock.now += 45.0;
    EXPECT_TRUE (near (paintButton (button, p.control, false, false).fill, mixed (reached, p.control, easeOutByRule (0.5f)), 2));
    clock.now += 45.0;
    EXPECT_TRUE (near (paintButton (button, p.control, false, false).fill, p.control));
    EXPECT_FALSE (fade.isFading()) << "the ticker stops once the fade is over";
}

TEST_F (ControlsTest, PressingIsImmediateAndReleasingFades)
{
    const auto& p = Theme::skinPalette;
    // False picks the Graphite rule. No ScopedPalette is set in this test, so it relies on
    // Graphite being the palette in force by default.
    const auto pressed = pressedByRule (p.control, false);
    juce::TextButton button ("Go");
    button.setSize (60, 24);
    button.setClickingTogglesState (true);

    // Puts the hover colour on screen first; a pressed state on the very first paint would show at
    // once anyway and prove nothing about pressing.
    paintButton (button, p.control, true, false);
    clock.now += 10.0;
    EXPECT_TRUE (near (paintButton (button, p.control, true, true).fill, pressed));

    // The 10 ms that pass before this paint don't count towards the fade: it starts when a paint
    // first sees the release, so the full pressed colour is still expected.
    clock.now += 10.0;
    EXPECT_TRUE (near (paintButton (button, p.control, true, false).fill, pressed)) << "release starts a fade";
    clock.now += 45.0;
    EXPECT_TRUE (near (paintButton (button, p.control, true, false).fill, mixed (pressed, p.controlHover, easeOutByRule (0.5f)), 2));
    clock.now += 45.0;
    EXPECT_TRUE (near (paintButton (button, p.control, true, false).fill, p.controlHover));

    // Toggling fades the strip in as well: on is drawn with the on colour.
    button.setToggleState (true, juce::dontSendNotification);
    // Only the strip has a new target here, as the fill stays at hover. Having no strip is the
    // same as a strip in the fill's colour, and that is where its fade begins.
    const auto toggling = paintButton (button, p.accent, true, false);
    EXPECT_TRUE (near (toggling.strip, p.controlHover)) << "the strip starts from no strip";
    clock.now += 90.0;
    EXPECT_TRUE (near (paintButton (button, p.accent, true, false).strip, p.accent));

    // Disabling is immediate too.
    button.setEnabled (false);
    // The clock has not moved since the last paint, so any fade would still show the hover colour
    // here.
    EXPECT_TRUE (near (paintButton (button, p.accent, false, false).fill, p.popup));
}

TEST_F (ControlsTest, ButtonTextColourFontAndRoom)
{
    ScopedPalette palette (huedPalette (Theme::Skin::Graphite));
    juce::TextButton button ("MMM");
    // Red and cyan share no channel, so reading the wrong one of the two colours fails on every
    // channel checked.
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::red);
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFF00FFFF));

    // The two heights sit on either side of the step: 22 px still gets the 10 point font, 23 px
    // the 11 point one.
    EXPECT_EQ (laf.getTextButtonFont (button, 22), Theme::sansAtPoint (10.0f, false));
    EXPECT_EQ (laf.getTextButtonFont (button, 23), Theme::sansAtPoint (11.0f, false));

    // Glyph edges blend with the ground, so the strongest pixel stands for the text colour. With
    // nothing drawn the result is the ground itself, which the narrow button at the end relies on.
    // The image takes the button's current size, so resizing the button is enough to change the
    // room.
    auto ink = [&]
    {
        const auto image = paintInto (button.getWidth(), button.getHeight(), ground, [&] (juce::Graphics& g)
                                      { laf.drawButtonText (g, button, false, false); });
        return strongestInk (image, image.getBounds(), ground);
    };

    button.setSize (60, 24);
    const auto off = ink();
    EXPECT_GT (off.getGreen(), 150);
    EXPECT_GT (off.getBlue(), 150);
    EXPECT_LT (off.getRed(), 20);

    button.setToggleState (true, juce::dontSendNotification);
    const auto on = ink();
    EXPECT_GT (on.getRed(), 150);
    EXPECT_LT (on.getGreen() + on.getBlue(), 20);

    // The button is still on, so the neutral colour has to win over the red set for that state.
    button.setEnabled (false);
    const auto disabled = ink(); // the hued palette's neutral is magenta
    EXPECT_GT (disabled.getRed(), 150);
    EXPECT_GT (disabled.getBlue(), 150);
    EXPECT_LT (disabled.getGreen(), 20);

    button.setEnabled (true);
    button.setSize (7, 24);
    EXPECT_EQ (ink(), ground) << "a button narrower than 8 px has no room for text";
}

TEST_F (ControlsTest, ToggleSwitchStates)
{
    for (const auto skin : { Theme::Skin::Graphite, Theme::Skin::Studio })
    {
        ScopedPalette palette (Theme::paletteFor (skin));
        const auto& p = Theme::skinPalette;
        const bool studio = skin == Theme::Skin::Studio;
        // Only the brightness drops, to 70%: a neutral with a value of 0.8 is expected at 0.56,
        // with hue, saturation and alpha kept.
        const auto dimNeutral = [&]
        {
            float h, s, v;
            p.neutral.getHSB (h, s, v);
            return juce::Colour::fromHSV (h, s, juce::jmin (1.0f, v * 0.7f), p.neutral.getFloatAlpha());
        }();

        struct Row
        {
            const char* name;
            bool enabled, on, highlighted, down;
            juce::Colour track, thumb;
            bool glow;
        };

        // Disabled switches ignore hover and lose both accent and glow, so the thumb's position
        // alone still tells on from off.
        const Row rows[] = {
            { "off", true, false, false, false, p.control, p.neutral, false },
            { "on", true, true, false, false, p.control, p.accent, true },
            { "hover", true, false, true, false, p.controlHover, p.neutral, false },
            { "pressed", true, true, true, true, pressedByRule (p.control, studio), p.accent, true },
            { "disabled off", false, false, true, false, p.popup, dimNeutral, false },
            { "disabled on", false, true, false, false, p.popup, dimNeutral, false },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (studio ? "Studio " : "Graphite ") + row.name);
            juce::ToggleButton toggle;
            toggle.setSize (60, 20);
            toggle.setToggleState (row.on, juce::dontSendNotification);
            toggle.setEnabled (row.enabled);

            const auto image = paintInto (60, 20, ground, [&] (juce::Graphics& g)
                                          { laf.drawToggleButton (g, toggle, row.highlighted, row.down); });

            // The switch's track runs 2..22 by 4.5..15.5; its thumb is at x 4 or 13, 7 px square.
            const int thumbX = row.on ? 16 : 7;
            const int emptyX = row.on ? 7 : 17;
            EXPECT_TRUE (near (image.getPixelAt (thumbX, 10), row.thumb, 2));
            EXPECT_TRUE (near (image.getPixelAt (emptyX, 10), row.track));
            EXPECT_TRUE (near (image.getPixelAt (12, 10), row.track)) << "never in between";

            // Row 3 is above the track's top edge at 4.5, so only the glow can colour it. Alpha
            // 0x59 is 89 of 255, about 35% of the accent over black.
            const auto glowPixel = image.getPixelAt (12, 3);
            if (row.glow)
                EXPECT_TRUE (near (glowPixel, over (ground, p.accent.withAlpha (static_cast<juce::uint8> (0x59))), 2));
            else
                EXPECT_EQ (glowPixel, ground);
        }
    }
}

TEST_F (ControlsTest, ToggleTextSitsRightOfTheSwitch)
{
    ScopedPalette palette (huedPalette (Theme::Skin::Graphite));
    juce::ToggleButton toggle ("Sync");
    toggle.setSize (90, 20);
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colours::red);

    auto paintText = [&]
    {
        return paintInto (90, 20, ground, [&] (juce::Graphics& g) { laf.drawToggleButton (g, toggle, false, false); });
    };

    const auto enabled = paintText();
    const auto ink = strongestInk (enabled, { 30, 0, 60, 20 }, ground);
    EXPECT_GT (ink.getRed(), 150);
    EXPECT_LT (ink.getGreen() + ink.getBlue(), 20);
    // Columns 24 to 28 lie between the track's end at 22 and the text.
    EXPECT_FALSE (hasInk (enabled, { 24, 0, 5, 20 }, ground)) << "the text starts at x = 30";

    toggle.setEnabled (false);
    const auto dim = strongestInk (paintText(), { 30, 0, 60, 20 }, ground);
    EXPECT_GT (dim.getRed(), 150);
    // Red alone would also fit the toggle's own text colour; the blue shows that the palette's
    // magenta neutral has replaced it.
    EXPECT_GT (dim.getBlue(), 150);
}

TEST_F (ControlsTest, ProgressBarDeterminateAndSweeping)
{
    ScopedPalette palette (huedPalette (Theme::Skin::Graphite));
    const auto& p = Theme::skinPalette;
    // The bar keeps a reference to this variable, so it has to be declared first and outlive the
    // bar. The values drawn below are passed to drawProgressBar directly and don't come from here.
    double progress = 0.5;
    juce::ProgressBar bar (progress);
    EXPECT_EQ (laf.getDefaultProgressBarStyle (bar), juce::ProgressBar::Style::linear);

    auto paintBar = [&] (int h, double value, const juce::String& text)
    {
        return paintInto (100, h, ground, [&] (juce::Graphics& g) { laf.drawProgressBar (g, bar, 100, h, value, text); });
    };

    // At 0.5 the fill ends at x = 50, so 25 and 75 are well inside the filled and the empty half.
    const auto half = paintBar (20, 0.5, "Saving");
    EXPECT_TRUE (near (half.getPixelAt (25, 19), p.accent));
    EXPECT_TRUE (near (half.getPixelAt (25, 18), p.accent)) << "2 px high at the bottom";
    EXPECT_TRUE (near (half.getPixelAt (75, 19), p.control));
    EXPECT_EQ (half.getPixelAt (25, 17), ground);

    // The label in textDim (blue) at the left, the percentage in text (green) at the right, both
    // ending 4 px above the bar.
    const auto label = strongestInk (half, { 0, 0, 45, 14 }, ground);
    EXPECT_GT (label.getBlue(), 150);
    EXPECT_LT (label.getGreen(), 20);
    const auto percent = strongestInk (half, { 70, 0, 30, 14 }, ground);
    EXPECT_GT (percent.getGreen(), 150);
    EXPECT_LT (percent.getBlue(), 20);
    // Rows 14 to 17 are the 4 px gap: 20 px of height less the 2 px bar leaves 18, and the text
    // stops at 14.
    EXPECT_FALSE (hasInk (half, { 0, 14, 100, 4 }, ground));

    // Outside 0..1 a third of the bar sweeps there and back every 1.6 s, with no percentage.
    for (const double odd : { -1.0, 1.5, std::nan ("") })
    {
        SCOPED_TRACE (odd);
        // 16000 is ten whole periods of 1600 ms, so the sweep is at its start. The moving third
        // then covers about 0..33, at the quarter about 33..67 and at the half about 67..100, and
        // the sampled pixels 10, 50 and 90 fall clearly inside or outside it.
        clock.now = 16000.0; // at the left end
        auto sweep = paintBar (20, odd, "Saving");
        EXPECT_TRUE (near (sweep.getPixelAt (10, 19), p.accent));
        EXPECT_TRUE (near (sweep.getPixelAt (50, 19), p.control));
        EXPECT_FALSE (hasInk (sweep, { 70, 0, 30, 14 }, ground));

        clock.now = 16400.0; // a quarter of the period: halfway along
        sweep = paintBar (20, odd, "Saving");
        EXPECT_TRUE (near (sweep.getPixelAt (10, 19), p.control));
        EXPECT_TRUE (near (sweep.getPixelAt (50, 19), p.accent));

        clock.now = 16800.0; // half the period: at the right end
        sweep = paintBar (20, odd, "Saving");
        EXPECT_TRUE (near (sweep.getPixelAt (90, 19), p.accent));
        EXPECT_TRUE (near (sweep.getPixelAt (50, 19), p.control));
    }

    EXPECT_FALSE (hasInk (paintBar (20, 0.5, {}), { 0, 0, 100, 17 }, ground)) << "no text, no percentage";

    // With 1 px of height the 2 px bar doesn't fit; the single row must still show the split at
    // half.
    const auto thin = paintBar (1, 0.5, "Saving");
    EXPECT_TRUE (near (thin.getPixelAt (25, 0), p.accent, 2));
    EXPECT_TRUE (near (thin.getPixelAt (75, 0), p.control, 2));
}

TEST_F (ControlsTest, TextFieldUnderlineAndCaret)
{
    const auto& p = Theme::skinPalette;
    juce::TextEditor editor;
    // The look-and-feel has to outlive every component that uses it. As a fixture member it does,
    // since the editor is a local of the test body and goes first.
    editor.setLookAndFeel (&laf);
    editor.setSize (80, 20);

    auto paintField = [&]
    {
        // Background and outline go into one image, so a fill from either of them would show above
        // the underline.
        return paintInto (80, 20, ground, [&] (juce::Graphics& g)
                          {
                              laf.fillTextEditorBackground (g, 80, 20, editor);
                              laf.drawTextEditorOutline (g, 80, 20, editor);
                          });
    };

    auto field = paintField();
    EXPECT_TRUE (near (field.getPixelAt (0, 19), p.border));
    EXPECT_TRUE (near (field.getPixelAt (79, 19), p.border));
    EXPECT_FALSE (hasInk (field, { 0, 0, 80, 19 }, ground)) << "no fill, only the underline";

    laf.focused = true;
    field = paintField();
    EXPECT_TRUE (near (field.getPixelAt (40, 19), p.accent));

    std::unique_ptr<juce::CaretComponent> caret (laf.createCaretComponent (&editor));
    ASSERT_NE (caret, nullptr);
    // Both start as true, so the false expected below can only come from the call.
    bool clicksOnCaret = true, clicksOnChildren = true;
    caret->getInterceptsMouseClicks (clicksOnCaret, clicksOnChildren);
    EXPECT_FALSE (clicksOnCaret) << "clicks go to the editor";
    // The caret needs a parent for the colour lookup further down, and adding it hidden is enough
    // because paint() is called directly. The editor doesn't take ownership; the unique_ptr still
    // deletes the caret.
    editor.addChildComponent (*caret);
    caret->setSize (3, 12);

    const auto image = paintInto (3, 12, ground, [&] (juce::Graphics& g) { caret->paint (g); });
    EXPECT_TRUE (near (image.getPixelAt (0, 6), p.accent));
    EXPECT_EQ (image.getPixelAt (1, 6), ground) << "1 px wide whatever its width";

    // The caret asks its parents: an editor's own caret colour wins over the table.
    editor.setColour (juce::CaretComponent::caretColourId, juce::Colours::red);
    const auto own = paintInto (3, 12, ground, [&] (juce::Graphics& g) { caret->paint (g); });
    EXPECT_EQ (own.getPixelAt (0, 6), juce::Colours::red);
    editor.removeChildComponent (caret.get());
}

TEST_F (ControlsTest, ComboBoxWellChevronAndText)
{
    ScopedPalette palette (huedPalette (Theme::Skin::Graphite));
    const auto& p = Theme::skinPalette;
    juce::ComboBox box;
    box.setLookAndFeel (&laf);
    box.setSize (100, 24);
    // Red against the hued palette's magenta neutral: the blue channel tells the arrow's own
    // colour from the disabled one.
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::red);

    auto paintBox = [&]
    {
        // The button area passed in is 0..20 at the left, yet the chevron is expected near x = 88,
        // so its place has to follow from the box's width.
        return paintInto (100, 24, ground, [&] (juce::Graphics& g) { laf.drawComboBox (g, 100, 24, false, 0, 0, 20, 24, box); });
    };

    // The chevron's tip is at (88.5, 12.5), its arms reach 3 px out and up.
    const juce::Rectangle<int> chevron (84, 8, 9, 7);
    const auto normal = paintBox();
    EXPECT_TRUE (near (normal.getPixelAt (40, 12), p.fieldWell));
    const auto arrow = strongestInk (normal, chevron, p.fieldWell);
    EXPECT_GT (arrow.getRed(), 150);
    // The limit is looser than for text because the chevron's thin lines blend with the well
    // beneath them.
    EXPECT_LT (arrow.getGreen() + arrow.getBlue(), 60);

    laf.over = true;
    const auto hovered = paintBox();
    EXPECT_TRUE (near (hovered.getPixelAt (40, 12), p.fieldWell.brighter (0.12f)));

    // laf.over stays true, so the plain well below shows that disabled wins over hover.
    box.setEnabled (false);
    const auto disabled = paintBox();
    EXPECT_TRUE (near (disabled.getPixelAt (40, 12), p.fieldWell)) << "no hover while disabled";
    const auto grey = strongestInk (disabled, chevron, p.fieldWell);
    EXPECT_GT (grey.getRed(), 150);
    EXPECT_GT (grey.getBlue(), 150) << "the neutral (magenta here), not the arrow colour";

    EXPECT_EQ (laf.getComboBoxFont (box), Theme::sansAtPoint (10.0f, false));
    juce::Label label;
    laf.positionComboBoxText (box, label);
    // 10 px are kept free at the left and 20 at the right for the chevron: 100 - 10 - 20 = 70.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (10, 0, 70, 24));
    EXPECT_EQ (label.getFont(), Theme::sansAtPoint (10.0f, false));
}
