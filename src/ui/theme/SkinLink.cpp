/*
 * Forwards skin calls to the UI theme; a non-zero skin number counts as light.
 */
#include "engine/SkinLink.h"

#include "SkinSwitch.h"
#include "Theme.h"

namespace SkinLink
{
void applySaved() { SkinSwitch::applySaved(); }

bool lightSkinActive() { return Theme::skinPalette.skin != 0; }
} // namespace SkinLink
