#include "TovrelCard.h"

#include "model/TovrelController.h"
#include "ui/canvas/EditorServices.h"
#include "ui/style/Theme.h"

TovrelCard::TovrelCard (EditorServices& editorServices)
    : services (editorServices)
{
    fold.onToggle = [this]
    {
        resized();

        if (onFoldChanged)
            onFoldChanged();
    };
    addAndMakeVisible (hintLine);
}

TovrelCard::~TovrelCard() { stopTimer(); }

std::vector<KeycapHint::Segment> TovrelCard::noteLine (const juce::String& note)
{
    const int colon = note.indexOf (": ");

    if (colon > 0 && note.substring (colon + 2).isNotEmpty())
        return { { {}, note.substring (0, colon), false }, { {}, note.substring (colon + 2), true } };

    return { { {}, note, false } };
}

void TovrelCard::updateToolRowVisibility() { hintLine.setVisible (fold.isOpen()); }

void TovrelCard::syncFromController() { repaint(); }

bool TovrelCard::keyPressedForGesturePad (const juce::KeyPress&) { return false; }

bool TovrelCard::keyPressedForTools (const juce::KeyPress&) { return false; }

void TovrelCard::timerCallback()
{
    if (services.getController().getRevision() == noteRevision)
        return;

    stopTimer();
    noteText.clear();
    hintLine.setLine ({});
}

void TovrelCard::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    Theme::drawPanelFrame (g, getLocalBounds().toFloat(), 6.0f, true, palette.accent);
    g.setColour (palette.textDim);
    g.setFont (Theme::sansAtPoint (12.0f, true));
    g.drawText (mode == TovrelMode::lfo ? "LFO" : "Tovrel", getLocalBounds().withTrimmedLeft (30).withHeight (26),
                juce::Justification::centredLeft, false);
}

void TovrelCard::resized()
{
    fold.layout (getLocalBounds());
    hintLine.setBounds (getLocalBounds().withTrimmedLeft (30).removeFromBottom (22).reduced (0, 2));
    updateToolRowVisibility();
}
