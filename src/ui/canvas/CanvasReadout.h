#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The small right-aligned readout beside the engine card's canvas: X and Y of a Tovrel engine, or
// the loop position and output of an LFO engine, as 0..127 numbers. The active canvas fills a
// Reading; the card stores it here only when it differs from the one shown, and repaints. Owned
// by the engine card; message thread.
class CanvasReadout final : public juce::Component
{
public:
    struct Reading
    {
        int kind = 0;         // 0: X and Y of a Tovrel engine; 1: position and value of an LFO engine
        bool valid = false;   // false shows "-" for every number
        int x = 0;            // 0..127
        int y = 0;            // 0..127
        int bar = 1;          // counted from 1
        int beat = 1;         // counted from 1
        int sixteenth = 0;    // counted from 1; 0 = not shown
        int degrees = -1;     // 0..359; -1 shows bar and beat instead
        int value = 0;        // 0..127
        juce::Colour colour;  // the active engine's

        bool operator== (const Reading&) const = default;

        // kind as given, nothing to show yet, in the colour of the engine (clamped to 0..3).
        static Reading fresh (int kind, int engine);
    };

    struct Run
    {
        juce::String text;
        bool isValue = false;

        bool operator== (const Run&) const = default;
    };

    CanvasReadout();
    ~CanvasReadout() override;

    // The label and value texts, padded as they are shown: label, value, label, value.
    static std::array<Run, 4> runsOf (const Reading& reading);

    // Stores a reading that differs from the one shown and repaints the runs that changed; true
    // when it did.
    bool show (const Reading& reading);
    const Reading& getReading() const noexcept { return reading; }

    void paint (juce::Graphics& g) override;

private:
    struct Placed
    {
        Run run;
        juce::Rectangle<float> area;
        juce::Colour colour;
    };

    std::array<Placed, 4> placedRuns (const Reading& r) const;
    juce::Rectangle<int> inkArea (const Placed& p) const;

    // The runs of the reading shown, as last placed: a playing canvas shows a new reading on every
    // frame, and each was placed for the change and again for the paint. Placed again when the
    // reading, the size or the skin's dim text differs.
    const std::array<Placed, 4>& placedShown() const;

    Reading reading;

    struct PlacedKey
    {
        bool known = false;
        Reading reading;
        int width = 0, height = 0;
        juce::Colour dim;
    };
    mutable PlacedKey placedKey;
    mutable std::array<Placed, 4> placedNow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CanvasReadout)
};
