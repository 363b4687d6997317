// Slider drawing, the thumb follow and the slider text box.
#include "ui/laf/PellixLookAndFeel.h"

#include "ui/support/UiTestSupport.h"

#include <cmath>
#include <limits>

using namespace UiTest;

namespace
{
// Opaque black under the painted images. A pixel still equal to it shows that the drawing left
// that spot alone, which is why the empty-pixel checks can be exact.
const juce::Colour ground { 0xFF000000 };
constexpr float pi = juce::MathConstants<float>::pi;
// Angles run clockwise from straight up, so the sweep goes from 216 to 504 degrees, 288 degrees in
// total. A proportion t sits at startAngle + t * 1.6 pi: 0.25 gives 1.6 pi and 0.5 gives 2 pi.
constexpr float startAngle = 1.2f * pi;
constexpr float endAngle = 2.8f * pi;

// The rotary lightening by its rule: the distance to white divided by 1.15, truncated.
juce::Colour lightenedByRule (juce::Colour c)
{
    // A channel of 0 becomes 255 - 221.74 = 33.26, cut to 33, while 255 stays 255. Alpha is passed
    // through unchanged.
    auto channel = [] (juce::uint8 v) { return static_cast<juce::uint8> (255.0f - (255.0f - v) * 0.8695652f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// Scales the alpha a colour already has instead of replacing it: 255 * 0.4 gives 102. The cast
// picks the 0 to 255 overload of withAlpha; the float overload would read the number as a 0 to 1
// fraction.
juce::Colour alphaTimes (juce::Colour c, float factor)
{
    return c.withAlpha (static_cast<juce::uint8> (juce::roundToInt (c.getAlpha() * factor)));
}

class SlidersTest : public ::testing::Test
{
protected:
    // Runs after each test while clock and laf still exist, so a skin changed in one test does not
    // reach the next.
    void TearDown() override { SkinSwitch::resetForTests(); }

    // Moves the follow without painting. The value is the target in pixels, jump stands for a
    // drag, and snap is the distance at which a glide counts as landed. The result is the position
    // to draw now.
    float advance (juce::Slider& slider, float value, bool jump = false, float snap = 0.25f)
    {
        return laf.sliderPosFollowRegistry().advance (slider, value, jump, snap);
    }

    // The slider must have been through advance, or a paint that follows its thumb, first: find
    // makes no entry and gives null for a slider it has not seen.
    SliderPosFollow& followOf (juce::Slider& slider)
    {
        auto* follow = laf.sliderPosFollowRegistry().find (slider);
        EXPECT_NE (follow, nullptr);
        return *follow;
    }

    // The whole slider is passed as the drawing area, so pos, minPos and maxPos are plain image
    // pixels. The last two matter for the two-thumb style; the style itself is read from the
    // slider.
    juce::Image paintLinear (juce::Slider& slider, float pos, float minPos = 0.0f, float maxPos = 0.0f)
    {
        return paintInto (slider.getWidth(), slider.getHeight(), ground, [&] (juce::Graphics& g)
                          {
                              laf.drawLinearSlider (g, 0, 0, slider.getWidth(), slider.getHeight(), pos, minPos, maxPos,
                                                    slider.getSliderStyle(), slider);
                          });
    }

    // The proportion goes straight to the drawing code, so tests need not set a slider value. The
    // slider supplies the range, the enabled state, its own colours and the double-click default.
    juce::Image paintRotary (juce::Slider& slider, float proportion)
    {
        return paintInto (100, 100, ground, [&] (juce::Graphics& g)
                          { laf.drawRotarySlider (g, 0, 0, 100, 100, proportion, startAngle, endAngle, slider); });
    }

    // On a 100 x 100 rotary the arc's centre line has radius 39.5 and its band is 10 px wide.
    static juce::Colour onRing (const juce::Image& image, float angle, float distance = 39.5f)
    {
        const float x = 50.0f + distance * std::sin (angle);
        const float y = 50.0f - distance * std::cos (angle);
        return image.getPixelAt (static_cast<int> (std::floor (x)), static_cast<int> (std::floor (y)));
    }

    // The range decides where the value arc starts: at zero when zero lies inside it, as with -1
    // to 1, otherwise at the start of the sweep. The same slider is returned so a test can chain a
    // further setting.
    juce::Slider& rotary (juce::Slider& slider, double min, double max)
    {
        slider.setLookAndFeel (&laf);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setRange (min, max);
        slider.setSize (100, 100);
        return slider;
    }

    // Time in milliseconds stands still until a test changes now. Declared before laf, it is in
    // place before laf is built and goes after it.
    ScopedClock clock;
    // Its over and down flags play the pointer, so hover and drag need no mouse events. Sliders
    // local to a test body die before this member, which keeps their look-and-feel pointer valid.
    PointerLookAndFeel laf;
};
} // namespace

TEST_F (SlidersTest, FirstDrawLandsOnTheValue)
{
    juce::Slider slider;
    EXPECT_FLOAT_EQ (advance (slider, 137.0f), 137.0f) << "no glide from 0";
    EXPECT_FALSE (followOf (slider).isGliding());
}

TEST_F (SlidersTest, JumpGlidesAboutSixtyThreePercentPerFortyMsThenLands)
{
    juce::Slider slider;
    // Places the follow at 0. Without this call the next one would be the first and would land on
    // 100 at once.
    advance (slider, 0.0f);

    EXPECT_FLOAT_EQ (advance (slider, 100.0f), 0.0f) << "no time has passed";
    EXPECT_FLOAT_EQ (advance (slider, 100.0f), 0.0f);
    // This reference is used across later advance calls, so the registry has to keep the entry at
    // the same address.
    auto& follow = followOf (slider);
    EXPECT_TRUE (follow.isGliding());

    clock.now += 40.0;
    // The time constant is 40 ms: after it 1 - 1/e of the way is done, here 63.2 of 100 pixels.
    const float covered = 100.0f * (1.0f - std::exp (-1.0f));
    EXPECT_NEAR (advance (slider, 100.0f), covered, 1e-3f);

    // A clock that goes back moves nothing either.
    clock.now -= 5.0;
    EXPECT_NEAR (advance (slider, 100.0f), covered, 1e-3f);

    // Display frames carry it on, by the same rule, until it is within a quarter pixel.
    float expected = covered;
    bool landed = false;
    int frames = 0;

    // The 36.8 pixels left shrink by a factor of 0.670 per frame and drop below 0.25 on frame 13.
    // The limit of 1000 stops the test from hanging if the glide does not end.
    while (follow.isGliding() && frames < 1000)
    {
        clock.now += 16.0;
        // Called by hand in place of the message loop, so the frame count depends on the test
        // clock alone.
        follow.getTicker().timerCallback();
        ++frames;

        expected += (100.0f - expected) * (1.0f - std::exp (-16.0f / 40.0f));
        if (100.0f - expected <= 0.25f)
        {
            expected = 100.0f;
            landed = true;
        }

        // An assertion, so one wrong frame ends the test instead of repeating the failure for the
        // frames after it.
        ASSERT_NEAR (follow.displayedPosition(), expected, 1e-3f) << frames;
        EXPECT_EQ (follow.isGliding(), ! landed) << frames;
    }

    EXPECT_EQ (follow.displayedPosition(), 100.0f) << "exactly on the target";
    EXPECT_GT (frames, 5);
    // The ticker has to stop itself on landing; otherwise an idle slider would go on waking the
    // message thread.
    EXPECT_FALSE (follow.getTicker().isTimerRunning());
}

TEST_F (SlidersTest, DragFollowsExactlyAndLaterChangesGlide)
{
    juce::Slider slider;
    advance (slider, 10.0f);

    clock.now += 16.0;
    // With jump set, 16 ms is enough to cover the whole 50 pixels. The second drag step checks
    // that small moves are taken exactly too.
    EXPECT_FLOAT_EQ (advance (slider, 60.0f, true), 60.0f);
    clock.now += 16.0;
    EXPECT_FLOAT_EQ (advance (slider, 61.5f, true), 61.5f);
    EXPECT_FALSE (followOf (slider).isGliding());

    // Let go, then the value changes from elsewhere (automation, a preset).
    clock.now += 20.0;
    // Half a time constant covers 39.3 % of the 100 pixels, so the thumb is at about 100.8. A
    // glide that had kept its start from before the drag would give a different number.
    const float first = advance (slider, 161.5f);
    EXPECT_NEAR (first, 61.5f + 100.0f * (1.0f - std::exp (-0.5f)), 1e-3f) << "from where the drag left the thumb";
    EXPECT_TRUE (followOf (slider).isGliding());
    clock.now += 20.0;
    const float next = advance (slider, 161.5f);
    EXPECT_GT (next, first);
    EXPECT_LT (next, 161.5f);

    // A change smaller than the snap distance lands at once.
    juce::Slider other;
    advance (other, 0.0f);
    clock.now += 16.0;
    EXPECT_FLOAT_EQ (advance (other, 0.2f), 0.2f);
    EXPECT_FALSE (followOf (other).isGliding());
}

// Comparisons with NaN are false and an infinite distance does not shrink, so a plain "close
// enough" test would keep the timer going for good. Such targets must be taken over at once.
TEST_F (SlidersTest, ValuesThatAreNotNumbersNeverLeaveATickerRunning)
{
    juce::Slider slider;
    advance (slider, 10.0f);
    clock.now += 16.0;

    // NaN is not equal to itself, so isnan is needed where the other checks compare values.
    EXPECT_TRUE (std::isnan (advance (slider, std::numeric_limits<float>::quiet_NaN())));
    EXPECT_FALSE (followOf (slider).isGliding());

    // From a position that is not a number the next real value is taken as it is.
    clock.now += 16.0;
    EXPECT_FLOAT_EQ (advance (slider, 50.0f), 50.0f);
    EXPECT_FALSE (followOf (slider).isGliding());

    clock.now += 16.0;
    EXPECT_EQ (advance (slider, std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
    EXPECT_FALSE (followOf (slider).isGliding());
}

TEST_F (SlidersTest, LinearTrackValueAndThumb)
{
    for (const auto skin : { Theme::Skin::Graphite, Theme::Skin::Studio })
    {
        SCOPED_TRACE (skin == Theme::Skin::Studio ? "Studio" : "Graphite");
        ScopedPalette palette (Theme::paletteFor (skin));
        // Has to follow the palette switch: the look-and-feel takes its slider colours from the
        // palette in force at this call.
        laf.applyThemeColours();
        const auto& p = Theme::skinPalette;
        // A new slider per skin has no follow yet, so its first paint puts the thumb right at 100.
        // The later paints use the same position and have no distance to glide.
        juce::Slider slider;
        slider.setLookAndFeel (&laf);
        slider.setSize (200, 20);

        // Thickness 3.2 around y = 10; the thumb is 10 px across (the framework's thumb radius).
        auto image = paintLinear (slider, 100.0f);
        EXPECT_TRUE (near (image.getPixelAt (50, 10), p.accent));
        EXPECT_TRUE (near (image.getPixelAt (150, 10), p.control));
        EXPECT_TRUE (near (image.getPixelAt (100, 6), p.thumb));
        EXPECT_EQ (image.getPixelAt (150, 6), ground);
        EXPECT_EQ (image.getPixelAt (100, 3), ground);

        slider.setEnabled (false);
        image = paintLinear (slider, 100.0f);
        // The faded value line lies on top of the background line, so the expected colour is a
        // blend with control. The thumb is sampled above the line, so it blends with the ground.
        EXPECT_TRUE (near (image.getPixelAt (50, 10), over (p.control, alphaTimes (p.accent, 0.4f)), 2));
        EXPECT_TRUE (near (image.getPixelAt (150, 10), p.control)) << "the background line keeps its colour";
        EXPECT_TRUE (near (image.getPixelAt (100, 6), over (ground, alphaTimes (p.thumb, 0.4f)), 2));

        // Colours set on the slider win over the look-and-feel's.
        slider.setEnabled (true);
        slider.setColour (juce::Slider::thumbColourId, juce::Colours::red);
        slider.setColour (juce::Slider::trackColourId, juce::Colour (0xFF00FF00));
        image = paintLinear (slider, 100.0f);
        EXPECT_EQ (image.getPixelAt (100, 6), juce::Colours::red);
        EXPECT_EQ (image.getPixelAt (50, 10), juce::Colour (0xFF00FF00));
    }
}

TEST_F (SlidersTest, LinearThumbGlidesUnlessDragged)
{
    const auto& p = Theme::skinPalette;
    juce::Slider slider;
    slider.setLookAndFeel (&laf);
    slider.setSize (200, 20);

    // Gives the thumb a place to start from; a first draw would land on its target whatever the
    // elapsed time.
    paintLinear (slider, 20.0f);
    clock.now += 40.0;
    auto image = paintLinear (slider, 120.0f);
    // 20 + 100 × (1 − 1/e) = 83.2
    EXPECT_TRUE (near (image.getPixelAt (83, 6), p.thumb));
    EXPECT_EQ (image.getPixelAt (120, 6), ground);
    EXPECT_TRUE (near (image.getPixelAt (100, 10), p.control)) << "the value line ends at the thumb drawn";

    juce::Slider dragged;
    dragged.setLookAndFeel (&laf);
    dragged.setSize (200, 20);
    paintLinear (dragged, 20.0f);
    // Set after the first paint at 20, so that reaching 120 in the second one is due to the press
    // and not to the first-draw rule.
    laf.down = true;
    clock.now += 40.0;
    image = paintLinear (dragged, 120.0f);
    EXPECT_TRUE (near (image.getPixelAt (120, 6), p.thumb));
    EXPECT_EQ (image.getPixelAt (83, 6), ground);
}

TEST_F (SlidersTest, VerticalRunsUpFromTheBottom)
{
    const auto& p = Theme::skinPalette;
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&laf);
    slider.setSize (20, 200);

    // The position counts from the top, so 150 is 50 pixels above the bottom. The value line fills
    // y 150 to 200 and the background line shows above it.
    const auto image = paintLinear (slider, 150.0f);
    EXPECT_TRUE (near (image.getPixelAt (10, 175), p.accent));
    EXPECT_TRUE (near (image.getPixelAt (10, 50), p.control));
    EXPECT_TRUE (near (image.getPixelAt (6, 150), p.thumb));
    EXPECT_EQ (image.getPixelAt (3, 150), ground);
}

TEST_F (SlidersTest, RangeShowsTwoThumbsAndNeverGlides)
{
    const auto& p = Theme::skinPalette;
    juce::Slider slider (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&laf);
    slider.setSize (200, 20);

    auto image = paintLinear (slider, 0.0f, 50.0f, 150.0f);
    EXPECT_TRUE (near (image.getPixelAt (100, 10), p.accent));
    EXPECT_TRUE (near (image.getPixelAt (20, 10), p.control));
    EXPECT_TRUE (near (image.getPixelAt (180, 10), p.control));
    EXPECT_TRUE (near (image.getPixelAt (50, 6), p.thumb));
    EXPECT_TRUE (near (image.getPixelAt (150, 6), p.thumb));
    EXPECT_EQ (image.getPixelAt (100, 6), ground);

    // The clock has not moved, so a gliding thumb would still be at 50 and 150. Finding both at
    // the new places, with no registry entry, shows that this style bypasses the follow.
    image = paintLinear (slider, 0.0f, 80.0f, 180.0f);
    EXPECT_TRUE (near (image.getPixelAt (80, 6), p.thumb));
    EXPECT_TRUE (near (image.getPixelAt (180, 6), p.thumb));
    EXPECT_EQ (laf.sliderPosFollowRegistry().find (slider), nullptr);
}

TEST_F (SlidersTest, RotaryArcFromItsOrigin)
{
    ScopedPalette palette (huedPalette (Theme::Skin::Graphite));
    laf.applyThemeColours();
    const auto& p = Theme::skinPalette;

    struct Row
    {
        const char* name;
        double min, max;
        float proportion;
        // Both are angles on the ring. For -1 to 1 at proportion 0.75 the value arc covers 2 pi to
        // 2.4 pi, so 2.2 pi is filled and 1.8 pi shows bare track. At 0.25 it covers 1.6 pi to 2
        // pi and the two swap.
        float filledAt, emptyAt;
        bool zeroTick;
    };

    // The sweep runs from 1.2 pi to 2.8 pi; its middle is straight up.
    const Row rows[] = {
        { "unipolar", 0.0, 1.0, 0.25f, 1.4f * pi, 1.8f * pi, false },
        { "unipolar half", 0.0, 1.0, 0.5f, 1.6f * pi, 2.4f * pi, false },
        { "bipolar above zero", -1.0, 1.0, 0.75f, 2.2f * pi, 1.8f * pi, true },
        { "bipolar below zero", -1.0, 1.0, 0.25f, 1.8f * pi, 2.2f * pi, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        juce::Slider slider;
        rotary (slider, row.min, row.max);

        const auto image = paintRotary (slider, row.proportion);
        EXPECT_TRUE (near (onRing (image, row.filledAt), p.accent));
        EXPECT_TRUE (near (onRing (image, row.emptyAt), p.rotaryTrack));

        // Between the centre and the arc, straight up: only a zero tick draws there (1 px over two
        // pixel columns, half on each).
        const auto tickPixel = image.getPixelAt (50, 18);
        if (row.zeroTick)
            EXPECT_TRUE (near (tickPixel, over (ground, p.textDim.withAlpha (0.5f)), 12)) << tickPixel.toString();
        else
            EXPECT_EQ (tickPixel, ground);

    }
}

// The samples lie 0.05 radians past the origin, about 2 px along the ring, where a round cap would
// reach. The third slider guards the other side: 0.01 of the sweep is 0.0503 radians, and there
// the arc must appear.
TEST_F (SlidersTest, RotaryAtItsOriginDrawsNoValueArc)
{
    const auto& p = Theme::skinPalette;
    juce::Slider unipolar, bipolar, nearly;
    rotary (unipolar, 0.0, 1.0);
    rotary (bipolar, -1.0, 1.0);
    rotary (nearly, 0.0, 1.0);

    // A zero-length arc would still show its round cap of fill around the origin.
    EXPECT_TRUE (near (onRing (paintRotary (unipolar, 0.0f), startAngle + 0.05f), p.rotaryTrack));
    EXPECT_TRUE (near (onRing (paintRotary (bipolar, 0.5f), 2.0f * pi + 0.05f), p.rotaryTrack));
    EXPECT_TRUE (near (onRing (paintRotary (nearly, 0.01f), startAngle + 0.05f), p.accent));
}

TEST_F (SlidersTest, RotaryDefaultValueTick)
{
    ScopedPalette palette (huedPalette (Theme::Skin::Graphite));
    const float defaultAngle = startAngle + 0.75f * (endAngle - startAngle);

    juce::Slider withDefault, atOrigin, without;
    rotary (withDefault, 0.0, 1.0).setDoubleClickReturnValue (true, 0.75);
    rotary (atOrigin, 0.0, 1.0).setDoubleClickReturnValue (true, 0.0);
    rotary (without, 0.0, 1.0);

    // At 0.25 the value arc ends at 1.6 pi, well away from the tick at 2.4 pi. The slanted tick is
    // antialiased, so the checks below use channel limits and not one exact colour.
    const auto tick = onRing (paintRotary (withDefault, 0.25f), defaultAngle, 31.5f);
    EXPECT_GT (tick.getBlue(), 60) << "a textDim (blue) tick at the default";
    EXPECT_LT (tick.getRed() + tick.getGreen(), 10);

    EXPECT_EQ (onRing (paintRotary (without, 0.25f), defaultAngle, 31.5f), ground);
    EXPECT_EQ (onRing (paintRotary (atOrigin, 0.25f), startAngle, 31.5f), ground) << "none where it meets the origin";
}

TEST_F (SlidersTest, RotaryHoverDisabledAndOwnColours)
{
    const auto& p = Theme::skinPalette;
    juce::Slider slider;
    rotary (slider, 0.0, 1.0);
    const float filledAt = 1.6f * pi, emptyAt = 2.4f * pi;

    const auto normal = paintRotary (slider, 0.5f);
    // The pointer runs straight up from the centre, 1.6 px wide across two pixel columns.
    const int pointerInk = difference (normal.getPixelAt (50, 35), ground);
    EXPECT_GT (pointerInk, 300);
    EXPECT_GT (difference (normal.getPixelAt (50, 25), ground), 300) << "26.7 px long";
    EXPECT_EQ (normal.getPixelAt (50, 21), ground);

    laf.over = true;
    const auto hovered = paintRotary (slider, 0.5f);
    EXPECT_TRUE (near (onRing (hovered, filledAt), lightenedByRule (p.accent)));
    EXPECT_TRUE (near (onRing (hovered, emptyAt), p.controlMuted));

    laf.over = false;
    // The pointer is no longer over the slider here, so the press alone has to bring the hover
    // look.
    laf.down = true; // dragging
    EXPECT_TRUE (near (onRing (paintRotary (slider, 0.5f), emptyAt), p.controlMuted));

    laf.down = false;
    slider.setEnabled (false);
    laf.over = true;
    const auto disabled = paintRotary (slider, 0.5f);
    EXPECT_TRUE (near (onRing (disabled, filledAt), p.neutral));
    EXPECT_TRUE (near (onRing (disabled, emptyAt), p.rotaryTrack)) << "no hover while disabled";
    // On a black ground the difference grows in step with the alpha drawn, so dividing by the
    // enabled pointer's figure gives the alpha factor without knowing the exact coverage.
    const float ratio = static_cast<float> (difference (disabled.getPixelAt (50, 35), ground)) / static_cast<float> (pointerInk);
    EXPECT_NEAR (ratio, 0.4f, 0.05f) << "the pointer at 40 % of the thumb's alpha";

    // Enabled and without hover, so the colours set next are neither faded nor lightened.
    slider.setEnabled (true);
    laf.over = false;
    slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xFF0000FF));
    const auto own = paintRotary (slider, 0.5f);
    EXPECT_EQ (onRing (own, filledAt), juce::Colours::red);
    EXPECT_EQ (onRing (own, emptyAt), juce::Colour (0xFF0000FF));
}

TEST_F (SlidersTest, TextBoxIsMonoUnframedAndLeftAlignedOnTheRight)
{
    // A plain framework look serves as the reference, so the expected alignment and border are
    // read from it and not written down here.
    juce::LookAndFeel_V4 framework;

    // The slider does not hand out its value box, so it is looked up as the first Label among the
    // children; null means there is none.
    auto valueBoxOf = [] (juce::Slider& slider) -> juce::Label*
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    };

    for (const auto position : { juce::Slider::TextBoxRight, juce::Slider::TextBoxBelow, juce::Slider::TextBoxLeft })
    {
        SCOPED_TRACE (static_cast<int> (position));
        juce::Slider ours (juce::Slider::LinearHorizontal, position);
        juce::Slider theirs (juce::Slider::LinearHorizontal, position);
        ours.setLookAndFeel (&laf);
        theirs.setLookAndFeel (&framework);

        // Fetched after setLookAndFeel, because that call makes the slider build a new text box
        // and a pointer taken before it would be stale.
        auto* box = valueBoxOf (ours);
        auto* reference = valueBoxOf (theirs);
        ASSERT_NE (box, nullptr);
        ASSERT_NE (reference, nullptr);

        EXPECT_EQ (box->getFont(), Theme::monoAtPoint (11.0f, false));
        EXPECT_EQ (box->findColour (juce::Label::outlineColourId), juce::Colour (0x00000000));
        EXPECT_EQ (box->findColour (juce::Label::outlineWhenEditingColourId), juce::Colour (0x00000000));
        EXPECT_EQ (box->findColour (juce::Label::backgroundWhenEditingColourId), juce::Colour (0x00000000));
        EXPECT_FALSE (box->getMouseClickGrabsKeyboardFocus());

        if (position == juce::Slider::TextBoxRight)
        {
            EXPECT_EQ (box->getJustificationType(), juce::Justification::centredLeft);
            // The order is top, left, bottom, right: 6 px of space between the slider and
            // left-aligned text.
            EXPECT_EQ (box->getBorderSize(), juce::BorderSize<int> (0, 6, 0, 0));
        }
        else
        {
            EXPECT_EQ (box->getJustificationType(), reference->getJustificationType());
            EXPECT_EQ (box->getBorderSize(), reference->getBorderSize());
        }
    }
}
