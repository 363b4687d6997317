#include "PresetBank.h"

#include "ParamValueIO.h"
#include "StateTree.h"

#include "model/TovrelController.h"

namespace
{
bool holdsDrawing (const std::array<TovrelDrawing, 4>& drawings)
{
    for (const auto& d : drawings)
        if (! d.gesture.empty() || ! d.wave.empty())
            return true;

    return false;
}
} // namespace

PresetBank::PresetBank (juce::AudioProcessorValueTreeState& parametersToUse, TovrelController& controllerToUse)
    : shown (StateTree::blankPage()), parameters (parametersToUse), controller (controllerToUse)
{
}

Preset PresetBank::currentSetup() const
{
    const auto& state = controller.getDrawingState();
    Preset p;
    p.drawings = state.drawings;
    p.sequences = state.sequences;
    p.params = ParamValueIO::capture (parameters);
    return p;
}

void PresetBank::markActivePageShown()
{
    shown = currentSetup();
}

void PresetBank::storeSlot (int page)
{
    // Page indices can come from files and host state: anything outside the bank is ignored.
    if (! isPage (page))
        return;

    pages[(std::size_t) page] = currentSetup();

    if (page == activePage)
        shown = *pages[(std::size_t) page];
}

void PresetBank::leaveActivePage()
{
    if (! isPage (activePage))
        return;

    if (activePageWorthKeeping())
        storeSlot (activePage);
    else
        pages[(std::size_t) activePage].reset();
}

void PresetBank::copyPage (int from, int to)
{
    if (! isPage (from) || ! isPage (to) || from == to)
        return;

    leaveActivePage();
    pages[(std::size_t) to] = pages[(std::size_t) from];

    if (to == activePage)
        showPage (to);

    if (onChange)
        onChange();
}

bool PresetBank::goToPage (int page)
{
    if (! isPage (page) || page == activePage)
        return false;

    leaveActivePage();
    activePage = page;
    showPage (page);

    if (onChange)
        onChange();

    return true;
}

void PresetBank::showPage (int page)
{
    if (isPage (page) && pages[(std::size_t) page].has_value())
    {
        const auto copy = *pages[(std::size_t) page];
        TovrelState state;
        state.drawings = copy.drawings;
        state.sequences = copy.sequences;
        controller.restoreState (state);
        ParamValueIO::apply (parameters, copy.params);
    }
    else
    {
        controller.restoreState (StateTree::blankPageState());
    }

    markActivePageShown();
}

bool PresetBank::activePageWorthKeeping() const
{
    if (holdsDrawing (controller.getDrawingState().drawings))
        return true;

    if (isPage (activePage) && pages[(std::size_t) activePage].has_value()
        && ! holdsDrawing (pages[(std::size_t) activePage]->drawings))
        return true;

    return ParamValueIO::capture (parameters) != shown.params;
}

bool PresetBank::isActivePageModified() const
{
    if (! isPage (activePage))
        return false;

    const auto& state = controller.getDrawingState();

    if (state.drawings != shown.drawings || state.sequences != shown.sequences)
        return true;

    return ParamValueIO::capture (parameters) != shown.params;
}
