/*
 * Leads the user through a list of stops on an overlay that dims the root component, leaves holes
 * over the parts a stop is about and places a text card beside them. openTour() builds the stops,
 * shows the first and starts a timer; each tick refreshes the stops, follows parts that moved,
 * checks the stop's task and repaints the pulse. Parts are looked up by component ID, so the tour
 * holds no pointers to them. showStop() records the state a task is measured against, and
 * taskIsDone() compares the present with it. The target, surface and card rectangles are shared by
 * hit testing, layout and painting, and the target has to be updated before findTargets() and
 * layOutCard() use it.
 */
#include "GuidedTour.h"

#include "OverlayCard.h"
#include "model/TovrelController.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <cmath>

namespace
{
// Space added around a found part: the wider pad for the highlight and the surface, the narrower
// for the control to press.
constexpr int partPad = 6;
constexpr int pressPad = 3;
constexpr float cornerSize = 10.0f;
constexpr juce::uint8 dimAlpha = 0xC7;

// Card geometry, in canvas units.
constexpr int edge = 8;
// Used twice: between the focus and a card beside it, and as the distance from the focus's bottom
// edge when the card has to cover it.
constexpr int cardGap = 12;
constexpr int inner = 14;
constexpr int baseWidth = 320;
constexpr int wideWidth = 440;
constexpr int widestWidth = 560;
constexpr int skipWidth = 96;
constexpr int stepWidth = 64;
constexpr int buttonGap = 4;
constexpr int buttonHeight = 24;
// Adds up the rows paint() draws: 28 of margins, 14 for the step line, 4, 18 for the title, 4 and
// 24 for the buttons, which leaves 12 between text and buttons. Change it together with paint().
constexpr int fixedHeight = 104;   // margins, step line, title, gaps and the buttons
constexpr int taskHeight = 112;    // the same with the space before the task line
constexpr int minLineHeight = 16;
constexpr int markSide = 16;

bool hasModifier (const juce::ModifierKeys& mods)
{
    return mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown() || ClickModifiers::cmd (mods);
}

bool hasArea (juce::Rectangle<int> r) { return r.getWidth() > 0 && r.getHeight() > 0; }

// `r` (in `c`'s coordinates) in `root`'s, clipped by every parent on the way.
juce::Rectangle<int> clippedInto (const juce::Component& root, const juce::Component& c)
{
    auto r = c.getLocalBounds();

    // Climbs one parent at a time, because clipping only at the root would count a part scrolled
    // out of a container in between as visible. A component that is not below the root runs out of
    // parents and gives an empty rectangle.
    for (auto* p = &c; p != &root; p = p->getParentComponent())
    {
        auto* parent = p->getParentComponent();

        if (parent == nullptr)
            return {};

        r = parent->getLocalArea (p, r).getIntersection (parent->getLocalBounds());

        if (! hasArea (r))
            return {};
    }

    return r;
}

// Calls `visit` on every showing component below `parent`, depth first, skipping `skip` and
// hidden subtrees; `visit` returns true to stop the walk.
template <typename Visit>
bool walk (const juce::Component& parent, const juce::Component* skip, Visit&& visit)
{
    for (auto* child : parent.getChildren())
    {
        if (child == skip || ! child->isVisible())
            continue;

        if (visit (*child) || walk (*child, skip, visit))
            return true;
    }

    return false;
}

juce::AttributedString textOf (const juce::String& text, const juce::Font& font, juce::Colour colour, float lineSpacing)
{
    juce::AttributedString s;
    s.setText (text);
    s.setFont (font);
    s.setColour (colour);
    s.setLineSpacing (lineSpacing);
    s.setWordWrap (juce::AttributedString::byWord);
    s.setJustification (juce::Justification::topLeft);
    return s;
}

// Rounded up, since the text is clipped to this height and a fraction lost would shave the last
// line.
int heightOf (const juce::TextLayout& layout) { return static_cast<int> (std::ceil (layout.getHeight())); }

// The rounded rectangle `r` grown by `by`, never below zero size.
juce::Rectangle<float> grown (juce::Rectangle<float> r, float by)
{
    return { r.getX() - by, r.getY() - by, std::max (0.0f, r.getWidth() + 2.0f * by), std::max (0.0f, r.getHeight() + 2.0f * by) };
}
} // namespace

GuidedTour::GuidedTour (juce::Component& root, TovrelController& tovrelController)
    : rootComponent (root)
    , controller (tovrelController)
{
    setWantsKeyboardFocus (true);

    backButton.onClick = [this]
    {
        if (index > 0)
            showStop (index - 1);
    };

    nextButton.onClick = [this]
    {
        // On the last stop, where showStop() labels the button "Done", it ends the tour.
        if (index >= static_cast<int> (stops.size()) - 1)
            closeTour();
        else
            showStop (index + 1);
    };

    skipButton.onClick = [this] { closeTour(); };

    for (auto* b : { &backButton, &nextButton, &skipButton })
    {
        // A click on a button leaves the keyboard focus where it is, so the arrow, Return and Esc
        // keys keep reaching keyPressed().
        b->setWantsKeyboardFocus (false);
        addAndMakeVisible (*b);
    }

    // The value is not needed here: animatedHighlight() reads it from the tween whenever the
    // overlay is painted or hit tested.
    highlightTween.onValue = [this] (float)
    {
        layOutCard();
        repaint();
    };

    setVisible (false);
}

GuidedTour::~GuidedTour() { stopTimer(); }

const TourStops::Stop& GuidedTour::currentStop() const noexcept
{
    // Lets callers hold a reference without checking for an empty list: this stop has default
    // values and outlives the call.
    static const TourStops::Stop none;
    return stops.empty() ? none : stops[(size_t) juce::jlimit (0, static_cast<int> (stops.size()) - 1, index)];
}

// Clamped because the result also indexes modesAtShow.
int GuidedTour::activeEngine() const { return juce::jlimit (0, TovrelState::numEngines - 1, controller.getActiveIndex()); }

int GuidedTour::mappedCount() const { return mappedTargetCount ? mappedTargetCount() : 0; }

std::array<TovrelDrawing, TovrelState::numEngines> GuidedTour::currentDrawings() const
{
    return controller.getDrawingState().drawings;
}

//==============================================================================
void GuidedTour::openTour()
{
    // Unpinned before refreshStops(), so the stops follow the type the context reports now and not
    // the one remembered from an earlier run.
    modePinned = false;
    refreshStops();
    setVisible (true);
    showStop (0);
    startTimer (tickMs);
    grabKeyboardFocus();
}

void GuidedTour::closeTour()
{
    if (! isVisible())
        return;

    stopTimer();
    setVisible (false);

    if (onClose)
        onClose();
}

void GuidedTour::mouseDown (const juce::MouseEvent&) { grabKeyboardFocus(); }

// Returning false hands the click to the component underneath, which is how the user works the
// real controls through the holes. The card is tested first because it can lie over the focus when
// nothing fits beside it. The highlight is tested where it is drawn at the moment, also during a
// slide; pressRect opens no hole of its own.
bool GuidedTour::hitTest (int x, int y)
{
    if (cardRect.contains (x, y))
        return true;

    if (animatedHighlight().contains (static_cast<float> (x), static_cast<float> (y)))
        return false;

    return ! surfaceRect.contains (x, y);
}

void GuidedTour::lookAndFeelChanged() { repaint(); }

bool GuidedTour::keyPressed (const juce::KeyPress& key)
{
    // Combinations with a modifier are left to the components above.
    if (hasModifier (key.getModifiers()))
        return false;

    const int code = key.getKeyCode();

    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::rightKey)
    {
        nextButton.onClick();
        return true;
    }

    if (code == juce::KeyPress::leftKey)
    {
        // Calls the handler directly, so the button's disabled state is not consulted; the
        // handler's own index check stops at the first stop. The key counts as used even then.
        backButton.onClick();
        return true;
    }

    if (code == juce::KeyPress::escapeKey)
    {
        closeTour();
        return true;
    }

    return false;
}

void GuidedTour::resized()
{
    if (isVisible())
    {
        // A new size moves the parts at once, so both ends of the slide are set to the new place
        // and the tween starts at its end value: the highlight jumps instead of gliding from
        // outdated coordinates.
        targetRect = findPart (currentStop().partId, partPad);
        fromRect = targetRect;
        findTargets();
        highlightTween.start (1.0f, 1.0f, 0);
    }

    layOutCard();
}

void GuidedTour::timerCallback()
{
    // The order matters: the later steps read currentStop(), so the list has to be current first.
    refreshStops();
    followPart();
    watchTask();
    repaintPulse();
}

//==============================================================================
juce::Rectangle<int> GuidedTour::findPart (const juce::String& id, int pad) const
{
    if (id.isEmpty())
        return {};

    // The dot keeps the match to whole name parts: "a" finds "a" and "a.b" but not "ab".
    const auto below = id + ".";
    juce::Rectangle<int> found;

    // Unites the visible areas of the matching components, so one ID can stand for a group. The
    // tour skips itself, and the visitor returns false throughout to keep the walk from ending at
    // the first match.
    walk (rootComponent, this, [&] (const juce::Component& c)
          {
              const auto& cid = c.getComponentID();

              if (cid == id || cid.startsWith (below))
              {
                  const auto r = getLocalArea (&rootComponent, clippedInto (rootComponent, c));

                  if (hasArea (r))
                      found = found.isEmpty() ? r : found.getUnion (r);
              }

              return false;
          });

    if (found.isEmpty())
        return {};

    // The pad may reach past the overlay's edge, so the result is clipped again.
    const auto padded = found.expanded (pad).getIntersection (getLocalBounds());
    return hasArea (padded) ? padded : juce::Rectangle<int>();
}

// Needs targetRect to be up to date: the surface is cut back until it no longer overlaps the
// target.
void GuidedTour::findTargets()
{
    const auto& stop = currentStop();
    pressRect = findPart (stop.pressPart, pressPad);

    auto s = findPart (stop.surfacePart, partPad);
    const auto t = targetRect;

    if (hasArea (s) && hasArea (t) && s.getX() < t.getRight() && t.getX() < s.getRight() && s.getY() < t.getBottom()
        && t.getY() < s.getBottom())
    {
        // The centre distances are compared relative to the surface's size, multiplied out to
        // avoid division, in 64 bits so that the products fit. With a target at 0, 0 of 100 by 50
        // and a surface at 80, 10 of 200 by 100, dx is 130 and dy 35; 35 * 200 is below 130 * 100,
        // so the cut is horizontal and the surface's left edge moves from 80 to 101.
        const auto dx = static_cast<juce::int64> ((s.getX() + s.getWidth() / 2) - (t.getX() + t.getWidth() / 2));
        const auto dy = static_cast<juce::int64> ((s.getY() + s.getHeight() / 2) - (t.getY() + t.getHeight() / 2));

        // Cut on the side where the surface's centre lies, so one pixel always separates the two.
        if (std::abs (dy) * s.getWidth() < std::abs (dx) * s.getHeight())
        {
            if (dx > 0)
                s.setLeft (t.getRight() + 1);
            else
                s.setRight (t.getX() - 1);
        }
        else if (dy > 0)
        {
            s.setTop (t.getBottom() + 1);
        }
        else
        {
            s.setBottom (t.getY() - 1);
        }
    }

    // A cut can use up the whole surface, for instance when the target reaches past its far side;
    // the stop then goes without one.
    surfaceRect = hasArea (s) ? s : juce::Rectangle<int>();
}

juce::Rectangle<float> GuidedTour::animatedHighlight() const
{
    if (! hasArea (targetRect))
        return {};

    // Blends position and size from fromRect at 0 to targetRect at 1: at 0.25 an x going from 100
    // to 300 is drawn at 150.
    const float v = highlightTween.valueShown();
    const auto from = fromRect.toFloat();
    const auto to = targetRect.toFloat();
    return { from.getX() + (to.getX() - from.getX()) * v, from.getY() + (to.getY() - from.getY()) * v,
             from.getWidth() + (to.getWidth() - from.getWidth()) * v, from.getHeight() + (to.getHeight() - from.getHeight()) * v };
}

void GuidedTour::showStop (int i)
{
    if (stops.empty())
        return;

    index = juce::jlimit (0, static_cast<int> (stops.size()) - 1, i);
    const auto& stop = stops[(size_t) index];

    // A tool stop needs its type, also when reached with Back.
    if (stop.mode.has_value())
    {
        // Pinned before the switch: from here on refreshStops() builds the list with the type last
        // read, so the tour's own change of type does not swap the stops under the user.
        modePinned = true;

        if (controller.getTovrelMode (activeEngine()) != *stop.mode && setEngineMode)
            setEngineMode (*stop.mode);
    }

    // The snapshot comes after the switch above, or the tour's own change would count as the
    // user's work.
    engineAtShow = lastEngine = activeEngine();
    drawingsAtShow = currentDrawings();
    mappedAtShow = mappedCount();

    // Recorded for all engines, because the user may go to another engine before changing its
    // type.
    for (int e = 0; e < TovrelState::numEngines; ++e)
        modesAtShow[(size_t) e] = controller.getTovrelMode (e);

    lastRevision = controller.getRevision();
    // Returning to a stop starts its task afresh, measured from the snapshot just taken.
    taskDone = false;

    // Read before targetRect changes, since animatedHighlight() depends on it. Pressing Next in
    // mid-slide thus continues from the place drawn, not from the old target.
    const auto drawnNow = animatedHighlight().getSmallestIntegerContainer();

    targetRect = findPart (currentStop().partId, partPad);
    findTargets();
    // With nothing to slide from or to, the highlight appears in place.
    fromRect = (drawnNow.isEmpty() || targetRect.isEmpty()) ? targetRect : drawnNow;

    highlightTween.start (0.0f, 1.0f, moveMs, Motion::easeOut);

    const juce::String nextText = index == static_cast<int> (stops.size()) - 1 ? "Done" : "Next";

    if (nextButton.getButtonText() != nextText)
    {
        nextButton.setButtonText (nextText);
        nextButton.repaint();
    }

    backButton.setEnabled (index > 0);
    layOutCard();
    repaint();
}

void GuidedTour::refreshStops()
{
    // Until a stop pins the type, each refresh remembers the one reported; afterwards the
    // remembered one replaces it.
    auto context = contextProvider ? contextProvider() : TourStops::Context {};

    if (modePinned)
        context.mode = pinnedMode;
    else
        pinnedMode = context.mode;

    auto fresh = TourStops::all (context);

    // The usual case on a tick: an unchanged list costs no layout or repaint.
    if (fresh == stops)
        return;

    stops = std::move (fresh);
    // The list can have become shorter than the position reached.
    index = juce::jlimit (0, static_cast<int> (stops.size()) - 1, index);
    layOutCard();
    repaint();
}

void GuidedTour::followPart()
{
    const auto t = findPart (currentStop().partId, partPad);

    if (t == targetRect)
    {
        // The surface and the control to press can move while the target stays put, so they are
        // looked up on each tick as well.
        const auto surfaceBefore = surfaceRect;
        findTargets();

        if (surfaceRect != surfaceBefore)
            repaint();

        return;
    }

    targetRect = t;
    findTargets();

    // A running slide keeps its start and bends towards the new target; at rest both ends move
    // together.
    if (! highlightTween.isRunning())
        fromRect = targetRect;

    layOutCard();
    repaint();
}

void GuidedTour::watchTask()
{
    const auto& stop = currentStop();
    using TourStops::Task;

    if (stop.task == Task::none)
        return;

    // These three tasks depend on the controller's state, so an unchanged revision ends the check
    // early and spares copying and comparing the drawings on each tick. Changes of type and
    // mappings are compared on each tick.
    if (stop.task == Task::switchEngine || stop.task == Task::changeDrawing || stop.task == Task::drawWithTool)
    {
        const int revision = controller.getRevision();

        if (revision == lastRevision)
            return;

        lastRevision = revision;

        // Edits made without the stop's tool do not count.
        if (stop.task == Task::drawWithTool && (stop.pressPart.isEmpty() || ! pressPartIsLit()))
            drawingsAtShow = currentDrawings();

        if (stop.task == Task::switchEngine)
        {
            const int active = activeEngine();

            // lastEngine follows each switch, while engineAtShow keeps the engine the stop began
            // with. The callback therefore runs for further switches too, also after the task is
            // done.
            if (active != lastEngine)
            {
                lastEngine = active;

                if (onEngineSwitched)
                    onEngineSwitched (active);
            }
        }
    }

    // Stays done once reached: undoing the change, or switching back to the first engine, does not
    // reopen the task until the stop is shown again.
    if (! taskDone && taskIsDone())
    {
        taskDone = true;
        repaint (cardRect.getIntersection (getLocalBounds()));
    }
}

bool GuidedTour::taskIsDone() const
{
    const auto& stop = currentStop();
    using TourStops::Task;

    switch (stop.task)
    {
        case Task::switchEngine:
            return activeEngine() != engineAtShow;
        case Task::changeDrawing:
            return currentDrawings() != drawingsAtShow;
        case Task::drawWithTool:
            return stop.pressPart.isNotEmpty() && pressPartIsLit() && currentDrawings() != drawingsAtShow;
        case Task::switchType:
        {
            // Compared with this engine's own type at the start, so merely switching to an engine
            // of another type does not count as changing a type.
            const int e = activeEngine();
            return controller.getTovrelMode (e) != modesAtShow[(size_t) e];
        }
        case Task::mapParameter:
            // Only a gain counts; removing a mapping does not complete the task. Without a count
            // callback both sides are 0 and the task stays open.
            return mappedCount() > mappedAtShow;
        case Task::none:
        default:
            return false;
    }
}

bool GuidedTour::pressPartIsLit() const
{
    const auto& id = currentStop().pressPart;

    if (id.isEmpty())
        return false;

    // The first button with the id in a child list answers for that list: a lit one ends the
    // search, an unlit one hands on to the next child of the list above.
    std::function<bool (const juce::Component&)> litBelow = [&] (const juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (child == this || ! child->isVisible())
                continue;

            // An exact match, unlike the group match in findPart(). A component with the ID that
            // is not a button gives no answer itself, and its children are searched instead.
            if (child->getComponentID() == id)
                if (auto* button = dynamic_cast<const juce::Button*> (child))
                    return button->getToggleState();

            if (litBelow (*child))
                return true;
        }

        return false;
    };

    return litBelow (rootComponent);
}

void GuidedTour::repaintPulse()
{
    const auto& stop = currentStop();

    if (stop.task == TourStops::Task::none || taskDone || Motion::reduceMotionEnabled())
        return;

    // The margins cover what paint() draws outside the rectangles: the outermost glow ring lies
    // 7.5 out with half its 2.5 stroke beyond, 8.75 in all, and the press ring grows to 10 plus
    // half its stroke of 2, which is 11. Widening either drawing needs wider margins here, or
    // traces stay behind.
    for (const auto& [r, by] : { std::pair { targetRect, 11 }, std::pair { surfaceRect, 11 }, std::pair { pressRect, 12 } })
    {
        if (r.isEmpty())
            continue;

        const auto area = r.expanded (by).getIntersection (getLocalBounds());

        if (! area.isEmpty())
            repaint (area);
    }
}

float GuidedTour::pulse()
{
    if (Motion::reduceMotionEnabled())
        return 1.0f;

    // Taken from the clock, so painting needs no stored phase: 0 at the start of a period, 1
    // halfway and 0 again at its end. With reduced motion the value rests at 1.
    const double phase = std::fmod (Motion::nowMs(), static_cast<double> (pulsePeriodMs)) / pulsePeriodMs;
    return static_cast<float> (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * phase));
}

//==============================================================================
int GuidedTour::cardHeightFor (int width) const
{
    // Measures with the same layouts paint() draws. The task line gets the taller of its two
    // texts, so the card keeps its size when the task is done; the done text wraps 20 narrower to
    // leave room for the 16 mark and a gap of 4. A body of 60 with a one-line task of 16 makes 60
    // + 16 + 112 = 188, and without a task 60 + 104 = 164.
    const auto& stop = currentStop();
    const int body = heightOf (*bodyLayout (static_cast<float> (width - 2 * inner)));

    if (stop.task == TourStops::Task::none)
        return body + fixedHeight;

    const int line = std::max (minLineHeight,
                               std::max (heightOf (*tryLayout (stop.tryLine, static_cast<float> (width - 2 * inner), {})),
                                         heightOf (*tryLayout (stop.doneLine, static_cast<float> (width - 2 * inner - 20), {}))));
    return body + line + taskHeight;
}

std::optional<juce::Rectangle<int>> GuidedTour::placeClearOf (juce::Rectangle<int> f, int w, int h) const
{
    const int availW = std::max (0, getWidth() - 2 * edge);
    const int availH = std::max (0, getHeight() - 2 * edge);
    const int cx = f.getX() + f.getWidth() / 2 - w / 2;
    const int cy = f.getY() + f.getHeight() / 2 - h / 2;
    const int maxX = std::max (0, availW - w) + edge;
    const int maxY = std::max (0, availH - h) + edge;

    // Slides the card back inside the overlay's edge margins, so one centred on a focus near a
    // corner stays in view.
    const auto at = [&] (int x, int y)
    {
        return juce::Rectangle<int> (juce::jlimit (edge, std::max (edge, maxX), x), juce::jlimit (edge, std::max (edge, maxY), y),
                                     std::min (w, availW), std::min (h, availH));
    };

    // Tried in order: below, above, right, left. In an overlay 500 high, a card of 188 fits below
    // a focus ending at 200, since 200 + 188 + 12 is 400 and the limit 492; it goes to y 212. For
    // a focus from 220 to 320 the sum is 520, so it goes above, to y 20.
    if (f.getBottom() + h + cardGap <= availH + edge)
        return at (cx, f.getBottom() + cardGap);

    if (f.getY() - h - cardGap >= edge)
        return at (cx, f.getY() - h - cardGap);

    if (f.getRight() + w + cardGap <= availW + edge)
        return at (f.getRight() + cardGap, cy);

    if (f.getX() - w - cardGap >= edge)
        return at (f.getX() - w - cardGap, cy);

    return std::nullopt;
}

void GuidedTour::layOutCard()
{
    if (stops.empty())
        return;

    const int W = getWidth();
    const int H = getHeight();
    const int cw = std::max (0, std::min (W - 2 * edge, baseWidth));
    const int availW = std::max (0, W - 2 * edge);
    const int availH = std::max (0, H - 2 * edge);

    auto focus = targetRect;

    // The card has to stay clear of both parts, so it is placed around their union.
    if (! surfaceRect.isEmpty())
        focus = targetRect.isEmpty() ? surfaceRect : surfaceRect.getUnion (targetRect);

    juce::Rectangle<int> card;

    if (focus.isEmpty())
    {
        const int h = cardHeightFor (cw);
        card = { (availW - cw) / 2 + edge, (availH - h) / 2 + edge, cw, h };
    }
    else
    {
        auto placed = placeClearOf (focus, cw, cardHeightFor (cw));

        // A wider card wraps into fewer lines and may fit where the narrower one did not. The
        // thresholds are the previous width plus both edges, 320 + 16 and 440 + 16: in an overlay
        // no wider than that, the next step would gain nothing.
        for (const auto& [wider, above] : { std::pair { wideWidth, 336 }, std::pair { widestWidth, 456 } })
        {
            if (! placed && W > above)
            {
                const int w = std::min (W - 2 * edge, wider);
                placed = placeClearOf (focus, w, cardHeightFor (w));
            }
        }

        if (placed)
        {
            card = *placed;
        }
        else
        {
            // Nothing fits beside it: cover the focus's bottom, 12 above its bottom edge.
            const int h = cardHeightFor (cw);
            const int width = std::min (cw, availW);
            const int height = std::min (h, availH);
            const int x = focus.getX() + focus.getWidth() / 2 - cw / 2;
            const int y = focus.getBottom() - h - cardGap;
            card = { juce::jlimit (edge, std::max (0, availW - width) + edge, x),
                     juce::jlimit (edge, std::max (0, availH - height) + edge, y), width, height };
        }
    }

    cardRect = card;

    const int innerW = std::max (0, card.getWidth() - 2 * inner);
    const int innerH = std::max (0, card.getHeight() - 2 * inner);
    const int bh = std::min (buttonHeight, innerH);
    const int by = card.getY() + inner + innerH - bh;
    const int x0 = card.getX() + inner;

    // Skip takes its width first, then Next, then Back, so in a narrow card Back shrinks first and
    // no width goes negative. In a card of 320 the inner width is 292: Skip covers 0 to 96, Back
    // 160 to 224 and Next 228 to 292.
    const int sw = std::min (skipWidth, innerW);
    const int nw = std::min (stepWidth, innerW - sw);
    const int rest = innerW - sw - nw;
    const int gap = std::min (buttonGap, rest);
    const int bw = std::min (stepWidth, rest - gap);

    skipButton.setBounds (x0, by, sw, bh);
    nextButton.setBounds (x0 + innerW - nw, by, nw, bh);
    backButton.setBounds (x0 + sw + rest - gap - bw, by, bw, bh);
}

std::shared_ptr<const juce::TextLayout> GuidedTour::cachedLayout (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                                               float lineSpacing, float width) const
{
    width = std::max (0.0f, width);

    // The key holds everything that goes into a layout, colour included, so a skin switch misses
    // the old entries and builds new ones.
    for (const auto& kept : keptLayouts)
        if (kept.text == text && kept.font == font && kept.colour == colour && juce::exactlyEqual (kept.lineSpacing, lineSpacing)
            && juce::exactlyEqual (kept.width, width))
            return kept.layout;

    auto layout = std::make_shared<juce::TextLayout>();
    layout->createLayout (textOf (text, font, colour, lineSpacing), width);

    // A repaint uses at most four layouts and measuring a few more; older ones go first.
    constexpr size_t keep = 12;

    // Drops the entry made first, not the one used least recently. Callers share ownership, so a
    // layout they still hold survives this.
    if (keptLayouts.size() >= keep)
        keptLayouts.erase (keptLayouts.begin());

    keptLayouts.push_back ({ text, font, colour, lineSpacing, width, layout });
    return layout;
}

std::shared_ptr<const juce::TextLayout> GuidedTour::bodyLayout (float width) const
{
    return cachedLayout (currentStop().body, Theme::sansAtPoint (11.0f, false), Theme::skinPalette.text, 2.0f, width);
}

std::shared_ptr<const juce::TextLayout> GuidedTour::tryLayout (const juce::String& text, float width, juce::Colour colour) const
{
    return cachedLayout (text, Theme::sansAtPoint (11.0f, true), colour, 0.0f, width);
}

//==============================================================================
void GuidedTour::paintGlow (juce::Graphics& g, juce::Rectangle<float> r) const
{
    const auto& stop = currentStop();
    const bool steady = stops.empty() || stop.task == TourStops::Task::none || taskDone;
    // The pulse moves the strength between 0.144 and 0.32; the steady value lies between the two.
    const float a = steady ? 0.224f : (0.45f + 0.55f * pulse()) * 0.32f;
    const auto colour = Theme::skinPalette.engine1;

    // Three strokes of 2.5 laid edge to edge, each fainter than the one inside it. The corner
    // radius grows with the distance, so the rings stay parallel to the outline.
    for (int ring = 1; ring <= 3; ++ring)
    {
        const float by = 2.5f * static_cast<float> (ring);
        g.setColour (colour.withAlpha (a / static_cast<float> (ring)));
        g.drawRoundedRectangle (grown (r, by), cornerSize + by, 2.5f);
    }
}

void GuidedTour::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    const auto& stop = currentStop();
    const auto highlight = animatedHighlight();
    const auto surface = surfaceRect.toFloat();
    const bool hasHighlight = ! highlight.isEmpty();
    const auto lit = palette.engine1;

    // The dim: the whole overlay with the highlight and the surface as even-odd holes. Only the
    // box around the holes needs the path; the rest is plain rectangles, the same pixels at a
    // fraction of the cost.
    g.setColour (palette.shadow.withAlpha (dimAlpha));

    if (! hasHighlight)
    {
        g.fillRect (getLocalBounds());
    }
    else
    {
        auto holes = highlight;

        if (! surfaceRect.isEmpty())
            holes = holes.getUnion (surface);

        // One pixel larger than the holes, so their smoothed edges fall inside the path and not on
        // the plain rectangles.
        const auto box = holes.getSmallestIntegerContainer().expanded (1).getIntersection (getLocalBounds());
        juce::RectangleList<int> outside (getLocalBounds());
        outside.subtract (box);
        g.fillRectList (outside);

        juce::Path dim;
        dim.addRectangle (box);
        dim.addRoundedRectangle (highlight, cornerSize);

        if (! surfaceRect.isEmpty())
            dim.addRoundedRectangle (surface, cornerSize);

        // With even-odd filling, a point in the box and in one hole is counted twice and stays
        // clear. A point in both holes would be counted three times and dimmed, which is why
        // findTargets() keeps the surface off the target.
        dim.setUsingNonZeroWinding (false);
        g.fillPath (dim);
    }

    const bool pending = stop.task != TourStops::Task::none && ! taskDone;

    if (hasHighlight)
    {
        const auto outline = [&] (juce::Rectangle<float> r)
        {
            paintGlow (g, r);
            g.setColour (lit);
            // Inset by half the stroke, so the line lies inside the hole's edge and the glow
            // begins right outside it.
            g.drawRoundedRectangle (r.getX() + 1.5f, r.getY() + 1.5f, std::max (0.0f, r.getWidth() - 3.0f),
                                    std::max (0.0f, r.getHeight() - 3.0f), cornerSize, 3.0f);
        };

        outline (highlight);

        if (! surfaceRect.isEmpty())
            outline (surface);

        if (pending && pressRect.getWidth() >= 1 && pressRect.getHeight() >= 1)
        {
            const float p = pulse();
            const auto press = pressRect.toFloat();
            g.setColour (lit.withAlpha (0.12f + 0.16f * p));
            g.fillRoundedRectangle (press, cornerSize);
            g.setColour (lit);
            g.drawRoundedRectangle (press, cornerSize, 2.0f);

            if (! Motion::reduceMotionEnabled())
            {
                // Runs from 0 to 1 and starts over, so the ring travels outwards and fades:
                // halfway it is 5 out at an alpha of 0.4.
                const float u = static_cast<float> (std::fmod (Motion::nowMs(), static_cast<double> (pulsePeriodMs)) / pulsePeriodMs);
                g.setColour (lit.withAlpha (0.8f * (1.0f - u)));
                g.drawRoundedRectangle (grown (press, 10.0f * u), cornerSize + 10.0f * u, 2.0f);
            }
        }
    }

    if (! hasArea (cardRect))
        return;

    OverlayCard::paintCard (g, cardRect);

    const float x0 = static_cast<float> (cardRect.getX() + inner);
    int y = cardRect.getY() + inner;
    const int innerW = std::max (0, cardRect.getWidth() - 2 * inner);
    // The height still free. Each row takes at most this much, so in a card that is too low the
    // later rows shrink to nothing instead of getting negative heights.
    int rem = std::max (0, cardRect.getHeight() - 2 * inner);
    const auto w = static_cast<float> (innerW);

    juce::String step = juce::String (index + 1) + " of " + juce::String (static_cast<int> (stops.size()));

    if (stop.section.isNotEmpty())
        step = stop.section + juce::String::fromUTF8 (" \xc2\xb7 ") + step;

    const int h1 = std::min (14, rem);
    g.setFont (Theme::sansAtPoint (10.0f, false));
    g.setColour (palette.textDim);
    g.drawText (step, juce::Rectangle<float> (x0, static_cast<float> (y), w, static_cast<float> (h1)),
                juce::Justification::centredLeft, false);
    const int g1 = std::min (4, rem - h1);
    y += h1 + g1;
    rem -= h1 + g1;

    const int h2 = std::min (18, rem);
    g.setFont (Theme::sansAtPoint (13.0f, true));
    g.setColour (palette.text);
    g.drawText (stop.title, juce::Rectangle<float> (x0, static_cast<float> (y), w, static_cast<float> (h2)),
                juce::Justification::centredLeft, true);
    const int g2 = std::min (4, rem - h2);
    y += h2 + g2;
    rem -= h2 + g2;

    // Text past the card's bottom is cut off.
    const auto drawCut = [&g] (const juce::TextLayout& layout, juce::Rectangle<float> area)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (area.getSmallestIntegerContainer());
        layout.draw (g, area);
    };

    // The pointer is kept for the whole method, because the later layout requests can push this
    // entry out of the cache while it is still being drawn.
    const auto bodyKept = bodyLayout (w);
    const auto& body = *bodyKept;
    const int hb = std::min (heightOf (body), rem);
    drawCut (body, { x0, static_cast<float> (y), w, static_cast<float> (hb) });
    rem -= hb;

    if (stop.task == TourStops::Task::none)
        return;

    const int g3 = std::min (8, rem);
    rem -= g3;
    const int y3 = y + hb + g3;
    // The line is as high as the taller of its two texts; the layout measured for the text shown
    // is the one drawn.
    const auto promptKept = tryLayout (stop.tryLine, w, taskDone ? juce::Colour() : lit);
    // The text not shown is requested with the empty colour that cardHeightFor() measures with, so
    // it can come from the cache.
    const auto doneKept = tryLayout (stop.doneLine, w - 20.0f, taskDone ? palette.text : juce::Colour());
    const auto& prompt = *promptKept;
    const auto& doneMeasure = *doneKept;
    const int lh = std::min (std::max (minLineHeight, std::max (heightOf (prompt), heightOf (doneMeasure))), rem);
    const auto top = static_cast<float> (y3);

    if (! taskDone)
    {
        drawCut (prompt, { x0, top, w, static_cast<float> (lh) });
        return;
    }

    const int s = std::min (markSide, innerW);
    const int b = std::min (markSide, lh);
    // The tick keeps 3 from each side of its box. In a box of 16 by 16 it runs from 3, 8 down to
    // 6.8, 13 and up to 13, 3.
    const auto mw = static_cast<float> (std::max (0, s - 6));
    const auto mh = static_cast<float> (std::max (0, b - 6));
    juce::Path mark;
    mark.startNewSubPath (x0 + 3.0f, top + 3.0f + mh / 2.0f);
    mark.lineTo (x0 + 3.0f + 0.38f * mw, top + 3.0f + mh);
    mark.lineTo (x0 + 3.0f + mw, top + 3.0f);
    g.setColour (lit);
    g.strokePath (mark, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const int gap = std::min (4, innerW - s);
    const auto doneW = static_cast<float> (innerW - s - gap);
    const juce::Rectangle<float> doneArea { x0 + static_cast<float> (s + gap), top, doneW, static_cast<float> (lh) };

    // From an inner width of 20 up, the mark and gap take exactly 20 and the measured layout fits;
    // in a narrower card the text is laid out again for the width really left.
    if (juce::approximatelyEqual (doneW, w - 20.0f))
        drawCut (doneMeasure, doneArea);
    else
        drawCut (*tryLayout (stop.doneLine, doneW, palette.text), doneArea);
}
