#pragma once

#include "platform/HostDetect.h"
#include "platform/SystemOpen.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// A plug-in bundle in a temporary folder with the running binary placed inside it, the host
// answer forced to an ordinary host and the system's opener replaced by a record of what was
// opened, for one test; everything is put back and the folder removed afterwards.
class ScopedPluginBundle final
{
public:
    ScopedPluginBundle()
    {
        HostDetect::forceForTests (false);
        SystemOpen::replaceOpenerForTests ([this] (const juce::String& target)
                                           {
                                               opened.add (target);
                                               return true;
                                           });
        const auto binary = contents.getChildFile ("x86_64-linux").getChildFile ("tovreLFO.so");
        EXPECT_TRUE (binary.create());
        SystemOpen::forceExecutableForTests (binary);
    }

    ~ScopedPluginBundle()
    {
        SystemOpen::forceExecutableForTests (std::nullopt);
        SystemOpen::replaceOpenerForTests (nullptr);
        HostDetect::forceForTests (std::nullopt);
        root.deleteRecursively();
    }

    // The manuals folder of a kind of host: "midi-cc" or "max-for-live".
    juce::File manualsFolder (const char* host) const { return contents.getChildFile ("Resources/Manuals").getChildFile (host); }

    juce::File addManual (const char* host, const char* name) const
    {
        EXPECT_TRUE (manualsFolder (host).createDirectory());
        const auto file = manualsFolder (host).getChildFile (name);
        EXPECT_TRUE (file.replaceWithText ("%PDF-1.4"));
        return file;
    }

    const juce::File root = juce::File::createTempFile ("bundle");
    const juce::File contents = root.getChildFile ("tovreLFO.vst3").getChildFile ("Contents");
    juce::StringArray opened;

    ScopedPluginBundle (const ScopedPluginBundle&) = delete;
    ScopedPluginBundle& operator= (const ScopedPluginBundle&) = delete;
};
