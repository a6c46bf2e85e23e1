/*
 * Turns a record tree into tab-indented lines and such lines back into records. Writing walks the
 * tree recursively and sorts each group of siblings. Reading has two steps: the parser makes a
 * flat list of levels and names without touching an index, then the adding step rebuilds the
 * parents from the levels and makes what is not there. The caller can therefore look at failures
 * and adjustments before anything changes.
 */
#include "structures/indexes/VXIndexRecordText.h"

#include "structures/indexes/VXIndex.h"
#include "structures/soup/VXSoup.h"

#include "pf/AttributedString.h"

#include <QCollator>

#include <algorithm>

namespace {

// Stored names end in this character: recordName takes it off for writing and sorting, and
// VXAddIndexRecordTextLines puts it back before matching.
const QChar kEndOfText(0x0003);

QString recordName(const VXIndexRecordContainer* container)
{
    // A container that is not a record has no name and gives an empty text.
    const auto* record = dynamic_cast<const VXIndexRecord*>(container);
    pf::Ref<pf::AttributedString> name = record ? record->name() : nullptr;
    QString text = name ? name->string() : QString();
    if (text.endsWith(kEndOfText))
        text.chop(1);
    return text;
}

// One line of text whatever the name holds.
QString asOneLine(QString name)
{
    // Characters are replaced one for one, so the length stays the same and a CR LF pair becomes
    // two spaces.
    for (QChar& c : name)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x2028)
            || c == QChar(0x2029) || c == QChar(0x000B) || c == QChar(0x000C) || c == QChar(0x0085))
            c = QLatin1Char(' ');
    return name;
}

void appendRecords(const VXIndexRecordContainer* container, int64_t level, const QCollator& collator,
                   QString& text)
{
    // This reference keeps the array alive while the sorted list holds bare pointers to its
    // records.
    pf::Ref<pf::Array> records = container->records();
    std::vector<std::pair<QString, const VXIndexRecordContainer*>> sorted;
    for (size_t i = 0; records && i < records->count(); ++i)
        if (auto* record = dynamic_cast<const VXIndexRecordContainer*>(records->objectAtIndex(i)))
            sorted.emplace_back(recordName(record), record);
    // The sort is stable, so names the collator finds equal, such as two that differ just in case,
    // keep the container's order.
    std::stable_sort(sorted.begin(), sorted.end(), [&collator](const auto& a, const auto& b) {
        // When just one name is empty, the named record comes first. Two empty names go on to the
        // collator and tie.
        if (a.first.isEmpty() != b.first.isEmpty())
            return b.first.isEmpty();
        return collator.compare(a.first, b.first) < 0;
    });
    for (const auto& [name, record] : sorted) {
        if (!name.isEmpty()) {
            text += QString(qsizetype(level), QLatin1Char('\t'));
            text += asOneLine(name);
            text += QLatin1Char('\r');
        }
        appendRecords(record, level + 1, collator, text);
    }
}

} // namespace

QString VXIndexRecordsAsIndentedText(const VXIndexRecordContainer* container)
{
    QString text;
    if (!container)
        return text;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    appendRecords(container, 0, collator, text);
    return text;
}

VXIndexRecordTextParse VXParseIndexRecordText(const QString& text)
{
    VXIndexRecordTextParse parse;
    // The tabs of the lines above that are still open, outermost first: a
    // line's level is how many of them have fewer tabs than it.
    std::vector<qsizetype> open;
    uint64_t lineNumber = 0;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // Start may equal the size, which gives one last empty line after a closing line end; it is
    // skipped below. Without a closing line end, start lands one past the size and the loop stops.
    while (start <= size) {
        qsizetype end = start;
        while (end < size && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        // Skipped lines count too, so the numbers in messages match the lines of the text.
        ++lineNumber;
        const QStringView line = QStringView(text).mid(start, end - start);
        // CR LF is one line end.
        start = end + (end + 1 < size && text[end] == QLatin1Char('\r') && text[end + 1] == QLatin1Char('\n') ? 2 : 1);
        qsizetype tabs = 0;
        while (tabs < line.size() && line[tabs] == QLatin1Char('\t'))
            ++tabs;
        if (tabs == line.size())
            continue;
        // Tested before a line is added, so exactly the maximum passes and the next named line
        // refuses the text. Clearing the lines leaves nothing to add by mistake.
        if (parse.lines.size() == kVXIndexRecordTextMaximumRecords) {
            parse.failure = QStringLiteral("the text names more than %1 records").arg(kVXIndexRecordTextMaximumRecords);
            parse.lines.clear();
            return parse;
        }
        const QStringView name = line.mid(tabs);
        if (uint64_t(name.size()) > kVXIndexRecordTextMaximumNameLength) {
            parse.failure = QStringLiteral("line %1 names a record longer than %2 characters")
                                .arg(lineNumber)
                                .arg(kVXIndexRecordTextMaximumNameLength);
            parse.lines.clear();
            return parse;
        }
        // Lines at the same indent or deeper are closed, and what remains open are this line's
        // ancestors. Lines with 0, 3 and 1 tabs get levels 0, 1 and 1: the third closes the one
        // with 3 and becomes its sibling.
        while (!open.empty() && open.back() >= tabs)
            open.pop_back();
        uint64_t level = open.size();
        if (level >= kVXIndexRecordTextMaximumDepth) {
            // This line is not put on the open stack, so the stack never outgrows the maximum and
            // further deep lines land at the same level.
            level = kVXIndexRecordTextMaximumDepth - 1;
            parse.adjustments.append(QStringLiteral("line %1 stands %2 levels deep, past the %3 taken: kept at level %3")
                                         .arg(lineNumber)
                                         .arg(tabs + 1)
                                         .arg(kVXIndexRecordTextMaximumDepth));
        } else {
            // Open indents strictly increase, so a line never has fewer tabs than its level.
            // Messages count levels from 1: a first line with 2 tabs is stored at level 0 and
            // reported as level 1.
            if (uint64_t(tabs) != level)
                parse.adjustments.append(
                    QStringLiteral("line %1 has %2 tabs, more than one past the line above it: kept at level %3")
                        .arg(lineNumber)
                        .arg(tabs)
                        .arg(level + 1));
            open.push_back(tabs);
        }
        // A tab or line separator within a name is a space, as written.
        parse.lines.push_back({level, asOneLine(name.toString())});
    }
    return parse;
}

uint64_t VXAddIndexRecordTextLines(VXIndexRecordContainer* container, VXSoup* soup,
                                   const std::vector<VXIndexRecordTextLine>& lines)
{
    if (!container || !soup)
        return 0;
    // The records standing for the lines above, outermost first.
    std::vector<pf::Ref<VXIndexRecordContainer>> parents{pf::Ref<VXIndexRecordContainer>(container)};
    uint64_t added = 0;
    // For levels 0, 1, 1 the third line cuts the container, A and B back to the container and A,
    // so its record goes beside B. Taking the minimum keeps resize from growing the list with null
    // parents.
    for (const VXIndexRecordTextLine& line : lines) {
        // A level the parser gave is never deeper than one past the last.
        parents.resize(std::min<size_t>(parents.size(), size_t(line.level) + 1));
        VXIndexRecordContainer* parent = parents.back().get();
        const QString name = line.name + kEndOfText;
        pf::Ref<VXIndexRecordContainer> found;
        pf::Ref<pf::Array> records = parent->records();
        // The match is exact, case and end character included, and the first hit wins. The records
        // are fetched anew for each line, so a name repeated under one parent finds the record
        // made earlier.
        for (size_t i = 0; records && i < records->count() && !found; ++i) {
            auto* record = dynamic_cast<VXIndexRecord*>(records->objectAtIndex(i));
            pf::Ref<pf::AttributedString> recordName = record ? record->name() : nullptr;
            if (recordName && recordName->string() == name)
                found = pf::Ref<VXIndexRecordContainer>(record);
        }
        if (!found) {
            pf::Ref<VXIndexRecord> record = VXIndexRecord::indexRecordWithSoup(soup);
            record->setName(pf::AttributedString::create(name).get());
            parent->addRecord(record.get());
            found = record;
            ++added;
        }
        // Found and new records alike become the possible parent of the next line, but just the
        // new ones were counted.
        parents.push_back(found);
    }
    return added;
}
