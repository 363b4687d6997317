/*
 * Turns mouse positions into step values and draws the result as bars. A press or drag finds its
 * step with stepAt() and its value with valueAt(), stores it through setStep() and reports through
 * changed(). mouseDown() opens the gesture, mouseUp() closes it, and mouseDrag() acts only in
 * between. Painting and hit testing must go on sharing barHeight() and the clamped step count, or
 * clicks would miss the bars drawn.
 */
#include "SequenceGrid.h"

#include "model/SequenceDice.h"
#include "ui/style/Theme.h"

#include <cmath>

namespace
{
// At least 1, so it can divide a width, and at most maxSteps, which bounds the loops over
// `positions`.
int stepCount (const LaneSequence& s) noexcept { return juce::jlimit (1, LaneSequence::maxSteps, s.steps); }
} // namespace

float SequenceGrid::barHeight() const noexcept
{
    // Leaves 12 px for the step numbers and 2 px above and below the bars: height 116 gives 100,
    // with bars from y = 2 to 102.
    return (float) juce::jmax (juce::jmax (getHeight() - 12, 0) - 4, 0);
}

int SequenceGrid::stepAt (float x) const noexcept
{
    const int n = stepCount (sequence);
    const float sw = (float) getWidth() / (float) n;
    const float raw = x / juce::jmax (sw, 1.0f);

    // Converting a non-finite or huge float to int is undefined, hence this test and the inner
    // clamp. At width 160 with 8 steps, x = 65 gives 3.25, so step 3.
    if (! std::isfinite (raw))
        return 0;

    return juce::jlimit (0, n - 1, (int) juce::jlimit (-1.0f, 64.0f, std::trunc (raw)));
}

int SequenceGrid::divisions() const noexcept { return SequenceDice::divisionsOf (sequence); }

float SequenceGrid::valueAt (float y, bool snap) const noexcept
{
    const float h = barHeight();
    // y runs downwards: with h = 100, y = 2 gives 1, y = 27 gives 0.75 and y = 102 gives 0.
    const float v = juce::jlimit (0.0f, 1.0f, (h + 2.0f - y) / juce::jmax (h, 1.0f));
    return snap ? SequenceDice::snapped (v, divisions()) : v;
}

void SequenceGrid::setStep (int step, float v)
{
    if (step < 0 || step >= LaneSequence::maxSteps)
        return;

    sequence.positions[(size_t) step] = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

void SequenceGrid::changed()
{
    repaint();

    // The listener may overwrite `sequence` during this call, as SequencerWindow::preview() does,
    // so callers finish their own writes first.
    if (onSequenceChange)
        onSequenceChange (sequence);
}

void SequenceGrid::editPoint (const juce::MouseEvent& e)
{
    setStep (stepAt (e.position.x), valueAt (e.position.y, ! e.mods.isShiftDown()));
    changed();
}

void SequenceGrid::applyLine (juce::Point<float> pointer, bool snap)
{
    if (anchorStep < 0)
        return;

    const int n = stepCount (sequence);
    const int e = stepAt (pointer.x);
    const int lo = juce::jmin (anchorStep, e), hi = juce::jmax (anchorStep, e);

    for (int i = 0; i < n; ++i)
    {
        if (i >= lo && i <= hi)
        {
            // With the anchor on step 2 and the pointer on step 6, step 4 gets t = 0.5, halfway
            // between both heights. On the anchor's own step the divisor would be 0, so the
            // anchor's height counts.
            const float t = e == anchorStep ? 0.0f : (float) (i - anchorStep) / (float) (e - anchorStep);
            setStep (i, valueAt (anchorY + (pointer.y - anchorY) * t, snap));
        }
        else
        {
            // Steps the line no longer covers return to their value at the press, so a line pulled
            // shorter leaves no trace.
            setStep (i, sequenceAtDown.positions[(size_t) juce::jmin (i, LaneSequence::maxSteps - 1)]);
        }
    }

    changed();
}

void SequenceGrid::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
        return;

    dragging = true;

    if (onEditStart)
        onEditStart();

    if (e.mods.isAltDown())
    {
        // Line mode is settled at the press and lasts until release, while Shift is read anew on
        // each event.
        lineMode = true;
        anchorStep = stepAt (e.position.x);
        anchorY = e.position.y;
        sequenceAtDown = sequence;
        applyLine (e.position, ! e.mods.isShiftDown());
        return;
    }

    editPoint (e);
}

void SequenceGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    if (lineMode)
        applyLine (e.position, ! e.mods.isShiftDown());
    else
        editPoint (e);
}

void SequenceGrid::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;
    lineMode = false;
    anchorStep = -1;

    if (onEditEnd)
        onEditEnd();
}

void SequenceGrid::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int n = stepCount (sequence);
    const int i = stepAt (e.position.x);

    if (onEditStart)
        onEditStart();

    setStep (i, (float) (i % n) / (float) n);
    changed();

    if (onEditEnd)
        onEditEnd();
}

void SequenceGrid::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    const int w = getWidth();
    const float h = barHeight();
    const int n = stepCount (sequence);
    const float sw = (float) w / (float) n;

    g.setColour (palette.gridFill);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);

    const int d = divisions();
    const int major = d % 4 == 0 ? d / 4 : d;
    const auto lineAlpha = [] (float scale)
    { return (juce::uint8) juce::jmin (255, juce::roundToInt ((float) Theme::skinPalette.gridLine.getAlpha() * scale)); };
    const auto majorLine = palette.gridLine.withAlpha (lineAlpha (0.8f));
    const auto minorLine = palette.gridLine.withAlpha (lineAlpha (0.3f));

    if (w > 0)
        for (int i = 0; i <= d; ++i)
        {
            g.setColour (i % major == 0 ? majorLine : minorLine);
            g.fillRect (0, juce::roundToInt (h + 2.0f - (float) i * h / (float) d), w, 1);
        }

    const auto plainFont = Theme::monoAtPoint (8.0f, false);
    const auto boldFont = Theme::monoAtPoint (8.0f, true);
    const auto cap = laneColour.brighter (0.4f);

    for (int i = 0; i < n; ++i)
    {
        const float x = (float) i * sw;
        float v = sequence.positions[(size_t) i];

        // Only the drawn height is rounded, the stored position stays: 0.4 with a quantise of 4
        // shows as 0.5.
        if (sequence.quantise > 0)
            v = std::round (v * (float) sequence.quantise) / (float) sequence.quantise;

        const float top = h + 2.0f - v * h;
        const bool playing = i == playStep;

        if (playing)
        {
            g.setColour (laneColour.withAlpha ((juce::uint8) 0x2E));
            g.fillRect (x, 2.0f, sw, h);
        }

        g.setColour (laneColour.withAlpha ((juce::uint8) (playing ? 0xFF : 0xB2)));
        g.fillRect (x + 1.5f, top, sw - 3.0f, juce::jmax (h + 2.0f - top, 2.0f));

        g.setColour (playing ? palette.gridMark : cap);
        g.fillRect (x + 1.5f, top - 1.0f, sw - 3.0f, 2.0f);

        if (h > 0.0f)
        {
            g.setColour (palette.gridLine);
            g.fillRect ((float) juce::roundToInt (x), 2.0f, 1.0f, h);
        }

        g.setFont (playing ? boldFont : plainFont);
        g.setColour (playing ? laneColour : palette.textDim);
        g.drawText (juce::String (i + 1), juce::Rectangle<float> (x, h + 4.0f, sw, 12.0f), juce::Justification::centred,
                    false);
    }
}
