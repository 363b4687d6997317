#include "PluginProcessor.h"

#include "SkinLink.h"
#include "model/DiceGenerator.h"
#include "model/ShapeSnapshot.h"
#include "model/TovrelState.h"
#include "model/WaveShape.h"
#include "params/LoopSampleCount.h"
#include "params/ParamIDs.h"
#include "platform/HostDetect.h"

#include <algorithm>
#include <cmath>

namespace
{
// The first block after prepareToPlay makes the host's buffer hold this much beyond the lanes' own
// room, for the host's events that share the buffer with the lanes' CC: the device link keeps up
// to MapTargetNames::keptEventBytes of them when it rebuilds the input, and the rest is margin.
constexpr int hostEventRoom = 18720;
static_assert (hostEventRoom >= MapTargetNames::keptEventBytes);

// Inside Live each lane has its fixed pair of controllers: the value on 102 + lane, the polarity
// on 106 + lane.
constexpr int liveValueCc = 102;
constexpr int livePolarityCc = 106;

// Retired snapshots are freed, slot edits sent and the skin reported at this interval.
constexpr int timerIntervalMs = 100;

// Only the starting drawings of a new instance are truly random. Each thread keeps its own
// generator, seeded randomly when it first asks, so two instances made one after the other differ.
juce::Random& threadRandom()
{
    thread_local juce::Random random;
    return random;
}

std::optional<std::int64_t>& startingSeedForTests()
{
    static std::optional<std::int64_t> seed;
    return seed;
}

// The generator the starting drawings come from: the thread's own, or one started afresh from the
// tests' seed for every instance.
juce::Random& startingRandom()
{
    if (const auto seed = startingSeedForTests())
    {
        thread_local juce::Random fixed;
        fixed.setSeed (*seed);
        return fixed;
    }
    return threadRandom();
}
} // namespace

void TovrelLfoProcessor::setStartingSeedForTests (std::optional<std::int64_t> seed) { startingSeedForTests() = seed; }

int TovrelLfoProcessor::startingGestureLength (const EngineSettings& settings)
{
    return LoopSampleCount::of (settings, HostPosition::fallbackTempo, HostPosition::fallbackBeatsPerBar);
}

TovrelLfoProcessor::TovrelLfoProcessor()
    : juce::AudioProcessor (BusesProperties())
    , hostedByLiveOrMax (HostDetect::isLiveOrMax())
    , parameters (*this, nullptr, "PlemetLFO", Params::createParameterLayout())
    , reader (parameters)
    , paramChanges (parameters)
    , controller (liveCursor,
                  [this]
                  {
                      publishSnapshot();
                      saveSource.publish();
                  })
    , presets (parameters, controller)
    , saveSource (hostSession())
{
    for (int e = 0; e < ControlEngine::numEngines; ++e)
    {
        if (auto* mode = parameters.getParameter (ParamIDs::lane (e, "mode")))
        {
            mode->setValueNotifyingHost (mode->convertTo0to1 (static_cast<float> (Params::startingTovrelMode (e))));
        }
    }

    auto store = Params::tovrelModeStore (parameters);
    controller.setModeStore (std::move (store.getter), std::move (store.setter));
    slotEditParam = parameters.getParameter (ParamIDs::slotEdit);
    skinReportParam = parameters.getParameter (ParamIDs::skinReport);

    if (HostDetect::isLiveOrMax())
        SkinLink::applySaved();

    const auto n = startingGestureLength (reader.read());
    auto state = TovrelState::makeDefault();

    auto& random = startingRandom();
    for (auto& drawing : state.drawings)
    {
        drawing.gesture = DiceGenerator::rollStartingCurve (random.nextInt64(), n);
        drawing.wave = WaveShape::makeStartingWave (random.nextInt64());
    }

    controller.restoreState (std::move (state));
    presets.getBank().markActivePageShown();

    // Installed only now, so that building the instance reports no change to the host.
    presets.getBank().onChange = [this] { notifyHostOfStateChange(); };
    controller.setHostDirtyCallback ([this] { notifyHostOfStateChange(); });

    startTimer (timerIntervalMs);
}

TovrelLfoProcessor::~TovrelLfoProcessor()
{
    // No timer callback may run while the members go.
    stopTimer();
    takeReportFromAnotherThread (false);
}

const juce::String TovrelLfoProcessor::getName() const { return "tovreLFO"; }

void TovrelLfoProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    midiRoom = engine.prepare (sampleRate, maximumBlockSize);
    growMidiBuffer.store (true);
}

void TovrelLfoProcessor::releaseResources() {}

void TovrelLfoProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    audio.clear();

    // Once after each prepareToPlay, so the lanes' events never make the host's buffer grow later.
    // The framework enlarges the storage only when it is smaller than asked.
    // A plain load first: the exchange is a locked instruction, and nearly every block finds false.
    if (growMidiBuffer.load (std::memory_order_relaxed) && growMidiBuffer.exchange (false))
        midi.ensureSize (static_cast<size_t> (midiRoom) + hostEventRoom);

    // The device's system-exclusive replies leave the input before anything else reads it.
    if (! midi.isEmpty())
        mapTargets.consume (midi);

    // A new snapshot takes a new settings number too, so that nothing the engine kept can outlive
    // it even at the address of an older one.
    if (const auto* taken = snapshots.hasPending() ? snapshots.takePending() : nullptr)
    {
        engine.currentSnapshot = taken;
        ++blockSettingsVersion;
    }

    if (engine.currentSnapshot == nullptr)
        return;

    // The parameters are read and converted, with Live's fixed CCs, again only after one of them
    // changed.
    if (paramChanges.take() || ! blockSettingsValid)
    {
        blockSettings = Params::Reader::convert (reader.readRaw());
        blockSettingsValid = true;
        ++blockSettingsVersion;

        if (hostedByLiveOrMax)
        {
            for (int i = 0; i < ControlEngine::numLanes; ++i)
            {
                auto& lane = blockSettings.lanes[static_cast<std::size_t> (i)];
                lane.cc = liveValueCc + i;
                lane.splitCc = -1;
                lane.polarityCc = livePolarityCc + i;
            }
        }
    }

    if (const auto mask = controller.getAudibleMask(); mask != blockSettings.audibleMask)
    {
        blockSettings.audibleMask = mask;
        ++blockSettingsVersion;
    }

    // The engine keeps what it derives from the settings while their number stays the same.
    engine.processBlock (*engine.currentSnapshot, blockSettings, HostPosition::fromPlayHead (getPlayHead()),
                         liveCursor, midi, audio.getNumSamples(), blockSettingsVersion);
}

void TovrelLfoProcessor::processBlockBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    audio.clear();
    mapTargets.consume (midi);
    engine.processBypassed (midi);
}

double TovrelLfoProcessor::getTailLengthSeconds() const { return 0.0; }
bool TovrelLfoProcessor::acceptsMidi() const { return true; }
bool TovrelLfoProcessor::producesMidi() const { return true; }
bool TovrelLfoProcessor::isMidiEffect() const { return true; }
bool TovrelLfoProcessor::hasEditor() const { return true; }
int TovrelLfoProcessor::getNumPrograms() { return 1; }
int TovrelLfoProcessor::getCurrentProgram() { return 0; }
void TovrelLfoProcessor::setCurrentProgram (int) {}
const juce::String TovrelLfoProcessor::getProgramName (int) { return "Default"; }
void TovrelLfoProcessor::changeProgramName (int, const juce::String&) {}

void TovrelLfoProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Hosts save on the message thread, but the framework's VST3 client on Linux runs a message
    // thread of its own until the host's run loop attaches, so the host's thread may be another.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        saveAwayFromMessageThread (destData);
        return;
    }

    if (hostedByLiveOrMax)
    {
        HostState::saveCompact (hostSession(), compactCache, destData);
        takeReportFromAnotherThread (false);
        saveReport = compactCache.getReport();
    }
    else
        HostState::saveBinaryXml (hostSession(), destData);
}

void TovrelLfoProcessor::saveAwayFromMessageThread (juce::MemoryBlock& destData)
{
    const auto xml = saveSource.buildTree().createXml();

    if (xml == nullptr) // only an invalid tree has no XML, and the state tree always has a root
        return;

    if (! hostedByLiveOrMax)
    {
        HostState::writeBinaryXml (*xml, destData);
        return;
    }

    auto encoded = CompactState::encode (*xml);
    destData = std::move (encoded.blob);
    delete reportFromAnotherThread.exchange (new CompactState::Report (encoded.report));
}

void TovrelLfoProcessor::takeReportFromAnotherThread (bool keep) const
{
    // Whoever exchanges a report out owns it; the message thread never reads one in place.
    const std::unique_ptr<CompactState::Report> report { reportFromAnotherThread.exchange (nullptr) };

    if (keep && report != nullptr)
        saveReport = *report;
}

void TovrelLfoProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // One capture of the whole restored setup rather than one per part.
    const SaveSource::Hold hold (saveSource);
    HostState::restore (hostSession(), data, sizeInBytes);
}

bool TovrelLfoProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.inputBuses.isEmpty() && layouts.outputBuses.isEmpty();
}

void TovrelLfoProcessor::timerCallback()
{
    snapshots.collectGarbage();
    saveSource.collectGarbage();

    if (slotEditParam != nullptr)
        slotEdits.pump (*slotEditParam);

    reportSkin();
}

EditorServices::LiveValues TovrelLfoProcessor::readLiveValues() const noexcept
{
    LiveValues live;

    for (size_t k = 0; k < engine.lanes.size(); ++k)
    {
        live.lanePositions[k] = engine.lanes[k].lanePosition.load (std::memory_order_relaxed);
        live.laneOutputValid[k] = engine.lanes[k].displayValid.load (std::memory_order_relaxed);
        live.laneOutputs[k] = engine.lanes[k].publishedOutput.load (std::memory_order_relaxed);
        live.laneOutputX[k] = engine.lanes[k].displayX.load (std::memory_order_relaxed);
        live.laneOutputY[k] = engine.lanes[k].displayY.load (std::memory_order_relaxed);
        live.laneSteps[k] = engine.lanes[k].currentStep.load (std::memory_order_relaxed);
    }

    live.displayPosition = engine.displayClock.publishedPosition.load (std::memory_order_relaxed);
    live.tempoBpm = engine.tempoBpm.load (std::memory_order_relaxed);
    live.beatsPerBar = engine.beatsPerBar.load (std::memory_order_relaxed);
    return live;
}

MapSlot TovrelLfoProcessor::getMapSlot (int lane, int slot) const
{
    return mapTargets.getSlotReports().read (lane, slot);
}

CompactState::Report TovrelLfoProcessor::readSaveReport() const
{
    takeReportFromAnotherThread (true);
    return saveReport;
}

bool TovrelLfoProcessor::readMapTarget (int lane, MapTargetNames::Report& report) const
{
    return mapTargets.read (lane, report);
}

bool TovrelLfoProcessor::isSlotEditPending (int lane, int slot, SlotEditField field) const
{
    return slotEdits.isPending (lane, slot, field);
}

void TovrelLfoProcessor::requestSlotEdit (const SlotEdit& edit)
{
    slotEdits.request (edit);

    if (slotEditParam != nullptr)
        slotEdits.pump (*slotEditParam);
}

void TovrelLfoProcessor::reportSkin()
{
    if (skinReportParam == nullptr || ! HostDetect::isLiveOrMax())
        return;

    const auto target = SkinLink::lightSkinActive() ? 1.0f : 0.0f;

    if (! juce::exactlyEqual (skinReportParam->getValue(), target))
        skinReportParam->setValueNotifyingHost (target);
}

void TovrelLfoProcessor::notifyHostOfStateChange()
{
    saveSource.publish();
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

void TovrelLfoProcessor::publishSnapshot()
{
    snapshots.publish (ShapeSnapshot::fromState (controller.getDrawingState(), controller.getActiveIndex()));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TovrelLfoProcessor();
}
