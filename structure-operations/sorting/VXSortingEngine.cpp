/*
 * Sorts a list of items by their keys in a chain of steps over a working copy. Secondary items are
 * first packed under their parents, then the keys are trimmed by the ignore rules, each level is
 * sorted, and the tree is flattened again. Last, the trailing texts are put back by position. The
 * steps change the working array in place but replace items with changed copies, so the caller's
 * array and items stay as they were, and the order of the steps matters.
 */
#include "structure-operations/sorting/VXSortingEngine.h"

#include "foundation/containers/VXExceptionNames.h"
#include "attributes/enums/VXIndexEnums.h"
#include "unicode/database/VXUDB.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/MutableAttributedString.h"

#include <QCollator>

#include <algorithm>
#include <vector>

namespace {

// The cast is unchecked: the arrays must hold VXSortItem objects only. The pointer is borrowed
// from the array.
VXSortItem* itemAt(const pf::Array* items, size_t i) { return static_cast<VXSortItem*>(items->objectAtIndex(i)); }

// Applies a key change to every item and, recursively, to its children.
template <class Change>
void changeItems(pf::MutableArray* items, const Change& change)
{
    for (size_t i = 0; i < items->count(); ++i) {
        pf::Ref<VXSortItem> item(itemAt(items, i));
        pf::Ref<VXSortItem> changed = change(item.get());
        if (item->children()) {
            // Children are changed in a copy of their array and set on the already changed item;
            // setting them on the old one would lose the new key.
            auto children = item->children()->mutableCopy();
            changeItems(children.get(), change);
            changed = changed->sortItemBySettingChildren(children);
        }
        items->replaceObjectAtIndexWithObject(i, changed);
    }
}

uint64_t skipWhitespace(const QString& s, uint64_t from)
{
    while (from < uint64_t(s.size()) && VXUDBIsWhitespace(s.at(qsizetype(from)).unicode()))
        ++from;
    return from;
}

bool isHebrewLetter(QChar c) { return VXUDBGetCharacterWordBreakRole(c.unicode()) == 8; }

// The leading number of a key, after its leading white space: a sign,
// digits with a point, an exponent; read the same in every locale.
std::optional<double> leadingNumber(const QString& key)
{
    const QString s = key.trimmed();
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype from = i;
        // Digits outside ASCII end the number, although isDigit alone would accept them.
        while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 0x80)
            ++i;
        return i > from;
    };
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    bool any = digits();
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        ++i;
        // digits() must stand first: with the operands swapped, a number such as 3.25 would skip
        // the call and stop after the point. This order also accepts .5, which has no digits
        // before the point.
        any = digits() || any;
    }
    if (!any)
        return std::nullopt;
    const qsizetype mantissaEnd = i;
    if (i < s.size() && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
            ++i;
        // An e without digits after it is not an exponent. For 12em the mantissa ends at 2, the e
        // moves i to 3, no digit follows, and i goes back to 2, giving 12.
        if (!digits())
            i = mantissaEnd;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(QStringView(s).left(i), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

VXSortingEngine& VXSortingEngine::sharedEngine()
{
    static VXSortingEngine engine;
    return engine;
}

void VXSortingEngine::packSortItemsWithPrefix(pf::MutableArray* items, const QString& prefix) const
{
    // Every key starts with an empty prefix, so without this exit the recursion on the run would
    // not end.
    if (prefix.isEmpty())
        return;
    auto result = pf::MutableArray::create();
    auto run = pf::MutableArray::create();
    auto closeRun = [&] {
        if (run->count() == 0)
            return;
        // The run has lost one prefix per key, so packing it again builds the next level. With the
        // prefix "-", the keys A, -x, --y, B give the run x, -y, in which y goes under x; then x
        // goes under A, and B stands alone.
        packSortItemsWithPrefix(run.get(), prefix);
        if (result->count() == 0) {
            result->addObject(VXSortItem::dummySortItemWithChildren(run));
        } else {
            auto* parent = itemAt(result.get(), result->count() - 1);
            result->replaceObjectAtIndexWithObject(result->count() - 1, parent->sortItemBySettingChildren(run));
        }
        // The parent now holds the old array, so a new one is needed; clearing the old one would
        // empty the parent's children.
        run = pf::MutableArray::create();
    };
    for (size_t i = 0; i < items->count(); ++i) {
        VXSortItem* item = itemAt(items, i);
        if (item->plainText().startsWith(prefix)) {
            run->addObject(item->sortItemBySettingPlainText(item->plainText().mid(prefix.size())));
        } else {
            // The run belongs to the item before it, so it is closed before this item becomes the
            // last one in the result.
            closeRun();
            result->addObject(pf::Ref<pf::Object>(item));
        }
    }
    // A run that reaches the end of the list has no following item to close it.
    closeRun();
    items->removeAllObjects();
    for (size_t i = 0; i < result->count(); ++i)
        items->addObject(pf::Ref<pf::Object>(result->objectAtIndex(i)));
}

void VXSortingEngine::applyIgnoreListItems(const QStringList& ignoreList, pf::MutableArray* items) const
{
    changeItems(items, [&](VXSortItem* item) {
        const QString& key = item->plainText();
        // The first matching entry wins and only one is removed, so a longer entry has to come
        // before a shorter one that it begins with. Empty entries are skipped because they would
        // match every key. With the entry "the", the key "The end" is cut after 3 characters and
        // the following space, leaving "end".
        for (const QString& entry : ignoreList)
            if (!entry.isEmpty() && key.startsWith(entry, Qt::CaseInsensitive))
                return item->sortItemBySettingPlainText(key.mid(qsizetype(skipWhitespace(key, uint64_t(entry.size())))));
        return pf::Ref<VXSortItem>(item);
    });
}

QString VXSortingEngine::processStringForHebrew(const QString& key)
{
    if (key.size() <= 1)
        return key;
    QString out(key.at(0));
    for (qsizetype i = 1; i < key.size(); ++i) {
        const QChar c = key.at(i);
        // The test looks at the original key, not at the output. Of two apostrophes after a letter
        // only the first is dropped, since the second follows an apostrophe.
        const bool afterLetter = isHebrewLetter(key.at(i - 1));
        if (c == QLatin1Char('\'') && afterLetter)
            continue;   // a geresh written as an apostrophe
        if (c == QLatin1Char('"') && afterLetter && i + 1 < key.size() && isHebrewLetter(key.at(i + 1)))
            continue;   // gershayim written as a quotation mark
        out += c;
    }
    return out;
}

void VXSortingEngine::applyProcessItemsHebrew(pf::MutableArray* items) const
{
    // The top-level keys only; secondary items keep theirs.
    for (size_t i = 0; i < items->count(); ++i) {
        VXSortItem* item = itemAt(items, i);
        const QString processed = processStringForHebrew(item->plainText());
        if (processed != item->plainText())
            items->replaceObjectAtIndexWithObject(i, item->sortItemBySettingPlainText(processed));
    }
}

void VXSortingEngine::applyEnclosedIgnoreItemsRemoveAfter(const VXIgnoreEnclosureType* enclosure, pf::MutableArray* items,
                                                          bool removeAfter) const
{
    if (!enclosure || enclosure->opening().isEmpty() || enclosure->closing().isEmpty())
        return;
    // Only the first character of each enclosure string is used.
    const QChar opening = enclosure->opening().at(0), closing = enclosure->closing().at(0);
    changeItems(items, [&](VXSortItem* item) {
        const QString& key = item->plainText();
        const qsizetype close = key.indexOf(closing);
        // The key must begin with the opening character; the first closing character ends the
        // enclosure. In "(x) Beta" it is at 2, the white space from 3 is skipped, and the key
        // becomes "Beta".
        if (!key.startsWith(opening) || close < 0)
            return pf::Ref<VXSortItem>(item);
        pf::Ref<VXSortItem> changed =
            item->sortItemBySettingPlainText(key.mid(qsizetype(skipWhitespace(key, uint64_t(close + 1)))));
        if (removeAfter && item->contentText()) {
            auto content = item->contentText()->mutableCopy();
            for (QChar bracket : {opening, closing}) {
                // Positions are looked up in the content, as the key may already have been
                // shortened by earlier steps, and again for each bracket, as the first deletion
                // shifts the rest. Only the brackets go: "(x) Beta" becomes "x Beta".
                const qsizetype at = content->string().indexOf(bracket);
                if (at >= 0)
                    content->deleteCharactersInRange(pf::makeRange(uint64_t(at), 1));
            }
            changed = changed->sortItemBySettingContentText(content);
        }
        return changed;
    });
}

void VXSortingEngine::sortItems(pf::MutableArray* items, const VXSortingOptions* options) const
{
    std::vector<pf::Ref<VXSortItem>> list;
    for (size_t i = 0; i < items->count(); ++i) {
        pf::Ref<VXSortItem> item(itemAt(items, i));
        if (item->children()) {
            auto children = item->children()->mutableCopy();
            // Children are sorted by the same options within their parent and then travel with it.
            sortItems(children.get(), options);
            item = item->sortItemBySettingChildren(children);
        }
        list.push_back(item);
    }
    const bool ascending = options->sortAscending();
    if (options->numeric()) {
        // Empty keys come before keys without a number, and those before numbers, so ascending
        // gives "", abc, 2, 10. Two keys without a number count as equal, which keeps the order
        // consistent for the sort.
        auto order = [](const QString& a, const QString& b) {
            if (a.isEmpty() || b.isEmpty())
                return a.isEmpty() && !b.isEmpty() ? -1 : (b.isEmpty() && !a.isEmpty() ? 1 : 0);
            const std::optional<double> x = leadingNumber(a), y = leadingNumber(b);
            if (!x || !y)
                return !x && y ? -1 : (x && !y ? 1 : 0);
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
        };
        std::stable_sort(list.begin(), list.end(), [&](const pf::Ref<VXSortItem>& a, const pf::Ref<VXSortItem>& b) {
            const int c = order(a->plainText(), b->plainText());
            // Descending flips the comparison instead of reversing the result, so items with equal
            // keys keep their original order in both directions.
            return ascending ? c < 0 : c > 0;
        });
    } else {
        QCollator collator(options->locale());
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(list.begin(), list.end(), [&](const pf::Ref<VXSortItem>& a, const pf::Ref<VXSortItem>& b) {
            const int c = collator.compare(a->plainText(), b->plainText());
            return ascending ? c < 0 : c > 0;
        });
    }
    items->removeAllObjects();
    for (const pf::Ref<VXSortItem>& item : list)
        items->addObject(item);
}

pf::Ref<pf::MutableArray> VXSortingEngine::unpackItems(const pf::Array* items) const
{
    auto flat = pf::MutableArray::create();
    for (size_t i = 0; i < items->count(); ++i) {
        VXSortItem* item = itemAt(items, i);
        // Depth first, each parent directly followed by its children: A over x over y becomes A,
        // x, y. Placeholders are left out, so the count is again that of the list before packing.
        if (!item->isDummy())
            flat->addObject(item->sortItemBySettingChildren(nullptr));
        if (item->children()) {
            pf::Ref<pf::MutableArray> children = unpackItems(item->children());
            for (size_t c = 0; c < children->count(); ++c)
                flat->addObject(pf::Ref<pf::Object>(children->objectAtIndex(c)));
        }
    }
    return flat;
}

void VXSortingEngine::applyOriginalTrailersFromItemsOnItems(const pf::Array* original, pf::MutableArray* sorted) const
{
    // Trailing texts are matched by index, so both lists must be equally long; the check comes
    // before anything is replaced.
    if (original->count() != sorted->count())
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("applyOriginalDelimitersFromItems:onItems item count mismatch (%1, %2)")
                                .arg(original->count())
                                .arg(sorted->count()));
    // The trailing text belongs to the place, not to the item. If a and b end in a comma and c in
    // nothing, the order c, b, a gives c and b the commas and a nothing.
    for (size_t i = 0; i < sorted->count(); ++i)
        sorted->replaceObjectAtIndexWithObject(
            i, itemAt(sorted, i)->sortItemBySettingTrailingText(pf::Ref<pf::AttributedString>(itemAt(original, i)->trailingText())));
}

pf::Ref<pf::MutableArray> VXSortingEngine::sortItemsWithOptions(const pf::Array* items,
                                                               const VXSortingOptions* options) const
{
    pf::Ref<pf::MutableArray> work = items->mutableCopy();
    const VXSortingOptions::Values& v = options->values();
    // Prefixes mark secondary items only when paragraphs are sorted.
    const bool pack = v.secondarySortActive && v.sortItemDelimterType == VXSortItemParagraph;
    // Packing comes before the ignore rules because it needs the prefixes still at the start of
    // the keys; the rules then see keys without them.
    if (pack)
        packSortItemsWithPrefix(work.get(), v.secondarySortPrefix);
    if (v.ignoreActive)
        applyIgnoreListItems(v.ignoreList, work.get());
    // Only the language part of the locale name counts, so he_IL matches as well.
    if (options->locale().name().section(QLatin1Char('_'), 0, 0) == QLatin1String("he"))
        applyProcessItemsHebrew(work.get());
    if (v.ignoreEnclosure)
        applyEnclosedIgnoreItemsRemoveAfter(v.ignoreEnclosure, work.get(), v.removeIgnoreEnclosure);
    sortItems(work.get(), options);
    // The list must be flat before the trailing texts return, since the packed list can be shorter
    // than the original and would fail the count check.
    if (pack)
        work = unpackItems(work.get());
    applyOriginalTrailersFromItemsOnItems(items, work.get());
    return work;
}
