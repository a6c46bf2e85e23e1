/*
 * Collects list definitions and overrides as they are read, then works out paragraph labels from
 * them. beginList opens a definition, the level setters fill the newest level in building_, and
 * endList files the result under its id; an override then ties an ls number to such an id.
 * nextLabel follows ls to its list, advances the stored count and spells out the label. Since it
 * changes the counts, it has to be called once per numbered paragraph, in document order.
 */
#include "rtf/rtfimport/VXRTFIListTable.h"

#include <algorithm>

namespace {

// A file's table is bounded as the reader's other tables are.
constexpr size_t kMaxLists = 4096;
constexpr size_t kMaxLevels = 9;

// Takes the largest part that still fits, again and again, so 1994 gives m, cm, xc, iv. Numbers
// outside 1 to 3999 come back as plain digits.
QString roman(int32_t number, bool upper)
{
    if (number <= 0 || number >= 4000)
        return QString::number(number);
    static const std::pair<int, const char*> kParts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                                         {90, "xc"},  {50, "l"},   {40, "xl"},  {10, "x"},   {9, "ix"},
                                                         {5, "v"},    {4, "iv"},   {1, "i"}};
    QString out;
    for (const auto& [value, text] : kParts)
        while (number >= value) {
            out += QString::fromLatin1(text);
            number -= value;
        }
    return upper ? out.toUpper() : out;
}

QString letters(int32_t number, bool upper)
{
    if (number <= 0)
        return QString::number(number);
    // a … z, then aa … zz, as the office suite counts on.
    const QChar letter(char16_t((upper ? u'A' : u'a') + (number - 1) % 26));
    // The letter repeats once more for every full 26: 28 gives index 1 and length 2, so "bb". The
    // cap of 100 keeps a huge number from making a huge string.
    return QString(std::min<int32_t>((number - 1) / 26 + 1, 100), letter);
}

} // namespace

void VXRTFIListTable::beginList()
{
    // Files a list that is still open, so a missing endList does not lose it.
    endList();
    inList_ = true;
    building_.clear();
    buildingID_ = 0;
}

void VXRTFIListTable::beginLevel()
{
    // Levels past the ninth are not added, so the setters that follow such a call overwrite the
    // ninth.
    if (inList_ && building_.size() < kMaxLevels)
        building_.push_back(Level());
}

void VXRTFIListTable::setLevelNumberFormat(int32_t format)
{
    if (inList_ && !building_.empty())
        building_.back().format = format;
}

void VXRTFIListTable::setLevelStart(int32_t start)
{
    if (inList_ && !building_.empty())
        building_.back().start = std::clamp(start, 0, 32767);
}

void VXRTFIListTable::setLevelFollow(int32_t follow)
{
    if (inList_ && !building_.empty())
        building_.back().follow = follow;
}

void VXRTFIListTable::setLevelText(const QString& text)
{
    if (inList_ && !building_.empty())
        building_.back().text = text.left(64);
}

// Serves both tables: inside a list the id names the list being built, outside one it is the
// target of the current override.
void VXRTFIListTable::setListID(int32_t id)
{
    if (inList_)
        buildingID_ = id;
    else
        overrideListID_ = id;
}

void VXRTFIListTable::endList()
{
    // An id of 0 means none was given, and such a list is dropped. A later list with the same id
    // replaces the earlier one.
    if (inList_ && buildingID_ != 0 && lists_.size() < kMaxLists)
        lists_[buildingID_] = building_;
    inList_ = false;
    building_.clear();
}

void VXRTFIListTable::beginOverride()
{
    // Closing the list also clears inList_, without which setListID would still write to the list.
    endList();
    overrideListID_ = 0;
}

void VXRTFIListTable::setOverrideListID(int32_t id) { overrideListID_ = id; }

void VXRTFIListTable::setOverrideNumber(int32_t ls)
{
    if (overrides_.size() < kMaxLists)
        overrides_[ls] = overrideListID_;
}

QString VXRTFIListTable::formatted(int32_t number, int32_t format)
{
    switch (format) {
    case 1: return roman(number, true);
    case 2: return roman(number, false);
    case 3: return letters(number, true);
    case 4: return letters(number, false);
    case 22: return number < 10 ? QStringLiteral("0") + QString::number(number) : QString::number(number);
    case 23:
    case 255: return QString();
    default: return QString::number(number);
    }
}

QString VXRTFIListTable::nextLabel(int32_t ls, int32_t level)
{
    const auto override = overrides_.find(ls);
    // An ls without an override is looked up as a list id itself.
    const auto list = lists_.find(override == overrides_.end() ? ls : override->second);
    if (list == lists_.end() || list->second.empty())
        return QString();
    const std::vector<Level>& levels = list->second;
    level = std::clamp<int32_t>(level, 0, int32_t(levels.size()) - 1);
    // Counts belong to the ls, not the list, so two overrides of one list number independently.
    std::map<int32_t, int32_t>& counts = counts_[ls];
    const auto found = counts.find(level);
    counts[level] = found == counts.end() ? levels[size_t(level)].start : found->second + 1;
    // A level counted on starts the levels below it again.
    counts.erase(counts.upper_bound(level), counts.end());
    const Level& own = levels[size_t(level)];
    QString label;
    // The count in the first character is cut to what really follows it: a count of 5 with 3
    // characters after it reads 3.
    const qsizetype length = own.text.isEmpty() ? 0 : std::min<qsizetype>(own.text.at(0).unicode(), own.text.size() - 1);
    for (qsizetype i = 1; i <= length; ++i) {
        const char16_t c = own.text.at(i).unicode();
        if (c < 9) {
            const int32_t shown = int32_t(c);
            if (shown < int32_t(levels.size())) {
                // With the text U+0000 "." U+0001 and both starts at 1, calls at levels 0, 1, 1,
                // 0, 1 show "1.1", "1.2" and then "2.1" for level 1. A level not yet counted shows
                // its start without storing it, so its own first paragraph still gets that start.
                const auto count = counts.find(shown);
                label += formatted(count == counts.end() ? levels[size_t(shown)].start : count->second, levels[size_t(shown)].format);
            }
        } else if (c >= 0xF000 && c <= 0xF0FF) {
            // A symbol font's bullet, which the text's own font would not draw.
            label += QChar(u'\u2022');
        } else {
            label += QChar(c);
        }
    }
    // A label with nothing to show gets no tab or space either.
    if (label.isEmpty())
        return QString();
    if (own.follow == 0)
        label += QChar(u'\t');
    else if (own.follow == 1)
        label += QChar(u' ');
    return label;
}
