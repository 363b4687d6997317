/*
 * Draws one engine's loop window and turns mouse drags into host parameter changes. The parameters
 * hold the truth: a drag sends a value to the host, the attachment writes it back into the handle,
 * and painting, hit testing and linked engines read it from there. Each press opens change
 * gestures that the release or the destructor must close. Apart from the mouse, a frame callback
 * polls the processor for the playhead and for changed drawings, repainting as little as it can.
 * The preview is cached twice, as a path and as its stroked outline, and both are refreshed inside
 * paint.
 */
#include "LoopRangeSlider.h"

#include "ui/canvas/EditorServices.h"
#include "ui/canvas/LoopOverlay.h"
#include "ui/canvas/LoopSnap.h"
#include "ui/style/Motion.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ClickModifiers.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float inset = 4.0f;      // the ends sit this far in from each side
constexpr float tagStrip = 14.0f;  // below the track, for the value tags
constexpr float grabReach = 7.0f;  // an end is taken this close
constexpr int previewPoints = 97;

juce::RangedAudioParameter& loopParameter (EditorServices& processor, int engine, int end)
{
    // Engines 0..3 always have both: they are part of the fixed layout.
    auto* parameter = LoopOverlay::endParameter (processor, engine, end);
    jassert (parameter != nullptr);
    return *parameter;
}


// The fraction snapped to the parameter's own steps, sent only when it changes the parameter.
void sendFraction (juce::RangedAudioParameter& parameter, double fraction)
{
    // The parameter's plain range is taken as percent, so 0.37 is sent as 37. Skipping equal
    // values keeps a drag within one step from sending the host repeated changes.
    const auto normalised = parameter.convertTo0to1 (static_cast<float> (std::clamp (fraction, 0.0, 1.0) * 100.0));
    if (! juce::exactlyEqual (normalised, parameter.getValue()))
        parameter.setValueNotifyingHost (normalised);
}
} // namespace

LoopRangeSlider::Handle::Handle (juce::RangedAudioParameter& p, std::function<void()> onChange)
    : parameter (p)
{
    // The callback captures this, so a Handle must stay where it was built. The value is stored
    // before onChange runs, so whatever onChange triggers sees the new one.
    attachment = std::make_unique<juce::ParameterAttachment> (
        parameter,
        [this, onChange = std::move (onChange)] (float plain) {
            value = static_cast<double> (parameter.convertTo0to1 (plain));
            onChange();
        },
        nullptr);
}

// The handles are looked up with the clamped engine member, not the argument, so engine has to
// stay declared before them in the class.
LoopRangeSlider::LoopRangeSlider (EditorServices& p, int e)
    : processor (p)
    , engine (std::clamp (e, 0, 3))
    , startHandle (loopParameter (p, engine, 0), [this] { repaint(); })
    , endHandle (loopParameter (p, engine, 1), [this] { repaint(); })
{
    setTooltip ("Engine " + juce::String (engine + 1)
                + " loop: the part of its cycle this engine loops. Drag a handle to move that end, or the lit window"
                  " to slide both; an end left of the start plays it in reverse. Shift-drag for fine moves, Alt-drag"
                  " for 5% steps (and an LFO's points); Cmd-drag sets every engine to this window. Double-click a"
                  " handle to reset it.");
    // An attachment does not call back on construction; without these calls both values would stay
    // 0 until the parameters next changed.
    startHandle.attachment->sendInitialUpdate();
    endHandle.attachment->sendInitialUpdate();
}

LoopRangeSlider::~LoopRangeSlider()
{
    // Gone mid-drag (the editor closed): the host still hears every gesture end.
    if (grabbed == startEnd || grabbed == window)
        startHandle.parameter.endChangeGesture();
    if (grabbed == endEnd || grabbed == window)
        endHandle.parameter.endChangeGesture();
    endLinkedGestures();
}

float LoopRangeSlider::xOf (double fraction) const noexcept
{
    // A fraction that is not finite lands on the left end. At a width of 208 the usable span is
    // 200, so 0.25 gives 4 + 50 = 54.
    const auto f = std::isfinite (fraction) ? std::clamp (fraction, 0.0, 1.0) : 0.0;
    return inset + static_cast<float> (f) * std::max (static_cast<float> (getWidth()) - 2.0f * inset, 0.0f);
}

float LoopRangeSlider::fractionAt (float x) const noexcept
{
    // The inverse of xOf: 54 in a width of 208 gives 0.25 again. The divisor is at least 1, so a
    // slider not yet laid out does not divide by zero, and points in the side insets clamp to 0 or
    // 1.
    return std::clamp ((x - inset) / std::max (static_cast<float> (getWidth()) - 2.0f * inset, 1.0f), 0.0f, 1.0f);
}

int LoopRangeSlider::regionAt (juce::Point<float> point) const
{
    const auto w = static_cast<float> (getWidth());
    const auto trackHeight = static_cast<float> (getHeight()) - tagStrip;
    if (point.x < 0.0f || point.x >= w || point.y < 0.0f || point.y >= trackHeight)
        return none;

    const auto sx = xOf (startHandle.value);
    const auto ex = xOf (endHandle.value);
    const auto ds = std::abs (point.x - sx);
    const auto de = std::abs (point.x - ex);

    // The ends win over the window, so a lit window 14 pixels wide or less can only be taken by an
    // end. With both ends at 100, a pointer at 97 takes the start and one at 103 the end.
    if (std::min (ds, de) <= grabReach)
    {
        // Ends on top of each other: the side of the pointer says which one it means.
        if (std::abs (ds - de) < 0.5f)
            return point.x < sx ? startEnd : endEnd;
        return de <= ds ? endEnd : startEnd;
    }
    if (point.x > std::min (sx, ex) && point.x < std::max (sx, ex))
        return window;
    // Outside the window the nearer end is meant, however far off it is; a press there brings that
    // end to the pointer.
    return de <= ds ? endEnd : startEnd;
}

void LoopRangeSlider::updateHover (juce::Point<float> point)
{
    const auto region = regionAt (point);
    setMouseCursor (region == window ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::LeftRightResizeCursor);
    if (region != hovered)
    {
        hovered = region;
        repaint();
    }
}

void LoopRangeSlider::mouseMove (const juce::MouseEvent& e) { updateHover (e.position); }

void LoopRangeSlider::mouseExit (const juce::MouseEvent&)
{
    hovered = none;
    repaint();
}

double LoopRangeSlider::snapped (double f, const juce::ModifierKeys& mods) const
{
    if (! ClickModifiers::alt (mods))
        return f;
    // This only moves the fraction to a snap point; sendFraction still rounds the result to the
    // parameter's own steps.
    return LoopSnap::snap (f, LoopSnap::pointsOf (processor.getController(), engine));
}

void LoopRangeSlider::mouseDown (const juce::MouseEvent& e)
{
    if (ClickModifiers::contextClick (e.mods))
        return;

    const auto region = regionAt (e.position);
    if (region == none)
        return;

    grabbed = region;
    // virtualX is the position the drag works from. It starts at the pointer and falls behind it
    // during fine moves.
    lastX = virtualX = e.position.x;

    // Linking is decided at the press: pressing Cmd later in the drag does not add the other
    // engines. Their gestures begin here, before copyToLinked sends them a first value.
    if (ClickModifiers::cmd (e.mods) && linkedParams.empty())
    {
        for (int other = 0; other < 4; ++other)
        {
            if (other == engine)
                continue;
            for (int end = 0; end < 2; ++end)
            {
                if (auto* parameter = LoopOverlay::endParameter (processor, other, end))
                {
                    parameter->beginChangeGesture();
                    linkedParams.push_back (parameter);
                }
            }
        }
    }
    else if (! ClickModifiers::cmd (e.mods))
    {
        endLinkedGestures();
    }

    if (grabbed == window)
    {
        // Where in the window it was taken, measured from its lower end, so that it does not jump
        // to the pointer. Taken at 0.3, a window from 0.2 to 0.6 has an offset of 0.1.
        grabOffset = fractionAt (e.position.x) - static_cast<float> (std::min (startHandle.value, endHandle.value));
        startHandle.parameter.beginChangeGesture();
        endHandle.parameter.beginChangeGesture();
    }
    else
    {
        auto& handle = handleOf (grabbed);
        handle.parameter.beginChangeGesture();
        sendFraction (handle.parameter, snapped (fractionAt (e.position.x), e.mods));
    }
    // With Cmd held the other engines take this window at the press, even if no drag follows.
    copyToLinked();
    repaint();
}

void LoopRangeSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (grabbed == none)
        return;

    // Adding up movements rather than reading the position lets Shift change mid-drag without a
    // jump: 40 pixels with Shift held add 4, and after its release movement counts in full from
    // there.
    virtualX += (e.position.x - lastX) * (e.mods.isShiftDown() ? 0.1f : 1.0f);
    lastX = e.position.x;
    placeGrabbed (e.mods);
}

void LoopRangeSlider::placeGrabbed (const juce::ModifierKeys& mods)
{
    if (grabbed == window)
    {
        // Both are copied first, because sending the first end below already changes its handle's
        // value, and the span and direction must come from before the move.
        const auto start = startHandle.value;
        const auto end = endHandle.value;
        const auto span = std::abs (end - start);
        auto lo = snapped (static_cast<double> (fractionAt (virtualX)) - grabOffset, mods);
        // The window stops at the edges with its length kept. With a span of 0.4, a lower end
        // asked for at 0.8 is held at 0.6 and the window ends at 1.
        lo = std::clamp (lo, 0.0, 1.0 - span);
        // A reversed window stays reversed.
        sendFraction (start <= end ? startHandle.parameter : endHandle.parameter, lo);
        sendFraction (start <= end ? endHandle.parameter : startHandle.parameter, lo + span);
    }
    else if (grabbed != none)
    {
        // Snapping is applied to the result and never stored in virtualX, so letting go of Alt
        // returns the end to its unsnapped place.
        sendFraction (handleOf (grabbed).parameter, snapped (fractionAt (virtualX), mods));
    }
    copyToLinked();
    repaint();
}

void LoopRangeSlider::copyToLinked()
{
    for (auto* linked : linkedParams)
    {
        // The ID's ending tells which end a linked parameter is. On the message thread the
        // attachments update the handles while the value is being sent, so these values are
        // already stepped.
        const auto& own = linked->getParameterID().endsWith ("loopEnd") ? endHandle : startHandle;
        sendFraction (*linked, own.value);
    }
}

void LoopRangeSlider::endLinkedGestures()
{
    for (auto* parameter : linkedParams)
        parameter->endChangeGesture();
    // Emptying the list means a second call ends nothing twice; the press, the release and the
    // destructor can all call this.
    linkedParams.clear();
}

void LoopRangeSlider::mouseUp (const juce::MouseEvent& e)
{
    // grabbed decides which gestures are open, so it may be cleared only after they are ended.
    // After a press that took nothing it is none, and neither end is touched.
    if (grabbed == startEnd || grabbed == window)
        startHandle.parameter.endChangeGesture();
    if (grabbed == endEnd || grabbed == window)
        endHandle.parameter.endChangeGesture();
    endLinkedGestures();
    grabbed = none;
    updateHover (e.position);
    repaint();
}

void LoopRangeSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto region = regionAt (e.position);
    if (region != startEnd && region != endEnd)
        return; // inside the window, away from both ends

    auto& parameter = handleOf (region).parameter;
    // JUCE reports the double-click after the second release, so the press's own gesture is closed
    // before this one begins.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (parameter.getDefaultValue());
    parameter.endChangeGesture();
}

void LoopRangeSlider::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    // Pressing or releasing Alt takes effect at once, from the same virtualX, without waiting for
    // the mouse to move.
    if (grabbed != none)
        placeGrabbed (mods);
}

void LoopRangeSlider::visibilityChanged()
{
    // Kept running while the slider is visible, not only while it is on screen: a window that
    // opens later tells its children nothing, and the playhead must move once it does.
    if (isVisible())
    {
        stillPolls = 0;
        framesToSkip = 0;
        frames.start();
    }
    else
        frames.stop();
}

bool LoopRangeSlider::hitTest (int x, int y)
{
    // The tag strip is left out, so clicks there go to whatever lies behind the slider.
    return x >= 0 && x < getWidth() && y >= 0 && y < getHeight() - static_cast<int> (tagStrip);
}

bool LoopRangeSlider::liveStrokeShown() const
{
    const auto& controller = processor.getController();
    return controller.getRecorder().isRecording() && controller.getActiveIndex() == engine
           && controller.getTovrelMode (engine) == TovrelMode::tovrel;
}

void LoopRangeSlider::frame()
{
    if (! Motion::inShownWindow (*this))
        return;

    // A slider at rest is looked at a few times a second; the first change brings back a poll
    // every frame.
    if (framesToSkip > 0)
    {
        --framesToSkip;
        return;
    }

    stillPolls = poll() ? 0 : stillPolls + 1;
    // The first seven quiet polls skip nothing; from the eighth on, two frames are passed over
    // before each poll. A poll that repaints sets the count back to 0.
    framesToSkip = stillPolls < stillPollsBeforeSlowing ? 0 : framesPerStillPoll - 1;
}

bool LoopRangeSlider::poll()
{
    const auto settings = processor.readSettings();
    const auto live = processor.readLiveValues();
    bool shown = false;
    float position = 0.0f;
    for (size_t lane = 0; lane < settings.lanes.size(); ++lane)
    {
        // The first enabled lane playing this engine supplies the playhead; later lanes on the
        // same engine are not looked at.
        const auto& l = settings.lanes[lane];
        if (l.enabled && std::clamp (l.engine, 0, 3) == engine)
        {
            const auto p = live.lanePositions[lane];
            // A NaN would never equal the stored position and would cause a repaint on every poll,
            // so it becomes 0.
            position = std::isfinite (p) ? std::clamp (p, 0.0f, 1.0f) : 0.0f;
            shown = true;
            break;
        }
    }

    if (shown != playheadShown)
    {
        playheadShown = shown;
        playheadPos = position;
        repaint();
        return true;
    }

    if (shown && ! juce::exactlyEqual (position, playheadPos))
    {
        // Only the columns of the line's old and new places change.
        const auto column = [this] (float p)
        {
            // For a line at x = 50 this covers 49.5 to 50.5, rounded out to 49 to 51 and widened
            // to 48 to 52, which leaves room for smoothed edges.
            return juce::Rectangle<float> (xOf (p) - 0.5f, 0.0f, 1.0f, static_cast<float> (getHeight()) - tagStrip)
                .getSmallestIntegerContainer()
                .expanded (1, 0);
        };
        // The old column has to be marked before playheadPos is overwritten, or the old line would
        // stay on screen.
        repaint (column (playheadPos).getIntersection (getLocalBounds()));
        playheadPos = position;
        repaint (column (position).getIntersection (getLocalBounds()));
        return true;
    }
    if (processor.getController().getRevision() != previewKey.revision || liveStrokeShown())
    {
        repaint();
        return true;
    }

    return false;
}

LoopRangeSlider::PreviewKey LoopRangeSlider::currentKey (int liveSamples) const
{
    return { processor.getController().getRevision(), static_cast<int> (processor.getController().getTovrelMode (engine)),
             liveSamples, static_cast<float> (getWidth()), static_cast<float> (getHeight()) - tagStrip };
}

void LoopRangeSlider::rebuildPreviewIfStale()
{
    auto& controller = processor.getController();
    const auto& drawing = controller.getDrawingState().drawings[static_cast<size_t> (engine)];
    const auto type = controller.getTovrelMode (engine);

    GestureData live;
    const bool isLive = type == TovrelMode::tovrel && liveStrokeShown();
    if (isLive)
        live = controller.getRecorder().copyLiveStroke();

    // The sample count makes the key change as a stroke grows. -1 stands for no live stroke, which
    // keeps it apart from a live one that is still empty at 0.
    const auto key = currentKey (isLive ? live.size() : -1);
    if (key == previewKey && ! preview.isEmpty())
        return;

    previewKey = key;
    preview.clear();
    preview.preallocateSpace (previewPoints * 3);
    // Makes paint outline the new path even if the screen's scale is unchanged.
    strokedScale = 0.0f;

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // Leaves 4 pixels free above and below the curve: at a height of 62 the track is 48 high,
    // value 0 lies at y = 44 and value 1 at y = 4.
    const auto base = h - 18.0f;
    const auto height = std::max (h - 22.0f, 0.0f);
    const auto& gesture = isLive ? live : drawing.gesture;
    const auto n = gesture.size();

    for (int i = 0; i < previewPoints; ++i)
    {
        const auto t = static_cast<double> (i) / (previewPoints - 1);
        // The middle value stays for a gesture without samples, which draws a flat line.
        float v = 0.5f;
        if (type == TovrelMode::lfo)
            v = drawing.wave.evaluate (t);
        else if (n > 0)
            v = gesture.x[static_cast<size_t> (std::clamp (static_cast<int> (std::round ((n - 1) * t)), 0, n - 1))];

        const juce::Point<float> point (static_cast<float> (t) * w, base - v * height);
        if (i == 0)
            preview.startNewSubPath (point);
        else
            preview.lineTo (point);
    }
}

void LoopRangeSlider::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto trackHeight = h - tagStrip;
    const auto colour = Theme::engineColour (engine);

    // This comes before the outline is checked, since a rebuild resets strokedScale and the
    // outline is made from the new path.
    rebuildPreviewIfStale();

    Theme::drawWellOf (g, { 0.0f, 0.0f, w, trackHeight }, palette.fieldWell, hovered == window || grabbed == window, false, 6.0f);

    const auto start = startHandle.value;
    const auto end = endHandle.value;
    const auto lowX = xOf (std::min (start, end));
    const auto highX = xOf (std::max (start, end));

    // Outlined once for the screen's scale, as a stroke of the preview would outline it on every
    // paint: filled, the outline gives the stroke's pixels.
    if (const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor(); ! juce::exactlyEqual (scale, strokedScale))
    {
        strokedPreview.clear();
        juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (strokedPreview, preview, {}, scale);
        strokedScale = scale;
    }

    {
        juce::Graphics::ScopedSaveState clipped (g);
        juce::Path clip;
        clip.addRoundedRectangle (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 15.0f, 0.0f), 6.0f);
        g.reduceClipRegion (clip);

        {
            juce::Graphics::ScopedSaveState outside (g);
            // The dim and the bright pass use the same whole-pixel rectangle, one excluding it and
            // one keeping to it, so the preview is neither drawn twice nor left out at the
            // window's edges.
            g.excludeClipRegion (juce::Rectangle<float> (lowX, 0.0f, highX - lowX, trackHeight).getSmallestIntegerContainer());
            g.setColour (colour.withAlpha (static_cast<juce::uint8> (0x40)));
            g.fillPath (strokedPreview);
        }
        {
            juce::Graphics::ScopedSaveState inside (g);
            g.reduceClipRegion (juce::Rectangle<float> (lowX, 0.0f, highX - lowX, trackHeight).getSmallestIntegerContainer());
            g.setColour (colour.withAlpha (static_cast<juce::uint8> (0xf2)));
            g.fillPath (strokedPreview);
        }

        // The arrow points left for reverse play and is left out when the window is under 18
        // pixels wide.
        if (start > end && highX - lowX >= 18.0f)
        {
            const auto cx = (lowX + highX) * 0.5f;
            juce::Path triangle;
            triangle.addTriangle (cx - 3.0f, h - 19.0f, cx + 3.0f, h - 22.0f, cx + 3.0f, h - 16.0f);
            g.setColour (colour.withAlpha (static_cast<juce::uint8> (0x8c)));
            g.fillPath (triangle);
        }

        if (playheadShown)
        {
            g.setColour (palette.text.withAlpha (static_cast<juce::uint8> (0x80)));
            g.fillRect (juce::Rectangle<float> (xOf (playheadPos) - 0.5f, 0.0f, 1.0f, trackHeight));
        }

        const auto lit = [this] (int region) {
            // During a drag the grabbed region counts, not the hovered one, and the window lights
            // both ends.
            const auto inHand = grabbed != none ? grabbed : hovered;
            return inHand == region || inHand == window;
        };
        for (const auto region : { startEnd, endEnd })
        {
            const auto value = region == startEnd ? start : end;
            const auto x = std::round (xOf (value));
            // Each bar lies outside the window: the lower end's to the left of its x, the upper
            // one's to the right. The 4 pixel inset gives them room at 0 and 1, and equal ends put
            // the bars side by side.
            const bool lower = region == startEnd ? start <= end : end < start;
            g.setColour (lit (region) ? LoopOverlay::lightenedBySixth (colour) : colour);
            g.fillRect (juce::Rectangle<float> (lower ? x - 4.0f : x, 0.0f, 4.0f, trackHeight));
        }
    }

    // Painted after the clip is lifted, because the tag sits below the track.
    const auto tagged = grabbed != none ? grabbed : hovered;
    if (tagged == startEnd || tagged == endEnd)
    {
        const auto value = tagged == startEnd ? start : end;
        const auto percent = static_cast<int> (std::nearbyint (value * 100.0));
        LoopOverlay::paintTag (g, xOf (value), h - 12.0f, juce::String (percent) + "%", colour, true, { 0.0f, 0.0f, w, h });
    }
}
