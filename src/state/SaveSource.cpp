#include "SaveSource.h"

#include "IDs.h"
#include "PresetActions.h"
#include "PresetBank.h"
#include "StateTree.h"

SaveSource::SaveSource (const HostState::Session& session)
    : parameters (session.parameters)
    , controller (session.controller)
    , bank (session.presets.getBank())
{
    parameters.state.addListener (this);
    controller.addListener (this);
    publish();
}

SaveSource::~SaveSource()
{
    controller.removeListener (this);
    parameters.state.removeListener (this);
}

void SaveSource::publish()
{
    if (holds > 0)
        return;

    const auto* previous = current.get();
    auto setup = std::make_unique<Setup>();

    // A drag publishes at every move; only the drawings change that often.
    if (previous != nullptr && ! parametersChanged)
        setup->parameters = previous->parameters;
    else
        setup->parameters = parameters.state.createCopy();

    parametersChanged = false;

    if (previous != nullptr && *previous->pages == bank.pages())
        setup->pages = previous->pages;
    else
        setup->pages = std::make_shared<const PresetSlots> (bank.pages());

    setup->state = controller.getDrawingState();
    setup->activePage = bank.activePage();
    setup->activeEngine = controller.getActiveIndex();
    setup->offMask = controller.getOffMask();
    setup->soloMask = controller.getSoloMask();
    setup->hiddenMask = controller.getHiddenMask();

    latest.store (setup.get());

    if (current != nullptr)
        retired.push_back (std::move (current));

    current = std::move (setup);
    collectGarbage();
}

void SaveSource::collectGarbage()
{
    // A save that counts itself in after this reads the setup stored above, never a retired one.
    if (! retired.empty() && savesUnderWay.load() == 0)
        retired.clear();
}

SaveSource::Hold::Hold (SaveSource& owner) noexcept
    : source (owner)
{
    ++source.holds;
}

SaveSource::Hold::~Hold()
{
    if (--source.holds == 0)
        source.publish();
}

juce::ValueTree SaveSource::buildTree() const
{
    savesUnderWay.fetch_add (1);
    const juce::ScopeGuard countOut { [this] { savesUnderWay.fetch_sub (1); } };
    const auto* setup = latest.load(); // the constructor published the first
    auto tree = setup->parameters.createCopy();

    for (auto child : tree)
    {
        if (! child.hasType (IDs::param))
            continue;

        const auto* value = parameters.getRawParameterValue (child.getProperty (IDs::paramId).toString());

        if (value == nullptr)
            continue;

        // As the framework writes the values into its own copy of the state: one that still reads
        // as the stored one within its tolerance keeps the stored form, so both saves agree.
        const auto now = value->load();
        const auto* stored = child.getPropertyPointer (IDs::paramValue);

        if (stored == nullptr || ! juce::approximatelyEqual (static_cast<float> (*stored), now))
            child.setProperty (IDs::paramValue, now, nullptr);
    }

    return StateTree::build (tree, setup->state, *setup->pages, setup->activePage, setup->activeEngine,
                             TovrelAudibility { setup->offMask, setup->soloMask }, setup->hiddenMask);
}

void SaveSource::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The framework writes every parameter change into the tree later, on its timer; a save reads
    // the values themselves.
    if (tree.hasType (IDs::param) && property == IDs::paramValue)
        return;

    parameterTreeChanged();
}

void SaveSource::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) { parameterTreeChanged(); }
void SaveSource::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) { parameterTreeChanged(); }
void SaveSource::valueTreeChildOrderChanged (juce::ValueTree&, int, int) { parameterTreeChanged(); }
void SaveSource::valueTreeRedirected (juce::ValueTree&) { parameterTreeChanged(); }

void SaveSource::parameterTreeChanged()
{
    parametersChanged = true;
    publish();
}

void SaveSource::activeTovrelChanged (int) { publish(); }
void SaveSource::tovrelAudibilityChanged() { publish(); }
void SaveSource::tovrelVisibilityChanged() { publish(); }
