#include "PluginEditor.h"

#include "CanvasFit.h"
#include "model/TovrelController.h"
#include "params/EngineSettings.h"
#include "params/ParamIDs.h"
#include "platform/HostDetect.h"
#include "state/UserSettings.h"
#include "ui/canvas/EditorServices.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Layout.h"
#include "ui/style/SurfaceCache.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"
#include "ui/widgets/FamilyTint.h"

#include <algorithm>
#include <cmath>

namespace
{
// Card stack, in canvas units.
constexpr int sideMargin = 15;
constexpr int topMargin = 10;
constexpr int headerHeight = 44;
constexpr int gap = 8;
constexpr int foldedHeight = 26;
constexpr int openCanvasHeight = 820;
constexpr int minEngineCardHeight = 100;
constexpr int playOpenHeight = 95;
constexpr int lanesOpenHeight = 170;
constexpr float glowAlpha = 0.45f;
constexpr float glowDepth = 0.45f;
constexpr int cardCornerRadius = 10; // as the cards round their surfaces

bool isJsonPath (const juce::String& path) { return path.endsWithIgnoreCase (".json"); }

//==============================================================================
// The modifier sets of the editor's keys, on the command key as the widgets read it
// (ClickModifiers): the flag macOS uses, on every system.
constexpr int cmdFlag = ClickModifiers::cmdFlag;
constexpr int modifierKeyFlags = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                                 | juce::ModifierKeys::altModifier | cmdFlag;

// Where the framework folds the command key into Ctrl (Linux, Windows), a key with it is read as
// one with the widgets' command flag, so Ctrl+Z undoes there and a canvas handed Ctrl+C copies its
// selection as it would on macOS. On macOS the two flags are one and nothing changes.
juce::KeyPress withWidgetsCommand (const juce::KeyPress& key)
{
    constexpr int frameworkCommand = juce::ModifierKeys::commandModifier;
    const int flags = key.getModifiers().getRawFlags();

    if (frameworkCommand == cmdFlag || (flags & frameworkCommand) == 0 || (flags & cmdFlag) != 0)
        return key;

    return { key.getKeyCode(), juce::ModifierKeys ((flags & ~frameworkCommand) | cmdFlag), key.getTextCharacter() };
}

bool cmdHeld (const juce::ModifierKeys& mods) noexcept { return (mods.getRawFlags() & cmdFlag) != 0; }

// Cmd and nothing else, not even a mouse button; `withShift` adds Shift.
bool exactlyCmd (const juce::ModifierKeys& mods, bool withShift) noexcept
{
    return mods.getRawFlags() == (cmdFlag | (withShift ? juce::ModifierKeys::shiftModifier : 0));
}

bool shiftOnly (const juce::ModifierKeys& mods) noexcept
{
    return (mods.getRawFlags() & modifierKeyFlags) == juce::ModifierKeys::shiftModifier;
}

bool noModifierKeys (const juce::ModifierKeys& mods) noexcept { return (mods.getRawFlags() & modifierKeyFlags) == 0; }

// Caps Lock and Shift give upper-case codes on some systems.
bool isLetter (int keyCode, char letter) noexcept
{
    return keyCode == letter
           || (keyCode >= 0 && keyCode < 256
               && juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (keyCode)) == static_cast<juce::juce_wchar> (letter));
}

juce::RangedAudioParameter* laneParameter (juce::AudioProcessorValueTreeState& tree, int lane, const char* name)
{
    return tree.getParameter (ParamIDs::lane (lane, name));
}

std::optional<float> plainValue (juce::AudioProcessorValueTreeState& tree, int lane, const char* name)
{
    if (auto* param = laneParameter (tree, lane, name))
        return param->convertFrom0to1 (param->getValue());

    return std::nullopt;
}

bool laneEnabled (juce::AudioProcessorValueTreeState& tree, int lane)
{
    const auto enable = plainValue (tree, lane, "enable");
    return enable.has_value() && *enable >= 0.5f;
}

// A lane without an engine parameter reads engine 0, as the engines do.
int laneEngine (juce::AudioProcessorValueTreeState& tree, int lane)
{
    return juce::roundToInt (plainValue (tree, lane, "tovrel").value_or (0.0f));
}
} // namespace

PluginEditor::PluginEditor (juce::AudioProcessor& processorToEdit, EditorServices& editorServices)
    : juce::AudioProcessorEditor (processorToEdit)
    , services (editorServices)
    , skinAtOpen (SkinSwitch::applySaved())
    , header (editorServices)
    , engineCard (editorServices)
    , playCard (editorServices)
    , lanesCard (editorServices)
    , tour (canvas, editorServices.getController())
    , focusRing (*this)
    , hostViewFit (*this)
{
    hostViewFit.startTimer (HostViewFit::intervalMs);

    setLookAndFeel (&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel (&sharedLookAndFeel.get());
    ++openEditors;

    // paint fills every pixel, so nothing behind the editor is painted for its frames.
    setOpaque (true);

    addAndMakeVisible (canvas);
    canvas.addAndMakeVisible (header);
    canvas.addAndMakeVisible (engineCard);
    canvas.addAndMakeVisible (playCard);
    canvas.addAndMakeVisible (lanesCard);
    canvas.setSize (canvasWidth, openCanvasHeight);

    header.onModeChanged = [this] (TovrelMode mode)
    {
        refreshEngineCard (mode);
        rememberPolledState();
    };

    refreshEngineCard (activeMode());
    rememberPolledState();

    engineCard.onEngineChanged = [this] (int) { refreshAfterStateChange(); };
    startTimer (pollIntervalMs);

    engineCard.onFoldChanged = [this] { foldChanged(); };
    playCard.onFoldChanged = [this] { foldChanged(); };
    lanesCard.onFoldChanged = [this] { foldChanged(); };

    setWantsKeyboardFocus (true);

    canvas.addChildComponent (shortcutsPanel);
    canvas.addChildComponent (creditsPanel);
    canvas.addChildComponent (tour);
    canvas.addChildComponent (focusRing);

    shortcutsPanel.onClose = [this]
    {
        header.keyboardButton.alternate = false;
        header.keyboardButton.repaint();
        grabKeyboardFocus();
    };

    header.onToggleShortcuts = [this] { toggleShortcuts(); };

    header.onNotice = [this] (const juce::String& text)
    {
        engineCard.noteText = text;
        engineCard.noteRevision = services.getController().getRevision();
        engineCard.hintLine.setLine (TovrelCard::noteLine (text));
        engineCard.startTimer (250);
    };

    creditsPanel.onClose = [this] { grabKeyboardFocus(); };
    header.onShowCredits = [this] { creditsPanel.open(); };
    tour.onClose = [this] { grabKeyboardFocus(); };
    tour.onEngineSwitched = [this] (int engine) { playEngine (services.getParameterTree(), services.getController(), engine); };

    tour.setEngineMode = [this] (TovrelMode mode)
    {
        auto& controller = services.getController();
        const int engine = controller.getActiveIndex();
        controller.setTovrelMode (engine, mode);
        playEngine (services.getParameterTree(), controller, engine);
        refreshAfterStateChange();
    };

    tour.contextProvider = [this]
    {
        auto& controller = services.getController();
        return TourStops::Context { HostDetect::isLiveOrMax(), controller.getTovrelMode (controller.getActiveIndex()) };
    };

    tour.mappedTargetCount = [this]
    {
        int mapped = 0;

        for (int lane = 0; lane < TovrelState::numLanes; ++lane)
        {
            MapTargetNames::Report report;

            if (services.readMapTarget (lane, report))
                mapped += report.count;
        }

        return mapped;
    };

    header.onStartTour = [this] { tour.openTour(); };

    header.onToggleTooltips = [this]
    {
        const bool on = ! tooltipsOn;
        UserSettings::writeBool (UserSettings::tooltipsShownKey, on);
        showTooltips (on);
    };

    addMouseListener (&pointerWatch, true);
    showTooltips (UserSettings::readBool (UserSettings::tooltipsShownKey, UserSettings::tooltipsShownDefault));

    const int savedWidth = openingWidth (stateTree().getProperty (editorWidthProperty, canvasWidth));

    setResizable (true, true);

    // All three are read before any is applied: applying one stores all three folds as the cards
    // show them, which would overwrite the saved folds of the cards not yet applied.
    using Fold = ViewSettings::Fold;
    const auto& view = services.getViewSettings();
    const bool engineFolded = view.isFolded (Fold::engineCard);
    const bool playFolded = view.isFolded (Fold::playCard);
    const bool lanesFolded = view.isFolded (Fold::lanesCard);
    applySavedFold (engineCard.fold.disclosure, engineFolded);
    applySavedFold (playCard.fold.disclosure, playFolded);
    applySavedFold (lanesCard.fold.disclosure, lanesFolded);

    fitWindowToCanvas (savedWidth);

    layOutCards();
    constructed = true;

    sendLookAndFeelChange();
    tintCards();

    SkinSwitch::addListener (this);
    offerTourOnFirstRun();
    startPollsInStep();
}

void PluginEditor::startPollsInStep()
{
    // The polls on the frame clock fall on its frames already; the host view fit's timer was
    // started as the editor was built, some milliseconds before the clock's: started again in one
    // go, both fall on the same timer callback until a display delivers the frames.
    if (hostViewFit.isTimerRunning())
        hostViewFit.startTimer (hostViewFit.getTimerInterval());

    FrameClock::restartInStep();
}

PluginEditor::~PluginEditor()
{
    SkinSwitch::removeListener (this);
    removeMouseListener (&pointerWatch);
    stopTimer();

    setLookAndFeel (nullptr);

    // Only editors hold the shared instance, so the last one takes it along: the desktop must
    // stop using it first.
    if (--openEditors == 0 && &juce::LookAndFeel::getDefaultLookAndFeel() == &sharedLookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    tooltipWindow.reset();
}

juce::ValueTree PluginEditor::stateTree() const
{
    // Looked up each time: a host state load replaces the tree.
    return services.getParameterTree().state;
}

int PluginEditor::openingWidth (const juce::var& stored)
{
    // As a double first: converting a huge or infinite number to int is undefined.
    const double width = static_cast<double> (stored);

    if (std::isnan (width))
        return minWidth;

    return static_cast<int> (juce::jlimit (static_cast<double> (minWidth), static_cast<double> (maxWidth), width));
}

TovrelMode PluginEditor::activeMode() const
{
    auto& controller = services.getController();
    return controller.getState().mode;
}

void PluginEditor::applySavedFold (juce::Button& disclosure, bool folded)
{
    disclosure.setToggleState (! folded, juce::sendNotification);

    // The click above started a fold animation: a card opens at its saved state at once.
    if (auto* button = dynamic_cast<CardDisclosureButton*> (&disclosure))
    {
        const float shown = disclosure.getToggleState() ? 1.0f : 0.0f;
        button->getOpenTween().start (shown, shown, 0);
    }
}

int PluginEditor::canvasHeight() const
{
    if (isOpen (engineCard.fold))
        return openCanvasHeight;

    const int play = isOpen (playCard.fold) ? playOpenHeight : foldedHeight;
    const int lanes = isOpen (lanesCard.fold) ? lanesOpenHeight : foldedHeight;
    return topMargin + headerHeight + gap + foldedHeight + gap + play + gap + lanes + topMargin;
}

void PluginEditor::fitWindowToCanvas (int width)
{
    canvas.setSize (canvasWidth, canvasHeight());

    const double aspect = static_cast<double> (canvasWidth) / static_cast<double> (canvas.getHeight());

    // The limits come first because the first call installs the constrainer that keeps the ratio.
    setResizeLimits (minWidth, juce::roundToInt (minWidth / aspect), maxWidth, juce::roundToInt (maxWidth / aspect));

    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (juce::jmax (aspect, 0.0));

    setSize (width, juce::roundToInt (width / aspect));
}

void PluginEditor::resized()
{
    // A zero scale is no transform at all to the framework: keep the last one until the window
    // has a width again.
    if (getWidth() > 0)
    {
#if JUCE_LINUX
        // A window manager or a host may give the window a shape its resize limits never allow:
        // the whole canvas then fits inside it, centred.
        const auto fit = CanvasFit::place ({ getWidth(), getHeight() }, { canvas.getWidth(), canvas.getHeight() });
        canvasScale = fit.scale;
        canvas.setTransform (CanvasFit::transformFor (fit));
#else
        canvasScale = static_cast<float> (getWidth()) / static_cast<float> (canvasWidth);
        canvas.setTransform (juce::AffineTransform::scale (canvasScale));
#endif
    }

    layOutCards();

    if (constructed)
        stateTree().setProperty (editorWidthProperty, getWidth(), nullptr);
}

void PluginEditor::layOutCards()
{
    const int w = canvas.getWidth();
    const int h = canvas.getHeight();
    const int x = sideMargin;
    const int width = juce::jmax (w - 2 * sideMargin, 0);

    int r = juce::jmax (h - 2 * topMargin, 0);

    const int headerH = juce::jmin (r, headerHeight);
    header.setBounds (x, topMargin, width, headerH);
    r -= headerH;
    const int g1 = juce::jmin (r, gap);
    r -= g1;

    const int p = isOpen (playCard.fold) ? playOpenHeight : foldedHeight;
    const int l = isOpen (lanesCard.fold) ? lanesOpenHeight : foldedHeight;

    int e = isOpen (engineCard.fold) ? juce::jmax (r - p - l, minEngineCardHeight + 2 * gap) - 2 * gap : foldedHeight;
    e = juce::jmin (e, r);
    const int engineY = topMargin + headerH + g1;
    engineCard.setBounds (x, engineY, width, e);
    r -= e;

    const int g2 = juce::jmin (r, gap);
    r -= g2;
    const int playH = juce::jmin (p, r);
    playCard.setBounds (x, engineCard.getBottom() + g2, width, playH);
    r -= playH;

    const int g3 = juce::jmin (r, gap);
    r -= g3;
    lanesCard.setBounds (x, playCard.getBottom() + g3, width, juce::jmin (l, r));

    for (auto* overlay : { static_cast<juce::Component*> (&shortcutsPanel), static_cast<juce::Component*> (&creditsPanel),
                           static_cast<juce::Component*> (&tour) })
        overlay->setBounds (0, 0, w, h);
}

void PluginEditor::foldChanged()
{
    using Fold = ViewSettings::Fold;
    auto& view = services.getViewSettings();
    view.setFolded (Fold::engineCard, ! isOpen (engineCard.fold));
    view.setFolded (Fold::playCard, ! isOpen (playCard.fold));
    view.setFolded (Fold::lanesCard, ! isOpen (lanesCard.fold));

    if (! constructed)
        return;

    fitWindowToCanvas (getWidth());
    layOutCards();
}

void PluginEditor::timerCallback()
{
    auto& controller = services.getController();
    const int active = controller.getState().index;
    const int mode = static_cast<int> (controller.getTovrelMode (active));
    const int restores = controller.getRestoreCount();

    if (active != lastActive || mode != lastMode || restores != lastRestoreCount)
        refreshAfterStateChange();
}

void PluginEditor::refreshEngineCard (TovrelMode mode)
{
    engineCard.mode = mode;
    engineCard.updateToolRowVisibility();
    engineCard.syncFromController();
    engineCard.resized();
    engineCard.repaint();
}

void PluginEditor::rememberPolledState()
{
    auto& controller = services.getController();
    lastActive = controller.getState().index;
    lastMode = static_cast<int> (controller.getTovrelMode (lastActive));
    lastRestoreCount = controller.getRestoreCount();
}

void PluginEditor::refreshAfterStateChange()
{
    header.refreshUndoRedo();
    header.refreshSlots();
    header.refreshPresetName();
    header.refreshSaveWarning();
    refreshEngineCard (activeMode());
    rememberPolledState();
}

void PluginEditor::toggleShortcuts()
{
    if (shortcutsPanel.isVisible())
    {
        shortcutsPanel.setVisible (false);

        if (shortcutsPanel.onClose)
            shortcutsPanel.onClose();

        return;
    }

    header.keyboardButton.alternate = true;
    header.keyboardButton.repaint();
    shortcutsPanel.setVisible (true);
    shortcutsPanel.toFront (false);
    shortcutsPanel.grabKeyboardFocus();
}

//==============================================================================
// Keys

bool PluginEditor::focusIsInside() const
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused == nullptr || focused == this || isParentOf (focused);
}

bool PluginEditor::keyPressed (const juce::KeyPress& pressed)
{
    const auto key = withWidgetsCommand (pressed);
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    auto& controller = services.getController();

    // The tour may not have the focus: a control clicked through its highlight keeps it.
    if (code == juce::KeyPress::escapeKey && noModifierKeys (mods) && tour.isVisible())
    {
        tour.stopTimer();
        tour.setVisible (false);

        if (tour.onClose)
            tour.onClose();

        return true;
    }

    if (key.getTextCharacter() == '?' && ! cmdHeld (mods))
    {
        toggleShortcuts();
        return true;
    }

    // Used even with nothing to take back, so the host never sees Cmd+Z.
    if (isLetter (code, 'z') && (exactlyCmd (mods, false) || exactlyCmd (mods, true)))
    {
        if (controller.swapWithHistory (exactlyCmd (mods, false)))
            refreshAfterStateChange();

        return true;
    }

    if ((isLetter (code, 'c') || isLetter (code, 'v')) && exactlyCmd (mods, false))
    {
        // A selection on the canvas is what the user means to copy or replace.
        if (focusIsInside() && engineCard.keyPressedForGesturePad (key))
            return true;

        if (isLetter (code, 'c'))
            header.copyShape();
        else
            header.pasteShape();

        return true;
    }

    if (shiftOnly (mods))
    {
        const auto page = pageForShiftedDigit (code);

        if (page.has_value() && PresetBank::isPage (*page))
        {
            if (services.getPresetBank().goToPage (*page))
                header.afterPageAction();

            return true;
        }
    }

    if (header.handlePageClipboardKey (key) || header.handlePresetStepKey (key))
        return true;

    if (focusIsInside() && (engineCard.keyPressedForGesturePad (key) || engineCard.keyPressedForTools (key)))
        return true;

    if (code == juce::KeyPress::spaceKey && mods.getRawFlags() == 0)
        return requestTransportToggle();

    return false;
}

std::optional<int> PluginEditor::pageForShiftedDigit (int keyCode)
{
    // What Shift gives on the digit keys 0..9, each at its digit's index.
    static const juce::String usSymbols (")!@#$%^&*(");
    static const juce::String ukSymbols = juce::String::fromUTF8 (")!\"\xc2\xa3$%^&*(");

    if (keyCode >= '0' && keyCode <= '9')
        return keyCode - '1';

    for (const auto* symbols : { &usSymbols, &ukSymbols })
        if (const int index = symbols->indexOfChar (static_cast<juce::juce_wchar> (keyCode)); index >= 0)
            return index - 1;

    return std::nullopt;
}

bool PluginEditor::requestTransportToggle()
{
    if (! HostDetect::isLiveOrMax())
        return false;

    // Unsigned, so the difference holds across the counter's wrap after 49.7 days.
    const juce::uint32 now = millisecondCounter ? millisecondCounter() : juce::Time::getMillisecondCounter();
    const juce::uint32 sinceLast = now - lastSpaceMs;

    // Every press counts, so a held Space (key repeat) asks once.
    lastSpaceMs = now;

    if (sinceLast >= transportDebounceMs)
        if (auto* request = services.getParameterTree().getParameter (ParamIDs::transportRequest))
            request->setValueNotifyingHost (1.0f);

    return true;
}

void PluginEditor::playEngine (juce::AudioProcessorValueTreeState& tree, TovrelController& controller, int engine)
{
    if (engine >= 0 && engine < TovrelController::numEngines)
    {
        const auto bit = static_cast<std::uint8_t> (1u << engine);
        const auto off = controller.getOffMask();

        // Only the off switch: another engine's solo is the user's choice and stays.
        if ((off & bit) != 0 && controller.setAudibility ({ static_cast<std::uint8_t> (off & ~bit), controller.getSoloMask() }))
            controller.notifyHostDirty();
    }

    int chosen = -1;
    int firstPlaying = -1;

    for (int lane = 0; lane < EngineSettings::numLanes; ++lane)
    {
        if (laneEngine (tree, lane) != engine)
            continue;

        if (firstPlaying < 0)
            firstPlaying = lane;

        if (laneEnabled (tree, lane))
        {
            chosen = lane;
            break;
        }
    }

    if (chosen < 0)
        chosen = firstPlaying;

    if (chosen < 0)
    {
        chosen = juce::jlimit (0, EngineSettings::numLanes - 1, engine);
        setLaneValue (tree, chosen, "tovrel", static_cast<float> (engine));
    }

    if (! laneEnabled (tree, chosen))
        setLaneValue (tree, chosen, "enable", 1.0f);
}

void PluginEditor::setLaneValue (juce::AudioProcessorValueTreeState& tree, int lane, const juce::String& name, float value)
{
    if (auto* param = laneParameter (tree, lane, name.toRawUTF8()))
    {
        param->beginChangeGesture();
        param->setValueNotifyingHost (param->convertTo0to1 (value));
        param->endChangeGesture();
    }
}

//==============================================================================
void PluginEditor::paint (juce::Graphics& g)
{
    // The cards paint over all of their bodies: the playheads and meters repaint small areas
    // inside them, and the background is left out there.
    for (const auto& r : cardBodies())
        g.excludeClipRegion (r);

    if (g.isClipEmpty())
        return;

    const auto& palette = Theme::skinPalette;
    g.fillAll (palette.background);

    const auto c = palette.highlight;
    const auto top = c.withAlpha (static_cast<juce::uint8> (juce::jmin (255, juce::roundToInt (c.getAlpha() * glowAlpha))));
    const float depth = glowDepth * static_cast<float> (getHeight());
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, c.withAlpha (static_cast<juce::uint8> (0)), 0.0f, depth, false));

    // Below its end the gradient is fully transparent: filling only the rows above it draws the
    // same pixels at under half the cost of the whole window.
    g.fillRect (0, 0, getWidth(), juce::jmin (getHeight(), static_cast<int> (std::ceil (depth)) + 1));
}

juce::RectangleList<int> PluginEditor::cardBodies() const
{
    juce::RectangleList<int> bodies;

    for (const auto* card : { static_cast<const juce::Component*> (&engineCard), static_cast<const juce::Component*> (&playCard),
                              static_cast<const juce::Component*> (&lanesCard) })
    {
        if (! card->isVisible())
            continue;

        // Whole pixels only: an edge the scale leaves part-covered shows the background blended.
        // Excluding a clip area leaves out only the screen pixels it covers whole. The lanes card
        // shows its surface as an image the framework scales, which blends its last pixels.
        const auto inset = card == &lanesCard ? 2 : 0;

        for (const auto& r : SurfaceCache::roundedBody (card->getLocalBounds().reduced (inset), cardCornerRadius))
        {
            const auto f = getLocalArea (card, r.toFloat());
            bodies.add (juce::Rectangle<int>::leftTopRightBottom (static_cast<int> (std::ceil (f.getX())), static_cast<int> (std::ceil (f.getY())),
                                                                 static_cast<int> (std::floor (f.getRight())),
                                                                 static_cast<int> (std::floor (f.getBottom()))));
        }
    }

    return bodies;
}

void PluginEditor::tintCards()
{
    for (auto* card : { static_cast<juce::Component*> (&engineCard), static_cast<juce::Component*> (&playCard),
                        static_cast<juce::Component*> (&lanesCard) })
    {
        Layout::tintRotaries (*card, Theme::skinPalette.accent);
        FamilyTint::applyToCard (*card);
    }

    Layout::applyReadoutFormats (*this);
}

void PluginEditor::skinChanged()
{
    sharedLookAndFeel->applyThemeColours();
    lookAndFeel.applyThemeColours();
    sendLookAndFeelChange();
    SkinSwitch::retint (*this);
    tintCards();

    if (tooltipWindow != nullptr)
        tooltipWindow->sendLookAndFeelChange();

    repaint();
}

bool PluginEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1 && isJsonPath (files[0]);
}

void PluginEditor::filesDropped (const juce::StringArray& files, int, int)
{
    if (isInterestedInFileDrag (files))
        header.confirmThenImport (juce::File (files[0]));
}

void PluginEditor::showTooltips (bool on)
{
    tooltipsOn = on;
    placeTooltipWindow();

    header.questionButton.alternate = on;
    header.questionButton.repaint();
}

void PluginEditor::placeTooltipWindow()
{
    // On a pointer's exit the framework already names the part it entered. Asked of the pointers
    // rather than of where they are, which would be a query to the window system.
    const auto& pointers = juce::Desktop::getInstance().getMouseSources();
    const bool over = std::any_of (pointers.begin(), pointers.end(), [this] (const juce::MouseInputSource& m)
                                   {
                                       auto* under = m.getComponentUnderMouse();
                                       return under != nullptr && (under == this || isParentOf (under));
                                   });

    if (! tooltipsOn || ! over)
    {
        tooltipWindow.reset();
        tooltipRest.stopTimer();
    }
    else if (tooltipWindow == nullptr)
    {
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
        tooltipWindow->setInterceptsMouseClicks (false, false);
        lastPointerStir = millisecondCounter();
        tooltipRest.startTimer (static_cast<int> (tooltipRestMs));
    }
}

void PluginEditor::pointerStirred()
{
    lastPointerStir = millisecondCounter();

    // A window that exists has its rest timer running already; a pointer that stirs again after
    // resting brings a new one, whose tips then wait for it to rest as the first one's did.
    if (tooltipWindow == nullptr)
        placeTooltipWindow();
}

void PluginEditor::releaseTooltipWindowAtRest()
{
    if (tooltipWindow == nullptr)
    {
        tooltipRest.stopTimer();
        return;
    }

    const auto rested = millisecondCounter() - lastPointerStir;

    // A tip on show stays as long as the pointer rests on its control; the pointer leaving or
    // a press hides it, and those come here as stirs.
    if (rested >= tooltipRestMs && ! tooltipWindow->isVisible())
    {
        tooltipWindow.reset();
        tooltipRest.stopTimer();
        return;
    }

    const auto left = rested >= tooltipRestMs ? tooltipRestMs : tooltipRestMs - rested;
    tooltipRest.startTimer (static_cast<int> (left));
}

void PluginEditor::offerTourOnFirstRun()
{
    if (juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_VST3)
        return;

    if (UserSettings::readBool (UserSettings::tourOfferedKey, UserSettings::tourOfferedDefault))
        return;

    // Written before the call is even posted: an editor closed before it runs is not offered again.
    UserSettings::writeBool (UserSettings::tourOfferedKey, true);

    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<PluginEditor> (this)]
                                     {
                                         if (editor != nullptr)
                                             editor->tour.openTour();
                                     });
}
