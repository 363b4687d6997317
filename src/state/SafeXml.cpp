#include "SafeXml.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace SafeXml
{
namespace
{
// The framework's parser steps past the end of its text on some broken entities and expands
// entities of a document type declaration without limit. The framework's writer never makes
// either: it writes only the five named entities and numeric character references, and no
// declaration. Text is accepted only in that form.
bool entitiesAreSimple (std::string_view text) noexcept
{
    if (text.find ("<!DOCTYPE") != std::string_view::npos || text.find ("<!ENTITY") != std::string_view::npos)
        return false;

    for (auto at = text.find ('&'); at != std::string_view::npos; at = text.find ('&', at + 1))
    {
        const auto rest = text.substr (at + 1);

        if (rest.starts_with ("amp;") || rest.starts_with ("lt;") || rest.starts_with ("gt;")
            || rest.starts_with ("quot;") || rest.starts_with ("apos;"))
            continue;

        if (! rest.starts_with ("#"))
            return false;

        const auto hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
        size_t i = hex ? 2 : 1;
        std::uint32_t code = 0;
        int digits = 0;

        for (; i < rest.size() && rest[i] != ';'; ++i, ++digits)
        {
            const auto ch = rest[i];
            int value = -1;

            if (ch >= '0' && ch <= '9')
                value = ch - '0';
            else if (hex && ch >= 'a' && ch <= 'f')
                value = ch - 'a' + 10;
            else if (hex && ch >= 'A' && ch <= 'F')
                value = ch - 'A' + 10;

            if (value < 0 || digits >= 7)
                return false;

            code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t> (value);
        }

        if (i >= rest.size() || digits == 0 || code == 0 || code > 0x10ffff)
            return false;
    }

    return true;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF, no NUL). The
// framework's own check accepts broken continuation bytes, which its parser then reads past.
bool isStrictUtf8 (std::string_view text) noexcept
{
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char> (text[i]);

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        std::uint32_t code = 0;

        if (lead >= 0xc2 && lead <= 0xdf)      { extra = 1; code = lead & 0x1fu; }
        else if (lead >= 0xe0 && lead <= 0xef) { extra = 2; code = lead & 0x0fu; }
        else if (lead >= 0xf0 && lead <= 0xf4) { extra = 3; code = lead & 0x07u; }
        else return false;

        if (i + extra >= text.size())
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char> (text[i + k]);

            if ((next & 0xc0) != 0x80)
                return false;

            code = (code << 6) | (next & 0x3fu);
        }

        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000)
            || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        i += extra + 1;
    }

    return true;
}
} // namespace

bool isWithinDepth (const char* utf8, size_t size, int maxDepth) noexcept
{
    const std::string_view text (utf8, size);
    int depth = 0;
    size_t i = 0;

    auto skipPast = [&] (std::string_view terminator)
    {
        const auto end = text.find (terminator, i);
        i = end == std::string_view::npos ? size : end + terminator.size();
    };

    while (i < size)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        const auto rest = text.substr (i);

        if (rest.starts_with ("<!--"))       { skipPast ("-->"); continue; }
        if (rest.starts_with ("<![CDATA[")) { skipPast ("]]>"); continue; }
        if (rest.starts_with ("<?"))        { skipPast ("?>"); continue; }
        if (rest.starts_with ("<!"))        { skipPast (">"); continue; }

        if (rest.starts_with ("</"))
        {
            // Stray closing tags cannot buy room for deeper nesting later on.
            depth = depth > 0 ? depth - 1 : 0;
            skipPast (">");
            continue;
        }

        // An opening tag: walk its attributes, honouring quotes, to its end.
        ++i;
        char quote = 0;
        bool selfClosing = false;

        for (; i < size; ++i)
        {
            const auto ch = text[i];

            if (quote != 0)
            {
                if (ch == quote)
                    quote = 0;
            }
            else if (ch == '"' || ch == '\'')
            {
                quote = ch;
            }
            else if (ch == '>')
            {
                selfClosing = i > 0 && text[i - 1] == '/';
                ++i;
                break;
            }
        }

        if (! selfClosing && ++depth > maxDepth)
            return false;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t size, int maxDepth)
{
    if (utf8 == nullptr || size == 0 || size > static_cast<size_t> (std::numeric_limits<int>::max()))
        return nullptr;

    if (! isStrictUtf8 (std::string_view (utf8, size)))
        return nullptr;

    if (! entitiesAreSimple (std::string_view (utf8, size)) || ! isWithinDepth (utf8, size, maxDepth))
        return nullptr;

    return juce::XmlDocument::parse (juce::String::fromUTF8 (utf8, static_cast<int> (size)));
}

bool isStrictUtf8 (const char* utf8, size_t size) noexcept
{
    return utf8 != nullptr ? isStrictUtf8 (std::string_view (utf8, size)) : size == 0;
}

bool isWithinDepth (const juce::String& text, int maxDepth) noexcept
{
    const auto* utf8 = text.toRawUTF8();
    return isWithinDepth (utf8, std::strlen (utf8), maxDepth);
}
} // namespace SafeXml
