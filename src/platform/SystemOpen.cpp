/*
 * Each call first looks for a replacement held in a function-local static and goes to the
 * framework only when there is none. Replacements are shared by the whole process and stay until
 * set again. Documents and links go to the same opener, which gets a plain string either way.
 */
#include "SystemOpen.h"

namespace
{
std::function<bool (const juce::String&)>& testOpener()
{
    static std::function<bool (const juce::String&)> opener;
    return opener;
}

std::function<void (const juce::String&)>& testRevealer()
{
    static std::function<void (const juce::String&)> revealer;
    return revealer;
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
    // Passing true puts the URL's GET parameters into the text, so the opener sees them too.
    if (auto& opener = testOpener())
        return opener (url.toString (true));

    return url.launchInDefaultBrowser();
}

void revealToUser (const juce::File& file)
{
    if (auto& revealer = testRevealer())
    {
        revealer (file.getFullPathName());
        return;
    }

    file.revealToUser();
}

juce::File executableFile()
{
    // This tests whether a file was forced, not the file itself: a forced empty File is returned
    // as it is.
    if (const auto& forced = forcedExecutable())
        return *forced;

    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}

void replaceOpenerForTests (std::function<bool (const juce::String&)> opener) { testOpener() = std::move (opener); }

void replaceRevealerForTests (std::function<void (const juce::String&)> revealer) { testRevealer() = std::move (revealer); }

void forceExecutableForTests (std::optional<juce::File> file) { forcedExecutable() = std::move (file); }
} // namespace SystemOpen
