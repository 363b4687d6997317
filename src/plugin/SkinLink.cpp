/*
 * Forwards both calls to the UI's skin code and holds no state.
 */
#include "SkinLink.h"

#include "ui/style/SkinSwitch.h"
#include "ui/style/Theme.h"

namespace SkinLink
{
void applySaved() { SkinSwitch::applySaved(); }

bool lightSkinActive() { return Theme::skinPalette.skin != 0; }
} // namespace SkinLink
