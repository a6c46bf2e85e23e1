/*
 * Checks the bytes that VXXMLBuffer writes for markup, text, numbers and attributes. Many of the
 * tests go through written(), which makes a buffer, runs a lambda on it and returns the bytes as a
 * std::string, to be compared with a literal or with a string made by a second, simpler route.
 * Such second routes are the UTF-8 calls for the UTF-16 ones, expectedText() for text and snprintf
 * for numbers. Tests about errors, copying and files hold a buffer of their own, because they look
 * at more than the final bytes.
 */
#include "foundation/xml/VXXMLBuffer.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/String.h"

#include "platform/testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace {

// The length is taken from logicalSize() and not from a terminating zero, so a surplus or missing
// byte at the end fails the comparison. A null prefix gives bare names. A prefix has to bring its
// own colon, as in "w:", since it is put directly before the name.
std::string written(const std::function<void(VXXMLBuffer&)>& write, const char* prefix = nullptr)
{
    auto buffer = VXXMLBuffer::initWithNamespacePrefix(prefix);
    write(*buffer);
    return std::string(buffer->asCString(), buffer->logicalSize());
}

std::string text(const QString& s)
{
    return written([&](VXXMLBuffer& b) { b.pushString(s); });
}

} // namespace

// A start tag stays open after openElement so that attributes can still follow. The first content
// closes it with '>', and closeElement on a tag that is still open ends it with '/>'. Empty text
// does not count as content, which is why the second case still gives <a/>.
TEST(XmlBuffer, ElementsAttributesAndEmptyElements)
{
    struct {
        const char* name;
        std::function<void(VXXMLBuffer&)> write;
        std::string xml;
    } cases[] = {
        {"empty element", [](VXXMLBuffer& b) { b.openElement("a"); b.closeElement("a"); }, "<a/>"},
        {"empty text writes nothing",
         [](VXXMLBuffer& b) { b.openElement("a"); b.pushString(""); b.closeElement("a"); }, "<a/>"},
        {"escaped attribute in single quotes",
         [](VXXMLBuffer& b) { b.openElement("a"); b.addStringAttributeValue("b", "x<'y\"&>"); b.closeElement("a"); },
         "<a b='x&lt;&apos;y&quot;&amp;&gt;'/>"},
        {"control characters in attributes",
         [](VXXMLBuffer& b) { b.openElement("a"); b.addStringAttributeValue("b", "\t\n\r\x01\x0b\x0c\x7f\xC3\xA9"); b.closeElement("a"); },
         "<a b='\t\n\r   \x7f\xC3\xA9'/>"},
        {"numbers", [](VXXMLBuffer& b) {
             b.openElement("n");
             b.addIntegerAttributeValue("i", -42);
             // Written with 17 significant digits, 0.1 shows the width of the value: a double
             // gives 0.10000000000000001, while a 32-bit float would give 0.10000000149011612.
             b.addFloatAttributeValue("f", 0.1);
             b.addDoubleAttributeValue("d", 12.0);
             // 1e20 has 21 digits, more than the 17 places, so it takes the exponent form, while
             // the 12.0 above loses its decimal point.
             b.addDoubleAttributeValue("e", 1e20);
             // INT64_MIN has no positive counterpart in 64 bits, so a writer that negates first
             // would overflow. The three pushes run together without a separator: the integer,
             // then 2.5, then 0A as two upper-case digits.
             b.pushInteger(INT64_MIN);
             b.pushFloat(2.5);
             b.pushHexByte(0x0A);
             b.closeElement("n");
         }, "<n i='-42' f='0.10000000000000001' d='12' e='1e+20'>-92233720368547758082.50A</n>"},
        {"nesting and text", [](VXXMLBuffer& b) {
             b.addXMLDeclaration();
             b.openElement("a");
             b.openElement("b");
             b.closeElement("b");
             b.pushString("t");
             b.closeElement("a");
         }, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<a><b/>t</a>"},
        {"raw bytes keep the tag open", [](VXXMLBuffer& b) {
             b.openElement("a");
             // Neither this call nor the entity push closes the start tag. Both therefore land
             // inside it, and closeElement still writes '/>'.
             b.pushCString(" x='1'");
             b.pushHexEndcodedUnishortEntity(0x20AC);
             b.closeElement("a");
         }, "<a x='1'&#x20AC;/>"},
        {"appending closes the start tag", [](VXXMLBuffer& b) {
             auto inner = VXXMLBuffer::create();
             inner->openElement("b");
             inner->closeElement("b");
             b.openElement("a");
             b.appendXMLBuffer(inner.get());
             b.closeElement("a");
         }, "<a><b/></a>"},
        // The head's open tag is closed before the content, and the buffer
        // goes on as one that appended the content after it: a close now
        // ends the head's element, whatever the content left open.
        {"prepending puts the head before the content", [](VXXMLBuffer& b) {
             b.openElement("b");
             b.pushString("t");
             b.closeElement("b");
             // This element is left open on purpose. After prepending, the buffer no longer counts
             // a start tag as open, so the close below writes '</a>' directly after '<c' and not
             // '/>'.
             b.openElement("c");
             auto head = VXXMLBuffer::create();
             head->addXMLDeclaration();
             head->openElement("a");
             b.prependXMLBuffer(head.get());
             b.closeElement("a");
         }, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<a><b>t</b><c</a>"},
        {"prepending grows a full buffer", [](VXXMLBuffer& b) {
             // The content ends up 40000 bytes further along, in a buffer of 45000. The '!' pushed
             // at the end shows that writing goes on behind the moved content.
             b.pushString(QString(5000, QLatin1Char('x')));
             auto head = VXXMLBuffer::create();
             head->pushString(QString(40000, QLatin1Char('h')));
             b.prependXMLBuffer(head.get());
             b.pushString(QStringLiteral("!"));
         }, std::string(40000, 'h') + std::string(5000, 'x') + "!"},
        {"prepending nothing", [](VXXMLBuffer& b) {
             b.pushString(QStringLiteral("t"));
             // The temporary buffer lives until the end of this full expression, so the raw
             // pointer from get() stays valid for the whole call.
             b.prependXMLBuffer(VXXMLBuffer::create().get());
         }, "t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.write), c.xml) << c.name;

    // Callers pass the bare name to open, attribute and close calls alike. The prefix is added to
    // element names, attribute names and closing tags by the buffer itself.
    EXPECT_EQ(written([](VXXMLBuffer& b) {
                  b.openElement("a");
                  b.addStringAttributeValue("b", "1");
                  b.openElement("c");
                  b.closeElement("c");
                  b.closeElement("a");
              }, "w:"),
              "<w:a w:b='1'><w:c/></w:a>");
}

// The archiver hands names and values over as UTF-16: each must come out as
// the bytes its UTF-8 form gives, whether it is ASCII (copied as read) or
// not (converted), escaped, cut at a zero unit, or after a prefix.
TEST(XmlBuffer, UTF16NamesAndValuesWriteTheBytesOfTheirUTF8Forms)
{
    // The explicit length 10 keeps the zero unit in that name, as fromUtf16 without a length stops
    // at the first zero. The null QString stands for an empty name.
    const QString names[] = {QStringLiteral("a"), QStringLiteral("level-1-start"), QString::fromUtf16(u"\u05e9\u05dd"),
                             QString::fromUtf16(u"a\0b"), QString(),
                             // Past four units: a unit outside ASCII or a zero in the
                             // first four, or in a later group of four.
                             QString::fromUtf16(u"ab\u00e9defgh"), QString::fromUtf16(u"abcdefg\u05e9i"),
                             QString::fromUtf16(u"abcdef\0hij", 10), QString::fromUtf16(u"\u0080bcd")};
    // The lone 0xD800 has no valid UTF-8 form. As an attribute value it must come out as whatever
    // toUtf8 puts in its place, because the expected side passes exactly those bytes.
    const QString values[] = {QStringLiteral("ps-12"), QStringLiteral("x<'y\"&>\t\x01"),
                              QString::fromUtf16(u"\u00e9 \u05e9\u05dc\u05d5\u05dd \U0001F600"), QString(QChar(0xD800)),
                              QString::fromUtf16(u"a\0b"), QString()};
    for (const char* prefix : {static_cast<const char*>(nullptr), "w:"}) {
        for (const QString& name : names) {
            for (const QString& value : values) {
                const QByteArray utf8Name = name.toUtf8(), utf8Value = value.toUtf8();
                // The expected side goes through the const char* calls, so a name holding a zero
                // unit is cut there, "abcdef\0hij" to "abcdef". Both lambdas make the same calls
                // in the same order and differ only in the overloads; a call added to one has to
                // be added to the other.
                const std::string expected = written([&](VXXMLBuffer& b) {
                    b.openElement(utf8Name.constData());
                    b.addStringAttributeValue(utf8Name.constData(), utf8Value.constData());
                    for (const int64_t number : {int64_t(-7), int64_t(0), INT64_MIN, INT64_MAX})
                        b.addIntegerAttributeValue(utf8Name.constData(), number);
                    b.addFloatAttributeValue(utf8Name.constData(), 0.5);
                    b.addDoubleAttributeValue(utf8Name.constData(), 1e20);
                    b.openElement(utf8Name.constData());
                    b.pushString(value);
                    b.closeElement(utf8Name.constData());
                    b.closeElement(utf8Name.constData());
                }, prefix);
                const std::string utf16 = written([&](VXXMLBuffer& b) {
                    b.openElement(QStringView(name));
                    b.addStringAttributeValue(QStringView(name), QStringView(value));
                    for (const int64_t number : {int64_t(-7), int64_t(0), INT64_MIN, INT64_MAX})
                        b.addIntegerAttributeValue(QStringView(name), number);
                    b.addFloatAttributeValue(QStringView(name), 0.5);
                    b.addDoubleAttributeValue(QStringView(name), 1e20);
                    b.openElement(QStringView(name));
                    b.pushString(value);
                    b.closeElement(QStringView(name));
                    b.closeElement(QStringView(name));
                }, prefix);
                EXPECT_EQ(utf16, expected) << (prefix ? prefix : "") << name.toStdString() << " = " << value.toStdString();
            }
        }
    }
    EXPECT_EQ(written([](VXXMLBuffer& b) {
                  b.openElement(QStringView(u"p"));
                  b.addStringAttributeValue(QStringView(u"dir"), QStringView(u"rtl"));
                  b.closeElement(QStringView(u"p"));
              }),
              "<p dir='rtl'/>");
    // A fresh buffer has no start tag open, so the UTF-16 attribute calls have to throw just as
    // the UTF-8 ones do.
    auto buffer = VXXMLBuffer::create();
    EXPECT_THROW(buffer->addStringAttributeValue(QStringView(u"a"), QStringView(u"b")), pf::Exception);
    EXPECT_THROW(buffer->addIntegerAttributeValue(QStringView(u"a"), 1), pf::Exception);
}

TEST(XmlBuffer, NumbersIgnoreTheUsersDecimalComma)
{
    // This object has to live until the numbers are written, hence a local of the whole test.
    // Without such a locale a dot in the output would prove nothing, so the test is skipped.
    pftest::CommaDecimalLocale comma;
    if (!comma.available())
        GTEST_SKIP() << "no comma-decimal locale can be made here";
    EXPECT_EQ(written([](VXXMLBuffer& b) {
                  b.openElement("n");
                  b.addFloatAttributeValue("f", 0.5);
                  b.pushFloat(2.5);
                  b.closeElement("n");
              }),
              "<n f='0.5'>2.5</n>");
}

TEST(XmlBuffer, TextIsEscapedUTF8AndLoneSurrogatesKeepTheirValue)
{
    EXPECT_EQ(text(QString(QChar(0x0001))), " ");
    EXPECT_EQ(text("\t\n\r"), "\t\n\r");
    EXPECT_EQ(text("<a & 'b' \"c\">"), "&lt;a &amp; &apos;b&apos; &quot;c&quot;&gt;");
    EXPECT_EQ(text(QString::fromUtf16(u"\u00e9\u20ac\U0001F600")), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // The pair stands for 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8. With a
    // length of 1 only the lead 0xD83D is read, and it is written by the three-byte rule as ED A0
    // BD.
    const char16_t pair[] = {0xD83D, 0xDE00};
    EXPECT_EQ(written([&](VXXMLBuffer& b) { b.pushUnishortBufferLength(pair, 2); }), "\xF0\x9F\x98\x80");
    EXPECT_EQ(written([&](VXXMLBuffer& b) { b.pushUnishortBufferLength(pair, 1); }), "\xED\xA0\xBD");
    // A trail before a lead makes no pair, and the lead is followed by a letter, so the two are
    // written singly, three bytes for each.
    const char16_t reversed[] = {0xDE00, 0xD83D, u'x'};
    EXPECT_EQ(written([&](VXXMLBuffer& b) { b.pushUnishortBufferLength(reversed, 3); }), "\xED\xB8\x80\xED\xA0\xBDx");
    // The range is a start and a length: 2 and 3 take the units 2 to 4, "cde". Read as start and
    // end it would give "c".
    EXPECT_EQ(written([](VXXMLBuffer& b) { b.pushStringRange("abcdef", pf::makeRange(2, 3)); }), "cde");

    // Long text crosses the conversion chunks; a pair on a chunk border stays whole.
    QString longText(4095, QChar(u'a'));
    // After 4095 letters the lead is unit 4095 and the trail unit 4096, so a chunk border at 4096
    // falls between them. The 5000 '<' grow to 20000 bytes, so the output is much longer than the
    // input.
    longText += QString::fromUtf16(u"\U0001F600") + QString(5000, QChar(u'<'));
    const std::string out = text(longText);
    EXPECT_EQ(out, std::string(4095, 'a') + "\xF0\x9F\x98\x80" + [] {
        std::string s;
        for (int i = 0; i < 5000; ++i)
            s += "&lt;";
        return s;
    }());
}

namespace xml_buffer_text {

// Text written one unit at a time by the plain rules, to hold the buffer's
// faster passes to.
std::string expectedText(const std::u16string& units)
{
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        // Widened to 32 bits. The escapes and control characters are tested before the widths,
        // since they would otherwise pass as plain ASCII.
        const uint32_t u = units[i];
        if (u == '&') out += "&amp;";
        else if (u == '<') out += "&lt;";
        else if (u == '>') out += "&gt;";
        else if (u == '"') out += "&quot;";
        else if (u == '\'') out += "&apos;";
        else if (u < 0x20) out += (u == '\t' || u == '\n' || u == '\r') ? char(u) : ' ';
        else if (u < 0x80) out += char(u);
        else if (u < 0x800) {
            // For example 0xE9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // ++i consumes the trail, so the loop does not write it a second time. The condition
            // above has already made sure that it exists and is a trail.
            const uint32_t scalar = 0x10000 + ((u - 0xD800) << 10) + (uint32_t(units[++i]) - 0xDC00);
            out += char(0xF0 | (scalar >> 18));
            out += char(0x80 | ((scalar >> 12) & 0x3F));
            out += char(0x80 | ((scalar >> 6) & 0x3F));
            out += char(0x80 | (scalar & 0x3F));
        } else {
            // Lone surrogates come here too, because the pair test above fails for them. They keep
            // their value as three bytes and are not replaced.
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace xml_buffer_text

TEST(XmlBuffer, LettersOfEveryWidthMixedWithMarkupAreWrittenAsUnitByUnit)
{
    // Letters go eight at a time while all are ASCII or two-byte and none
    // needs escaping; anything else anywhere in the eight falls back. Each
    // odd unit stands at each place of runs of plain letters around it.
    const char16_t odd[] = {u'&', u'<', u'>', u'"', u'\'', 0x01, u'\t', u'\n', 0x1F, 0x7F, 0x80, 0x7FF, 0x800,
                            0x2028, 0xD83D, 0xDE00, 0xFFFF};
    // One run is pure ASCII, one mixes one-byte and two-byte letters, and one holds the ends of
    // the two-byte range, 0x80 and 0x7FF. The odd units add the neighbours on the other side, 0x7F
    // and 0x800.
    const std::u16string plain[] = {u"abcdefghijklmnop", u"\u05D0\u05D1\u05D2 \u0627\u0644\u0644\u0647 xy\u00E9\u05D3\u05D4z",
                                    u"\u07FF\u0080\u0100a\u0400\u0401\u0402\u0403\u0404\u0405\u0406\u0407\u0408\u0409"};
    for (const std::u16string& letters : plain) {
        for (const char16_t unit : odd) {
            // The shortest run has 14 units, so the odd unit gets to stand at each of the eight
            // places of a block. The second run of letters keeps it from being the last unit.
            for (size_t at = 0; at <= letters.size(); ++at) {
                std::u16string units = letters;
                units.insert(at, 1, unit);
                units += letters;
                SCOPED_TRACE(testing::Message() << "unit " << std::hex << unsigned(unit) << " at " << std::dec << at);
                EXPECT_EQ(written([&](VXXMLBuffer& b) { b.pushUnishortBufferLength(units.data(), units.size()); }),
                          xml_buffer_text::expectedText(units));
            }
        }
    }
    // A pair split across two blocks of eight stays whole.
    std::u16string paired = u"abcdefg";
    // Seven letters come first, which puts the lead at unit 7 and the trail at unit 8.
    paired += u"\U0001F600abcdefgh";
    EXPECT_EQ(written([&](VXXMLBuffer& b) { b.pushUnishortBufferLength(paired.data(), paired.size()); }),
              xml_buffer_text::expectedText(paired));
}

TEST(XmlBuffer, NumbersHaveTheDigitsOfSeventeenSignificantPlaces)
{
    for (const double value : {0.0, -0.0, 0.1, 1.0 / 3, 0.70196078431372544, 1e-7, 123456789012345678.0, 1e300, 5e-324,
                               -2.5, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()}) {
        char expected[40];
        // The C library decides what is expected, so the sign of -0.0, the infinities and NaN must
        // match its spelling. The longest finite result is 24 characters, well within the 40.
        std::snprintf(expected, sizeof expected, "%0.17g", value);
        EXPECT_EQ(written([&](VXXMLBuffer& b) {
                      b.openElement("n");
                      b.addDoubleAttributeValue("v", value);
                      b.closeElement("n");
                  }),
                  std::string("<n v='") + expected + "'/>");
    }
}

TEST(XmlBuffer, AttributesOutsideAStartTagRaiseWriteErrors)
{
    struct {
        std::function<void(VXXMLBuffer&)> write;
        QString reason;
    } cases[] = {
        {[](VXXMLBuffer& b) { b.addStringAttributeValue("x", "1"); }, "Added string attribute while not inside tag"},
        {[](VXXMLBuffer& b) { b.addIntegerAttributeValue("x", 1); }, "Added integer attribute while not inside tag (x)"},
        {[](VXXMLBuffer& b) { b.addFloatAttributeValue("x", 1); }, "Added vxfloat_t attribute while not inside tag"},
        {[](VXXMLBuffer& b) { b.addDoubleAttributeValue("x", 1); }, "Added double attribute while not inside tag"},
    };
    for (const auto& c : cases) {
        auto buffer = VXXMLBuffer::create();
        // Opening and closing an element leaves a buffer with content but without an open start
        // tag, the state in which an attribute has no place.
        buffer->openElement("a");
        buffer->closeElement("a");
        // Caught by hand because both the name and the reason are compared. If nothing is thrown,
        // ADD_FAILURE records it and the loop goes on to the next case.
        try {
            c.write(*buffer);
            ADD_FAILURE() << "no exception for " << c.reason.toStdString();
        } catch (const pf::Exception& e) {
            EXPECT_EQ(e.name(), "VXXMLWriteError");
            EXPECT_EQ(e.reason(), c.reason);
        }
    }
}

TEST(XmlBuffer, CopiesDetachingAndWritingToAFile)
{
    auto buffer = VXXMLBuffer::create();
    buffer->openElement("a");
    // Copied while <a is still open. The two buffers then end differently, "<a/>" and "<a>x</a>",
    // which shows that they share neither bytes nor state.
    auto copy = VXXMLBuffer::initByCopyingBuffer(buffer.get());
    copy->closeElement("a");             // the copy has the open tag too
    buffer->pushString("x");
    buffer->closeElement("a");
    EXPECT_EQ(copy->description(), "<a/>");
    EXPECT_EQ(buffer->description(), "<a>x</a>");
    EXPECT_EQ(buffer->makeDataYesCopy(), "<a>x</a>");

    // Detaching hands the bytes over and leaves an empty buffer that can be written again. The
    // makeDataYesCopy call before it must have left the content in place, or nothing would be
    // detached here.
    const QByteArray detached = buffer->detacheData();
    EXPECT_EQ(detached, "<a>x</a>");
    EXPECT_FALSE(buffer->isNotEmpty());
    buffer->openElement("b");
    buffer->closeElement("b");
    EXPECT_EQ(buffer->description(), "<b/>");

    QTemporaryDir dir;
    const QString path = dir.filePath("out.xml");
    ASSERT_TRUE(copy->writeToFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "<a/>");
    // Missing folders are not created; the failure is reported by the return value.
    EXPECT_FALSE(copy->writeToFile(dir.filePath("missing-folder/out.xml")));
}

TEST(XmlBuffer, CaptureItemsReplayParsedMarkup)
{
    const std::vector<pf::Ref<VXXMLCaptureItem>> items = {
        VXXMLCaptureItem::startElementItemAttributes("w:r", pf::Dictionary::withStringKeys({{"a", pf::str("1")}, {"b", pf::str("<")}}).get()),
        VXXMLCaptureItem::charactersItem("x & y"),
        VXXMLCaptureItem::startElementItem("w:br"),
        VXXMLCaptureItem::endElementItem("w:br"),
        VXXMLCaptureItem::initWithTypeCharactersElementNameAttributes(7, "ignored", "ignored", nullptr),
        VXXMLCaptureItem::endElementItem("w:r"),
    };
    // The items hold unescaped text, so '<' and '&' are escaped anew on replay. The item of type 7
    // is neither start, characters nor end and writes nothing.
    EXPECT_EQ(written([&](VXXMLBuffer& b) { b.pushElementBufferItems(items); }), "<w:r a='1' b='&lt;'>x &amp; y<w:br/></w:r>");
    EXPECT_EQ(items[0]->type(), VXXMLCaptureItem::StartElement);
    EXPECT_EQ(items[1]->type(), VXXMLCaptureItem::Characters);
    EXPECT_EQ(items[3]->type(), VXXMLCaptureItem::EndElement);
    // An item made without attributes gives null, not an empty dictionary.
    EXPECT_EQ(items[2]->attributes(), nullptr);
}
