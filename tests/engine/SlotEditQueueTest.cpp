#include "engine/SlotEditQueue.h"

#include "params/ParamTestProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Counts what the host would see of the parameter: gestures and notified values.
class HostView final : public juce::AudioProcessorParameter::Listener
{
public:
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { starting ? ++gestureStarts : ++gestureEnds; }

    int changes = 0, gestureStarts = 0, gestureEnds = 0;
};

class SlotEditQueueTest : public ::testing::Test
{
protected:
    SlotEditQueueTest()
    {
        parameter = processor.parameters.getParameter (ParamIDs::slotEdit);
        parameter->addListener (&host);
    }

    ~SlotEditQueueTest() override { parameter->removeListener (&host); }

    int sentValue() const { return juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue())); }

    // What the device does after taking an edit.
    void acknowledge() { parameter->setValueNotifyingHost (0.0f); }

    void request (const SlotEdit& edit)
    {
        queue.request (edit);
        queue.pump (*parameter);
    }

    ParamTestProcessor processor;
    juce::RangedAudioParameter* parameter = nullptr;
    HostView host;
    SlotEditQueue queue;
};

constexpr auto minReach = SlotEditField::minReach;
constexpr auto maxReach = SlotEditField::maxReach;
constexpr auto unmap = SlotEditField::unmap;
constexpr auto arm = SlotEditField::arm;
} // namespace

TEST (SlotEditTest, EncodesLaneSlotFieldAndValuePlusOne)
{
    struct Row
    {
        const char* name;
        SlotEdit edit;
        int value;
    };

    const Row rows[] = {
        { "max reach", { 0, 3, maxReach, 75 }, 1740 },
        { "largest", { 3, 7, arm, 1 }, 16258 },
        { "unmap", { 1, 0, unmap, 0 }, 4353 },
        { "smallest", { 0, 0, minReach, 0 }, 1 },
        { "field 5 is arm", { 0, 0, static_cast<SlotEditField> (5), 7 }, 3 * 128 + 1 + 1 },
        { "negative field is min reach", { 0, 0, static_cast<SlotEditField> (-2), 40 }, 41 },
        { "reach above 100", { 0, 0, minReach, 150 }, 101 },
        { "negative reach", { 0, 0, maxReach, -5 }, 128 + 1 },
        { "unmap value", { 0, 0, unmap, 9 }, 256 + 1 },
        { "lane and slot clamped", { 9, -1, minReach, 0 }, 3 * 4096 + 1 },
        { "slot above 7", { 0, 12, minReach, 0 }, 7 * 512 + 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.edit.parameterValue(), row.value);
    }
}

TEST_F (SlotEditQueueTest, SendsOneEditAtATimeInOneGesture)
{
    request ({ 0, 3, maxReach, 75 });
    EXPECT_EQ (sentValue(), 1740);
    EXPECT_TRUE (queue.isSent());
    EXPECT_EQ (queue.getInFlight(), (SlotEdit { 0, 3, maxReach, 75 }));
    EXPECT_TRUE (queue.getPending().empty());
    EXPECT_EQ (host.gestureStarts, 1);
    EXPECT_EQ (host.gestureEnds, 1);

    // The device has not taken it: the next edits wait, and the timer's pumps send nothing.
    request ({ 3, 7, arm, 1 });
    request ({ 1, 0, unmap, 0 });
    queue.pump (*parameter);
    EXPECT_EQ (sentValue(), 1740);
    EXPECT_EQ (queue.getPending().size(), 2u);

    acknowledge();
    queue.pump (*parameter);
    EXPECT_EQ (sentValue(), 16258);

    acknowledge();
    queue.pump (*parameter);
    EXPECT_EQ (sentValue(), 4353);
    EXPECT_TRUE (queue.isSent());

    // Taken, and nothing waits: the flag clears and the parameter stays idle.
    acknowledge();
    queue.pump (*parameter);
    EXPECT_FALSE (queue.isSent());
    EXPECT_EQ (sentValue(), 0);
    EXPECT_EQ (host.gestureStarts, 3);
    EXPECT_EQ (host.gestureEnds, 3);
}

TEST_F (SlotEditQueueTest, EditsOfOneTargetMergeInPlaceWhileTheDeviceIsBusy)
{
    request ({ 0, 0, arm, 1 }); // in flight, keeps the device busy
    request ({ 2, 1, minReach, 10 });
    request ({ 2, 1, maxReach, 90 });
    request ({ 2, 1, minReach, 20 });
    request ({ 2, 2, minReach, 5 });
    request ({ 2, 1, minReach, 30 });

    const std::vector<SlotEdit> expected { { 2, 1, minReach, 30 }, { 2, 1, maxReach, 90 }, { 2, 2, minReach, 5 } };
    EXPECT_EQ (queue.getPending(), expected);

    // The edit in flight is not merged into: a new one for its target waits behind it.
    request ({ 0, 0, arm, 0 });
    EXPECT_EQ (queue.getPending().size(), 4u);
    EXPECT_EQ (queue.getInFlight(), (SlotEdit { 0, 0, arm, 1 }));

    // Every distinct target at once fits the room reserved at construction.
    const auto* storage = queue.getPending().data();

    for (int lane = 0; lane < 4; ++lane)
        for (int slot = 0; slot < 8; ++slot)
            for (int field = 0; field < 4; ++field)
                queue.request ({ lane, slot, static_cast<SlotEditField> (field), 1 });

    EXPECT_EQ (queue.getPending().size(), static_cast<size_t> (SlotEditQueue::capacity));
    EXPECT_EQ (queue.getPending().data(), storage);
}

TEST_F (SlotEditQueueTest, SentEditsAreClampedNotRefused)
{
    request ({ 1, 2, static_cast<SlotEditField> (5), 4 });
    EXPECT_EQ (sentValue(), 4096 + 2 * 512 + 3 * 128 + 1 + 1);

    acknowledge();
    request ({ 1, 2, maxReach, 150 });
    EXPECT_EQ (sentValue(), 4096 + 2 * 512 + 128 + 100 + 1);
    EXPECT_EQ (queue.getInFlight().value, 150); // kept as asked; only the sent code is clamped
}

TEST_F (SlotEditQueueTest, ClearDropsWaitingEditsAndTheSentFlag)
{
    request ({ 0, 1, arm, 1 });
    request ({ 0, 2, arm, 1 });
    queue.clear();

    EXPECT_TRUE (queue.getPending().empty());
    EXPECT_FALSE (queue.isSent());

    // A restore also puts the parameter back to 0, so the next request goes out at once.
    acknowledge();
    request ({ 0, 3, unmap, 0 });
    EXPECT_EQ (sentValue(), 3 * 512 + 256 + 1);
}

TEST_F (SlotEditQueueTest, AnArmOnItsWayOverridesTheReportedState)
{
    EXPECT_EQ (queue.armOnTheWay (0, 1), std::nullopt);

    request ({ 0, 1, arm, 1 }); // sent
    request ({ 0, 2, arm, 0 }); // waiting
    request ({ 0, 2, minReach, 40 });

    EXPECT_EQ (queue.armOnTheWay (0, 1), std::optional<bool> (true));
    EXPECT_EQ (queue.armOnTheWay (0, 2), std::optional<bool> (false));
    EXPECT_EQ (queue.armOnTheWay (0, 3), std::nullopt);

    // Taken by the device: from now on its report counts.
    acknowledge();
    queue.pump (*parameter); // sends the disarm of slot 2
    EXPECT_EQ (queue.armOnTheWay (0, 1), std::nullopt);
    EXPECT_EQ (queue.armOnTheWay (0, 2), std::optional<bool> (false));
}

TEST_F (SlotEditQueueTest, PendingCoversTheQueueAndTheEditInFlightUntilTaken)
{
    EXPECT_FALSE (queue.isPending (1, 2, minReach));

    request ({ 1, 2, minReach, 10 }); // out at once
    request ({ 1, 2, maxReach, 90 }); // waits
    EXPECT_TRUE (queue.isPending (1, 2, minReach));
    EXPECT_TRUE (queue.isPending (1, 2, maxReach));
    EXPECT_FALSE (queue.isPending (1, 3, minReach));
    EXPECT_FALSE (queue.isPending (0, 2, minReach));
    EXPECT_FALSE (queue.isPending (1, 2, arm));

    acknowledge();
    queue.pump (*parameter); // min taken, max goes out
    EXPECT_FALSE (queue.isPending (1, 2, minReach));
    EXPECT_TRUE (queue.isPending (1, 2, maxReach));

    acknowledge();
    queue.pump (*parameter);
    EXPECT_FALSE (queue.isPending (1, 2, maxReach));

    request ({ 1, 2, unmap, 0 });
    queue.clear();
    EXPECT_FALSE (queue.isPending (1, 2, unmap));
}
