/*
 * Moves whole setups between the live engines and the page slots, and tells whether the live setup
 * has changed. Storing captures the controller's drawings and sequences plus the parameters;
 * showing does the reverse and then records the result as the baseline for later comparisons. Each
 * new baseline raises shownRevision, which makes both cached comparisons stale. Switching and
 * copying first bring the active page's slot up to date, by storing or emptying it, because the
 * slot may lag behind the live setup.
 */
#include "PresetBank.h"

#include "ParamValueIO.h"
#include "StateTree.h"

#include "model/TovrelController.h"

#include <algorithm>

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
    : parameters (parametersToUse), controller (controllerToUse), shownPage (StateTree::blankPage())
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
    setShownPage (currentSetup());
}

void PresetBank::setShownPage (Preset page)
{
    shownPage = std::move (page);
    ++shownRevision;
}

bool PresetBank::shownDrawingsDiffer() const
{
    // Every change of the drawings and sequences bumps the controller's revision: while it and
    // the page shown stay, so does the answer, and the drawings (a gesture holds thousands of
    // samples) are not compared again.
    const auto revision = controller.getRevision();

    // known starts out false, so the first call compares whatever the two revisions happen to be.
    if (! drawingsCompared.known || drawingsCompared.revision != revision || drawingsCompared.shown != shownRevision)
    {
        const auto& state = controller.getDrawingState();
        drawingsCompared = { true, revision, shownRevision, state.drawings != shownPage.drawings || state.sequences != shownPage.sequences };
    }

    return drawingsCompared.differs;
}

bool PresetBank::shownParamsDiffer() const
{
    ParamValueIO::readNormalised (parameters, readNow);

    // The size test must come before std::equal, which walks the length of readNow and would run
    // past a shorter cached list, such as the empty one at the start.
    if (paramsCompared.revision != shownRevision || paramsCompared.normalised.size() != readNow.size()
        || ! std::equal (readNow.begin(), readNow.end(), paramsCompared.normalised.begin(),
                         [] (float a, float b) { return juce::exactlyEqual (a, b); }))
    {
        // Compared as read, so that a value the host moves meanwhile counts as a change next time.
        paramsCompared.differs = ParamValueIO::differsFrom (parameters, readNow, shownPage.params);
        // Swapping hands the old buffer back to readNow, so repeated calls can reuse its storage.
        paramsCompared.normalised.swap (readNow);
        paramsCompared.revision = shownRevision;
    }

    return paramsCompared.differs;
}

void PresetBank::replacePages (PresetSlots newPages, int activePage)
{
    slots = std::move (newPages);
    active = isPage (activePage) ? activePage : -1;
}

void PresetBank::setPage (int page, std::optional<Preset> preset)
{
    if (isPage (page))
        slots[(std::size_t) page] = std::move (preset);
}

void PresetBank::emptyPage (int page)
{
    if (! isPage (page))
        return;

    slots[(std::size_t) page].reset();

    if (page == active)
    {
        // The parameters are left alone here; their present values become part of the new
        // baseline.
        controller.restoreState (StateTree::blankPageState());
        markActivePageShown();
    }
}

void PresetBank::revertActivePage()
{
    // A copy: restoring the engines re-takes the snapshot below.
    const auto snapshot = shownPage;

    TovrelState state;
    state.drawings = snapshot.drawings;
    state.sequences = snapshot.sequences;
    controller.restoreState (std::move (state));
    ParamValueIO::apply (parameters, snapshot.params);
    markActivePageShown();
}

void PresetBank::storeSlot (int page)
{
    // Page indices can come from files and host state: anything outside the bank is ignored.
    if (! isPage (page))
        return;

    slots[(std::size_t) page] = currentSetup();

    // The page just stored becomes the baseline, so isActivePageModified turns false until
    // something changes again.
    if (page == active)
        setShownPage (*slots[(std::size_t) page]);
}

void PresetBank::leaveActivePage()
{
    if (! isPage (active))
        return;

    if (activePageWorthKeeping())
        storeSlot (active);
    else
        slots[(std::size_t) active].reset();
}

void PresetBank::copyPage (int from, int to)
{
    if (! isPage (from) || ! isPage (to) || from == to)
        return;

    // Done before the copy so that copying from the active page takes its live setup and not an
    // older slot. If that page is not worth keeping, its slot is emptied and the target becomes
    // empty too.
    leaveActivePage();
    slots[(std::size_t) to] = slots[(std::size_t) from];

    if (to == active)
        showPage (to);

    if (onChange)
        onChange();
}

bool PresetBank::goToPage (int page)
{
    if (! isPage (page) || page == active)
        return false;

    // Must run while active still names the old page, since it stores into or empties that slot.
    leaveActivePage();
    active = page;
    showPage (page);

    if (onChange)
        onChange();

    return true;
}

void PresetBank::showPage (int page)
{
    if (isPage (page) && slots[(std::size_t) page].has_value())
    {
        const auto copy = *slots[(std::size_t) page];
        TovrelState state;
        state.drawings = copy.drawings;
        state.sequences = copy.sequences;
        controller.restoreState (state);
        ParamValueIO::apply (parameters, copy.params);
    }
    else
    {
        // An empty page resets only the drawings and sequences; the parameters carry over from the
        // page before.
        controller.restoreState (StateTree::blankPageState());
    }

    markActivePageShown();
}

bool PresetBank::activePageWorthKeeping() const
{
    if (holdsDrawing (controller.getDrawingState().drawings))
        return true;

    // A page stored without a drawing stays stored even when nothing changed. One stored with a
    // drawing that has since been erased passes this test by and is kept only if a parameter
    // differs.
    if (isPage (active) && slots[(std::size_t) active].has_value()
        && ! holdsDrawing (slots[(std::size_t) active]->drawings))
        return true;

    return shownParamsDiffer();
}

bool PresetBank::isActivePageModified() const
{
    if (! isPage (active))
        return false;

    return shownDrawingsDiffer() || shownParamsDiffer();
}
