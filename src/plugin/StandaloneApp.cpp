// The Standalone app. The framework's own app keeps its settings (audio setup, window place, the
// last plug-in state) in a framework properties file, which parses the file with the framework's
// XML parser, and loops for ever on some damaged files before the window ever shows. This one is
// the same app with the same file at the same place, read and written as SettingsFile does.
// Compiled into the Standalone target only; message thread.
#include "state/SafeXml.h"
#include "state/SettingsFile.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

// The framework's header expects the modules above to be included first.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
// The framework's app's own options, so that the file it wrote is found.
juce::File appSettingsFile()
{
    juce::PropertiesFile::Options options;
    options.applicationName = juce::CharPointer_UTF8 (JucePlugin_Name);
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    options.folderName = "~/.config";
#endif
    return options.getDefaultFile();
}

class StandaloneApp final : public juce::JUCEApplication, private juce::Timer
{
public:
    StandaloneApp()
    {
        // The plug-in holder hands this value to the framework's parser; a device setup it
        // cannot read is set up afresh.
        const auto audioSetup = settings.getValue (audioSetupKey);

        if (audioSetup.isNotEmpty()
            && SafeXml::parse (audioSetup.toRawUTF8(), audioSetup.getNumBytesAsUTF8()) == nullptr)
            settings.removeValue (audioSetupKey);
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        startTimer (saveDelayMs);

        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        {
            holder = makeHolder();
            return;
        }

        window = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            makeHolder());
        window->setVisible (true);
    }

    void shutdown() override
    {
        stopTimer();
        holder = nullptr;
        window = nullptr;
        settings.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (holder != nullptr)
            holder->savePluginState();

        if (window != nullptr)
            window->pluginHolder->savePluginState();

        // A modal dialog still open: ask again once it has gone.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    static constexpr const char* audioSetupKey = "audioSetup";

    // As the framework's file saves a change: a few seconds later, so a crash loses little.
    static constexpr int saveDelayMs = 3000;

    void timerCallback() override { settings.saveIfNeeded(); }

    std::unique_ptr<juce::StandalonePluginHolder> makeHolder()
    {
        return std::make_unique<juce::StandalonePluginHolder> (&settings, false);
    }

    SettingsFile settings { appSettingsFile() };
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    std::unique_ptr<juce::StandalonePluginHolder> holder;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new StandaloneApp(); }
