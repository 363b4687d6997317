#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The byte codings inside the compact state blob: LEB128 varints, zigzag residuals of a
// second-order prediction, unit floats quantised to 1/65536 and optionally thinned, stroke-start
// index lists and waves as three streams. The reader fails safely on any malformed payload.
// Pure functions; called on the thread of the host's state calls.
namespace CompactArrays
{
struct WavePoint
{
    float t = 0.0f;
    float v = 0.0f;
    float c = 0.0f;

    bool operator== (const WavePoint&) const = default;
};

inline constexpr std::uint64_t maxArrayValues = 4194304;
inline constexpr std::uint64_t maxWavePoints = 65536;

// The writers append to a plain byte vector: a full state is millions of varints, and a stream
// would take each byte through a virtual call. The stream forms append the same bytes.
using Bytes = std::vector<std::uint8_t>;

void writeVarint (Bytes& out, std::uint64_t value);
void writeUnitFloats (Bytes& out, const std::vector<float>& values, int stride);
// The same from only the values the stride keeps: kept[k] is values[min (k * stride, n - 1)].
void writeThinnedFloats (Bytes& out, size_t n, int stride, const std::vector<float>& kept);
void writeStrokeStarts (Bytes& out, const std::vector<std::uint8_t>& flags);
void writeWave (Bytes& out, const std::vector<WavePoint>& points);

void writeVarint (juce::MemoryOutputStream& out, std::uint64_t value);
void writeUnitFloats (juce::MemoryOutputStream& out, const std::vector<float>& values, int stride);
void writeStrokeStarts (juce::MemoryOutputStream& out, const std::vector<std::uint8_t>& flags);
void writeWave (juce::MemoryOutputStream& out, const std::vector<WavePoint>& points);

// Quantisation, shared with the encoder's error measure.
// 0..65536; NaN and infinities give 32768. Inline: the writers quantise millions of values.
inline std::int64_t quantiseUnit (float v) noexcept
{
    if (! std::isfinite (v))
        return 32768;

    if (v < 0.0f)
        return 0;

    // v * 65536 + 0.5 is exact in a double and not negative, so truncation is the floor.
    return static_cast<std::int64_t> (static_cast<double> (std::min (v, 1.0f)) * 65536.0 + 0.5);
}

std::int64_t quantiseCurve (float c) noexcept; // -65536..65536; NaN and infinities give 0
float dequantise (std::int64_t q) noexcept;

// A bounded cursor over an inflated payload. Once `failed` is set it stays set, and every read
// returns 0 or an empty result without taking a byte; callers test `failed`, not the result.
struct Reader
{
    const std::uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    bool failed = false;

    Reader() = default;
    Reader (const void* payload, size_t payloadSize) noexcept
        : data (static_cast<const std::uint8_t*> (payload)), size (payloadSize) {}

    std::uint64_t readVarint() noexcept;
    std::vector<float> readUnitFloats();
    std::vector<std::uint8_t> readStrokeStarts();
    std::vector<WavePoint> readWave();

private:
    // Reads one zigzag residual and adds it to the prediction, failing (rather than overflowing)
    // when the result leaves [lo, hi].
    std::int64_t readPredicted (std::int64_t prediction, std::int64_t lo, std::int64_t hi) noexcept;
};
} // namespace CompactArrays
