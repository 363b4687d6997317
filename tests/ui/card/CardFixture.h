#pragma once

#include "model/TovrelController.h"
#include "ui/card/TovrelCard.h"
#include "ui/support/FakeServicesFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace UiTest
{
// An engine card at its default size on fresh services, put into a mode the way the editor
// does after a type switch, with the menus it shows caught. Message thread.
class CardFixture : public FakeServicesFixture
{
protected:
    CardFixture()
    {
        card = std::make_unique<TovrelCard> (services());
        card->setBounds (0, 0, 870, 467);
        setMode (TovrelMode::tovrel);
    }

    ~CardFixture() override { card.reset(); }

    void setMode (TovrelMode mode)
    {
        controller().setTovrelMode (controller().getActiveIndex(), mode);
        card->mode = mode;
        card->updateToolRowVisibility();
        card->syncFromController();
        card->resized();
    }

    // The one menu shown since the last call, taken off the list.
    ShownMenu takeMenu()
    {
        EXPECT_EQ (menus.size(), 1u);
        if (menus.empty())
            return {};
        auto shown = std::move (menus.back());
        menus.clear();
        return shown;
    }

    // A gesture of one stroke through the points, the active engine's drawing as one undo step.
    void setGesture (const std::vector<juce::Point<float>>& points)
    {
        GestureData gesture;
        for (size_t i = 0; i < points.size(); ++i)
            gesture.append (points[i].x, points[i].y, i == 0);
        TovrelDrawing drawing = controller().getDrawingState().drawings[(size_t) controller().getActiveIndex()];
        drawing.gesture = gesture;
        controller().loadTovrelDrawing (drawing, TovrelMode::tovrel, "Set");
    }

    std::unique_ptr<TovrelCard> card;
};
} // namespace UiTest
