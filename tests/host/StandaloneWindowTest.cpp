// The built Standalone app as a user meets it: its window on the X server shows the editor at its
// opening size, and the pixels read back from the server carry the editor's own background in the
// margins around the cards. The plug-in's view is a native window of its own, so only the
// server's copy shows what was really drawn.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace
{
constexpr juce::uint32 graphiteBackground = 0xFF121212;

// Other tests open and close windows on the same display while this one looks for the app's, so
// a window can be gone between listing it and asking about it. Such a request then just fails
// (XQueryTree, XGetWMName and XGetWindowAttributes return 0, XGetImage nullptr), where Xlib's
// default handler would end the whole test program.
int ignoreError (::Display*, XErrorEvent*)
{
    return 0;
}

// A loaded server can refuse a new connection for a moment while other tests connect and leave.
::Display* openDisplay()
{
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        if (auto* display = XOpenDisplay (nullptr))
            return display;

        juce::Thread::sleep (100);
    }

    return nullptr;
}

struct Connection
{
    ::Display* handle = openDisplay();
    XErrorHandler previousHandler = XSetErrorHandler (ignoreError);

    ~Connection()
    {
        if (handle != nullptr)
            XCloseDisplay (handle);

        XSetErrorHandler (previousHandler);
    }
};

// The first viewable window below `parent` whose name is `name`, depth first.
std::optional<Window> findWindow (::Display* display, Window parent, const char* name)
{
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, parent, &root, &up, &children, &count) == 0)
        return std::nullopt;

    std::optional<Window> found;

    for (unsigned int i = 0; i < count && ! found; ++i)
    {
        // The framework names its windows in UTF-8, which XFetchName does not return.
        XTextProperty title {};
        XWindowAttributes attributes {};

        if (XGetWMName (display, children[i], &title) != 0 && title.value != nullptr)
        {
            const bool match = juce::String::fromUTF8 (reinterpret_cast<const char*> (title.value), static_cast<int> (title.nitems)) == name;
            XFree (title.value);

            if (match && XGetWindowAttributes (display, children[i], &attributes) != 0
                && attributes.map_state == IsViewable)
                found = children[i];
        }

        if (! found)
            found = findWindow (display, children[i], name);
    }

    if (children != nullptr)
        XFree (children);

    return found;
}

// The window's pixels as the server holds them.
juce::Image grab (::Display* display, Window window)
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, window, &attributes);
    auto* shot = XGetImage (display, window, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height,
                            AllPlanes, ZPixmap);

    if (shot == nullptr)
        return {};

    juce::Image result (juce::Image::RGB, attributes.width, attributes.height, false, juce::SoftwareImageType());

    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            result.setPixelAt (x, y, juce::Colour (static_cast<juce::uint32> (XGetPixel (shot, x, y)) | 0xFF000000u));

    XDestroyImage (shot);
    return result;
}

bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Starts the app in a home folder of its own, with the settings files `prepare` writes there, and
// returns its window's pixels once the editor has painted its lower margin, or as they were after
// 30 s; an invalid image when no window appeared.
juce::Image openAppWindow (const std::function<void (const juce::File& home)>& prepare)
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tovrel_standalone", {}, false);

    if (! home.createDirectory())
    {
        ADD_FAILURE() << "cannot make a home folder";
        return {};
    }

    prepare (home);
    const juce::String previousHome = std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "";
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    juce::ChildProcess app;
    const bool started = app.start (juce::StringArray { TOVREL_STANDALONE_APP }, 0);
    setenv ("HOME", previousHome.toRawUTF8(), 1);

    juce::Image shot;
    Connection display;

    if (! started)
        ADD_FAILURE() << "cannot start the app";
    if (display.handle == nullptr)
        ADD_FAILURE() << "cannot open the display";

    const auto deadline = juce::Time::getMillisecondCounter() + 30000;

    // Until the window is mapped and the editor has painted its lower margin.
    while (started && display.handle != nullptr && juce::Time::getMillisecondCounter() < deadline && app.isRunning())
    {
        if (auto window = findWindow (display.handle, DefaultRootWindow (display.handle), "tovreLFO"))
        {
            shot = grab (display.handle, *window);

            if (shot.isValid() && near (shot.getPixelAt (shot.getWidth() / 2, shot.getHeight() - 8), juce::Colour (graphiteBackground)))
                break;
        }

        juce::Thread::sleep (100);
    }

    app.kill();
    home.deleteRecursively();
    return shot;
}
} // namespace

TEST (StandaloneWindowTest, ShowsTheEditorAtItsOpeningSize)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (scripts/test runs this under xvfb-run)";

    // A first run: no saved settings, skin or window place are found.
    const auto shot = openAppWindow ([] (const juce::File&) {});

    ASSERT_TRUE (shot.isValid()) << "no tovreLFO window appeared";

    // The app's window frames the editor: thin borders at the sides and below, its title bar
    // above, so the editor is the 900 x 820 block at the bottom centre.
    const int border = (shot.getWidth() - 900) / 2;
    ASSERT_GE (border, 0);
    ASSERT_LE (border, 8);
    const int top = shot.getHeight() - border - 820;
    ASSERT_GE (top, border);
    const auto at = [&] (int x, int y) { return shot.getPixelAt (border + x, top + y); };
    const juce::Colour background (graphiteBackground);

    // Below the top glow the margins show the background exactly: the strip under the lanes
    // card and the left and right margins beside the cards.
    for (int x = 2; x < 898; x += 7)
        EXPECT_TRUE (near (at (x, 815), background)) << "bottom margin at x " << x;

    for (int y = 400; y < 810; y += 9)
    {
        EXPECT_TRUE (near (at (6, y), background)) << "left margin at y " << y;
        EXPECT_TRUE (near (at (893, y), background)) << "right margin at y " << y;
    }

    // The cards lie inside the margins and are drawn in colours of their own. The engine card
    // is probed in its caption gutter: its canvas may be as dark as the window itself.
    EXPECT_FALSE (near (at (30, 500), background)) << "no engine card inside the margins";
    EXPECT_FALSE (near (at (450, 760), background)) << "no lanes card inside the margins";
}

TEST (StandaloneWindowTest, DamagedSettingsFilesStillShowTheWindow)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (scripts/test runs this under xvfb-run)";

    // The app's own file (audio setup, window place) and the plug-in's user settings: the first
    // loops the framework's XML parser as a file, the second through a value it reads back.
    struct Row
    {
        const char* name;
        const char* appFile;
        const char* userFile;
    };

    const Row rows[] = {
        { "processing instruction before text",
          "<PROPERTIES>a<?\?>b<VALUE name=\"windowX\" val=\"10\"/></PROPERTIES>",
          "<PROPERTIES>a<?\?>b<VALUE name=\"skin\" val=\"Studio\"/></PROPERTIES>" },
        { "escaped broken document as a value",
          "<PROPERTIES><VALUE name=\"audioSetup\" val=\"&lt;a&gt;x&lt;?\?&gt;y&lt;/a&gt;\"/></PROPERTIES>",
          "<PROPERTIES><VALUE name=\"skin\" val=\"&lt;a&gt;x&lt;?\?&gt;y&lt;/a&gt;\"/></PROPERTIES>" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);

        const auto shot = openAppWindow ([&row] (const juce::File& home) {
            home.getChildFile (".config/tovreLFO.settings").create();
            home.getChildFile (".config/tovreLFO.settings").replaceWithText (row.appFile);
            home.getChildFile (".config/tovreLFO/tovreLFO.settings").create();
            home.getChildFile (".config/tovreLFO/tovreLFO.settings").replaceWithText (row.userFile);
        });

        ASSERT_TRUE (shot.isValid()) << "no tovreLFO window appeared";
        EXPECT_TRUE (near (shot.getPixelAt (shot.getWidth() / 2, shot.getHeight() - 8), juce::Colour (graphiteBackground)))
            << "the editor did not paint";
    }
}
