// The RTF reader against small inputs: the events it delivers, its errors,
// and its bounds on depth, word and parameter length and binary runs.

#include "rtf/rtfimport/VXRTFKeyword.h"
#include "rtf/rtfimport/VXRTFParser.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <string>
#include <vector>

namespace {

// Writes every event as one line of text.
class RecordingRTFSink : public VXRTFParserOutput {
public:
    std::vector<std::string> events;
    void pushRTFCharactersLength(const char* bytes, size_t length) override
    {
        events.push_back("text:" + std::string(bytes, length));
    }
    void pushGroup() override { events.push_back("{"); }
    void popGroup() override { events.push_back("}"); }
    void keywordDispatchParameterParameterUsed(const char* word, int32_t parameter, bool parameterUsed) override
    {
        events.push_back("\\" + std::string(word) + (parameterUsed ? "=" + std::to_string(parameter) : ""));
    }
    void finishedParsing() override { events.push_back("end"); }
    void setBinaryBufferLength(const char* bytes, size_t length) override
    {
        events.push_back("bin:" + std::string(bytes, length));
    }
    bool ignoringInput() const override { return false; }
};

std::vector<std::string> readerEvents(const QByteArray& rtf)
{
    RecordingRTFSink sink;
    VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(rtf, &sink, nullptr)->parseRTF();
    return sink.events;
}

// The reason of the VXRTFInvalid the input raises; empty when it reads.
QString readerFailure(const QByteArray& rtf)
{
    try {
        readerEvents(rtf);
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), VXRTFInvalid);
        return e.reason();
    }
    return QString();
}

using Events = std::vector<std::string>;

TEST(RTFReader, DeliversGroupsWordsParametersAndTextRuns)
{
    struct Case {
        const char* rtf;
        Events events;
    };
    const Case cases[] = {
        // the space after a parameter is swallowed; the text comes in one run
        {"{\\rtf1 Hello}", {"{", "\\rtf=1", "text:Hello", "}", "end"}},
        // a byte other than a space that ends a word is read again as text
        {"{\\b1Bold}", {"{", "\\b=1", "text:Bold", "}", "end"}},
        {"{\\fi-360 x}", {"{", "\\fi=-360", "text:x", "}", "end"}},
        {"{\\b0 \\b x}", {"{", "\\b=0", "\\b", "text:x", "}", "end"}},
        // a "-" not followed by a digit is lost
        {"{\\b-x}", {"{", "\\b", "text:x", "}", "end"}},
        // escapes in either case become their byte inside the run
        {"{a\\'e9\\'E9b}", {"{", "text:a\xE9\xE9" "b", "}", "end"}},
        // line breaks in text vanish; a backslash before one is a symbol
        {"{a\r\nb\\\nc}", {"{", "text:ab", "\\\n", "text:c", "}", "end"}},
        {"{\\*\\x\\{}", {"{", "\\*", "\\x", "\\{", "}", "end"}},
        // a binary run is delivered whole, braces and backslashes included
        {"{\\bin4 {\\}}x}", {"{", "bin:{\\}}", "text:x", "}", "end"}},
        // a count of 0 or less carries nothing
        {"{\\bin0 x}", {"{", "text:x", "}", "end"}},
        // parameters beyond 32 bits stay at the limit
        {"{\\fs99999999999 \\fs-99999999999 }", {"{", "\\fs=2147483647", "\\fs=-2147483648", "}", "end"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readerEvents(QByteArray(c.rtf)), c.events) << c.rtf;
}

TEST(RTFReader, RaisesInvalidForMalformedInput)
{
    struct Case {
        QByteArray rtf;
        const char* reason;
    };
    const Case cases[] = {
        {"{\\rtf1 x}\\par", "unexpected end of file"},
        {"{\\'e", "unexpected end of file"},
        {"{\\", "unexpected end of file"},
        // A binary run is named with its count as written, and the bound.
        {"{\\bin10 abc}", "\\bin10: unexpected end of file, 4 bytes left for the binary data"},
        {"{\\bin2147483647 }", "\\bin2147483647: binary data larger than 67108864 bytes"},
        {"{\\bin4000000000 }", "\\bin4000000000: binary data larger than 67108864 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readerFailure(c.rtf), QString::fromLatin1(c.reason)) << c.rtf.constData();
}

TEST(RTFReader, ReadsPastOpenGroupsStrayBracesAndBadEscapesAndSaysWhatItMended)
{
    struct Case {
        QByteArray rtf;
        Events events;
        const char* repairs;
    };
    const Case cases[] = {
        // a file cut off with groups open: each is closed before the end
        {"{\\rtf1 a{\\b b", {"{", "\\rtf=1", "text:a", "{", "\\b", "text:b", "}", "}", "end"},
         "repaired: closed 2 group(s) left open at the end"},
        // a "}" that closes nothing, before and after the document
        {"}{\\rtf1 a}}", {"{", "\\rtf=1", "text:a", "}", "end"}, "repaired: dropped 2 unmatched \"}\""},
        // a malformed escape stands for nothing; the text around it stays
        {"{a\\'zzb\\'e9}", {"{", "text:ab\xE9", "}", "end"}, "repaired: dropped 1 invalid hex escape(s)"},
        {"{a\\'zz}}{", {"{", "text:a", "}", "{", "}", "end"},
         "repaired: closed 1 group(s) left open at the end; dropped 1 unmatched \"}\"; dropped 1 invalid hex escape(s)"},
        {"{\\rtf1 a}", {"{", "\\rtf=1", "text:a", "}", "end"}, ""},
    };
    for (const Case& c : cases) {
        RecordingRTFSink sink;
        pf::Ref<VXRTFParser> parser = VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(c.rtf, &sink, nullptr);
        parser->parseRTF();
        EXPECT_EQ(sink.events, c.events) << c.rtf.constData();
        EXPECT_EQ(parser->repairs(), QString::fromLatin1(c.repairs)) << c.rtf.constData();
    }
}

TEST(RTFReader, BoundsDepthWordAndParameterLength)
{
    // A million nested groups are refused at the depth bound, not followed.
    const QByteArray deep = QByteArray(1000000, '{') + QByteArray(1000000, '}');
    EXPECT_EQ(readerFailure(deep), QStringLiteral("groups nested deeper than 1000"));
    const QByteArray atBound = QByteArray(1000, '{') + QByteArray(1000, '}');
    EXPECT_EQ(readerFailure(atBound), QString());

    EXPECT_EQ(readerFailure("{\\" + QByteArray(63, 'a') + " }"), QString());
    EXPECT_EQ(readerFailure("{\\" + QByteArray(64, 'a') + " }"), QStringLiteral("control word longer than 63 letters"));
    EXPECT_EQ(readerFailure("{\\fs" + QByteArray(63, '1') + " }"), QString());
    EXPECT_EQ(readerFailure("{\\fs" + QByteArray(64, '1') + " }"), QStringLiteral("parameter longer than 63 digits"));

    // A declared run larger than the budget fails before it is read.
    const QByteArray big = "{\\bin70000000 " + QByteArray(70000001, 'x') + "}";
    EXPECT_EQ(readerFailure(big), QStringLiteral("\\bin70000000: binary data larger than 67108864 bytes"));
}

TEST(RTFReader, KeywordTableAnswersItsRows)
{
    const VXRTFKeyword* underline = VXRTFKeywordLookup("ulthdashdd");
    ASSERT_TRUE(underline);
    EXPECT_EQ(underline->group, 4u);
    EXPECT_EQ(underline->value, 6);
    EXPECT_EQ(underline->parameter, 11);
    const VXRTFKeyword* lineFeed = VXRTFKeywordLookup("\n");
    ASSERT_TRUE(lineFeed);
    EXPECT_EQ(uint16_t(lineFeed->value), 0x000D);
    EXPECT_EQ(uint16_t(VXRTFKeywordLookup("chpgn")->value), 0xF800);
    EXPECT_EQ(VXRTFKeywordLookup("Par"), nullptr);
    EXPECT_EQ(VXRTFKeywordLookup("bin"), nullptr);
}

TEST(RTFReader, DTTMPacksAndUnpacksLocalDates)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime wednesday(QDate(2026, 12, 16), QTime(14, 5, 37), QTimeZone::systemTimeZone());
    const double interval = double(reference.msecsTo(wednesday)) / 1000.0;
    EXPECT_EQ(VXConvertTimeIntervalToDTTM(interval), 0x67EC8385u);
    const QDateTime back = reference.addMSecs(qint64(VXConvertDTTMToTimeInterval(0x67EC8385u) * 1000)).toLocalTime();
    EXPECT_EQ(back.time(), QTime(14, 5, 0));
    EXPECT_EQ(back.date(), QDate(2026, 12, 16));
}

} // namespace
