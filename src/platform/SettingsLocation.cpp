/*
 * Derives settings paths from the framework's default file: Linux and BSD keep only its name and
 * swap the folder, other systems return it unchanged.
 */
#include "SettingsLocation.h"

#include <cstdlib>

namespace SettingsLocation
{
juce::File configFolder()
{
#if JUCE_LINUX || JUCE_BSD
    // A relative value means nothing to the convention, which asks that it be ignored.
    if (const char* configHome = std::getenv ("XDG_CONFIG_HOME"); configHome != nullptr && configHome[0] == '/')
        return juce::File (juce::String::fromUTF8 (configHome));

    return juce::File ("~/.config");
#else
    return {};
#endif
}

juce::File fileFor (const juce::PropertiesFile::Options& options)
{
#if JUCE_LINUX || JUCE_BSD
    // Without a folder name the application's name stands in, so the file still gets a subfolder.
    const auto folder = options.folderName.isNotEmpty() ? options.folderName : options.applicationName;
    return configFolder().getChildFile (folder).getChildFile (options.getDefaultFile().getFileName());
#else
    return options.getDefaultFile();
#endif
}

juce::File formerFileFor (const juce::PropertiesFile::Options& options)
{
#if JUCE_LINUX || JUCE_BSD
    const auto former = options.getDefaultFile();
    // The two can coincide, for example when XDG_CONFIG_HOME is the home folder itself; the empty
    // File then means nothing moved.
    return former != fileFor (options) ? former : juce::File();
#else
    juce::ignoreUnused (options);
    return {};
#endif
}
} // namespace SettingsLocation
