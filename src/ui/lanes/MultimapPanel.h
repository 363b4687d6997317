#pragma once

#include "ui/canvas/EditorServices.h"
#include "ui/widgets/ValueDragBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// One lane's eight mapping slots inside Live, in a small floating panel: per slot a map button
// that arms the slot and shows its target, Min and Max reach in percent, and an "x" that unmaps
// that slot. It sends slot edits only; what it shows is the device's reports, except that a value
// the user just set is held for 600 ms and while its edit is on the way, so nothing jumps back.
// Opened, placed and closed by the lanes card; polls every 66 ms; message thread.
class MultimapPanel final : public juce::Component, private juce::Timer
{
public:
    static constexpr int panelWidth = 300;
    static constexpr int panelHeight = 188;
    static constexpr double holdMs = 600.0;
    static constexpr int pollMs = 66;

    struct Row
    {
        juce::Label numberLabel;
        juce::TextButton slotMapButton { "Map" };
        ValueDragBox minReachBox, maxReachBox;
        juce::TextButton slotUnmapButton { "x" };
        // Motion::nowMs times until which a control shows the user's value, not the report.
        double minHoldUntilMs = 0.0, maxHoldUntilMs = 0.0, armHoldUntilMs = 0.0;
        bool minDragging = false, maxDragging = false;
        bool pendingArm = false;
    };

    MultimapPanel (EditorServices& services, int lane);
    ~MultimapPanel() override;

    const int lane;
    const juce::Colour laneColour;
    std::function<void()> onClose;

    juce::Label title;
    juce::TextButton closeButton { "x" };
    std::array<std::unique_ptr<Row>, 8> rows;

    Row& getRow (int slot) { return *rows[(size_t) juce::jlimit (0, 7, slot)]; }
    void refreshRow (int slot);

    static const juce::String slotMapTooltip;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void setUpRow (int slot);
    void setUpReachBox (int slot, SlotEditField field);
    void setUpMapButton (int slot);
    void send (int slot, SlotEditField field, int value);

    EditorServices& services;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultimapPanel)
};
