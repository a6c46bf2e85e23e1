// Reads arbitrary bytes as an index's records in indented text, as the
// index pane's Import does, and adds them to a new index. A text is either
// refused with a reason and adds nothing, or its lines' levels never step
// more than one past the line before and stay within the depth taken, and
// the index then holds at most one record a line. Anything else (a crash,
// an exception, a sanitizer report, unbounded time or memory) is a finding.

#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexRecordText.h"
#include "structures/soup/VXSoup.h"

#include "pf/AttributedString.h"

#include <cstdlib>
#include <functional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const VXIndexRecordTextParse parse = VXParseIndexRecordText(text);
    if (!parse.failure.isEmpty()) {
        if (!parse.lines.empty())
            std::abort();
        return 0;
    }
    uint64_t last = 0;
    for (size_t i = 0; i < parse.lines.size(); ++i) {
        const uint64_t level = parse.lines[i].level;
        if ((i == 0 ? level != 0 : level > last + 1) || level >= kVXIndexRecordTextMaximumDepth
            || parse.lines[i].name.isEmpty())
            std::abort();
        last = level;
    }
    pf::Ref<VXSoup> soup = VXSoup::create();
    pf::Ref<VXIndex> index = VXIndex::indexWithSoupNameIndexDisplayAttributes(
        soup.get(), pf::AttributedString::create(QStringLiteral("Index") + QChar(0x0003)).get(), nullptr);
    const uint64_t added = VXAddIndexRecordTextLines(index.get(), soup.get(), parse.lines);
    if (added > parse.lines.size())
        std::abort();
    // What was added reads back as the same records, adding none.
    const VXIndexRecordTextParse again = VXParseIndexRecordText(VXIndexRecordsAsIndentedText(index.get()));
    if (!again.failure.isEmpty() || VXAddIndexRecordTextLines(index.get(), soup.get(), again.lines) != 0)
        std::abort();
    return 0;
}
