#pragma once

#include <X11/Xlib.h>

// A bare X server (Xvfb) has no window manager to create the window manager's atoms, and the
// framework then names a missing atom (WM_PROTOCOLS, the window type) when it makes a window,
// which X rejects. Creating them before the framework opens its display stands in for the
// manager; the caller keeps the connection open, so that the server, which starts afresh when its
// last client leaves, keeps them. Shared by the UI tests and the benchmarks.
namespace WindowManagerAtoms
{
inline void create (::Display* display)
{
    if (display == nullptr)
        return;

    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (display, name, False);

    XSync (display, False);
}
} // namespace WindowManagerAtoms
