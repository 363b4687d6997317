#pragma once

// The processor's two touches of the editor's skin, kept here so that the processor's own file
// needs no UI header. Message thread.
namespace SkinLink
{
// Installs the skin the user saved last, so an editor opened inside Live shows it at once.
void applySaved();

// The light-skin flag of the active palette (its first byte), for the mapping device's report.
bool lightSkinActive();
} // namespace SkinLink
