#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A settings file in the framework's XML properties form: a "PROPERTIES" element holding one
// "VALUE" per key, its text in "val", or (as the framework stores text that parses as XML) as the
// one child element. The framework's own class parses the whole file with the framework's XML
// parser, and on saving hands every value to it as well; that parser loops for ever on some
// broken text, so a damaged file would hang every host that opens it. Here the file is read
// through SafeXml and values are always written as text, which the framework's class reads back
// the same. Values live in the PropertySet until the next reload. Message thread.
class SettingsFile final : public juce::PropertySet
{
public:
    // Loads the file at once; see reload().
    explicit SettingsFile (juce::File fileToUse, bool ignoreCaseOfKeyNames = false);

    // Replaces the values by the file's. A missing file gives none and true; a file SafeXml
    // refuses, or whose document element is not "PROPERTIES", gives none and false, and is left
    // as it is until a value changes and is saved.
    bool reload();

    // Writes the file when a value changed since the last load or save; true when nothing needed
    // writing or the write succeeded.
    bool saveIfNeeded();

    // Writes every value now, creating the file's folder. False when the file is a folder or the
    // write fails (the file on disk is then unchanged).
    bool save();

    bool needsToBeSaved() const;
    const juce::File& getFile() const noexcept { return file; }

private:
    void propertyChanged() override;

    const juce::File file;
    bool needsWriting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFile)
};
