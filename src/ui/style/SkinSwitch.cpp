#include "SkinSwitch.h"

#include "state/UserSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace SkinSwitch
{
namespace
{
std::optional<Theme::Palette>& storedPrevious()
{
    static std::optional<Theme::Palette> previous;
    return previous;
}

using ListenerList = juce::ListenerList<Listener>;

// Made by the first registration; until then a switch has nobody to tell.
std::unique_ptr<ListenerList>& listenerList()
{
    static std::unique_ptr<ListenerList> list;
    return list;
}

void install (Theme::Skin skin)
{
    Theme::skinPalette = Theme::paletteFor (skin);
    Theme::activeSkin = Theme::skinPalette.skin;
}

// The entries a captured colour may have come from, in the order they are tried.
constexpr juce::Colour Theme::Palette::*retintFields[] = {
    &Theme::Palette::text,
    &Theme::Palette::textDim,
    &Theme::Palette::neutral,
    &Theme::Palette::onAccent,
    &Theme::Palette::control,
    &Theme::Palette::accent,
    &Theme::Palette::engine1,
    &Theme::Palette::engine2,
    &Theme::Palette::engine3,
    &Theme::Palette::engine4,
    &Theme::Palette::warning,
    &Theme::Palette::danger,
};

void retintColour (juce::Component& component, int colourId, const Theme::Palette& previous)
{
    const auto captured = component.findColour (colourId);
    const auto opaque = captured.withAlpha (static_cast<juce::uint8> (0xFF));

    for (auto field : retintFields)
    {
        if (previous.*field == opaque)
        {
            // A colour captured at partial alpha keeps its share of the new entry's alpha.
            const auto fresh = Theme::skinPalette.*field;
            const auto alpha = juce::jmin (255, juce::roundToInt (fresh.getAlpha() * captured.getAlpha() / 255.0));
            component.setColour (colourId, fresh.withAlpha (static_cast<juce::uint8> (alpha)));
            return;
        }
    }
}
} // namespace

juce::String settingFor (Theme::Skin skin)
{
    return skin == Theme::Skin::Studio ? "studio" : "graphite";
}

Theme::Skin skinFromSetting (const juce::String& saved)
{
    // "zarova" is what older versions wrote for the light skin.
    if (saved == "zarova" || saved == "studio")
        return Theme::Skin::Studio;

    return Theme::Skin::Graphite;
}

int applySaved()
{
    if (juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Undefined)
        return Theme::activeSkin;

    install (skinFromSetting (UserSettings::readText (UserSettings::skinKey)));
    return Theme::activeSkin;
}

void choose (Theme::Skin skin)
{
    // Only the two skins exist: any other number means Graphite, as in paletteFor.
    const auto target = skin == Theme::Skin::Studio ? Theme::Skin::Studio : Theme::Skin::Graphite;

    if (static_cast<int> (target) == Theme::activeSkin)
        return;

    storedPrevious() = Theme::skinPalette;
    install (target);

    if (juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_VST3)
        UserSettings::writeText (UserSettings::skinKey, settingFor (target));

    if (auto& list = listenerList())
        list->call ([] (Listener& l)
                    { l.skinChanged(); });
}

void addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    auto& list = listenerList();

    if (list == nullptr)
        list = std::make_unique<ListenerList>();

    list->add (listener);
}

void removeListener (Listener* listener)
{
    if (auto& list = listenerList())
        list->remove (listener);
}

void retint (juce::Component& root)
{
    if (const auto& previous = storedPrevious())
        retintTree (root, *previous);
}

void retintTree (juce::Component& component, const Theme::Palette& previous)
{
    for (auto colourId : componentColourIds)
        if (component.isColourSpecified (colourId))
            retintColour (component, colourId, previous);

    // By index: a colour change may make a component rearrange its children.
    for (int i = 0; i < component.getNumChildComponents(); ++i)
        if (auto* child = component.getChildComponent (i))
            retintTree (*child, previous);
}

const std::optional<Theme::Palette>& previousPalette()
{
    return storedPrevious();
}

void resetForTests()
{
    storedPrevious().reset();
    install (Theme::Skin::Graphite);
}
} // namespace SkinSwitch
