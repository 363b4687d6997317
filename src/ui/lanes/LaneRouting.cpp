/*
 * Builds the alerts and tooltips of the CC and split boxes from the four lanes' routes. Both
 * warning functions pick the lane's route, ask otherLanesSending who else uses the number on that
 * channel, and append clash and channel mode sentences to a base text. Those sentences begin with
 * a space because they follow a finished one. An alert needs the lane itself to be on, while the
 * tooltip is filled either way.
 */
#include "LaneRouting.h"

namespace LaneRouting
{
namespace
{
// Above this a controller number is a channel mode message.
constexpr int lastControllerNumber = 119;

const juce::String splitDescription =
    "Split: Off, or a second CC for bipolar modulation where a host's MIDI modulators only add (e.g. Bitwig's "
    "MIDI modulator). The swing above the lane's centre goes out on its CC, the swing below on this one, each at "
    "Min at the centre and Max at its extreme. Route both to one target, this one with a negative amount. "
    "Dragged or scrolled up from Off it starts on the CC after the lane's (below it where that would be a "
    "channel mode message). Drag below 0, or Alt- or Cmd-click, for Off.";
} // namespace

juce::String ccName (int cc)
{
    switch (cc)
    {
        case 0: return "Bank Select";
        case 1: return "Mod Wheel";
        case 2: return "Breath";
        case 4: return "Foot";
        case 5: return "Portamento Time";
        case 7: return "Volume";
        case 8: return "Balance";
        case 10: return "Pan";
        case 11: return "Expression";
        case 64: return "Sustain";
        case 65: return "Portamento";
        case 71: return "Resonance";
        case 72: return "Release";
        case 73: return "Attack";
        case 74: return "Cutoff / Brightness";
        case 91: return "Reverb";
        case 93: return "Chorus";
        case 120: return "All Sound Off";
        case 121: return "Reset All Controllers";
        case 122: return "Local Control";
        case 123: return "All Notes Off";
        case 124: return "Omni Off";
        case 125: return "Omni On";
        case 126: return "Mono On";
        case 127: return "Poly On";
        default: return {};
    }
}

juce::String clashText (const juce::StringArray& lanes, int cc, int channel)
{
    const bool several = lanes.size() >= 2;
    return juce::String (" Lane") + (several ? "s " : " ") + lanes.joinIntoString (", ") + " already send"
           + (several ? "" : "s") + " CC " + juce::String (cc) + " on channel " + juce::String (channel) + ".";
}

juce::String channelModeText (int cc)
{
    // The dash goes through CharPointer_UTF8 because juce::String takes a plain char literal as
    // ASCII.
    return juce::String (" CC 120") + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x93"))
           + "127 are channel mode messages: an instrument may take them as commands (this one is " + ccName (cc)
           + "), not modulation.";
}

juce::StringArray otherLanesSending (const Routes& routes, int lane, int channel, int cc, bool liveMapping)
{
    juce::StringArray lanes;

    for (int k = 0; k < (int) routes.size(); ++k)
    {
        if (k == lane)
            continue;

        const auto& r = routes[(size_t) k];
        // With lane 1 on CC 1 and split 2 and lane 3 on CC 2, both on and on channel 1, asking for
        // lane index 2 and CC 2 yields "1", but nothing when liveMapping is set. A lane matching
        // by both numbers is listed once.
        const bool sendsIt = r.cc == cc || (! liveMapping && r.split != splitOff && r.split == cc);

        if (r.on && r.channel == channel && sendsIt)
            lanes.add (juce::String (k + 1));
    }

    return lanes;
}

Warning ccWarning (const Routes& routes, int lane)
{
    const auto& r = routes[(size_t) juce::jlimit (0, 3, lane)];
    const auto others = otherLanesSending (routes, lane, r.channel, r.cc, false);
    const bool clash = r.on && ! others.isEmpty();
    const bool modeMessage = r.on && r.cc > lastControllerNumber;

    juce::String tip = "CC: the controller number this lane sends (" + juce::String (r.cc);

    if (const auto name = ccName (r.cc); name.isNotEmpty())
        tip << " = " << name;

    tip << ").";

    // With the split equal to the CC the lane sends a single CC, so the sentence about the upper
    // swing would not hold.
    if (r.split != splitOff && r.split != r.cc)
        tip << " With Split on it carries the swing above the lane's centre.";

    if (clash)
        tip << clashText (others, r.cc, r.channel);

    if (modeMessage)
        tip << channelModeText (r.cc);

    return { clash || modeMessage, tip };
}

Warning splitWarning (const Routes& routes, int lane)
{
    const auto& r = routes[(size_t) juce::jlimit (0, 3, lane)];
    const bool splitOn = r.split != splitOff;
    const bool ownCc = splitOn && r.split == r.cc;
    // A split that repeats the lane's own CC has its own sentence below, and the CC box already
    // names other lanes on that number, so they are not looked up again.
    const auto others = splitOn && ! ownCc ? otherLanesSending (routes, lane, r.channel, r.split, false)
                                           : juce::StringArray();
    const bool clash = r.on && splitOn && (ownCc || ! others.isEmpty());
    // With CC and split both 121 the split box still alerts through ownCc, but the channel mode
    // text is left to the CC box.
    const bool modeMessage = r.on && splitOn && r.split > lastControllerNumber && ! ownCc;

    juce::String tip = splitDescription;

    if (ownCc)
        tip << " It is the lane's own CC, so the lane sends one CC as if Split were Off.";
    else if (clash)
        tip << clashText (others, r.split, r.channel);

    if (modeMessage)
        tip << channelModeText (r.split);

    return { clash || modeMessage, tip };
}
} // namespace LaneRouting
