#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class EditorServices;

// The engine tab strip of the engine card: four tabs, the active engine's lit; a click makes that
// engine active. It keeps the card's interface (ideal width 182, both callbacks, refresh) until
// the full strip with types and its menus replaces it. Owned by the engine card; message thread.
class LaneTabs final : public juce::Component
{
public:
    explicit LaneTabs (EditorServices& services);
    ~LaneTabs() override;

    // After a plain click has made the engine active.
    std::function<void (int)> onEnginePicked;
    // After the engine's type changed on its tab.
    std::function<void (int)> onEngineTypeChanged;

    // After an outside change of the active engine.
    void refresh();

    int tabAt (juce::Point<int> p) const;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    EditorServices& services;
    int shownActive = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneTabs)
};
