#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The routing checks of the lanes card: whether a lane's CC or split CC clashes with what another
// lane sends on the same channel, or lands on a channel mode message, and the words its tooltips
// use for it. Pure functions of the four lanes' routing, so the card only writes what they say.
// Message thread (they build strings).
namespace LaneRouting
{
// What one lane sends, as its row shows it.
struct Route
{
    bool on = false;
    int channel = 1;
    int cc = 0;
    int split = -1; // -1 is Off

    bool operator== (const Route&) const = default;
};

using Routes = std::array<Route, 4>;

// The number a lane's split box shows for Off.
inline constexpr int splitOff = -1;

// The name of a controller number, or an empty text for numbers without one.
juce::String ccName (int cc);

// " Lane 3 already sends CC 7 on channel 1." or " Lanes 2, 4 already send ...".
juce::String clashText (const juce::StringArray& lanes, int cc, int channel);

// The sentence that warns of a channel mode message (CC 120 to 127), naming it.
juce::String channelModeText (int cc);

// The numbers (1..4) of the other lanes that are on and send controller `cc` on `channel`,
// counting a lane's split CC unless the lanes run inside Live, in lane order.
juce::StringArray otherLanesSending (const Routes& routes, int lane, int channel, int cc, bool liveMapping);

// What a box shows of a clash: whether it warns, and its tooltip.
struct Warning
{
    bool alert = false;
    juce::String tooltip;

    bool operator== (const Warning&) const = default;
};

// The CC box and the split box of `lane`, outside Live (inside it nothing is checked).
Warning ccWarning (const Routes& routes, int lane);
Warning splitWarning (const Routes& routes, int lane);
} // namespace LaneRouting
