#pragma once

#include <cstdint>
#include <vector>

// An XY gesture recorded at one sample per millisecond: parallel x, y (0..1, y up) and stroke-start
// flags. Within a stroke samples lie 1 ms apart, so a stroke's length is its duration. A plain
// value; any thread may hold a copy, none is shared.
struct GestureData
{
    static constexpr int maxSamples = 60000; // 60 s at 1 kHz

    std::vector<float> x;
    std::vector<float> y;
    std::vector<std::uint8_t> strokeStarts; // nonzero where a stroke begins

    // Appends one sample as given (callers clamp). Returns false and changes nothing when full.
    bool append (float newX, float newY, bool strokeStart);

    std::vector<int> strokeStartIndices() const;

    int size() const noexcept { return static_cast<int> (x.size()); }
    bool empty() const noexcept { return x.empty(); }
    bool isFull() const noexcept { return size() >= maxSamples; }

    void clear() noexcept;
    void reserve (int samples);

    bool operator== (const GestureData&) const = default;
};
