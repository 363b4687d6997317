// Entry point of the UI tests: one GUI initialiser for the whole binary, a private home folder
// so that nothing the tests do (settings files, preset folders) can reach the user's own, and one
// set of starting drawings for every instance the tests make.
#include "plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <X11/Xlib.h>

// After the test framework's header: the window system's header, which this one includes,
// defines macros that clash with the test framework's names.
#include "support/WindowManagerAtoms.h"

namespace
{
// ctest runs the UI tests as parallel processes on one display, and a window another process
// closes can go while the framework still asks about it (it walks the display's window tree to
// find the front window). The request then fails; Xlib's default handler would end the whole
// test program on it, and the framework puts its own, which lets such failures pass, in place
// only inside its applications.
int letRefusedRequestsPass (::Display*, XErrorEvent*) { return 0; }

// A display crowded by the other test processes can drop a new connection while it is being set
// up. The framework connects once; this waits, a few seconds at most, until the display takes one,
// and keeps that one open while the tests run.
::Display* openTheDisplay()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return nullptr;

    for (int attempt = 0; attempt < 50; ++attempt)
    {
        if (auto* display = XOpenDisplay (nullptr))
            return display;

        usleep (100 * 1000);
    }

    return nullptr;
}
} // namespace

int main (int argc, char** argv)
{
    // Before any framework call: the framework resolves "~" from HOME each time it is asked.
    char homeTemplate[] = "/tmp/tovrel_ui_tests_home_XXXXXX";
    const char* home = mkdtemp (homeTemplate);

    // ctest runs tests as parallel processes: each needs temporary files no other one can pick.
    if (home == nullptr || setenv ("HOME", home, 1) != 0 || setenv ("TMPDIR", home, 1) != 0)
    {
        std::fprintf (stderr, "cannot make a private home folder for the UI tests\n");
        return 1;
    }

    // The settings folder follows it when set; the tests' own is below the private home.
    unsetenv ("XDG_CONFIG_HOME");

    ::testing::InitGoogleTest (&argc, argv);

    // A write to a socket whose other end has gone (a display that dropped the connection, or the
    // framework's own message queue as it shuts down) ends a program on SIGPIPE at once, and the
    // test's output, still buffered for the pipe ctest reads, is lost with it. Ignored, the write
    // fails and says so instead.
    std::signal (SIGPIPE, SIG_IGN);
    XSetErrorHandler (letRefusedRequestsPass);
    auto* display = openTheDisplay();
    // Done here, after SIGPIPE is ignored, rather than as the program loads: a connection the
    // display drops then fails, where before main it ended the program with no output.
    WindowManagerAtoms::create (display);

    // A new instance draws its engines' starting curves at random. Painted behind the active one,
    // they would cross each test's probes at a new place every run: the pixels a test compares
    // must not depend on the run.
    TovrelLfoProcessor::setStartingSeedForTests (1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        result = RUN_ALL_TESTS();
    }

    if (display != nullptr)
        XCloseDisplay (display);

    juce::File (home).deleteRecursively();
    return result;
}
