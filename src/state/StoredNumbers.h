#pragma once

// The one rounding and the one narrowing to float every reader of saved numbers uses (the state
// tree, its migration, the host state's repair and the preset documents), so a value reads the
// same whichever way it was stored. Pure; any thread.
namespace StoredNumbers
{
// The nearest int, halves to even as stored values were always read; beyond the int range it
// holds at the nearest end, and NaN or infinity gives 0.
int roundedEven (double value) noexcept;

// The value as a float. A finite double beyond float's range would be undefined behaviour to
// convert, so it becomes an infinity of its sign, which every reader then treats as not finite.
float narrowed (double value) noexcept;
} // namespace StoredNumbers
