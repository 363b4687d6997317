#include "state/SafeXml.h"

#include <cstring>
#include <gtest/gtest.h>

TEST (SafeXml, CountsOnlyRealElements)
{
    struct Row { const char* name; const char* text; int limit; bool within; };
    const Row rows[] = {
        { "flat", "<a><b/><c></c></a>", 2, true },
        { "three deep", "<a><b><c/></b></a>", 2, true },
        { "too deep", "<a><b><c></c></b></a>", 2, false },
        { "quoted angle brackets", "<a x='<b><c><d>'><b/></a>", 1, true },
        { "comment and cdata", "<a><!-- <b><c> --><![CDATA[<b><c>]]></a>", 1, true },
        { "declaration and instruction", "<?xml version='1.0'?><!DOCTYPE a><a/>", 1, true },
        { "stray closers buy nothing", "</x></x></x><a><b><c></c></b></a>", 2, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (SafeXml::isWithinDepth (juce::String (row.text), row.limit), row.within);
    }
}

TEST (SafeXml, ParseRefusesBrokenTextBeforeTheParserSeesIt)
{
    auto parse = [] (const std::string& s) { return SafeXml::parse (s.data(), s.size()); };

    EXPECT_NE (parse ("<a x='1'><b/></a>"), nullptr);
    EXPECT_EQ (parse ("<a x='\xc3'/>"), nullptr);      // a lead byte without its continuation
    EXPECT_EQ (parse ("<a>\xff\xfe</a>"), nullptr);     // not UTF-8 at all
    EXPECT_EQ (parse (""), nullptr);
    EXPECT_EQ (parse (std::string ("<a/>\0\xc3", 6)), nullptr); // a NUL hides what follows from the check
    EXPECT_EQ (parse ("<a><b></a>"), nullptr);

    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "<a>";
    for (int i = 0; i < 100; ++i) deep += "</a>";
    EXPECT_EQ (parse (deep), nullptr);
    EXPECT_NE (SafeXml::parse (deep.data(), deep.size(), 100), nullptr);
}

TEST (SafeXml, OnlyTheEntitiesTheWriterMakesPass)
{
    struct Row { const char* name; const char* text; bool parses; };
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
