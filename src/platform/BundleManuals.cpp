/*
 * Finds the PDF manuals by walking up from the running binary to its bundle's Contents folder,
 * then picks the subfolder for the current host and sorts what it holds. An empty juce::File
 * stands for "not found" at each step and is passed along.
 */
#include "BundleManuals.h"

#include "HostDetect.h"
#include "SystemOpen.h"

#include <algorithm>

namespace BundleManuals
{
juce::File bundleFolder() { return folderAbove (SystemOpen::executableFile()); }

juce::File folderAbove (const juce::File& executable)
{
    if (executable == juce::File())
        return {};

    // For X.vst3/Contents/MacOS/X the walk starts at MacOS, and the second pass matches Contents.
    auto folder = executable.getParentDirectory();
    for (int level = 0; level < 3; ++level)
    {
        const auto parent = folder.getParentDirectory();
        // The root folder is its own parent, so this ends the walk there.
        if (parent == folder)
            return {};
        if (folder.getFileName() == "Contents")
            return folder.getChildFile ("Resources").getChildFile ("Manuals");
        folder = parent;
    }

    return {};
}

juce::String hostFolderName() { return HostDetect::isLiveOrMax() ? "max-for-live" : "midi-cc"; }

juce::Array<juce::File> find (const juce::File& folder)
{
    if (folder == juce::File() || ! folder.isDirectory())
        return {};

    auto manuals = folder.findChildFiles (juce::File::findFiles, false, "*.pdf");
    // Natural order puts "2.pdf" before "10.pdf", which also decides what forThisDevice() opens.
    std::sort (manuals.begin(), manuals.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName().compareNatural (b.getFileName(), false) < 0; });
    return manuals;
}

juce::File forThisDevice()
{
    const auto folder = bundleFolder();
    if (folder == juce::File())
        return {};

    const auto manuals = find (folder.getChildFile (hostFolderName()));
    return manuals.isEmpty() ? juce::File() : manuals.getFirst();
}
} // namespace BundleManuals
