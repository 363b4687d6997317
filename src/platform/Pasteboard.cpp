#include "Pasteboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
struct Content
{
    juce::String text;
    juce::String marker;
};

struct MemoryBoard
{
    bool active = false;
    Content content;
};

MemoryBoard& memory()
{
    static MemoryBoard board;
    return board;
}

#if ! JUCE_MAC
// What this process last wrote with a marker; the marker holds while the clipboard's text is
// still exactly that text.
Content& writtenHere()
{
    static Content content;
    return content;
}
#endif
} // namespace

namespace Pasteboard
{
void writeText (const juce::String& text, const juce::String& marker)
{
    if (auto& board = memory(); board.active)
    {
        board.content = { text, marker };
        return;
    }

#if JUCE_MAC
    mac::writeText (text, marker);
#else
    juce::SystemClipboard::copyTextToClipboard (text);
    writtenHere() = { text, marker };
#endif
}

juce::String readText()
{
    if (const auto& board = memory(); board.active)
        return board.content.text;

#if JUCE_MAC
    return mac::readText();
#else
    return juce::SystemClipboard::getTextFromClipboard();
#endif
}

bool hasMarker (const juce::String& marker)
{
    if (const auto& board = memory(); board.active)
        return marker.isNotEmpty() && board.content.marker == marker;

#if JUCE_MAC
    return mac::hasMarker (marker);
#else
    auto& written = writtenHere();

    // Without a marker of ours there is nothing to compare, and the clipboard is not read: another
    // program's clipboard can take a round trip to fetch.
    if (marker.isEmpty() || written.marker != marker)
        return false;

    if (juce::SystemClipboard::getTextFromClipboard() == written.text)
        return true;

    written = {};
    return false;
#endif
}

void useMemoryForTests (bool useMemory)
{
    memory() = { useMemory, {} };
}

void writeForeignTextForTests (const juce::String& text)
{
    memory().content = { text, {} };
}
} // namespace Pasteboard
