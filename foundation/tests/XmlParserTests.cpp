#include "foundation/xml/VXXMLParserImp.h"
#include "foundation/tests/XmlTestSupport.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/String.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Records element events as text; hooks let a test act inside an event.
class EventRecorder : public VXEXMParserDelegate {
public:
    explicit EventRecorder(QString tag = {}) : tag_(std::move(tag)) {}
    QStringList* log = nullptr;
    std::function<bool(VXXMLParser*, const QString&)> onStart;
    std::function<bool(VXXMLParser*, const QString&)> onCharacters;

    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override
    {
        add("start " + name + (attributes ? " " + attributes->description().simplified() : QString(" (no attributes)")));
        return onStart ? onStart(parser, name) : true;
    }
    bool parserDidEndElement(VXXMLParser*, const QString& name) override
    {
        add("end " + name);
        return true;
    }
    bool parserFoundCharacters(VXXMLParser* parser, const QString& s) override
    {
        add("chars " + s);
        return onCharacters ? onCharacters(parser, s) : true;
    }
    bool parserFoundComment(VXXMLParser*, const QString& s) override
    {
        add("comment " + s);
        return true;
    }
    bool parserFoundCDATA(VXXMLParser*, const QByteArray& d) override
    {
        add("cdata " + QString::fromUtf8(d));
        return true;
    }
    bool parserFoundProcessingInstructionWithTargetContent(VXXMLParser*, const QString& t, const QString& c) override
    {
        add("pi " + t + " " + c);
        return true;
    }

private:
    void add(const QString& event) { *log << (tag_.isEmpty() ? event : tag_ + ": " + event); }
    QString tag_;
};

struct Parsed {
    bool ok;
    std::string events;
    int64_t code;   // -1 without error
};

Parsed parseWith(const QByteArray& xml, EventRecorder& recorder, QStringList& log)
{
    recorder.log = &log;
    auto parser = VXXMLParserImp::initWithData(xml);
    parser->setDelegate(&recorder);
    const bool ok = parser->parse();
    return {ok, log.join(" | ").toStdString(), parser->error() ? parser->error()->code() : -1};
}

Parsed parse(const QByteArray& xml)
{
    EventRecorder recorder;
    QStringList log;
    return parseWith(xml, recorder, log);
}

// The bytes given at most `piece` at a time.
VXXMLPieceSource pieceSourceOf(const QByteArray& xml, int64_t piece)
{
    return [xml, piece] {
        return [xml, piece, at = int64_t(0)](char* into, int64_t capacity) mutable {
            const int64_t n = std::min({piece, capacity, int64_t(xml.size()) - at});
            std::memcpy(into, xml.constData() + at, size_t(n));
            at += n;
            return n;
        };
    };
}

} // namespace

TEST(XmlParser, EventsOfWellFormedDocuments)
{
    struct {
        QByteArray xml;
        std::string events;
    } cases[] = {
        {"<?xml version='1.0'?>\n<r a='1' b=\"2\"/>", "pi xml version='1.0' | start r {a = 1; b = 2} | end r"},
        {"<r><a/>x<b c='&lt;'>y</b></r>",
         "start r (no attributes) | start a (no attributes) | end a | chars x | start b {c = <} | chars y | end b | end r"},
        {"<r b='1' b='2'/>", "start r {b = 2} | end r"},
        // Past the size at which the map looks names up through its index.
        {"<r a='1' b='2' c='3' d='4' e='5' f='6' g='7' h='8' i='9' j='10' a='11' j='12'/>",
         "start r {a = 11; b = 2; c = 3; d = 4; e = 5; f = 6; g = 7; h = 8; i = 9; j = 12} | end r"},
        {"<!-- before --><r><![CDATA[x]]><!--in--></r>", "comment  before  | start r (no attributes) | cdata x | comment in | end r"},
        // Stops inside elements: parses as far as it goes; the last start is
        // still pending when the data ends.
        {"<r><a><b>", "start r (no attributes) | start a (no attributes)"},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.xml);
        EXPECT_TRUE(p.ok) << c.xml.toStdString();
        EXPECT_EQ(p.events, c.events);
        EXPECT_EQ(p.code, -1);
    }
}

// An end tag is mostly its start's name again: names that differ from the
// open element's only after its bytes, nesting deeper than the names kept,
// names at the length the short names end, and empty elements in between
// still give the names and errors that reading each end tag afresh gives.
// (Each document ends in a comment, so that every end tag has plenty of
// bytes after it.)
TEST(XmlParser, EndTagsNameTheirElementOrFail)
{
    const QByteArray tail = "<!-- twenty bytes of tail -->";
    const QByteArray deepOpen = QByteArray("<e>").repeated(300), deepClose = QByteArray("</e>").repeated(300);
    const QByteArray long15 = "abcdefghijklmno", long16 = "abcdefghijklmnop";
    struct {
        QByteArray xml;
        int64_t code;
        int events;   // start and end events, -1 unchecked
    } cases[] = {
        {"<r><ab></a></r>", VXXMLParserMismatchOpenClose, -1},
        {"<r><a></ab></r>", VXXMLParserMismatchOpenClose, -1},
        {"<r><a></a ></r>", -1, 4},
        {"<r><a><a></a></a></r>", -1, 6},
        {"<r><a x='1'/><a/><b></b></r>", -1, 8},
        {"<r><" + long15 + "></" + long15 + "><" + long16 + "></" + long16 + "></r>", -1, 6},
        {"<r><" + long16 + "></" + long15 + "></r>", VXXMLParserMismatchOpenClose, -1},
        {"<r>" + deepOpen + deepClose + "</r>", -1, 602},
        {"<r>" + deepOpen + "</f>" + deepClose + "</r>", VXXMLParserMismatchOpenClose, -1},
        {"<r><e>" + deepOpen + deepClose + "</r>", VXXMLParserMismatchOpenClose, -1},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.xml + tail);
        EXPECT_EQ(p.ok, c.code == -1) << c.xml.toStdString();
        EXPECT_EQ(p.code, c.code) << c.xml.toStdString();
        if (c.events >= 0) {
            const QString events = QString::fromStdString(p.events);
            EXPECT_EQ(events.count(QStringLiteral("start ")) + events.count(QStringLiteral("end ")), c.events);
            EXPECT_TRUE(events.contains(QStringLiteral("comment  twenty bytes of tail ")));
        }
    }
    // The names reported are those of the elements, end tags included.
    EXPECT_EQ(parse("<r><" + long16 + "></" + long16 + "><ab></ab></r>" + tail).events,
              "start r (no attributes) | start abcdefghijklmnop (no attributes) | end abcdefghijklmnop"
              " | start ab (no attributes) | end ab | end r | comment  twenty bytes of tail ");
}

// Kept line whitespace is character data inside the document element and
// markup's white space before and after it (spaces there still fail).
TEST(XmlParser, KeptLineWhitespaceIsTextInsideTheDocumentElementOnly)
{
    struct {
        QByteArray xml;
        std::string events;
        int64_t code;
    } cases[] = {
        {"<?xml version='1.0'?>\r\n<r>a\r\nb</r>\n", "pi xml version='1.0' | start r (no attributes) | chars a | chars \n | chars b | end r", -1},
        {"<r>\t<a/></r>", "start r (no attributes) | chars \t | start a (no attributes) | end a | end r", -1},
        {"<?xml version='1.0'?>\n <r/>", "pi xml version='1.0'", VXXMLParserCharactersOutsideTag},
    };
    for (const auto& c : cases) {
        EventRecorder recorder;
        QStringList log;
        recorder.log = &log;
        auto parser = VXXMLParserImp::initWithData(c.xml);
        parser->setKeepsLineWhitespace(true);
        parser->setDelegate(&recorder);
        EXPECT_EQ(parser->parse(), c.code < 0) << c.xml.toStdString();
        EXPECT_EQ(log.join(" | ").toStdString(), c.events);
        EXPECT_EQ(parser->error() ? parser->error()->code() : -1, c.code) << c.xml.toStdString();
    }
}

TEST(XmlParser, StructureErrorsAndTokenizerErrorsBecomeTheParsersError)
{
    struct {
        QByteArray xml;
        int32_t code;
    } cases[] = {
        {"<?xml version='1.0'?>  <r/>", VXXMLParserCharactersOutsideTag},
        {"<r/>x", VXXMLParserCharactersOutsideTag},
        {"<r><a></b></r>", VXXMLParserMismatchOpenClose},
        {"<r></r></r>", VXXMLParserUnbalancedOpenClose},
        {"</r>", VXXMLParserUnbalancedOpenClose},
        {"<r>&bad;</r>", VXXMLParserBadEntity},
        {"<r x=1/>", VXXMLParserAttributeValueMissingQuote},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.xml);
        EXPECT_FALSE(p.ok) << c.xml.toStdString();
        EXPECT_EQ(p.code, c.code) << c.xml.toStdString();
    }

    auto parser = VXXMLParserImp::initWithData("<r><a></b></r>");
    EventRecorder recorder;
    QStringList log;
    recorder.log = &log;
    parser->setDelegate(&recorder);
    EXPECT_FALSE(parser->parse());
    pf::Error* error = parser->error();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), "VXXMLParserErrorDomain");
    EXPECT_EQ(pf::stringValue(error->userInfo()->objectForKey(VXLocalizedFailureReasonErrorKey)), "Mismatch open close element");
    EXPECT_EQ(parser->lastOffset(), 6u);

    // A failure the tokenizer reports without a code leaves no error.
    const Parsed silent = parse("<!DOCTYPE r [ ]><r/>");
    EXPECT_FALSE(silent.ok);
    EXPECT_EQ(silent.code, -1);
}

TEST(XmlParser, ErrorTexts)
{
    struct { int32_t code; const char* text; } texts[] = {
        {0, "No error"}, {5, "Unexpected end of file"}, {16, "Bad ampersend entity"}, {17, "Bad Doctype"},
        {21, "Characters outside tag"}, {22, "Delegate aborted"}, {23, "unknown error code: 23"},
    };
    for (auto t : texts)
        EXPECT_EQ(VXXMLParserImp::errorCodeString(t.code).toStdString(), t.text);
}

TEST(XmlParser, ASubReaderSeesTheContentAndItsInstallerSeesTheEnd)
{
    QStringList log;
    EventRecorder outer("outer");
    EventRecorder inner("inner");
    inner.log = &log;
    outer.onStart = [&](VXXMLParser* parser, const QString& name) {
        if (name == "b")
            parser->setDelegate(&inner);
        return true;
    };
    const Parsed p = parseWith("<r><b x='1'><c>t</c></b><d/></r>", outer, log);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.events,
              "outer: start r (no attributes) | outer: start b {x = 1} | inner: start c (no attributes) | inner: chars t"
              " | inner: end c | outer: end b | outer: start d (no attributes) | outer: end d | outer: end r");
}

TEST(XmlParser, RefusalAbortAndMissingDelegateStopWithDelegateAborted)
{
    {
        EventRecorder recorder;
        QStringList log;
        recorder.onCharacters = [](VXXMLParser* parser, const QString&) {
            static_cast<VXXMLParserImp*>(parser)->abort();
            return true;
        };
        const Parsed p = parseWith("<r>a<b/></r>", recorder, log);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.code, VXXMLParserDelegateAborted);
        EXPECT_EQ(p.events, "start r (no attributes) | chars a");
    }
    {
        EventRecorder recorder;
        QStringList log;
        recorder.onStart = [](VXXMLParser*, const QString& name) { return name != "b"; };
        const Parsed p = parseWith("<r><b/><c/></r>", recorder, log);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.code, VXXMLParserDelegateAborted);
        EXPECT_EQ(p.events, "start r (no attributes) | start b (no attributes)");
    }
    {
        auto parser = VXXMLParserImp::initWithData("<r/>");
        EXPECT_FALSE(parser->parse());
        ASSERT_TRUE(parser->error());
        EXPECT_EQ(parser->error()->code(), VXXMLParserDelegateAborted);
    }
}

TEST(XmlParser, AbortInsideAnEventStopsAtTheNextToken)
{
    // A reader that aborts (and answers true) inside one kind of event: the
    // event's token is consumed, and the tokenizer stops at the token after
    // it, which lastOffset tells.
    struct Aborter : VXEXMParserDelegate {
        QString kind;
        bool act(VXXMLParser* parser, const char* event)
        {
            if (kind == event)
                static_cast<VXXMLParserImp*>(parser)->abort();
            return true;
        }
        bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override { return true; }
        bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
        bool parserFoundCharacters(VXXMLParser* p, const QString&) override { return act(p, "characters"); }
        bool parserFoundComment(VXXMLParser* p, const QString&) override { return act(p, "comment"); }
        bool parserFoundCDATA(VXXMLParser* p, const QByteArray&) override { return act(p, "cdata"); }
        bool parserFoundProcessingInstructionWithTargetContent(VXXMLParser* p, const QString&, const QString&) override
        {
            return act(p, "instruction");
        }
    };
    // The comment starts at 7, the CDATA section at 15, the instruction at 28
    // and the element e at 35.
    const QByteArray xml = "<r>ab\n\t<!--c--><![CDATA[d]]><?p q?><e/></r>";
    const struct {
        const char* kind;
        uint64_t lastOffset;
    } cases[] = {{"characters", 7}, {"comment", 15}, {"cdata", 28}, {"instruction", 35}};
    for (const auto& c : cases) {
        Aborter aborter;
        aborter.kind = c.kind;
        auto parser = VXXMLParserImp::initWithData(xml);
        parser->setDelegate(&aborter);
        EXPECT_FALSE(parser->parse()) << c.kind;
        ASSERT_TRUE(parser->error()) << c.kind;
        EXPECT_EQ(parser->error()->code(), VXXMLParserDelegateAborted) << c.kind;
        EXPECT_EQ(parser->lastOffset(), c.lastOffset) << c.kind;
    }

    // An abort in the last token of the data still fails the parse.
    Aborter aborter;
    aborter.kind = "instruction";
    auto parser = VXXMLParserImp::initWithData("<?p q?>");
    parser->setDelegate(&aborter);
    EXPECT_FALSE(parser->parse());
    ASSERT_TRUE(parser->error());
    EXPECT_EQ(parser->error()->code(), VXXMLParserDelegateAborted);
}

TEST(XmlParser, AttributeMapsAReaderKeepsStayAsTheyWere)
{
    // Maps nobody keeps are reused for later elements; a kept one must not be.
    struct Keeper : VXEXMParserDelegate {
        std::vector<pf::Ref<pf::Dictionary>> kept;
        bool parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary* attributes) override
        {
            if (name == "keep")
                kept.emplace_back(attributes);
            return true;
        }
        bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
        bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    } keeper;
    auto parser = VXXMLParserImp::initWithData("<r><keep a='1' b='2'/><x a='3'/><y c='4'/><keep a='5'/><z a='6' b='7' c='8'/></r>");
    parser->setDelegate(&keeper);
    ASSERT_TRUE(parser->parse());
    ASSERT_EQ(keeper.kept.size(), 2u);
    EXPECT_EQ(keeper.kept[0]->description().simplified().toStdString(), "{a = 1; b = 2}");
    EXPECT_EQ(keeper.kept[1]->description().simplified().toStdString(), "{a = 5}");
    EXPECT_EQ(keeper.kept[0]->copy().get(), keeper.kept[0].get());   // immutable: a copy is the map itself
}

TEST(XmlParser, ValuesAndTextAReaderKeepsStayAsTheyWere)
{
    // The reader refills the storage of values, text and references nobody
    // holds; what a reader did keep, as an object or as a copy of its text,
    // must not change with later elements.
    struct Keeper : VXEXMParserDelegate {
        pf::Ref<pf::Object> keptValue;
        QStringList copies;
        bool parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary* attributes) override
        {
            if (name == "keep")
                keptValue = attributes->objectForKey("a");
            if (name == "copy")
                copies << pf::stringValue(attributes->objectForKey("a"));
            return true;
        }
        bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
        bool parserFoundCharacters(VXXMLParser*, const QString& text) override
        {
            copies << text;
            return true;
        }
    } keeper;
    auto parser = VXXMLParserImp::initWithData("<r><keep a='first'/><copy a='second'/>text&#x5D0;&amp;"
                                               "<x a='overwritten' b='and again'/><copy a='&lt;third&gt;'/>"
                                               "later text, longer than the first&#x5D1;</r>");
    parser->setDelegate(&keeper);
    ASSERT_TRUE(parser->parse());
    EXPECT_EQ(pf::stringValue(keeper.keptValue), "first");
    EXPECT_EQ(keeper.copies.join("|"),
              QString::fromUtf8("second|text|\u05D0|&|<third>|later text, longer than the first|\u05D1"));
}

TEST(XmlParser, RepeatedNamesAmongManyAttributes)
{
    // Past a few attributes repeated names are found through a table that
    // grows with the element; the last value wins, in the first one's place.
    QByteArray xml = "<r";
    QStringList expected;
    for (int i = 0; i < 60; ++i)
        xml += " n" + QByteArray::number(i) + "='" + QByteArray::number(i) + "'";
    xml += " n3='x' n59='y' n20='z'/>";
    for (int i = 0; i < 60; ++i)
        expected << QString("n%1 = %2").arg(i).arg(i == 3 ? "x" : i == 59 ? "y" : i == 20 ? "z" : QString::number(i));
    const Parsed p = parse(xml);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.events, "start r {" + expected.join("; ").toStdString() + "} | end r");
}

// The parser decodes attribute values straight into its maps' storage,
// reused from element to element; the tokenizer decodes them for every
// other reader. Both must give the same values, and fail alike.
TEST(XmlParser, AttributeValuesInMapsAreTheTokenizersValues)
{
    struct ValueRecorder : VXEXMParserDelegate {
        QStringList values;
        pf::Ref<pf::Object> kept;
        bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary* attributes) override
        {
            if (!attributes)
                return true;
            for (const auto& entry : *attributes) {
                const QString value = pf::stringValue(entry.value);
                values << pf::stringValue(entry.key) + "=" + (value.isNull() ? QStringLiteral("(null)") : value);
            }
            kept = attributes->objectForKey("k");   // held while later values are read
            return true;
        }
        bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
        bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    };
    const QByteArray valid[] = {
        "", "1", "cs-0", "0123456789abcdef", "0123456789abcdefg", QByteArray(1100, 'v'), "x",
        "\xC3\xA9t\xC3\xA9", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xE4\xB8\xAD\xE6\x96\x87", "a\xF0\x9F\x98\x80z",
        QByteArray("nul\0inside", 10), "a&amp;b", "&#x5D0;", "tab\tand\nline", "y",
    };
    QByteArray xml = "<r>";
    for (const QByteArray& value : valid)
        xml += "<e a='" + value + "' k='" + value + "'/><e k='" + value + "' a='replaced' a='" + value + "'/>";
    xml += "</r>";
    bool tokenized = false;
    const QStringList tokens = xmlTokensOfWhole(xml, &tokenized);
    ASSERT_TRUE(tokenized);
    QStringList expected;
    for (const QString& token : tokens)
        if (token.startsWith("attr "))
            expected << token.mid(5);
    expected.removeAll("a=replaced");   // a repeated name keeps the last value
    ValueRecorder recorder;
    auto parser = VXXMLParserImp::initWithData(xml);
    parser->setDelegate(&recorder);
    ASSERT_TRUE(parser->parse());
    EXPECT_EQ(recorder.values.join(" | ").toStdString(), expected.join(" | ").toStdString());

    // Bytes that are not UTF-8 stop both without a code, at the same place.
    const QByteArray invalid[] = {"\xC0\xAF", "\x80", "a\xED\xA0\x80", "\xF4\x90\x80\x80", "ab\xE4\xB8", "\xFF"};
    for (const QByteArray& value : invalid) {
        const QByteArray bad = "<r><e a='ok'/><e b='1' a='" + value + "'/></r>";
        auto badTokenizer = VXXMLSyntaxParser::create();
        XmlTokenRecorder badTokens;
        badTokenizer->setXMLData(bad);
        badTokenizer->setDelegate(&badTokens);
        EXPECT_FALSE(badTokenizer->parse());
        ValueRecorder badRecorder;
        auto badParser = VXXMLParserImp::initWithData(bad);
        badParser->setDelegate(&badRecorder);
        EXPECT_FALSE(badParser->parse()) << value.toHex().toStdString();
        EXPECT_EQ(badParser->error(), nullptr) << value.toHex().toStdString();
        EXPECT_EQ(badParser->lastOffset(), badTokenizer->lastOffset()) << value.toHex().toStdString();
        EXPECT_EQ(badRecorder.values.join(" | ").toStdString(), "a=ok");
    }
}

// Elements whose attribute bytes repeat those of an earlier element get the
// map read then; every element must still see exactly its own attributes,
// and a map a reader keeps must stay as it was, whatever the parser keeps,
// gives up and refills around it.
TEST(XmlParser, RepeatedAttributeBytesGiveTheirOwnAttributes)
{
    struct MapRecorder : VXEXMParserDelegate {
        QStringList starts;
        std::vector<std::pair<pf::Ref<pf::Dictionary>, QString>> kept;
        static QString describe(const QString& name, const pf::Dictionary* attributes)
        {
            QStringList entries;
            if (attributes)
                for (const auto& entry : *attributes)
                    entries << pf::stringValue(entry.key) + "=" + pf::stringValue(entry.value);
            return name + "{" + entries.join(";") + "}";
        }
        bool parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary* attributes) override
        {
            starts << describe(name, attributes);
            if (attributes && starts.size() % 4 == 0)
                kept.emplace_back(attributes, starts.back());
            return true;
        }
        bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
        bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    };
    const QByteArray spans[] = {
        " a='1'", " a='1' b='2'", " a=\"1\"", " b='x&amp;y'", "  a='1' ", " v='>' w=\"'\"", " a='2'",
        " long='" + QByteArray(200, 'l') + "'", " s='\xD7\xA9'", " a='1' b='2' c='3' d='4' e='5' f='6' g='7' h='8' i='9' j='10'",
    };
    const char* names[] = {"e", "f", "g"};
    // Elements nested a few deep, so that maps given up may still be open.
    QByteArray xml = "<r>";
    std::vector<QByteArray> open;
    for (int n = 0; n < 3000; ++n) {
        const QByteArray span = n % 3 == 2 ? " id='" + QByteArray::number(n % 700) + "'" : spans[(n * 7 + n / 10) % std::size(spans)];
        const QByteArray name = names[n % 3];
        if (n % 5 == 0 && open.size() < 6) {
            xml += "<" + name + span + ">";
            open.push_back(name);
        } else {
            xml += "<" + name + span + "/>";
        }
        if (n % 11 == 0 && !open.empty()) {
            xml += "</" + open.back() + ">";
            open.pop_back();
        }
    }
    for (; !open.empty(); open.pop_back())
        xml += "</" + open.back() + ">";
    xml += "</r>";
    // The tokenizer's own reading, one attribute at a time, is the reference.
    bool tokenized = false;
    const QStringList tokens = xmlTokensOfWhole(xml, &tokenized);
    ASSERT_TRUE(tokenized);
    QStringList expected;
    QString name;
    QStringList attributes;
    bool inStart = false;
    auto endStart = [&] {
        if (inStart)
            expected << name + "{" + attributes.join(";") + "}";
        inStart = false;
    };
    for (const QString& token : tokens) {
        if (token.startsWith("attr ")) {
            attributes << token.mid(5);
            continue;
        }
        endStart();
        if (token.startsWith("open ")) {
            name = token.mid(5);
            attributes.clear();
            inStart = true;
        }
    }
    endStart();
    MapRecorder recorder;
    auto parser = VXXMLParserImp::initWithData(xml);
    parser->setDelegate(&recorder);
    ASSERT_TRUE(parser->parse());
    ASSERT_EQ(recorder.starts.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(recorder.starts[i].toStdString(), expected[i].toStdString()) << "element " << i;
    ASSERT_FALSE(recorder.kept.empty());
    for (const auto& [map, description] : recorder.kept)
        EXPECT_EQ(MapRecorder::describe(description.section('{', 0, 0), map.get()).toStdString(), description.toStdString());

    // Read a piece at a time, where a tag's end is looked for before it is read.
    for (const int64_t piece : {7, 64, 4096}) {
        MapRecorder inPieces;
        auto pieceParser = VXXMLParserImp::initWithPieceSource(pieceSourceOf(xml, piece));
        pieceParser->setDelegate(&inPieces);
        ASSERT_TRUE(pieceParser->parse()) << piece;
        EXPECT_TRUE(inPieces.starts == expected) << piece;
    }
}

// A value longer than the reading window is decoded as the window moves on:
// the maps get what reading the document whole gives, and a damaged long
// value fails as it does whole, with the same error and offset.
TEST(XmlParser, ValuesLongerThanTheWindowReadAsWhole)
{
    struct ValueRecorder : VXEXMParserDelegate {
        QStringList starts;
        bool parserDidStartElementAttributes(VXXMLParser*, const QString& name, pf::Dictionary* attributes) override
        {
            QStringList entries;
            if (attributes)
                for (const auto& entry : *attributes)
                    entries << pf::stringValue(entry.key) + "=" + pf::stringValue(entry.value);
            entries.sort();
            starts << name + "{" + entries.join(";") + "}";
            return true;
        }
        bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
        bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    };
    struct Outcome {
        bool ok;
        QStringList starts;
        int64_t code;
        uint64_t offset;
    };
    auto read = [](VXXMLParserImp* parser) {
        ValueRecorder recorder;
        parser->setDelegate(&recorder);
        const bool ok = parser->parse();
        return Outcome{ok, recorder.starts, parser->error() ? parser->error()->code() : -1, parser->lastOffset()};
    };
    // Characters of one to four bytes and references fall on every piece boundary.
    const QByteArray value = QByteArray("a\xC3\xA9\xE4\xB8\xAD&amp;\xF0\x9F\x98\x80&#x5D0;b").repeated(150'000);
    const QByteArray start = "<r><e s='1' v=\"" + value + "\" w='&lt;'";
    const QByteArray cases[] = {
        start + " x='2'/><f v='" + value + "'/></r>",
        start + " x='\xFF'/></r>",                                                      // a short value not UTF-8
        "<r><e v='" + value + "\xFF" + value + "'/></r>",                                 // a long one
        "<r><e v='" + value + "&bad;" + value + "'/></r>",                                 // a bad reference
        "<r><e v='" + value + "&bad;" + value,                                             // and no closing quote
        "<r><e v='" + value + "\xFF" + value,                                             // the same, not UTF-8
        start + " x='2' " + value.left(3'000'000),                                          // the tag never ends
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        const Outcome whole = read(VXXMLParserImp::initWithData(cases[c]).get());
        EXPECT_EQ(whole.ok, c == 0) << c;
        for (const int64_t piece : {4093, (1 << 20) + 7}) {
            const Outcome inPieces = read(VXXMLParserImp::initWithPieceSource(pieceSourceOf(cases[c], piece)).get());
            EXPECT_EQ(inPieces.ok, whole.ok) << c << " in pieces of " << piece;
            EXPECT_TRUE(inPieces.starts == whole.starts) << c << " in pieces of " << piece;
            EXPECT_EQ(inPieces.code, whole.code) << c << " in pieces of " << piece;
            EXPECT_EQ(inPieces.offset, whole.offset) << c << " in pieces of " << piece;
        }
    }
}
