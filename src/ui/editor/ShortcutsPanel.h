#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The overlay that lists every keyboard shortcut and mouse gesture of the plug-in, on two tabs,
// in a card centred over the dimmed editor. The editor owns one, adds it hidden and opens it; it
// closes itself on Esc, its Close button and a click outside the card, then calls onClose.
// Message thread.
class ShortcutsPanel final : public juce::Component
{
public:
    struct Entry
    {
        juce::String keys;
        juce::String action;

        bool operator== (const Entry&) const = default;
    };

    struct Section
    {
        juce::String title;
        std::vector<Entry> entries;

        bool operator== (const Section&) const = default;
    };

    // The two pages, built once on first use and kept for the life of the process; panels hold
    // pointers to them.
    static const std::vector<Section>& keyboardSections();
    static const std::vector<Section>& gestureSections();

    // One page of sections, as tall as its rows; the viewport scrolls it.
    class Page final : public juce::Component
    {
    public:
        Page() = default;
        ~Page() override = default;

        void paint (juce::Graphics& g) override;

        // 0 with no table; else the widest key text of the table, plus 4.
        int keyColumnWidth() const;

        // The height of `text` in the row font, wrapped by word into `width` px, rounded up.
        static int wrappedTextHeight (const juce::String& text, int width);

        const std::vector<Section>* sections = nullptr;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
    };

    // Tells the panel of every scroll, so the fades over the list follow.
    class ListViewport final : public juce::Viewport
    {
    public:
        ListViewport() = default;
        ~ListViewport() override = default;

        void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;

        std::function<void()> onVisibleAreaChanged;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListViewport)
    };

    ShortcutsPanel();
    ~ShortcutsPanel() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // Sizes the page to the viewport's visible width and to its rows' height (at least the
    // viewport's height).
    void fitPageToViewport();

    // The centred card, in panel pixels.
    juce::Rectangle<int> cardBounds() const;

    // Called after the panel has hidden itself.
    std::function<void()> onClose;

    juce::TextButton keyboardTab { "Keyboard" };
    juce::TextButton gesturesTab { "Mouse & gestures" };
    ListViewport listViewport;
    Page page;
    juce::TextButton closeButton { "Close" };

private:
    void showTable (const std::vector<Section>& table, juce::TextButton& tab);
    void close();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShortcutsPanel)
};
