#pragma once

// The processor's two touches of the editor's skin, declared here so that engine code needs no UI
// header; the editor's theme code defines them (src/ui/theme/SkinLink.cpp), and every binary that
// holds the processor links the UI library. Message thread.
namespace SkinLink
{
// Installs the skin the user saved last, so an editor opened inside Live shows it at once.
void applySaved();

// The light-skin flag of the active palette (its first byte), for the mapping device's report.
bool lightSkinActive();
} // namespace SkinLink
