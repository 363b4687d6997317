#include "HeaderLayout.h"

namespace HeaderLayout
{
namespace
{
// The part of the bar not yet handed out: slices come off either end.
struct FreeRun
{
    int left, right;

    int width() const noexcept { return juce::jmax (0, right - left); }

    // x and width of a slice of up to `wanted` px.
    std::pair<int, int> takeLeft (int wanted)
    {
        const int s = juce::jmin (wanted, width());
        const int x = left;
        left += s;
        return { x, s };
    }

    std::pair<int, int> takeRight (int wanted)
    {
        const int s = juce::jmin (wanted, width());
        right -= s;
        return { right, s };
    }
};

constexpr int separatorSlice = 17;

// A 26 px button stays 26 wide and centred on a narrower slice.
juce::Rectangle<int> buttonOn (std::pair<int, int> slice, int height)
{
    const auto [x, s] = slice;
    return { x - (buttonSize - s) / 2, (height - buttonSize) / 2, buttonSize, buttonSize };
}

juce::Rectangle<int> dividerIn (std::pair<int, int> slice, int height)
{
    const auto [x, s] = slice;
    return { x + (s - 1) / 2, (height - 20) / 2, 1, 20 };
}
} // namespace

Bounds compute (int width, int height, int wordmarkWidth)
{
    Bounds b;
    const int iconY = (height - buttonSize) / 2;
    FreeRun run { 8, 8 + (width >= 17 ? width - 16 : 0) };

    // Brand: the logo plate, a small gap, then the wordmark.
    const int brand = run.takeLeft (juce::jmax (0, wordmarkWidth) + 32).second;
    const int logo = juce::jmin (brand, buttonSize);
    const int gap = juce::jmin (brand - logo, 4);
    b.wordmarkArea = { 8 + logo + gap, 0, brand - logo - gap, height };
    b.logoPlate = juce::Rectangle<int> (8 - (buttonSize - logo) / 2, iconY, buttonSize, buttonSize).toFloat();
    b.logoButton = b.logoPlate.getSmallestIntegerContainer();

    if (! b.wordmarkArea.isEmpty())
        b.logoButton = b.logoButton.getUnion (b.wordmarkArea);

    run.takeLeft (24);
    b.undo = buttonOn (run.takeLeft (buttonSize), height);
    run.takeLeft (4);
    b.redo = buttonOn (run.takeLeft (buttonSize), height);
    b.separator1 = dividerIn (run.takeLeft (separatorSlice), height);
    b.copy = buttonOn (run.takeLeft (buttonSize), height);
    run.takeLeft (4);
    b.paste = buttonOn (run.takeLeft (buttonSize), height);
    b.separator2 = dividerIn (run.takeLeft (separatorSlice), height);
    b.keyboard = buttonOn (run.takeLeft (buttonSize), height);
    run.takeLeft (4);
    b.question = buttonOn (run.takeLeft (buttonSize), height);

    // Page slots: eight cells of up to 30 px, a 26 px button 2 px into each full cell.
    {
        const auto [blockX, blockW] = run.takeRight (8 * 30);
        FreeRun block { blockX, blockX + blockW };

        for (auto& slot : b.slots)
        {
            const auto [cellX, cellW] = block.takeLeft (30);
            slot = { cellX + 2 + (juce::jmax (cellW - 4, 0) - buttonSize) / 2, (juce::jmax (height, 0) - buttonSize) / 2,
                     buttonSize, buttonSize };
        }
    }

    run.takeRight (8);
    b.files = buttonOn (run.takeRight (buttonSize), height);
    b.separator3 = dividerIn (run.takeRight (separatorSlice), height);
    b.save = buttonOn (run.takeRight (buttonSize), height);
    run.takeRight (8);

    // Presets group at the right end of what is left; anything left of it stays empty.
    {
        const int groupW = juce::jmax (0, juce::jmin (run.width(), 284) - 12);
        FreeRun group { run.right - groupW, run.right };

        const auto [randomX, randomW] = group.takeRight (24);
        b.random = { randomX, iconY, randomW, buttonSize };
        group.takeRight (2);
        const auto [nextX, nextW] = group.takeRight (18);
        b.next = { nextX, iconY, nextW, buttonSize };

        // The back arrow and the presets button share the rest, 2 px apart and 2 px from next.
        const int rest = group.width();
        const int backW = juce::jmin (rest, 18);
        b.back = { group.left, iconY, backW, buttonSize };
        b.presets = { group.left + backW + 2, iconY, juce::jmax (rest - backW - 4, 0), buttonSize };
    }

    return b;
}
} // namespace HeaderLayout
