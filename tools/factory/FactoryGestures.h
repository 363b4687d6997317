#pragma once

#include "FactoryEntry.h"

#include <vector>

// The 48 "Tovrels" factory presets: gestures of 2048, 3072 or 4096 samples built from parametric
// paths, the outline catalogue, the geometric outlines and the dice with fixed seeds, so every run
// draws them alike. Menu order. Used by the factory generator only.
namespace FactoryGestures
{
std::vector<FactoryEntry> all();
} // namespace FactoryGestures
