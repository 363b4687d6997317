/*
 * Turns a save report into at most one warning by testing the losses in turn and returning at the
 * first that applies, so a lesser loss goes unmentioned beside a greater one.
 */
#include "LiveSaveWarning.h"

namespace LiveSaveWarning
{
std::optional<Copy> fromReport (const CompactState::Report& report, bool liveOrMax)
{
    if (! liveOrMax)
        return std::nullopt;

    const juce::String cantSave = "Live can't save all of this set";

    if (report.stateDropped)
        return Copy { cantSave,
                      "Reopened, its drawing and its pages would come back empty. Export all pages to keep them." };

    // One dropped page reads "1 page would", three read "3 pages would".
    if (report.pagesDropped >= 1)
        return Copy { cantSave, "Reopened, " + juce::String (report.pagesDropped)
                                    + (report.pagesDropped == 1 ? " page would" : " pages would")
                                    + " come back empty. Export all pages to keep them." };

    // One step of a 7-bit value: thinning below it cannot be heard on a CC lane.
    if (report.thinningError > 2.0f / 127.0f)
        return Copy { "This set is too big for Live to save in full",
                      "Reopened, its longer gestures would come back simplified. Export all pages to keep them exactly." };

    // Thinning at or below the limit ends here: an error of 0.01 gives no warning, 0.02 has
    // already returned above.
    return std::nullopt;
}
} // namespace LiveSaveWarning
