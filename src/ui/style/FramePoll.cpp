/*
 * Forwards frame clock ticks to timerCallback, dropping those the asked period leaves out.
 */
#include "FramePoll.h"

FramePoll::FramePoll() : frames ([this] { frame(); }) {}

FramePoll::~FramePoll() = default;

void FramePoll::startTimer (int intervalMs) noexcept
{
    periodMs = intervalMs;
    // At least 1, since frame divides by it: 10 ms rounds to 0.
    everyFrames = (juce::uint64) juce::jmax (1, juce::roundToInt ((double) intervalMs / (double) FrameClock::periodMs));
    frames.start();
}

void FramePoll::stopTimer() noexcept { frames.stop(); }

void FramePoll::frame()
{
    if (FrameClock::frameNumber() % everyFrames == 0)
        timerCallback();
}
