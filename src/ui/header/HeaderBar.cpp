/*
 * Runs the top bar: lays out its buttons, paints the plate, wordmark, wells and page marker, and
 * turns clicks, keys and menu picks into calls on the controller, the page bank and the preset
 * actions. A 100 ms timer reads that state again, so changes made elsewhere show up without anyone
 * telling the bar. Actions that change the page or its drawing mostly end in afterPageAction,
 * which refreshes at once and reports the active engine's type. Menus, dialogs and file choosers
 * answer later, so callbacks that need the bar hold a SafePointer and check it first.
 */
#include "HeaderBar.h"

#include "FilesMenu.h"
#include "HeaderTexts.h"
#include "LogoMenu.h"
#include "PageMenu.h"
#include "SavePresetWindow.h"
#include "TovrelLogo.h"

#include "model/TovrelController.h"
#include "platform/DesktopMouse.h"
#include "platform/FileChoosers.h"
#include "platform/HostDetect.h"
#include "platform/MessageBoxes.h"
#include "platform/Pasteboard.h"
#include "platform/PopupMenus.h"
#include "platform/SystemOpen.h"
#include "state/PresetActions.h"
#include "state/PresetBank.h"
#include "state/PresetJson.h"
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

namespace
{
using namespace HeaderTexts;

constexpr int markerSlideMs = 140;
constexpr int presetPulseMs = 360;

// Calling an empty std::function throws, so the owner's callbacks go through this and may be left
// unset.
void call (const std::function<void()>& callback)
{
    if (callback)
        callback();
}

// Without Shift, Ctrl, Alt or Cmd.
bool isBareKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return ! (mods.isShiftDown() || ClickModifiers::ctrl (mods) || ClickModifiers::alt (mods) || ClickModifiers::cmd (mods));
}

// Used both to measure the wordmark for the layout and to paint it. A font changed in only one of
// those places would no longer fit the width reserved for it.
juce::Font wordmarkLetters() { return Theme::lexendAtPoint (12.0f, false).withExtraKerningFactor (-0.02f); }
juce::Font wordmarkCaps() { return Theme::lexendAtPoint (13.0f, true).withExtraKerningFactor (-0.06f); }
} // namespace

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
    // The bar itself paints the marker, beneath the slot buttons, so each step of a slide has to
    // repaint the bar.
    markerTween.onValue = [this] (float) { repaint(); };

    logoButton.setTitle ("Skin");
    logoButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoButton.setTooltip ("Skin: Graphite (dark) or Studio (light), remembered for every tovreLFO");
    logoButton.onClick = [this] { showSkinMenu(); };
    addAndMakeVisible (logoButton);

    undoButton.setTooltip ("Undo");
    undoButton.onClick = [this] { swapWithHistory (true); };
    addAndMakeVisible (undoButton);

    redoButton.setTooltip ("Redo");
    redoButton.onClick = [this] { swapWithHistory (false); };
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
    questionButton.onClick = [this] { call (onToggleTooltips); };
    addAndMakeVisible (questionButton);

    keyboardButton.setTooltip ("Keyboard shortcuts and mouse gestures (?)");
    keyboardButton.onClick = [this] { call (onToggleShortcuts); };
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
        // onClick carries no modifiers, so they are read as the click is handled; slotClicked uses
        // them to tell opening from storing and emptying. The index is captured by value, since
        // the loop variable is gone by then.
        slot->onClick = [this, i] { slotClicked (i, juce::ModifierKeys::getCurrentModifiers()); };
        slot->onRightClick = [this, i] { showPageMenu (i); };
        addAndMakeVisible (*slot);
        slotButtons[(size_t) i] = std::move (slot);
    }

    // Both calls walk slotButtons, so they have to follow the loop that fills it. Refreshing here
    // also means the bar does not wait for the first timer tick to show its state.
    applySkinColours();
    refreshAll();
    startTimer (100);

    logoButton.setComponentID ("tour.logo");

    // These buttons and the page slots below share one ID, so a search for it has to expect
    // several components; findChildWithID would stop at the first.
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
PresetActions& HeaderBar::actions() const { return services.getPresetActions(); }

TovrelMode HeaderBar::activeMode() const { return actions().activeMode(); }

void HeaderBar::notice (const juce::String& text)
{
    if (onNotice)
        onNotice (text);
}

// True undoes and false redoes. The refresh runs whatever came of it, so the buttons' labels and
// enabled states follow the history at once.
void HeaderBar::swapWithHistory (bool undo)
{
    controller().swapWithHistory (undo);
    afterPageAction();
}

// The colours are copied into the buttons and do not follow the palette by themselves. Anything
// that swaps the palette has to bring this method to run again, which lookAndFeelChanged does.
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

// Rounded up, so the layout never reserves less than the measured text. The words and fonts must
// be the ones paintWordmark uses.
int HeaderBar::wordmarkWidth()
{
    const float w = juce::GlyphArrangement::getStringWidth (wordmarkLetters(), "tovre")
                    + juce::GlyphArrangement::getStringWidth (wordmarkCaps(), "LFO");
    return (int) std::ceil (w);
}

// One computation yields every rectangle. Those of the things the bar paints itself, such as the
// plate, the separators and the presets well, are kept in members, because paint works out no
// layout of its own.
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

// Run by the timer and directly after actions, so a user's own change does not wait up to 100 ms
// to show. It runs ten times a second, which is why the parts compare with what is shown before
// they set or repaint anything costly.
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
            // The two bands together leave only the corners. On a bar of 600 by 40 they exclude x
            // from 10 to 590 and y from 10 to 30, so four squares of 10 px remain, where the
            // body's rounded corners of radius 10 let the shadow through, plus whatever lies
            // outside the bar.
            g.excludeClipRegion ({ 10, 0, juce::jmax (0, getWidth() - 20), getHeight() });
            g.excludeClipRegion ({ 0, 10, getWidth(), juce::jmax (0, getHeight() - 20) });
            g.setColour (p.shadow.withAlpha (static_cast<juce::uint8> (0x1a)));

            // Five faint layers, each larger and lower than the last, add up to a soft edge: the
            // fifth starts 2 px further left, is 4 px wider and sits 4.5 px lower. Where more
            // layers overlap the shadow is darker.
            for (int i = 1; i <= 5; ++i)
                g.fillRoundedRectangle (-0.4f * (float) i, 0.9f * (float) i, w + 0.8f * (float) i, h, 10.0f);
        }

        Theme::drawPanelFrame (g, { 0.0f, 0.0f, w, h }, 10.0f, false, {});
    }

    // The logo plate: paper in the light skin, the panel in the dark one.
    g.setColour (p.skin == (std::uint8_t) Theme::Skin::Studio ? Theme::zarovaPaper : p.panel);
    g.fillRoundedRectangle (logoPlate, 6.0f);
    // The logo button paints nothing and only keeps the hover state. It repaints this area on
    // enter and exit, which brings this line to run again.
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

    // Comes after the wells, which would otherwise cover it. The slot buttons are children and
    // paint later, so their numbers stay on top of the marker.
    paintMarker (g);
}

void HeaderBar::paintWordmark (juce::Graphics& g) const
{
    if (wordmarkArea.isEmpty())
        return;

    const auto caps = wordmarkCaps();
    const float centre = (float) wordmarkArea.getY() + (float) wordmarkArea.getHeight() / 2.0f;
    // Places the baseline so the letters look centred by their capitals. With a centre of 20, an
    // ascent of 12 and a descent of 4 this is 20 + 6 - 1 = 25. Both parts of the wordmark share
    // the value, so they stand on one line.
    const float baseline = (float) juce::roundToInt (centre + caps.getAscent() / 2.0f - caps.getDescent() / 4.0f);

    const float end = ZarovaLettering::drawCoatedRun (g, wordmarkLetters(), "tovre",
                                                      { Theme::zarovaMint, Theme::zarovaLilac, Theme::zarovaLilac, Theme::zarovaCoral, Theme::zarovaSky },
                                                      { (float) wordmarkArea.getX(), baseline });
    // Starts where the coloured run ended, so the gap follows the real width of the letters rather
    // than a fixed offset.
    ZarovaLettering::drawOutlinedCaps (g, caps, "LFO", { (float) juce::roundToInt (end), baseline }, 1.2f);
}

void HeaderBar::paintMarker (juce::Graphics& g) const
{
    // The slot is -1 until the first refresh has read the active page.
    if (markerSlot < 0)
        return;

    const auto& p = Theme::skinPalette;
    const float at = juce::jlimit (0.0f, 7.0f, markerTween.valueShown());
    // Splits the position into a slot and the fraction of the way to the next. At 2.25, i is 2 and
    // f is 0.25, so the marker sits a quarter of the way from slot 2 to slot 3. At 7, f is 0 and
    // the jmin below makes both slots the last one, so the index never reaches 8.
    const int i = (int) std::floor (at);
    const float f = at - (float) i;
    const auto a = slotButtons[(size_t) i]->getBounds().toFloat();
    const auto b = slotButtons[(size_t) juce::jmin (i, 6) + 1]->getBounds().toFloat();

    // Only x is blended; height, width and y come from the slot on the left, so this counts on the
    // slots forming one row of equal size.
    const juce::Rectangle<float> marker (a.getX() + 0.5f + (b.getX() - a.getX()) * f, a.getY() + 0.5f,
                                         juce::jmax (a.getWidth() - 1.0f, 0.0f), juce::jmax (a.getHeight() - 1.0f, 0.0f));

    Theme::drawRailPill (g, marker, p.controlHover, p.neutral, 0.0f);
    g.setColour (p.icon.withAlpha (static_cast<juce::uint8> (0x4c)));
    g.fillRoundedRectangle (marker, 6.0f);
    g.setColour (p.accent);
    g.fillRoundedRectangle (marker.getX() + marker.getWidth() / 2.0f - 7.0f, marker.getBottom() - 5.0f, 14.0f, 2.0f, 1.0f);
}

// The badge and the copied-page frame lie on top of buttons, which would hide them if they were
// drawn in paint.
void HeaderBar::paintOverChildren (juce::Graphics& g)
{
    const auto& p = Theme::skinPalette;

    if (saveWarning.has_value())
    {
        const auto r = filesButton.getBounds().toFloat();
        HeaderGlyphs::drawWarningBadge (g, { r.getRight() - 8.0f, r.getY() - 4.0f }, p.panel, p.caution, p.onAccent);
    }

    // copiedPage is -1 while no page is marked, and that must not be used as an index.
    if (PresetBank::isPage (copiedPage))
        HeaderGlyphs::drawCopiedPageFrame (g, slotButtons[(size_t) copiedPage]->getBounds().toFloat(), p.accent);
}

//==============================================================================
void HeaderBar::refreshUndoRedo()
{
    // The last entry of each list is the next one to be undone or redone, so its label names the
    // action in the tooltip.
    const auto& history = controller().getHistory();
    const auto undoNow = history.undoEntries().empty() ? juce::String() : "Undo " + history.undoEntries().back().label;
    const auto redoNow = history.redoEntries().empty() ? juce::String() : "Redo " + history.redoEntries().back().label;

    // Comparing the texts alone is not enough. At the first refresh the old and new texts are both
    // empty while the buttons are still enabled, and the enabled test is what lets the code below
    // turn them off.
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
    const int active = b.activePage();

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
        // A slot's toggle state says that its page holds something, not that it is the open page;
        // the latter is kept in active.
        const bool occupied = pageHoldsContent (i);
        const bool dot = isActive && modified;

        if (slot.getToggleState() != occupied || slot.modified != dot || slot.active != isActive)
        {
            // Sent without notification, because a toggle that notifies would run the button's
            // onClick and so open the page.
            slot.setToggleState (occupied, juce::dontSendNotification);
            slot.modified = dot;
            slot.active = isActive;
            slot.repaint();
        }
    }

    // Something copied elsewhere is noticed only by asking the clipboard again. A bar that is not
    // in a shown window skips that query.
    if (Motion::inShownWindow (*this))
        refreshPasteButton();
}

void HeaderBar::refreshPresetName()
{
    auto& c = controller();
    // Clamped because the value indexes loadedPresets and the drawings below.
    const int engine = juce::jlimit (0, TovrelController::numEngines - 1, c.getActiveIndex());
    const auto& loaded = loadedPresets[(size_t) engine];

    bool edited = false;

    // Compares with the drawing and type recorded at loading instead of tracking edits. Undoing
    // back to the loaded state therefore clears the dot by itself, and switching to a page with a
    // different drawing sets it.
    if (loaded.has_value())
        edited = ! (loaded->mode == c.getTovrelMode (engine) && loaded->drawing == c.getDrawingState().drawings[(size_t) engine]);

    const auto label = loaded.has_value() ? loaded->name : presetsLabel;
    const auto prefix = loaded.has_value() ? loaded->category : juce::String();

    // Runs at every tick, so it stops here unless something shown has changed. The setters below
    // are also guarded one by one, so an edit that only adds the dot leaves the button's text
    // alone.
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
    // Title and body joined stand for the whole warning; none at all counts as empty text, so a
    // warning that appears or goes away is a change too.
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
    // The marker goes along with the text because it is what refreshPasteButton looks for, here
    // and in any other instance that checks the clipboard.
    Pasteboard::writeText (PresetJson::shapeToJson (controller().getState()), Pasteboard::drawingMarker);

    if (isShowing())
        refreshPasteButton();
}

// Looks only for the marker and does not parse the text. A shape document without the marker
// leaves the button off, although pasteShape itself would take it.
void HeaderBar::refreshPasteButton()
{
    const bool ready = Pasteboard::hasMarker (Pasteboard::drawingMarker);
    pasteButton.setEnabled (ready);
    pasteButton.setTooltip (ready ? pasteReadyTooltip : pasteEmptyTooltip);
}

void HeaderBar::pasteShape()
{
    // Any valid shape document is taken, marker or not, so one from a text editor pastes too. The
    // engine then has the document's type, which afterPageAction reports.
    if (actions().loadShape (Pasteboard::readText(), "Paste Shape"))
        afterPageAction();
}

//==============================================================================
bool HeaderBar::pageHoldsContent (int page) const { return actions().pageHoldsContent (page); }

// Common end of actions that may have changed the page or the active engine's type. The type is
// reported even when it stayed the same, so the listener must cope with repeats.
void HeaderBar::afterPageAction()
{
    refreshAll();

    if (onModeChanged)
        onModeChanged (activeMode());
}

void HeaderBar::slotClicked (int page, juce::ModifierKeys mods)
{
    // Tested before Shift alone, which also holds for this combination and would store into the
    // page instead of emptying it.
    if (mods.isShiftDown() && mods.isAltDown())
        return confirmThenEmpty (page);

    if (mods.isShiftDown())
        return confirmThenStore (page);

    bank().goToPage (page);
    afterPageAction();
}

void HeaderBar::showPageMenu (int page)
{
    if (! PresetBank::isPage (page))
        return;

    const auto& b = bank();
    const bool isActive = page == b.activePage();
    const bool holds = pageHoldsContent (page);
    // A negative result means there is no empty page to duplicate into.
    const bool anotherEmpty = actions().nextEmptyPageAfter (page) >= 0;

    auto menu = PageMenu::build (page, isActive, holds, anotherEmpty, copiedPage, isActive && b.isActivePageModified());

    // The menu shows the state as it was when opened. By the time an item is picked the bar may be
    // gone or the pages changed, so the choice goes through the SafePointer and pageMenuChosen
    // checks again what it needs.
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

    // The numbers are the item ids set by PageMenu::build and have to change together with it. A
    // dismissed menu arrives as 0 and falls to the default.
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
            // Copying only remembers which page was meant. Its content is taken when it is pasted,
            // not at this point.
            copiedPage = page;
            repaint();
            break;

        case 4:
            confirmThenCopyPage (copiedPage, page);
            break;

        case 5:
            // Asks for the empty page again rather than rely on the answer from when the menu was
            // built, since the page may have been filled meanwhile.
            if (const int target = actions().nextEmptyPageAfter (page); target >= 0)
            {
                bank().copyPage (page, target);
                slotButtons[(size_t) target]->flash();
                afterPageAction();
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
    actions().storePage (page);
    slotButtons[(size_t) page]->flash();
    afterPageAction();
}

void HeaderBar::confirmThenStore (int page)
{
    if (! PresetBank::isPage (page))
        return;

    const auto& b = bank();

    // Storing into the active page, or into one with no stored content, overwrites no other page,
    // so it goes ahead without a question.
    if (page == b.activePage() || ! b.pages()[(size_t) page].has_value())
        return storeAndFlash (page);

    // Pages count from 0 in the code and from 1 on screen: index 0 is shown as page 1.
    const juce::String n (page + 1);
    confirm ("Replace page " + n + "?",
             "Page " + n + " already holds a drawing or settings. Copying the current page over it replaces them, and this can't be undone.",
             "Replace", [page] (HeaderBar& header) { header.storeAndFlash (page); });
}

void HeaderBar::copyAndFlash (int from, int to)
{
    bank().copyPage (from, to);
    // A copy serves one paste: clearing the mark also removes the frame that paintOverChildren
    // draws, hence the repaint.
    copiedPage = -1;
    repaint();
    slotButtons[(size_t) to]->flash();
    afterPageAction();
}

// The source may be -1 when nothing has been copied, and pasting a page onto itself would change
// nothing, so both stop here. Only a target that holds something needs the question.
void HeaderBar::confirmThenCopyPage (int from, int to)
{
    if (! PresetBank::isPage (from) || ! PresetBank::isPage (to) || from == to)
        return;

    if (! pageHoldsContent (to))
        return copyAndFlash (from, to);

    confirm ("Replace page " + juce::String (to + 1) + "?",
             "Page " + juce::String (to + 1) + " already holds a drawing or settings. Copying page " + juce::String (from + 1) + " over it replaces them.",
             "Replace", [from, to] (HeaderBar& header) { header.copyAndFlash (from, to); });
}

void HeaderBar::revertActivePage()
{
    actions().revertActivePage();
    afterPageAction();
}

// An unmodified page has nothing to drop, so no question appears.
void HeaderBar::confirmThenRevert()
{
    const auto& b = bank();

    if (! b.isActivePageModified())
        return;

    confirm ("Revert page " + juce::String (b.activePage() + 1) + "?",
             "Every change made to this page since it was opened is dropped, along with the undo history.", "Revert",
             [] (HeaderBar& header) { header.revertActivePage(); });
}

void HeaderBar::emptyPage (int page)
{
    actions().emptyPage (page);
    afterPageAction();
}

// The method only asks when there is something to lose; a page that is already empty is left alone
// without a message.
void HeaderBar::confirmThenEmpty (int page)
{
    if (! pageHoldsContent (page))
        return;

    const juce::String n (page + 1);
    confirm ("Empty page " + n + "?", "Page " + n + "'s drawing and settings are removed, and this can't be undone.", "Empty",
             [page] (HeaderBar& header) { header.emptyPage (page); });
}

// The action receives the header as an argument instead of capturing it, so callers never store a
// pointer that could outlive the bar. If the bar is deleted while the box is open, the answer is
// dropped.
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
                                 // Results count from 0 in the order the buttons were added: 0 is
                                 // the action word and 1 is Cancel. Swapping the two withButton
                                 // calls would make Cancel carry out the action.
                                 if (result == 0 && safe != nullptr && action)
                                     action (*safe);
                             });
}

bool HeaderBar::handlePageClipboardKey (const juce::KeyPress& key)
{
    if (! isBareKey (key))
        return false;

    // Lower-cased so that the key also works with Caps Lock on, when the character arrives as a
    // capital.
    const auto character = juce::CharacterFunctions::toLowerCase (key.getTextCharacter());

    if (! isShowing())
        return false;

    // The key acts on the page under the mouse pointer, not on the active or focused one. The
    // screen position is brought into the bar's coordinates to compare it with the slots' bounds.
    const auto at = getLocalPoint (nullptr, DesktopMouse::position()).roundToInt();
    int page = -1;

    for (int i = 0; i < HeaderLayout::slotCount && page < 0; ++i)
        if (slotButtons[(size_t) i]->getBounds().contains (at))
            page = i;

    // Away from the slots, or for another letter, false is returned and the key remains free for
    // other handlers.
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

    // V over a slot counts as handled even when no page is marked or the marked page is the one
    // pointed at, so it does not go on to do something else.
    return true;
}

//==============================================================================
juce::File HeaderBar::userPresetFolder() { return PresetActions::userPresetFolder(); }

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
        return askToSavePreset();

    if (itemId == openUserFolderItem)
    {
        // The folder is created if needed, so there is something to open even before the first
        // preset is saved; if that fails, nothing opens.
        if (const auto folder = PresetActions::makeUserPresetFolder(); folder.exists())
            SystemOpen::openDocument (folder);

        return;
    }

    if (itemId == initItem)
        return confirmThenInit();

    // 0 is what a dismissed menu reports. It has to leave before the index arithmetic below.
    if (itemId <= 0)
        return;

    // Ids are offsets from the start of their range: firstFactoryItem + 3 means factory[3]. An id
    // beyond the factory list fails the upper bound and goes on to the user presets.
    if (const int i = itemId - PresetsMenu::firstFactoryItem; i >= 0 && i < (int) factory.size())
        return loadPreset (factory[(size_t) i]);

    if (const int i = itemId - PresetsMenu::firstUserItem; i >= 0 && i < (int) userPresets.size())
        loadPreset (userPresets[(size_t) i]);
}

void HeaderBar::pulsePresetsButton() { presetsButton.pulse (presetPulseMs); }

// Nothing is recorded or announced when loading fails, so the button goes on naming the earlier
// preset.
void HeaderBar::loadPreset (const FactoryLibrary::Preset& preset)
{
    if (! actions().loadPreset (preset))
        return;

    const int engine = actions().activeEngine();
    const auto& c = controller();
    // Recorded after loading and read back from the controller, so refreshPresetName later
    // compares the engine with what it really received, and the dot starts out clear. This has to
    // come before refreshAll, which puts the new name on the button.
    loadedPresets[(size_t) engine] = LoadedPreset { PresetsMenu::keyOf (preset), preset.name, preset.category,
                                                    c.getDrawingState().drawings[(size_t) engine], c.getTovrelMode (engine) };

    pulsePresetsButton();
    refreshAll();

    // Measured after refreshAll, because the overflow depends on the new label. A name too long
    // for the button scrolls once it has been loaded.
    if (presetsButton.textOverflow() > 0.0f)
    {
        presetsButton.startScroll();
        presetsButton.repaint();
    }

    if (onModeChanged)
        onModeChanged (activeMode());

    notice (preset.name + ": " + (preset.hint.isNotEmpty() ? preset.hint : juce::String ("your preset.")));
}

// Fills keys in step with the returned list, so an index found in one is valid in the other. It
// appends without clearing, so callers pass an empty array. The result holds pointers to presets,
// and userPresets has to stay alive while they are in use. An engine with nothing loaded gives an
// empty loadedKey.
std::vector<const FactoryLibrary::Preset*> HeaderBar::presetsOfActiveType (const std::vector<FactoryLibrary::Preset>& userPresets,
                                                                           juce::String& loadedKey, juce::StringArray& keys) const
{
    const auto& loaded = loadedPresets[(size_t) actions().activeEngine()];
    loadedKey = loaded.has_value() ? loaded->key : juce::String();
    auto list = PresetsMenu::presetsOf (userPresets, activeMode() == TovrelMode::tovrel ? "Tovrels" : "LFOs");

    for (const auto* p : list)
        keys.add (PresetsMenu::keyOf (*p));

    return list;
}

// Takes -1 for back and 1 for next. The user presets are read from disk at each step, so files
// added since the last one count, and the local list lives until loadPreset is done with the
// pointer into it. The button flashes even when there is nothing to step to.
void HeaderBar::stepPreset (int direction)
{
    const auto userPresets = UserPresets::read (userPresetFolder());
    (direction < 1 ? backButton : nextButton).flash();

    juce::String key;
    juce::StringArray keys;
    const auto list = presetsOfActiveType (userPresets, key, keys);

    if (const int j = PresetActions::stepIndex (keys, key, direction); j >= 0)
        loadPreset (*list[(size_t) j]);
}

void HeaderBar::loadRandomPreset()
{
    const auto userPresets = UserPresets::read (userPresetFolder());
    juce::String key;
    juce::StringArray keys;
    const auto list = presetsOfActiveType (userPresets, key, keys);

    // A negative index means there was no preset to pick, for instance because the list is empty.
    if (const int j = PresetActions::randomIndex (keys, key, random); j >= 0)
        loadPreset (*list[(size_t) j]);
}

bool HeaderBar::handlePresetStepKey (const juce::KeyPress& key)
{
    // With a modifier held the key is not taken, so combinations such as Cmd+[ stay available to
    // others.
    if (! isBareKey (key))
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
            // Flashed here because loadRandomPreset does not do it, unlike stepPreset, which
            // flashes its own button.
            randomButton.flash();
            loadRandomPreset();
            return true;

        default:
            return false;
    }
}

juce::String HeaderBar::proposedPresetName() const { return actions().proposedPresetName(); }

void HeaderBar::askToSavePreset()
{
    const auto mode = activeMode();

    // A preset that is never stored: it carries the current drawing only so that
    // PresetsMenu::unitPath can make the dialog's picture from it.
    FactoryLibrary::Preset shown;
    shown.category = "User";
    shown.mode = mode;
    shown.shape = PresetJson::shapeToJson (controller().getState());

    auto* window = new SavePresetWindow (mode, PresetsMenu::unitPath (shown), proposedPresetName(), this);
    // The dialog borrows the look-and-feel by pointer, which is why the destructor deletes a
    // dialog that is still open.
    window->setLookAndFeel (&getLookAndFeel());

    // Does not own the dialog; it becomes null once the dialog is deleted, so the destructor then
    // deletes nothing.
    saveWindow = window;
    window->enterModalStateThen ([safe = juce::Component::SafePointer<HeaderBar> (this)] (int result, const juce::String& name,
                                                                                          const juce::String& description)
                                 {
                                     if (safe != nullptr)
                                         safe->savePresetDialogClosed (result, name, description);
                                 });
}

void HeaderBar::savePresetDialogClosed (int result, const juce::String& nameText, const juce::String& descriptionText)
{
    // Cleaned before the empty test, so a name that cleaning reduces to nothing ends quietly, just
    // like a cancelled dialog.
    const auto name = UserPresets::cleanName (nameText);

    if (result != 1 || name.isEmpty())
        return;

    // A name such as "///" or ".x" leaves no file of its own: say so rather than write nothing.
    if (! UserPresets::hasFileName (name))
        return notice (unfitNameNotice);

    confirmThenSavePreset (name, descriptionText);
}

void HeaderBar::confirmThenSavePreset (const juce::String& name, const juce::String& description)
{
    // Asks whether the file for this name exists rather than comparing preset names, because the
    // file is what would be overwritten.
    if (! UserPresets::fileFor (userPresetFolder(), name).existsAsFile())
        return savePreset (name, description);

    confirm ("Replace preset?", "You already have a preset called \"" + name + "\". Replace it with this drawing?", "Replace",
             [name, description] (HeaderBar& header) { header.savePreset (name, description); });
}

// Each outcome ends in one notice, and the folder and write failures name the path concerned.
// Saving does not touch loadedPresets, so the presets button goes on naming what was loaded
// before.
void HeaderBar::savePreset (const juce::String& name, const juce::String& description)
{
    using Outcome = PresetActions::SaveResult::Outcome;
    const auto result = actions().savePreset (name, description);

    switch (result.outcome)
    {
        case Outcome::noName:
            return notice ("A preset needs a name");
        case Outcome::unfitName:
            return notice (unfitNameNotice);
        case Outcome::folderFailed:
            return notice ("Couldn't create " + result.file.getFullPathName());
        case Outcome::writeFailed:
            return notice ("Couldn't write " + result.file.getFullPathName());
        case Outcome::saved:
            return notice ("Saved \"" + result.name + "\" to your presets: it's in Presets > User.");
    }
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
    actions().startFromInit();
    const auto& c = controller();

    // Each engine gets a record named Init, read back after the reset, so the dot appears with the
    // first edit. The key is empty because Init is not in the preset lists, so stepping starts
    // from no preset.
    for (int e = 0; e < TovrelController::numEngines; ++e)
        loadedPresets[(size_t) e] = LoadedPreset { {}, "Init", {}, c.getDrawingState().drawings[(size_t) e], c.getTovrelMode (e) };

    pulsePresetsButton();
    afterPageAction();
    notice ("Init: every parameter at its default, the engines and pages empty.");
}

//==============================================================================
void HeaderBar::showFilesMenu()
{
    const auto& b = bank();
    // Uses the warning found by the last refresh, so the menu agrees with the badge on the button.
    // Revert is offered only for a modified page and export only for one worth keeping.
    showPresetMenu (FilesMenu::build (saveWarning, b.isActivePageModified(), b.activePageWorthKeeping()), filesButton);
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
    // Runs for the ids FilesMenu::build hands out. A dismissed menu arrives as 0, matches no item
    // and does nothing.
    switch (itemId)
    {
        case FilesMenu::importItem:
            doImport();
            break;

        case FilesMenu::exportPageItem:
            exportToPresetFolder (actions().activePageFile(), "tovrel");
            break;

        case FilesMenu::revertItem:
            confirmThenRevert();
            break;

        case FilesMenu::exportAllItem:
            exportToPresetFolder (actions().allPagesFile(), "tovrel - all pages");
            break;

        case FilesMenu::chooseFolderItem:
            choosePresetFolder();
            break;

        default:
            break;
    }
}

juce::File HeaderBar::dialogStartFolder() { return PresetActions::dialogStartFolder(); }

void HeaderBar::doImport()
{
    // The answer comes after this method has returned, so the chooser is held in a member.
    // choosePresetFolder uses the same member.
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
    // Only a file that PresetActions accepts goes on to the question.
    if (PresetActions::takeChosenFile (file))
        confirmThenImport (file);
}

void HeaderBar::presetFolderChosen (const juce::File& folder) { PresetActions::takeChosenFolder (folder); }

void HeaderBar::exportToPresetFolder (const juce::String& json, const juce::String& baseName)
{
    // An empty result means that no file was written. The alert then names the folder, so the user
    // can see where writing failed.
    if (const auto file = PresetActions::exportToPresetFolder (json, baseName, juce::Time::getCurrentTime()))
        return showExportedNotice (*file);

    MessageBoxes::showAlert (juce::MessageBoxIconType::WarningIcon, "Export failed",
                             "Could not write a new file in " + UserSettings::presetFolder().getFullPathName(), this);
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

    // The callback needs only the file, so it works even if the bar has been closed meanwhile.
    // Result 1 is the second button, Show in Finder.
    MessageBoxes::showAsync (options, [file] (int result)
                             {
                                 if (result == 1)
                                     SystemOpen::revealToUser (file);
                             });
}

void HeaderBar::confirmThenImport (const juce::File& file)
{
    // Captures this directly, which is fine because it is used only before this method returns and
    // is never handed to a later callback.
    const auto failed = [this] (const juce::Result& result)
    { MessageBoxes::showAlert (juce::MessageBoxIconType::WarningIcon, "Import failed", result.getErrorMessage(), this); };

    // The file is read before any question, so one that cannot be read is reported straight away.
    // The shared result then travels with the callback: what gets applied is what was read here,
    // even if the file changes while the question is open.
    auto imported = std::make_shared<PresetJson::ImportedFile>();

    if (const auto read = actions().readFile (file, *imported); read.failed())
        return failed (read);

    const auto apply = [imported] (HeaderBar& header) { header.applyImport (*imported); };
    const auto name = file.getFileName();

    if (imported->singlePage)
    {
        // A file with a single page replaces only the active one, so only that page decides
        // whether to ask.
        if (! bank().activePageWorthKeeping())
            return apply (*this);

        // The jmax shows page 1 if the bank reports a negative active page.
        const juce::String n (juce::jmax (0, bank().activePage()) + 1);
        return confirm ("Replace page " + n + "?", "Importing " + name + " replaces page " + n + ", and this can't be undone.",
                        "Import", apply);
    }

    // A file of all pages replaces every page, so content in a single one of them is enough to
    // ask.
    if (! actions().anyPageHoldsContent())
        return apply (*this);

    confirm ("Replace all pages?", "Importing " + name + " replaces all 8 pages, and this can't be undone.", "Import", apply);
}

// The records of loaded presets stay as they are, so an engine whose drawing or type now differs
// from its record shows the edited dot.
void HeaderBar::applyImport (const PresetJson::ImportedFile& imported)
{
    actions().applyImport (imported);
    afterPageAction();
}


//==============================================================================
void HeaderBar::showSkinMenu()
{
    PopupMenus::showAsync (LogoMenu::build(), juce::PopupMenu::Options().withTargetComponent (&logoButton),
                           [safe = juce::Component::SafePointer<HeaderBar> (this)] (int itemId) { skinMenuChosen (safe, itemId); });
}

// Takes the pointer instead of using a bar of its own, since the bar may be deleted while the menu
// is open. Each callback tests it again when it runs, and also that the owner set the matching
// handler.
void HeaderBar::skinMenuChosen (juce::Component::SafePointer<HeaderBar> header, int itemId)
{
    // Credits and the tutorial need the header; skin and manual choices work without it.
    LogoMenu::choose (
        itemId,
        [header] { if (header != nullptr && header->onShowCredits) header->onShowCredits(); },
        [header] { if (header != nullptr && header->onStartTour) header->onStartTour(); });
}
