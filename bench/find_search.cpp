// Finding every match in the 1,000-page book of the shared book tool
// (TARSIN_MAKE_BOOK, default /work/shared/tools/make_book.py): its main text
// (headings, paragraphs and table cells) and its footnotes, each a text of
// paragraphs. Six expressions: a common English word, a class expression,
// a back-reference expression, the word ignoring case, the word in a group
// and an alternation of two words, each found by our matcher and, in the
// same run, by PCRE2's interpreter (UTF and UCP on, no JIT; caseless where
// ours ignores case) over the same UTF-16 text. Items are characters searched, so items per second is
// characters per second; "matches" must agree between the two.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/expressions/VXRegexPositions.h"
#include "find/matching/VXRegexSearch.h"

#include "unicode/database/VXUDB.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

struct BookTexts {
    std::vector<QString> texts;   // main text, then the notes
    uint64_t characters = 0;
};

const BookTexts& bookTexts()
{
    static const BookTexts book = [] {
        VXUDB_Initialize();
        BookTexts b;
        const QByteArray tool = qEnvironmentVariableIsEmpty("TARSIN_MAKE_BOOK")
                                    ? QByteArray("/work/shared/tools/make_book.py")
                                    : qgetenv("TARSIN_MAKE_BOOK");
        QProcess process;
        process.start(QStringLiteral("python3"), {QString::fromUtf8(tool), QStringLiteral("1000"), QStringLiteral("--json")});
        if (!process.waitForFinished(300000) || process.exitCode() != 0) {
            std::fprintf(stderr, "find_search: the book tool %s did not run\n", tool.constData());
            return b;
        }
        QString main, notes;
        const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        for (const QJsonValue& chapter : root[QStringLiteral("chapters")].toArray()) {
            main += chapter[QStringLiteral("title")].toString() + QChar(0x0D);
            for (const QJsonValue& block : chapter[QStringLiteral("blocks")].toArray()) {
                if (block[QStringLiteral("table")].isArray()) {
                    for (const QJsonValue& row : block[QStringLiteral("table")].toArray())
                        for (const QJsonValue& cell : row.toArray())
                            main += cell.toString() + QChar(0x0D);
                    continue;
                }
                main += block[QStringLiteral("p")].toString() + QChar(0x0D);
                const QString note = block[QStringLiteral("note")].toString();
                if (!note.isEmpty())
                    notes += note + QChar(0x0D);
            }
        }
        b.texts = {main, notes};
        b.characters = uint64_t(main.size() + notes.size());
        return b;
    }();
    return book;
}

struct Expression {
    pf::Ref<VXRegexGroup> ours;
    const char* pcre;
    VXMatchOptions options = 0;
};

Expression expression(int which)
{
    switch (which) {
    case 0:   // a common English word
        return {VXRegexGroup::groupWithElements({VXRegexLiteral::literalWithString("the")}), "the"};
    case 1:   // a class expression: a consonant followed by two vowels
        return {VXRegexGroup::groupWithElements(
                    {VXRegexCharacterSet::characterSetWithString("bcdfghklmnprstvw"),
                     VXRegexCharacterSet::characterSetWithString("aeiou", false, 2, 2, true)}),
                "[bcdfghklmnprstvw][aeiou]{2}"};
    case 2:   // a back-reference: a doubled letter
        return {VXRegexGroup::groupWithElements(
                    {VXRegexGroup::groupWithElements({VXRegexCharacterRange::characterRangeWithStartEnd('a', 'z')}),
                     VXRegexBackreference::backreferenceWithIndex(1)}),
                "([a-z])\\1"};
    case 3:   // the word, ignoring case
        return {VXRegexGroup::groupWithElements({VXRegexLiteral::literalWithString("the")}), "the",
                VXMatchIgnoreCase};
    case 4:   // the word in a group
        return {VXRegexGroup::groupWithElements(
                    {VXRegexGroup::groupWithElements({VXRegexLiteral::literalWithString("the")})}),
                "(the)"};
    default:   // two words, either
        return {VXRegexGroup::groupWithElements({VXRegexLiteral::literalWithString("the"), VXRegexOr::regexor(),
                                                 VXRegexLiteral::literalWithString("and")}),
                "the|and"};
    }
}

void BM_FindAll_Ours(benchmark::State& state)
{
    const BookTexts& book = bookTexts();
    const Expression e = expression(int(state.range(0)));
    uint64_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const QString& text : book.texts) {
            const pf::Range all = pf::makeRange(0, uint64_t(text.size()));
            uint64_t offset = 0;
            for (;;) {
                const VXRegexSearchResult r =
                    VXRegexSearchInString(*e.ours, text, nullptr, offset, all, e.options, false);
                if (!r.found())
                    break;
                ++matches;
                offset = pf::maxRange(r.wholeMatch()) + (r.wholeMatch().length == 0 ? 1 : 0);
            }
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * book.characters));
    state.counters["matches"] = double(matches);
}

void BM_FindAll_Pcre2Interpreter(benchmark::State& state)
{
    const BookTexts& book = bookTexts();
    const Expression e = expression(int(state.range(0)));
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(QString::fromLatin1(e.pcre).utf16()),
                                     PCRE2_ZERO_TERMINATED,
                                     PCRE2_UTF | PCRE2_UCP | ((e.options & VXMatchIgnoreCase) ? PCRE2_CASELESS : 0u),
                                     &error, &errorOffset, nullptr);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    uint64_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const QString& text : book.texts) {
            PCRE2_SIZE offset = 0;
            const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.utf16());
            // The text is checked as UTF-16 once; later calls skip the
            // check, which would otherwise read the whole text at each match.
            uint32_t check = 0;
            while (pcre2_match(code, subject, PCRE2_SIZE(text.size()), offset, check, data, nullptr) > 0) {
                check = PCRE2_NO_UTF_CHECK;
                ++matches;
                const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
                offset = ov[1] + (ov[1] == ov[0] ? 1 : 0);
            }
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations() * book.characters));
    state.counters["matches"] = double(matches);
    pcre2_match_data_free(data);
    pcre2_code_free(code);
}

} // namespace

BENCHMARK(BM_FindAll_Ours)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll_Pcre2Interpreter)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
