#pragma once

// The one rounding every reader of saved numbers uses (the state tree, its migration and the
// preset documents), so a value reads the same whichever way it was stored. Pure; any thread.
namespace StoredNumbers
{
// The nearest int, halves to even as stored values were always read; beyond the int range it
// holds at the nearest end, and NaN or infinity gives 0.
int roundedEven (double value) noexcept;
} // namespace StoredNumbers
