/*
 * Shows an overlay card and builds its changing content around opening and closing. open()
 * rebuilds the manual buttons from disk, creates the notices editor if there is none, lays out and
 * then shows the panel. close() hides it, and the resulting visibilityChanged() call lets the
 * editor go later from the message loop, so `notices` can be null in any method that touches it.
 * layoutRows() computes the card's rows for both resized() and paint(), which keeps the painted
 * headings and the child components in step.
 */
#include "CreditsPanel.h"

#include "OverlayCard.h"

#include "NoticesData.h"
#include "platform/BundleManuals.h"
#include "platform/SystemOpen.h"
#include "ui/glyphs/ZarovaLettering.h"
#include "ui/style/Theme.h"

namespace
{
juce::String noticesText()
{
    return juce::String::fromUTF8 (TovrelLfoNotices::THIRD_PARTY_NOTICES_txt, TovrelLfoNotices::THIRD_PARTY_NOTICES_txtSize);
}
} // namespace

void CreditsPanel::SupportLink::clicked() { SystemOpen::openLink (getURL()); }

// `notices` is still null here, so the applySkinColours() call styles the link alone. The link's
// font has to be set before the first resized(), which sizes the link to its text.
CreditsPanel::CreditsPanel()
{
    setWantsKeyboardFocus (true);

    supportLink.setTooltip ("Write to zarovaDSP");
    addAndMakeVisible (supportLink);

    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    applySkinColours();
}

CreditsPanel::~CreditsPanel() = default;

// Creates the editor without text: the closing applySkinColours() call sets font and colour and
// then loads the notices, so leaving it out would show an empty well.
void CreditsPanel::makeNotices()
{
    notices = std::make_unique<juce::TextEditor>();
    notices->setMultiLine (true, true);
    notices->setReadOnly (true);
    notices->setCaretVisible (false);
    notices->setScrollbarsShown (true);
    notices->setPopupMenuEnabled (true);
    notices->setScrollBarThickness (8);
    notices->setIndents (8, 6);
    // Wrapping the notices at no width would lay out one letter per line: start at the size
    // the card gives them until resized() places them.
    notices->setSize (444, 446);
    addAndMakeVisible (*notices);
    applySkinColours();
}

// The one source of the card's rectangle: the layout, the backdrop and the click-outside test in
// mouseDown() all ask here, so a change of size reaches all three.
juce::Rectangle<int> CreditsPanel::cardBounds() const
{
    return OverlayCard::centredCard (getLocalBounds(), 516, 680);
}

void CreditsPanel::open()
{
    // Before resized(), because layoutRows() reserves the manuals' rows only when there are
    // buttons.
    refreshManuals();

    if (notices == nullptr)
        makeNotices();

    // Closed and opened again before the closing let them go: they are still hidden.
    notices->setVisible (true);
    notices->moveCaretToTop (false);
    // Called directly: showing a panel whose bounds have not changed triggers no layout, and the
    // new buttons and editor still need their places.
    resized();
    setVisible (true);
    toFront (true);
    // Last, since a component can take the focus only once it is showing. Without it Esc would not
    // reach keyPressed().
    grabKeyboardFocus();
}

void CreditsPanel::mouseDown (const juce::MouseEvent& event)
{
    if (! cardBounds().contains (event.getPosition()))
        close();
}

void CreditsPanel::lookAndFeelChanged()
{
    applySkinColours();
    repaint();
}

bool CreditsPanel::keyPressed (const juce::KeyPress& key)
{
    // Other keys are reported as unused, so they travel on to the parent components.
    if (! OverlayCard::isPlainEscape (key))
        return false;

    close();
    return true;
}

// Cuts fixed rows off the top and the Close row off the bottom; the notices get what is left. With
// a card of 516 by 680 the content is 484 by 656: the rows down to the support link take 120, the
// manuals 54, Close and its gap 32 and the notices' heading 18, leaving 432 for the notices, or
// 486 without manuals. In a card too small, removing more than is left gives shorter or empty
// rows, not negative ones.
CreditsPanel::Rows CreditsPanel::layoutRows() const
{
    const auto card = cardBounds();
    juce::Rectangle<int> content (card.getX() + 16, card.getY() + 12, std::max (0, card.getWidth() - 32),
                                  std::max (0, card.getHeight() - 24));
    const auto contentWidth = content.getWidth();

    Rows rows;
    rows.logo = content.removeFromTop (40);
    rows.version = content.removeFromTop (14);
    content.removeFromTop (20);
    rows.supportHeading = content.removeFromTop (14);
    rows.support = content.removeFromTop (20);
    content.removeFromTop (12);

    if (! manualButtons.isEmpty())
    {
        rows.manualsHeading = content.removeFromTop (14);
        content.removeFromTop (4);
        rows.manuals = content.removeFromTop (24);
        content.removeFromTop (12);
    }

    rows.close = content.removeFromBottom (24).removeFromRight (std::min (70, contentWidth));
    content.removeFromBottom (8);
    rows.noticesHeading = content.removeFromTop (14);
    content.removeFromTop (4);
    rows.notices = content;
    return rows;
}

void CreditsPanel::resized()
{
    const auto rows = layoutRows();

    supportLink.setBounds (rows.support);
    // Shrinks the link from the full row to its text, keeping the height just set, so the empty
    // space beside it is not clickable.
    supportLink.changeWidthToFitText();

    auto row = rows.manuals;
    for (auto* button : manualButtons)
    {
        // Each button takes 120 or whatever the row has left: in a row of 484 three get 120 and a
        // fourth the remaining 112.
        button->setBounds (row.removeFromLeft (std::min (120, row.getWidth())));
        row.removeFromLeft (std::min (4, row.getWidth()));
    }

    if (notices != nullptr)
        notices->setBounds (rows.notices);
    closeButton.setBounds (rows.close);
}

void CreditsPanel::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    OverlayCard::paintBackdrop (g, getLocalBounds(), cardBounds());

    const auto rows = layoutRows();

    {
        const auto wordFont = Theme::lexendAtPoint (26.0f, false).withExtraKerningFactor (-0.02f);
        const auto suffixFont = Theme::lexendAtPoint (27.0f, true).withExtraKerningFactor (-0.06f);
        // The two runs have different fonts, so their widths are added and the pair is centred as
        // one word.
        const auto total = juce::GlyphArrangement::getStringWidth (wordFont, "zarova")
                           + juce::GlyphArrangement::getStringWidth (suffixFont, "DSP");
        const auto centreX = rows.logo.getX() + rows.logo.getWidth() / 2;
        const auto centreY = rows.logo.getY() + rows.logo.getHeight() / 2;
        const auto baseline = juce::roundToInt (static_cast<float> (centreY) + suffixFont.getAscent() / 2.0f - suffixFont.getDescent() / 4.0f);
        const auto startX = juce::roundToInt (static_cast<float> (centreX) - total / 2.0f);

        // The returned x is where the second run starts, so both sit on one baseline without a gap
        // being computed here.
        const auto end = ZarovaLettering::drawCoatedRun (g, wordFont, "zarova",
                                                         { Theme::zarovaMint, Theme::zarovaLilac, Theme::zarovaLilac, Theme::zarovaLilac,
                                                           Theme::zarovaCoral, Theme::zarovaSky },
                                                         { static_cast<float> (startX), static_cast<float> (baseline) });
        ZarovaLettering::drawOutlinedCaps (g, suffixFont, "DSP",
                                           { static_cast<float> (juce::roundToInt (end)), static_cast<float> (baseline) }, 1.6f);
    }

    g.setColour (palette.textDim);
    g.setFont (Theme::sansAtPoint (10.0f, false));
    g.drawText (juce::String ("tovreLFO ") + versionText, rows.version, juce::Justification::centred, false);

    paintHeading (g, "Support", rows.supportHeading);
    if (! manualButtons.isEmpty())
        paintHeading (g, "User manual", rows.manualsHeading);
    paintHeading (g, "Licences", rows.noticesHeading);

    // Only the background: the notices editor is a child with the same bounds and draws over it.
    Theme::drawWellOf (g, rows.notices.toFloat(), palette.fieldWell, false, false, 6.0f);
}

void CreditsPanel::paintHeading (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area) const
{
    g.setColour (Theme::skinPalette.textDim);
    g.setFont (Theme::sansAtPoint (8.5f, true).withExtraKerningFactor (0.1f));
    g.drawText (text.toUpperCase(), area, juce::Justification::centredLeft, false);
}

void CreditsPanel::applySkinColours()
{
    const auto& palette = Theme::skinPalette;

    supportLink.setColour (juce::HyperlinkButton::textColourId, palette.accent);
    supportLink.setFont (Theme::sansAtPoint (11.0f, true), false, juce::Justification::centredLeft);
    supportLink.repaint();

    if (notices == nullptr)
        return;

    // Font and colour come before setText(), which inserts with the current ones. On a skin switch
    // the text is the same and setText() leaves it alone, so applyColourToAllText() is what
    // recolours it.
    notices->setColour (juce::TextEditor::textColourId, palette.text);
    notices->setFont (Theme::monoAtPoint (8.5f, false));
    notices->setText (noticesText(), false);
    notices->applyColourToAllText (palette.text, true);
}

void CreditsPanel::refreshManuals()
{
    // Deletes the old buttons, which also takes them out of the panel, so repeated opening does
    // not pile them up.
    manualButtons.clear (true);

    const auto folder = BundleManuals::bundleFolder();
    if (folder == juce::File())
        return;

    for (const auto& manual : BundleManuals::find (folder.getChildFile (BundleManuals::hostFolderName())))
    {
        auto* button = manualButtons.add (std::make_unique<juce::TextButton> (manual.getFileNameWithoutExtension()));
        button->setButtonText (manual.getFileNameWithoutExtension());
        button->setTooltip ("Open " + manual.getFileName());
        button->onClick = [manual]
        {
            // Removed since the panel opened: nothing to show, and nothing to report.
            if (manual.existsAsFile())
                SystemOpen::openDocument (manual);
        };
        addAndMakeVisible (button);
    }
}

void CreditsPanel::close()
{
    // A second close request while hidden does nothing, so onClose runs once per closing.
    if (! isVisible())
        return;

    setVisible (false);
    if (onClose)
        onClose();
}

void CreditsPanel::visibilityChanged()
{
    if (isVisible() || notices == nullptr)
        return;

    // Let go of from the message loop: the press or key that closed the panel may still be on
    // its way through the notices.
    notices->setVisible (false);
    // The safe pointer covers a panel deleted before the message arrives, and the visibility check
    // one that was opened again meanwhile and is using the editor.
    juce::MessageManager::callAsync ([panel = juce::Component::SafePointer<CreditsPanel> (this)]
                                     {
                                         if (panel != nullptr && ! panel->isVisible())
                                             panel->notices.reset();
                                     });
}
