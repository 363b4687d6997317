#include "HostState.h"

#include "IDs.h"
#include "PresetActions.h"
#include "SafeXml.h"
#include "StoredNumbers.h"

#include "engine/SlotEditQueue.h"
#include "model/TovrelController.h"
#include "params/ParamIDs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace HostState
{
namespace
{
constexpr size_t binaryXmlHeaderSize = 8;

std::uint32_t readLittleEndian32 (const std::uint8_t* bytes) noexcept
{
    return static_cast<std::uint32_t> (bytes[0]) | (static_cast<std::uint32_t> (bytes[1]) << 8)
         | (static_cast<std::uint32_t> (bytes[2]) << 16) | (static_cast<std::uint32_t> (bytes[3]) << 24);
}

std::unique_ptr<juce::XmlElement> readBinaryXml (const std::uint8_t* bytes, size_t size)
{
    if (size <= binaryXmlHeaderSize || readLittleEndian32 (bytes) != binaryXmlMagic)
        return nullptr;

    const auto length = static_cast<std::int32_t> (readLittleEndian32 (bytes + 4));

    if (length <= 0)
        return nullptr;

    // Never past the data, whatever the length field claims; and the text ends at its first zero
    // byte, as the framework's reader of this form has it.
    const auto* text = reinterpret_cast<const char*> (bytes + binaryXmlHeaderSize);
    const auto available = std::min (static_cast<size_t> (length), size - binaryXmlHeaderSize);
    auto textSize = static_cast<size_t> (std::find (text, text + available, '\0') - text);

    // The framework's parser accepts a document that ends inside its root's start tag, so a state
    // cut short there would load as an almost empty one. Every XML the framework writes ends with
    // the root's closing '>'.
    while (textSize > 0 && juce::CharacterFunctions::isWhitespace (text[textSize - 1]))
        --textSize;

    if (textSize == 0 || text[textSize - 1] != '>')
        return nullptr;

    return SafeXml::parse (text, textSize);
}

// A value tree has no text nodes, and the framework's conversion stops on one (in a debug build)
// rather than skip it; no state we write has any. Walks with its own stack.
void removeTextElements (juce::XmlElement& root)
{
    std::vector<juce::XmlElement*> pending { &root };

    while (! pending.empty())
    {
        auto* element = pending.back();
        pending.pop_back();
        element->deleteAllTextElements();

        for (auto* child : element->getChildIterator())
            pending.push_back (child);
    }
}

float defaultValueOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

// Text reads as the framework reads it; a stored double is clamped first, since one outside the
// int range must not be converted.
int toInt (const juce::var& value)
{
    if (value.isDouble())
    {
        const auto d = static_cast<double> (value);
        return std::isfinite (d) ? static_cast<int> (std::clamp (d, -2147483648.0, 2147483647.0)) : 0;
    }

    return static_cast<int> (value);
}

int intProperty (const juce::ValueTree& node, const juce::Identifier& name, int fallback)
{
    return node.hasProperty (name) ? toInt (node.getProperty (name)) : fallback;
}

std::uint8_t maskProperty (const juce::ValueTree& node, const juce::Identifier& name)
{
    return static_cast<std::uint8_t> (intProperty (node, name, 0) & 0x0f);
}
} // namespace

void writeBinaryXml (const juce::XmlElement& xml, juce::MemoryBlock& destination)
{
    juce::AudioProcessor::copyXmlToBinary (xml, destination);
}

std::unique_ptr<juce::XmlElement> readStoredXml (const void* data, size_t size)
{
    if (data == nullptr || size < 5)
        return nullptr;

    if (CompactState::looksLikeBlob (data, size))
        return CompactState::decode (data, size);

    return readBinaryXml (static_cast<const std::uint8_t*> (data), size);
}

StateTree::Contents readContents (const juce::ValueTree& root, const juce::Identifier& parameterTreeType)
{
    StateTree::Contents contents;
    contents.params = root.getChildWithName (parameterTreeType);

    const auto drawings = root.getChildWithName (IDs::tovrel);
    contents.state = drawings.isValid() ? StateTree::tovrelFromTree (drawings) : TovrelState::makeDefault();

    if (const auto presets = root.getChildWithName (IDs::presets); presets.isValid())
    {
        for (const auto& slot : presets)
        {
            if (! slot.hasType (IDs::slot) || ! slot.hasProperty (IDs::index))
                continue;

            const auto index = toInt (slot.getProperty (IDs::index));

            if (! PresetBank::isPage (index))
                continue;

            const auto pageState = StateTree::tovrelFromTree (slot.getChildWithName (IDs::tovrel));
            Preset page;
            page.drawings = pageState.drawings;
            page.sequences = pageState.sequences;
            page.params = StateTree::paramsFromTree (slot.getChildWithName (IDs::params));
            contents.pages[static_cast<size_t> (index)] = std::move (page);
        }

        if (presets.hasProperty (IDs::activePage))
            contents.activePage = toInt (presets.getProperty (IDs::activePage));
    }

    contents.activeEngine = std::clamp (intProperty (root, IDs::activeTovrel, 0), 0, 3);
    contents.offMask = maskProperty (root, IDs::tovrelOff);
    contents.soloMask = maskProperty (root, IDs::tovrelSolo);
    contents.hiddenMask = maskProperty (root, IDs::tovrelHidden);
    return contents;
}

std::optional<StateTree::Contents> decode (const void* data, size_t size, const juce::Identifier& parameterTreeType)
{
    const auto xml = readStoredXml (data, size);

    if (xml == nullptr)
        return std::nullopt;

    removeTextElements (*xml);
    const auto root = StateTree::migrate (juce::ValueTree::fromXml (*xml), parameterTreeType);

    if (! root.hasType (IDs::root))
        return std::nullopt;

    return readContents (root, parameterTreeType);
}

juce::ValueTree repairParameters (const juce::ValueTree& stored, juce::AudioProcessorValueTreeState& parameters)
{
    // The framework reads only the properties of "PARAM" children, and every save writes the
    // tree out again: anything else a damaged state holds here (up to a million wave points of a
    // compact blob) would be kept, slow every save and could push a save past what a load takes.
    juce::ValueTree copy (stored.getType());
    copy.copyPropertiesFrom (stored, nullptr);

    for (const auto& child : stored)
    {
        if (child.hasType (IDs::param))
        {
            juce::ValueTree param (IDs::param);
            param.copyPropertiesFrom (child, nullptr);
            copy.appendChild (param, nullptr);
        }
    }

    for (auto child : copy)
    {
        if (! child.hasType (IDs::param) || ! child.hasProperty (IDs::paramValue))
            continue; // without a value the framework gives the parameter its default

        auto* parameter = parameters.getParameter (child.getProperty (IDs::paramId).toString());

        if (parameter == nullptr)
            continue;

        // A parameter's value is a float: one beyond float's range is as unusable as an infinity.
        const auto storedValue = StoredNumbers::narrowed (static_cast<double> (child.getProperty (IDs::paramValue)));

        if (! std::isfinite (storedValue))
        {
            child.setProperty (IDs::paramValue, defaultValueOf (*parameter), nullptr);
            continue;
        }

        const auto& range = parameter->getNormalisableRange();
        const auto clamped = std::clamp (storedValue, range.start, range.end);

        if (! juce::exactlyEqual (clamped, storedValue))
            child.setProperty (IDs::paramValue, clamped, nullptr);
    }

    for (int engine = 0; engine < 4; ++engine)
    {
        const auto id = ParamIDs::lane (engine, "mode");

        if (auto* parameter = parameters.getParameter (id); parameter != nullptr && ! StateTree::findParamChild (copy, id).isValid())
        {
            juce::ValueTree child (IDs::param);
            child.setProperty (IDs::paramId, id, nullptr);
            child.setProperty (IDs::paramValue, defaultValueOf (*parameter), nullptr);
            copy.appendChild (child, nullptr);
        }
    }

    return copy;
}

int chooseActivePage (const StateTree::Contents& contents)
{
    if (contents.activePage.has_value())
        return PresetBank::isPage (*contents.activePage) ? *contents.activePage : -1;

    for (int i = 0; i < PresetBank::numPages; ++i)
    {
        const auto& page = contents.pages[static_cast<size_t> (i)];

        if (page.has_value() && page->drawings == contents.state.drawings && page->sequences == contents.state.sequences)
            return i;
    }

    for (int i = 0; i < PresetBank::numPages; ++i)
        if (! contents.pages[static_cast<size_t> (i)].has_value())
            return i;

    return -1;
}

CompactSessionCache::Inputs gatherInputs (const Session& session)
{
    const auto& state = session.controller.getDrawingState();

    CompactSessionCache::Inputs inputs;
    inputs.params = session.parameters.copyState();
    inputs.drawings = state.drawings;
    inputs.sequences = state.sequences;
    inputs.pages = session.presets.getBank().pages();
    inputs.activePage = session.presets.getBank().activePage();
    inputs.activeTovrel = session.controller.getActiveIndex();
    inputs.offMask = session.controller.getOffMask();
    inputs.soloMask = session.controller.getSoloMask();
    inputs.hiddenMask = session.controller.getHiddenMask();
    return inputs;
}

void saveBinaryXml (const Session& session, juce::MemoryBlock& destination)
{
    const auto& controller = session.controller;
    const auto& bank = session.presets.getBank();
    const auto tree = StateTree::build (session.parameters.copyState(), controller.getDrawingState(), bank.pages(),
                                        bank.activePage(), controller.getActiveIndex(),
                                        TovrelAudibility { controller.getOffMask(), controller.getSoloMask() },
                                        controller.getHiddenMask());

    if (const auto xml = tree.createXml())
        writeBinaryXml (*xml, destination);
}

void saveCompact (const Session& session, CompactSessionCache& cache, juce::MemoryBlock& destination)
{
    const auto& blob = cache.blobFor (gatherInputs (session));

    if (&destination != &blob)
        destination = blob;
}

void apply (const Session& session, StateTree::Contents contents)
{
    auto& parameters = session.parameters;

    if (contents.params.isValid())
        parameters.replaceState (repairParameters (contents.params, parameters)); // under the tree's lock

    auto reset = [&parameters] (const juce::String& id)
    {
        if (auto* parameter = parameters.getParameter (id))
            parameter->setValueNotifyingHost (0.0f);
    };

    for (int lane = 0; lane < 4; ++lane)
        for (const auto* name : { "mapRequest", "unmapRequest", "mapped" })
            reset (ParamIDs::lane (lane, name));

    reset (ParamIDs::transportRequest);
    reset (ParamIDs::slotEdit);
    session.slotEdits.clear();

    auto& bank = session.presets.getBank();
    const auto activePage = chooseActivePage (contents);
    bank.replacePages (std::move (contents.pages), activePage);

    auto& controller = session.controller;
    controller.restoreState (std::move (contents.state));
    controller.setActiveTovrel (contents.activeEngine);
    controller.setAudibility (TovrelAudibility { contents.offMask, contents.soloMask });
    controller.setHiddenMask (contents.hiddenMask);
    bank.markActivePageShown();
}

bool restore (const Session& session, const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return false;

    // Reading allocates in proportion to the data; a state too large to read is ignored like any
    // other unreadable one, and nothing has been applied yet.
    std::optional<StateTree::Contents> contents;

    try
    {
        contents = decode (data, static_cast<size_t> (sizeInBytes), session.parameters.state.getType());
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }

    if (! contents.has_value())
        return false;

    apply (session, std::move (*contents));
    return true;
}
} // namespace HostState
