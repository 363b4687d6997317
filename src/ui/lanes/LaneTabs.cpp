/*
 * Shows four engine tabs and turns clicks and menu choices into controller and parameter changes.
 * readKey() gathers masks, settings and tempo into a Key; refresh() compares it with the stored
 * one, and the painting takes the engine states from that stored key. A refresh comes from the
 * poll, from the controller's notifications and directly after the strip's own edits. Two
 * animations run beside this: a tween slides the highlight box, and a ticker advances a phase for
 * the heard engines and gathers the areas to repaint, which go out on the editor's frame.
 */
#include "LaneTabs.h"

#include "params/ParamIDs.h"
#include "platform/PopupMenus.h"
#include "ui/canvas/Graticule.h"
#include "ui/canvas/ShowAllEngines.h"
#include "ui/glyphs/MenuGlyph.h"
#include "ui/glyphs/ModeGlyphs.h"
#include "ui/style/KeptText.h"
#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <array>
#include <cmath>

namespace
{
constexpr int numEngines = 4;
constexpr float gap = 2.0f;
constexpr float corner = 6.0f;
constexpr double minPulseMs = 350.0;
constexpr double maxPulseMs = 16000.0;

bool validEngine (int e) { return e >= 0 && e < numEngines; }

// The palette has no entry for the hover wash: white on Graphite's dark ground, black on Studio's.
juce::Colour hoverContrast() { return Theme::activeSkin == 1 ? juce::Colours::black : juce::Colours::white; }

// Clamps before the cast, because a value past 255 would wrap in a byte. For example 0.69 gives
// 175.95, so 176, and 0.25 gives 64.
juce::uint8 alphaByte (double a)
{
    if (a <= 0.0)
        return 0;
    if (a >= 1.0)
        return 255;
    return (juce::uint8) juce::roundToInt (a * 255.0);
}

juce::String engineName (int e) { return "Engine " + juce::String (e + 1); }

juce::Font labelFont() { return Theme::monoAtPoint (11.5f, true); }

// The widths of the four numbers, measured once: shaping text costs more than painting a tab.
float labelWidth (int tab)
{
    // Filled on the first call and kept for the life of the process, so labelFont() has to go on
    // returning the same font for the layout to fit.
    static const auto widths = []
    {
        std::array<float, numEngines> w {};
        for (int i = 0; i < numEngines; ++i)
            w[(size_t) i] = TextWidth::of (labelFont(), juce::String (i + 1));
        return w;
    }();
    return widths[(size_t) juce::jlimit (0, numEngines - 1, tab)];
}
} // namespace

LaneTabs::LaneTabs (EditorServices& servicesToUse) : services (servicesToUse)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // The whole strip is repainted, since the sliding box may lie across two tabs and the gap
    // between them.
    highlight.onValue = [this] (float v)
    {
        highlightValue = v;
        repaint();
    };

    // Read before the listener and the poll are attached, so the first paint shows real state and
    // refresh() has something to compare with. updatePulse() below depends on it too.
    key = readKey();
    highlightValue = (float) key.active;
    // Equal ends and no duration park the tween on the active tab, so the first real slide starts
    // there and not at tab 0.
    highlight.start ((float) key.active, (float) key.active, 0);
    services.getController().addListener (this);
    pulseRepaints.start(); // asks for nothing while no tab breathes
    updatePulse();
    startTimer (pollMs);
}

// The listener goes first: a notification after cancelPendingUpdate() would queue a new update for
// an object that is being destroyed.
LaneTabs::~LaneTabs()
{
    services.getController().removeListener (this);
    cancelPendingUpdate();
    stopTimer();
    pulseFrames.stop();
}

//==============================================================================
double LaneTabs::loopPeriodMs (const EngineSettings& settings, double tempoBpm, double beatsPerBar)
{
    if (settings.clock.synced)
    {
        // Four beats at 120 BPM give 4 * 60000 / 120 = 2000 ms. The floor of 1 BPM keeps the
        // division finite when the tempo reads zero.
        const auto beats = Graticule::loopLengthInBeats (settings.loopLengthIndex, beatsPerBar);
        return beats * 60000.0 / std::max (tempoBpm, 1.0);
    }

    // 2 Hz gives 500 ms; the floor of 0.001 Hz caps the result at 1,000,000 ms.
    return 1000.0 / std::max (settings.clock.rateHz, 0.001);
}

// Doubles or halves until the period is in range: 100 becomes 200, then 400; 40000 becomes 20000,
// then 10000. The limits lie more than an octave apart, so halving cannot drop a period below the
// lower one.
double LaneTabs::foldedPulseMs (double pulseMs)
{
    // Without this guard zero would be doubled forever and infinity halved forever.
    if (! std::isfinite (pulseMs) || pulseMs <= 0.0)
        return 0.0;

    while (pulseMs < minPulseMs)
        pulseMs *= 2.0;
    while (pulseMs > maxPulseMs)
        pulseMs *= 0.5;
    return pulseMs;
}

// Takes a complete snapshot without touching the stored key, so the tooltip can use it as well as
// refresh().
LaneTabs::Key LaneTabs::readKey() const
{
    const auto settings = services.readSettings();
    const auto live = services.readLiveValues();
    const auto& controller = services.getController();

    Key k;
    k.active = controller.getActiveIndex();
    k.hiddenMask = controller.getHiddenMask();
    k.showAll = services.getViewSettings().showAllEngines();

    const auto loopMs = loopPeriodMs (settings, live.tempoBpm, live.beatsPerBar);
    const auto off = controller.getOffMask();
    const auto solo = controller.getSoloMask();
    // With a solo only the soloed engines count, otherwise all four do, and Off wins over both.
    // Solo 0010 with nothing off gives 0010; no solo with off 0001 gives 1110; an engine both
    // soloed and off leaves 0000.
    const unsigned audible = ((solo & 0x0f) != 0 ? solo : 0x0fu) & ~static_cast<unsigned> (off) & 0x0fu;

    for (int e = 0; e < numEngines; ++e)
    {
        auto& engine = k.engines[(size_t) e];
        engine.mode = settings.engineModes[(size_t) e];
        engine.off = ((off >> e) & 1) != 0;
        engine.solo = ((solo >> e) & 1) != 0;
        engine.audible = ((audible >> e) & 1) != 0;

        double fastest = 0.0;

        for (const auto& lane : settings.lanes)
        {
            // A lane whose engine number is out of range counts for the nearest valid engine.
            if (lane.enabled && juce::jlimit (0, numEngines - 1, lane.engine) == e)
            {
                engine.read = true;
                fastest = std::max (fastest, lane.clockMultiplier);
            }
        }

        // The fastest lane sets the breath: a 2000 ms loop read at multipliers 1 and 4 pulses
        // every 500 ms. An engine that no enabled lane reads keeps 0, which means no pulse.
        const auto period = fastest > 0.0 ? loopMs / fastest : 0.0;
        // A NaN here would make the key differ from itself, and refresh() would then repaint on
        // every poll.
        engine.pulseMs = std::isfinite (period) ? period : 0.0;
    }

    return k;
}

void LaneTabs::refresh()
{
    const auto k = readKey();

    // Must come before the new key is stored, as the old active index is what tells whether to
    // slide.
    if (k.active != key.active)
        highlight.start ((float) k.active, slideMs, Motion::easeOut);

    if (k == key)
        return;

    // Stored before updatePulse(), which decides from the key whether the ticker should run.
    key = k;
    updatePulse();
    repaint();
}

void LaneTabs::updatePulse()
{
    const bool anyHeard = std::any_of (key.engines.begin(), key.engines.end(),
                                       [] (const EngineKey& e) { return e.read && e.audible; });

    if (! anyHeard || Motion::reduceMotionEnabled())
    {
        pulseFrames.stop();
        pulseDamage.clear(); // the whole strip repaints after a change of key
        return;
    }

    if (! pulseFrames.isRunning())
    {
        // Marks the time base as unset, so the first tick after a pause advances by nothing. The
        // phases themselves are kept, and the breath goes on from where it stopped.
        lastTickMs = -1.0;
        pulseFrames.start();
    }
}

void LaneTabs::repaintPulse()
{
    // The frame may come before the pulse's own tick in the same refresh of the display: what it
    // asks to repaint must be where the pulse is painted in that refresh.
    if (pulseFrames.isRunning())
        pulseTick();

    // Several display ticks may have added areas since the last editor frame; they go out together
    // and the list is emptied, so none is asked for twice.
    for (const auto& r : pulseDamage)
        repaint (r);

    pulseDamage.clear();
}

// Advances by elapsed time, not by a fixed step, so the additional call from repaintPulse() does
// not speed the breath up.
void LaneTabs::pulseTick()
{
    const auto now = Motion::nowMs();
    const auto dt = lastTickMs >= 0.0 && now - lastTickMs > 0.0 ? now - lastTickMs : 0.0;
    lastTickMs = now;

    for (int e = 0; e < numEngines; ++e)
    {
        const auto& engine = key.engines[(size_t) e];
        const auto period = foldedPulseMs (engine.pulseMs);

        if (engine.read && engine.audible && period > 0.0)
        {
            // Taken before the phase moves, to be compared with the look after it.
            const auto shown = pulseLook (e);
            auto& phase = phases[(size_t) e];
            const auto next = phase + dt / period;
            // Keeps the phase in 0..1 however long the gap was: 0.95 plus 0.10 ends at 0.05, and
            // whole missed periods drop out.
            phase = next - std::floor (next);

            // Only a tab whose glyph or glow paints differently now asks for a frame, and only
            // for the glow's square, which holds the glyph: its number and bar stay as they are.
            if (! (pulseLook (e) == shown))
                pulseDamage.add (glowArea (e).getSmallestIntegerContainer().getIntersection (getLocalBounds()));
        }
    }
}

// Deferred, so that a burst of notifications ends in one refresh, run after the controller has
// returned from its call.
void LaneTabs::activeTovrelChanged (int) { triggerAsyncUpdate(); }
void LaneTabs::tovrelVisibilityChanged() { triggerAsyncUpdate(); }
void LaneTabs::handleAsyncUpdate() { refresh(); }
// The poll picks up what changes without either notification, such as the tempo.
void LaneTabs::timerCallback() { refresh(); }

//==============================================================================
float LaneTabs::tabWidth() const noexcept { return ((float) getWidth() - 3.0f * gap) / (float) numEngines; }

// The drawn tab is half a pixel inside its column, so thin strokes fall on pixel centres. In a
// strip 210 wide a column is (210 - 6) / 4 = 51, and tab 1 is drawn from 53.5 with a width of 50.
// A strip too small gives empty areas, not negative ones.
juce::Rectangle<float> LaneTabs::tabArea (int tab) const
{
    const auto t = tabWidth();
    return { (float) tab * (t + gap) + 0.5f, 0.5f, std::max (t - 1.0f, 0.0f), std::max ((float) getHeight() - 1.0f, 0.0f) };
}

// Tests the full column, not the inset drawn area, with the right edge excluded. At a width of 210
// tab 0 takes 0 up to 51, the gap 51 up to 53, and tab 1 starts at 53.
int LaneTabs::tabAt (juce::Point<float> p) const
{
    if (p.y < 0.0f || p.y >= (float) getHeight())
        return -1;

    const auto t = tabWidth();

    for (int i = 0; i < numEngines; ++i)
    {
        const auto left = (float) i * (t + gap);

        if (p.x >= left && p.x < left + t)
            return i;
    }

    return -1;
}

// The bar is a plain rectangle 2 px high; the rounded clip is what makes its ends follow the tab's
// corners.
void LaneTabs::paintFootBar (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    juce::Graphics::ScopedSaveState save (g);
    juce::Path clip;
    clip.addRoundedRectangle (area, corner);
    g.reduceClipRegion (clip);
    g.setColour (colour);
    g.fillRect (area.withTop (area.getBottom() - 2.0f));
}

void LaneTabs::paint (juce::Graphics& g)
{
    // Splits the position into two neighbouring tabs and a fraction: 1.25 lies a quarter of the
    // way from tab 1 to tab 2. At 3.0 both neighbours are tab 3 and the fraction is 0, so no tab
    // past the last is asked for.
    const auto p = juce::jlimit (0.0f, 3.0f, highlightValue);
    const int m = (int) std::floor (p);
    const int n = std::min (m, 2) + 1;
    const float f = p - (float) m;
    const auto from = tabArea (m);
    const auto to = tabArea (n);
    const auto box = from.withX (from.getX() + (to.getX() - from.getX()) * f);
    const auto colour = Theme::engineColour (m).interpolatedWith (Theme::engineColour (n), f);

    g.setColour (colour.withAlpha ((juce::uint8) 0x1F));
    g.fillRoundedRectangle (box, corner);
    paintFootBar (g, box, colour.withAlpha (1.0f));

    // A pulse repaints one tab: the others lie outside the clip.
    for (int i = 0; i < numEngines; ++i)
        if (g.clipRegionIntersects (tabArea (i).getUnion (glowArea (i)).getSmallestIntegerContainer()))
            paintTab (g, i);
}

juce::uint8 LaneTabs::baseAlpha (int i) const
{
    const auto& engine = key.engines[(size_t) i];
    const bool active = i == key.active;
    const bool hovered = i == hover;
    const bool hidden = ((key.hiddenMask >> i) & 1) != 0;
    double a = 1.0;

    if (! active)
    {
        const double base = engine.audible ? 0.69 : 0.25;
        a = hovered ? std::min (base + 0.31, 1.0) : base;
    }

    if (hidden)
        a *= 0.5;

    return alphaByte (a);
}

// Has to agree with the layout in paintTab(): number, 5 px space and a 16 px glyph are centred as
// one group, hence the 21. A tab too narrow gives an empty box, and through it an empty glow and
// no pulse repaint.
juce::Rectangle<float> LaneTabs::glyphBox (int i) const
{
    const auto area = tabArea (i);
    const auto dw = area.getWidth();
    const auto dh = area.getHeight();

    if (dw < (float) glyphMinWidth)
        return {};

    const auto lw = labelWidth (i);
    const auto gx = area.getX() + (dw - (lw + 21.0f)) / 2.0f;
    return { gx + lw + 5.0f, 0.5f + (dh - 11.0f) / 2.0f, 16.0f, 11.0f };
}

// The square is centred on the 16 by 11 glyph, and its half side of 12 is the radius of the
// gradient in paintTab(). Both must change together, or the pulse would leave part of the glow
// unrepainted.
juce::Rectangle<float> LaneTabs::glowArea (int i) const
{
    const auto glyph = glyphBox (i);
    return glyph.isEmpty() ? juce::Rectangle<float>() : juce::Rectangle<float> (24.0f, 24.0f).withCentre ({ glyph.getX() + 8.0f, glyph.getY() + 5.5f });
}

LaneTabs::PulseLook LaneTabs::pulseLook (int i) const
{
    const auto& engine = key.engines[(size_t) i];
    const auto alpha = baseAlpha (i);
    const bool heard = engine.read && engine.audible && pulseFrames.isRunning();
    // A raised cosine: 0 at phase 0, 1 at phase 0.5, with no jump where the phase wraps. The glyph
    // swings between 75 and 100 percent of its base alpha, and the glow up to 0.3. Since the
    // results are bytes, pulseTick() can skip steps too small to show.
    const double k = heard && engine.pulseMs > 0.0 ? 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * phases[(size_t) i]) : 0.0;

    PulseLook look;
    look.glyphAlpha = heard ? (juce::uint8) std::min (juce::roundToInt ((double) alpha * (0.75 + 0.25 * k)), 255) : alpha;
    look.glowAlpha = k > 0.0 ? Theme::engineColour (i).withAlpha ((float) (0.3 * k)).getAlpha() : 0;
    return look;
}

// Layers go from back to front: wash, foot bar, number, glow, glyph, solo frame and off stroke.
void LaneTabs::paintTab (juce::Graphics& g, int i) const
{
    const auto& engine = key.engines[(size_t) i];
    const auto area = tabArea (i);
    const auto x = area.getX();
    const auto dw = area.getWidth();
    const auto dh = area.getHeight();
    const bool active = i == key.active;
    const bool hovered = i == hover;
    const bool hidden = ((key.hiddenMask >> i) & 1) != 0;
    const auto engineColour = Theme::engineColour (i);
    const auto alpha = baseAlpha (i);

    if (hovered && ! active)
    {
        g.setColour (hoverContrast().withAlpha ((juce::uint8) 0x0F));
        g.fillRoundedRectangle (area, corner);
    }

    if (! active && key.showAll)
        paintFootBar (g, area, engineColour.withAlpha ((juce::uint8) 176));

    const juce::String label (i + 1);
    const auto lw = labelWidth (i);
    const bool withGlyph = dw >= (float) glyphMinWidth;
    // Without the glyph the number is centred alone.
    const auto group = withGlyph ? lw + 21.0f : lw;
    const auto gx = x + (dw - group) / 2.0f;

    g.setFont (labelFont());
    g.setColour (engineColour.withAlpha (alpha));
    KeptText::draw (g, label, juce::Rectangle<float> (gx, 0.5f, lw, dh), juce::Justification::centred, false);

    if (withGlyph)
    {
        const auto glyph = glyphBox (i);
        const auto gxl = glyph.getX();
        const auto gyt = glyph.getY();
        const auto look = pulseLook (i);
        const auto glyphAlpha = look.glyphAlpha;

        if (look.glowAlpha > 0)
        {
            const juce::Point<float> centre (gxl + 8.0f, gyt + 5.5f);
            g.setGradientFill (juce::ColourGradient (engineColour.withAlpha (look.glowAlpha), centre,
                                                     engineColour.withAlpha (0.0f), centre.translated (12.0f, 0.0f), true));
            g.fillEllipse (glowArea (i));
        }

        const auto glyphColour = engineColour.withAlpha (glyphAlpha);

        // The eye replaces the type glyph while the drawing is hidden, so the tab then shows no
        // type.
        if (hidden)
        {
            juce::Path eye;
            // A quadratic curve reaches half way to its control point: 9.12 px off the centre line
            // gives an eye 9.12 px high in all.
            eye.startNewSubPath (gxl, gyt + 5.5f);
            eye.quadraticTo (gxl + 8.0f, gyt - 3.62f, gxl + 16.0f, gyt + 5.5f);
            eye.quadraticTo (gxl + 8.0f, gyt + 14.62f, gxl, gyt + 5.5f);
            eye.closeSubPath();
            g.setColour (glyphColour);
            g.strokePath (eye, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            g.fillEllipse (gxl + 8.0f - 1.2f, gyt + 5.5f - 1.2f, 2.4f, 2.4f);

            const juce::Line<float> slash (gxl + 1.0f, gyt + 12.5f, gxl + 16.5f, gyt - 1.5f);
            // The wide stroke in the control colour goes first and leaves a 1 px clear edge on
            // both sides of the thin slash, so it stays readable across the eye.
            g.setColour (Theme::skinPalette.control);
            g.drawLine (slash, 3.2f);
            g.setColour (glyphColour);
            g.drawLine (slash, 1.2f);
        }
        else if (engine.mode == (int) TovrelMode::lfo)
        {
            ModeGlyphs::drawWaveform (g, glyph, glyphColour);
        }
        else
        {
            ModeGlyphs::drawGesture (g, glyph, glyphColour);
        }
    }

    if (engine.solo)
    {
        g.setColour (engineColour.withAlpha (1.0f));
        // Inset by half the stroke width, so the frame's outer edge meets the edge of the tab.
        g.drawRoundedRectangle (x + 0.75f, 1.25f, std::max (dw - 1.5f, 0.0f), std::max (dh - 1.5f, 0.0f), corner, 1.5f);
    }

    if (engine.off)
    {
        g.setColour (Theme::skinPalette.text.withAlpha ((juce::uint8) 0xBF));
        g.drawLine (x + 5.0f, 4.5f + std::max (dh - 8.0f, 0.0f), x + 5.0f + std::max (dw - 10.0f, 0.0f), 4.5f, 1.5f);
    }
}

//==============================================================================
void LaneTabs::mouseMove (const juce::MouseEvent& e)
{
    const int tab = tabAt (e.position);

    if (tab != hover)
    {
        hover = tab;
        repaint();
    }
}

void LaneTabs::mouseExit (const juce::MouseEvent&)
{
    if (hover != -1)
    {
        hover = -1;
        repaint();
    }
}

void LaneTabs::mouseDown (const juce::MouseEvent& e)
{
    const int tab = tabAt (e.position);

    if (tab < 0)
        return;

    // Tested before anything is selected: opening the menu leaves the active engine as it is.
    if (ClickModifiers::contextClick (e.mods))
    {
        showAudibilityMenu (tab);
        return;
    }

    services.getController().setActiveTovrel (tab);
    // Brings shownKey() up to date before the callback, without waiting for the deferred update.
    // The callback also runs when the tab was active already.
    refresh();

    if (onEnginePicked)
        onEnginePicked (tab);
}

void LaneTabs::showAudibilityMenu (int tab)
{
    auto& controller = services.getController();
    juce::PopupMenu menu;
    menu.addSectionHeader (engineName (tab));

    const auto glyphItem = [] (const juce::String& text, int id, bool ticked, GlyphPainter painter)
    {
        juce::PopupMenu::Item item (text);
        item.itemID = id;
        item.isTicked = ticked;
        // The painter is captured by value, as the menu is shown asynchronously and outlives this
        // function.
        item.image = std::make_unique<MenuGlyph> ([painter] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour c)
                                                  { painter (g, area.reduced (2.0f), c); });
        return item;
    };

    const auto mode = controller.getTovrelMode (tab);
    menu.addItem (glyphItem ("Tovrel", typeTovrelId, mode == TovrelMode::tovrel, ModeGlyphs::drawGesture));
    menu.addItem (glyphItem ("LFO", typeLfoId, mode == TovrelMode::lfo, ModeGlyphs::drawWaveform));
    menu.addSeparator();

    juce::PopupMenu copyMenu;

    for (int other = 0; other < numEngines; ++other)
    {
        if (other == tab)
            continue;

        juce::PopupMenu::Item item (engineName (other));
        // The target is coded into the id, 12 for engine index 2; the range 10 to 13 stays clear
        // of the other ids.
        item.itemID = copyToFirstId + other;
        item.colour = Theme::engineColour (other);
        copyMenu.addItem (std::move (item));
    }

    menu.addSubMenu ("Copy to", copyMenu, true);
    menu.addSeparator();

    const auto hidden = controller.getHiddenMask();
    menu.addItem (offId, "Off", true, ((controller.getOffMask() >> tab) & 1) != 0);
    menu.addItem (soloId, "Solo", true, ((controller.getSoloMask() >> tab) & 1) != 0);
    menu.addItem (hideId, "Hide", true, ((hidden >> tab) & 1) != 0);

    // With a single hidden engine its own ticked Hide item does the same job.
    if (juce::countNumberOfBits ((juce::uint32) (hidden & 0x0f)) >= 2)
        menu.addItem (unhideAllId, "Unhide all");

    const auto t = tabWidth();
    const auto area = juce::Rectangle<float> ((float) tab * (t + gap), 0.0f, t, (float) getHeight()).toNearestInt();

    juce::Component::SafePointer<LaneTabs> safe (this);
    PopupMenus::showAsync (std::move (menu),
                           juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (localAreaToGlobal (area)),
                           [safe, tab] (int result)
                           {
                               if (safe != nullptr)
                                   safe->menuChosen (tab, result);
                           });
}

void LaneTabs::menuChosen (int engine, int result)
{
    // JUCE reports 0 when a menu is dismissed without a choice.
    if (! validEngine (engine) || result <= 0)
        return;

    auto& controller = services.getController();

    if (result == typeTovrelId || result == typeLfoId)
    {
        setType (engine, result == typeLfoId ? 1 : 0);
        return;
    }

    if (result >= copyToFirstId && result < copyToFirstId + numEngines)
    {
        copyEngine (engine, result - copyToFirstId);
        return;
    }

    const auto bit = (std::uint8_t) (1u << engine);
    // Read again now and not taken from the moment the menu opened, so a change made meanwhile is
    // kept. Flipping one bit leaves the other engines alone, and Off and Solo do not affect each
    // other.
    TovrelAudibility audibility { controller.getOffMask(), controller.getSoloMask() };

    switch (result)
    {
        case offId:
            audibility.off ^= bit;
            break;
        case soloId:
            audibility.solo ^= bit;
            break;
        case hideId:
            // Hiding returns early and so never reaches the host notification below, which is for
            // audibility only.
            controller.setHiddenMask ((std::uint8_t) (controller.getHiddenMask() ^ bit));
            refresh();
            return;
        case unhideAllId:
            controller.setHiddenMask (0);
            refresh();
            return;
        default:
            return;
    }

    if (controller.setAudibility (audibility))
        controller.notifyHostDirty();

    refresh();
}

void LaneTabs::setType (int engine, int mode)
{
    auto& controller = services.getController();
    const auto wanted = mode == 1 ? TovrelMode::lfo : TovrelMode::tovrel;

    // Picking the type already in use changes nothing and calls nobody back.
    if (controller.getTovrelMode (engine) == wanted)
        return;

    controller.setTovrelMode (engine, wanted);
    refresh();

    if (onEngineTypeChanged)
        onEngineTypeChanged (engine);
}

void LaneTabs::copyEngine (int from, int to)
{
    // Only the target is checked here; menuChosen() has already checked the source.
    if (from == to || ! validEngine (to))
        return;

    services.getController().copyEngine (from, to);

    // The loop window follows the drawing but stays outside its undo step: it is a parameter.
    auto& tree = services.getParameterTree();

    for (const auto* name : { "loopStart", "loopEnd" })
    {
        auto* source = tree.getParameter (ParamIDs::lane (from, name));
        auto* target = tree.getParameter (ParamIDs::lane (to, name));

        if (source == nullptr || target == nullptr)
            continue;

        // The gesture brackets let the host record the write as one complete touch. The value is
        // copied in normalised form, so both parameters need the same range.
        target->beginChangeGesture();
        target->setValueNotifyingHost (source->getValue());
        target->endChangeGesture();
    }

    refresh();

    if (onEngineTypeChanged)
        onEngineTypeChanged (to);
}

juce::String LaneTabs::getTooltip()
{
    // Read afresh, so the text is right even between two polls.
    const auto k = readKey();
    const int e = hover >= 0 ? hover : k.active;
    const auto& engine = k.engines[(size_t) juce::jlimit (0, numEngines - 1, e)];
    const juce::String n (e + 1);

    juce::String state;

    // The order matters. An engine that is off is also not audible, so Off is tested first; what
    // reaches the last branch is neither off nor soloed and yet silent, which only a solo
    // elsewhere can cause.
    if (engine.off)
        state = " Off: its lanes hold still.";
    else if (engine.solo)
        state = " Soloed.";
    else if (engine.audible && engine.read)
        state = {};
    else if (engine.audible)
        state = " Off: no switched-on lane reads it.";
    else
        state = " Silent while another engine is soloed.";

    const juce::String hiddenNote = ((k.hiddenMask >> e) & 1) != 0 ? " Drawing hidden on the canvas (it still plays)." : "";

    return "Engine " + n + " (" + (engine.mode == (int) TovrelMode::lfo ? "LFO" : "Tovrel") + ")." + state + hiddenNote + " Key " + n
           + " picks it. Right-click for Tovrel / LFO, Copy to another engine, Off, Solo and Hide.";
}
