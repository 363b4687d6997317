#include "Pasteboard.h"

#import <AppKit/AppKit.h>

namespace
{
NSString* nsString (const juce::String& s) { return [NSString stringWithUTF8String: s.toRawUTF8()]; }
} // namespace

namespace Pasteboard::mac
{
void writeText (const juce::String& text, const juce::String& marker)
{
    @autoreleasepool
    {
        NSPasteboard* board = [NSPasteboard generalPasteboard];
        [board clearContents];
        [board setString: nsString (text) forType: NSPasteboardTypeString];

        // The marker's value is never read: its type being there is the message.
        if (marker.isNotEmpty())
            [board setString: @"1" forType: nsString (marker)];
    }
}

juce::String readText()
{
    @autoreleasepool
    {
        NSString* text = [[NSPasteboard generalPasteboard] stringForType: NSPasteboardTypeString];
        return text != nil ? juce::String::fromUTF8 ([text UTF8String]) : juce::String();
    }
}

bool hasMarker (const juce::String& marker)
{
    if (marker.isEmpty())
        return false;

    @autoreleasepool
    {
        NSString* type = nsString (marker);
        NSString* found = [[NSPasteboard generalPasteboard] availableTypeFromArray: @[ type ]];
        return found != nil && [found isEqualToString: type];
    }
}
} // namespace Pasteboard::mac
