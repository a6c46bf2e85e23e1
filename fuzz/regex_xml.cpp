// Reads arbitrary bytes as a saved find expression followed by a text to
// search (the two parts split at the first NUL byte), as expressions arrive
// in other people's files: reading gives an expression or an error, never
// both or neither; an expression read is written and read again to the same
// form, and searching the text with every option ends within the work
// budget with an answer, never a crash or a hang.

#include "find/matching/VXRegexSearch.h"
#include "find/xml/VXRegexXML.h"

#include "unicode/database/VXUDB.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool databaseReady = (VXUDB_Initialize(), true);
    (void)databaseReady;
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* split = static_cast<const char*>(std::memchr(bytes, 0, size));
    const size_t xmlSize = split ? size_t(split - bytes) : size;
    const QByteArray xml(bytes, qsizetype(xmlSize));
    const QString text = split ? QString::fromUtf8(split + 1, qsizetype(size - xmlSize - 1)) : QStringLiteral("abc aab");

    pf::Ref<pf::Error> error;
    const pf::Ref<VXRegexGroup> expression = VXRegexWithXMLData(xml, &error);
    if (bool(expression) == bool(error))
        std::abort();
    if (!expression)
        return 0;
    const QByteArray written = VXRegexXMLDataWithRegex(expression.get());
    const pf::Ref<VXRegexGroup> again = VXRegexWithXMLData(written, nullptr);
    if (!again || VXRegexXMLDataWithRegex(again.get()) != written)
        std::abort();
    // A small budget keeps each input quick; what matters is that it holds.
    VXRegexWorkBudget budget;
    budget.baseSteps = 20000;
    budget.stepsPerStartOffset = 200;
    const pf::Range all = pf::makeRange(0, uint64_t(text.size()));
    for (VXMatchOptions options : {VXMatchOptions(0), VXMatchOptions(VXMatchIgnoreCase | VXMatchIgnoreDiacritics),
                                   VXMatchOptions(VXMatchWholeWords)}) {
        for (bool backwards : {false, true}) {
            const VXRegexSearchResult result = VXRegexSearchInString(
                *expression, text, nullptr, backwards ? all.length : 0, all, options, backwards, budget);
            if (result.steps > result.allowance + 1)
                std::abort();
            if (result.found() && pf::maxRange(result.wholeMatch()) > uint64_t(text.size()) + 0)
                std::abort();
        }
    }
    return 0;
}
