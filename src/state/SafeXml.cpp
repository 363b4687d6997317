#include "SafeXml.h"

#include <algorithm>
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
// Raw C0 controls other than tab, line feed and carriage return are not XML characters; the
// framework's writer escapes every one of them.
bool hasForbiddenControls (std::string_view text) noexcept
{
    return std::any_of (text.begin(), text.end(), [] (char ch)
    {
        const auto c = static_cast<unsigned char> (ch);
        return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
}

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// ASCII only: past it the parser's idea of a letter depends on the locale. A non-ASCII byte
// right after a name is refused, so the parser's name always ends where ours does.
bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
        || c == ':' || c == '.';
}

// Walks the text the way the framework's parser does, but accepts only the constructs for which
// the parser is known to move forward and stop: where the two could part, it refuses. Between
// the tokens of a tag only XML whitespace is allowed, so the parser's wider, locale-dependent
// idea of whitespace never matters; in content, every character up to the next '<' is text the
// parser consumes, so only what a '<' begins needs checking.
class Scanner
{
public:
    explicit Scanner (std::string_view textToScan) noexcept : text (textToScan) {}

    bool document (int maxDepth) noexcept
    {
        skipSpace();

        // The parser skips the declaration as it would any instruction: to the first "?>".
        if (startsWith ("<?xml") && pos + 5 < text.size() && isSpace (text[pos + 5]) && ! skipPast ("?>", 2))
            return false;

        for (;;)
        {
            skipSpace();

            if (! startsWith ("<!--"))
                break;

            if (! skipPast ("-->", 4))
                return false;
        }

        if (! startsElement())
            return false;

        for (int depth = 0;;)
        {
            bool selfClosing = false;

            if (! startTag (selfClosing))
                return false;

            if (! selfClosing && ++depth > maxDepth)
                return false;

            if (depth == 0)
                return true; // a self-closing document element

            // Content of the innermost open element, up to its next child or its end.
            for (;;)
            {
                pos = std::min (text.find ('<', pos), text.size());

                if (pos == text.size())
                    return false; // never closed

                if (startsWith ("</"))
                {
                    if (! closingTag())
                        return false;

                    if (--depth == 0)
                        return true;

                    continue;
                }

                if (startsWith ("<!--"))
                {
                    if (! skipPast ("-->", 4))
                        return false;

                    continue;
                }

                if (startsWith ("<![CDATA["))
                {
                    if (! skipPast ("]]>", 9))
                        return false;

                    continue;
                }

                if (startsElement())
                    break;

                return false; // an instruction, a declaration, or a '<' that starts nothing
            }
        }
    }

private:
    bool startsWith (std::string_view s) const noexcept { return text.substr (pos).starts_with (s); }

    bool startsElement() const noexcept { return startsWith ("<") && pos + 1 < text.size() && isNameChar (text[pos + 1]); }

    void skipSpace() noexcept
    {
        while (pos < text.size() && isSpace (text[pos]))
            ++pos;
    }

    // Searches from `from` bytes on, as the parser does; false when the terminator never comes.
    bool skipPast (std::string_view terminator, size_t from) noexcept
    {
        const auto end = text.find (terminator, pos + from);

        if (end == std::string_view::npos)
            return false;

        pos = end + terminator.size();
        return true;
    }

    bool name() noexcept
    {
        const auto start = pos;

        while (pos < text.size() && isNameChar (text[pos]))
            ++pos;

        return pos > start;
    }

    // At '<' and a name character. Attributes need no whitespace between them, as for the parser.
    bool startTag (bool& selfClosing) noexcept
    {
        ++pos;
        name();

        for (;;)
        {
            skipSpace();

            if (startsWith ("/>"))
            {
                pos += 2;
                selfClosing = true;
                return true;
            }

            if (startsWith (">"))
            {
                ++pos;
                selfClosing = false;
                return true;
            }

            if (! name())
                return false;

            skipSpace();

            if (! startsWith ("="))
                return false;

            ++pos;
            skipSpace();

            if (! startsWith ("\"") && ! startsWith ("'"))
                return false;

            // Entities were checked to be well formed, so none can hide the closing quote.
            const auto end = text.find (text[pos], pos + 1);

            if (end == std::string_view::npos)
                return false;

            pos = end + 1;
        }
    }

    // At "</". The parser does not compare the name with the open element's; neither do we.
    bool closingTag() noexcept
    {
        pos += 2;

        if (! name())
            return false;

        skipSpace();

        if (! startsWith (">"))
            return false;

        ++pos;
        return true;
    }

    std::string_view text;
    size_t pos = 0;
};
} // namespace

bool isWellFormed (const char* utf8, size_t size, int maxDepth) noexcept
{
    return utf8 != nullptr && Scanner (std::string_view (utf8, size)).document (maxDepth);
}

std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t size, int maxDepth)
{
    if (utf8 == nullptr || size == 0 || size > static_cast<size_t> (std::numeric_limits<int>::max()))
        return nullptr;

    const std::string_view text (utf8, size);

    if (! isStrictUtf8 (text) || hasForbiddenControls (text) || ! entitiesAreSimple (text) || ! isWellFormed (utf8, size, maxDepth))
        return nullptr;

    return juce::XmlDocument::parse (juce::String::fromUTF8 (utf8, static_cast<int> (size)));
}

bool isStrictUtf8 (const char* utf8, size_t size) noexcept
{
    return utf8 != nullptr ? isStrictUtf8 (std::string_view (utf8, size)) : size == 0;
}

bool isWellFormed (const juce::String& text, int maxDepth) noexcept
{
    const auto* utf8 = text.toRawUTF8();
    return isWellFormed (utf8, std::strlen (utf8), maxDepth);
}
} // namespace SafeXml
