#include "SystemMotion.h"

#include <atomic>

#if defined(__APPLE__)
    #include <objc/message.h>
    #include <objc/runtime.h>
#endif

namespace
{
// -1: ask the system; 0 or 1: the forced answer.
std::atomic<int> forced { -1 };

bool askSystem()
{
#if defined(__APPLE__)
    // [[NSWorkspace sharedWorkspace] accessibilityDisplayShouldReduceMotion] through the runtime,
    // so that this file stays plain C++. AppKit is loaded by the host and the framework.
    const auto workspaceClass = reinterpret_cast<id> (objc_getClass ("NSWorkspace"));

    if (workspaceClass == nullptr)
        return false;

    const auto sendObject = reinterpret_cast<id (*) (id, SEL)> (objc_msgSend);
    const auto sendBool = reinterpret_cast<BOOL (*) (id, SEL)> (objc_msgSend);
    const id workspace = sendObject (workspaceClass, sel_registerName ("sharedWorkspace"));

    if (workspace == nullptr)
        return false;

    return sendBool (workspace, sel_registerName ("accessibilityDisplayShouldReduceMotion")) != NO;
#else
    return false;
#endif
}
} // namespace

namespace SystemMotion
{
bool reduceMotionEnabled()
{
    if (const auto f = forced.load (std::memory_order_relaxed); f >= 0)
        return f != 0;

    return askSystem();
}

void forceForTests (std::optional<bool> answer)
{
    forced.store (answer.has_value() ? (*answer ? 1 : 0) : -1, std::memory_order_relaxed);
}
} // namespace SystemMotion
