#pragma once

#include <juce_core/juce_core.h>

// The PDF manuals carried in the plug-in's bundle, one folder per kind of host: "max-for-live"
// for Ableton Live and Max, "midi-cc" for every other host, under Contents/Resources/Manuals.
// The credits panel lists them and the header's logo menu opens the first one. Message thread;
// every call reads the disk afresh.
namespace BundleManuals
{
// The bundle's Contents/Resources/Manuals (whether or not it exists), or an empty file when the
// plug-in's binary is not inside a folder named Contents within three levels.
juce::File bundleFolder();
juce::File folderAbove (const juce::File& executable);

// "max-for-live" inside Live or Max, else "midi-cc".
juce::String hostFolderName();

// The folder's own PDF files in natural name order; empty when it is not a folder.
juce::Array<juce::File> find (const juce::File& folder);

// The first manual for this host, or an empty file.
juce::File forThisDevice();
} // namespace BundleManuals
