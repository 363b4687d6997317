/*
 * Builds the tutorial as an ordered list of stops, each holding its text, the ids of the editor
 * parts it concerns and, for some, a task with one line asking for it and one for when it is done.
 * Three helpers build on each other: plainStop fills in the text, taskStop adds the task, and
 * toolStop adds the tool's button, the drawing surface and the engine type. all() joins the pieces
 * in an order that depends on the engine's current type, and picks the wording of two stops by
 * host. Nothing is stored between calls, so a changed context needs a new list.
 */
#include "TourStops.h"

namespace TourStops
{
namespace
{
// Sets three fields and leaves the rest as Stop initialises them. A stop made here alone asks
// nothing of the user, as neither a task nor its two lines are set.
Stop plainStop (const juce::String& partId, const juce::String& title, const juce::String& body)
{
    Stop stop;
    stop.partId = partId;
    stop.title = title;
    stop.body = body;
    return stop;
}

// The task and the two lines belong together: tryLine asks for the very action that the task
// stands for, and doneLine speaks as if it has just happened. Change one and the other two need
// checking.
Stop taskStop (const juce::String& partId, const juce::String& title, const juce::String& body, Task task,
               const juce::String& tryLine, const juce::String& doneLine)
{
    auto stop = plainStop (partId, title, body);
    stop.task = task;
    stop.tryLine = tryLine;
    stop.doneLine = doneLine;
    return stop;
}

Stop welcome()
{
    return plainStop ({}, "Welcome to tovreLFO",
                      "Draw a movement and tovreLFO loops it, moving the parameters you map it to. This tutorial walks "
                      "you through the plugin. Next or the arrow keys move on, Esc leaves.");
}

Stop engines()
{
    // The body covers the right-click menu as well, but the task is just the click on another
    // number, as tryLine says.
    return taskStop ("tour.engines", "Engines",
                     "Four engines, each with a drawing and a colour of its own. Click a number to edit that engine. "
                     "Right-click one to switch it Off or Solo, Hide it or Copy it to another.",
                     Task::switchEngine, "Try it: click another engine's number.", "That engine is yours to draw on now.");
}

// Asks for the type the user is not on.
Stop switchType (TovrelMode from)
{
    // An LFO engine is asked to become a Tovrel; any other value is asked to become an LFO. The
    // test picks both lines below, so the request and the confirmation can't name different types.
    const bool toTovrel = from == TovrelMode::lfo;
    auto stop = taskStop ("tour.engines", "Tovrel or LFO",
                          "Every engine is a Tovrel, an XY gesture that loops just as you drew it, or an LFO, one cycle "
                          "of a wave that repeats. Right-click an engine's number to switch its Type: each engine keeps "
                          "both drawings, so switching back loses nothing.",
                          Task::switchType,
                          toTovrel ? "Try it: right-click this engine's number and pick Tovrel."
                                   : "Try it: right-click this engine's number and pick LFO.",
                          toTovrel ? "Now it's a Tovrel. Next: its tools." : "Now it's an LFO. Next: its tools.");
    // The stop names two parts: the engine numbers, where the click goes, and the drawing surface,
    // which taskStop has no argument for. Both done lines end in "Next: its tools", which holds
    // only while all() puts the other type's tool stops straight after this one.
    stop.surfacePart = "tour.surface";
    return stop;
}

Stop diceAndMorph()
{
    // The body speaks of either Type and of the select tool, so it relies on coming after both
    // sets of tool stops.
    auto stop = taskStop ("tour.dice", "Dice and Morph",
                          "On either Type, the Dice rolls a new drawing in the selected style; drag up for a wilder "
                          "roll. Morph makes a variation of the drawing you have, or use the select tool and change "
                          "just the highlighted area. Cmd-Z undoes either.",
                          Task::changeDrawing, "Try it: click the Dice.", "A fresh drawing. Roll again, or undo it.");
    // The stop as a whole is about the Dice and Morph group, while the press asked for is on the
    // Dice alone, hence a narrower id than the one above.
    stop.pressPart = "tour.dice.roll";
    stop.surfacePart = "tour.surface";
    return stop;
}

Stop timing()
{
    auto stop = plainStop ("tour.timing", "Timing",
                           "Mode sets the loop's speed. Free plays it at its own Rate, in loops per second; Sync "
                           "follows the host's tempo, one loop per Loop Length, in bars. Engine Loop, beside them, "
                           "picks the part of the drawing that plays: drag its ends and watch the playhead above.");
    // Set although there is no task here, because the text sends the user's eye to the playhead on
    // the drawing surface.
    stop.surfacePart = "tour.surface";
    return stop;
}

Stop retrigger()
{
    return plainStop ("tour.retrigger", "Retrigger",
                      "Start the engines via the transport, a click on Trigger or the MIDI notes coming in. Restart "
                      "starts them over; Hold holds them while the note or button is down.");
}

Stop lanes (bool inLiveOrMax)
{
    // Completes a sentence begun below: "turns an engine's movement into" is followed by "a
    // parameter's." or "a MIDI CC." Each variant must therefore start in lower case and end with a
    // full stop, with no space after it, since the next piece brings its own. The type is spelled
    // out because two bare literals would give a char pointer, which can't be joined to another
    // literal with +.
    const juce::String middle = inLiveOrMax
                                    ? "a parameter's. Eng picks the engine, Source reads its X, Y or X&Y, and Map "
                                      "links the lane to a parameter in Live."
                                    : "a MIDI CC. Eng picks the engine, Source reads its X, Y or X&Y, and Ch and CC "
                                      "set the channel and CC number it sends on.";

    return plainStop ("tour.lanes", "Lanes",
                      "Each of the four lanes turns an engine's movement into " + middle
                          + " Min and Max set the range, Amount how much of it is used. Clock, Direction and Smooth "
                            "change how the lane plays.");
}

Stop mapping (bool inLiveOrMax)
{
    // Outside Live or Max the mapping is done in the host or in whatever receives the CC, so this
    // variant explains and sets no task. Both branches give exactly one stop, which keeps the
    // length of the tour the same.
    if (! inLiveOrMax)
        return plainStop ("tour.lanes.mapping", "Mapping",
                          "Each lane sends its CC on its Channel to what comes after tovreLFO. Give it the CC the "
                          "parameter listens to, or use your host's MIDI learn on the parameter with the other lanes "
                          "switched off. Split adds a second CC, for a host whose modulators only go one way, such as "
                          "Bitwig's.");

    auto stop = taskStop ("tour.lanes.mapping", "Mapping",
                          "Click a lane's Map, then click any parameter in Live: the lane moves it from then on, and "
                          "the button shows its name. + maps up to 8 parameters to one lane, each with a range of its "
                          "own; x unmaps them all.",
                          Task::mapParameter, "Try it: click lane 1's Map, then any parameter in Live.",
                          "Mapped: that parameter follows the lane now.");
    // The text asks for lane 1's Map in particular, so the press part is the first lane's and not
    // the whole mapping area.
    stop.pressPart = "tour.lanes.mapping.first";
    return stop;
}

Stop presetsAndPages()
{
    // The counts in this text, 96 presets and 8 pages, are plain words and not read from anywhere,
    // so they have to be edited by hand when the numbers change.
    return plainStop ("tour.presets", "Presets and pages",
                      "Presets loads a drawing into the engine you're editing: 96 come with tovreLFO, and Save adds "
                      "your own. The numbers 1 to 8 are pages, each a whole setup. Click one to go to it; Shift-click "
                      "to copy the page you're on onto it.");
}

Stop thatsTheTutorial()
{
    return plainStop ("tour.logo", "That's the tutorial",
                      "Take it again from this logo's menu, where the Manual is too. The keyboard glyph in the header "
                      "lists every shortcut, and every tool's tooltip names its key.");
}
} // namespace

// The task comes last here, after the two lines, whereas taskStop takes it before them. All tool
// stops share the toolbar as their part and the drawing surface as their surface; pressPart is
// what tells the tools apart.
Stop toolStop (TovrelMode mode, const juce::String& pressPart, const juce::String& title, const juce::String& body,
               const juce::String& tryLine, const juce::String& doneLine, Task task)
{
    auto stop = taskStop ("tour.tools", title, body, task, tryLine, doneLine);
    stop.pressPart = pressPart;
    stop.surfacePart = "tour.surface";
    // Section and mode both follow from the one argument, so a stop can't be listed under one type
    // while asking for the other.
    stop.section = mode == TovrelMode::lfo ? lfoSection : tovrelSection;
    stop.mode = mode;
    return stop;
}

std::vector<Stop> lfoTools()
{
    constexpr auto lfo = TovrelMode::lfo;

    // The order is the order of the tour. The Pencil must stay first, since its text is what
    // introduces the LFO and its single repeating cycle; the later stops take that as known.
    // Templates is the one stop with the changeDrawing task, because a wave picked from a menu is
    // not drawn with a tool.
    return {
        toolStop (lfo, "tour.tools.draw", "Pencil",
                  "This engine is an LFO: one cycle of a wave, drawn left to right, that repeats. The Pencil draws it "
                  "freehand; Alt-drag draws a straight ramp, and a double-click adds a point.",
                  "Try it: with the Pencil, draw a wave across the editor.", "That's your wave, playing now.",
                  Task::drawWithTool),
        toolStop (lfo, "tour.tools.step", "Step",
                  "Step sets flat levels, one column per Grid line or as many as its menu's Steps. A drag fills every "
                  "column it crosses; the menu's shapes, from Ramp to Random, stamp a run of steps at once.",
                  "Try it: pick Step and drag across the editor.", "Steps. Its menu holds the shapes.", Task::drawWithTool),
        toolStop (lfo, "tour.tools.points", "Points and curves",
                  "Points moves the wave's breakpoints: drag one, double-click to add one, right-click to delete it. "
                  "Alt-drag a segment to bend it into a curve; Alt-double-click straightens it again.",
                  "Try it: pick Points and Alt-drag a segment.", "Curved. Alt-double-click straightens it.",
                  Task::drawWithTool),
        toolStop (lfo, "tour.tools.templates", "Templates",
                  "Templates holds ready-made waves to start from: sine, saw, square, S&H, a sidechain pump, a "
                  "heartbeat and more.",
                  "Try it: open Templates and pick a wave.", "A fresh wave. Edit it as you like.", Task::changeDrawing),
        toolStop (lfo, "tour.tools.select", "Select and Edit",
                  "Select boxes or loops breakpoints to move, scale or tilt them. Edit flips them, Straighten Curves "
                  "flattens their bends and Simplify keeps as few points as still trace the same line.",
                  "Try it: pick Select, box some points and drag them.", "Moved. Edit works on them too.",
                  Task::drawWithTool),
        toolStop (lfo, "tour.tools.mirror", "Mirror and Grid",
                  "Mirror keeps the wave symmetric: whatever you draw on one half, the other half mirrors. Grid draws "
                  "lines across the editor. With Snap on, in the Grid menu, the points you place and the waves you "
                  "draw line up with them.",
                  "Try it: turn Mirror on and draw on one half.", "Both halves match.", Task::drawWithTool),
    };
}

std::vector<Stop> tovrelTools()
{
    constexpr auto tovrel = TovrelMode::tovrel;

    // Two stops name the Draw button, first for freehand strokes and then for lines and bends, so
    // pressPart does not identify a stop on its own. Several ids also occur in the LFO list, where
    // mode tells them apart. Edit has the changeDrawing task because it acts through its menu and
    // not by a drag on the pad.
    return {
        toolStop (tovrel, "tour.tools.draw", "Draw",
                  "This engine is a Tovrel: it plays back exactly as you drew it, speed and pauses included, then "
                  "loops. Across is X, up is Y. Each drag adds a stroke; a double-click clears the pad.",
                  "Try it: with Draw, drag across the pad.", "That's your tovrel, looping now.", Task::drawWithTool),
        toolStop (tovrel, "tour.tools.draw", "Lines and bends",
                  "With Draw, Alt-drag lays a straight line. Hover a straight line's middle and Alt-drag the diamond "
                  "there to bend it; drag a free end or a corner to move it. Cursor, beside Draw, moves the output "
                  "without drawing.",
                  "Try it: Alt-drag a straight line, then bend it.", "A line. Alt-drag its middle to bend it.",
                  Task::drawWithTool),
        toolStop (tovrel, "tour.tools.erase", "Erase",
                  "Erase rubs out whatever it passes over, cutting a stroke where it crosses it. Click it again, or "
                  "right-click it, for a Small, Medium or Large brush.",
                  "Try it: pick Erase and rub out part of the drawing.", "Rubbed out. Cmd-Z brings it back.",
                  Task::drawWithTool),
        toolStop (tovrel, "tour.tools.shape", "Shapes",
                  "Shape opens 46 shapes, from a circle to a Lissajous. A dotted outline of the shape follows the "
                  "pointer over the pad: click to stamp it there, or drag to make it bigger. Each shape plays once "
                  "per loop, at a steady speed.",
                  "Try it: pick a shape, then click the pad.", "Stamped. Drag instead of clicking to make the next one bigger.",
                  Task::drawWithTool),
        toolStop (tovrel, "tour.tools.select", "Select",
                  "Select picks out part of the drawing: drag a box round it, or click Select again to draw a loop. "
                  "Drag inside the box to move it, a corner to resize it, or the circle above the box to rotate it. "
                  "Hold Shift to select from any tool.",
                  "Try it: pick Select, box part of the drawing and drag it.", "Moved. Delete removes a selection.",
                  Task::drawWithTool),
        toolStop (tovrel, "tour.tools.edit", "Edit",
                  "Edit acts on the selection, or on the whole drawing: Flip, Reverse (it plays backwards), Even "
                  "Speed and Smooth, each one undo. Show all, at its foot, edits every engine at once. The bin "
                  "clears the drawing.",
                  "Try it: open Edit and pick Flip Vertical.", "Flipped. Cmd-Z undoes it.", Task::changeDrawing),
        toolStop (tovrel, "tour.tools.mirror", "Mirror and Grid",
                  "Mirror copies what you draw across the pad's middle: Left/Right, Top/Bottom or both. Grid sets the "
                  "lines on the pad, and Snap lands lines, shapes and moves on them.",
                  "Try it: turn Mirror on and draw on the pad.", "Mirrored as you drew.", Task::drawWithTool),
    };
}

std::vector<Stop> all (const Context& context)
{
    // Any value but LFO counts as Tovrel.
    const auto mode = context.mode == TovrelMode::lfo ? TovrelMode::lfo : TovrelMode::tovrel;
    // The type the user is on comes first, so the opening tool stops describe the engine as it
    // stands. The other list follows the switch, when its "This engine is" wording has become
    // true.
    auto first = mode == TovrelMode::lfo ? lfoTools() : tovrelTools();
    auto second = mode == TovrelMode::lfo ? tovrelTools() : lfoTools();

    std::vector<Stop> stops;
    // 2 opening stops, 7 Tovrel and 6 LFO tools, the switch and 7 closing stops make 23, whichever
    // type comes first. It only saves reallocation: a further stop would still fit, but the number
    // should follow.
    stops.reserve (23);
    stops.push_back (welcome());
    stops.push_back (engines());
    stops.insert (stops.end(), first.begin(), first.end());
    // Takes the type the tour starts on and asks for the opposite one. Starting from Tovrel this
    // is the 10th stop, after 2 + 7; starting from LFO it is the 9th, after 2 + 6. It has to stand
    // between the two lists, or the second would describe tools the engine isn't showing.
    stops.push_back (switchType (mode));
    stops.insert (stops.end(), second.begin(), second.end());
    stops.push_back (diceAndMorph());
    stops.push_back (timing());
    stops.push_back (retrigger());
    // Lanes comes before mapping because it explains what a lane is and what it sends. Both take
    // the same flag, so the two never describe different hosts.
    stops.push_back (lanes (context.inLiveOrMax));
    stops.push_back (mapping (context.inLiveOrMax));
    stops.push_back (presetsAndPages());
    stops.push_back (thatsTheTutorial());
    return stops;
}
} // namespace TourStops
