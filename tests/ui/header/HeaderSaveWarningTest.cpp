/*
 * Feeds the header save reports under a forced host and checks the warning it derives from them.
 * Each table row takes the same path: host and report are set, refreshSaveWarning() reads them,
 * and the outcome is checked in the optional saveWarning, the files button's tooltip and the
 * painted badge. A second test repeats the refresh with nothing changed and counts repaints.
 */
#include "HeaderFixture.h"

#include "platform/HostDetect.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

using namespace UiTest;

namespace
{
struct WarningCase
{
    const char* name;
    bool liveOrMax;
    int pagesDropped;
    bool stateDropped;
    float thinningError;
    const char* title; // nullptr: no warning
    const char* body;
};

const char* const cantSave = "Live can't save all of this set";
const char* const tooBig = "This set is too big for Live to save in full";

// Dropped content takes precedence over thinning: the three-page row is thinned by 0.2, far over
// the limit of 2/127 (about 0.0157), yet its title and body speak of the pages alone. The limit
// itself gives no warning; std::nextafter supplies the very next float above it.
const WarningCase warningCases[] {
    { "nothing given up", true, 0, false, 0.0f, nullptr, nullptr },
    { "state and pages dropped", true, 3, true, 0.5f, cantSave,
      "Reopened, its drawing and its pages would come back empty. Export all pages to keep them." },
    { "one page", true, 1, false, 0.0f, cantSave,
      "Reopened, 1 page would come back empty. Export all pages to keep them." },
    { "three pages", true, 3, false, 0.2f, cantSave,
      "Reopened, 3 pages would come back empty. Export all pages to keep them." },
    { "thinned exactly two steps", true, 0, false, 2.0f / 127.0f, nullptr, nullptr },
    { "thinned just above", true, 0, false, std::nextafter (2.0f / 127.0f, 1.0f), tooBig,
      "Reopened, its longer gestures would come back simplified. Export all pages to keep them exactly." },
    { "outside Live, state dropped", false, 2, true, 0.5f, nullptr, nullptr },
};

class HeaderSaveWarningTest : public HeaderFixture
{
protected:
    // The forced host is static state and would otherwise stay in force for later tests.
    ~HeaderSaveWarningTest() override { HostDetect::forceForTests (std::nullopt); }

    // The amber badge overlaps the files button's top right corner.
    int badgeInk()
    {
        const auto img = paintOf (header, Theme::skinPalette.background);
        const auto r = header.filesButton.getBounds();
        return countNear (img, { r.getRight() - 10, r.getY() - 6, 18, 18 }, Theme::skinPalette.caution, 24);
    }
};
} // namespace

TEST_F (HeaderSaveWarningTest, ReportAndHostGiveTheWarningTooltipAndBadge)
{
    // Read before any report is set: this text must come back when a warning goes, and follows the
    // blank line while one stands.
    const auto plainTooltip = header.filesButton.getTooltip();

    for (const auto& c : warningCases)
    {
        SCOPED_TRACE (c.name);
        HostDetect::forceForTests (c.liveOrMax);
        services.saveReport = {};
        services.saveReport.pagesDropped = c.pagesDropped;
        services.saveReport.stateDropped = c.stateDropped;
        services.saveReport.thinningError = c.thinningError;
        header.refreshSaveWarning();

        if (c.title == nullptr)
        {
            EXPECT_FALSE (header.saveWarning.has_value());
            EXPECT_EQ (header.filesButton.getTooltip(), plainTooltip);
            EXPECT_EQ (badgeInk(), 0);
            continue;
        }

        ASSERT_TRUE (header.saveWarning.has_value());
        EXPECT_EQ (header.saveWarning->title, juce::String (c.title));
        EXPECT_EQ (header.saveWarning->body, juce::String (c.body));
        EXPECT_EQ (header.filesButton.getTooltip(),
                   juce::String (c.title) + ". " + c.body + "\n\n" + plainTooltip);
        EXPECT_GT (badgeInk(), 10);
    }
}

TEST_F (HeaderSaveWarningTest, AnUnchangedWarningDoesNotRepaint)
{
    HostDetect::forceForTests (true);
    services.saveReport.stateDropped = true;
    header.refreshSaveWarning();
    ASSERT_TRUE (header.saveWarning.has_value());

    // A hidden component ignores repaint(), so the count below would be zero for the wrong reason.
    header.setVisible (true);
    RepaintCount repaints (header);
    header.refreshSaveWarning();
    EXPECT_EQ (repaints.get(), 0);

    // The same counter must now rise, which shows that the zero above was a real one.
    services.saveReport.stateDropped = false;
    header.refreshSaveWarning();
    EXPECT_FALSE (header.saveWarning.has_value());
    EXPECT_GT (repaints.get(), 0);
}
