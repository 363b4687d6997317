#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The one-line strip under the engine card's canvas that shows the active tool's hint or, for a
// while, a note the editor posts: words, with the modifier and letter keys drawn as small key caps
// before them. Segments that do not fit are left out whole from the end; the first always shows,
// its text shortened. Owned by the engine card; message thread.
class KeycapHint final : public juce::Component
{
public:
    // One piece of the line: key caps, then words.
    struct Segment
    {
        juce::StringArray keys;
        juce::String text;
        bool secondary = false; // drawn in the quieter text colour

        bool operator== (const Segment&) const = default;
    };

    // The keys the painter draws as symbols; any other key is drawn and spoken as its own text.
    static juce::String option() { return juce::CharPointer_UTF8 ("\xe2\x8c\xa5"); }    // ⌥
    static juce::String command() { return juce::CharPointer_UTF8 ("\xe2\x8c\x98"); }   // ⌘
    static juce::String shift() { return juce::CharPointer_UTF8 ("\xe2\x87\xa7"); }     // ⇧
    static juce::String deleteKey() { return juce::CharPointer_UTF8 ("\xe2\x8c\xab"); } // ⌫
    static juce::String escape() { return "esc"; }

    KeycapHint();
    ~KeycapHint() override;

    // Stores the line; its spoken form becomes the title, and only a changed title repaints.
    void setLine (std::vector<Segment> newLine);
    // Keys as words (Option, Command, Shift, Delete, Esc), then the text; segments joined by ". ".
    static juce::String spokenLine (const std::vector<Segment>& segments);
    const std::vector<Segment>& getLine() const noexcept { return line; }

    // A segment's drawn width: its caps with their spacing, then its text.
    static float segmentWidth (const Segment& segment);
    // How many segments from the front fit in `width` with their 10 px gaps; at least one.
    static size_t fittedCount (const std::vector<Segment>& segments, float width);

    void paint (juce::Graphics& g) override;

private:
    std::vector<Segment> line;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeycapHint)
};
