#include "FuzzTarget.h"

// libFuzzer's entry point for a target built with TOVREL_FUZZ; the same fuzzOne the mutation
// driver calls, so a fault found by either reproduces in the other.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    return fuzzOne (data, size);
}
