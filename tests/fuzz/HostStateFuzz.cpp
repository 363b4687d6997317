#include "FuzzTarget.h"

#include "plugin/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

// The host's restore path on one long-lived plug-in, as a host hands it stored bytes. The first
// byte picks the form of the rest: 0 as it stands, 1 as the text of a binary XML state, 2 as the
// inflated payload of a compact blob, 3 as edits of the plug-in's own current state tree (values
// of every kind put into any property, nodes removed, repeated or moved), so that mutations
// reach the XML, the migration and the tree readers and not just the containers. Whatever a load
// accepts must save and load again in both forms.
namespace
{
struct Plugin
{
    juce::ScopedJuceInitialiser_GUI framework;
    TovrelLfoProcessor processor;
};

TovrelLfoProcessor& processor()
{
    static Plugin plugin;
    return plugin.processor;
}

juce::MemoryBlock binaryXmlAround (const std::uint8_t* text, std::size_t size)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt (static_cast<int> (size));
    out.write (text, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock blobAround (const std::uint8_t* payload, std::size_t size)
{
    juce::MemoryOutputStream out;
    out.write ("TVRZ\1", 5);
    {
        juce::GZIPCompressorOutputStream zip (out, 1);
        zip.write (payload, size);
    }
    return out.getMemoryBlock();
}

const char* const values[] = { "0", "1", "-1", "2", "3", "4", "7", "8", "9", "12", "13", "15", "16", "64",
                                "65", "127", "128", "255", "256", "60000", "60001", "2147483647", "2147483648",
                                "-2147483649", "1e39", "1e300", "-1e300", "nan", "inf", "-inf", "", "abc", "0.5",
                                "-0.5", "1.5", " 3", "0x10", "AAAA", "AAAAAA==", "////", "AAAAAAAAAAA=", "A===" };

const char* const names[] = { "index", "activePage", "stateVersion", "activeLane", "tovrelOff", "tovrelSolo",
                               "tovrelHidden", "x", "y", "strokeStarts", "t", "v", "c", "steps", "lane", "sameAs",
                               "gridX", "gridY", "order", "quantise", "glide", "clock", "trigQuantise", "mode",
                               "id", "value", "rate", "lane1_mode" };

template <typename Array>
const char* pick (const Array& array, std::uint8_t byte)
{
    return array[byte % (sizeof (array) / sizeof (array[0]))];
}

void collect (const juce::ValueTree& node, std::vector<juce::ValueTree>& out)
{
    out.push_back (node);

    for (const auto& child : node)
        collect (child, out);
}

// Roughly how many bytes of text the nodes' properties hold.
std::size_t propertyBytes (const std::vector<juce::ValueTree>& nodes)
{
    std::size_t bytes = 0;

    for (const auto& node : nodes)
        for (int i = 0; i < node.getNumProperties(); ++i)
            bytes += node.getProperty (node.getPropertyName (i)).toString().getNumBytesAsUTF8();

    return bytes;
}

// Repeated copies of a node grow the tree exponentially, and the plug-in keeps what a load
// accepts, so the next input's edits start from it. Copies stop once the tree holds this many
// nodes or bytes (some ten times a full state), and edits past the first maxEdits are ignored:
// an input then costs time in proportion to a state a host could hand over, not to 2^edits.
constexpr std::size_t maxEditedNodes = 4096;
constexpr std::size_t maxEditedBytes = 65536;
constexpr std::size_t maxEdits = 128;

// Three bytes an edit: what to do, which node, and a value or a second node.
juce::MemoryBlock editedState (TovrelLfoProcessor& p, const std::uint8_t* edits, std::size_t size)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    const auto xml = HostState::readStoredXml (saved.getData(), saved.getSize());

    if (xml == nullptr)
        std::abort(); // our own save unreadable

    auto root = juce::ValueTree::fromXml (*xml);

    for (std::size_t i = 0; i + 3 <= std::min (size, 3 * maxEdits); i += 3)
    {
        std::vector<juce::ValueTree> nodes;
        collect (root, nodes);
        auto node = nodes[edits[i + 1] % nodes.size()];
        const auto arg = edits[i + 2];

        switch (edits[i] % 6)
        {
            case 0:
                if (node.getNumProperties() > 0)
                    node.setProperty (node.getPropertyName (arg % node.getNumProperties()), pick (values, edits[i]), nullptr);
                break;
            case 1:
                node.setProperty (pick (names, arg), pick (values, edits[i] / 6), nullptr);
                break;
            case 2:
                if (node.getNumProperties() > 0)
                    node.removeProperty (node.getPropertyName (arg % node.getNumProperties()), nullptr);
                break;
            case 3:
                if (node != root)
                    node.getParent().removeChild (node, nullptr);
                break;
            case 4:
                if (node != root && nodes.size() < maxEditedNodes && propertyBytes (nodes) < maxEditedBytes)
                    node.getParent().appendChild (node.createCopy(), nullptr);
                break;
            default:
            {
                auto target = nodes[arg % nodes.size()];

                if (node != root && target != node && ! target.isAChildOf (node))
                {
                    node.getParent().removeChild (node, nullptr);
                    target.appendChild (node, nullptr);
                }
                break;
            }
        }
    }

    juce::MemoryBlock block;
    HostState::writeBinaryXml (*root.createXml(), block);
    return block;
}

bool load (TovrelLfoProcessor& p, const void* data, std::size_t size)
{
    const auto before = p.getController().getRestoreCount();
    p.setStateInformation (data, static_cast<int> (size));
    return p.getController().getRestoreCount() != before;
}

void saveAndLoadAgain (TovrelLfoProcessor& p, bool compact)
{
    p.forceHostedByLiveOrMaxForTests (compact);
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    p.forceHostedByLiveOrMaxForTests (false);

    if (! load (p, saved.getData(), saved.getSize()))
        std::abort(); // our own save refused by our own load
}
} // namespace

int fuzzOne (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;

    auto& p = processor();
    const auto* rest = data + 1;
    const auto restSize = size - 1;
    bool accepted = false;

    switch (data[0] % 4)
    {
        case 0:
            accepted = load (p, rest, restSize);
            break;
        case 1:
        {
            const auto block = binaryXmlAround (rest, restSize);
            accepted = load (p, block.getData(), block.getSize());
            break;
        }
        case 2:
        {
            const auto block = blobAround (rest, restSize);
            accepted = load (p, block.getData(), block.getSize());
            break;
        }
        default:
        {
            const auto block = editedState (p, rest, restSize);
            accepted = load (p, block.getData(), block.getSize());
            break;
        }
    }

    if (accepted)
    {
        saveAndLoadAgain (p, false);
        saveAndLoadAgain (p, true);
    }

    return 0;
}
