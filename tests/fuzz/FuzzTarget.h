#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz target per executable: it takes any bytes and must neither crash nor hang on them.
// The driver (or libFuzzer) calls it; a fault is caught by the sanitizer build.
int fuzzOne (const std::uint8_t* data, std::size_t size);
