/*
 * Lays out two fixed tables of key and action text as rows on a scrolled page, one table at a
 * time. Choosing a tab points the page at a table, after which fitPageToViewport measures the rows
 * and sizes the page, and Page::paint walks the same rows to draw them. Those two passes share no
 * stored positions, so their fonts, wrap width and row spacing must agree. The panel's painting,
 * layout and click test all start from the same card rectangle, and each way of closing ends in
 * close().
 */
#include "ShortcutsPanel.h"

#include "OverlayCard.h"

#include "ui/style/Theme.h"

#include <algorithm>
#include <cmath>

namespace
{
// The tables hold some text as escaped bytes above 0x7f. A plain char pointer given to
// juce::String is read as ASCII, so such text has to be marked as UTF-8 here.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

int roundedWidth (const juce::Font& font, const juce::String& text)
{
    return juce::roundToInt (juce::GlyphArrangement::getStringWidth (font, text));
}

// Used both to measure the key column and to draw it; a font changed in just one of those places
// would clip the keys or leave a gap.
juce::Font keyFont() { return Theme::monoAtPoint (11.0f, true); }
juce::Font actionFont() { return Theme::sansAtPoint (10.0f, false); }

// Builds the action text for measuring and for drawing alike. Sharing font and word wrap makes a
// row break at the same words in both passes, so the height reserved is the height used.
juce::AttributedString actionText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::topLeft);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (text, actionFont(), colour);
    return attributed;
}

// The 24 is the 14 px gap after the keys plus 10 px kept free at the right edge. A page of 632 px
// with a key column of 150 gives 632 - 150 - 24 = 458. The floor of 40 stops a very narrow page
// from being measured at a zero or negative width.
int wrapWidthFor (int pageWidth, int keyColumn) { return std::max (40, pageWidth - keyColumn - 24); }

} // namespace

// Sections and entries appear in the order written. Key text is drawn on one line and the longest
// one sets the column for the whole page, so a long key entry narrows the wrap width of every
// action.
const std::vector<ShortcutsPanel::Section>& ShortcutsPanel::keyboardSections()
{
    static const std::vector<Section> table {
        { "Anywhere",
          { { "Cmd + Z", "Undo" },
            { "Cmd + Shift + Z", "Redo" },
            { "Cmd + C / Cmd + V", "Copy / paste the drawing (with a selection on the Gesture pad, just the selection)" },
            { "1 - 4", "Make that engine active" },
            { "[ / ]", "Load the active engine's previous / next preset of its Type (as the arrows beside Presets do)" },
            { "\\", "Load a random preset of the active engine's Type (as the die in the preset field does)" },
            { "N / B", "Dice / Morph: a full roll / a gentle nudge, as a click on the button does" },
            { "?", "This card; Esc closes it" },
            { "Space", "Inside the Max for Live device: start or stop Live's transport" } } },
        { "Pages",
          { { "Shift + 1 - 8", "Go to pages 1 - 8" },
            { "C over a page", "Pick that page up (a dashed frame marks it)" },
            { "V over a page", "Copy the picked-up page there (asks before replacing one that holds something)" } } },
        { "Gesture pad",
          { { "D / C / E / S / M", "Draw / Cursor / Erase / Shape / Select tool" },
            { "H / F", "Flip the drawing (or the selection) horizontally / vertically" },
            { "R", "Reverse the drawing (or the selection)" },
            { "Cmd + A", "Select all (Select tool)" },
            { utf8 ("\xe2\x86\x90 \xe2\x86\x92 \xe2\x86\x91 \xe2\x86\x93"), "Nudge the selection a grid step; with Shift, a fine step" },
            { "Delete / Backspace", "Delete the selection" },
            { "Esc", "Drop the selection" } } },
        { "Waveform editor",
          { { "D / T / P / M", "Pencil / Step / Points / Select tool" },
            { "H / F", "Flip the waveform (or the selection) horizontally / vertically; R flips horizontally too" },
            { "L", "Straighten every bent segment of the waveform (or between selected points)" },
            { "S", "Simplify the waveform (or the selection): far fewer points, bent to trace the same line" },
            { "Cmd + A", "Select all points" },
            { utf8 ("\xe2\x86\x90 \xe2\x86\x92 \xe2\x86\x91 \xe2\x86\x93"),
              "Points: nudge the hovered point (else the last one moved); Select: the selection. A grid step; with Shift, a fine step" },
            { utf8 ("\xe2\x86\x90 \xe2\x86\x92"), "Select, every point selected: slide the whole cycle, wrapping round the loop" },
            { "Delete / Backspace", "Select: delete the selected points (the first and last stay)" },
            { "Esc", "Select: drop the selection" } } },
        { "Sequencer window", { { "Esc", "Close it" } } },
    };
    return table;
}

// The same key text may occur several times in a section, as "Drag" does; the action then names
// the tool that tells them apart. Nothing looks entries up by their keys, so duplicates do no
// harm.
const std::vector<ShortcutsPanel::Section>& ShortcutsPanel::gestureSections()
{
    static const std::vector<Section> table {
        { "Gesture pad",
          { { "Drag", "Draw a stroke (Draw tool)" },
            { "Drag", "Erase: rub out what the brush passes over (one undo step)" },
            { "Alt-drag", "A straight line from the press to the release" },
            { "Alt-drag a line", "Bend it from the middle, where the diamond shows (a drawn line, a shape's side)" },
            { "Drag a line's end", "Move it, or a shape's corner, the lines meeting there following (Draw, Cursor)" },
            { "Alt-drag a lone stroke", "Curve the whole stroke, its ends kept (a stroke joined to nothing)" },
            { "Alt+double-click a stroke", "Straighten a lone stroke onto the line between its ends" },
            { "Drag a free end", "Move a line's loose end, where the ring shows; the line stretches after it (Draw tool)" },
            { "Hold Shift", "In any tool: a momentary Select; let go to carry on, the selection stays" },
            { "Shift mid-drag", "Place freely while Snap is on (lines, shapes, Select moves); Shape: keep it 1:1" },
            { "Shift on a handle", "Select: scale keeping the aspect / rotate in 15-degree steps" },
            { "Drag a handle through", "Select: mirror; onto the opposite edge, flatten (drag the line out again for the shape back)" },
            { "Double-click", "Clear the active engine's drawing (Draw, Cursor)" } } },
        { "Waveform editor",
          { { "Double-click", "Pencil: add a point, straight lines to the curve a grid step either side" },
            { "Double-click", "Points: add a point, straight lines to the points either side" },
            { "Right-click a point", "Points: delete it" },
            { "Alt-drag a segment", "Bend it" },
            { "Alt + double-click", "Straighten the bent segment" },
            { "Alt-drag", "Pencil: a straight ramp from the press to the release" },
            { "Alt-drag", "Step (Paint): a straight stepped line" },
            { "Drag", "Select: round points to select them; inside the box to move them, a handle to scale, the round handle to tilt" },
            { "Drag a handle through", "Select: mirror; onto the opposite edge, flatten (drag the line out again for the shape back)" },
            { "Hold Shift", "In any tool: a momentary Select; let go to edit again, the selection stays" },
            { "Shift mid-drag", "Place freely while Snap is on (Pencil, Step, Select moves); Points: Shift on a point drags it freely" } } },
        { "Page numbers",
          { { "Click", "Go to that page" },
            { "Shift-click", "Copy the current page here" },
            { "Shift + Alt-click", "Empty that page" },
            { "Right-click", "Menu: copy, paste, duplicate to the next empty page, empty" } } },
        { "Lanes and boxes",
          { { "Drag a box", "Change its value; the mouse wheel steps it" },
            { "Click a choice box", "Open its list (Clock, Direction, Quantise); right-click too" },
            { "Alt- or Cmd-click", "Reset a box or a well (Rate, Swing, Drift) to its default" },
            { "Double-click", "Type a value (number boxes)" },
            { "Click the Seq glyph", "Open that lane's sequencer window" },
            { "Double-click outside it", "Close the sequencer window (anywhere in the editor)" },
            { "Cmd-click Direction", "Switch the lane to Seq" },
            { "Right-click On", "Copy this lane's settings or paste another lane's" } } },
        { "Engines",
          { { "Click a tab", "Make that engine active" },
            { "Right-click a tab", "Type (Tovrel / LFO), Off, Solo and Hide" },
            { "Drag the Dice", "Roll further the further you pull; a click is a full roll" },
            { "Alt-drag a loop end", "Land it on 5% steps, or an LFO's nearest point (Loop slider, LFO end lines, pad pins)" } } },
    };
    return table;
}

//==============================================================================
void ShortcutsPanel::Page::paint (juce::Graphics& g)
{
    if (sections == nullptr)
        return;

    const auto& palette = Theme::skinPalette;
    const auto keyColumn = keyColumnWidth();
    const auto wrapWidth = wrapWidthFor (getWidth(), keyColumn);
    const auto actionLeft = keyColumn + 14;
    // The same subtraction as in wrapWidthFor, with a floor of 0 in place of 40. From actionLeft
    // this ends 10 px short of the page's right edge, level with the end of the rule under the
    // title.
    const auto actionWidth = std::max (0, getWidth() - keyColumn - 24);
    int y = 0;

    for (const auto& section : *sections)
    {
        g.setColour (palette.textDim);
        g.setFont (Theme::sansAtPoint (11.0f, true));
        g.drawText (section.title, 0, y, getWidth(), 18, juce::Justification::bottomLeft, false);
        g.setColour (palette.border);
        g.fillRect (0, y + 21, getWidth() - 10, 1);
        // The title takes 18 px, then come 3 px of space and a rule 1 px thick at y + 21, so the
        // first row starts at 22. fitPageToViewport adds the same 22.
        y += 22;

        for (const auto& entry : section.entries)
        {
            // One line of text may be lower than 16 px, so 16 is the least a row gets; longer
            // actions grow with their wrapped lines.
            const auto h = std::max (16, wrappedTextHeight (entry.action, wrapWidth));
            g.setColour (palette.accent);
            g.setFont (keyFont());
            // The box starts 2 px down and is h + 2 high, ending at h + 4 within a row step of h +
            // 7, so it stays clear of the next row.
            g.drawText (entry.keys, 0, y + 2, std::max (0, keyColumn), h + 2, juce::Justification::topLeft, false);
            actionText (entry.action, palette.text)
                .draw (g, juce::Rectangle<int> (actionLeft, y + 2, actionWidth, h + 2).toFloat());
            y += h + 7;
        }

        // A section with a single one-line row of the least height takes 22 + 16 + 7 + 9 = 54 px.
        // Change any of these steps here and in fitPageToViewport together, or the last rows are
        // cut off or followed by blank space.
        y += 9;
    }
}

int ShortcutsPanel::Page::keyColumnWidth() const
{
    if (sections == nullptr)
        return 0;

    const auto font = keyFont();
    int widest = 0;
    for (const auto& section : *sections)
        for (const auto& entry : section.entries)
            widest = std::max (widest, roundedWidth (font, entry.keys));

    // The extra 4 px also covers the rounding in roundedWidth, which can come out up to half a
    // pixel below the real width.
    return 4 + widest;
}

int ShortcutsPanel::Page::wrappedTextHeight (const juce::String& text, int width)
{
    juce::TextLayout layout;
    // The colour has no effect on the height, so any will do. The width is kept at 1 or more to
    // give the layout a usable line.
    layout.createLayout (actionText (text, juce::Colours::black), static_cast<float> (std::max (1, width)));
    return static_cast<int> (std::ceil (layout.getHeight()));
}

void ShortcutsPanel::ListViewport::visibleAreaChanged (const juce::Rectangle<int>&)
{
    // The panel sets this callback only after it has given the viewport its page, and calling an
    // empty std::function would throw.
    if (onVisibleAreaChanged)
        onVisibleAreaChanged();
}

//==============================================================================
ShortcutsPanel::ShortcutsPanel()
{
    setWantsKeyboardFocus (true);

    for (auto* tab : { &keyboardTab, &gesturesTab })
    {
        // The lit tab shows which table is open, so showTable alone sets it on a click. If clicks
        // toggled the buttons, pressing the lit tab would turn it off while its table stayed up.
        tab->setClickingTogglesState (false);
        addAndMakeVisible (*tab);
    }

    keyboardTab.onClick = [this] { showTable (keyboardSections(), keyboardTab); };
    gesturesTab.onClick = [this] { showTable (gestureSections(), gesturesTab); };

    // False leaves ownership with the panel: the page is a member, and the viewport must not
    // delete it.
    listViewport.setViewedComponent (&page, false);
    listViewport.setScrollBarsShown (true, false, false, false);
    listViewport.setScrollBarThickness (8);
    listViewport.onVisibleAreaChanged = [this] { repaint (listViewport.getBounds()); };
    addAndMakeVisible (listViewport);

    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    // The same steps as showTable with the keyboard table. The viewport has no size yet, so the
    // page gets a width of 1 and a provisional height; resized() fits it again once there are real
    // bounds.
    keyboardTab.setToggleState (true, juce::dontSendNotification);
    gesturesTab.setToggleState (false, juce::dontSendNotification);
    page.sections = &keyboardSections();
    page.repaint();
    listViewport.setViewPosition (0, 0);
    fitPageToViewport();
}

ShortcutsPanel::~ShortcutsPanel() = default;

juce::Rectangle<int> ShortcutsPanel::cardBounds() const
{
    return OverlayCard::centredCard (getLocalBounds(), 680, 600);
}

void ShortcutsPanel::mouseDown (const juce::MouseEvent& event)
{
    // Clicks on the buttons or the list go to those children, so what arrives here is the backdrop
    // or a bare part of the card, and the latter is ignored.
    if (! cardBounds().contains (event.getPosition()))
        close();
}

void ShortcutsPanel::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    const auto card = cardBounds();
    OverlayCard::paintBackdrop (g, getLocalBounds(), card);

    g.setColour (palette.text);
    g.setFont (Theme::sansAtPoint (13.0f, true));
    g.drawText ("Shortcuts & gestures",
                juce::Rectangle<int> (card.getX() + 16, card.getY() + 12, std::max (0, card.getWidth() - 32),
                                      std::min (24, std::max (0, card.getHeight() - 24))),
                juce::Justification::centredLeft, false);
}

void ShortcutsPanel::paintOverChildren (juce::Graphics& g)
{
    const auto v = listViewport.getBounds();
    // Leaves out the 8 px scroll bar, the thickness set in the constructor, so the fades don't
    // cover it.
    const auto fadeWidth = std::max (0, v.getWidth() - 8);
    const auto viewTop = listViewport.getViewPositionY();
    const auto visibleHeight = listViewport.getViewHeight();
    const auto panel = Theme::skinPalette.panel;
    const auto x = static_cast<float> (v.getX());

    if (viewTop > 0)
    {
        const auto top = static_cast<float> (v.getY());
        // Solid panel colour at the edge, clear 18 px further in. The far end is the same colour
        // at zero alpha, which keeps the blend from shifting towards another tint.
        g.setGradientFill (juce::ColourGradient (panel, x, top, panel.withAlpha (0.0f), x, top + 18.0f, false));
        g.fillRect (v.getX(), v.getY(), fadeWidth, 18);
    }

    // Drawn only while rows remain below. With a page of 900 px and 482 visible, it goes at a
    // scroll position of 418, where 418 + 482 = 900. A page that fits is as tall as the view and
    // shows neither fade.
    if (viewTop + visibleHeight < page.getHeight())
    {
        const auto bottom = static_cast<float> (v.getBottom());
        g.setGradientFill (juce::ColourGradient (panel, x, bottom, panel.withAlpha (0.0f), x, bottom - 18.0f, false));
        g.fillRect (v.getX(), v.getBottom() - 18, fadeWidth, 18);
    }
}

bool ShortcutsPanel::keyPressed (const juce::KeyPress& key)
{
    // Returning false passes the key on, so other keys still reach the components above this one.
    if (! OverlayCard::isPlainEscape (key))
        return false;

    close();
    return true;
}

void ShortcutsPanel::resized()
{
    const auto card = cardBounds();
    juce::Rectangle<int> content (card.getX() + 16, card.getY() + 12, std::max (0, card.getWidth() - 32),
                                  std::max (0, card.getHeight() - 24));

    // Title strip: 24 px of text, as placed in paint(), and 6 px of space. On a card of 680 by 600
    // the content is 648 by 576, and the list gets 576 - 30 - 22 - 10 - 24 - 8 = 482 px of height.
    content.removeFromTop (30);

    auto tabRow = content.removeFromTop (22);
    const auto tabFont = Theme::sansAtPoint (11.0f, false);
    keyboardTab.setBounds (tabRow.removeFromLeft (std::min (content.getWidth(), roundedWidth (tabFont, keyboardTab.getButtonText()) + 24)));
    tabRow.removeFromLeft (std::min (4, tabRow.getWidth()));
    gesturesTab.setBounds (tabRow.removeFromLeft (std::min (tabRow.getWidth(), roundedWidth (tabFont, gesturesTab.getButtonText()) + 24)));

    content.removeFromTop (10);
    auto closeRow = content.removeFromBottom (24);
    closeButton.setBounds (closeRow.removeFromRight (std::min (70, closeRow.getWidth())));
    content.removeFromBottom (8);
    listViewport.setBounds (content);

    // Has to come after the viewport's new bounds are set, because the wrap width and the least
    // page height are read from them.
    fitPageToViewport();
}

void ShortcutsPanel::fitPageToViewport()
{
    const auto width = std::max (1, listViewport.getMaximumVisibleWidth());
    auto height = listViewport.getHeight();

    if (page.sections != nullptr)
    {
        const auto wrapWidth = wrapWidthFor (width, page.keyColumnWidth());
        int content = 0;
        for (const auto& section : *page.sections)
        {
            content += 22;
            for (const auto& entry : section.entries)
                content += std::max (16, Page::wrappedTextHeight (entry.action, wrapWidth)) + 7;
            content += 9;
        }
        // Filling at least the viewport keeps a short table from leaving part of it without a
        // page.
        height = std::max (height, content);
    }

    page.setBounds (page.getX(), page.getY(), width, height);
}

void ShortcutsPanel::showTable (const std::vector<Section>& table, juce::TextButton& tab)
{
    keyboardTab.setToggleState (&tab == &keyboardTab, juce::dontSendNotification);
    gesturesTab.setToggleState (&tab == &gesturesTab, juce::dontSendNotification);
    page.sections = &table;
    page.repaint();
    // Back to the top before fitting: fitPageToViewport keeps the page's current position, so an
    // offset left from the other table would carry over.
    listViewport.setViewPosition (0, 0);
    fitPageToViewport();
}

void ShortcutsPanel::close()
{
    // A second call while hidden does nothing, so onClose runs once for each time the panel was
    // shown.
    if (! isVisible())
        return;

    setVisible (false);
    if (onClose)
        onClose();
}
