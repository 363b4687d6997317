#pragma once

#include "state/FactoryLibrary.h"
#include "ui/glyphs/GlyphPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// What the header bar's presets menu is made of: which presets belong to a section (the factory
// list, then the user's own), the key that tells presets apart when stepping, and the line
// thumbnail beside each item, also drawn large by the save dialog's preview. The header builds,
// shows and answers the menu. Message thread.
namespace PresetsMenu
{
// Item ids: factory presets from 1 by their place in the factory list, user presets from 10000 by
// their place in the user list the menu was built with.
inline constexpr int firstFactoryItem = 1;
inline constexpr int firstUserItem = 10000;
// The disabled line of a user submenu with nothing in it.
inline constexpr int placeholderItem = -1;

// category + "/" + name: a user preset named like a factory one of its category is the same.
juce::String keyOf (const FactoryLibrary::Preset& preset);

// The factory presets of the section in factory order, then the given user presets of the
// section in their order. The pointers live as long as userPresets (the factory list never goes).
std::vector<const FactoryLibrary::Preset*> presetsOf (const std::vector<FactoryLibrary::Preset>& userPresets,
                                                      const juce::String& section);

// The preset's drawing in the unit square, y down: 161 points of an LFO's cycle, or a gesture's
// samples thinned to about 160; empty when its shape document does not read.
juce::Path unitPath (const FactoryLibrary::Preset& preset);

// Strokes unitPath inside the item's rectangle, inset by 1 px.
GlyphPainter thumbnail (const FactoryLibrary::Preset& preset);

// Appends the "Tovrels", "LFOs" and "User" sections: one submenu per factory category in the order
// the categories first appear, then the user presets of either type.
void build (juce::PopupMenu& menu, const std::vector<FactoryLibrary::Preset>& userPresets);
} // namespace PresetsMenu
