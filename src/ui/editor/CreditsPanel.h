#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The editor's "about" overlay: the maker's logo, the product and its version, the support link,
// one button per PDF manual carried in the plug-in bundle for this host, and the licence notices,
// in a card centred over the dimmed editor. The editor owns one, adds it hidden and calls open();
// it closes itself on Esc, its Close button and a click outside the card, then calls onClose.
// The manuals are BundleManuals', which the header's logo menu asks too. Message thread; the
// manual lookups read the disk synchronously.
class CreditsPanel final : public juce::Component
{
public:
    // The card's rows, top to bottom. The manuals' rows are empty without manual buttons.
    struct Rows
    {
        juce::Rectangle<int> logo, version, supportHeading, support, manualsHeading, manuals, noticesHeading, notices, close;

        bool operator== (const Rows&) const = default;
    };

    // The maker's support address, shown by the link and opened as "mailto:" + address.
    static constexpr const char* supportAddress = "support@zarovadsp.com";
    static constexpr const char* versionText = "1.0.0";

    CreditsPanel();
    ~CreditsPanel() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // The editor's way in: rebuilds the manual buttons from the disk, puts the notices back at
    // their start, lays out, shows the panel in front and gives it keyboard focus.
    void open();

    // One button per manual of this host's folder, in their sort order.
    void refreshManuals();
    Rows layoutRows() const;
    void paintHeading (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area) const;
    // Recolours the link and the notices from the active palette (after a skin switch).
    void applySkinColours();

    // The centred card, in panel pixels.
    juce::Rectangle<int> cardBounds() const;

    // Opens its address through the system seam rather than the framework's own launch.
    class SupportLink final : public juce::HyperlinkButton
    {
    public:
        // Text and address at construction: the framework's setURL copies an empty post-data
        // block with a null memcpy, which the sanitizers reject.
        SupportLink (const juce::String& linkText, const juce::URL& linkUrl) : juce::HyperlinkButton (linkText, linkUrl) {}

        // Public so that tests can click without a message loop.
        void clicked() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SupportLink)
    };

    std::function<void()> onClose;

    SupportLink supportLink { supportAddress, juce::URL (juce::String ("mailto:") + supportAddress) };
    juce::OwnedArray<juce::TextButton> manualButtons;
    // Made when the panel opens and let go of when it closes: every text editor has the framework
    // poll the pointer's position many times a second for as long as it exists.
    std::unique_ptr<juce::TextEditor> notices;
    juce::TextButton closeButton { "Close" };

private:
    void close();
    void makeNotices();
    void visibilityChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreditsPanel)
};
