/*
 * Feeds XML to VXXMLSyntaxParser and compares what its delegate receives, flattened by
 * XmlTokenRecorder into a list of strings, with the text expected. tokenize() hands over the bytes
 * whole and tokenizeInPieces() hands them over through a reader; both return the outcome, the
 * tokens and lastOffset() as one Tokenized. The table tests go through expectCases(), which checks
 * the whole parse against the written tokens and then uses that parse as the reference for the
 * piecewise ones. Tests on long or generated input likewise take one parse as the reference for
 * another. The helpers build a fresh parser and recorder for each call, so nothing carries over
 * between cases.
 */
#include "foundation/xml/VXXMLSyntaxParser.h"
#include "foundation/tests/XmlTestSupport.h"

#include "foundation/logging/VXLog.h"

#include "platform/testing/TestSupport.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// Outcome of one parse. Error reports sit in `tokens` among the ordinary ones, as in "error 16 at
// 3", so comparing the list also checks the code, the offset and the place of an error in the
// sequence.
struct Tokenized {
    bool ok;
    QStringList tokens;
    uint64_t lastOffset;
};

Tokenized tokenize(const QByteArray& xml, const QString& refuseAt = {})
{
    XmlTokenRecorder recorder;
    recorder.refuseAt = refuseAt;
    auto parser = VXXMLSyntaxParser::create();
    parser->setXMLData(xml);
    parser->setDelegate(&recorder);
    const bool ok = parser->parse();
    return {ok, recorder.tokens, parser->lastOffset()};
}

// The same bytes given a piece of at most `piece` bytes at a time; start
// tags and comments longer than `longMarkup` bytes are read as the window
// moves on.
Tokenized tokenizeInPieces(const QByteArray& xml, int64_t piece, const QString& refuseAt = {},
                           uint64_t longMarkup = uint64_t(1) << 20)
{
    XmlTokenRecorder recorder;
    recorder.refuseAt = refuseAt;
    auto parser = VXXMLSyntaxParser::create();
    parser->setLongMarkupLength(longMarkup);
    // The source is a factory: each call returns a new reader whose own `at` starts at 0, which is
    // what lets a parser start over from the first byte. Both lambdas hold the QByteArray by
    // value, so the bytes outlive this expression.
    parser->setPieceSource([xml, piece] {
        return [xml, piece, at = int64_t(0)](char* into, int64_t capacity) mutable {
            // The smallest of three limits keeps the copy inside the parser's buffer and inside
            // the input. Five bytes with a piece of 2 come as 2, 2, 1 and then 0, and the 0 marks
            // the end of the input.
            const int64_t n = std::min({piece, capacity, int64_t(xml.size()) - at});
            std::memcpy(into, xml.constData() + at, size_t(n));
            at += n;
            return n;
        };
    });
    parser->setDelegate(&recorder);
    const bool ok = parser->parse();
    return {ok, recorder.tokens, parser->lastOffset()};
}

std::string joined(const QStringList& tokens) { return tokens.join(" / ").toStdString(); }

// Read a piece at a time, the bytes give what they give whole: tokens,
// errors, offsets and the outcome; also when every start tag and comment
// the window does not hold whole is read as the window moves on.
void expectSameInPieces(const char* name, const QByteArray& xml, const Tokenized& whole, const QString& refuseAt = {})
{
    // Ten parses for each input. A limit of 1 << 20 leaves the tags and comments of short inputs
    // to be read whole, while a limit of 3 sends nearly all of them, even "<a/>" with its four
    // bytes, down the path that reads while the window moves.
    for (const uint64_t longMarkup : {uint64_t(1) << 20, uint64_t(3)})
        for (const int64_t piece : {1, 2, 3, 7, 64}) {
            const Tokenized t = tokenizeInPieces(xml, piece, refuseAt, longMarkup);
            const std::string what = std::string(name) + " in pieces of " + std::to_string(piece) +
                                     (longMarkup == 3 ? ", markup as the window moves" : "");
            EXPECT_EQ(t.ok, whole.ok) << what;
            EXPECT_EQ(joined(t.tokens), joined(whole.tokens)) << what;
            EXPECT_EQ(t.lastOffset, whole.lastOffset) << what;
        }
}

// `xml` and `tokens` are QByteArray rather than plain C strings because one case holds a NUL. A
// literal converted implicitly stops at its first NUL, so such a case must give its length, as
// with the 10 bytes of "<r>a\0b</r>" and the 28 of its tokens.
struct Case {
    const char* name;
    QByteArray xml;
    bool ok;
    QByteArray tokens;
};

void expectCases(const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        const Tokenized t = tokenize(c.xml);
        EXPECT_EQ(t.ok, c.ok) << c.name;
        EXPECT_EQ(joined(t.tokens), c.tokens.toStdString()) << c.name;
        // Compared with `t`, not with the written tokens: a case that is wrong both whole and in
        // pieces fails once above, and failures from here mean that cutting the input changed the
        // result.
        expectSameInPieces(c.name, c.xml, t);
    }
}

} // namespace

TEST(XmlSyntaxParser, TokensOfWellFormedInput)
{
    expectCases({
        {"tab cuts text and is lost", "<r>a\tb</r>", true, "open r / chars a / chars b / close r"},
        {"line feed between elements is not reported", "<r><a/>\n<b/></r>", true,
         "open r / open a / close a / open b / close b / close r"},
        {"spaces are character data", "<r><a/>  <b/></r>", true,
         "open r / open a / close a / chars    / open b / close b / close r"},
        {"numeric references", "<r>&#x41;&#65;&#x1F600;</r>", true, "open r / chars A / chars A / chars \xF0\x9F\x98\x80 / close r"},
        {"reference above U+10FFFF", "<r>&#1114112;</r>", true, "open r / chars \xEF\xBF\xBD / close r"},
        {"five named entities", "<r>&lt;&gt;&amp;&apos;&quot;</r>", true,
         "open r / chars < / chars > / chars & / chars ' / chars \" / close r"},
        {"entities cut text", "<r>a&amp;b</r>", true, "open r / chars a / chars & / chars b / close r"},
        {"attribute with entity and whitespace kept", "<a b='a&lt;b' c=\"\tx\n\"/>", true,
         "open a / attr b=a<b / attr c=\tx\n / close a"},
        {"attributes without space between", "<a b='1'c='2'/>", true, "open a / attr b=1 / attr c=2 / close a"},
        {"whitespace around equal sign", "<a b = \"1\" ></a>", true, "open a / attr b=1 / close a"},
        {"repeated attribute reported twice", "<a b='1' b='2'/>", true, "open a / attr b=1 / attr b=2 / close a"},
        {"empty element", "<a/>", true, "open a / close a"},
        {"close tag with whitespace", "<a></a \n>", true, "open a / close a"},
        {"xml declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<r/>", true,
         "pi xml|version=\"1.0\" encoding=\"UTF-8\"  / open r / close r"},
        {"empty processing instruction", "<?pi?><r/>", true, "pi pi| / open r / close r"},
        {"instruction of characters of every length and question marks", "<?pi \xE4\xB8\xAD?\xF0\x9F\x98\x80?" "?><r/>", true,
         "pi pi|\xE4\xB8\xAD?\xF0\x9F\x98\x80? / open r / close r"},
        {"instruction not UTF-8", "<?pi a\xFF b?><r/>", true, "pi pi|(none) / open r / close r"},
        {"comment with double hyphen", "<r><!-- a -- b --></r>", true, "open r / comment  a -- b  / close r"},
        {"empty comment", "<!----><r/>", true, "comment  / open r / close r"},
        {"comment of characters of every length and hyphens", "<r><!--\xE4\xB8\xAD-\xF0\x9F\x98\x80--x\xC3\xA9---></r>", true,
         "open r / comment \xE4\xB8\xAD-\xF0\x9F\x98\x80--x\xC3\xA9- / close r"},
        {"comment not UTF-8", "<r><!--a\xFF b--></r>", true, "open r / comment (none) / close r"},
        {"cdata", "<r><![CDATA[<&\n>]]></r>", true, "open r / cdata 3c260a3e / close r"},
        {"empty cdata", "<r><![CDATA[]]></r>", true, "open r / cdata  / close r"},
        {"doctype skipped", "<!DOCTYPE r SYSTEM \"r.dtd\"><r/>", true, "open r / close r"},
        {"byte order mark", "\xEF\xBB\xBF<r/>", true, "open r / close r"},
        {"only a byte order mark", "\xEF\xBB\xBF", true, ""},
        {"empty buffer", "", true, ""},
        {"UTF-8 names and text", "<\xC3\xA9l \xD7\x90='\xE4\xB8\xAD'>\xF0\x9F\x98\x80</\xC3\xA9l>", true,
         "open \xC3\xA9l / attr \xD7\x90=\xE4\xB8\xAD / chars \xF0\x9F\x98\x80 / close \xC3\xA9l"},
        {"names with digits, dots, hyphens, colons", "<a:b-c.d_1 x.y-z='v'/>", true, "open a:b-c.d_1 / attr x.y-z=v / close a:b-c.d_1"},
        {"NUL is a character", QByteArray("<r>a\0b</r>", 10), true, QByteArray("open r / chars a\0b / close r", 28)},
        {"values with references among characters of every length",
         "<a b='x&amp;y&#x1F600;\xE4\xB8\xAD\xC3\xA9z&lt;' c=\"&quot;\"/>", true,
         "open a / attr b=x&y\xF0\x9F\x98\x80\xE4\xB8\xAD\xC3\xA9z< / attr c=\" / close a"},
    });
}

// Kept on request, line whitespace comes as runs of its own, CR LF and a
// lone CR as one LF, alike whole and a piece at a time (a CR LF cut between
// two pieces included).
TEST(XmlSyntaxParser, LineWhitespaceKeptWhenAsked)
{
    struct KeptCase {
        const char* name;
        QByteArray xml;
        const char* tokens;
    };
    // In "c\n\r\r\nd" the four bytes between the letters make three line ends, LF, CR and CR LF,
    // hence three "\\n" in a single run. Spaces stay character data even here, so "\n  <a/>" gives
    // a whitespace run and then a text run. The recorder writes the whitespace escaped, which is
    // why the backslashes are doubled.
    const std::vector<KeptCase> cases = {
        {"tab inside text", "<r>a\tb</r>", "open r / chars a / ws \\t / chars b / close r"},
        {"line ends normalised", "<r>a\r\nb\rc\n\r\r\nd</r>",
         "open r / chars a / ws \\n / chars b / ws \\n / chars c / ws \\n\\n\\n / chars d / close r"},
        {"between elements", "<r>\n  <a/>\n</r>\n", "open r / ws \\n / chars    / open a / close a / ws \\n / close r / ws \\n"},
        {"beside a reference", "<r>&amp;\n&lt;</r>", "open r / chars & / ws \\n / chars < / close r"},
    };
    for (const KeptCase& c : cases) {
        // 0 stands for handing over the whole buffer with setXMLData(). Pieces of 1 are sure to
        // cut every CR LF in two, so the parser has to remember the CR across reads to avoid
        // reporting two line ends.
        for (const int64_t piece : {int64_t(0), int64_t(1), int64_t(2), int64_t(3), int64_t(7)}) {
            XmlTokenRecorder recorder;
            auto parser = VXXMLSyntaxParser::create();
            parser->setKeepsLineWhitespace(true);
            if (piece == 0) {
                parser->setXMLData(c.xml);
            } else {
                const QByteArray xml = c.xml;
                parser->setPieceSource([xml, piece] {
                    return [xml, piece, at = int64_t(0)](char* into, int64_t capacity) mutable {
                        const int64_t n = std::min({piece, capacity, int64_t(xml.size()) - at});
                        std::memcpy(into, xml.constData() + at, size_t(n));
                        at += n;
                        return n;
                    };
                });
            }
            parser->setDelegate(&recorder);
            EXPECT_TRUE(parser->parse()) << c.name << " in pieces of " << piece;
            EXPECT_EQ(joined(recorder.tokens), c.tokens) << c.name << " in pieces of " << piece;
        }
    }
}

TEST(XmlSyntaxParser, ErrorsCarryTheirCodeAndOffset)
{
    // A reference that is complete but not accepted is reported at its ampersand, while input that
    // runs out is mostly reported at the end of the bytes: "<r>&#65" has 7 bytes and gives offset
    // 7. A missing closing quote takes precedence over a bad entity in the same value, so "<a
    // b='&nbsp;xx" gives error 5 at 14, its length, and not error 16 at 6. Unclosed comments,
    // CDATA and instructions are reported where they open.
    expectCases({
        {"hexadecimal reference with upper-case X", "<r>&#X41;</r>", false, "open r / error 16 at 3"},
        {"named entity unknown", "<r>&nbsp;</r>", false, "open r / error 16 at 3"},
        {"question mark after an ampersand", "<r>&?>abcdefgh</r>", false, "open r / error 16 at 3"},
        {"entity names are case-sensitive", "<r>&LT;</r>", false, "open r / error 16 at 3"},
        {"reference with letters", "<r>&#12a;</r>", false, "open r / error 16 at 3"},
        {"empty reference", "<r>&#;</r>", false, "open r / error 16 at 3"},
        {"reference without semicolon", "<r>&#65", false, "open r / error 5 at 7"},
        {"attribute name then gt", "<a b>", false, "open a / error 6 at 4"},
        {"attribute value without closing quote", "<a b='x>", false, "open a / error 5 at 8"},
        {"attribute value without quotes", "<a b=x>", false, "open a / error 14 at 5"},
        {"close tag with junk", "<a></a b>", false, "open a / error 15 at 7"},
        {"close tag at the end", "<a></a ", false, "open a / error 15 at 7"},
        {"exclaim followed by junk", "<r><!x></r>", false, "open r / error 7 at 4"},
        {"comment with single hyphen", "<r><!-x--></r>", false, "open r / error 9 at 3"},
        {"comment never closed", "<r><!-- x</r>", false, "open r / error 9 at 3"},
        {"comment never closed, not UTF-8", "<r><!--\xFF x y z", false, "open r / error 9 at 3"},
        {"cdata keyword cut", "<r><![CDAT</r>", false, "open r / error 10 at 3"},
        {"cdata never closed", "<r><![CDATA[abc</r>", false, "open r / error 10 at 3"},
        {"processing instruction never closed", "<?pi abc", false, "error 8 at 0"},
        {"instruction never closed, not UTF-8", "<?pi \xFF abc def", false, "error 8 at 0"},
        {"processing instruction target then end", "<?pi ", false, "error 8 at 0"},
        {"doctype internal subset followed by junk", "<!DOCTYPE r [ <!ENTITY x 'y'> ]x><r/>", false, "error 17 at 0"},
        {"doctype running to the end", "<!DOCTYPE r", false, "error 5 at 11"},
        {"short doctype", "<!DOCTYPE", false, "error 5 at 0"},
        {"tag of two bytes", "<a", false, "error 5 at 0"},
        {"tag of two bytes, no name", "<r><>", false, "open r / error 5 at 3"},
        {"name at the end", "<r><abc", false, "open r / error 5 at 7"},
        {"open tag at the end", "<a b='1' ", false, "open a / attr b=1 / error 5 at 9"},
        {"illegal name start", "<1a/>", false, "error 13 at 1"},
        {"illegal attribute name start", "<a -b='1'/>", false, "open a / error 13 at 3"},
        {"unknown entity in a value", "<a b='x&nbsp;y'/>", false, "open a / error 16 at 7"},
        {"unknown entity after a known one", "<a b='&amp;&bad;' c='1'/>", false, "open a / error 16 at 11"},
        {"reference cut by the closing quote", "<a b='&#12'/>", false, "open a / error 5 at 10"},
        {"semicolon right after an ampersand", "<a b='&;x'/>", false, "open a / error 16 at 6"},
        {"unknown entity in a value never closed", "<a b='&nbsp;xx", false, "open a / error 5 at 14"},
        {"undecodable value never closed", "<a b='\xFFxx", false, "open a / error 5 at 9"},
    });
}

// With no error token to look at, the false result of parse() is the only sign of failure, and the
// expected list simply ends at the last token delivered. An attribute is delivered only once its
// whole value has decoded: a good "&amp;" before a bad byte leaves no partial "attr" behind.
TEST(XmlSyntaxParser, FailuresWithoutACode)
{
    // These stop the tokenizer without an error report.
    expectCases({
        {"ampersand near the end", "<r>&a", false, "open r"},
        {"undecodable name", "<a\xFF/>", false, ""},
        {"undecodable attribute value", "<a b='\xC0\x80'/>", false, "open a"},
        {"undecodable attribute piece", "<a b='\xFF&amp;'/>", false, "open a"},
        {"undecodable piece after a reference", "<a b='&amp;\xFF' c='1'/>", false, "open a"},
        {"ampersand at a value's end", "<a b='x&'/>", false, "open a"},
        {"doctype internal subset", "<!DOCTYPE r [ <!ENTITY x 'y'> ]><r/>", false, ""},
    });
}

// Bad bytes in text do not fail the parse, unlike those in names and attribute values. ED A0 80
// has the form of a three-byte sequence and works out to 0xD000 + (0x20 << 6) + 0 = D800, a
// surrogate, so its number can be named in the marker. A byte that fits no sequence, such as the
// lone E9 before a space, becomes U+FFFD.
TEST(XmlSyntaxParser, UndecodableTextIsSalvagedWithoutLosingTheRest)
{
    // A lone surrogate as our own writer emits it, a valid astral character,
    // and a byte that is no UTF-8 at all.
    expectCases({
        {"lone surrogate", "<r>a\xED\xA0\x80z</r>", true, "open r / chars a[### error - undecodable character D800 ###]z / close r"},
        {"valid pair in the same run kept", "<r>\xED\xA0\xBD \xF0\x9F\x98\x80</r>", true,
         "open r / chars [### error - undecodable character D83D ###] \xF0\x9F\x98\x80 / close r"},
        {"bad byte replaced, rest kept", "<r>caf\xE9 au lait</r>", true, "open r / chars caf\xEF\xBF\xBD au lait / close r"},
    });
}

TEST(XmlSyntaxParser, SalvageIsLogged)
{
    pftest::SandboxedHome home;
    // Cleared before each parse under test, so that what is read back can only come from that
    // parse.
    VXLogClear();
    tokenize("<r>ab\xED\xA0\x80</r>");
    QFile log(VXLogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // The offset 3 is where the text run begins, just after "<r>", not the position 5 of the
    // damaged bytes.
    EXPECT_TRUE(logged.contains("(E) did salvage undecodable segment at 3. (ab[### error - undecodable character D800 ###])"));

    // A long damaged run shows its beginning: a large damaged text must not
    // be copied whole into the log.
    VXLogClear();
    // Six bytes repeated 20000 times make a run of 120000 bytes, against which the limit of 2000
    // below shows that the message was cut.
    tokenize("<r>" + QByteArray("word\xFF ").repeated(20000) + "</r>");
    // The file is still open from the first half of the test and stands at its end, so it has to
    // be rewound before the new message can be read.
    log.seek(0);
    const QByteArray line = log.readAll();
    EXPECT_TRUE(line.contains("did salvage undecodable segment at 3. (word\xEF\xBF\xBD word")) << line.left(200).constData();
    EXPECT_LT(line.size(), 2000);
    // The line end is trimmed first, so the ellipsis and the closing bracket must be the very last
    // characters of the message.
    EXPECT_TRUE(line.trimmed().endsWith("\xE2\x80\xA6)"));   // "…)"
}

// The refused token is itself recorded, as the last one. For tags the offset is that of the '<'
// holding the token: 3 for `<a x='1'>` and also for its attribute, 20 for `<b/>` even when its
// close is refused. For text it is the byte after the run: "text" fills 12 to 15 and the offset is
// 16.
TEST(XmlSyntaxParser, ARefusedTokenStopsAtOnceAndRecordsWhereItStarted)
{
    const QByteArray xml = "<r><a x='1'>text</a><b/></r>";
    struct {
        const char* refuse;
        const char* tokens;
        uint64_t offset;
    } cases[] = {
        {"open a", "open r / open a", 3},
        {"attr", "open r / open a / attr x=1", 3},
        {"chars", "open r / open a / attr x=1 / chars text", 16},
        {"close a", "open r / open a / attr x=1 / chars text / close a", 16},
        {"close b", "open r / open a / attr x=1 / chars text / close a / open b / close b", 20},
    };
    // The refusal text may be only the beginning of a token: "attr" stops at "attr x=1" and
    // "chars" at "chars text".
    for (const auto& c : cases) {
        const Tokenized t = tokenize(xml, c.refuse);
        EXPECT_FALSE(t.ok) << c.refuse;
        EXPECT_EQ(joined(t.tokens), c.tokens) << c.refuse;
        EXPECT_EQ(t.lastOffset, c.offset) << c.refuse;
        expectSameInPieces(c.refuse, xml, t, c.refuse);
    }
    EXPECT_TRUE(matchString(reinterpret_cast<const uint8_t*>("DOCTYPE r"), 9, "DOCTYPE"));
    // Only 5 bytes are offered for a word of 7, so the answer must be false even though all 5
    // agree.
    EXPECT_FALSE(matchString(reinterpret_cast<const uint8_t*>("DOCTY"), 5, "DOCTYPE"));
}

TEST(XmlSyntaxParser, TokensLongerThanTheWindowArriveWhole)
{
    // An attribute value holding '>' and quotes of the other kind, and a
    // comment, each a few times the reading window, between short elements.
    const QByteArray value = QByteArray("a>\"b").repeated(800'000);
    // The value has 3.2 million bytes and the comment 1.8 million, both above the 1 << 20 limit
    // that tokenizeInPieces() sets by default. The comment opens with "<!--->", where "-->"
    // appears by sharing a hyphen with the opening; that must not close it. Inside, "->->" never
    // has two hyphens in a row.
    const QByteArray xml = "<r><a v='" + value + "'/><!--" + QByteArray("->").repeated(900'000) + "--><e>&amp;</e></r>";
    const Tokenized whole = tokenize(xml);
    ASSERT_TRUE(whole.ok);
    // The nine are open r, open a, the attribute, close a, the comment, open e, the "&", close e
    // and close r. The check is an ASSERT because the next line indexes the list.
    ASSERT_EQ(whole.tokens.size(), 9);
    EXPECT_EQ(whole.tokens[2], "attr v=" + QString::fromUtf8(value));
    for (const int64_t piece : {4093, 1 << 20}) {
        const Tokenized t = tokenizeInPieces(xml, piece);
        EXPECT_TRUE(t.ok) << piece;
        // Comparing the lists inside EXPECT_TRUE keeps a failure from printing megabytes of text,
        // as EXPECT_EQ on joined strings would.
        EXPECT_TRUE(t.tokens == whole.tokens) << piece;
    }
}

// A run of more than a megabyte comes in pieces of a megabyte at most, each
// cut before a character, at the same places whether read whole or a
// window at a time; damaged bytes are salvaged piece by piece alike.
TEST(XmlSyntaxParser, LongRunsArriveInPiecesCutBeforeACharacter)
{
    pftest::SandboxedHome home;   // the salvage is logged
    // Each run tests a different cut. The first repeats 3 bytes, and since 1 << 20 is one more
    // than a multiple of 3, the limit falls inside a two-byte character and the cut must move
    // back. In the second, four-byte characters fit the limit exactly. The third goes from valid
    // text to damaged bytes, each of which becomes one U+FFFD. The last is exactly at the limit
    // and must stay in one piece.
    const struct {
        QByteArray bytes;
        QString text;
    } runs[] = {
        {QByteArray("\xD7\x90z").repeated(700'000), QString::fromUtf8("\xD7\x90z").repeated(700'000)},
        {QByteArray("\xF0\x9F\x98\x80").repeated(300'000) + "\xE4\xB8\xAD",
         QString::fromUtf8("\xF0\x9F\x98\x80").repeated(300'000) + QString::fromUtf8("\xE4\xB8\xAD")},
        {QByteArray("ab\xE4\xB8\xAD").repeated(200'000) + QByteArray("\xFF\xC3").repeated(500'000),
         QString::fromUtf8("ab\xE4\xB8\xAD").repeated(200'000) + QString(1'000'000, QChar(0xFFFD))},
        {QByteArray(1 << 20, 'x'), QString(1 << 20, 'x')},
    };
    for (size_t r = 0; r < std::size(runs); ++r) {
        const QByteArray xml = "<r><t>" + runs[r].bytes + "</t><e/></r>";
        const Tokenized whole = tokenize(xml);
        ASSERT_TRUE(whole.ok) << r;
        QStringList pieces;
        for (const QString& token : whole.tokens)
            if (token.startsWith("chars "))
                pieces << token.mid(6);
        // Joining the pieces shows that no character was lost, doubled or split at a cut.
        EXPECT_EQ(pieces.join(QString()), runs[r].text) << r;
        // Division rounded up: 2100000 bytes give 3 pieces, 1200003 give 2, 2000000 give 2 and
        // exactly 1 << 20 gives 1.
        EXPECT_EQ(pieces.size(), (runs[r].bytes.size() + (1 << 20) - 1) / (1 << 20)) << r;
        // Sizes are measured on the decoded text, which matches the input only in the two
        // undamaged runs of several pieces; a replaced byte grows to three. The loop leaves out
        // the last piece, which may be short. The others may fall under the limit by no more than
        // a character's length.
        if (r < 2)
            for (qsizetype k = 0; k + 1 < pieces.size(); ++k) {
                EXPECT_LE(pieces[k].toUtf8().size(), 1 << 20) << r;
                EXPECT_GE(pieces[k].toUtf8().size(), (1 << 20) - 4) << r;
            }
        for (const int64_t piece : {4093, (1 << 20) + 7})
            EXPECT_TRUE(tokenizeInPieces(xml, piece).tokens == whole.tokens) << r << " in pieces of " << piece;
    }
}

TEST(XmlSyntaxParser, AFailedReadStopsTheParseWithoutSuccess)
{
    // The reader fails in the middle of an element: the tokens read whole
    // before are reported, and the parse does not pass for a complete one.
    auto parser = VXXMLSyntaxParser::create();
    XmlTokenRecorder recorder;
    parser->setDelegate(&recorder);
    parser->setPieceSource([] {
        // `calls` belongs to the reader, so the second parse gets a new reader that again delivers
        // 12 bytes before failing. A negative count reports a failed read, as opposed to the 0
        // that ends the input.
        return [calls = 0](char* into, int64_t) mutable -> int64_t {
            if (calls++ > 0)
                return -1;
            std::memcpy(into, "<r><a/><b>te", 12);
            return 12;
        };
    });
    EXPECT_FALSE(parser->parse());
    EXPECT_TRUE(parser->readFailed());
    // `<b>` lies whole within the 12 bytes, yet the expected list ends at the close of `<a/>`.
    EXPECT_EQ(joined(recorder.tokens), "open r / open a / close a");
    // Read again, the source starts from the first byte.
    recorder.tokens.clear();
    EXPECT_FALSE(parser->parse());
    EXPECT_EQ(joined(recorder.tokens), "open r / open a / close a");
}

// A name with 16 bytes or more after its start is found by a quicker path
// than one near the end of the bytes: both must read every byte alike.
TEST(XmlSyntaxParser, NamesReadAlikeNearTheEndAndFarFromIt)
{
    // At 23 bytes, this puts 16 or more after the start of any name before it. Without it, the
    // longest element name here has 13 bytes and the "/>" only 2 more, which leaves 15 and so the
    // slower path.
    const QByteArray padding = "<!--" + QByteArray(16, 'x') + "-->";
    // Covers every byte value, including those that end a name, such as '>', '/' and '=', and
    // those that cannot decode. No outcome is written down: the parse near the end serves as the
    // reference.
    for (int b = 0; b < 256; ++b) {
        // 0 makes the byte the first of the name, where stricter rules hold, as for a digit; the
        // others place it further in.
        for (const int before : {0, 1, 5, 11}) {
            const QByteArray name = QByteArray(before, 'n') + char(b) + 'z';
            for (const QByteArray& xml : {"<" + name + "/>", "<r " + name + "='1'/>"}) {
                const Tokenized nearEnd = tokenize(xml);
                const Tokenized farFromIt = tokenize(xml + padding);
                const std::string what = "byte " + std::to_string(b) + " after " + std::to_string(before);
                EXPECT_EQ(farFromIt.ok, nearEnd.ok) << what;
                QStringList expected = nearEnd.tokens;
                // If the short input fails, the longer one must stop at the same point and never
                // reach the comment, so the token is added only after a success.
                if (nearEnd.ok)
                    expected << "comment " + QString(16, 'x');
                EXPECT_EQ(joined(farFromIt.tokens), joined(expected)) << what;
                // The offsets must agree although one input is 23 bytes longer, so after a success
                // lastOffset() cannot be taken for the length of the input.
                EXPECT_EQ(farFromIt.lastOffset, nearEnd.lastOffset) << what;
            }
        }
    }
    const QByteArray longName = "abcdefghijklmnopqrstuvwxyz";
    // The lengths run from below 16 to above it, so the end of the name falls before, at and after
    // the 16 bytes. The closing tag repeats the name near the end of the input, which makes both
    // paths produce the same name in one document.
    for (qsizetype n = 13; n <= 18; ++n) {
        const QByteArray name = longName.left(n);
        const Tokenized t = tokenize("<" + name + " " + name + "='v'>" + padding + "</" + name + ">");
        EXPECT_TRUE(t.ok) << n;
        EXPECT_EQ(joined(t.tokens), ("open " + name + " / attr " + name + "=v / comment " + QByteArray(16, 'x') + " / close " + name).toStdString()) << n;
    }
}

// More names than the tokenizer keeps: those past its store are decoded
// afresh each time, and every name must still come out as written.
TEST(XmlSyntaxParser, NamesBeyondTheKeptOnesComeOutAsWritten)
{
    QByteArray xml = "<r>";
    QStringList expected = {"open r"};
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 1500; ++i) {
            // 7919 shares no factor with 100000, so the 1500 numbers are all different: 1 gives
            // n7919 and 13 gives n2947. With the attribute names that makes 3000 distinct names,
            // and the second round asks for each of them again.
            const QByteArray name = "n" + QByteArray::number(i * 7919 % 100000);
            xml += "<" + name + " a" + name + "='1'/>";
            expected << "open " + name << "attr a" + name + "=1" << "close " + name;
        }
    xml += "</r>";
    expected << "close r";
    const Tokenized t = tokenize(xml);
    EXPECT_TRUE(t.ok);
    EXPECT_EQ(joined(t.tokens), joined(expected));
}

// Read a piece at a time, a tag is parsed once the window holds its end: a
// '>' or a quote of the other kind inside a quoted value does not end it,
// wherever the value falls among the bytes looked at together.
TEST(XmlSyntaxParser, TagsWithQuotedEndsArriveWholeInPieces)
{
    QByteArray xml = "<r>";
    // Each step lengthens the name, the values and the text by one byte, so the quotes and the '>'
    // move through 40 successive positions.
    for (int shift = 0; shift < 40; ++shift) {
        const QByteArray pad(shift, 'p');
        xml += "<e" + pad + " a='" + pad + ">\"x\"' b=\"'>" + pad + "'\">" + pad + "</e" + pad + ">";
        // Empty values put the closing quote right after the opening one, and the last value is a
        // lone '>' that must not end the tag.
        xml += "<f c='' d=\"\" e='>'/>";
    }
    xml += "</r>";
    const Tokenized whole = tokenize(xml);
    ASSERT_TRUE(whole.ok);
    // Each step gives 5 tokens for the first element, text included, and 5 for `<f>`. With the
    // open and close of r that is 2 + 400, less the text missing when the padding is empty: 401.
    EXPECT_EQ(whole.tokens.size(), 2 + 40 * 10 - 1);   // no text in the first
    expectSameInPieces("quoted ends", xml, whole);
    // Further sizes at the default limit, where these short tags are parsed only once held whole;
    // 16 is taken together with its neighbour 17.
    for (const int64_t piece : {5, 11, 16, 17, 31})
        EXPECT_TRUE(tokenizeInPieces(xml, piece).tokens == whole.tokens) << piece;
}


