/*
 * Draws a line of segments, each a run of key caps followed by words, and keeps a spoken version
 * of it as the component's title. setLine stores the segments; paint asks fittedCount how many fit
 * the current width and lays those out from the left. fittedCount measures with segmentWidth,
 * while paint advances its own x position, so both must apply the same cap widths, spacing and
 * gaps or the drawing drifts from what was measured.
 */
#include "KeycapHint.h"

#include "ui/style/TextWidth.h"
#include "ui/style/Theme.h"

// Mouse clicks pass through the strip to whatever lies behind it.
KeycapHint::KeycapHint() { setInterceptsMouseClicks (false, false); }

KeycapHint::~KeycapHint() = default;

// For the keys option() and "D" with the text "draw", the segment reads "Option D draw". A segment
// with neither keys nor text adds nothing, so no stray ". " appears.
juce::String KeycapHint::spokenLine (const std::vector<Segment>& segments)
{
    const auto spoken = [] (const juce::String& k) -> juce::String
    {
        if (k == option()) return "Option";
        if (k == command()) return "Command";
        if (k == shift()) return "Shift";
        if (k == deleteKey()) return "Delete";
        if (k == escape()) return "Esc";
        return k;
    };

    juce::StringArray parts;

    for (const auto& segment : segments)
    {
        juce::StringArray words;
        for (const auto& k : segment.keys)
            words.add (spoken (k));
        words.add (segment.text);
        words.removeEmptyStrings (true);

        if (! words.isEmpty())
            parts.add (words.joinIntoString (" "));
    }

    return parts.joinIntoString (". ");
}

void KeycapHint::setLine (std::vector<Segment> newLine)
{
    // Must be worked out before the move below empties newLine.
    const auto title = spokenLine (newLine);
    line = std::move (newLine);

    // An equal spoken line keeps the picture: no repaint.
    if (title != getTitle())
    {
        setTitle (title);
        repaint();
    }
}

namespace
{
constexpr float capHeight = 14.0f;
// Equal to capHeight, so a narrow letter still gets a square cap.
constexpr float minCapWidth = 14.0f;
constexpr float capSpacing = 4.0f;
constexpr float segmentGap = 10.0f;
constexpr float symbolContent = 16.0f; // ⌥ and ⌘ are drawn as paths in this width
constexpr float symbolBox = 8.0f;
constexpr float leftInset = 2.0f;

bool drawnAsPath (const juce::String& key) { return key == KeycapHint::option() || key == KeycapHint::command(); }

// A lone symbol (⇧, ⌫) reads at a larger size than letters, digits and words such as "esc".
juce::Font capFont (const juce::String& key)
{
    const bool symbol = key.length() == 1 && ! juce::CharacterFunctions::isLetterOrDigit (key[0]);
    return Theme::monoAtPoint (symbol ? 11.5f : 9.5f, true);
}

float capWidth (const juce::String& key)
{
    // The 8 px are padding, 4 on either side of the centred text. Text 5 px wide gives 13, which
    // is raised to 14; text 9 px wide gives 17.
    const float content = drawnAsPath (key) ? symbolContent
                                            : TextWidth::of (capFont (key), key) + 8.0f;
    return juce::jmax (content, minCapWidth);
}

juce::Font textFont() { return Theme::sansAtPoint (11.0f, false); }

float textWidth (const juce::String& text)
{
    return text.isEmpty() ? 0.0f : TextWidth::of (textFont(), text);
}

// Drawn in an 8 by 8 box, the size that symbolBox assumes when paintCap centres it; commandGlyph
// fills the same box.
juce::Path optionGlyph()
{
    juce::Path p;
    p.startNewSubPath (0.0f, 0.0f);
    p.lineTo (2.56f, 0.0f);
    p.lineTo (5.44f, 8.0f);
    p.lineTo (8.0f, 8.0f);
    p.startNewSubPath (4.96f, 0.0f);
    p.lineTo (8.0f, 0.0f);
    return p;
}

juce::Path commandGlyph()
{
    // a is the loops' radius, and a and d are their centres, so the loops span exactly 0 to 8
    // (20/3 + 4/3). The lines at b and c lie one radius from those centres, which lets the loops
    // meet the line ends.
    constexpr float a = 4.0f / 3.0f, b = 8.0f / 3.0f, c = 16.0f / 3.0f, d = 20.0f / 3.0f;
    constexpr float pi = juce::MathConstants<float>::pi;
    juce::Path p;

    for (const float x : { b, c })
    {
        p.startNewSubPath (x, a);
        p.lineTo (x, d);
    }
    for (const float y : { b, c })
    {
        p.startNewSubPath (a, y);
        p.lineTo (d, y);
    }

    // Each corner's loop runs 270 degrees round its outer side, from one line's end to the other's.
    p.addCentredArc (a, a, a, a, 0.0f, 0.5f * pi, -pi, true);
    // JUCE measures arc angles clockwise from twelve o'clock, so this loop starts at its left
    // point (c, a), passes over the top and right, and ends at its bottom point (d, b).
    p.addCentredArc (d, a, a, a, 0.0f, -0.5f * pi, pi, true);
    p.addCentredArc (d, d, a, a, 0.0f, 0.0f, 1.5f * pi, true);
    p.addCentredArc (a, d, a, a, 0.0f, 0.5f * pi, 2.0f * pi, true);
    return p;
}

void paintCap (juce::Graphics& g, const juce::String& key, juce::Rectangle<float> cap)
{
    const auto& palette = Theme::skinPalette;
    const bool studio = palette.skin == static_cast<std::uint8_t> (Theme::Skin::Studio);

    g.setColour (studio ? palette.shadow.withAlpha ((juce::uint8) 0x2E) : palette.shadow);
    // The shadow goes down first, one pixel lower, so the cap then covers all but its bottom edge.
    g.fillRoundedRectangle (cap.translated (0.0f, 1.0f), 3.0f);
    g.setColour (palette.popup);
    g.fillRoundedRectangle (cap, 3.0f);
    g.setColour (palette.rotaryTrack);
    // The half-pixel inset keeps the one-pixel outline inside the cap. The height comes from
    // capHeight, so the rectangle passed in must be that tall.
    g.drawRoundedRectangle (cap.getX() + 0.5f, cap.getY() + 0.5f, cap.getWidth() - 1.0f, capHeight - 1.0f, 3.0f, 1.0f);

    g.setColour (palette.thumb);

    if (drawnAsPath (key))
    {
        const auto glyph = key == KeycapHint::option() ? optionGlyph() : commandGlyph();
        // Centres the 8 px glyph in the 16 px content, 4 px from the left; the 3 px drop below
        // does the same within the 14 px height.
        const float left = cap.getX() + (symbolContent - symbolBox) * 0.5f;
        g.strokePath (glyph, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square),
                      juce::AffineTransform::translation (left, cap.getY() + 3.0f));
        return;
    }

    g.setFont (capFont (key));
    g.drawText (key, cap, juce::Justification::centred, false);
}
} // namespace

float KeycapHint::segmentWidth (const Segment& segment)
{
    float width = textWidth (segment.text);

    for (const auto& key : segment.keys)
        width += capWidth (key) + capSpacing;

    // Each cap brings a space after it, and the last one separates the caps from the text. Without
    // text it is taken off again: two 14 px caps measure 14 + 4 + 14 = 32.
    if (! segment.keys.isEmpty() && segment.text.isEmpty())
        width -= capSpacing;

    return width;
}

size_t KeycapHint::fittedCount (const std::vector<Segment>& segments, float width)
{
    const float room = juce::jmax (0.0f, width - leftInset);
    float sum = 0.0f;
    size_t count = 0;

    for (const auto& segment : segments)
    {
        // With a width of 102 the room is 100, so segments of 40, 45 and 20 add up to 40, 95 and
        // 125, and two fit.
        sum += (count > 0 ? segmentGap : 0.0f) + segmentWidth (segment);
        if (sum > room)
            break;
        ++count;
    }

    // An empty line gives 0, so paint, which indexes the line up to this count, draws nothing.
    return segments.empty() ? 0 : juce::jmax ((size_t) 1, count);
}

void KeycapHint::paint (juce::Graphics& g)
{
    const auto& palette = Theme::skinPalette;
    const auto count = fittedCount (line, (float) getWidth());
    const float right = (float) getWidth(), height = (float) getHeight();
    const float capTop = height * 0.5f - capHeight * 0.5f;
    float x = leftInset;

    for (size_t i = 0; i < count; ++i)
    {
        const auto& segment = line[i];

        for (const auto& key : segment.keys)
        {
            const float w = capWidth (key);
            paintCap (g, key, { x, capTop, w, capHeight });
            x += w + capSpacing;
        }

        // Mirrors the correction in segmentWidth, keeping x in step with the measured width.
        if (! segment.keys.isEmpty() && segment.text.isEmpty())
            x -= capSpacing;

        g.setColour (palette.textDim.interpolatedWith (segment.secondary ? palette.panel : palette.text,
                                                       segment.secondary ? 0.30f : 0.25f));
        g.setFont (textFont());
        // The text may use the space up to the right edge and is cut with an ellipsis there, which
        // matters when the first segment is wider than the strip. The lower bound of 0 covers caps
        // that already run past the edge.
        g.drawText (segment.text, juce::Rectangle<float> (x, 0.0f, juce::jmax (0.0f, right - x), height),
                    juce::Justification::centredLeft, true);
        x += textWidth (segment.text) + segmentGap;
    }
}
