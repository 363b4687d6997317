/*
 * Draws a button's glyph, prefix, label, dot and chevron, and animates it in two ways: a fading
 * accent flash and a marquee for content too wide to fit. Both store a start time from
 * Motion::nowMs() and start a ticker; each tick repaints, and stops the ticker once the time is
 * up. Painting works out the current state from the stored time, so a late or missed tick does no
 * harm. paintButton draws the background and passes the content to paintContent, once or, where a
 * lit segment covers part of the button, twice under complementary clips.
 */
#include "MenuToolButton.h"

#include "ClickModifiers.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

#include <cmath>
#include <utility>

namespace
{
constexpr float cornerRadius = 6.0f;
// The marquee's cycle: wait, scroll at 40 px/s (at least 400 ms), hold, return.
constexpr double marqueeWaitMs = 700.0;
constexpr double marqueeHoldMs = 1200.0;
constexpr double marqueeReturnMs = 350.0;

float easeInOutCubic (float p)
{
    // Without the clamp, a p outside 0 to 1 would carry the curve past its ends.
    p = juce::jlimit (0.0f, 1.0f, p);

    if (p < 0.5f)
        return 4.0f * p * p * p;

    // The second half mirrors the first, and both give 0.5 in the middle: p = 0.25 gives 0.0625
    // and p = 0.75 gives 0.9375.
    const float u = 1.0f - p;
    return 1.0f - 4.0f * u * u * u;
}

// 100 px take 2500 ms. Below 16 px the 400 ms floor applies, which also keeps marqueeProgress from
// dividing by zero.
double travelMs (float overflow) { return juce::jmax ((double) overflow / 40.0 * 1000.0, 400.0); }

juce::Colour withAlphaTimes (juce::Colour c, float k)
{
    // Scales the colour's own alpha instead of replacing it: 255 times 0.8 gives 204. The limit of
    // 255 keeps a k above 1 from wrapping round in the cast.
    return c.withAlpha (static_cast<juce::uint8> (juce::jmin (255, juce::roundToInt ((float) c.getAlpha() * k))));
}
} // namespace

MenuToolButton::MenuToolButton (const juce::String& label)
    : juce::TextButton (label)
{
}

MenuToolButton::~MenuToolButton() = default;

void MenuToolButton::setGlyph (GlyphPainter painter)
{
    glyph = std::move (painter);
    repaint();
}

void MenuToolButton::setPrefix (const juce::String& newPrefix)
{
    prefix = newPrefix;
    repaint();
}

void MenuToolButton::setEditedDot (bool shown)
{
    editedDot = shown;
    repaint();
}

void MenuToolButton::setLitSegment (std::function<juce::Rectangle<float>()> provider)
{
    litSegment = std::move (provider);
    repaint();
}

void MenuToolButton::setScrollsOnHover (bool scrolls)
{
    scrollsOnHover = scrolls;
    repaint();
}

juce::Font MenuToolButton::fontFor (int height) const
{
    // The look-and-feel's call takes the button as non-const; it only reads it.
    return getLookAndFeel().getTextButtonFont (const_cast<MenuToolButton&> (*this), height);
}

float MenuToolButton::widthOf (const juce::Font& font, const juce::String& s) const
{
    return TextWidth::of (font, s);
}

//==============================================================================
void MenuToolButton::pulse (int durationMs)
{
    pulseDurationMs = durationMs;
    // Overwriting the start time makes a pulse during a pulse begin again at full strength.
    pulseStartMs = Motion::nowMs();
    pulseFrames.start();
    repaint();
}

float MenuToolButton::pulseAmount() const
{
    const double now = Motion::nowMs();

    // Tested before the division below, so a pulse of no length counts as none at all.
    if (pulseDurationMs <= 0 || now < pulseStartMs)
        return 0.0f;

    const float p = juce::jlimit (0.0f, 1.0f, (float) ((now - pulseStartMs) / pulseDurationMs));
    // The cube drops fast at first: halfway through the pulse the strength is already down to
    // 0.125.
    const float u = 1.0f - p;
    return u * u * u;
}

void MenuToolButton::pulseTick()
{
    const double now = Motion::nowMs();

    // These are the conditions under which pulseAmount gives 0. The repaint follows even when the
    // ticker stops, so the last frame is drawn without the flash.
    if (pulseDurationMs <= 0 || now < pulseStartMs || (now - pulseStartMs) / pulseDurationMs >= 1.0)
        pulseFrames.stop();

    repaint();
}

void MenuToolButton::startScrollCycle()
{
    // Setting the time anew also sends a running cycle back to its first wait.
    scrollStartMs = Motion::nowMs();
    scrollFrames.start();
    repaint();
}

void MenuToolButton::startScroll()
{
    if (textOverflow() > 0.0f)
        startScrollCycle();
}

// Takes each finished phase off t, so every test sees the time within its own phase. With 100 px
// of overflow the text waits until 700 ms, travels until 3200, holds until 4400 and is back at
// 4750; at 1950 ms it is halfway, at 0.5.
float MenuToolButton::marqueeProgress (double t, float overflow)
{
    const double travel = travelMs (overflow);

    if (t < marqueeWaitMs)
        return 0.0f;

    t -= marqueeWaitMs;

    if (t < travel)
        return easeInOutCubic ((float) (t / travel));

    t -= travel;

    if (t < marqueeHoldMs)
        return 1.0f;

    t -= marqueeHoldMs;

    if (t < marqueeReturnMs)
        return 1.0f - easeInOutCubic ((float) (t / marqueeReturnMs));

    return 0.0f;
}

void MenuToolButton::scrollTick()
{
    const float overflow = textOverflow();
    const double t = Motion::nowMs() - scrollStartMs;

    // A resize or a shorter label can end the overflow mid-cycle.
    if (overflow <= 0.0f || t > marqueeWaitMs + travelMs (overflow) + marqueeHoldMs + marqueeReturnMs)
    {
        // The negative time marks the marquee as idle: mouseEnter may start a new cycle, and
        // drawMarquee puts the text at offset 0 in the repaint below.
        scrollStartMs = -1.0;
        scrollFrames.stop();
    }

    repaint();
}

//==============================================================================
int MenuToolButton::getIdealWidthFor (const juce::String& label, int height) const
{
    const bool chevron = chevronShown();

    // With no label the width is the fixed block that paintContent draws, 14 px or 22 px with the
    // chevron, plus 14 px of space.
    if (label.isEmpty() && glyph)
        return chevron ? 36 : 28;

    const auto font = fontFor (height);
    // The last 12 px beside the glyph are padding, the same amount textOverflow takes off the
    // button's width, so a button of this width does not scroll. A 40 px label with a 9 px glyph
    // and a chevron needs 40 + 25 + 12 = 77 px. Keep these sums in step with textOverflow and
    // paintContent.
    const float width = (prefix.isEmpty() ? 0.0f : widthOf (font, prefix) + 6.0f) + widthOf (font, label)
                        + (glyph ? glyphSize + 4.0f + 12.0f : 12.0f) + (chevron ? 12.0f : 0.0f)
                        + (editedDot ? 10.0f : 0.0f);
    // Rounded up, because losing a fraction of a pixel would already count as overflow.
    return (int) std::ceil (width);
}

float MenuToolButton::textOverflow() const
{
    const auto label = getButtonText();

    if (! scrollsOnHover || label.isEmpty())
        return 0.0f;

    const auto font = fontFor (getHeight());
    // The chevron counts as content here, since it takes room from the text. 100 px of content in
    // a button 92 px wide overflow by 100 - 80 = 20 px.
    const float content = (prefix.isEmpty() ? 0.0f : widthOf (font, prefix) + 6.0f) + widthOf (font, label)
                          + (editedDot ? 10.0f : 0.0f) + (glyph ? glyphSize + 4.0f : 0.0f)
                          + (chevronShown() ? 12.0f : 0.0f);
    return juce::jmax (content - ((float) getWidth() - 12.0f), 0.0f);
}

//==============================================================================
void MenuToolButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);

    // Leaving does not stop a cycle, and entering again does not restart one.
    if (scrollStartMs < 0.0 && textOverflow() > 0.0f)
        startScrollCycle();
}

void MenuToolButton::mouseDown (const juce::MouseEvent& e)
{
    pressBegan = true;

    // Returns with or without a callback, so a context press is not handed on to
    // TextButton::mouseDown.
    if (ClickModifiers::contextClick (e.mods))
    {
        if (onRightClick)
            onRightClick();

        return;
    }

    juce::TextButton::mouseDown (e);
}

void MenuToolButton::mouseDrag (const juce::MouseEvent& e)
{
    if (pressBegan)
        juce::TextButton::mouseDrag (e);
}

// The exchange stands to the left of the &&, so the flag is cleared on every release, whatever its
// modifiers, and the next press starts afresh.
void MenuToolButton::mouseUp (const juce::MouseEvent& e)
{
    // Releases of presses that began elsewhere, and of context presses, never click.
    if (std::exchange (pressBegan, false) && ! ClickModifiers::contextClick (e.mods))
        juce::TextButton::mouseUp (e);
}

//==============================================================================
void MenuToolButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& palette = Theme::skinPalette;
    const bool studio = palette.skin == 1;
    const float w = (float) getWidth(), h = (float) getHeight();
    // The limits keep the size from going negative while the button has no width or height.
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
    const bool on = getToggleState();
    const bool enabled = isEnabled();

    // The order decides: a lit segment goes before the pill, and the pill before the
    // look-and-feel's background.
    if (litSegment && on)
    {
        // The parent draws the lit segment.
    }
    else if (pillWhenOn && on)
    {
        auto fill = palette.accent;

        // Down is tested first, because a pressed button is normally highlighted too. Skin 1
        // darkens the fill, other skins brighten it.
        if (down)
            fill = studio ? fill.darker (0.125f) : fill.brighter (0.25f);
        else if (highlighted)
            fill = fill == palette.control ? palette.controlHover : (studio ? fill.darker (0.06f) : fill.brighter (0.12f));

        Theme::drawRailPill (g, r, fill, palette.neutral, 0.0f);
    }
    else if (on || down)
    {
        getLookAndFeel().drawButtonBackground (g, *this, findColour (on ? buttonOnColourId : buttonColourId), highlighted, down);
    }
    else if (highlighted && enabled)
    {
        // The cast selects the overload that takes an alpha of 0 to 255; a plain int would be
        // ambiguous between that one and the float one.
        g.setColour (palette.ink.withAlpha (static_cast<juce::uint8> (0x0F)));
        g.fillRoundedRectangle (r, cornerRadius);
    }

    // One strength drives both the wash over the background and the shift of the text colour
    // below. At 1 the wash has alpha 0.22 and a plain label is fully accent.
    const float k = pulseAmount();

    if (k > 0.0f)
    {
        g.setColour (palette.accent.withAlpha (0.22f * k));
        g.fillRoundedRectangle (r, cornerRadius);
    }

    juce::Colour colour;

    if (! enabled)
        colour = palette.neutral;
    else if (pillWhenOn && on)
        colour = palette.onAccent;
    else
        colour = findColour ((on && ! litSegment) ? textColourOnId : textColourOffId).interpolatedWith (palette.accent, k);

    if (! litSegment)
    {
        paintContent (g, colour);
        return;
    }

    const auto bounds = getLocalBounds().toFloat();
    // Subtracting the button's position turns the parent's coordinates into its own: a segment
    // from x 60 to 100 lies at 10 to 50 in a button at x 50.
    const auto lit = litSegment().translated (-(float) getX(), -(float) getY()).getIntersection (bounds);

    // An empty overlap means the segment lies elsewhere, so a single pass in the normal colour is
    // enough.
    if (lit.isEmpty())
    {
        paintContent (g, colour);
        return;
    }

    {
        // The state is restored at the end of this block. Otherwise the second clip would be cut
        // with the first and leave nothing to draw.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path outside;
        outside.addRectangle (bounds);
        outside.addRectangle (lit);
        // Under the even-odd rule the area covered by both rectangles counts as outside, which
        // leaves the bounds minus the lit part.
        outside.setUsingNonZeroWinding (false);
        g.reduceClipRegion (outside);
        paintContent (g, colour);
    }

    juce::Graphics::ScopedSaveState saved (g);
    juce::Path inside;
    inside.addRectangle (lit);
    g.reduceClipRegion (inside);
    // The same layout is drawn again, so a letter that crosses the segment's edge changes colour
    // there without shifting.
    paintContent (g, enabled ? palette.onAccent : palette.neutral);
}

void MenuToolButton::paintContent (juce::Graphics& g, juce::Colour colour) const
{
    const auto& palette = Theme::skinPalette;
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto label = getButtonText();
    const bool chevron = chevronShown();
    const auto chevronColour = withAlphaTimes (colour, 0.8f);

    // Glyph and chevron are centred as one block. In a 36 px button the 22 px block starts at x 7
    // and the chevron's centre is at 26.5, so its right arm ends with the block at 29.
    if (label.isEmpty() && glyph)
    {
        // The glyph alone is always a 14 px square.
        const float block = chevron ? 22.0f : 14.0f;
        glyph (g, juce::Rectangle<float> ((float) juce::roundToInt ((w - block) / 2.0f), (float) juce::roundToInt ((h - 14.0f) / 2.0f), 14.0f, 14.0f), colour);

        if (chevron)
            paintChevron (g, chevronColour, (w - block) / 2.0f + block - 2.5f);

        return;
    }

    const auto font = fontFor (getHeight());
    const float chevW = chevron ? 12.0f : 0.0f;
    Row row {};
    // The 6 px gap belongs to the prefix's width, so the label starts exactly prefixW after the
    // prefix. The dot's 10 px are a 4 px gap and the 6 px dot.
    row.prefixW = prefix.isEmpty() ? 0.0f : widthOf (font, prefix) + 6.0f;
    row.labelW = widthOf (font, label);
    row.dotW = editedDot ? 10.0f : 0.0f;
    row.textW = row.prefixW + row.labelW;
    const float glyphW = glyph ? glyphSize + 4.0f : 0.0f;
    const float contentW = glyphW + row.textW + row.dotW;

    // Inside: from x 8 to W - 4.
    const float avail = juce::jmax (w - 12.0f, 0.0f);
    // The chevron's room is set aside first, so it is the content that gives way in a narrow
    // button.
    const float room = juce::jmax (avail - chevW, 0.0f);
    float x0 = 0.0f, inner = 0.0f;

    if (leftAligned)
    {
        x0 = 10.0f;
        inner = juce::jmax (avail - 4.0f, 0.0f);
    }
    else
    {
        // Content and chevron are centred together. In a 100 px button, 50 px of content and the
        // chevron use 62 of 88 px, so they start at x 21 and the chevron's slot at 71.
        const float used = juce::jmin (avail, contentW + chevW);
        x0 = 8.0f + (avail - used) / 2.0f;
        inner = used;
    }

    const float cw = juce::jmin (inner, room, contentW);
    row.content = { x0, 0.0f, cw, h };
    // Left-aligned, the chevron stays at the far end; centred, it follows directly after the
    // content.
    row.chevronSlot = leftAligned ? x0 + inner - chevW : x0 + cw;

    if (glyph)
    {
        const float gw = juce::jmin (cw, glyphSize + 4.0f);
        glyph (g, juce::Rectangle<float> (x0 + (juce::jmax (gw - 4.0f, 0.0f) - glyphSize) / 2.0f, (h - glyphSize) / 2.0f, glyphSize, glyphSize), colour);
        // Takes the glyph and its gap off the front, which leaves the text and the dot as the rest
        // of the content.
        row.content.removeFromLeft (gw);
    }

    g.setFont (font);
    g.setColour (colour);

    // Overflowing text takes this path even while idle, so its right edge fades out before any
    // scrolling starts.
    if (scrollsOnHover && row.textW + row.dotW > row.content.getWidth())
    {
        drawMarquee (g, colour, row);
    }
    else
    {
        const auto& rc = row.content;
        // The dot's room comes off before the text's, so a long label cannot push it out. In 60 px
        // with a dot, 70 px of text get 50 px and the dot sits at 54 to 60.
        const float textSpace = juce::jmax (rc.getWidth() - juce::jmin (rc.getWidth(), row.dotW), 0.0f);
        const float tw = juce::jmin (textSpace, row.textW);
        const float bx = rc.getX() + (textSpace - tw) / 2.0f;

        if (prefix.isNotEmpty())
        {
            g.setColour (palette.textDim);
            g.drawText (prefix, juce::Rectangle<float> (bx, 0.0f, tw, h), juce::Justification::centredLeft, false);
            g.setColour (colour);
            g.drawText (label, juce::Rectangle<float> (bx + row.prefixW, 0.0f, juce::jmax (tw - row.prefixW, 0.0f), h),
                        juce::Justification::centredLeft, false);
        }
        else
        {
            // A label that is too wide may be squeezed to 85% of its width before it is shortened.
            g.drawFittedText (label, juce::Rectangle<float> (rc.getX(), 0.0f, textSpace, h).getSmallestIntegerContainer(),
                              juce::Justification::centred, 1, 0.85f);
        }

        g.setColour (palette.text);

        if (editedDot)
            g.fillEllipse (rc.getX() + textSpace / 2.0f + tw / 2.0f + 4.0f, h / 2.0f - 3.0f, 6.0f, 6.0f);
    }

    if (chevron)
        paintChevron (g, chevronColour, row.chevronSlot + 8.0f);
}

void MenuToolButton::drawMarquee (juce::Graphics& g, juce::Colour colour, const Row& row) const
{
    const auto& palette = Theme::skinPalette;
    const auto& rc = row.content;
    const float h = (float) getHeight();
    const auto label = getButtonText();

    // Progress becomes pixels here: with 20 px of overflow, a progress of 0.5 moves the text 10 px
    // to the left.
    const float offset = scrollStartMs < 0.0
                             ? 0.0f
                             : textOverflow() * marqueeProgress (Motion::nowMs() - scrollStartMs, textOverflow());
    const float overflow = row.textW + row.dotW - rc.getWidth();
    // Gradient stops are fractions of the width, so 8 px of 80 become 0.1. The limit of 0.5 keeps
    // the two inner stops from crossing in an area narrower than 16 px.
    const float fade = juce::jlimit (0.0f, 0.5f, 8.0f / rc.getWidth());

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (rc.getSmallestIntegerContainer());

    // Text fades out over 8 px at an edge beyond which more of it lies.
    auto partFill = [&] (juce::Colour part)
    {
        // At rest only the right edge fades, at the far end only the left, and in between both do.
        // The half pixel allows for rounding.
        juce::ColourGradient gradient (offset > 0.5f ? part.withAlpha (0.0f) : part, rc.getX(), 0.0f,
                                       offset >= overflow - 0.5f ? part : part.withAlpha (0.0f), rc.getRight(), 0.0f, false);
        gradient.addColour (fade, part);
        gradient.addColour (1.0 - fade, part);
        g.setGradientFill (gradient);
    };

    // Prefix, label and dot are all placed from this x, so they move as one.
    const float x = rc.getX() - offset;

    if (prefix.isNotEmpty())
    {
        partFill (palette.textDim);
        g.drawText (prefix, juce::Rectangle<float> (x, 0.0f, row.textW + 1.0f, h), juce::Justification::centredLeft, false);
    }

    partFill (colour);
    g.drawText (label, juce::Rectangle<float> (x + row.prefixW, 0.0f, row.labelW + 1.0f, h), juce::Justification::centredLeft, false);

    if (editedDot)
    {
        partFill (palette.text);
        g.fillEllipse (x + row.textW + 4.0f, h / 2.0f - 3.0f, 6.0f, 6.0f);
    }
}

void MenuToolButton::paintChevron (juce::Graphics& g, juce::Colour colour, std::optional<float> centreX) const
{
    const float h = (float) getHeight();
    // Without a given centre the chevron sits 8 px from the right edge.
    const float cx = centreX.value_or ((float) getWidth() - 8.0f);
    const float cy = h / 2.0f;

    juce::Path v;
    v.startNewSubPath (cx - 2.5f, cy - 1.25f);
    v.lineTo (cx, cy + 1.25f);
    v.lineTo (cx + 2.5f, cy - 1.25f);

    g.setColour (colour);
    g.strokePath (v, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}
