#pragma once

#include "FactoryEntry.h"

#include <vector>

// The 48 "LFOs" factory presets: waves of 3 to 97 breakpoints placed by hand or fitted to smooth
// functions with the model's own wave construction, with grids where the shape is stepped. Menu
// order. Used by the factory generator only.
namespace FactoryWaves
{
std::vector<FactoryEntry> all();
} // namespace FactoryWaves
