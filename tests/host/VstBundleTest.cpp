/*
 * Checks the identity the built bundle reports when scanned, then that a loaded instance handles
 * MIDI in and out with no audio channels.
 */
#include "PluginHarness.h"

#include <gtest/gtest.h>

TEST (VstBundle, DescribesItselfAsTheMidiEffect)
{
    const auto d = PluginHarness::describe();
    EXPECT_EQ (d.name, "tovreLFO");
    EXPECT_EQ (d.manufacturerName, "zarovaDSP");
    EXPECT_EQ (d.version, "1.0.0");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_TRUE (d.category.contains ("Fx")) << d.category;
    EXPECT_TRUE (d.category.contains ("Tools")) << d.category;
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 0);
}

TEST (VstBundle, LoadsAndTakesMidi)
{
    auto plugin = PluginHarness::load();
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 0);
}
