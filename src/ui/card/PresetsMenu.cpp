/*
 * Turns the preset lists into a popup menu with a small line drawing beside each preset, and
 * offers the same lists and drawings to other callers. A preset's stored shape is parsed into a
 * drawing, made into a path in the unit square, and handed to a painter that scales it to the
 * rectangle it is given. Item ids are offsets into the full factory and user lists, so a chosen id
 * leads back to its preset while those lists keep their order.
 */
#include "PresetsMenu.h"

#include "state/PresetJson.h"
#include "ui/glyphs/MenuGlyph.h"
#include "ui/laf/PellixLookAndFeel.h"
#include "ui/style/Theme.h"

namespace PresetsMenu
{
namespace
{
// About as many segments as a 16 px thumbnail or the save dialog's preview can show.
constexpr int pathSegments = 160;

// These strings are both the text shown and the value compared with a preset's section, so
// changing one here drops the presets filed under the old text.
const juce::String tovrels = "Tovrels";
const juce::String lfos = "LFOs";

juce::Path wavePath (const WaveShape& wave)
{
    juce::Path path;
    // Path y grows downwards, so a wave value of 1 lands at the top, y = 0.
    path.startNewSubPath (0.0f, 1.0f - wave.evaluate (0.0));

    for (int i = 1; i <= pathSegments; ++i)
    {
        const double t = (double) i / (double) pathSegments;
        path.lineTo ((float) t, 1.0f - wave.evaluate (t));
    }

    return path;
}

juce::Path gesturePath (const GestureData& gesture)
{
    juce::Path path;
    const int n = gesture.size();

    if (n == 0)
        return path;

    // Integer division: up to 319 samples give a step of 1 and are drawn in full, while 800 give a
    // step of 5 and visit samples 5, 10 and so on up to 795.
    const int step = juce::jmax (1, n / pathSegments);
    path.startNewSubPath (gesture.x[0], 1.0f - gesture.y[0]);

    // A stroke that starts on a sample the thinning skips still breaks the line at the next one
    // drawn, or two strokes would be joined across their gap.
    bool strokeStarted = false;

    for (int i = 1; i < n; ++i)
    {
        strokeStarted = strokeStarted || gesture.strokeStarts[(size_t) i] != 0;

        if (i % step != 0)
            continue;

        const juce::Point<float> p (gesture.x[(size_t) i], 1.0f - gesture.y[(size_t) i]);

        if (strokeStarted)
            path.startNewSubPath (p);
        else
            path.lineTo (p);

        strokeStarted = false;
    }

    return path;
}

void addPresetItem (juce::PopupMenu& menu, int itemId, const FactoryLibrary::Preset& preset)
{
    juce::PopupMenu::Item item (preset.name);
    item.itemID = itemId;
    item.image = std::make_unique<MenuGlyph> (thumbnail (preset));
    menu.addItem (std::move (item));
}

void addSection (juce::PopupMenu& menu, const juce::String& section)
{
    const auto& factory = FactoryLibrary::presets();
    juce::StringArray categories;

    for (const auto& p : factory)
        if (p.section == section)
            categories.addIfNotAlreadyThere (p.category);

    PellixLookAndFeel::addColouredSectionHeader (menu, section, Theme::skinPalette.textDim);

    for (const auto& category : categories)
    {
        juce::PopupMenu sub;

        // Walks the whole factory list instead of a filtered copy, because the id carries the
        // index: the fifth factory preset gets id 5 whatever its category.
        for (size_t i = 0; i < factory.size(); ++i)
            if (factory[i].section == section && factory[i].category == category)
                addPresetItem (sub, firstFactoryItem + (int) i, factory[i]);

        menu.addSubMenu (category, sub);
    }
}

void addUserSubmenu (juce::PopupMenu& menu, const std::vector<FactoryLibrary::Preset>& userPresets, const juce::String& section)
{
    juce::PopupMenu sub;

    // The id keeps the index in the whole user list, so presets 0 and 2 of this section get ids
    // 10000 and 10002.
    for (size_t i = 0; i < userPresets.size(); ++i)
        if (userPresets[i].section == section)
            addPresetItem (sub, firstUserItem + (int) i, userPresets[i]);

    // PopupMenu greys out a submenu that has no items; the disabled line lets it open and say why
    // it is bare.
    if (sub.getNumItems() == 0)
        sub.addItem (placeholderItem, "No saved " + section + " yet", false);

    menu.addSubMenu (section, sub);
}
} // namespace

juce::String keyOf (const FactoryLibrary::Preset& preset) { return preset.category + "/" + preset.name; }

std::vector<const FactoryLibrary::Preset*> presetsOf (const std::vector<FactoryLibrary::Preset>& userPresets,
                                                      const juce::String& section)
{
    std::vector<const FactoryLibrary::Preset*> list;

    for (const auto& p : FactoryLibrary::presets())
        if (p.section == section)
            list.push_back (&p);

    for (const auto& p : userPresets)
        if (p.section == section)
            list.push_back (&p);

    return list;
}

juce::Path unitPath (const FactoryLibrary::Preset& preset)
{
    TovrelDrawing drawing;
    auto mode = preset.mode;

    if (PresetJson::shapeFromJson (preset.shape, drawing, mode).failed())
        return {};

    return mode == TovrelMode::lfo ? wavePath (drawing.wave) : gesturePath (drawing.gesture);
}

GlyphPainter thumbnail (const FactoryLibrary::Preset& preset)
{
    // The path is built once, here, and moves into the painter with it, so drawing parses nothing
    // and the painter does not depend on the preset staying alive.
    return [path = unitPath (preset)] (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
    {
        if (path.isEmpty())
            return;

        const auto transform = juce::AffineTransform::scale (juce::jmax (r.getWidth() - 2.0f, 0.0f),
                                                             juce::jmax (r.getHeight() - 2.0f, 0.0f))
                                   .translated (r.getX() + 1.0f, r.getY() + 1.0f);
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), transform);
    };
}

void build (juce::PopupMenu& menu, const std::vector<FactoryLibrary::Preset>& userPresets)
{
    addSection (menu, tovrels);
    addSection (menu, lfos);
    PellixLookAndFeel::addColouredSectionHeader (menu, "User", Theme::skinPalette.textDim);
    addUserSubmenu (menu, userPresets, tovrels);
    addUserSubmenu (menu, userPresets, lfos);
}
} // namespace PresetsMenu
