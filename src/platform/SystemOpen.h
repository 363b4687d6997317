#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

// Hands a document or a link to the system's default application for it (on macOS the Finder's
// choice for a PDF, the mail application for a mailto link), and tells where the running
// plug-in's binary lies. The credits panel and the header's logo menu open the manuals and the
// support link through it; tests replace both answers so that nothing opens and no bundle is
// needed. Message thread.
namespace SystemOpen
{
// True when the system accepted the request; what the application then does is not ours to know.
bool openDocument (const juce::File& file);
bool openLink (const juce::URL& url);

// Shows the file selected in the system's file browser (the Finder on macOS).
void revealToUser (const juce::File& file);

// The file of the running plug-in's executable code (the dynamic library inside a plug-in bundle).
juce::File executableFile();

// Tests only: receives the full path of a document or the text of a link instead of the system,
// and its result is returned. An empty function goes back to the system.
void replaceOpenerForTests (std::function<bool (const juce::String&)> opener);

// Tests only: receives the full path of a file to reveal instead of the system. An empty function
// goes back to the system.
void replaceRevealerForTests (std::function<void (const juce::String&)> revealer);

// Tests only: std::nullopt goes back to asking the framework.
void forceExecutableForTests (std::optional<juce::File> file);
} // namespace SystemOpen
