// The lanes card's Live map buttons on a real processor, the device's replies arriving as system
// exclusive in the plug-in's MIDI input: labels, tooltips, the map request's timeout on a stepped
// clock, the unmap pulse, the key hand-back, and the multimap panel hosted over the editor.
#include "engine/DeviceMessages.h"
#include "params/ParamIDs.h"
#include "platform/FakeHostWindows.h"
#include "platform/HostDetect.h"
#include "ui/lanes/LanesCard.h"
#include "ui/support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace UiTest;
using DeviceMessages::slotReport;
using DeviceMessages::targetReport;

namespace
{
// Built from the code point U+2026, so the expected strings do not depend on the encoding of this
// source file.
const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);

// What reaches the host of one parameter: gesture begins and ends, and every value it was set to.
class HostLog final : private juce::AudioProcessorParameter::Listener
{
public:
    // Registers itself with the parameter for its whole life, so the parameter has to outlive the
    // log and the log must not be moved or copied to another address.
    explicit HostLog (juce::RangedAudioParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostLog() override { parameter.removeListener (this); }

    int begins = 0, ends = 0;
    // Normalised 0 to 1 values in order of arrival, repeats included, so comparing the whole
    // vector also catches a superfluous write.
    std::vector<float> values;

private:
    void parameterValueChanged (int, float value) override { values.push_back (value); }
    // The conditional picks one of the two counters as an lvalue and the increment lands on that
    // one; equal counts mean that each gesture begun was also ended.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::RangedAudioParameter& parameter;
};

// The lanes card where the editor puts it, 870 x 170 at the foot of a 900 x 820 canvas that hosts
// the multimap panel, in a window on the desktop; Live forced before the card is built.
class LiveMapButtonsTest : public ProcessorFixture
{
protected:
    LiveMapButtonsTest() { prepare(); }

    // The window showing the canvas goes before the card inside it, and the forced host answer is
    // withdrawn last, so that it does not carry over into the next test.
    ~LiveMapButtonsTest() override
    {
        window.reset();
        card.reset();
        HostDetect::forceForTests (std::nullopt);
    }

    // May be called again within a test: the old window and card go first, so rows and panel
    // pointers taken from the earlier card are dead afterwards. With the default cardY the card
    // ends at 642 + 170 = 812, 8 px above the canvas's foot.
    void build (bool live = true, int cardY = 642)
    {
        window.reset();
        card.reset();
        HostDetect::forceForTests (live);
        card = std::make_unique<LanesCard> (services());
        canvas.setSize (900, 820);
        canvas.addAndMakeVisible (*card);
        card->setBounds (15, cardY, 870, 170);
        window = std::make_unique<ScreenWindow> (canvas);
    }

    // One block whose MIDI input holds the device's replies, then one tick of the card's timer.
    void deviceSays (const std::vector<DeviceMessages::Bytes>& messages)
    {
        // No channels and 48 samples: the block is there for its MIDI only.
        juce::AudioBuffer<float> audio (0, 48);
        juce::MidiBuffer midi;

        for (const auto& m : messages)
            DeviceMessages::add (midi, m, 0);

        // The block runs before the tick, so the card's timer callback finds the replies already
        // processed and a test can check the labels as soon as this returns.
        proc().processBlock (audio, midi);
        tick();
    }

    // Calls the timer callback directly, so time passes for the card only as far as a test moves
    // the fixture's clock, now.
    void tick() { card->timerCallback(); }

    juce::RangedAudioParameter& param (int lane, const char* name)
    {
        // An unknown ID makes getParameter return null, which is dereferenced here, so the name
        // must be one the processor has for each lane.
        return *proc().getParameterTree().getParameter (ParamIDs::lane (lane, name));
    }

    LanesCard::LaneRow& row (int lane) { return card->getRow (lane); }

    // A press and release where the pointer is, as the system delivers it to the window.
    void pressOnScreen (juce::Point<int> inCanvas)
    {
        // Going through the peer lets JUCE find the component under the point, as with a real
        // click. The canvas point is handed over unconverted, which relies on the canvas filling
        // the window from its top left corner. A failed assertion leaves only this helper, not the
        // calling test.
        auto* peer = window->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = inCanvas.toFloat();
        const auto t = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (left),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, t);
        // The same position with no button held, 1 ms later, is the release that completes the
        // click.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, t + 1);
    }

    juce::Point<int> centreInCanvas (juce::Component& c) { return canvas.getLocalArea (&c, c.getLocalBounds()).getCentre(); }

    // Declared before the card and the window, so it is destroyed after both of them.
    juce::Component canvas;
    std::unique_ptr<LanesCard> card;
    std::unique_ptr<ScreenWindow> window;
};
} // namespace

TEST_F (LiveMapButtonsTest, LabelsAndTooltipsFollowTheDevicesTargetReport)
{
    build();

    struct Row
    {
        const char* name;
        DeviceMessages::Bytes report; // lane 1's target report
        // Enough on its own: in the fifth row the count is 0, yet the button reads "Mapped" and
        // unmapping is enabled.
        bool mappedSwitch;            // lane1_mapped on
        juce::String label, tooltip, multimap;
        bool unmapEnabled;
    };

    // A named report of several targets shows the name and how many more there are: 3 targets give
    // "Filter Cutoff +2", while the multimap button carries the full 3. Without a name the total
    // goes into the label, and at 0 or 1 the multimap button stays at "+". Blanks around a name
    // are trimmed, as "  Dry/Wet " shows.
    const Row rows[] = {
        { "three targets with a name", targetReport (0, 3, "Filter Cutoff"), true, "Filter Cutoff +2",
          "3 targets: Filter Cutoff" + ellipsis, "3", true },
        { "three targets, no name yet", targetReport (0, 3, ""), true, "Mapped (3)", "3 targets: names not reported yet",
          "3", true },
        { "a count is enough without the switch", targetReport (0, 2, "  Dry/Wet "), false, "Dry/Wet +1",
          "2 targets: Dry/Wet" + ellipsis, "2", true },
        { "one target with a name", targetReport (0, 1, "Drive"), true, "Drive", "Drive", "+", true },
        { "one target, no name", targetReport (0, 0, ""), true, "Mapped", LanesCard::mapTooltip, "+", true },
        { "not mapped", targetReport (0, 0, ""), false, "Map", LanesCard::mapTooltip, "+", false },
    };

    // The rows run in turn on one card, so each also checks that the state before it is replaced;
    // the last two send the same report and differ only in the switch.
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        // Set before the report, so the tick inside deviceSays sees both the switch and the count.
        setPlain (ParamIDs::lane (0, "mapped"), r.mappedSwitch ? 1.0f : 0.0f);
        deviceSays ({ r.report });

        EXPECT_EQ (row (0).mapButton.getButtonText(), r.label);
        EXPECT_EQ (row (0).mapButton.getTooltip(), r.tooltip);
        EXPECT_EQ (row (0).multimapButton.getButtonText(), r.multimap);
        EXPECT_EQ (row (0).unmapButton.isEnabled(), r.unmapEnabled);
        EXPECT_EQ (row (1).mapButton.getButtonText(), "Map") << "the other lanes keep their own";
    }
}

TEST_F (LiveMapButtonsTest, ALongNameIsCutAndRefittedWhenTheCardNarrows)
{
    build();
    // Four targets, hence " +3" below: the name is shortened to fit and the count behind it is
    // kept whole.
    deviceSays ({ targetReport (0, 4, "Auto Filter Frequency Modulation Amount") });

    const auto wide = row (0).mapButton.getButtonText();
    EXPECT_TRUE (wide.endsWith (ellipsis + " +3")) << wide;

    // No report or tick follows, so the shorter label can only come from the resize itself.
    card->setSize (700, 170);
    const auto narrow = row (0).mapButton.getButtonText();
    EXPECT_TRUE (narrow.endsWith (ellipsis + " +3")) << narrow;
    EXPECT_LT (narrow.length(), wide.length()) << "the card's layout fits the label again";
}

TEST_F (LiveMapButtonsTest, AnUnarmedRequestTimesOutOnlyOnceTheDeviceHasShownItArms)
{
    build();
    HostLog request (param (0, "mapRequest"));

    // A device that has never reported arming: no timeout, "Click..." as long as the request is on.
    clickAsUser (row (0).mapButton);
    ASSERT_EQ (request.values, std::vector<float> { 1.0f });
    tick();
    // Far beyond the 1500 ms limit tested further down, to show that the limit does not yet apply.
    now += 10000.0;
    tick();
    EXPECT_TRUE (row (0).mapButton.getToggleState());
    EXPECT_EQ (row (0).mapButton.getButtonText(), "Click...");
    clickAsUser (row (0).mapButton);
    tick();
    EXPECT_EQ (request.values.back(), 0.0f);

    // Another lane's slot once armed shows that this device reports arming.
    deviceSays ({ slotReport (2, 5, 2, 0, 100, "") });
    // Disarmed again, so that no slot is armed when lane 0 makes its request; what remains is that
    // arming has been reported once.
    deviceSays ({ slotReport (2, 5, 0, 0, 100, "") });

    // Emptied so that the comparisons below cover this request alone: 1 from the click, then 0
    // from the timeout.
    request.values.clear();
    clickAsUser (row (0).mapButton);
    tick();
    EXPECT_EQ (row (0).mapButton.getButtonText(), "Map") << "waiting for the device, no blinking";
    // Together with the 1 ms step below this pins the limit: at 1499 ms the request is still on,
    // at 1500 ms the tick withdraws it.
    now += 1499.0;
    tick();
    EXPECT_TRUE (row (0).mapButton.getToggleState());
    EXPECT_EQ (request.values, std::vector<float> { 1.0f });

    now += 1.0;
    tick();
    EXPECT_FALSE (row (0).mapButton.getToggleState());
    EXPECT_EQ (request.values, (std::vector<float> { 1.0f, 0.0f }));
    // The timeout's write is wrapped in a complete gesture just as the click's is.
    EXPECT_EQ (request.begins, request.ends);

    // A request the device armed waits for it however long it takes.
    now += 33.0;
    tick();
    request.values.clear();
    clickAsUser (row (0).mapButton);
    tick();
    // Well inside the 1500 ms, so the arming report arrives before the request could time out.
    now += 200.0;
    deviceSays ({ slotReport (0, 0, 2, 0, 100, "") });
    EXPECT_EQ (row (0).mapButton.getButtonText(), "Click...");
    // Disarming does not bring the timeout back: a minute later the request is still on and no
    // second value has been written.
    deviceSays ({ slotReport (0, 0, 0, 0, 100, "") });
    now += 60000.0;
    tick();
    EXPECT_TRUE (row (0).mapButton.getToggleState());
    EXPECT_EQ (request.values, std::vector<float> { 1.0f });

    // A slot armed from the multimap panel, with no lane request: the Map button does not blink.
    clickAsUser (row (0).mapButton);
    // The click above withdrew the request left on by the previous step; with it still on, this
    // report would not show what arming does by itself.
    deviceSays ({ slotReport (0, 4, 2, 0, 100, "") });
    EXPECT_EQ (row (0).mapButton.getButtonText(), "Map");
}

TEST_F (LiveMapButtonsTest, MapHandsTheKeysToLiveOnlyWhenItTurnsOn)
{
    FakeHostWindows system;
    system.bundle = LiveKeyWindow::liveBundleIdentifier;
    system.windows = { { false, true, true, true, false, 800.0 * 600.0 } };
    build();

    // The first click turns the request on and the second turns it off, so madeKey gets its single
    // entry from the first.
    clickAsUser (row (1).mapButton);
    EXPECT_EQ (system.madeKey, std::vector<int> { 0 });

    clickAsUser (row (1).mapButton);
    EXPECT_EQ (system.madeKey.size(), 1u) << "withdrawing the request leaves the keys";
    EXPECT_EQ (param (1, "mapRequest").getValue(), 0.0f);
}

TEST_F (LiveMapButtonsTest, UnmapPulsesTheRequestOnceAndOnlyWhileMapped)
{
    build();
    HostLog unmap (param (2, "unmapRequest"));
    // Nothing has been reported and the switch has not been set, so there is nothing to unmap yet.
    tick();
    EXPECT_FALSE (row (2).unmapButton.isEnabled());

    deviceSays ({ targetReport (2, 1, "Pan") });
    ASSERT_TRUE (row (2).unmapButton.isEnabled());
    clickAsUser (row (2).unmapButton);

    EXPECT_EQ (unmap.values, std::vector<float> { 1.0f });
    EXPECT_EQ (unmap.begins, 1);
    EXPECT_EQ (unmap.ends, 1);

    // 2.5 seconds of ticks, enough to show that the card neither repeats the 1 nor writes a 0
    // after it.
    for (int i = 0; i < 5; ++i)
    {
        now += 500.0;
        tick();
    }

    EXPECT_EQ (unmap.values, std::vector<float> { 1.0f }) << "the device, not the card, puts it back";
}

TEST_F (LiveMapButtonsTest, ThePanelSitsAboveTheCardOrHangsUnderMap)
{
    build();
    card->toggleMultimapPanel (1);
    auto* panel = card->getMultimapPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getParentComponent(), &canvas);
    // The 2 px gap puts the panel's bottom at 642 - 2 = 640, leaving ample room above for its 188
    // px.
    EXPECT_EQ (panel->getBottom(), card->getY() - 2);
    EXPECT_EQ (panel->getX(), canvas.getLocalArea (card.get(), row (1).mapButton.getBounds()).getX());
    EXPECT_TRUE (row (1).multimapButton.getToggleState());

    card->toggleMultimapPanel (1);
    EXPECT_EQ (card->getMultimapPanel(), nullptr) << "the second click closes it";
    EXPECT_FALSE (row (1).multimapButton.getToggleState());

    // Only 100 px above the card: under lane 3's Map button instead.
    build (true, 100);
    // The rebuilt card starts at y = 100, so a panel above it would begin at 100 - 2 - 188 = -90,
    // off the canvas.
    card->toggleMultimapPanel (2);
    panel = card->getMultimapPanel();
    ASSERT_NE (panel, nullptr);
    const auto map = canvas.getLocalArea (card.get(), row (2).mapButton.getBounds());
    EXPECT_EQ (panel->getPosition(), juce::Point<int> (map.getX(), map.getBottom()));
    // The size stays 300 x 188 when the panel hangs below; it is moved, not squeezed.
    EXPECT_EQ (panel->getBounds().getWidth(), 300);
    EXPECT_EQ (panel->getBounds().getHeight(), 188);
}

TEST_F (LiveMapButtonsTest, APressOutsideThePanelClosesItLaterAndOneInsideDoesNot)
{
    build();
    card->toggleMultimapPanel (0);
    auto* panel = card->getMultimapPanel();
    ASSERT_NE (panel, nullptr);

    pressOnScreen (centreInCanvas (*panel));
    runPostedCalls();
    EXPECT_EQ (card->getMultimapPanel(), panel) << "inside the panel";

    // This press is both outside the open panel and a click on another lane's button, so the
    // posted close of the old panel must leave the new one alone.
    pressOnScreen (centreInCanvas (row (3).multimapButton));
    runPostedCalls();
    ASSERT_NE (card->getMultimapPanel(), nullptr) << "another lane's + opens that lane's panel instead";
    EXPECT_EQ (card->getMultimapPanel()->lane, 3);

    pressOnScreen ({ 5, 5 });
    // Checked before the posted calls run: closing is deferred, so the panel still exists while
    // the press is being delivered.
    EXPECT_NE (card->getMultimapPanel(), nullptr) << "the press itself goes on first";
    runPostedCalls();
    EXPECT_EQ (card->getMultimapPanel(), nullptr);

    // The card gone before the posted close runs: nothing happens.
    card->toggleMultimapPanel (0);
    // The point (5, 5) is bare canvas, clear of both the card and the panel, so the press leaves a
    // close pending when the card is deleted.
    pressOnScreen ({ 5, 5 });
    window.reset();
    card.reset();
    runPostedCalls();
}

TEST_F (LiveMapButtonsTest, OutsideLiveThereAreNoMapButtonsAndNoDeviceLinkWrites)
{
    // Held by pointer because each log is registered by address, which a growing vector of plain
    // objects would change.
    std::vector<std::unique_ptr<HostLog>> logs;

    for (int lane = 0; lane < 4; ++lane)
        for (const char* name : { "mapRequest", "unmapRequest", "mapped" })
            logs.push_back (std::make_unique<HostLog> (param (lane, name)));

    HostLog transport (*proc().getParameterTree().getParameter (ParamIDs::transportRequest));

    // Built after the logs are listening, so a write made while the card is constructed would be
    // recorded too.
    build (false);
    // From here to the panel toggle come the things that update the buttons inside Live: reports,
    // time, a resize, a skin change and a panel request.
    deviceSays ({ targetReport (0, 3, "Filter Cutoff"), slotReport (0, 0, 2, 0, 100, "") });
    now += 5000.0;
    tick();
    card->setSize (700, 170);
    card->sendLookAndFeelChange();
    card->toggleMultimapPanel (0);

    for (int lane = 0; lane < 4; ++lane)
    {
        SCOPED_TRACE (lane);
        EXPECT_EQ (row (lane).mapButton.getParentComponent(), nullptr);
        EXPECT_EQ (row (lane).multimapButton.getParentComponent(), nullptr);
        EXPECT_EQ (row (lane).unmapButton.getParentComponent(), nullptr);
    }

    EXPECT_EQ (card->getMultimapPanel(), nullptr);

    for (const auto& log : logs)
        EXPECT_TRUE (log->values.empty() && log->begins == 0);

    EXPECT_TRUE (transport.values.empty());
}

TEST_F (LiveMapButtonsTest, AMappedButtonWearsThePlainButtonFaceAndAnUnmappedOneItsLaneColour)
{
    PellixLookAndFeel lookAndFeel;
    // The canvas keeps only a reference to this local object, so it has to be detached before the
    // test returns, as the last line does.
    canvas.setLookAndFeel (&lookAndFeel);
    build();
    deviceSays ({ targetReport (0, 1, "Drive") });

    for (auto skin : bothSkins)
    {
        SCOPED_TRACE (skinName (skin));
        useSkin (skin);
        card->sendLookAndFeelChange();
        tick();
        const auto& palette = Theme::skinPalette;

        // The left edge of the face, where a button shows its colour as a strip, once the
        // buttons' colour fades have settled.
        const auto edgeOf = [this, &palette] (juce::TextButton& button)
        {
            // Painted twice: the first paint lets the colour fade start, the clock moves on 100
            // ms, and the pixel is read from the second.
            paintOf (button, palette.panel);
            now += 100.0;
            return paintOf (button, palette.panel).getPixelAt (1, button.getHeight() / 2);
        };

        ASSERT_EQ (row (0).mapButton.getButtonText(), "Drive");
        EXPECT_TRUE (near (edgeOf (row (0).mapButton), palette.control, 2));
        ASSERT_EQ (row (1).mapButton.getButtonText(), "Map");
        EXPECT_TRUE (near (edgeOf (row (1).mapButton), row (1).laneColour(), 2));
    }

    canvas.setLookAndFeel (nullptr);
}
