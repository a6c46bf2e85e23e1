/*
 * Makes random XML documents from a seed and records what either reader reports for a document as
 * one list of strings, so that two readings compare with ==. DocumentGenerator builds the text
 * from the prolog inwards, with element() calling itself and the makers of smaller pieces.
 * OurEvents collects our reader's callbacks and libxml2Events() runs libxml2 on the same bytes;
 * both fill an EventList, which joins split text so that differing piece sizes do not show. Check
 * the ok result before using libxml2's list, which can be partial for a malformed document.
 */
#pragma once
// Well-formed XML documents made at random, and the events libxml2's SAX
// parser reports for a document, in the same form as the events of our
// reader (see XmlDifferentialTests.cpp for what the form masks).

#include "foundation/xml/VXXMLParserImp.h"

#include "pf/String.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace xmltest {

// ---- the generator -------------------------------------------------------

class DocumentGenerator {
public:
    explicit DocumentGenerator(unsigned seed) : rng_(seed) {}

    // A declaration may stand only at the very start, so nothing but the byte order mark goes
    // before it. The parts around the root element are separated by line breaks alone, because our
    // reader fails on a space there.
    std::string document()
    {
        std::string out;
        if (chance(20))
            out += "\xEF\xBB\xBF";
        if (chance(70))
            out += pick({"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", "<?xml version='1.0'?>"});
        out += pick({"\n", "\r\n", "", "\n\n"});
        if (chance(30))
            out += comment() + "\n";
        if (chance(30))
            out += "<!DOCTYPE " + name() + pick({">", " SYSTEM \"x.dtd\">", " PUBLIC \"-//X//Y\" 'z.dtd'>"}) + "\n";
        if (chance(20))
            out += processingInstruction();
        out += element(0);
        if (chance(30))
            out += "\n" + comment();
        if (chance(30))
            out += "\n" + processingInstruction();
        return out + pick({"", "\n"});
    }

private:
    bool chance(int percent) { return int(rng_() % 100) < percent; }
    // Gives 0 to n - 1; n must be positive, as a remainder by zero is undefined.
    int below(int n) { return int(rng_() % unsigned(n)); }
    std::string pick(std::initializer_list<const char*> options)
    {
        auto it = options.begin();
        std::advance(it, below(int(options.size())));
        return *it;
    }

    // For example 0x5D0 is below 0x800 and becomes 0xC0 | 0x17 = 0xD7, then 0x80 | 0x10 = 0x90.
    // Surrogates are not refused here; xmlCharacter() keeps them out.
    static std::string utf8(char32_t c)
    {
        std::string s;
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xF0 | (c >> 18));
            s += char(0x80 | ((c >> 12) & 0x3F));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
        return s;
    }

    // A character that XML allows, of a UTF-8 length chosen at random.
    char32_t xmlCharacter()
    {
        switch (below(4)) {
        case 0: return char32_t(0x20 + below(0x5F));
        case 1: return char32_t(0x80 + below(0x800 - 0x80));
        case 2: {
            // Ends at 0xFFFD, since XML forbids 0xFFFE and 0xFFFF. Surrogates are moved down
            // instead of drawn again: 0xD800 becomes 0xD000 and 0xDFFF becomes 0xD7FF.
            char32_t c = char32_t(0x800 + below(0xFFFE - 0x800));
            return (c >= 0xD800 && c <= 0xDFFF) ? c - 0x800 : c;
        }
        default: return char32_t(0x10000 + below(0x100000));
        }
    }

    // Literal characters, none of the excluded ASCII ones.
    std::string characters(int count, const std::string& excluded)
    {
        std::string s;
        while (count-- > 0) {
            char32_t c = xmlCharacter();
            // Replacing instead of skipping keeps the number of characters, so 'q' must never be
            // in the excluded set. Only ASCII is looked up, since a larger code point cut down to
            // a char could match by accident.
            if (c < 0x80 && excluded.find(char(c)) != std::string::npos)
                c = 'q';
            s += utf8(c);
        }
        return s;
    }

    // May name a character that is excluded as a literal, since a referenced one is never markup.
    // It cannot name a tab or line break: in text our reader drops only literal ones, while the
    // mask on libxml2's side drops both.
    std::string reference()
    {
        if (chance(50))
            return pick({"&lt;", "&gt;", "&amp;", "&apos;", "&quot;"});
        char32_t c = xmlCharacter();
        char text[24];
        std::snprintf(text, sizeof text, chance(50) ? "&#%u;" : "&#x%x;", unsigned(c));
        return text;
    }

    std::string name()
    {
        // The short list makes repeated attribute names and equal nested names likely. No document
        // declares the prefix in x:y, so libxml2 has to run without namespace processing. A hex
        // digit written right after an escape would be read as part of it.
        static const char* const names[] = {"a", "b", "root", "style", "x:y", "_u", "a-b.c", "n1",
                                            "\xC3\xA9l\xC3\xA9ment", "\xD0\xB8\xD0\xBC\xD1\x8F", "\xE5\x90\x8D\xE5\x89\x8D",
                                            "\xD7\x90\xD7\x91", "value", "pooled-objects"};
        return names[below(int(std::size(names)))];
    }

    std::string text()
    {
        std::string s;
        for (int pieces = 1 + below(6); pieces > 0; --pieces) {
            switch (below(5)) {
            case 0: s += reference(); break;
            case 1: s += pick({"\n", "\t", "\r\n", "  \n  ", " "}); break;
            // Without ']' no literal "]]>" can arise, which XML forbids in text.
            default: s += characters(1 + below(12), "<&]\x7f"); break;
            }
        }
        return s;
    }

    std::string attributeValue(char quote)
    {
        std::string s;
        for (int pieces = below(5); pieces > 0; --pieces) {
            switch (below(4)) {
            case 0: s += reference(); break;
            case 1: s += pick({"&#9;", "&#10;", "&#13;", "&#xA;"}); break;
            default: s += characters(1 + below(10), std::string("<&") + quote); break;
            }
        }
        return s;
    }

    // Without '-' the content can neither contain a double hyphen nor end in a hyphen, both
    // forbidden in comments.
    std::string comment() { return "<!--" + characters(below(20), "-") + "-->"; }

    std::string processingInstruction()
    {
        static const char* const targets[] = {"pi", "target", "php-ish", "t\xC3\xA9"};
        std::string s = std::string("<?") + targets[below(int(std::size(targets)))];
        // Without '?' the content cannot close the instruction early. When there is no content,
        // libxml2 passes null data, which chars() turns into an empty string.
        if (chance(80))
            s += pick({" ", "  ", "\n"}) + characters(below(15), "?");
        return s + "?>";
    }

    // Without ']' the section cannot close early. Line feeds in CDATA are not masked, so both
    // readers must report them exactly.
    std::string cdata() { return "<![CDATA[" + characters(below(30), "]\r") + pick({"", "\n", "<&>"}) + "]]>"; }

    std::string element(int depth)
    {
        const std::string tag = name();
        std::string s = "<" + tag;
        std::vector<std::string> used;
        for (int n = below(4); n > 0; --n) {
            std::string attribute = name();
            // A repeated attribute would make the document malformed. The turn is still used up,
            // so an element has at most three attributes and sometimes fewer.
            if (std::find(used.begin(), used.end(), attribute) != used.end())
                continue;
            used.push_back(attribute);
            const char quote = chance(50) ? '\'' : '"';
            s += pick({" ", "  ", "\n ", "\t"}) + attribute + pick({"=", " = "}) + quote + attributeValue(quote) + quote;
        }
        s += pick({"", " ", "\n"});
        // Ends the recursion: an element at depth 6 is always empty, so at most seven are nested,
        // counting the root at depth 0.
        if (depth > 5 || chance(20))
            return s + "/>";
        s += ">";
        for (int children = below(6); children > 0; --children) {
            switch (below(8)) {
            case 0: case 1: s += element(depth + 1); break;
            case 2: s += comment(); break;
            case 3: s += processingInstruction(); break;
            case 4: s += cdata(); break;
            default: s += text(); break;
            }
        }
        return s + "</" + tag + pick({">", " >", "\n>"});
    }

    // Adding, removing or reordering a draw changes the documents that the existing seeds give.
    std::mt19937 rng_;
};

// ---- both readers' events in one form -------------------------------------

class EventList {
public:
    // Each event starts with its kind and a space; the joining below and keptEvents() in
    // XmlGenericTests.cpp recognize events by that prefix.
    std::vector<std::string> events;

    void start(const std::string& name, const std::vector<std::pair<std::string, std::string>>& attributes)
    {
        std::string e = "start " + name;
        for (const auto& [key, value] : attributes)
            e += " [" + key + "=" + value + "]";
        events.push_back(e);
    }
    void end(const std::string& name) { events.push_back("end " + name); }
    // Adjacent pieces of text are one event; empty text is none.
    void text(const std::string& s)
    {
        if (s.empty())
            return;
        // With position 0, rfind can match only at the start. Pieces "x", "&" and "y" in a row
        // become the one event "text x&y".
        if (!events.empty() && events.back().rfind("text ", 0) == 0)
            events.back() += s;
        else
            events.push_back("text " + s);
    }
    void cdata(const std::string& s)
    {
        // Sections side by side become one event too. Unlike empty text, an empty section that
        // follows some other event is recorded.
        if (!events.empty() && events.back().rfind("cdata ", 0) == 0)
            events.back() += s;
        else
            events.push_back("cdata " + s);
    }
    void comment(const std::string& s) { events.push_back("comment " + s); }
    void pi(const std::string& target, const std::string& content) { events.push_back("pi " + target + "|" + content); }
};

// Every callback answers true, because false would stop the parse with VXXMLParserDelegateAborted.
class OurEvents : public VXEXMParserDelegate {
public:
    EventList list;
    bool parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary* attributes) override
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        if (attributes)
            for (const auto& e : *attributes)
                pairs.emplace_back(pf::stringValue(e.key).toStdString(), pf::stringValue(e.value).toStdString());
        list.start(name.toStdString(), pairs);
        return true;
    }
    bool parserDidEndElement(VXXMLParser*, const QString& name) override
    {
        list.end(name.toStdString());
        return true;
    }
    bool parserFoundCharacters(VXXMLParser*, const QString& s) override
    {
        list.text(s.toStdString());
        return true;
    }
    bool parserFoundCDATA(VXXMLParser*, const QByteArray& data) override
    {
        list.cdata(data.toStdString());
        return true;
    }
    bool parserFoundComment(VXXMLParser*, const QString& s) override
    {
        list.comment(s.toStdString());
        return true;
    }
    bool parserFoundProcessingInstructionWithTargetContent(VXXMLParser*, const QString& target, const QString& content) override
    {
        if (target != "xml")   // libxml2 reads the declaration itself
            list.pi(target.toStdString(), content.toStdString());
        return true;
    }
};

inline std::string chars(const xmlChar* s, int length = -1)
{
    // Without a length, null counts as empty. With one, the bytes need no terminating zero, which
    // libxml2's character data does not promise.
    const char* c = reinterpret_cast<const char*>(s);
    return length < 0 ? std::string(c ? c : "") : std::string(c, size_t(length));
}

inline EventList& listOf(void* context) { return *static_cast<EventList*>(context); }

inline EventList libxml2Events(const std::string& document, bool* ok)
{
    xmlSAXHandler sax{};   // not initialized as SAX2: no namespace processing
    sax.startElement = [](void* ctx, const xmlChar* name, const xmlChar** attributes) {
        std::vector<std::pair<std::string, std::string>> pairs;
        // Names and values alternate until a null name; the array itself is null for an element
        // without attributes.
        for (int i = 0; attributes && attributes[i]; i += 2)
            pairs.emplace_back(chars(attributes[i]), chars(attributes[i + 1]));
        listOf(ctx).start(chars(name), pairs);
    };
    sax.endElement = [](void* ctx, const xmlChar* name) { listOf(ctx).end(chars(name)); };
    sax.characters = [](void* ctx, const xmlChar* s, int length) {
        std::string text = chars(s, length);
        // A piece of nothing but line breaks and tabs becomes empty here, and text() then records
        // no event for it.
        std::erase_if(text, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
        listOf(ctx).text(text);
    };
    // libxml2 may report blanks between elements through this callback; left null, it would lose
    // spaces that our reader reports as text.
    sax.ignorableWhitespace = sax.characters;
    sax.cdataBlock = [](void* ctx, const xmlChar* s, int length) { listOf(ctx).cdata(chars(s, length)); };
    sax.comment = [](void* ctx, const xmlChar* s) { listOf(ctx).comment(chars(s)); };
    sax.processingInstruction = [](void* ctx, const xmlChar* target, const xmlChar* data) {
        listOf(ctx).pi(chars(target), chars(data));
    };
    EventList list;
    xmlParserCtxtPtr context = xmlCreateMemoryParserCtxt(document.data(), int(document.size()));
    xmlSAXHandler* defaultHandler = context->sax;
    context->sax = &sax;
    // The callbacks cast their context to EventList, so it must be the list and not the parser
    // context, which is the default.
    context->userData = &list;
    context->replaceEntities = 1;   // otherwise it hands '&' in attribute values out as "&#38;"
    xmlParseDocument(context);
    *ok = context->wellFormed;
    // xmlFreeParserCtxt() frees the handler it finds in the context. Ours is on the stack, so
    // libxml2's own has to be back in place first.
    context->sax = defaultHandler;
    xmlFreeParserCtxt(context);
    return list;
}

} // namespace xmltest
