#pragma once

#include "LiveSaveWarning.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The preset files menu behind the header's files button: import, revert, export this page or
// all eight and the presets folder, led by the Live save warning while there is one. The header
// shows it and answers its item ids. Message thread.
namespace FilesMenu
{
enum Item
{
    importItem = 1,
    exportPageItem = 2,
    revertItem = 3,
    exportAllItem = 4,
    chooseFolderItem = 5
};

juce::PopupMenu build (const std::optional<LiveSaveWarning::Copy>& warning, bool canRevert, bool canExportPage);
} // namespace FilesMenu
