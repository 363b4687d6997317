// The whole editor on a playing processor, frame after frame, painted the way a window paints it:
// only the areas the components asked to repaint, into one image kept between frames. After a
// fixed series of frames on a frozen clock it must show exactly the pixels of the reference
// images, which were painted by an editor that repainted everything every frame. Any area that
// changed without asking to be repainted, or that paints differently in part than in whole,
// shows up as a difference. Both skins, the opening width and a fractional scale, each engine type.
//
// TOVREL_RECORD_EDITOR_REFERENCES=1 writes the references afresh from the editor as it paints now.
#include "params/ParamIDs.h"
#include "plugin/PluginProcessor.h"
#include "state/ScopedSettingsFile.h"
#include "ui/editor/PluginEditor.h"
#include "ui/support/RepaintWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace UiTest;

namespace
{
struct FramesCase
{
    const char* name;
    Theme::Skin skin;
    int width;
    TovrelMode mode;
};

const FramesCase framesCases[] = {
    { "GraphitePad", Theme::Skin::Graphite, 900, TovrelMode::tovrel },
    { "GraphiteWave", Theme::Skin::Graphite, 900, TovrelMode::lfo },
    { "StudioPad", Theme::Skin::Studio, 900, TovrelMode::tovrel },
    { "StudioWave", Theme::Skin::Studio, 900, TovrelMode::lfo },
    { "GraphitePadScaled", Theme::Skin::Graphite, 1125, TovrelMode::tovrel },
    { "GraphiteWaveScaled", Theme::Skin::Graphite, 1125, TovrelMode::lfo },
    { "StudioPadScaled", Theme::Skin::Studio, 1125, TovrelMode::tovrel },
    { "StudioWaveScaled", Theme::Skin::Studio, 1125, TovrelMode::lfo },
};

constexpr double sampleRate = 48000.0;
constexpr int blockSamples = 800;            // one display frame of audio
constexpr double frameMs = 1000.0 / 60.0;    // the display's refresh
constexpr int settleFrames = 20;
constexpr int frames = 30;

juce::File referenceFile (const char* name)
{
    return juce::File (TOVREL_EDITOR_REFERENCE_DIR).getChildFile (juce::String (name) + ".png");
}

bool recording() { return juce::SystemStats::getEnvironmentVariable ("TOVREL_RECORD_EDITOR_REFERENCES", {}) == "1"; }

// How many pixels differ, and the bounds of the difference.
struct Difference
{
    int pixels = 0;
    int largest = 0; // the largest difference of one channel
    juce::Rectangle<int> bounds;
};

Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;

    if (a.getBounds() != b.getBounds())
    {
        d.pixels = -1;
        return d;
    }

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (const auto ca = da.getPixelColour (x, y), cb = db.getPixelColour (x, y); ca.getARGB() != cb.getARGB())
            {
                ++d.pixels;
                d.largest = std::max ({ d.largest, std::abs (ca.getRed() - cb.getRed()), std::abs (ca.getGreen() - cb.getGreen()),
                                        std::abs (ca.getBlue() - cb.getBlue()), std::abs (ca.getAlpha() - cb.getAlpha()) });
                d.bounds = d.bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                              : d.bounds.getUnion ({ x, y, 1, 1 });
            }

    return d;
}

class EditorFramesTest : public ::testing::TestWithParam<FramesCase>
{
protected:
    void SetUp() override
    {
        SkinSwitch::resetForTests();
        SystemMotion::forceForTests (false);
    }

    void TearDown() override
    {
        SystemMotion::forceForTests (std::nullopt);
        SkinSwitch::resetForTests();
    }

    // Four lanes on, lane k reading engine k, engine 1 active in the case's type, as a user who
    // has set up all four would leave it.
    static void setUp (TovrelLfoProcessor& p, TovrelMode mode)
    {
        auto& tree = p.getParameterTree();

        for (int lane = 0; lane < 4; ++lane)
        {
            if (auto* on = tree.getParameter (ParamIDs::lane (lane, "enable")))
                on->setValueNotifyingHost (1.0f);
            if (auto* engine = tree.getParameter (ParamIDs::lane (lane, "tovrel")))
                engine->setValueNotifyingHost (engine->convertTo0to1 ((float) lane));
        }

        p.getController().setActiveTovrel (0);
        p.getController().setTovrelMode (0, mode);
        p.prepareToPlay (sampleRate, blockSamples);
    }

    static void play (TovrelLfoProcessor& p)
    {
        juce::AudioBuffer<float> audio (0, blockSamples);
        juce::MidiBuffer midi;
        p.processBlock (audio, midi);
    }

    ScopedSettingsFile settings;
};

TEST_P (EditorFramesTest, FramesPaintedWhereAskedShowTheReference)
{
    const auto& row = GetParam();
    ScopedPalette palette (Theme::paletteFor (row.skin));
    ScopedClock clock;

    TovrelLfoProcessor p;
    setUp (p, row.mode);
    PluginEditor editor (p, p);
    editor.setSize (row.width, juce::roundToInt (row.width * 820.0 / 900.0));
    RepaintWindow window (editor);

    const auto step = [&]
    {
        play (p);
        clock.now += frameMs;
        window.refreshDisplay (clock.now / 1000.0);
        window.runTimers (frameMs);
    };

    // What opening leaves moving (fades, the first meter swings) settles first; then the window
    // shows everything once, as after being uncovered, and only asked-for areas from there on.
    for (int frame = 0; frame < settleFrames; ++frame)
    {
        step();
        window.paintFrame();
    }

    editor.repaint();
    window.paintFrame();
    const auto first = window.shownImage().createCopy();

    for (int frame = 0; frame < frames; ++frame)
    {
        step();
        window.paintFrame();
    }

    const auto& shown = window.shownImage();
    const auto whole = window.paintWhole();
    const auto file = referenceFile (row.name);

    if (recording())
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (whole, out));
    }

    const auto reference = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (reference.isValid()) << "no reference at " << file.getFullPathName();

    // The series moved something, or the comparison proves nothing.
    EXPECT_GT (compare (first, whole).pixels, 0);

    // The renderer rounds a fill of the surface grain a few levels apart at the edge of a clip
    // (scaled, a little more); an area that changed without asking to be repainted differs by
    // far more.
    const auto asked = compare (reference, shown);
    EXPECT_LE (asked.largest, 3) << asked.pixels << " pixels painted where asked differ inside " << asked.bounds.toString()
                                 << ", by up to " << asked.largest;
    const auto full = compare (reference, whole);
    EXPECT_EQ (full.pixels, 0) << full.pixels << " pixels painted whole differ inside " << full.bounds.toString() << ", by up to "
                               << full.largest;
}

std::string framesCaseName (const ::testing::TestParamInfo<FramesCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P (BothSkinsBothScalesBothCanvases, EditorFramesTest, ::testing::ValuesIn (framesCases), framesCaseName);
} // namespace
