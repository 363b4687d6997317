/*
 * Checks the search that climbs from a plug-in's executable to a folder named Contents and answers
 * with Resources/Manuals inside it, or with an empty File when no such folder is near enough.
 */
#include "platform/BundleManuals.h"

#include <gtest/gtest.h>

TEST (BundleManuals, FindsContentsWithinThreeLevels)
{
    const juce::File base ("/tmp/where/Plugin.vst3");
    struct Row
    {
        const char* name;
        juce::File executable;
        juce::File expected;
    };
    // From Contents/a/b/Plugin the climb passes b, a and Contents, the third and last level tried;
    // one more folder puts Contents out of reach. The name must match in case.
    const Row rows[] = {
        { "macOS bundle", base.getChildFile ("Contents/MacOS/Plugin"), base.getChildFile ("Contents/Resources/Manuals") },
        { "two below", base.getChildFile ("Contents/a/b/Plugin"), base.getChildFile ("Contents/Resources/Manuals") },
        { "three below", base.getChildFile ("Contents/a/b/c/Plugin"), juce::File() },
        { "lower-case name", base.getChildFile ("contents/MacOS/Plugin"), juce::File() },
        { "at the root", juce::File ("/Plugin"), juce::File() },
        { "empty", juce::File(), juce::File() },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (BundleManuals::folderAbove (row.executable), row.expected);
    }
}
