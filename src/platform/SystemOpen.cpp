#include "SystemOpen.h"

namespace
{
std::function<bool (const juce::String&)>& testOpener()
{
    static std::function<bool (const juce::String&)> opener;
    return opener;
}

std::optional<juce::File>& forcedExecutable()
{
    static std::optional<juce::File> file;
    return file;
}
} // namespace

namespace SystemOpen
{
bool openDocument (const juce::File& file)
{
    if (auto& opener = testOpener())
        return opener (file.getFullPathName());

    return juce::Process::openDocument (file.getFullPathName(), {});
}

bool openLink (const juce::URL& url)
{
    if (auto& opener = testOpener())
        return opener (url.toString (true));

    return url.launchInDefaultBrowser();
}

juce::File executableFile()
{
    if (const auto& forced = forcedExecutable())
        return *forced;

    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}

void replaceOpenerForTests (std::function<bool (const juce::String&)> opener) { testOpener() = std::move (opener); }

void forceExecutableForTests (std::optional<juce::File> file) { forcedExecutable() = std::move (file); }
} // namespace SystemOpen
