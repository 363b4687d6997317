/*
 * Draws JUCE's controls in the theme's style: scroll bars, buttons, progress bars, text fields,
 * menus, combo boxes, sliders, tooltips, the corner resizer and, on Linux, alert boxes. The
 * constructor fills JUCE's colour ids from Theme::skinPalette; the drawing methods take some
 * colours from those ids and the rest straight from the palette. Methods that report a size and
 * methods that paint into it share fonts, insets and layout helpers, and have to change together.
 * stateFades and sliderFollows are asked during painting which button colours and slider positions
 * to show, so what is drawn can differ from the target passed in.
 */
#include "PellixLookAndFeel.h"

#include "platform/SeeThroughWindows.h"
#include "ui/glyphs/MenuGlyph.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

#include <cmath>
#include <utility>

namespace
{
const juce::Colour transparent { 0x00000000 };

constexpr float disabledFactor = 0.4f;

// A pressed control darkens in the light skin and lightens in the dark one, the way wells do.
juce::Colour pressedShade (juce::Colour c)
{
    return Theme::skinPalette.skin == 1 ? c.darker (0.125f) : c.brighter (0.25f);
}

// colour with its alpha scaled by factor (disabled sliders draw at 40 %).
juce::Colour withAlphaTimes (juce::Colour colour, float factor)
{
    // The factor scales the alpha the colour already has: at 0.4 an alpha of 255 becomes 102 and
    // one of 128 becomes 51. The clamp keeps a factor above 1 from wrapping round in the cast to 8
    // bits.
    const int alpha = juce::roundToInt (static_cast<float> (colour.getAlpha()) * factor);
    return colour.withAlpha (static_cast<juce::uint8> (juce::jlimit (0, 255, alpha)));
}

float stringWidth (const juce::Font& font, const juce::String& text)
{
    return TextWidth::of (font, text);
}

// Both the measuring in sectionHeaderWidth and the painting use this font with its extra letter
// spacing; a change in one place alone could let headings be cut off.
juce::Font sectionHeaderFont() { return Theme::sansAtPoint (10.0f, true).withExtraKerningFactor (0.1f); }

int sectionHeaderWidth (const juce::String& text)
{
    // Measured in upper case, as it is painted. Of the 40 px, 34 are the two 17 px insets of
    // paintMenuSectionHeader and 6 are spare, so a heading 80 px wide asks for 120.
    return juce::roundToInt (stringWidth (sectionHeaderFont(), text.toUpperCase())) + 40;
}

constexpr int sectionHeaderHeight = 24;

// Shared by the framework's section headers and the coloured ones, so that both line up.
void paintMenuSectionHeader (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (sectionHeaderFont());
    // The 17 px inset equals the 3 px menu border plus the 14 px at which drawPopupMenuItem starts
    // its tick column, so headings begin above the ticks. Taking 6 px off the height lifts the
    // text away from the row below.
    g.drawText (text.toUpperCase(),
                juce::Rectangle<int> (area.getX() + 17, area.getY(), juce::jmax (0, area.getWidth() - 34),
                                      juce::jmax (0, area.getHeight() - 6)),
                juce::Justification::bottomLeft, false);
}

// getTooltipBounds measures with this layout and drawTooltip paints with it, so both wrap the text
// by the same rules. The colour has no effect on the size.
juce::TextLayout tooltipLayout (const juce::String& text, juce::Colour colour, float maxWidth)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::topLeft);
    s.setWordWrap (juce::AttributedString::byWord);
    s.append (text, Theme::sansAtPoint (10.0f, false), colour);

    juce::TextLayout layout;
    layout.createLayout (s, maxWidth);
    return layout;
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float fromRadians, float toRadians,
                juce::Colour colour, float thickness)
{
    juce::Path arc;
    // Angles are clockwise from 12 o'clock, the same convention pointAt uses, so ticks and pointer
    // agree with the arc. The last argument starts a new sub-path at the arc's first point.
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromRadians, toRadians, true);
    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The point at angle a (clockwise from 12 o'clock) and distance q from centre.
juce::Point<float> pointAt (juce::Point<float> centre, float a, float q)
{
    // y grows downward on screen, hence the minus: angle 0 gives the point q above the centre, and
    // a quarter turn (pi / 2) gives the one q to its right.
    return { centre.x + q * std::sin (a), centre.y - q * std::cos (a) };
}

// The caret of text editors: always 1 px wide in the caret colour, whatever width the editor gives
// it; blinking and placing are the framework's.
class AccentCaret final : public juce::CaretComponent
{
public:
    explicit AccentCaret (juce::Component* keyFocusOwner) : juce::CaretComponent (keyFocusOwner) {}

    void paint (juce::Graphics& g) override
    {
        // Passing true lets the lookup go on to the parent components, so an editor that sets a
        // caret colour of its own gets it; otherwise the one from applyThemeColours applies.
        g.setColour (findColour (juce::CaretComponent::caretColourId, true));
        g.fillRect (0, 0, 1, getHeight());
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccentCaret)
};

// A section heading in a colour of the caller's choice, such as the presets menu's sections.
class ColouredMenuHeader final : public juce::PopupMenu::CustomComponent
{
public:
    // The false tells the base class not to trigger the item when the row is clicked, since a
    // heading is nothing to choose.
    ColouredMenuHeader (const juce::String& titleToShow, juce::Colour colourToUse)
        : juce::PopupMenu::CustomComponent (false)
        , title (titleToShow)
        , colour (colourToUse)
    {
        setName (title);
    }

    void paint (juce::Graphics& g) override
    {
        // The menu gives custom rows its whole width; the built-in headers sit 3 px in on each side.
        paintMenuSectionHeader (g, { -3, 0, juce::jmax (0, getWidth()) + 6, juce::jmax (0, getHeight()) }, title, colour);
    }

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        // The ignored role leaves the heading out of what screen readers are offered.
        return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::ignored);
    }

    void getIdealSize (int& idealWidth, int& idealHeight) override
    {
        // The same width and height as getIdealPopupMenuSectionHeaderSizeWithOptions reports for
        // plain headings, so coloured and plain ones take equal room.
        idealWidth = sectionHeaderWidth (title);
        idealHeight = sectionHeaderHeight;
    }

private:
    juce::String title;
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColouredMenuHeader)
};

//==============================================================================
// Alert boxes.
juce::Font alertMessageFont() { return Theme::sansAtPoint (12.0f, false); }

#if JUCE_LINUX
// In pixels.
constexpr int alertWidth = 420;
// Space kept free along the edges of the box. createAlertWindow reserves the height with these
// numbers and drawAlertBox paints into it with them, so neither may use figures of its own.
constexpr int alertPad = 18;
constexpr int alertIconSize = 18;
constexpr int alertIconGap = 10;
constexpr int alertButtonGap = 8;
constexpr int alertTextButtonGap = 18;
// Key under which createAlertWindow leaves the message on the window; drawAlertBox reads it back
// to lay the text out again.
const juce::Identifier alertMessageProperty { "tovrelAlertMessage" };

float alertTextWidth (bool withIcon)
{
    // 420 - 36 = 384 px without an icon and 384 - 28 = 356 with one. drawAlertBox arrives at the
    // same widths from the window's own width, and the two must agree, or the text could wrap into
    // more lines than the height was reckoned for.
    return static_cast<float> (alertWidth - 2 * alertPad - (withIcon ? alertIconSize + alertIconGap : 0));
}
#endif

bool isPathSeparator (juce::juce_wchar c) noexcept { return c == '/' || c == '\\'; }

// A paragraph in pieces that each end where a line may break: after a space, or after a path
// separator that is not the first character of its piece (a path's leading "/" stays with it).
juce::StringArray breakablePieces (const juce::String& paragraph)
{
    // For example "/usr/lib x" gives "/usr/", "lib " and "x": the first slash is alone in its
    // piece and ends nothing, the second does. No character is dropped, so the pieces joined
    // together are the paragraph again; an empty paragraph gives no pieces.
    juce::StringArray pieces;
    juce::String piece;

    for (auto p = paragraph.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        piece += juce::String::charToString (c);

        if (c == ' ' || (isPathSeparator (c) && piece.length() > 1))
            pieces.add (std::exchange (piece, {}));
    }

    // What follows the last break point has no separator to close it and is added here.
    if (piece.isNotEmpty())
        pieces.add (piece);

    return pieces;
}

#if JUCE_LINUX
void drawAlertIcon (juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> area)
{
    const auto& p = Theme::skinPalette;
    const bool warning = type == juce::MessageBoxIconType::WarningIcon;
    const auto colour = warning ? p.warning : p.icon;

    juce::Path shape;

    if (warning)
        shape.addTriangle (area.getCentreX(), area.getY() + 1.0f, area.getRight() - 0.5f, area.getBottom() - 1.0f,
                           area.getX() + 0.5f, area.getBottom() - 1.0f);
    else
        shape.addEllipse (area.reduced (1.0f));

    g.setColour (colour);
    g.strokePath (shape, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Question boxes get their question mark in the circle; the types that are neither warning nor
    // question get an i.
    const juce::String mark = warning ? "!" : (type == juce::MessageBoxIconType::QuestionIcon ? "?" : "i");
    g.setFont (Theme::sansAtPoint (10.0f, true));
    // Trimming 4 px off the top moves the centred mark down by 2 px, into the wider part of the
    // triangle.
    g.drawText (mark, area.withTrimmedTop (warning ? 4.0f : 0.0f), juce::Justification::centred, false);
}
#endif
} // namespace

//==============================================================================
PellixLookAndFeel::PellixLookAndFeel()
{
    // Fonts that name no face of their own are drawn in the theme's sans; the framework clears its
    // typeface and glyph caches when the face changes.
    setDefaultSansSerifTypeface (Theme::sansTypeface (false));
    // Several drawing methods look colours up by id, so the ids are filled before a control can be
    // painted with this look.
    applyThemeColours();
}

PellixLookAndFeel::~PellixLookAndFeel() = default;

void PellixLookAndFeel::applyThemeColours()
{
    // setColour stores a copy of the colour, so after Theme::skinPalette changes this has to be
    // run again for the ids to follow. Drawing code that reads the palette itself picks the change
    // up at its next paint, and until the ids follow the two would show different skins side by
    // side.
    const auto& p = Theme::skinPalette;

    setColour (juce::ResizableWindow::backgroundColourId, p.background);
    setColour (juce::TextButton::buttonColourId, p.control);
    setColour (juce::TextButton::buttonOnColourId, p.accent);
    setColour (juce::TextButton::textColourOffId, p.textDim);
    setColour (juce::TextButton::textColourOnId, p.text);
    setColour (juce::Slider::rotarySliderFillColourId, p.accent);
    setColour (juce::Slider::rotarySliderOutlineColourId, p.rotaryTrack);
    setColour (juce::Slider::thumbColourId, p.thumb);
    setColour (juce::Slider::trackColourId, p.accent);
    setColour (juce::Slider::backgroundColourId, p.control);
    setColour (juce::Slider::textBoxTextColourId, p.text);
    setColour (juce::Slider::textBoxBackgroundColourId, transparent);
    setColour (juce::Slider::textBoxOutlineColourId, transparent);
    setColour (juce::Slider::textBoxHighlightColourId, p.selection);
    setColour (juce::ComboBox::backgroundColourId, p.control);
    setColour (juce::ComboBox::textColourId, p.text);
    setColour (juce::ComboBox::outlineColourId, p.border);
    setColour (juce::ComboBox::arrowColourId, p.textDim);
    setColour (juce::ComboBox::buttonColourId, p.control);
    setColour (juce::ListBox::backgroundColourId, p.panel);
    setColour (juce::ListBox::outlineColourId, p.border);
    setColour (juce::ListBox::textColourId, p.text);
    setColour (juce::Label::textColourId, p.text);
    setColour (juce::ToggleButton::textColourId, p.text);
    setColour (juce::Label::backgroundColourId, transparent);
    setColour (juce::TextEditor::backgroundColourId, transparent);
    setColour (juce::TextEditor::textColourId, p.text);
    setColour (juce::TextEditor::outlineColourId, transparent);
    setColour (juce::TextEditor::focusedOutlineColourId, transparent);
    setColour (juce::TextEditor::highlightColourId, p.selection);
    setColour (juce::TextEditor::highlightedTextColourId, p.text);
    setColour (juce::CaretComponent::caretColourId, p.accent);
    // Menus are all but opaque, whatever alpha the palette gives the popup colour.
    setColour (juce::PopupMenu::backgroundColourId, p.popup.withAlpha (static_cast<juce::uint8> (0xFC)));
    setColour (juce::PopupMenu::textColourId, p.text);
    setColour (juce::PopupMenu::headerTextColourId, p.textDim);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, p.menuHighlight);
    setColour (juce::PopupMenu::highlightedTextColourId, p.text);
    setColour (juce::TooltipWindow::backgroundColourId, p.popup);
    setColour (juce::TooltipWindow::textColourId, p.text);
    setColour (juce::TooltipWindow::outlineColourId, p.border);
    setColour (juce::AlertWindow::backgroundColourId, p.panel);
    setColour (juce::AlertWindow::textColourId, p.text);
    setColour (juce::AlertWindow::outlineColourId, p.border);
}

// Adds the heading as a disabled item, so that it cannot be picked, and lets ColouredMenuHeader
// paint the row. The item holds the component by reference count, which is why it is created with
// new and not deleted here.
void PellixLookAndFeel::addColouredSectionHeader (juce::PopupMenu& menu, const juce::String& title, juce::Colour colour)
{
    juce::PopupMenu::Item item (title);
    item.setEnabled (false);
    item.setCustomComponent (new ColouredMenuHeader (title, colour));
    menu.addItem (std::move (item));
}

// The drawing methods below that have to find out the pointer, button or focus state themselves
// ask through this and the three methods after it. With includeChildren true, as drawComboBox
// passes it, the pointer over a child such as the box's text label counts too.
bool PellixLookAndFeel::isPointerOver (const juce::Component& c, bool includeChildren) const
{
    return c.isMouseOver (includeChildren);
}

// Also true while a drag that began on the component has left it, so a knob keeps its hover look
// through the drag.
bool PellixLookAndFeel::isPointerOverOrDragging (const juce::Component& c) const { return c.isMouseOverOrDragging(); }

bool PellixLookAndFeel::isPointerButtonDown (const juce::Component& c) const { return c.isMouseButtonDown(); }

// The true includes child components, so an editor counts as focused when the focus is on
// something inside it.
bool PellixLookAndFeel::hasFocusWithin (const juce::Component& c) const { return c.hasKeyboardFocus (true); }

//==============================================================================
void PellixLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                       bool isMouseOver, bool isMouseDown)
{
    // Without a thumb there is nothing to draw, not even an empty bar.
    if (thumbSize <= 0)
        return;

    const auto& p = Theme::skinPalette;
    g.setColour (isMouseOver || isMouseDown ? p.textDim : p.border);

    // A 3 px thumb centred across the bar, and no track.
    if (isScrollbarVertical)
        g.fillRoundedRectangle (static_cast<float> (x) + static_cast<float> (width - 3) / 2.0f,
                                static_cast<float> (thumbStartPosition), 3.0f, static_cast<float> (thumbSize), 1.5f);
    else
        g.fillRoundedRectangle (static_cast<float> (thumbStartPosition),
                                static_cast<float> (y) + static_cast<float> (height - 3) / 2.0f,
                                static_cast<float> (thumbSize), 3.0f, 1.5f);
}

// The 3 px thumb sits in the middle of these 6 px: (6 - 3) / 2 leaves 1.5 px on either side.
int PellixLookAndFeel::getDefaultScrollbarWidth() { return 6; }

//==============================================================================
void PellixLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto& p = Theme::skinPalette;

    // A button in the default colour shows the accent strip only while on; any other colour the
    // button was given becomes its strip. The fill never takes that colour.
    auto accent = backgroundColour == p.control ? (button.getToggleState() ? p.accent : p.neutral) : backgroundColour;
    // The branches below go from the strongest state to the weakest: disabled wins over pressed,
    // and pressed over hovered. Disabling also replaces the strip's colour; pressing and hovering
    // change the fill alone.
    auto fill = p.control;
    bool snap = false;

    if (! button.isEnabled())
    {
        fill = p.popup;
        accent = p.neutral;
        snap = true;
    }
    else if (shouldDrawButtonAsDown)
    {
        fill = pressedShade (p.control);
        snap = true;
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        fill = p.controlHover;
    }

    // What is painted are the colours the button's fade returns for these targets, not the targets
    // themselves. snap is true for a pressed or disabled button and false for a hovered or resting
    // one.
    const auto shown = stateFades.fadeFor (button).advance (fill, accent, snap);
    // The half-pixel inset puts a 1 px outline on whole pixels: a button 80 px wide gives 0.5 to
    // 79.5. The clamps keep a button of zero size from giving a negative width or height.
    const auto bounds = juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, static_cast<float> (button.getWidth()) - 1.0f),
                                                juce::jmax (0.0f, static_cast<float> (button.getHeight()) - 1.0f));
    Theme::drawRailPill (g, bounds, shown.fill, shown.accent, 0.0f);
}

juce::Font PellixLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A button 22 px high gets 10 points and one of 23 px gets 11. drawButtonText paints with this
    // font and createAlertWindow sizes the alert buttons with it, so the measured width fits the
    // painted text.
    return Theme::sansAtPoint (buttonHeight < 23 ? 10.0f : 11.0f, false);
}

void PellixLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto& p = Theme::skinPalette;
    const int w = button.getWidth(), h = button.getHeight();

    g.setFont (getTextButtonFont (button, h));

    // An enabled button is asked for its colours by id, so one set on a single button is
    // respected; a disabled one turns neutral whatever was set.
    if (! button.isEnabled())
        g.setColour (p.neutral);
    else
        g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                : juce::TextButton::textColourOffId));

    // 4 px are kept free at each side. Text that is too long may wrap to two lines and be squeezed
    // to 85 % of its width before it is cut short.
    g.drawFittedText (button.getButtonText(), { 4, 0, juce::jmax (0, w - 8), juce::jmax (0, h) },
                      juce::Justification::centred, 2, 0.85f);
}

void PellixLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                          bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto& p = Theme::skinPalette;
    const bool enabled = button.isEnabled();
    const bool on = button.getToggleState();
    const float w = static_cast<float> (button.getWidth());
    const float h = static_cast<float> (button.getHeight());
    // Centres the 11 px track: at a height of 24 it runs from 6.5 to 17.5. The highlight, the ring
    // and the thumb are placed from this value, so they move with it.
    const float trackY = 0.5f * h - 5.5f;
    const juce::Rectangle<float> track (2.0f, trackY, 20.0f, 11.0f);

    if (! enabled)
        g.setColour (p.popup);
    else if (shouldDrawButtonAsDown)
        g.setColour (pressedShade (p.control));
    else if (shouldDrawButtonAsHighlighted)
        g.setColour (p.controlHover);
    else
        g.setColour (p.control);

    g.fillRoundedRectangle (track, 6.0f);

    g.setColour (p.highlight);
    // Runs from 8 to 16 and so stays clear of the track's rounded ends, which take 6 px each of
    // the span from 2 to 22.
    g.drawLine (8.0f, trackY + 0.5f, 16.0f, trackY + 0.5f, 1.0f);

    g.setColour (p.border);
    g.drawRoundedRectangle (track, 6.0f, 1.0f);

    if (enabled && on)
    {
        // The ring lies 1 px outside the track, from 1 to 23 against 2 to 22, and 0x59 is 89 of
        // 255, about 35 % of full strength.
        g.setColour (p.accent.withAlpha (static_cast<juce::uint8> (0x59)));
        g.drawRoundedRectangle ({ 1.0f, trackY - 1.0f, 22.0f, 13.0f }, 7.0f, 1.0f);
    }

    // The thumb jumps between its two places; the switch never fades.
    if (! enabled)
        g.setColour (p.neutral.withMultipliedBrightness (0.7f));
    else
        g.setColour (on ? p.accent : p.neutral);

    // On, the thumb covers 13 to 20, and off, 4 to 11; either way 2 px are left to the near end of
    // the track.
    g.fillRoundedRectangle ({ on ? 13.0f : 4.0f, trackY + 2.0f, 7.0f, 7.0f }, 1.5f);

    g.setColour (enabled ? button.findColour (juce::ToggleButton::textColourId) : p.neutral);
    g.setFont (Theme::sansAtPoint (11.0f, false));
    // The text starts 8 px after the track. A minimum scale of 0 tells JUCE to use its own default
    // limit for squeezing.
    g.drawFittedText (button.getButtonText(),
                      { 30, 0, juce::roundToInt (juce::jmax (0.0f, w - 30.0f)), juce::roundToInt (h) },
                      juce::Justification::centredLeft, 1, 0.0f);
}

//==============================================================================
void PellixLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar&, int width, int height,
                                         double progress, const juce::String& textToShow)
{
    const auto& p = Theme::skinPalette;
    // The bar is the lowest 2 px, or the whole height when there is less; what lies above it is
    // for the text.
    const int barH = juce::jmin (height, 2);
    const int barY = height - barH;
    const float fw = static_cast<float> (width);
    const float fy = static_cast<float> (barY);
    const float fh = static_cast<float> (barH);
    // NaN is not within the range either, so it shows the sweep.
    const bool determinate = progress >= 0.0 && progress <= 1.0;

    g.setColour (p.control);
    g.fillRoundedRectangle ({ 0.0f, fy, fw, fh }, 1.0f);

    g.setColour (p.accent);

    if (determinate)
    {
        g.fillRoundedRectangle ({ 0.0f, fy, juce::jmax (0.0f, static_cast<float> (progress) * fw), fh }, 1.0f);
    }
    else
    {
        // A third of the bar sweeps there and back in 1.6 s, placed afresh from the clock each paint.
        const double t = std::fmod (Motion::nowMs(), 1600.0) / 1600.0;
        // tri rises from 0 to 1 in the first half of the period and falls back in the second: at
        // 400 ms it is 0.5, at 800 ms 1 and at 1200 ms 0.5 again. In a bar of 300 px the 100 px
        // piece then starts at 100, 200 and 100.
        const float tri = static_cast<float> (1.0 - std::abs (2.0 * t - 1.0));
        const float third = fw / 3.0f;
        g.fillRoundedRectangle ({ tri * (fw - third), fy, juce::jmax (0.0f, third), fh }, 1.0f);
    }

    if (textToShow.isEmpty())
        return;

    // Leaves 4 px between text and bar where there is room: at a height of 20 the bar starts at 18
    // and the text gets 14 px, at a height of 2 it gets none. The jmin keeps the height from going
    // negative.
    const juce::Rectangle<int> textArea (0, 0, width, barY - juce::jmin (barY, 4));

    g.setFont (Theme::sansAtPoint (10.0f, false));
    g.setColour (p.textDim);
    g.drawText (textToShow, textArea, juce::Justification::bottomLeft, true);

    if (determinate)
    {
        // The percentage shares the area with the text, one at the right and the other at the
        // left, and the sweep has no number to show. An empty text has already returned above, so
        // it hides the percentage as well.
        g.setFont (Theme::monoAtPoint (10.0f, false));
        g.setColour (p.text);
        g.drawText (juce::String (juce::roundToInt (progress * 100.0)) + "%", textArea,
                    juce::Justification::bottomRight, false);
    }
}

juce::ProgressBar::Style PellixLookAndFeel::getDefaultProgressBarStyle (const juce::ProgressBar&)
{
    // Linear whatever the bar's proportions, since drawProgressBar draws a straight bar and has no
    // round form.
    return juce::ProgressBar::Style::linear;
}

//==============================================================================
void PellixLookAndFeel::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&)
{
    // Text fields sit on the surface they are placed on; only their underline is drawn.
}

void PellixLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto& p = Theme::skinPalette;
    // The background and JUCE's focus outline are both left out, so the colour of this line is
    // what tells a focused field from the others.
    g.setColour (hasFocusWithin (editor) ? p.accent : p.border);
    g.fillRect (0, height - 1, width, 1);
}

juce::CaretComponent* PellixLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // The editor that asked takes ownership of the caret.
    return new AccentCaret (keyFocusOwner);
}

//==============================================================================
void PellixLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    drawMenuPanel (g, width, height, 8.0f);
}

// A menu inside a parent component is painted over that component and keeps its round corners. In
// a window of its own it keeps them if see-through windows are available; if not, the corner size
// 0 makes drawMenuPanel use a plain rectangle.
void PellixLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                            const juce::PopupMenu::Options& options)
{
    // A menu in a window of its own that cannot be see-through is filled white by the framework
    // first: rounded, its corners would show that white.
    if (options.getParentComponent() == nullptr && ! SeeThroughWindows::available())
        drawMenuPanel (g, width, height, 0.0f);
    else
        drawPopupMenuBackground (g, width, height);
}

void PellixLookAndFeel::drawMenuPanel (juce::Graphics& g, int width, int height, float cornerSize)
{
    const auto& p = Theme::skinPalette;
    const float w1 = juce::jmax (0.0f, static_cast<float> (width) - 1.0f);
    const float h1 = juce::jmax (0.0f, static_cast<float> (height) - 1.0f);

    juce::Path outline;

    if (cornerSize > 0.0f)
        outline.addRoundedRectangle (0.5f, 0.5f, w1, h1, cornerSize);
    else
        outline.addRectangle (0.5f, 0.5f, w1, h1);

    // Opaque here: the window already draws at the colour id's alpha.
    g.setColour (p.popup);
    g.fillPath (outline);

    g.setColour (p.border);
    // The same path is filled and stroked, so the border follows the corners; mitered joins keep
    // them sharp when the panel is square.
    g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (p.highlight);
    // At a width of 200 this runs from 8.5 to 191.5, and so stops where the 8 px corners begin.
    g.fillRect (juce::Rectangle<float> (8.5f, 1.5f, juce::jmax (0.0f, w1 - 16.0f), 1.0f));
}

void PellixLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour* textColour)
{
    const auto& p = Theme::skinPalette;
    const int b = getPopupMenuBorderSize();
    const int x = area.getX() + b;
    const int w = area.getWidth() - 2 * b;
    const int y = area.getY();
    const int h = juce::jmax (0, area.getHeight());
    const float fy = static_cast<float> (y);
    const float fh = static_cast<float> (h);

    if (isSeparator)
    {
        // At the 9 px height that getIdealPopupMenuItemSize gives a separator, h / 2 is 4, so the
        // line has 4 px above it and 4 below.
        g.setColour (p.border);
        g.fillRect (x + 6, y + h / 2, juce::jmax (0, w - 12), 1);
        return;
    }

    // 1 px is left free above and below, so the fills of two neighbouring rows stay 2 px apart.
    const juce::Rectangle<float> row (static_cast<float> (x), fy + 1.0f, static_cast<float> (juce::jmax (0, w)),
                                      static_cast<float> (juce::jmax (0, h - 2)));

    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRoundedRectangle (row, 5.0f);
    }

    if (isTicked)
    {
        g.setColour (p.accent.withAlpha (static_cast<juce::uint8> (p.skin == 1 ? 0x17 : 0x24)));
        // Painted over the highlight rather than instead of it: the alpha is 23 or 36 of 255, so a
        // ticked row under the pointer shows both.
        g.fillRoundedRectangle (row, 5.0f);
    }

    // The pieces take their widths in this order; the text gets what is left.
    const int left = x + 14;
    // In a row 200 px wide that starts at 0, with a border of 3, w is 194 and rem starts at 166.
    // The tick column takes 22 and the gap 10, leaving 134 from x = 49; a submenu arrow takes 12
    // more, and a shortcut its width plus 14. Each share is capped at rem, so a narrow row leaves
    // the text 0 px and not a negative width.
    int rem = juce::jmax (0, w - 28);

    // A fixed tick column, empty or not, so that every text of a menu starts at the same place.
    const int cw = juce::jmin (22, rem);
    rem -= cw;
    const float fLeft = static_cast<float> (left);
    const float fcw = static_cast<float> (cw);
    const auto tickColour = ! isActive ? p.neutral : (isTicked ? p.accent : p.textDim);

    if (icon != nullptr)
    {
        // Menu items hand their icons over as const, but the glyphs take their colours from the menu.
        auto* glyph = const_cast<juce::Drawable*> (icon);
        // The drawable keeps its colours between paints, so both ids are settled each time: an
        // item that has been enabled again must lose the override it was given while disabled.
        glyph->setColour (MenuGlyph::tintColourId, tickColour);

        if (isActive)
            glyph->removeColour (MenuGlyph::overrideColourId);
        else
            glyph->setColour (MenuGlyph::overrideColourId, tickColour);

        glyph->drawWithin (g, { fLeft + (fcw - 16.0f) / 2.0f, fy + (fh - 16.0f) / 2.0f, 16.0f, 16.0f },
                          juce::RectanglePlacement::centred, 1.0f);
    }
    else if (isTicked)
    {
        // The dot is for items without an icon; with one, the tick shows in the icon's colour, the
        // row's tint and the heavy text.
        g.setColour (tickColour);
        g.fillEllipse (fLeft + (fcw - 6.0f) / 2.0f, fy + (fh - 6.0f) / 2.0f, 6.0f, 6.0f);
    }

    const int g1 = juce::jmin (10, rem);
    const int textLeft = left + cw + g1;
    rem -= g1;

    // A colour passed in for the item counts while it is active; a disabled item's text is neutral
    // like its icon and arrow.
    juce::Colour itemTextColour = p.neutral;

    if (isActive)
        itemTextColour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    if (hasSubMenu)
    {
        const int aw = juce::jmin (12, rem);
        // The arrow is centred in the rightmost aw px of what is left, so it stands at the right
        // end whatever the text's length. rem shrinks afterwards, which puts a shortcut to the
        // arrow's left.
        const juce::Point<float> c (static_cast<float> (textLeft + rem - aw) + static_cast<float> (aw) / 2.0f,
                                    fy + fh / 2.0f);
        juce::Path chevron;
        chevron.startNewSubPath (c.x - 1.5f, c.y - 2.5f);
        chevron.lineTo (c.x + 1.5f, c.y);
        chevron.lineTo (c.x - 1.5f, c.y + 2.5f);
        g.setColour (isActive ? p.textDim : p.neutral);
        g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
        rem -= aw;
    }

    if (shortcutKeyText.isNotEmpty())
    {
        const auto font = Theme::monoAtPoint (9.0f, false);
        // Rounded up with 1 px to spare, so that rounding does not clip the text, and capped at
        // what is left of the row.
        const int sw = juce::jmin (static_cast<int> (std::ceil (stringWidth (font, shortcutKeyText))) + 1, rem);
        g.setFont (font);
        g.setColour (isActive ? p.textDim : p.neutral);
        g.drawText (shortcutKeyText, juce::Rectangle<int> (textLeft + rem - sw, y, sw, h), juce::Justification::centredRight, false);
        rem -= sw;
        rem -= juce::jmin (14, rem);
    }

    // Ticked text is heavy, the face in which getIdealPopupMenuItemSize measures. A text that
    // still does not fit ends in dots, as the last argument of drawText asks.
    g.setFont (Theme::sansAtPoint (11.0f, isTicked));
    g.setColour (itemTextColour);
    g.drawText (text, juce::Rectangle<int> (textLeft, y, rem, h), juce::Justification::centredLeft, true);
}

void PellixLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                    const juce::String& sectionName)
{
    paintMenuSectionHeader (g, area, sectionName, findColour (juce::PopupMenu::headerTextColourId));
}

juce::Font PellixLookAndFeel::getPopupMenuFont() { return Theme::sansAtPoint (11.0f, false); }

void PellixLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                   int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 40;
        idealHeight = 9;
        return;
    }

    // Measured in the heavy face, so that ticking an item never makes its text too long.
    idealWidth = juce::roundToInt (stringWidth (Theme::sansAtPoint (11.0f, true), text)) + 82;
    // The 82 px above cover what drawPopupMenuItem takes from a row: 6 for the borders, 28 for the
    // margins, 22 for the tick column, 10 for the gap, and 16 of which a submenu arrow uses 12.
    // For the height, a standard of 0 or less gives 30, and a positive one is raised to at least
    // 24.
    idealHeight = standardMenuItemHeight <= 0 ? 30 : juce::jmax (standardMenuItemHeight, 24);
}

void PellixLookAndFeel::getIdealPopupMenuSectionHeaderSizeWithOptions (const juce::String& text, int,
                                                                       int& idealWidth, int& idealHeight,
                                                                       const juce::PopupMenu::Options&)
{
    idealWidth = sectionHeaderWidth (text);
    idealHeight = sectionHeaderHeight;
}

// No extra window flags, and so no drop shadow asked of the system.
int PellixLookAndFeel::getMenuWindowFlags() { return 0; }

// drawPopupMenuItem insets its rows by this, and the 17 px in paintMenuSectionHeader and the 3 px
// in ColouredMenuHeader go with the same 3, so a new value has to reach all of them.
int PellixLookAndFeel::getPopupMenuBorderSize() { return 3; }

//==============================================================================
void PellixLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    const auto& p = Theme::skinPalette;
    const bool enabled = box.isEnabled();
    // A disabled box does not react to the pointer.
    const bool hovered = enabled && isPointerOver (box, true);

    Theme::drawWellOf (g,
                       { 0.5f, 0.5f, juce::jmax (0.0f, static_cast<float> (width) - 1.0f),
                         juce::jmax (0.0f, static_cast<float> (height) - 1.0f) },
                       p.fieldWell, hovered, false, 6.0f);

    // The arrow is 6 px wide; in a box 100 px wide it spans 85.5 to 91.5. positionComboBoxText
    // ends the label at 80, so text and arrow do not meet.
    const float cx = static_cast<float> (width) - 11.5f;
    const float cy = static_cast<float> (height - 1) / 2.0f - 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 3.0f, cy - 1.5f);
    chevron.lineTo (cx, cy + 1.5f);
    chevron.lineTo (cx + 3.0f, cy - 1.5f);

    g.setColour (enabled ? box.findColour (juce::ComboBox::arrowColourId) : p.neutral);
    g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

juce::Font PellixLookAndFeel::getComboBoxFont (juce::ComboBox&) { return Theme::sansAtPoint (10.0f, false); }

void PellixLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // 10 px are free before the text and 20 after it, where drawComboBox puts the arrow.
    label.setBounds (10, 0, box.getWidth() - 30, box.getHeight());
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void PellixLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                          juce::Slider& slider)
{
    using Style = juce::Slider::SliderStyle;
    // The branches go by the slider's own style; the style passed in is just handed on to the
    // framework for the kinds not drawn here.
    const auto own = slider.getSliderStyle();
    const bool horizontal = own == Style::LinearHorizontal || own == Style::LinearBar
                            || own == Style::TwoValueHorizontal || own == Style::ThreeValueHorizontal;
    const bool vertical = own == Style::LinearVertical || own == Style::LinearBarVertical
                          || own == Style::TwoValueVertical || own == Style::ThreeValueVertical;

    if (! horizontal && ! vertical)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    // Disabling fades the value track and the thumb, while the background line keeps its full
    // colour.
    const float factor = slider.isEnabled() ? 1.0f : disabledFactor;
    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    const auto track = withAlphaTimes (slider.findColour (juce::Slider::trackColourId), factor);
    const auto thumb = withAlphaTimes (slider.findColour (juce::Slider::thumbColourId), factor);
    // In spite of the method's name, fillThumb uses the value as the thumb's full width and
    // height, as JUCE's own V4 look does.
    const float d = static_cast<float> (getSliderThumbRadius (slider));
    const float fx = static_cast<float> (x), fy = static_cast<float> (y);
    const float fw = static_cast<float> (width), fh = static_cast<float> (height);

    auto fillThumb = [&g, d, thumb] (juce::Point<float> centre)
    {
        g.setColour (thumb);
        g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (centre));
    };

    if (own == Style::TwoValueHorizontal)
    {
        // A range follows its thumbs exactly: two glides chasing each other would cross.
        const float t = juce::jmax (3.0f, 0.16f * fh);
        const float yMid = fy + 0.5f * fh;

        g.setColour (background);
        g.drawLine (fx, yMid, fx + fw, yMid, t);
        g.setColour (track);
        // Both positions are pixels already, so the coloured part runs straight from one to the
        // other; sliderPos has no part in this style.
        g.drawLine (minSliderPos, yMid, maxSliderPos, yMid, t);
        fillThumb ({ minSliderPos, yMid });
        fillThumb ({ maxSliderPos, yMid });
        return;
    }

    // The thumb is painted where the follower says, which may trail sliderPos, and the follower is
    // told whether the mouse button is down. The position is in pixels here, whereas
    // drawRotarySlider passes a proportion, and the last argument differs accordingly: 0.25 here
    // and 0.0005 there.
    const float pos = sliderFollows.advance (slider, sliderPos, isPointerButtonDown (slider), 0.25f);
    float t = 0.0f;
    juce::Point<float> start, end, thumbPoint;

    if (horizontal)
    {
        // 16 % of the height but at least 3 px: a height of 25 gives 4, and one of 16 would give
        // 2.56 and gets 3.
        t = juce::jmax (3.0f, 0.16f * fh);
        const float yMid = fy + 0.5f * fh;
        start = { fx, yMid };
        end = { fx + fw, yMid };
        thumbPoint = { pos, yMid };
    }
    else
    {
        t = juce::jmax (3.0f, 0.16f * fw);
        const float xMid = fx + 0.5f * fw;
        // A vertical slider starts at the bottom: y grows downward, and the coloured part has to
        // rise from the low end up to the thumb.
        start = { xMid, fy + fh };
        end = { xMid, fy };
        thumbPoint = { xMid, pos };
    }

    // The order makes the layers: the whole line, the coloured part over it, and the thumb last so
    // that it covers the coloured part's end.
    g.setColour (background);
    g.drawLine ({ start, end }, t);
    g.setColour (track);
    g.drawLine ({ start, thumbPoint }, t);
    fillThumb (thumbPoint);
}

void PellixLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    const auto& p = Theme::skinPalette;
    const float side = static_cast<float> (juce::jmin (width, height));
    const float t = juce::jmax (1.5f, 0.1f * side);
    // Leaves room for the arc's width within the smaller side: for a side of 40, t is 4 and r is
    // (40 - 8 - 1) / 2 = 15.5. The clamp stops tiny sizes from giving a negative radius.
    const float r = juce::jmax (0.0f, side - 2.0f * t - 1.0f) / 2.0f;
    // Works out at 0 as long as r was not clamped: 4 + 0.5 + 15.5 - 20. For a side of 2, t is 1.5
    // and r is 0, and the centre moves 1 px right and down.
    const float shift = t + 0.5f + r - side / 2.0f;
    const juce::Point<float> c (static_cast<float> (x) + static_cast<float> (width) / 2.0f + shift,
                                static_cast<float> (y) + static_cast<float> (height) / 2.0f + shift);
    const float span = rotaryEndAngle - rotaryStartAngle;

    const float pos = sliderFollows.advance (slider, sliderPosProportional, isPointerButtonDown (slider), 0.0005f);

    juce::Colour fill, outline;
    float factor = 1.0f;

    // Disabled is tested first, so a knob that cannot be used shows no reaction to the pointer.
    // The factor fades just the pointer line; the value arc turns neutral instead.
    if (! slider.isEnabled())
    {
        fill = p.neutral;
        outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
        factor = disabledFactor;
    }
    else if (isPointerOverOrDragging (slider))
    {
        fill = slider.findColour (juce::Slider::rotarySliderFillColourId).brighter (0.15f);
        outline = p.controlMuted;
    }
    else
    {
        fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
        outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    }

    // A range across zero grows its value arc from the middle of the sweep.
    const bool bipolar = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    // From -12 to 12 the arc can grow to either side of the middle. Both comparisons above are
    // strict, so a range that begins or ends at 0, such as 0 to 100, starts at rotaryStartAngle.
    const float origin = bipolar ? (rotaryStartAngle + rotaryEndAngle) / 2.0f : rotaryStartAngle;

    auto drawTick = [&] (float angle)
    {
        // With r = 15.5 and t = 4 the tick reaches from 10.5 to 20.5 px off the centre while the
        // arc covers 13.5 to 17.5, so it stands out on both sides.
        g.setColour (p.textDim);
        g.drawLine ({ pointAt (c, angle, r - t - 1.0f), pointAt (c, angle, r + t + 1.0f) }, 1.0f);
    };

    // The order matters: the outline comes first, then the ticks, then the value arc and the
    // pointer line, each over what was painted before.
    strokeArc (g, c, r, rotaryStartAngle, rotaryEndAngle, outline, t);

    if (bipolar)
        drawTick (origin);

    if (slider.isDoubleClickReturnEnabled())
    {
        // The double-click value goes through the slider's own mapping, so a skewed range puts the
        // mark where the pointer line would stand at that value. The clamp below keeps a value
        // outside the range on the arc.
        const double proportion = slider.valueToProportionOfLength (slider.getDoubleClickReturnValue());
        const float defaultAngle = rotaryStartAngle + static_cast<float> (juce::jlimit (0.0, 1.0, proportion)) * span;

        // A default at the origin gets no mark of its own: in a linear range of -12 to 12 a
        // default of 0 falls on the middle tick that is already there, and in 0 to 100 it falls on
        // the start of the arc.
        if (std::abs (defaultAngle - origin) > 0.01f)
            drawTick (defaultAngle);
    }

    // Taken from pos and not from sliderPosProportional, so the arc and the pointer line both show
    // the followed position and turn together.
    const float valueAngle = rotaryStartAngle + pos * span;

    // A value below the origin lies anticlockwise from it, and jmin and jmax put the two ends in
    // clockwise order for strokeArc. With the value at the origin there is no arc to draw.
    if (std::abs (valueAngle - origin) > 0.001f)
        strokeArc (g, c, r, juce::jmin (valueAngle, origin), juce::jmax (valueAngle, origin), fill, t);

    juce::Path pointer;
    pointer.startNewSubPath (c);
    // For a side of 40 the line is 10.7 px long and ends short of the arc, whose inner edge is at
    // 13.5.
    pointer.lineTo (pointAt (c, valueAngle, 0.267f * side));
    g.setColour (withAlphaTimes (slider.findColour (juce::Slider::thumbColourId), factor));
    g.strokePath (pointer, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Label* PellixLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The framework's label is kept for its editing behaviour and just restyled; the slider that
    // asked for it owns it.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);

    label->setFont (Theme::monoAtPoint (11.0f, false));
    label->setColour (juce::Label::outlineColourId, transparent);
    label->setColour (juce::Label::outlineWhenEditingColourId, transparent);
    label->setColour (juce::Label::backgroundWhenEditingColourId, transparent);
    // A click edits the value without taking the keys away from the editor.
    label->setMouseClickGrabsKeyboardFocus (false);

    if (slider.getTextBoxPosition() == juce::Slider::TextBoxRight)
    {
        label->setJustificationType (juce::Justification::centredLeft);
        // With the box on the right the value starts 6 px in; in other places the framework's
        // justification and border stay.
        label->setBorderSize ({ 0, 6, 0, 0 });
    }

    return label;
}

//==============================================================================
juce::Rectangle<int> PellixLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    const auto layout = tooltipLayout (tipText, juce::Colours::black, 320.0f);
    // The 15 and 9 px are the insets that drawTooltip takes off again. A text of 100.2 by 14 px
    // gives 116 + 1 = 117 by 23 + 1 = 24.
    const int tipW = static_cast<int> (std::ceil (layout.getWidth() + 15.0f)) + 1;
    const int tipH = static_cast<int> (std::ceil (layout.getHeight() + 9.0f)) + 1;

    // Away from the pointer, towards the middle of the area, so that the tip never covers it.
    const int x = screenPos.x > parentArea.getCentreX() ? screenPos.x - (tipW + 12) : screenPos.x + 24;
    // Right of the centre the tip ends 12 px before the pointer, for instance 771 to 888 with the
    // pointer at 900 and a width of 117; otherwise it begins 24 px after it. Vertically the
    // distance is 6 px either way.
    const int y = screenPos.y > parentArea.getCentreY() ? screenPos.y - (tipH + 6) : screenPos.y + 6;

    // Moves a tip that would stick out back into the area, which near an edge can bring it closer
    // to the pointer than the distances above.
    return juce::Rectangle<int> (x, y, tipW, tipH).constrainedWithin (parentArea);
}

void PellixLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, static_cast<float> (width) - 1.0f),
                                    juce::jmax (0.0f, static_cast<float> (height) - 1.0f));

    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (r, 6.0f, 1.0f);

    const float textW = static_cast<float> (juce::jmax (0, width - 15));
    const float textH = static_cast<float> (juce::jmax (0, height - 9));
    // Laid out 1 px wider than the drawing area, so that rounding does not push a word that fitted
    // in getTooltipBounds onto a new line: a tip 117 px wide gives 103 px for a text measured at
    // 100.2.
    tooltipLayout (text, findColour (juce::TooltipWindow::textColourId), textW + 1.0f)
        .draw (g, { 7.5f, 4.5f, textW, textH });
}

//==============================================================================
void PellixLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    const auto& p = Theme::skinPalette;
    // The mark is a right angle in the bottom right corner: at 16 by 16 px its arms are 7.2 px
    // long and meet at (13.5, 13.5).
    const float s = 0.45f * static_cast<float> (juce::jmin (w, h));
    const float right = static_cast<float> (w) - 2.5f;
    const float bottom = static_cast<float> (h) - 2.5f;

    juce::Path mark;
    mark.startNewSubPath (right - s, bottom);
    mark.lineTo (right, bottom);
    mark.lineTo (right, bottom - s);

    // Dragging is tested first, since the pointer may be over the corner at the same time.
    g.setColour (isMouseDragging ? p.accent : (isMouseOver ? p.icon : p.neutral));
    g.strokePath (mark, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

//==============================================================================
juce::StringArray PellixLookAndFeel::alertMessageLines (const juce::String& message, float width)
{
    const auto font = alertMessageFont();
    juce::StringArray lines;

    for (const auto& paragraph : juce::StringArray::fromLines (message))
    {
        // Pieces are added while the line still fits, and the one that does not fit starts the
        // next line. Spaces at the end are left out of the measuring, so a word that fits is not
        // moved because of the space after it.
        juce::String line;

        for (const auto& piece : breakablePieces (paragraph))
        {
            const auto longer = line + piece;

            // A piece wider than the width on its own is left to the layout to break.
            if (line.isNotEmpty() && juce::GlyphArrangement::getStringWidth (font, longer.trimEnd()) > width)
                lines.add (std::exchange (line, piece));
            else
                line = longer;
        }

        // Also runs for a paragraph without pieces, so blank lines in the message survive as empty
        // lines.
        lines.add (line);
    }

    return lines;
}

// createAlertWindow takes the box's height from this layout and drawAlertBox paints from it. Title
// and message form a single text with an empty line between them; an empty message leaves the
// title without that gap.
juce::TextLayout PellixLookAndFeel::alertTextLayout (const juce::String& title, const juce::String& message, float width)
{
    const auto& p = Theme::skinPalette;
    const auto messageFont = alertMessageFont();

    juce::AttributedString text;
    text.setJustification (juce::Justification::topLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    text.append (title, Theme::sansAtPoint (13.0f, true), p.text);

    if (message.isNotEmpty())
        // Measured a little narrower than laid out, so that the layout never breaks a line again.
        text.append ("\n\n" + alertMessageLines (message, width - 4.0f).joinIntoString ("\n"), messageFont, p.text);

    juce::TextLayout layout;
    layout.createLayout (text, width);
    return layout;
}

#if JUCE_LINUX
juce::AlertWindow* PellixLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                         const juce::String& button1, const juce::String& button2,
                                                         const juce::String& button3, juce::MessageBoxIconType iconType,
                                                         int numButtons, juce::Component* associatedComponent)
{
    // The plain framework box makes the buttons with their results and shortcuts; only their
    // sizes and places, and the box's, are set here.
    auto* alert = juce::LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons,
                                                           associatedComponent);
    alert->getProperties().set (alertMessageProperty, message);

    const bool withIcon = iconType != juce::MessageBoxIconType::NoIcon;
    const auto layout = alertTextLayout (title, message, alertTextWidth (withIcon));
    const int buttonHeight = getAlertWindowButtonHeight();
    const int textBottom = alertPad + static_cast<int> (std::ceil (layout.getHeight()));
    // With a text 50 px high, textBottom is 18 + 50 = 68, and 18 + 26 + 18 more make a height of
    // 130.
    const int height = textBottom + alertTextButtonGap + buttonHeight + alertPad;

    alert->setSize (alertWidth, height);

    // In the order given, left to right, ending at the right edge.
    int right = alertWidth - alertPad;

    // Runs from the last button to the first, because places are handed out from the right edge.
    // With two buttons of 76 px the last one starts at 402 - 76 = 326 and the first at 318 - 76 =
    // 242.
    for (int i = alert->getNumButtons(); --i >= 0;)
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (alert->getButton (i)))
        {
            const auto font = getTextButtonFont (*button, buttonHeight);
            // The text plus 14 px at each side, but no narrower than 76: a text of 40 px gives 76
            // and one of 60 gives 88.
            const int width = juce::jmax (76, juce::roundToInt (TextWidth::of (font, button->getButtonText())) + 28);
            button->setBounds (right - width, height - alertPad - buttonHeight, width, buttonHeight);
            right -= width + alertButtonGap;
        }
    }

    // Centred on the window the box belongs to, not on the part that asked.
    if (associatedComponent != nullptr && associatedComponent->isShowing())
    {
        const auto window = associatedComponent->getTopLevelComponent()->getScreenBounds();
        // The box is then pulled into the display's user area, which leaves out task bars and the
        // like; if no display is found it stays centred as it is.
        auto box = alert->getBounds().withCentre (window.getCentre());

        if (const auto* shown = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window))
            box = box.constrainedWithin (shown->userArea);

        alert->setBounds (box);
    }

    return alert;
}

void PellixLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                      juce::TextLayout&)
{
    const auto& p = Theme::skinPalette;
    const auto bounds = alert.getLocalBounds().toFloat();
    // Rounded corners need a window that lets what is behind show through them; without that the
    // box is filled to its edges as a plain rectangle.
    const bool rounded = SeeThroughWindows::available();

    g.setColour (p.popup);

    if (rounded)
        g.fillRoundedRectangle (bounds, 8.0f);
    else
        g.fillAll();

    g.setColour (p.border);

    if (rounded)
        g.drawRoundedRectangle (bounds.reduced (0.5f), 8.0f, 1.0f);
    else
        g.drawRect (alert.getLocalBounds(), 1);

    const bool withIcon = alert.getAlertType() != juce::MessageBoxIconType::NoIcon;
    float textX = static_cast<float> (alertPad);

    if (withIcon)
    {
        drawAlertIcon (g, alert.getAlertType(),
                       juce::Rectangle<float> (textX, static_cast<float> (alertPad) - 1.0f, (float) alertIconSize, (float) alertIconSize));
        textX += static_cast<float> (alertIconSize + alertIconGap);
    }

    // Laid out again at the box's width: the framework's own layout breaks a path at its first "/".
    const float width = juce::jmax (0.0f, static_cast<float> (alert.getWidth() - alertPad) - textX);
    // The same title, message and width as in createAlertWindow (420 - 18 - 46 = 356 with an
    // icon), so the text takes the height that was reserved for it above the buttons.
    const auto layout = alertTextLayout (alert.getName(), alert.getProperties()[alertMessageProperty].toString(), width);
    layout.draw (g, { textX, static_cast<float> (alertPad), width, layout.getHeight() });
}

// createAlertWindow reserves this height for the button row; being above 22, it gives the buttons
// 11 point text in getTextButtonFont.
int PellixLookAndFeel::getAlertWindowButtonHeight() { return 26; }
// The same font as the title in alertTextLayout, so what the framework measures for itself goes by
// the fonts that are painted.
juce::Font PellixLookAndFeel::getAlertWindowTitleFont() { return Theme::sansAtPoint (13.0f, true); }
juce::Font PellixLookAndFeel::getAlertWindowMessageFont() { return alertMessageFont(); }
juce::Font PellixLookAndFeel::getAlertWindowFont() { return alertMessageFont(); }
#endif
