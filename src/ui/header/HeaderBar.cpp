#include "HeaderBar.h"

#include "TovrelLogo.h"

#include "model/TovrelController.h"
#include "params/ParamIDs.h"
#include "params/Params.h"
#include "platform/BundleManuals.h"
#include "platform/DesktopMouse.h"
#include "platform/FileChoosers.h"
#include "platform/HostDetect.h"
#include "platform/MessageBoxes.h"
#include "platform/Pasteboard.h"
#include "platform/PopupMenus.h"
#include "platform/SystemOpen.h"
#include "state/ParamValueIO.h"
#include "state/PresetBank.h"
#include "state/PresetJson.h"
#include "state/SafeJson.h"
#include "state/StateTree.h"
#include "state/UserPresets.h"
#include "state/UserSettings.h"
#include "ui/card/PresetsMenu.h"
#include "ui/canvas/EditorServices.h"
#include "ui/glyphs/GridIcons.h"
#include "ui/glyphs/HeaderGlyphs.h"
#include "ui/glyphs/ZarovaLettering.h"
#include "ui/style/Motion.h"
#include "ui/style/SkinSwitch.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <cstdio>

namespace
{
const juce::String presetsLabel = "Presets";
const juce::String ellipsis = juce::String::fromUTF8 ("\xe2\x80\xa6");

const juce::String presetsTooltip =
    "Presets: load a factory or your own Tovrel or LFO into the active engine (one undo step; it switches the "
    "engine's Type to match); \\ loads a random one of the active engine's Type. Init, at the top, starts the whole "
    "plug-in afresh: every parameter at its default, the engines and pages empty";

const juce::String filesTooltip =
    "Preset files: import a preset file (one page onto this page, or all 8) or revert this page; export this page or "
    "all 8 as a new \"tovrel - <date> <time>\" file in the presets folder (nothing is ever overwritten), or choose "
    "that folder";

const juce::String unfitNameNotice =
    "Couldn't save: this name can't be a file name (it starts with a dot or has only characters a file name can't hold).";

const juce::String pasteReadyTooltip = "Paste the copied drawing (Cmd+V)";
const juce::String pasteEmptyTooltip =
    "Paste a copied drawing (Cmd+V): nothing to paste yet. Copy a tovreLFO drawing first";

constexpr int markerSlideMs = 140;
constexpr int presetPulseMs = 360;

juce::String slotTooltip (int number)
{
    const juce::String n (number);
    return "Page " + n + ", or Shift+" + n
           + " (click with Shift: copy the current page here, Shift+Alt: empty it; right-click for more)";
}

// The Live save warning laid out to a width: the title in heavy amber over the body.
juce::TextLayout layoutFor (const LiveSaveWarning::Copy& copy, float width)
{
    const auto& p = Theme::skinPalette;
    juce::AttributedString text;
    text.setJustification (juce::Justification::left);
    text.setWordWrap (juce::AttributedString::byWord);
    text.setLineSpacing (2.0f);
    text.append (copy.title + "\n", Theme::sansAtPoint (11.0f, true), p.caution);
    text.append (copy.body, Theme::sansAtPoint (11.0f, false), p.textDim);

    juce::TextLayout layout;
    layout.createLayout (text, width);
    return layout;
}

// The first, disabled row of the preset files menu while a Live set is too big to save in full.
class WarningRow final : public juce::PopupMenu::CustomComponent
{
public:
    explicit WarningRow (const LiveSaveWarning::Copy& warning)
        : juce::PopupMenu::CustomComponent (false), copy (warning)
    {
        setTitle (copy.title);
        setDescription (copy.body);
    }

    ~WarningRow() override = default;

    void paint (juce::Graphics& g) override
    {
        const auto& p = Theme::skinPalette;
        const float w = (float) getWidth(), h = (float) getHeight();
        const float t = getWidth() >= 29 ? w - 28.0f : 0.0f;
        const float i = juce::jmin (t, 22.0f);
        const float c = 14.0f + i / 2.0f;

        juce::Path triangle;
        triangle.addTriangle (c, 7.0f, c + 7.0f, 21.0f, c - 7.0f, 21.0f);
        g.setColour (p.caution);
        g.strokePath (triangle, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.drawLine (c, 12.32f, c, 16.52f, 1.4f);
        g.fillEllipse (c - 0.9f, 17.86f, 1.8f, 1.8f);

        layoutFor (copy, t - i).draw (g, { 14.0f + i, 6.0f, t - i, juce::jmax (h - 12.0f, 0.0f) });
    }

    void getIdealSize (int& width, int& height) override
    {
        width = 320;
        height = (int) std::ceil (layoutFor (copy, 270.0f).getHeight()) + 12;
    }

private:
    const LiveSaveWarning::Copy copy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningRow)
};

// Writes text as UTF-8 into a file that must not exist yet: an existing file is never opened for
// writing, so an export cannot overwrite anything. A file left half-written is deleted.
bool writeNewFile (const juce::File& file, const juce::String& text)
{
    auto* out = std::fopen (file.getFullPathName().toRawUTF8(), "wx");

    if (out == nullptr)
        return false;

    const auto size = text.getNumBytesAsUTF8();
    const bool written = std::fwrite (text.toRawUTF8(), 1, size, out) == size;
    const bool closed = std::fclose (out) == 0;

    if (written && closed)
        return true;

    file.deleteFile();
    return false;
}

// The save dialog's picture of the drawing about to be saved, as it was when the dialog opened.
class PresetPreview final : public juce::Component
{
public:
    explicit PresetPreview (juce::Path unitPathToShow) : path (std::move (unitPathToShow)) {}
    ~PresetPreview() override = default;

    void paint (juce::Graphics& g) override
    {
        const auto& p = Theme::skinPalette;
        const float w = (float) getWidth(), h = (float) getHeight();
        Theme::drawWellOf (g, { 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) }, p.fieldWell, false, false, 6.0f);

        if (path.isEmpty())
            return;

        const auto onto = juce::AffineTransform::scale (juce::jmax (w - 22.0f, 0.0f), juce::jmax (h - 22.0f, 0.0f)).translated (11.0f, 11.0f);
        g.setColour (p.text);
        g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), onto);
    }

private:
    juce::Path path;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPreview)
};

class SavePresetWindow final : public juce::AlertWindow
{
public:
    SavePresetWindow (const juce::String& message, juce::Path unitPath, juce::Component* associated)
        : juce::AlertWindow ("Save Preset", message, juce::MessageBoxIconType::NoIcon, associated)
        , preview (std::move (unitPath))
    {
    }

    // The window must not hold the preview while it goes.
    ~SavePresetWindow() override { removeCustomComponent (0); }

    PresetPreview preview;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetWindow)
};

juce::Font wordmarkLetters() { return Theme::lexendAtPoint (12.0f, false).withExtraKerningFactor (-0.02f); }
juce::Font wordmarkCaps() { return Theme::lexendAtPoint (13.0f, true).withExtraKerningFactor (-0.06f); }
} // namespace

//==============================================================================
HeaderBar::BrandButton::BrandButton() = default;
HeaderBar::BrandButton::~BrandButton() = default;

void HeaderBar::BrandButton::repaintParentArea()
{
    if (auto* parent = getParentComponent())
        parent->repaint (getBounds().getIntersection (parent->getLocalBounds()));
}

void HeaderBar::BrandButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaintParentArea();
}

void HeaderBar::BrandButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaintParentArea();
}

void HeaderBar::BrandButton::mouseDown (const juce::MouseEvent&)
{
    // On press and with any button: the menu drops at once, a right-click included.
    if (onClick)
        onClick();
}

//==============================================================================
HeaderBar::HeaderBar (EditorServices& servicesToUse)
    : services (servicesToUse)
    , undoButton (GridIcons::drawUndo)
    , redoButton (GridIcons::drawRedo)
    , presetsButton (presetsLabel)
    , backButton (HeaderGlyphs::drawBackGlyph)
    , nextButton (HeaderGlyphs::drawNextGlyph)
    , randomButton (HeaderGlyphs::drawRandomGlyph)
    , saveButton (HeaderGlyphs::drawSaveGlyph)
    , filesButton (HeaderGlyphs::drawFilesGlyph)
    , questionButton (GridIcons::drawQuestion)
    , keyboardButton (GridIcons::drawKeyboard)
    , copyButton (HeaderGlyphs::drawCopyGlyph)
    , pasteButton (HeaderGlyphs::drawPasteGlyph)
{
    markerTween.onValue = [this] (float) { repaint(); };

    logoButton.setTitle ("Skin");
    logoButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoButton.setTooltip ("Skin: Graphite (dark) or Studio (light), remembered for every tovreLFO");
    logoButton.onClick = [this] { showSkinMenu(); };
    addAndMakeVisible (logoButton);

    undoButton.setTooltip ("Undo");
    undoButton.onClick = [this]
    {
        controller().swapWithHistory (true);
        afterPageAction();
    };
    addAndMakeVisible (undoButton);

    redoButton.setTooltip ("Redo");
    redoButton.onClick = [this]
    {
        controller().swapWithHistory (false);
        afterPageAction();
    };
    addAndMakeVisible (redoButton);

    presetsButton.setTooltip (presetsTooltip);
    presetsButton.setScrollsOnHover (true);
    presetsButton.onClick = [this] { showPresetsMenu(); };
    presetsButton.onRightClick = [this] { showPresetsMenu(); };
    addAndMakeVisible (presetsButton);

    backButton.setTooltip ("Previous preset ([): the one before the active engine's last, of its Type");
    nextButton.setTooltip ("Next preset (]): the one after the active engine's last, of its Type");
    randomButton.setTooltip ("Random preset (\\): one of the active engine's Type, picked at random");
    backButton.onClick = [this] { stepPreset (-1); };
    nextButton.onClick = [this] { stepPreset (1); };
    randomButton.onClick = [this] { loadRandomPreset(); };

    for (auto* b : { &backButton, &nextButton, &randomButton })
    {
        b->flashMs = 360;
        b->hoverWash = true;
        addAndMakeVisible (*b);
    }

    saveButton.setTooltip ("Save the drawing on show as a preset of your own");
    saveButton.onClick = [this] { askToSavePreset(); };
    addAndMakeVisible (saveButton);

    filesButton.setTooltip (filesTooltip);
    filesButton.onClick = [this] { showFilesMenu(); };
    addAndMakeVisible (filesButton);

    questionButton.setTooltip ("Tooltips: show or hide these hover hints on every control (remembered for every tovreLFO)");
    questionButton.muted = true;
    questionButton.onClick = [this]
    {
        if (onToggleTooltips)
            onToggleTooltips();
    };
    addAndMakeVisible (questionButton);

    keyboardButton.setTooltip ("Keyboard shortcuts and mouse gestures (?)");
    keyboardButton.onClick = [this]
    {
        if (onToggleShortcuts)
            onToggleShortcuts();
    };
    addAndMakeVisible (keyboardButton);

    copyButton.setTooltip ("Copy the drawing (Cmd+C), to paste into another tovreLFO or page");
    copyButton.onClick = [this] { copyShape(); };
    addAndMakeVisible (copyButton);

    pasteButton.setTooltip ("Paste a copied drawing (Cmd+V)");
    pasteButton.onClick = [this] { pasteShape(); };
    addAndMakeVisible (pasteButton);

    for (int i = 0; i < HeaderLayout::slotCount; ++i)
    {
        auto slot = std::make_unique<SlotButton>();
        slot->setButtonText (juce::String (i + 1));
        slot->setTooltip (slotTooltip (i + 1));
        slot->onClick = [this, i] { slotClicked (i, juce::ModifierKeys::getCurrentModifiers()); };
        slot->onRightClick = [this, i] { showPageMenu (i); };
        addAndMakeVisible (*slot);
        slotButtons[(size_t) i] = std::move (slot);
    }

    applySkinColours();
    refreshAll();
    startTimer (100);

    logoButton.setComponentID ("tour.logo");

    for (auto* c : std::initializer_list<juce::Component*> { &backButton, &presetsButton, &nextButton, &randomButton })
        c->setComponentID ("tour.presets");

    for (auto& slot : slotButtons)
        slot->setComponentID ("tour.presets");
}

HeaderBar::~HeaderBar()
{
    stopTimer();

    // The modal manager would delete the dialog later, after the look-and-feel it paints with is
    // gone; deleting it here also ends its modal state, and its callback finds no header.
    delete saveWindow.getComponent();
}

//==============================================================================
TovrelController& HeaderBar::controller() const { return services.getController(); }
PresetBank& HeaderBar::bank() const { return services.getPresetBank(); }

TovrelMode HeaderBar::activeMode() const
{
    auto& c = controller();
    return c.getTovrelMode (juce::jlimit (0, TovrelController::numEngines - 1, c.getActiveIndex()));
}

void HeaderBar::applySkinColours()
{
    const auto& p = Theme::skinPalette;

    for (auto& slot : slotButtons)
    {
        slot->setColour (juce::TextButton::buttonOnColourId, p.icon);
        slot->setColour (juce::TextButton::buttonColourId, p.icon.withAlpha (static_cast<juce::uint8> (0x80)));
        slot->setColour (juce::TextButton::textColourOnId, p.text);
        slot->setColour (juce::TextButton::textColourOffId, p.textDim);
    }

    for (auto* b : { &questionButton, &keyboardButton })
    {
        b->ownColour = p.accent;
        b->repaint();
    }
}

void HeaderBar::lookAndFeelChanged()
{
    applySkinColours();
    repaint();
}

int HeaderBar::wordmarkWidth()
{
    const float w = juce::GlyphArrangement::getStringWidth (wordmarkLetters(), "tovre")
                    + juce::GlyphArrangement::getStringWidth (wordmarkCaps(), "LFO");
    return (int) std::ceil (w);
}

void HeaderBar::resized()
{
    const auto b = HeaderLayout::compute (getWidth(), getHeight(), wordmarkWidth());

    logoPlate = b.logoPlate;
    wordmarkArea = b.wordmarkArea;
    logoButton.setBounds (b.logoButton);
    undoButton.setBounds (b.undo);
    redoButton.setBounds (b.redo);
    separator1 = b.separator1;
    copyButton.setBounds (b.copy);
    pasteButton.setBounds (b.paste);
    separator2 = b.separator2;
    keyboardButton.setBounds (b.keyboard);
    questionButton.setBounds (b.question);

    for (size_t i = 0; i < slotButtons.size(); ++i)
        slotButtons[i]->setBounds (b.slots[i]);

    filesButton.setBounds (b.files);
    separator3 = b.separator3;
    saveButton.setBounds (b.save);
    randomButton.setBounds (b.random);
    nextButton.setBounds (b.next);
    backButton.setBounds (b.back);
    presetsButton.setBounds (b.presets);
    presetsWell = b.presets;
}

void HeaderBar::timerCallback() { refreshAll(); }

void HeaderBar::refreshAll()
{
    refreshUndoRedo();
    refreshSlots();
    refreshPresetName();
    refreshSaveWarning();
}

//==============================================================================
void HeaderBar::paint (juce::Graphics& g)
{
    const auto& p = Theme::skinPalette;
    const float w = (float) getWidth(), h = (float) getHeight();

    if (getWidth() >= 1 && getHeight() >= 1)
    {
        if (p.panelShadows)
        {
            // The opaque body covers the shadow everywhere but its rim: painting only what shows
            // saves most of the bar's fill work, which runs every frame of a marker slide.
            juce::Graphics::ScopedSaveState clip (g);
            g.excludeClipRegion ({ 10, 0, juce::jmax (0, getWidth() - 20), getHeight() });
            g.excludeClipRegion ({ 0, 10, getWidth(), juce::jmax (0, getHeight() - 20) });
            g.setColour (p.shadow.withAlpha (static_cast<juce::uint8> (0x1a)));

            for (int i = 1; i <= 5; ++i)
                g.fillRoundedRectangle (-0.4f * (float) i, 0.9f * (float) i, w + 0.8f * (float) i, h, 10.0f);
        }

        Theme::drawPanelFrame (g, { 0.0f, 0.0f, w, h }, 10.0f, false, {});
    }

    // The logo plate: paper in the light skin, the panel in the dark one.
    g.setColour (p.skin == (std::uint8_t) Theme::Skin::Studio ? Theme::zarovaPaper : p.panel);
    g.fillRoundedRectangle (logoPlate, 6.0f);
    g.setColour (logoButton.isHovered() ? p.textDim : p.border);
    g.drawRoundedRectangle (logoPlate.reduced (0.5f), 6.0f, 1.0f);
    TovrelLogo::drawLogoGlyph (g, logoPlate);

    paintWordmark (g);

    g.setColour (p.border);

    for (const auto& r : { separator1, separator2, separator3 })
        g.fillRect (r);

    Theme::drawWellOf (g, presetsWell.expanded (2).toFloat(), p.cardWell, false, false, 7.0f);

    juce::Rectangle<int> slots;

    for (const auto& slot : slotButtons)
        slots = slots.isEmpty() ? slot->getBounds() : slots.getUnion (slot->getBounds());

    Theme::drawWellOf (g, slots.expanded (2).toFloat(), p.cardWell, false, false, 7.0f);

    paintMarker (g);
}

void HeaderBar::paintWordmark (juce::Graphics& g) const
{
    if (wordmarkArea.isEmpty())
        return;

    const auto caps = wordmarkCaps();
    const float centre = (float) wordmarkArea.getY() + (float) wordmarkArea.getHeight() / 2.0f;
    const float baseline = (float) juce::roundToInt (centre + caps.getAscent() / 2.0f - caps.getDescent() / 4.0f);

    const float end = ZarovaLettering::drawCoatedRun (g, wordmarkLetters(), "tovre",
                                                      { Theme::zarovaMint, Theme::zarovaLilac, Theme::zarovaLilac, Theme::zarovaCoral, Theme::zarovaSky },
                                                      { (float) wordmarkArea.getX(), baseline });
    ZarovaLettering::drawOutlinedCaps (g, caps, "LFO", { (float) juce::roundToInt (end), baseline }, 1.2f);
}

void HeaderBar::paintMarker (juce::Graphics& g) const
{
    if (markerSlot < 0)
        return;

    const auto& p = Theme::skinPalette;
    const float at = juce::jlimit (0.0f, 7.0f, markerTween.valueShown());
    const int i = (int) std::floor (at);
    const float f = at - (float) i;
    const auto a = slotButtons[(size_t) i]->getBounds().toFloat();
    const auto b = slotButtons[(size_t) juce::jmin (i, 6) + 1]->getBounds().toFloat();

    const juce::Rectangle<float> marker (a.getX() + 0.5f + (b.getX() - a.getX()) * f, a.getY() + 0.5f,
                                         juce::jmax (a.getWidth() - 1.0f, 0.0f), juce::jmax (a.getHeight() - 1.0f, 0.0f));

    Theme::drawRailPill (g, marker, p.controlHover, p.neutral, 0.0f);
    g.setColour (p.icon.withAlpha (static_cast<juce::uint8> (0x4c)));
    g.fillRoundedRectangle (marker, 6.0f);
    g.setColour (p.accent);
    g.fillRoundedRectangle (marker.getX() + marker.getWidth() / 2.0f - 7.0f, marker.getBottom() - 5.0f, 14.0f, 2.0f, 1.0f);
}

void HeaderBar::paintOverChildren (juce::Graphics& g)
{
    const auto& p = Theme::skinPalette;

    if (saveWarning.has_value())
    {
        const auto r = filesButton.getBounds().toFloat();
        const juce::Point<float> at (r.getRight() - 8.0f, r.getY() - 4.0f);

        g.setColour (p.panel);
        g.fillEllipse (at.x - 1.5f, at.y - 1.5f, 15.0f, 15.0f);
        g.setColour (p.caution);
        g.fillEllipse (at.x, at.y, 12.0f, 12.0f);
        g.setColour (p.onAccent);
        g.drawLine (at.x + 6.0f, at.y + 2.6f, at.x + 6.0f, at.y + 7.2f, 1.6f);
        g.fillEllipse (at.x + 5.1f, at.y + 8.3f, 1.8f, 1.8f);
    }

    if (PresetBank::isPage (copiedPage))
    {
        const auto r = slotButtons[(size_t) copiedPage]->getBounds().toFloat();
        juce::Path frame;
        frame.addRoundedRectangle (r.getX() + 1.0f, r.getY() + 1.0f, juce::jmax (r.getWidth() - 2.0f, 0.0f),
                                   juce::jmax (r.getHeight() - 2.0f, 0.0f), 2.0f);

        juce::Path dashed;
        const float dashes[] { 3.0f, 2.5f };
        juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createDashedStroke (dashed, frame, dashes, 2);

        g.setColour (p.accent);
        g.fillPath (dashed);
    }
}

//==============================================================================
void HeaderBar::refreshUndoRedo()
{
    const auto& history = controller().getHistory();
    const auto undoNow = history.undoEntries().empty() ? juce::String() : "Undo " + history.undoEntries().back().label;
    const auto redoNow = history.redoEntries().empty() ? juce::String() : "Redo " + history.redoEntries().back().label;

    if (undoNow == undoText && redoNow == redoText && undoButton.isEnabled() == undoNow.isNotEmpty()
        && redoButton.isEnabled() == redoNow.isNotEmpty())
        return;

    undoText = undoNow;
    redoText = redoNow;
    undoButton.setEnabled (undoText.isNotEmpty());
    redoButton.setEnabled (redoText.isNotEmpty());
    undoButton.setTooltip (undoText.isNotEmpty() ? undoText : "Undo");
    redoButton.setTooltip (redoText.isNotEmpty() ? redoText : "Redo");
}

void HeaderBar::refreshSlots()
{
    auto& b = bank();
    const bool modified = b.isActivePageModified();
    const int active = b.activePage;

    if (active != markerSlot)
    {
        // The first refresh puts the marker in place; later page changes slide it there.
        if (markerSlot == -1)
            markerTween.start ((float) active, (float) active, 0);
        else
            markerTween.start ((float) active, markerSlideMs, Motion::easeOut);

        markerSlot = active;
        repaint();
    }

    for (int i = 0; i < HeaderLayout::slotCount; ++i)
    {
        auto& slot = *slotButtons[(size_t) i];
        const bool isActive = i == active;
        const bool occupied = pageHoldsContent (i);
        const bool dot = isActive && modified;

        if (slot.getToggleState() != occupied || slot.modified != dot || slot.active != isActive)
        {
            slot.setToggleState (occupied, juce::dontSendNotification);
            slot.modified = dot;
            slot.active = isActive;
            slot.repaint();
        }
    }

    if (Motion::inShownWindow (*this))
        refreshPasteButton();
}

void HeaderBar::refreshPresetName()
{
    auto& c = controller();
    const int engine = juce::jlimit (0, TovrelController::numEngines - 1, c.getActiveIndex());
    const auto& loaded = loadedPresets[(size_t) engine];

    bool edited = false;

    if (loaded.has_value())
        edited = ! (loaded->mode == c.getTovrelMode (engine) && loaded->drawing == c.getDrawingState().drawings[(size_t) engine]);

    const auto label = loaded.has_value() ? loaded->name : presetsLabel;
    const auto prefix = loaded.has_value() ? loaded->category : juce::String();

    if (presetsButton.getButtonText() == label && presetsButton.hasEditedDot() == edited && presetsButton.getPrefix() == prefix)
        return;

    if (presetsButton.getButtonText() != label)
        presetsButton.setButtonText (label);

    if (presetsButton.getPrefix() != prefix)
        presetsButton.setPrefix (prefix);

    if (presetsButton.hasEditedDot() != edited)
        presetsButton.setEditedDot (edited);

    presetsButton.setTooltip (edited ? "\"" + label + "\" has been edited since it was loaded (the dot). " + presetsTooltip
                                     : presetsTooltip);
}

void HeaderBar::refreshSaveWarning()
{
    const auto next = LiveSaveWarning::fromReport (services.readSaveReport(), HostDetect::isLiveOrMax());
    const auto textOf = [] (const std::optional<LiveSaveWarning::Copy>& w)
    { return w.has_value() ? w->title + w->body : juce::String(); };

    // Ten times a second: touch the tooltip and repaint only when the words change.
    if (textOf (next) == textOf (saveWarning))
        return;

    saveWarning = next;
    filesButton.setTooltip (next.has_value() ? next->title + ". " + next->body + "\n\n" + filesTooltip : filesTooltip);

    // The badge reaches outside the button.
    repaint (filesButton.getBounds().expanded (8).getIntersection (getLocalBounds()));
}

//==============================================================================
void HeaderBar::copyShape()
{
    Pasteboard::writeText (PresetJson::shapeToJson (controller().getState()), Pasteboard::drawingMarker);

    if (isShowing())
        refreshPasteButton();
}

void HeaderBar::refreshPasteButton()
{
    const bool ready = Pasteboard::hasMarker (Pasteboard::drawingMarker);
    pasteButton.setEnabled (ready);
    pasteButton.setTooltip (ready ? pasteReadyTooltip : pasteEmptyTooltip);
}

void HeaderBar::pasteShape()
{
    auto& c = controller();
    const int engine = juce::jlimit (0, TovrelController::numEngines - 1, c.getActiveIndex());
    auto drawing = c.getDrawingState().drawings[(size_t) engine];
    auto mode = c.getTovrelMode (engine);

    // Any valid shape document is taken, marker or not, so one from a text editor pastes too.
    if (PresetJson::shapeFromJson (Pasteboard::readText(), drawing, mode).failed())
        return;

    // The engine now has the document's type, which afterPageAction reports.
    c.loadTovrelDrawing (drawing, mode, "Paste Shape");
    afterPageAction();
}

//==============================================================================
bool HeaderBar::pageHoldsContent (int page) const
{
    const auto& b = bank();

    if (! PresetBank::isPage (page))
        return false;

    if (page == b.activePage)
        return b.activePageWorthKeeping();

    return b.pages[(size_t) page].has_value();
}

void HeaderBar::notifyHost()
{
    // Storing, reverting and emptying change what the host saves as much as a page switch does.
    if (auto& b = bank(); b.onChange)
        b.onChange();
}

void HeaderBar::afterPageAction()
{
    refreshAll();

    if (onModeChanged)
        onModeChanged (activeMode());
}

void HeaderBar::slotClicked (int page, juce::ModifierKeys mods)
{
    if (mods.isShiftDown() && mods.isAltDown())
    {
        confirmThenEmpty (page);
        return;
    }

    if (mods.isShiftDown())
    {
        confirmThenStore (page);
        return;
    }

    bank().goToPage (page);
    afterPageAction();
}

void HeaderBar::showPageMenu (int page)
{
    if (! PresetBank::isPage (page))
        return;

    const auto& b = bank();
    const bool isActive = page == b.activePage;
    const bool holds = pageHoldsContent (page);
    bool anotherEmpty = false;

    for (int k = 1; k < HeaderLayout::slotCount; ++k)
        anotherEmpty = anotherEmpty || ! pageHoldsContent ((page + k) % HeaderLayout::slotCount);

    juce::PopupMenu menu;
    menu.addSectionHeader ("Page " + juce::String (page + 1));
    menu.addItem (1, "Go to page", ! isActive);
    menu.addItem (2, "Copy the current page here (Shift-click)", ! isActive);
    menu.addSeparator();
    menu.addItem (3, "Copy page (C)", holds);
    menu.addItem (4, PresetBank::isPage (copiedPage) ? "Paste page " + juce::String (copiedPage + 1) + " here (V)" : juce::String ("Paste page here (V)"),
                  PresetBank::isPage (copiedPage) && copiedPage != page);
    menu.addItem (5, "Duplicate to the next empty page", holds && anotherEmpty);
    menu.addSeparator();

    if (isActive)
        menu.addItem (6, "Revert page", b.isActivePageModified());

    menu.addItem (7, "Empty page (Shift+Alt-click)", holds);

    PopupMenus::showAsync (std::move (menu), juce::PopupMenu::Options().withTargetComponent (slotButtons[(size_t) page].get()),
                           [safe = juce::Component::SafePointer<HeaderBar> (this), page] (int itemId)
                           {
                               if (safe != nullptr)
                                   safe->pageMenuChosen (page, itemId);
                           });
}

void HeaderBar::pageMenuChosen (int page, int itemId)
{
    if (! PresetBank::isPage (page))
        return;

    switch (itemId)
    {
        case 1:
            bank().goToPage (page);
            afterPageAction();
            break;

        case 2:
            confirmThenStore (page);
            break;

        case 3:
            copiedPage = page;
            repaint();
            break;

        case 4:
            confirmThenCopyPage (copiedPage, page);
            break;

        case 5:
            for (int k = 1; k < HeaderLayout::slotCount; ++k)
            {
                const int target = (page + k) % HeaderLayout::slotCount;

                if (! pageHoldsContent (target))
                {
                    bank().copyPage (page, target);
                    slotButtons[(size_t) target]->flash();
                    afterPageAction();
                    break;
                }
            }
            break;

        case 6:
            confirmThenRevert();
            break;

        case 7:
            confirmThenEmpty (page);
            break;

        default:
            break;
    }
}

void HeaderBar::storeAndFlash (int page)
{
    bank().storeSlot (page);
    notifyHost();
    slotButtons[(size_t) page]->flash();
    afterPageAction();
}

void HeaderBar::confirmThenStore (int page)
{
    if (! PresetBank::isPage (page))
        return;

    const auto& b = bank();

    if (page == b.activePage || ! b.pages[(size_t) page].has_value())
    {
        storeAndFlash (page);
        return;
    }

    const juce::String n (page + 1);
    confirm ("Replace page " + n + "?",
             "Page " + n + " already holds a drawing or settings. Copying the current page over it replaces them, and this can't be undone.",
             "Replace", [page] (HeaderBar& header) { header.storeAndFlash (page); });
}

void HeaderBar::copyAndFlash (int from, int to)
{
    bank().copyPage (from, to);
    copiedPage = -1;
    repaint();
    slotButtons[(size_t) to]->flash();
    afterPageAction();
}

void HeaderBar::confirmThenCopyPage (int from, int to)
{
    if (! PresetBank::isPage (from) || ! PresetBank::isPage (to) || from == to)
        return;

    if (! pageHoldsContent (to))
    {
        copyAndFlash (from, to);
        return;
    }

    confirm ("Replace page " + juce::String (to + 1) + "?",
             "Page " + juce::String (to + 1) + " already holds a drawing or settings. Copying page " + juce::String (from + 1) + " over it replaces them.",
             "Replace", [from, to] (HeaderBar& header) { header.copyAndFlash (from, to); });
}

void HeaderBar::revertActivePage()
{
    auto& b = bank();
    // A copy: restoring the engines re-takes the bank's snapshot below.
    const auto snapshot = b.shown;

    TovrelState state;
    state.drawings = snapshot.drawings;
    state.sequences = snapshot.sequences;
    controller().restoreState (std::move (state));
    ParamValueIO::apply (services.getParameterTree(), snapshot.params);
    b.markActivePageShown();
    notifyHost();
    afterPageAction();
}

void HeaderBar::confirmThenRevert()
{
    const auto& b = bank();

    if (! b.isActivePageModified())
        return;

    confirm ("Revert page " + juce::String (b.activePage + 1) + "?",
             "Every change made to this page since it was opened is dropped, along with the undo history.", "Revert",
             [] (HeaderBar& header) { header.revertActivePage(); });
}

void HeaderBar::emptyPage (int page)
{
    auto& b = bank();
    b.pages[(size_t) page].reset();

    if (page == b.activePage)
    {
        controller().restoreState (StateTree::blankPageState());
        b.markActivePageShown();
    }

    notifyHost();
    afterPageAction();
}

void HeaderBar::confirmThenEmpty (int page)
{
    if (! pageHoldsContent (page))
        return;

    const juce::String n (page + 1);
    confirm ("Empty page " + n + "?", "Page " + n + "'s drawing and settings are removed, and this can't be undone.", "Empty",
             [page] (HeaderBar& header) { header.emptyPage (page); });
}

void HeaderBar::confirm (const juce::String& title, const juce::String& message, const juce::String& actionWord,
                         std::function<void (HeaderBar&)> action)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle (title)
                             .withMessage (message)
                             .withButton (actionWord)
                             .withButton ("Cancel")
                             .withAssociatedComponent (this);

    MessageBoxes::showAsync (options, [safe = juce::Component::SafePointer<HeaderBar> (this), action = std::move (action)] (int result)
                             {
                                 if (result == 0 && safe != nullptr && action)
                                     action (*safe);
                             });
}

bool HeaderBar::handlePageClipboardKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (mods.isShiftDown() || ClickModifiers::ctrl (mods) || ClickModifiers::alt (mods) || ClickModifiers::cmd (mods))
        return false;

    const auto character = juce::CharacterFunctions::toLowerCase (key.getTextCharacter());

    if (! isShowing())
        return false;

    const auto at = getLocalPoint (nullptr, DesktopMouse::position()).roundToInt();
    int page = -1;

    for (int i = 0; i < HeaderLayout::slotCount && page < 0; ++i)
        if (slotButtons[(size_t) i]->getBounds().contains (at))
            page = i;

    if (page < 0 || (character != 'c' && character != 'v'))
        return false;

    if (character == 'c')
    {
        copiedPage = page;
        repaint();
        return true;
    }

    if (PresetBank::isPage (copiedPage) && copiedPage != page)
        confirmThenCopyPage (copiedPage, page);

    return true;
}

//==============================================================================
juce::File HeaderBar::userPresetFolder() { return UserSettings::presetFolder().getChildFile ("User Presets"); }

void HeaderBar::showPresetsMenu()
{
    // The menu's user ids index this list, so it goes with the menu rather than being read again.
    auto userPresets = std::make_shared<const std::vector<FactoryLibrary::Preset>> (UserPresets::read (userPresetFolder()));

    juce::PopupMenu menu;
    menu.addItem (initItem, "Init");
    menu.addSeparator();
    PresetsMenu::build (menu, *userPresets);
    menu.addItem (savePresetItem, "Save Current Drawing as Preset...");
    menu.addItem (openUserFolderItem, "Open User Presets Folder");

    PopupMenus::showAsync (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&presetsButton),
                           [safe = juce::Component::SafePointer<HeaderBar> (this), userPresets] (int itemId)
                           {
                               if (safe != nullptr)
                                   safe->presetsMenuChosen (itemId, *userPresets);
                           });
}

void HeaderBar::presetsMenuChosen (int itemId, const std::vector<FactoryLibrary::Preset>& userPresets)
{
    const auto& factory = FactoryLibrary::presets();

    if (itemId == savePresetItem)
    {
        askToSavePreset();
        return;
    }

    if (itemId == openUserFolderItem)
    {
        const auto folder = userPresetFolder();
        folder.createDirectory();

        if (folder.getFullPathName().isNotEmpty() && folder.exists())
            SystemOpen::openDocument (folder);

        return;
    }

    if (itemId == initItem)
    {
        confirmThenInit();
        return;
    }

    if (itemId <= 0)
        return;

    if (const int i = itemId - PresetsMenu::firstFactoryItem; i >= 0 && i < (int) factory.size())
    {
        loadPreset (factory[(size_t) i]);
        return;
    }

    if (const int i = itemId - PresetsMenu::firstUserItem; i >= 0 && i < (int) userPresets.size())
        loadPreset (userPresets[(size_t) i]);
}

void HeaderBar::pulsePresetsButton() { presetsButton.pulse (presetPulseMs); }

void HeaderBar::loadPreset (const FactoryLibrary::Preset& preset)
{
    auto& c = controller();
    const int engine = juce::jlimit (0, TovrelController::numEngines - 1, c.getActiveIndex());
    auto drawing = c.getDrawingState().drawings[(size_t) engine];
    auto mode = c.getTovrelMode (engine);

    if (PresetJson::shapeFromJson (preset.shape, drawing, mode).failed())
        return;

    c.loadTovrelDrawing (drawing, mode, "Load " + preset.name);
    loadedPresets[(size_t) engine] = LoadedPreset { PresetsMenu::keyOf (preset), preset.name, preset.category,
                                                    c.getDrawingState().drawings[(size_t) engine], c.getTovrelMode (engine) };

    pulsePresetsButton();
    refreshAll();

    if (presetsButton.textOverflow() > 0.0f)
    {
        presetsButton.startScroll();
        presetsButton.repaint();
    }

    if (onModeChanged)
        onModeChanged (activeMode());

    if (onNotice)
        onNotice (preset.name + ": " + (preset.hint.isNotEmpty() ? preset.hint : juce::String ("your preset.")));
}

std::vector<const FactoryLibrary::Preset*> HeaderBar::presetsOfActiveType (const std::vector<FactoryLibrary::Preset>& userPresets,
                                                                           juce::String& loadedKey) const
{
    const int engine = juce::jlimit (0, TovrelController::numEngines - 1, controller().getActiveIndex());
    const auto& loaded = loadedPresets[(size_t) engine];
    loadedKey = loaded.has_value() ? loaded->key : juce::String();
    return PresetsMenu::presetsOf (userPresets, activeMode() == TovrelMode::tovrel ? "Tovrels" : "LFOs");
}

void HeaderBar::stepPreset (int direction)
{
    const auto userPresets = UserPresets::read (userPresetFolder());
    (direction < 1 ? backButton : nextButton).flash();

    juce::String key;
    const auto list = presetsOfActiveType (userPresets, key);
    const int n = (int) list.size();

    if (n == 0)
        return;

    // Presets of one key (two user files of one name) count as one: step out of the run of them,
    // forward from its last, back from its first, or stepping would stay on them for ever.
    int first = -1, last = -1;

    for (int i = 0; i < n; ++i)
    {
        if (PresetsMenu::keyOf (*list[(size_t) i]) == key)
        {
            first = first < 0 ? i : first;
            last = i;
        }
    }

    int j = direction >= 1 ? 0 : n - 1;

    if (first >= 0)
        j = direction >= 1 ? (last + 1) % n : (first - 1 + n) % n;

    loadPreset (*list[(size_t) j]);
}

void HeaderBar::loadRandomPreset()
{
    const auto userPresets = UserPresets::read (userPresetFolder());
    juce::String key;
    auto list = presetsOfActiveType (userPresets, key);

    if (list.size() > 1)
        list.erase (std::remove_if (list.begin(), list.end(), [&key] (const auto* p) { return PresetsMenu::keyOf (*p) == key; }),
                    list.end());

    if (list.empty())
        return;

    loadPreset (*list[(size_t) random.nextInt ((int) list.size())]);
}

bool HeaderBar::handlePresetStepKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (mods.isShiftDown() || ClickModifiers::ctrl (mods) || ClickModifiers::alt (mods) || ClickModifiers::cmd (mods))
        return false;

    switch (key.getTextCharacter())
    {
        case '[':
            stepPreset (-1);
            return true;

        case ']':
            stepPreset (1);
            return true;

        case '\\':
            randomButton.flash();
            loadRandomPreset();
            return true;

        default:
            return false;
    }
}

juce::String HeaderBar::proposedPresetName() const
{
    const juce::String base = activeMode() == TovrelMode::tovrel ? "My Tovrel " : "My LFO ";
    const auto folder = userPresetFolder();

    for (int n = 1;; ++n)
        if (const auto name = base + juce::String (n); ! UserPresets::fileFor (folder, name).existsAsFile())
            return name;
}

void HeaderBar::askToSavePreset()
{
    const auto mode = activeMode();

    FactoryLibrary::Preset shown;
    shown.category = "User";
    shown.mode = mode;
    shown.shape = PresetJson::shapeToJson (controller().getState());

    auto* window = new SavePresetWindow (mode == TovrelMode::tovrel ? "Save this Tovrel to your presets as:" : "Save this LFO to your presets as:",
                                         PresetsMenu::unitPath (shown), this);
    window->preview.setSize (280, 130);
    window->addCustomComponent (&window->preview);
    window->addTextEditor ("name", proposedPresetName(), {}, false);
    window->addTextEditor ("description", {}, "Description (optional)", false);

    if (auto* description = window->getTextEditor ("description"))
    {
        description->setTextToShowWhenEmpty ("What it does, or when to reach for it", Theme::skinPalette.neutral);
        description->setInputRestrictions (UserPresets::maxDescriptionLength);
    }

    window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    window->setLookAndFeel (&getLookAndFeel());

    juce::Component::SafePointer<juce::AlertWindow> safeWindow (window);
    saveWindow = window;
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create ([safe = juce::Component::SafePointer<HeaderBar> (this), safeWindow] (int result)
                             {
                                 const auto textOf = [&safeWindow] (const juce::String& field)
                                 {
                                     auto* editor = safeWindow != nullptr ? safeWindow->getTextEditor (field) : nullptr;
                                     return editor != nullptr ? editor->getText() : juce::String();
                                 };

                                 const auto name = textOf ("name"), description = textOf ("description");

                                 if (safe != nullptr)
                                     safe->savePresetDialogClosed (result, name, description);
                             }),
                             true);
}

void HeaderBar::savePresetDialogClosed (int result, const juce::String& nameText, const juce::String& descriptionText)
{
    const auto name = UserPresets::cleanName (nameText);

    if (result != 1 || name.isEmpty())
        return;

    // A name such as "///" or ".x" leaves no file of its own: say so rather than write nothing.
    if (! UserPresets::hasFileName (name))
    {
        if (onNotice)
            onNotice (unfitNameNotice);

        return;
    }

    confirmThenSavePreset (name, descriptionText);
}

void HeaderBar::confirmThenSavePreset (const juce::String& name, const juce::String& description)
{
    if (! UserPresets::fileFor (userPresetFolder(), name).existsAsFile())
    {
        savePreset (name, description);
        return;
    }

    confirm ("Replace preset?", "You already have a preset called \"" + name + "\". Replace it with this drawing?", "Replace",
             [name, description] (HeaderBar& header) { header.savePreset (name, description); });
}

void HeaderBar::savePreset (const juce::String& name, const juce::String& description)
{
    const auto folder = userPresetFolder();
    const auto n = UserPresets::cleanName (name);
    const auto report = [this] (const juce::String& outcome)
    {
        if (onNotice)
            onNotice (outcome);
    };

    if (n.isEmpty())
        return report ("A preset needs a name");

    if (! UserPresets::hasFileName (n))
        return report (unfitNameNotice);

    if (! folder.isDirectory() && folder.createDirectory().failed())
        return report ("Couldn't create " + folder.getFullPathName());

    const auto file = UserPresets::fileFor (folder, n);
    auto d = UserPresets::cleanDescription (description);

    // Saving over a preset without typing a description keeps the one it had. Its file is read
    // only when it is no larger than a preset document may be.
    if (d.isEmpty() && file.existsAsFile() && file.getSize() <= (juce::int64) SafeJson::documentLimits.maxBytes)
        if (juce::var old; SafeJson::parse (file.loadFileAsString(), SafeJson::documentLimits, old).wasOk())
            d = UserPresets::cleanDescription (old["description"].toString());

    auto& c = controller();
    const int engine = juce::jlimit (0, TovrelController::numEngines - 1, c.getActiveIndex());
    const auto text = UserPresets::toJson (n, d, c.getTovrelMode (engine), c.getDrawingState().drawings[(size_t) engine]);

    if (! file.replaceWithText (text, false, false, "\n"))
        return report ("Couldn't write " + file.getFullPathName());

    report ("Saved \"" + n + "\" to your presets: it's in Presets > User.");
}

void HeaderBar::confirmThenInit()
{
    confirm ("Start from Init?",
             "Every parameter goes back to its default, all four engines are emptied and all 8 pages are cleared, along with "
             "the undo history. This can't be undone.",
             "Init", [] (HeaderBar& header) { header.startFromInit(); });
}

void HeaderBar::startFromInit()
{
    auto& b = bank();
    auto& c = controller();

    for (auto& page : b.pages)
        page.reset();

    b.activePage = 0;
    c.restoreState (StateTree::blankPageState());
    c.setActiveTovrel (0);
    c.setAudibility ({});
    c.setHiddenMask (0);

    auto& tree = services.getParameterTree();
    std::map<juce::String, float> defaults;

    for (auto* p : tree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && Params::isPresetParam (ranged->getParameterID()))
            defaults[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getDefaultValue());

    // The engines' starting types, as a fresh plug-in has them.
    for (int e = 0; e < TovrelController::numEngines; ++e)
        defaults[ParamIDs::lane (e, "mode")] = (float) (e % 2 == 0 ? TovrelMode::lfo : TovrelMode::tovrel);

    ParamValueIO::apply (tree, defaults);
    b.markActivePageShown();
    notifyHost();

    for (int e = 0; e < TovrelController::numEngines; ++e)
        loadedPresets[(size_t) e] = LoadedPreset { {}, "Init", {}, c.getDrawingState().drawings[(size_t) e], c.getTovrelMode (e) };

    pulsePresetsButton();
    afterPageAction();

    if (onNotice)
        onNotice ("Init: every parameter at its default, the engines and pages empty.");
}

//==============================================================================
void HeaderBar::showFilesMenu()
{
    const auto& b = bank();
    juce::PopupMenu menu;

    if (saveWarning.has_value())
    {
        juce::PopupMenu::Item row (saveWarning->title);
        row.itemID = 0;
        row.isEnabled = false;
        row.customComponent = new WarningRow (*saveWarning);
        menu.addItem (std::move (row));
        menu.addSeparator();
    }

    menu.addSectionHeader ("Import");
    menu.addItem (1, "Import preset" + ellipsis);
    menu.addSeparator();
    menu.addItem (3, "Revert page", b.isActivePageModified());
    menu.addSectionHeader ("Export");
    menu.addItem (2, "Export page", b.activePageWorthKeeping());

    // The way out the warning points to stands out while it holds.
    juce::PopupMenu::Item exportAll ("Export all pages");
    exportAll.itemID = 4;

    if (saveWarning.has_value())
        exportAll.colour = Theme::skinPalette.caution;

    menu.addItem (std::move (exportAll));
    menu.addSeparator();
    menu.addItem (5, "Choose presets folder" + ellipsis);

    showPresetMenu (std::move (menu), filesButton);
}

void HeaderBar::showPresetMenu (juce::PopupMenu menu, juce::Component& target)
{
    PopupMenus::showAsync (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&target),
                           [safe = juce::Component::SafePointer<HeaderBar> (this)] (int itemId)
                           {
                               if (safe != nullptr)
                                   safe->filesMenuChosen (itemId);
                           });
}

void HeaderBar::filesMenuChosen (int itemId)
{
    switch (itemId)
    {
        case 1:
            doImport();
            break;

        case 2:
            exportToPresetFolder (PresetJson::pageFileToJson (bank().currentSetup()), "tovrel");
            break;

        case 3:
            confirmThenRevert();
            break;

        case 4:
        {
            const auto& b = bank();
            auto pages = b.pages;

            // The active page's entry is what is on show, or nothing when that is not worth keeping.
            if (PresetBank::isPage (b.activePage))
                pages[(size_t) b.activePage] = b.activePageWorthKeeping() ? std::optional<Preset> (b.currentSetup()) : std::nullopt;

            exportToPresetFolder (PresetJson::bankFileToJson (pages), "tovrel - all pages");
            break;
        }

        case 5:
            choosePresetFolder();
            break;

        default:
            break;
    }
}

juce::File HeaderBar::dialogStartFolder()
{
    const auto folder = UserSettings::presetFolder();

    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
        return folder;

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

void HeaderBar::doImport()
{
    FileChoosers::showAsync (fileChooser, { "Import a tovreLFO preset", dialogStartFolder(), "*.json", false },
                             [safe = juce::Component::SafePointer<HeaderBar> (this)] (const juce::File& file)
                             {
                                 if (safe != nullptr)
                                     safe->importChosenFile (file);
                             });
}

void HeaderBar::choosePresetFolder()
{
    FileChoosers::showAsync (fileChooser, { "Choose the tovreLFO presets folder", dialogStartFolder(), {}, true },
                             [safe = juce::Component::SafePointer<HeaderBar> (this)] (const juce::File& folder)
                             {
                                 if (safe != nullptr)
                                     safe->presetFolderChosen (folder);
                             });
}

void HeaderBar::importChosenFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.exists() || file.isDirectory())
        return;

    UserSettings::setPresetFolder (file.getParentDirectory());
    confirmThenImport (file);
}

void HeaderBar::presetFolderChosen (const juce::File& folder)
{
    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
        UserSettings::setPresetFolder (folder);
}

void HeaderBar::exportToPresetFolder (const juce::String& json, const juce::String& baseName)
{
    const auto folder = UserSettings::presetFolder();
    const auto now = juce::Time::getCurrentTime();
    const auto fail = [this, &folder]
    {
        MessageBoxes::showAlert (juce::MessageBoxIconType::WarningIcon, "Export failed",
                                 "Could not write a new file in " + folder.getFullPathName(), this);
    };

    if (folder.createDirectory().failed())
        return fail();

    const auto stem = juce::File::createLegalFileName (baseName + " - " + now.formatted ("%Y-%m-%d %H.%M.%S"));

    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return fail();

    for (int n = 1; n <= 10000; ++n)
    {
        const auto file = folder.getChildFile (n == 1 ? stem + ".json" : stem + " " + juce::String (n) + ".json");

        if (file.exists())
            continue;

        if (writeNewFile (file, json))
            return showExportedNotice (file);

        // Someone else took the name between the look and the write: try the next one.
        if (! file.exists())
            return fail();
    }

    fail();
}

void HeaderBar::showExportedNotice (const juce::File& file)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::InfoIcon)
                             .withTitle ("Exported")
                             .withMessage ("Saved as " + file.getFileName() + " in " + file.getParentDirectory().getFullPathName())
                             .withButton ("OK")
                             .withButton ("Show in Finder")
                             .withAssociatedComponent (this);

    MessageBoxes::showAsync (options, [file] (int result)
                             {
                                 if (result == 1)
                                     SystemOpen::revealToUser (file);
                             });
}

void HeaderBar::confirmThenImport (const juce::File& file)
{
    const auto failed = [this] (const juce::Result& result)
    { MessageBoxes::showAlert (juce::MessageBoxIconType::WarningIcon, "Import failed", result.getErrorMessage(), this); };

    // Refused before it is loaded: a file too large to be a bank would be read whole into memory.
    if (const auto sized = PresetJson::checkFileSize (file.getSize()); sized.failed())
        return failed (sized);

    auto imported = std::make_shared<PresetJson::ImportedFile>();

    if (const auto read = PresetJson::fileFromJson (file.loadFileAsString(), services.getParameterTree(), *imported); read.failed())
        return failed (read);

    const auto apply = [imported] (HeaderBar& header) { header.applyImport (*imported); };
    const auto name = file.getFileName();

    if (imported->singlePage)
    {
        if (! bank().activePageWorthKeeping())
            return apply (*this);

        const juce::String n (juce::jmax (0, bank().activePage) + 1);
        return confirm ("Replace page " + n + "?", "Importing " + name + " replaces page " + n + ", and this can't be undone.",
                        "Import", apply);
    }

    bool anyContent = false;

    for (int page = 0; page < PresetBank::numPages; ++page)
        anyContent = anyContent || pageHoldsContent (page);

    if (! anyContent)
        return apply (*this);

    confirm ("Replace all pages?", "Importing " + name + " replaces all 8 pages, and this can't be undone.", "Import", apply);
}

void HeaderBar::applyImport (const PresetJson::ImportedFile& imported)
{
    auto& b = bank();

    if (b.activePage == -1)
        b.activePage = 0;

    if (imported.singlePage)
        b.pages[(size_t) b.activePage] = imported.page;
    else
        b.pages = imported.pages;

    b.showPage (b.activePage);
    // The pages changed under the host's feet as much as with any page action.
    notifyHost();
    afterPageAction();
}


//==============================================================================
void HeaderBar::showSkinMenu()
{
    const auto manual = BundleManuals::forThisDevice();

    juce::PopupMenu menu;
    menu.addSectionHeader ("Skin");
    menu.addItem (graphiteItem, "Graphite (dark)", true, Theme::activeSkin == (int) Theme::Skin::Graphite);
    menu.addItem (studioItem, "Studio (light)", true, Theme::activeSkin == (int) Theme::Skin::Studio);
    menu.addSectionHeader ("Manual");
    menu.addItem (manualItem, "Manual", manual.existsAsFile());
    menu.addItem (tutorialItem, "Tutorial");
    menu.addSeparator();
    menu.addItem (creditsItem, "Credits" + ellipsis);

    PopupMenus::showAsync (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&logoButton),
                           [safe = juce::Component::SafePointer<HeaderBar> (this)] (int itemId) { skinMenuChosen (safe, itemId); });
}

void HeaderBar::skinMenuChosen (juce::Component::SafePointer<HeaderBar> header, int itemId)
{
    switch (itemId)
    {
        case graphiteItem:
            SkinSwitch::choose (Theme::Skin::Graphite);
            break;

        case studioItem:
            SkinSwitch::choose (Theme::Skin::Studio);
            break;

        case manualItem:
            // Asked again: the file may have gone since the menu opened.
            if (const auto manual = BundleManuals::forThisDevice(); manual.exists())
                SystemOpen::openDocument (manual);
            break;

        case creditsItem:
            if (header != nullptr && header->onShowCredits)
                header->onShowCredits();
            break;

        case tutorialItem:
            if (header != nullptr && header->onStartTour)
                header->onStartTour();
            break;

        default:
            break;
    }
}
