/*
 * Compares a save's inputs with those last encoded and, when they differ, builds the state tree,
 * turns it into XML and encodes that, then replaces blob, report and inputs together.
 */
#include "CompactSessionCache.h"

#include "StateTree.h"

namespace
{
bool sameParameters (const juce::ValueTree& a, const juce::ValueTree& b)
{
    // True for two handles on one shared tree, and for two invalid trees.
    if (a == b)
        return true;

    return a.isValid() && b.isValid() && a.isEquivalentTo (b);
}
} // namespace

bool CompactSessionCache::Inputs::matches (const Inputs& other) const
{
    return activePage == other.activePage && activeTovrel == other.activeTovrel && offMask == other.offMask
        && soloMask == other.soloMask && hiddenMask == other.hiddenMask && drawings == other.drawings
        && sequences == other.sequences && pages == other.pages && sameParameters (params, other.params);
}

const juce::MemoryBlock& CompactSessionCache::blobFor (const Inputs& current)
{
    if (inputs.has_value() && inputs->matches (current))
        return blob;

    TovrelState state;
    state.drawings = current.drawings;
    state.sequences = current.sequences;

    const auto tree = StateTree::build (current.params, state, current.pages, current.activePage, current.activeTovrel,
                                        TovrelAudibility { current.offMask, current.soloMask }, current.hiddenMask);
    const auto xml = tree.createXml();

    // Returning here leaves the stored inputs alone, so the next call tries again.
    if (xml == nullptr) // only an invalid tree has no XML, and build always makes a root
        return blob;

    auto encoded = CompactState::encode (*xml);
    blob = std::move (encoded.blob);
    report = encoded.report;
    ++encodeCount;

    inputs = current;
    // Assigning a ValueTree shares its data: without this copy a later parameter edit would change
    // both sides, sameParameters would find one tree, and the stale blob would be returned.
    inputs->params = current.params.createCopy();
    return blob;
}
