#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <memory>
#include <utility>

// The two queues of labelled undo and redo steps, each bounded to `limit` entries with the oldest
// dropped first. A step's label travels with it between the queues, so undoing "Draw Stroke" offers
// "Draw Stroke" to redo. Owned by the editing controller; message thread only.
template <typename Point>
class UndoHistory final
{
public:
    struct Entry
    {
        std::unique_ptr<Point> point;
        juce::String label;
    };

    explicit UndoHistory (int maxEntries = 64) : limit (maxEntries < 1 ? 1 : maxEntries) {}

    // A new step: anything that could be redone is no longer reachable.
    void push (std::unique_ptr<Point> point, juce::String label)
    {
        undo.push_back ({ std::move (point), std::move (label) });
        redo.clear();
        trim (undo);
    }

    // Moves the newest undo step to the redo queue, carrying `current` (the state being left) under
    // the step's label, and returns the point to go back to; null when there is nothing to undo.
    std::unique_ptr<Point> stepBack (std::unique_ptr<Point> current) { return step (undo, redo, std::move (current)); }

    // The mirror of stepBack.
    std::unique_ptr<Point> stepForward (std::unique_ptr<Point> current) { return step (redo, undo, std::move (current)); }

    void clear() noexcept
    {
        undo.clear();
        redo.clear();
    }

    int getLimit() const noexcept { return limit; }
    int undoCount() const noexcept { return static_cast<int> (undo.size()); }
    int redoCount() const noexcept { return static_cast<int> (redo.size()); }

    // Oldest first.
    const std::deque<Entry>& undoEntries() const noexcept { return undo; }
    const std::deque<Entry>& redoEntries() const noexcept { return redo; }

    // The newest point of each queue, or null; the controller marks the point it has just carried.
    Point* newestUndoPoint() noexcept { return undo.empty() ? nullptr : undo.back().point.get(); }
    Point* newestRedoPoint() noexcept { return redo.empty() ? nullptr : redo.back().point.get(); }

private:
    std::unique_ptr<Point> step (std::deque<Entry>& from, std::deque<Entry>& to, std::unique_ptr<Point> current)
    {
        if (from.empty())
            return {};

        auto entry = std::move (from.back());
        from.pop_back();

        to.push_back ({ std::move (current), entry.label });
        trim (to);
        return std::move (entry.point);
    }

    void trim (std::deque<Entry>& queue)
    {
        while (static_cast<int> (queue.size()) > limit)
            queue.pop_front();
    }

    std::deque<Entry> undo; // oldest at the front
    std::deque<Entry> redo; // oldest at the front
    int limit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoHistory)
};
