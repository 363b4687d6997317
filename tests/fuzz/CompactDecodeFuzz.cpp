#include "FuzzTarget.h"

#include "state/CompactState.h"

#include <juce_core/juce_core.h>

// The first byte picks the form: even, the rest is a stored blob as a host hands it back; odd,
// the rest is an inflated payload, compressed here, so mutations reach the records and not
// just the zlib stream.
int fuzzOne (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;

    if ((data[0] & 1) == 0)
    {
        CompactState::decode (data + 1, size - 1);
        return 0;
    }

    juce::MemoryOutputStream blob;
    blob.write ("TVRZ\1", 5);
    {
        juce::GZIPCompressorOutputStream zip (blob, 1);
        zip.write (data + 1, size - 1);
    }

    CompactState::decode (blob.getData(), blob.getDataSize());
    return 0;
}
