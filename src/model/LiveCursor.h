#pragma once

#include <atomic>

// The pen as the gesture pad sees it. The pad writes the position and pen-down, the recorder
// writes `recording`, the audio thread reads everything. Relaxed atomics: a reader takes whatever
// the last write left, and no field orders another.
struct LiveCursor
{
    std::atomic<float> x { 0.5f }; // 0..1, left to right
    std::atomic<float> y { 0.5f }; // 0..1, bottom to top
    std::atomic<bool> penDown { false };
    std::atomic<bool> recording { false };

    float getX() const noexcept { return x.load (std::memory_order_relaxed); }
    float getY() const noexcept { return y.load (std::memory_order_relaxed); }
    void setPosition (float newX, float newY) noexcept
    {
        x.store (newX, std::memory_order_relaxed);
        y.store (newY, std::memory_order_relaxed);
    }
};
