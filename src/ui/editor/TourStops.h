#pragma once

#include "model/TovrelMode.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// What the guided tour says and where: the 23 stops in tour order for a host and an active
// engine type, built from fixed texts. A stop names the part of the editor to light by component
// id ("tour." ids the header and the cards give their controls), the card's texts and an optional
// task with its prompt and done line. Pure values; read by GuidedTour on the message thread.
namespace TourStops
{
// Stored as an int; what completes each is the tour's business.
enum class Task : int
{
    none = 0,
    switchEngine = 1,
    changeDrawing = 2,
    drawWithTool = 3,
    switchType = 4,
    mapParameter = 5
};

struct Context
{
    bool inLiveOrMax = false;
    TovrelMode mode = TovrelMode::tovrel; // the active engine's type

    bool operator== (const Context&) const = default;
};

// An empty string means the stop has no such item.
struct Stop
{
    juce::String partId;      // the part to light
    juce::String title;
    juce::String body;
    Task task = Task::none;
    juce::String tryLine;     // shown while the task is pending
    juce::String doneLine;    // shown with a check mark once it is done
    juce::String pressPart;   // the control to press; for drawWithTool a toggle on while its tool is
    juce::String surfacePart; // a second region whose clicks pass through
    juce::String section;     // shown before the step count
    std::optional<TovrelMode> mode; // the engine type the stop needs

    bool operator== (const Stop&) const = default;
};

inline const juce::String tovrelSection { "Tovrel tools" };
inline const juce::String lfoSection { "LFO tools" };

// The whole tour: Welcome, Engines, the tools of the context's type, the switch-type stop, the
// other type's tools, then the seven closing stops. Builds every string anew: the tour calls this
// every tick and compares the result with the list it shows.
std::vector<Stop> all (const Context& context);

// The six LFO and the seven Tovrel tool stops, in tour order.
std::vector<Stop> lfoTools();
std::vector<Stop> tovrelTools();

// One stop of a tool group: it lights the whole tool row and lets the canvas through.
Stop toolStop (TovrelMode mode, const juce::String& pressPart, const juce::String& title, const juce::String& body,
               const juce::String& tryLine, const juce::String& doneLine, Task task);
} // namespace TourStops
