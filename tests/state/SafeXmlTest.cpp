/*
 * Tests a strict scan that runs before the framework's XML parser, so text the parser would
 * misread yields a null pointer instead of a tree. Refusal tables cover structure, control
 * characters, entities and UTF-8, each fed through SafeXml::parse or, for nesting,
 * SafeXml::isWellFormed. The opposite risk, refusing a document the framework itself wrote, is
 * covered by generating random trees and comparing the result with the framework's own reading.
 */
#include "state/SafeXml.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

TEST (SafeXml, CountsOnlyRealElements)
{
    // limit is the deepest nesting allowed, with the document element as level 1.
    struct Row { const char* name; const char* text; int limit; bool within; };
    // A self-closing element adds no level: with limit 2, <c/> inside b passes while <c></c> in
    // the same place fails. Closing tags ahead of the element give no extra room for the levels
    // after them. Closers are counted, not matched by name, so in the last row </x> ends a, and
    // the deeper elements behind it no longer matter.
    const Row rows[] = {
        { "flat", "<a><b/><c></c></a>", 2, true },
        { "three deep", "<a><b><c/></b></a>", 2, true },
        { "too deep", "<a><b><c></c></b></a>", 2, false },
        { "quoted angle brackets", "<a x='<b><c><d>'><b/></a>", 1, true },
        { "comment and cdata", "<a><!-- <b><c> --><![CDATA[<b><c>]]></a>", 1, true },
        { "declaration", "<?xml version='1.0'?><a/>", 1, true },
        { "stray closers before the element", "</x></x></x><a><b><c></c></b></a>", 2, false },
        { "a stray closer inside closes the element", "<a></x><b><c></c></b></a>", 2, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (SafeXml::isWellFormed (juce::String (row.text), row.limit), row.within);
    }
}

// Each of these the framework's parser loops on, steps aside on or reads differently from us; a
// hang here shows as the test timing out.
TEST (SafeXml, RefusesWhatTheParserMishandles)
{
    struct Row { const char* name; std::string text; };
    // The backslash in "<?\?>" keeps two question marks and a bracket from being read as a
    // trigraph. The length 37 takes the whole literal without its closing NUL. A control character
    // is refused even after the document element, where other text is let through, so that test
    // covers the entire input.
    const Row rows[] = {
        { "instruction with no target, then text", "<r>a<?\?>b</r>" },
        { "instruction, then text", "<r><?pi x?>b</r>" },
        { "instruction between elements", "<r><a/><?pi?><b/></r>" },
        { "instruction before the element", "<?pi?><r/>" },
        { "instruction after the declaration", "<?xml version=\"1.0\"?><?pi?><r/>" },
        { "instruction inside a tag", "<r <?\?> a='1'/>" },
        { "fuzzed compact text", std::string ("<r><Ges8ur\x01%<?>%G\x01%<r><Ges8ur\x01%<?>%G?", 37) },
        { "the same without its control characters", "<r><Ges8ur %<?>%G %<r><Ges8ur %<?>%G?" },
        { "control character in a value", "<r a='\x01'/>" },
        { "control character in text", "<r>\x1f</r>" },
        { "control character after the element", "<r/>\x0b" },
        { "document type", "<!DOCTYPE r><r/>" },
        { "other declaration in content", "<r><!ELEMENT r></r>" },
        { "space after the opening bracket", "<r>< a/></r>" },
        { "comment inside a tag", "<r <!-- c --> a='1'/>" },
        { "unquoted value", "<r a=1/>" },
        { "name with no value", "<r a/>" },
        { "non-ASCII after a name", "<r\xc3\xa9/>" },
        { "slash inside a tag", "<r / a='1'/>" },
        { "closing tag with no end", "<r><a></a" },
        { "closing tag with junk", "<r></r junk>" },
        { "unclosed", "<r><a/>" },
        { "unterminated comment", "<r><!-- </r>" },
        { "unterminated CDATA", "<r><![CDATA[ </r>" },
        { "unterminated value", "<r a='1/>" },
        { "text before the element", "x<r/>" },
        { "nothing", "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (SafeXml::parse (row.text.data(), row.text.size()), nullptr);
    }

    // Text after the document element is never read by the parser, so it is not refused.
    const std::string trailing = "<r/><?pi?>x";
    EXPECT_NE (SafeXml::parse (trailing.data(), trailing.size()), nullptr);
}

// Trees of every kind the writer can be given are accepted and read as the framework reads them:
// random names and nesting, attribute values and text of any characters (controls, quotes,
// brackets, non-ASCII), written on one line or pretty-printed, with or without the declaration.
TEST (SafeXml, AcceptsEverythingTheWriterMakes)
{
    // The fixed seed makes each run build the same 300 documents, so a failure can be repeated.
    juce::Random random (17);

    auto anyText = [&random]
    {
        juce::String s;
        const auto length = random.nextInt (12);

        for (int i = 0; i < length; ++i)
        {
            // Mixes control characters, line breaks, markup characters and code points that take
            // two, three and four bytes in UTF-8. Zero is left out because it would end the
            // string.
            const juce::juce_wchar pool[] = { 1, 9, 10, 13, 31, ' ', '<', '>', '&', '"', '\'', '?', '!', '-', ']', 'a', 0xe9, 0x263a, 0x1f3b5 };
            s += juce::String::charToString (pool[random.nextInt (static_cast<int> (std::size (pool)))]);
        }

        return s;
    };

    const char* const names[] = { "PlemetLFOState", "PARAM", "Gesture", "a", "b-c", "d_e", "f.g", "h:i", "J2" };
    auto anyName = [&] { return juce::String (names[random.nextInt (static_cast<int> (std::size (names)))]); };

    // The writer cannot put text beside elements on a single line (it then writes a null line
    // break), so text comes only in pretty-printed documents.
    bool withText = false;

    // A std::function, because the lambda calls itself and could not name itself if declared with
    // auto.
    std::function<void (juce::XmlElement&, int)> fill = [&] (juce::XmlElement& e, int depth)
    {
        // The counter at the end of the name keeps the attributes of one element distinct; setting
        // the same name twice would replace the first value.
        for (int a = random.nextInt (4); --a >= 0;)
            e.setAttribute (anyName() + juce::String (a), anyText());

        // Elements at depth 6 get no children, which ends the recursion and keeps nesting at seven
        // levels including the root.
        for (int c = depth < 6 ? random.nextInt (4) : 0; --c >= 0;)
        {
            if (withText && random.nextInt (3) == 0)
                e.addTextElement (anyText());
            else
                fill (*e.createNewChildElement (anyName()), depth + 1);
        }
    };

    // Taking the remainders by 2 and by 3 together covers all four pairings of layout and
    // declaration every six rounds. Round 0 is a single line without a declaration, round 1
    // pretty-printed with one.
    for (int i = 0; i < 300; ++i)
    {
        auto format = juce::XmlElement::TextFormat();
        withText = i % 2 != 0;
        if (! withText)
            format = format.singleLine();

        juce::XmlElement root (anyName());
        fill (root, 0);

        if (i % 3 == 0)
            format = format.withoutHeader();

        const auto text = root.toString (format);
        // The pointer belongs to text, which must stay alive and unchanged while it is used.
        const auto* utf8 = text.toRawUTF8();
        SCOPED_TRACE (text);
        const auto back = SafeXml::parse (utf8, std::strlen (utf8));
        // The reference is the framework's reading of the same text, not root, so whatever writing
        // and reading do to white space affects both sides alike.
        const auto expected = juce::parseXML (text);
        ASSERT_NE (back, nullptr);
        ASSERT_NE (expected, nullptr);
        // With false, the attributes must also come in the same order.
        EXPECT_TRUE (back->isEquivalentTo (expected.get(), false));
    }
}

TEST (SafeXml, ParseRefusesBrokenTextBeforeTheParserSeesIt)
{
    auto parse = [] (const std::string& s) { return SafeXml::parse (s.data(), s.size()); };

    EXPECT_NE (parse ("<a x='1'><b/></a>"), nullptr);
    EXPECT_EQ (parse ("<a x='\xc3'/>"), nullptr);      // a lead byte without its continuation
    EXPECT_EQ (parse ("<a>\xff\xfe</a>"), nullptr);     // not UTF-8 at all
    EXPECT_EQ (parse (""), nullptr);
    // The explicit length of 6 keeps the NUL and the byte after it: four for the element, then
    // those two.
    EXPECT_EQ (parse (std::string ("<a/>\0\xc3", 6)), nullptr); // a NUL hides what follows from the check
    // Counted without names, </a> closes b, and a is left open.
    EXPECT_EQ (parse ("<a><b></a>"), nullptr);

    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "<a>";
    for (int i = 0; i < 100; ++i) deep += "</a>";
    // A hundred levels exceed the default limit but pass when the limit is 100, so the limit
    // itself is still allowed.
    EXPECT_EQ (parse (deep), nullptr);
    EXPECT_NE (SafeXml::parse (deep.data(), deep.size(), 100), nullptr);
}

TEST (SafeXml, OnlyTheEntitiesTheWriterMakesPass)
{
    struct Row { const char* name; const char* text; bool parses; };
    // The five predefined names and numeric references pass, decimal or hexadecimal with either
    // case of x. References to character 0 or beyond 10FFFF do not, nor do names that only a
    // document type could define.
    const Row rows[] = {
        { "named", "<a x='&amp;&lt;&gt;&quot;&apos;'/>", true },
        { "numeric", "<a x='&#65;&#x42;&#X43;'/>", true },
        { "what the writer escapes", nullptr, true },
        { "hex running off the end", "<a>&#x", false },
        { "bad hex digit", "<a>&#xZ;</a>", false },
        { "nul character", "<a>&#0;</a>", false },
        { "beyond unicode", "<a>&#x110000;</a>", false },
        { "unknown name", "<a>&nbsp;</a>", false },
        { "bare ampersand", "<a>fish & chips</a>", false },
        { "doctype", "<!DOCTYPE a [<!ENTITY b 'c'>]><a>&b;</a>", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        juce::String text (row.text);

        // The row without text takes its document from the framework's writer, so whichever
        // entities that writer picks for quotes, brackets, tabs and line breaks must be accepted.
        if (row.text == nullptr)
        {
            juce::XmlElement e ("a");
            e.setAttribute ("x", juce::String ("quotes \" ' <tags> & \t tabs \r\n lines ") + juce::String::charToString (0x263a));
            text = e.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        }

        const auto* utf8 = text.toRawUTF8();
        EXPECT_EQ (SafeXml::parse (utf8, std::strlen (utf8)) != nullptr, row.parses) << text;
    }
}

TEST (SafeXml, OnlyStrictUtf8Passes)
{
    struct Row { const char* name; std::string text; bool parses; };
    // e8 announces three bytes, but a letter follows. The overlong forms both spell "/", ed a0 80
    // would be the surrogate D800, and f4 90 80 80 would be 110000, one past the last code point.
    // The final row shows that the encoding is checked beyond the end of the element as well.
    const Row rows[] = {
        { "two, three and four byte forms", "<a x='\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5'/>", true },
        { "lead byte then ascii", "<a x='\xe8O'/>", false },
        { "overlong slash", "<a x='\xc0\xaf'/>", false },
        { "overlong three bytes", "<a x='\xe0\x80\xaf'/>", false },
        { "surrogate", "<a x='\xed\xa0\x80'/>", false },
        { "above U+10FFFF", "<a x='\xf4\x90\x80\x80'/>", false },
        { "lone continuation", "<a x='\x80'/>", false },
        { "cut at the end", "<a/>\xe2\x82", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (SafeXml::parse (row.text.data(), row.text.size()) != nullptr, row.parses);
    }
}
