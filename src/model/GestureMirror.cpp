/*
 * Appends flipped copies of a gesture's tail, one new stroke per reflection, and reads the stored
 * axis from a settings tree. The source range runs to the end of the gesture, so the stroke to
 * mirror must be the last one.
 */
#include "GestureMirror.h"

#include <cstddef>

namespace GestureMirror
{
std::vector<Reflection> reflectionsOf (MirrorAxis axis)
{
    switch (axis)
    {
        case MirrorAxis::leftRight: return { { true, false } };
        case MirrorAxis::topBottom: return { { false, true } };
        case MirrorAxis::both:      return { { true, false }, { false, true }, { true, true } };
        case MirrorAxis::off:       break;
    }

    return {};
}

void appendMirrors (GestureData& gesture, int first, MirrorAxis axis)
{
    // Fixed before anything is appended, so copies are not mirrored again. Samples 6 to 9 with
    // both axes give new strokes at 10, 14 and 18.
    const auto end = gesture.size();

    if (first < 0 || first >= end)
        return;

    for (const auto& reflection : reflectionsOf (axis))
    {
        for (int i = first; i < end; ++i)
        {
            const auto k = static_cast<std::size_t> (i);
            const auto x = reflection.flipX ? 1.0f - gesture.x[k] : gesture.x[k];
            const auto y = reflection.flipY ? 1.0f - gesture.y[k] : gesture.y[k];

            // Leaves the remaining reflections out too; samples already appended stay.
            if (! gesture.append (x, y, i == first))
                return;
        }
    }
}

const juce::Identifier& propertyID()
{
    static const juce::Identifier id { "gestureMirror" };
    return id;
}

MirrorAxis read (const juce::ValueTree& tree)
{
    return MirrorAxisText::fromText (tree.getProperty (propertyID()).toString());
}
} // namespace GestureMirror
