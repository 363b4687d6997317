/*
 * Keeps a PropertySet in step with one XML file through the needsWriting flag: propertyChanged
 * raises it, and a reload or a successful save lowers it. Loading fills the set's array directly,
 * so it does not count as a change. The methods that touch the values or the flag hold the set's
 * own lock, which is re-entrant, so saveIfNeeded can call save while holding it.
 */
#include "SettingsFile.h"

#include "SafeXml.h"

namespace
{
constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";
} // namespace

SettingsFile::SettingsFile (juce::File fileToUse, bool ignoreCaseOfKeyNames)
    : juce::PropertySet (ignoreCaseOfKeyNames), file (std::move (fileToUse))
{
    reload();
}

bool SettingsFile::reload()
{
    const juce::ScopedLock sl (getLock());
    auto& values = getAllProperties();
    // Cleared before the file is looked at, so a failing return leaves an empty set with nothing
    // to write, not the old values.
    values.clear();
    needsWriting = false;

    if (! file.exists())
        return true;

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return false;

    const auto doc = SafeXml::parse (static_cast<const char*> (bytes.getData()), bytes.getSize());

    if (doc == nullptr || ! doc->hasTagName (fileTag))
        return false;

    // A key that occurs twice keeps its last value, since set replaces.
    for (auto* value : doc->getChildWithTagNameIterator (valueTag))
    {
        const auto name = value->getStringAttribute (nameAttribute);

        if (name.isEmpty())
            continue;

        // Written back by the framework's own writer: text it reads cleanly.
        if (auto* child = value->getFirstChildElement())
            values.set (name, child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        else
            values.set (name, value->getStringAttribute (valueAttribute));
    }

    return true;
}

bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock sl (getLock());
    return ! needsWriting || save();
}

bool SettingsFile::save()
{
    const juce::ScopedLock sl (getLock());

    // A default-made File has no path to write to. createDirectory also succeeds when the folder
    // is already there.
    if (file == juce::File() || file.isDirectory() || ! file.getParentDirectory().createDirectory())
        return false;

    juce::XmlElement doc (fileTag);
    const auto& values = getAllProperties();

    for (int i = 0; i < values.size(); ++i)
    {
        auto* value = doc.createNewChildElement (valueTag);
        value->setAttribute (nameAttribute, values.getAllKeys()[i]);
        value->setAttribute (valueAttribute, values.getAllValues()[i]);
    }

    // The writer goes through a temporary file, so a failed write leaves the old file whole.
    if (! doc.writeTo (file, {}))
        return false;

    // Lowered after the write has succeeded, so after a failure the next saveIfNeeded tries again.
    needsWriting = false;
    return true;
}

bool SettingsFile::needsToBeSaved() const
{
    const juce::ScopedLock sl (getLock());
    return needsWriting;
}

void SettingsFile::propertyChanged()
{
    const juce::ScopedLock sl (getLock());
    needsWriting = true;
}
