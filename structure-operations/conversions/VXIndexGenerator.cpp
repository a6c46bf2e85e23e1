/*
 * Produces the text of a printed index by passing one tree through seven steps: filter, group,
 * sort, render records, resolve indentation, add cross-references, write. The kind of a node is
 * told by its content: the index at the root, a plain string for a group, a record or later its
 * rendering, an attributed string for a cross-reference. Each step relies on the content and order
 * the earlier ones left, so generateIndex must keep their sequence. Display attributes, level
 * attributes and locator type attributes are looked up once and kept in the generator, so one
 * generator goes on using the values it first read.
 */
#include "structure-operations/conversions/VXIndexGenerator.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "foundation/strings/VXAttributedStringAdditions.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structure-operations/deepattributes/VXDeepAttributeApplication.h"
#include "structures/indexes/VXIndexCollation.h"
#include "structures/indexes/VXIndexFormatRendering.h"
#include "attributes/styles/index/VXIndexFormats.h"
#include "structures/indexes/VXIndexRecordValues.h"
#include "structures/indexes/VXIndexStringComperator.h"
#include "structures/objects/VXInlineDate.h"
#include "foundation/logging/VXLog.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/enums/VXSectionEnums.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/tabs/VXTabGroup.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "unicode/database/VXUDB.h"

#include "pf/Array.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace {

const QString kIndexGroupHandlingKey = QStringLiteral("index-group-numbers-and-symbols-group-handling");
const QString kIndexSortingTypeKey = QStringLiteral("index-sorting-type");
const QString kIndexLevelCharacterAttributes = QStringLiteral("character-attributes");

// These numbers, and those of the layout below, are compared with values read from the index's
// attributes, so they must not be renumbered.
enum IndexSortingTypeValue : int32_t { kIndexSortSimple = 0, kIndexSortLetterByLetter = 1, kIndexSortWordByWord = 2 };
enum IndexLayoutValue : int32_t { kIndexLayoutIndented = 0, kIndexLayoutRunIn = 1 };

// The key a record sorts and groups by, and whether it is a sort string
// (escapes are honoured only there).
QString indexRecordKey(const VXIndexRecord* record, bool* isSortString)
{
    // A sort string takes the place of the name; an empty one counts as not set. A record with
    // neither gives an empty key, which later falls into the "<?>" group.
    const QString sortString = record->sortString();
    *isSortString = !sortString.isEmpty();
    if (*isSortString)
        return sortString;
    const pf::Ref<pf::AttributedString> name = record->name();
    return name ? stringByDeletingEOTIfNeeded(name->string()) : QString();
}

// The text without its final character (the end of a heading or name).
pf::Ref<pf::AttributedString> indexTextWithoutEnd(const pf::AttributedString* text)
{
    // Null and empty text both give an empty string, never none, so callers can append the result
    // unchecked. The last character goes whatever it is, so the text passed in must still have its
    // end.
    if (!text || text->length() == 0)
        return pf::AttributedString::create();
    return text->attributedSubstringFromRange(pf::makeRange(0, text->length() - 1));
}

// Entries of the second dictionary win over those of the first. Either may be null, and the result
// is a new dictionary, so neither input changes.
pf::Ref<pf::Dictionary> indexDictionaryOver(const pf::Dictionary* base, const pf::Dictionary* over)
{
    auto merged = base ? base->mutableCopy() : pf::MutableDictionary::create();
    if (over)
        merged->addEntriesFromDictionary(over);
    return pf::dynamicCast<pf::Dictionary>(merged->copy());
}

bool indexObjectIsYes(const pf::Object* value)
{
    // Flags come either as the model's own boolean object or as a plain value; both are accepted.
    if (auto* flag = dynamic_cast<const VXBool*>(value))
        return flag->boolValue();
    return pf::boolValue(value);
}

} // namespace

// ---- group keys ----

QString numbersIndexGroupKey() { return QStringLiteral("<numbers>"); }
QString symbolsIndexGroupKey() { return QStringLiteral("<symbols>"); }
QString numbersAndSymbolsIndexGroupKey() { return QStringLiteral("<numbers and symbols>"); }

// Answers 0 for a letter, 1 for a digit and 2 for everything else, an empty key included. Only the
// first character is looked at.
int32_t indexGroupType(const QString& key)
{
    if (key.isEmpty())
        return 2;
    // A character outside the basic plane takes two UTF-16 units; they are joined first, as a lone
    // surrogate would not be classified as the character it belongs to.
    const uint32_t c = key.size() > 1 && key[0].isHighSurrogate() && key[1].isLowSurrogate()
                           ? QChar::surrogateToUcs4(key[0], key[1])
                           : key[0].unicode();
    if (VXUDBIsLetter(c))
        return 0;
    return VXUDBIsDigit(c) ? 1 : 2;
}

// Orders the groups: those with rank 0 come first, then numbers and symbols together, numbers,
// symbols. A digit or symbol that kept its own initial as key also has rank 0 and is sorted among
// the letters by plain comparison.
int32_t indexSortingRank(const QString& key)
{
    if (key == numbersAndSymbolsIndexGroupKey())
        return 1;
    if (key == numbersIndexGroupKey())
        return 2;
    return key == symbolsIndexGroupKey() ? 3 : 0;
}

QString rawGroupKeyForSortingType(const VXIndexRecord* record, int32_t sortingType)
{
    bool isSortString = false;
    QString key = indexRecordKey(record, &isSortString);
    // Both scanning sort modes group by the first slice the comparison scanner yields, with the
    // same settings as the sorting, so that a record's group fits the place it sorts to. Simple
    // sorting takes the first character of the key as it stands.
    if (sortingType == kIndexSortLetterByLetter || sortingType == kIndexSortWordByWord) {
        auto scanner = VXIndexStringComperatorScanner::create();
        scanner->setString(key);
        scanner->setLetterByLetter(sortingType == kIndexSortLetterByLetter);
        // An escape in an ordinary name is text; only a sort string gives it a meaning.
        scanner->setAllowEscapes(isSortString);
        int32_t type = VXIndexSliceEnd;
        key = scanner->nextSlice(&type);
    }
    if (key.isEmpty())
        return QString();
    const uint32_t c = key.size() > 1 && key[0].isHighSurrogate() && key[1].isLowSurrogate()
                           ? QChar::surrogateToUcs4(key[0], key[1])
                           : key[0].unicode();
    // Upper case puts "apple" and "Apple" into one group, "A".
    return VXIndexUppercaseString(c);
}

QString recordGroupKeyForHandlingTypeSortingType(const VXIndexRecord* record, int32_t handlingType, int32_t sortingType)
{
    const QString initial = rawGroupKeyForSortingType(record, sortingType);
    // Such records still need a group of their own, or they would be lost when the tree is rebuilt
    // from groups.
    if (initial.isEmpty())
        return QStringLiteral("<?>");
    // Handling 1 collects numbers, 2 symbols, 3 each into its own group, 4 both into one; with
    // another value each initial keeps its own group. A record starting with "7" thus goes to "7"
    // under 2, to the numbers group under 1 or 3, and to the joint group under 4.
    switch (indexGroupType(initial)) {
    case 1:
        if (handlingType == 1 || handlingType == 3)
            return numbersIndexGroupKey();
        return handlingType == 4 ? numbersAndSymbolsIndexGroupKey() : initial;
    case 2:
        if (handlingType == 2 || handlingType == 3)
            return symbolsIndexGroupKey();
        return handlingType == 4 ? numbersAndSymbolsIndexGroupKey() : initial;
    default:
        return initial;
    }
}

// ---- display attributes ----

pf::Object* VXIndexGenerator::displayAttribute(const QString& key) const
{
    // Without an index every display attribute is none, and nothing is cached.
    if (!index_)
        return nullptr;
    // Kept for the generation: a record asks for the same keys again and
    // again, and a key that resolves to nothing is logged once.
    auto cached = displayAttributes_.find(key);
    if (cached == displayAttributes_.end())
        cached = displayAttributes_.emplace(key, index_->indexDisplayAttributeForKey(key)).first;
    // The cache entry holds the object, so callers may use the bare pointer as long as the
    // generator keeps its cache.
    return cached->second.get();
}

bool VXIndexGenerator::displayFlag(const QString& key) const
{
    return indexObjectIsYes(displayAttribute(key));
}

QString VXIndexGenerator::displayString(const QString& key) const
{
    return pf::stringValue(displayAttribute(key));
}

int32_t VXIndexGenerator::displayEnumValue(const QString& key) const
{
    pf::Object* value = displayAttribute(key);
    // A setting may be stored as an enum object or as a plain number; both give the same integer.
    if (auto* enumerated = dynamic_cast<VXEnum*>(value))
        return enumerated->value();
    return int32_t(pf::integerValue(value));
}

double VXIndexGenerator::displayNumber(const QString& key) const
{
    return pf::doubleValue(displayAttribute(key));
}

QLocale VXIndexGenerator::indexLocale() const
{
    auto* language = pf::as<VXTextLanguage>(displayAttribute(QStringLiteral("index-language")));
    const std::optional<QLocale> locale = language ? language->locale() : std::nullopt;
    // No language, or a language without a locale, falls back to the C locale, so that collation
    // still has a fixed order.
    return locale ? *locale : QLocale::c();
}

int VXIndexGenerator::compareText(const QString& first, const QString& second) const
{
    // Differs from a plain case-insensitive comparison in that texts differing only in case still
    // get a fixed order.
    return VXIndexCompareStringsCaseInsensitiveForcedOrdering(first, second, indexLocale());
}

pf::Ref<pf::Dictionary> VXIndexGenerator::indexParagraphAttributes()
{
    if (!paragraphAttributes_) {
        // Overrides that do not belong to text paragraphs are removed once here; every later use
        // starts from the reduced set.
        pf::Ref<pf::Dictionary> base = dictionaryByRemovingNonTextParagraphOverrides(
            pf::as<pf::Dictionary>(displayAttribute(QStringLiteral("index-paragraph-attributes"))));
        // An empty dictionary stands in for none, because callers copy and dereference the result
        // without a check.
        paragraphAttributes_ = base ? base : pf::Dictionary::create();
    }
    return paragraphAttributes_;
}

pf::Ref<pf::Dictionary> VXIndexGenerator::indexFallbackAttributes()
{
    // Character attributes with the paragraph attributes on top. They go under the index heading's
    // own attributes and onto a separator that has no text before it to continue.
    if (!fallbackAttributes_)
        fallbackAttributes_ = indexDictionaryOver(pf::as<pf::Dictionary>(displayAttribute(QStringLiteral("index-character-attributes"))),
                                                  indexParagraphAttributes().get());
    return fallbackAttributes_;
}

pf::Ref<pf::Dictionary> VXIndexGenerator::attributesForIndexLevel(uint64_t level)
{
    // Built on the first call for all levels together, since each level's indent depends on those
    // before it.
    if (!levelAttributes_) {
        levelAttributes_.emplace();
        auto* entries = pf::as<pf::Array>(displayAttribute(QStringLiteral("index-layout-level-attributes")));
        pf::Dictionary* first = entries && entries->count() > 0 ? pf::as<pf::Dictionary>(entries->objectAtIndex(0)) : nullptr;
        double indent = 0;
        for (size_t i = 0; entries && i < entries->count(); ++i) {
            // Every entry is laid over the first one, so an entry needs to state only what differs
            // from level 0.
            auto resolved = indexDictionaryOver(first, pf::as<pf::Dictionary>(entries->objectAtIndex(i)))->mutableCopy();
            // Stored indents are steps, not positions, and are summed. Entries with 10, 12 and no
            // indent of their own become 10, 22 and 32, as the third inherits the first one's 10.
            indent += pf::doubleValue(resolved->objectForKey(QStringLiteral("indent")));
            resolved->setObjectForKey(pf::num(indent), QStringLiteral("indent"));
            levelAttributes_->push_back(pf::dynamicCast<pf::Dictionary>(resolved->copy()));
        }
    }
    // Records nested deeper than the attributes reach get none; outputRecordToFirstRecord then
    // writes them without prefix and with zero indent.
    if (level >= levelAttributes_->size()) {
        VXLog_imp(1, "%s: no attributes for level %lu of %lu", "-[VXIndexGenerator attributesForIndexLevel:]", level,
                  uint64_t(levelAttributes_->size()));
        return nullptr;
    }
    return (*levelAttributes_)[level];
}

// The mark type is the index into the list. As with the levels, each entry is completed from the
// first, but nothing is summed.
pf::Ref<pf::Dictionary> VXIndexGenerator::locatorTypeAttributesForType(int32_t markType)
{
    if (!locatorTypeAttributes_) {
        locatorTypeAttributes_.emplace();
        auto* entries = pf::as<pf::Array>(displayAttribute(QStringLiteral("index-locator-type-attributes")));
        pf::Dictionary* first = entries && entries->count() > 0 ? pf::as<pf::Dictionary>(entries->objectAtIndex(0)) : nullptr;
        for (size_t i = 0; entries && i < entries->count(); ++i)
            locatorTypeAttributes_->push_back(indexDictionaryOver(first, pf::as<pf::Dictionary>(entries->objectAtIndex(i))));
    }
    // The sign is tested first: a negative type cast to an unsigned size would turn into a huge
    // index.
    if (markType < 0 || size_t(markType) >= locatorTypeAttributes_->size()) {
        VXLog_imp(1, "%s: no attributes for locator type %d of %lu", "-[VXIndexGenerator locatorTypeAttributesForType:]",
                  markType, uint64_t(locatorTypeAttributes_->size()));
        return nullptr;
    }
    return (*locatorTypeAttributes_)[size_t(markType)];
}

// Unknown types answer false, so their locators are not merged.
bool VXIndexGenerator::shouldJoinRangesForIndexMarkType(int32_t markType)
{
    pf::Ref<pf::Dictionary> attributes = locatorTypeAttributesForType(markType);
    return attributes && indexObjectIsYes(attributes->objectForKey(QStringLiteral("join-marks-to-ranges")));
}

// Maps a type that is not displayed separately to 0, the regular type, so that sorting treats both
// alike. Type 0 needs no lookup.
int32_t VXIndexGenerator::resolveIndexMarkTypeWithType(int32_t markType)
{
    if (markType == 0)
        return 0;
    pf::Ref<pf::Dictionary> attributes = locatorTypeAttributesForType(markType);
    return attributes && indexObjectIsYes(attributes->objectForKey(QStringLiteral("display-separately"))) ? markType : 0;
}

// Called from within a sort comparison, which is cheap enough because the type attributes are kept
// after the first call.
int64_t VXIndexGenerator::sortPriorityForIndexMarkType(int32_t markType)
{
    pf::Ref<pf::Dictionary> attributes = locatorTypeAttributesForType(markType);
    return attributes ? pf::integerValue(attributes->objectForKey(QStringLiteral("sort-priority"))) : 0;
}

// ---- locators ----

std::vector<pf::Ref<VXIndexLocator>> VXIndexGenerator::locatorsForRecordID(const QString& soupKey) const
{
    std::vector<pf::Ref<VXIndexLocator>> locators;
    // A missing map, a missing record and an entry that is not an array all give an empty list.
    auto* entry = locatorsMap_ ? pf::as<pf::Array>(locatorsMap_->objectForKey(soupKey)) : nullptr;
    for (size_t i = 0; entry && i < entry->count(); ++i)
        if (auto* locator = pf::as<VXIndexLocator>(entry->objectAtIndex(i)))
            locators.push_back(pf::Ref<VXIndexLocator>(locator));
    return locators;
}

// Sorts twice for two purposes: first by type and page, so that locators that can be joined are
// neighbours, then into the order they are printed in. Joining has to come between the two, as the
// second order may mix types.
std::vector<pf::Ref<VXIndexLocator>> VXIndexGenerator::sortLocators(const std::vector<pf::Ref<VXIndexLocator>>& locators)
{
    if (locators.size() < 2)
        return locators;
    std::vector<pf::Ref<VXIndexLocator>> sorted = locators;
    std::stable_sort(sorted.begin(), sorted.end(), [](const pf::Ref<VXIndexLocator>& a, const pf::Ref<VXIndexLocator>& b) {
        return std::make_tuple(a->markType(), a->pageRangeStart(), a->pageNumber(), a->pageCount())
               < std::make_tuple(b->markType(), b->pageRangeStart(), b->pageNumber(), b->pageCount());
    });
    std::vector<pf::Ref<VXIndexLocator>> joined;
    for (size_t i = 0; i < sorted.size();) {
        // The loop takes one run of joinable locators at a time. A page count is the number of
        // pages after the first, so a single page has 0 and "7 to 9" has 2.
        const VXIndexLocator* first = sorted[i].get();
        size_t next = i + 1;
        if (shouldJoinRangesForIndexMarkType(first->markType())) {
            int64_t end = first->pageNumber() + int64_t(first->pageCount());
            // A locator joins when it overlaps the range so far or starts on the page right after
            // it. From 5, 6, 7 to 9 and 11 the end moves 5, 6, 9; 11 is beyond 9 + 1 and stays
            // apart, giving 5 to 9 and 11. A different type or page range start breaks the run
            // even if the page numbers meet.
            while (next < sorted.size() && sorted[next]->markType() == first->markType()
                   && sorted[next]->pageRangeStart() == first->pageRangeStart() && sorted[next]->pageNumber() <= end + 1) {
                // The maximum matters for a range inside another: 5 to 9 followed by 6 must not
                // shrink back to 6.
                end = std::max(end, sorted[next]->pageNumber() + int64_t(sorted[next]->pageCount()));
                ++next;
            }
            // Only a real run makes a new locator; a single one is kept as the same object. Two
            // marks on one page become one locator with count 0, whereas types that are not joined
            // keep their repeats.
            if (next > i + 1) {
                joined.push_back(first->indexLocatorBySettingPageCount(uint64_t(end - first->pageNumber())));
                i = next;
                continue;
            }
        }
        joined.push_back(sorted[i]);
        i = next;
    }
    if (joined.size() < 2)
        return joined;
    // A separately shown type forms a block placed by its priority; types
    // shown with the regular ones mix with them in page order. Comparing the
    // priority of the resolved type first gives just that, as one order.
    std::stable_sort(joined.begin(), joined.end(), [this](const pf::Ref<VXIndexLocator>& a, const pf::Ref<VXIndexLocator>& b) {
        return std::make_tuple(sortPriorityForIndexMarkType(resolveIndexMarkTypeWithType(a->markType())), a->pageRangeStart(),
                               a->pageNumber(), a->pageCount())
               < std::make_tuple(sortPriorityForIndexMarkType(resolveIndexMarkTypeWithType(b->markType())),
                                 b->pageRangeStart(), b->pageNumber(), b->pageCount());
    });
    return joined;
}

// Abbreviating cuts decimal digits off the end number, so it is limited to these numberings; a
// range in another one prints its full end.
bool VXIndexGenerator::numberTypeCanBeAbbreviated(int32_t pageNumberType)
{
    return pageNumberType == 0 || pageNumberType == 6 || pageNumberType == 7;
}

// Returns the power of ten that cuts off the common leading digits: 321 and 328 share two, giving
// 10; 321 and 345 give 100; equal strings give 1. The caller passes strings of equal length.
int64_t VXIndexGenerator::calculateCommonBaseWithFirstStringSecondString(const QString& first, const QString& second)
{
    const qsizetype length = std::min(first.size(), second.size());
    qsizetype differing = 0;
    while (differing < length && first[differing] == second[differing])
        ++differing;
    int64_t base = 1;
    for (qsizetype i = differing; i < second.size(); ++i)
        base *= 10;
    return base;
}

// Returns the number to print for the end b of a range that starts at a. The callers' ranges have
// b greater than a, so the first differing digit of b is not zero and a remainder by m loses no
// digit; with equal numbers m would be 1 and the remainder 0.
int64_t VXIndexGenerator::abbreviateWithABType(int64_t a, int64_t b, int32_t type)
{
    if (type == 0 || a < 0 || b < 0)
        return b;
    const QString first = QString::number(a);
    const QString second = QString::number(b);
    // 98 to 102 has no common leading digits to leave out, so the end stays whole.
    if (first.size() != second.size())
        return b;
    const int64_t m = calculateCommonBaseWithFirstStringSecondString(first, second);
    switch (type) {
    case 2:
        // Only the changed digits: 321 to 328 gives 8.
        return b % m;
    case 1:
        // At least the last two digits count: 321 to 328 gives 28. The result is a number, so 103
        // to 107 gives 7, without a leading zero.
        return b % std::max<int64_t>(m, 100);
    case 3:
        // The end stays whole for starts below 100 (71 to 72), for multiples of 100 (100 to 104)
        // and for four-digit numbers with three or more changed digits: 1496 to 1504 has m = 1000.
        if (a < 100 || a % 100 == 0 || (first.size() == 4 && m > 999))
            return b;
        // Starts ending in 01 to 09 keep the changed digits alone, so 107 to 108 gives 8 and 101
        // to 117 gives 17; other starts show two digits or more, so 321 to 328 gives 28.
        if (a % 100 < 10)
            return b % m;
        return b % std::max<int64_t>(m, 100);
    default:
        return b;
    }
}

QString VXIndexGenerator::locatorStringForLocatorTypePrefixTypeSuffixAbbreviationType(const VXIndexLocator* locator,
                                                                                       const QString& typePrefix,
                                                                                       const QString& typeSuffix,
                                                                                       int32_t abbreviationType)
{
    // The type's prefix and suffix stand outermost, the locator's own inside them, next to the
    // page numbers.
    QString text = typePrefix + locator->prefix();
    const int32_t numbering = locator->pageNumberType();
    text += VXPageNumberType::pageNumberStringWithPageNumberType(locator->pageNumber(), numbering);
    if (locator->pageCount() != 0) {
        // A count of 7 from page 321 ends at 328. The abbreviation changes only what is shown; the
        // locator keeps its full count.
        int64_t end = locator->pageNumber() + int64_t(locator->pageCount());
        if (abbreviationType != 0 && numberTypeCanBeAbbreviated(numbering))
            end = abbreviateWithABType(locator->pageNumber(), end, abbreviationType);
        text += displayString(QStringLiteral("index-locator-range-separator"))
                + VXPageNumberType::pageNumberStringWithPageNumberType(end, numbering);
    }
    return text + locator->suffix() + typeSuffix;
}

// ---- step 1: the records that print ----

pf::Ref<VXHierarchicalTreeNode> VXIndexGenerator::buildEffectiveIndexTree()
{
    // Without an index there is no tree. The later steps pass null on, and the writing step still
    // returns a text with its closing paragraph end.
    if (!index_)
        return nullptr;
    pf::Ref<VXHierarchicalTreeNode> tree = index_->treeRepresentation();
    auto hasLocators = [this](const QString& soupKey) {
        // An entry in the map is enough; its contents are not looked at here. Records without an
        // alias ask with an empty key, which is answered without a lookup.
        return !soupKey.isEmpty() && locatorsMap_ && locatorsMap_->objectForKey(soupKey);
    };
    // The block returns 0 for a record that has something to print by itself, and 1 for one that
    // has not or for a node that is no record. An excluded record returns 2 before its locators or
    // references are looked at, so pages collected for it cannot bring it back.
    return tree->filterWithBlock([&](VXHierarchicalTreeNode* node) -> int64_t {
        auto* record = pf::as<VXIndexRecord>(node->content());
        if (!record)
            return 1;
        if (record->excludeFromIndex())
            return 2;
        const pf::Ref<pf::Array> manual = record->manualLocators();
        // An alias counts as having pages when its target has them, matching
        // renderRecordsInIndexTree, which lists the target's pages under the alias.
        if ((manual && manual->count() > 0) || hasLocators(record->soupKey()) || hasLocators(record->aliasTargetID()))
            return 0;
        const pf::Ref<pf::Array> references = record->references();
        for (size_t i = 0; references && i < references->count(); ++i) {
            auto* reference = pf::as<VXIndexRecordCrossReference>(references->objectAtIndex(i));
            if (!reference || !reference->type())
                continue;
            // Type 1 is a generic reference, whose free text needs no target. Type 0 points to a
            // record and counts only if that record has pages and is still in the index; otherwise
            // the reader would be sent to an entry that does not print.
            if (reference->type()->value() == 1)
                return 0;
            if (reference->type()->value() == 0 && hasLocators(reference->directReferenceID())
                && index_->recordWithID(reference->directReferenceID()))
                return 0;
        }
        return 1;
    });
}

// ---- step 2: groups ----

pf::Ref<VXHierarchicalTreeNode> VXIndexGenerator::buildGroupsInIndexTree(const pf::Ref<VXHierarchicalTreeNode>& tree)
{
    // The level offset in resolveIndentationInIndexTree reads the same flag, so both must agree on
    // whether the tree has a group level.
    if (!tree || !displayFlag(QStringLiteral("index-group-on")))
        return tree;
    const int32_t handling = displayEnumValue(kIndexGroupHandlingKey);
    const int32_t sorting = displayEnumValue(kIndexSortingTypeKey);
    std::vector<pf::Ref<VXHierarchicalTreeNode>> groups;
    // Only top-level records are grouped; subrecords stay below their parent whatever letter they
    // start with.
    for (uint64_t i = 0; i < tree->childCount(); ++i) {
        VXHierarchicalTreeNode* node = tree->childAtIndex(i);
        auto* record = pf::as<VXIndexRecord>(node->content());
        const QString key = record ? recordGroupKeyForHandlingTypeSortingType(record, handling, sorting) : QStringLiteral("<?>");
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return pf::stringValue(g->content()) == key; });
        // Groups come into being in the order their first record is met; sortIndexTree puts them
        // in their final order.
        if (group == groups.end())
            group = groups.insert(groups.end(), VXHierarchicalTreeNode::hierarchicalTreeNodeWithContent(pf::str(key)));
        (*group)->addChild(pf::Ref<VXHierarchicalTreeNode>(node));
    }
    // Emptied only after the loop, which reads the children by position. The groups then take the
    // place of the records.
    tree->subnodes()->removeAllObjects();
    for (const auto& group : groups)
        tree->addChild(group);
    return tree;
}

// ---- step 3: sorting ----

pf::Ref<VXHierarchicalTreeNode> VXIndexGenerator::sortIndexTree(const pf::Ref<VXHierarchicalTreeNode>& tree)
{
    if (!tree)
        return tree;
    const int32_t sorting = displayEnumValue(kIndexSortingTypeKey);
    // Any value other than simple and word by word sorts letter by letter.
    const uint32_t mode = sorting == kIndexSortSimple     ? 0u
                          : sorting == kIndexSortWordByWord ? uint32_t(VXIndexCompareWordByWord)
                                                            : uint32_t(VXIndexCompareLetterByLetter);
    const QLocale locale = indexLocale();
    // Words compare without regard to case, so that "New Zealand" and "new
    // york" are told apart by their second words; only keys that are equal
    // as a whole are then put in a fixed order by case.
    const auto collate = [&locale](const QString& a, const QString& b) {
        return VXIndexCompareStringsCaseInsensitive(a, b, locale);
    };
    const auto forced = [&locale](const QString& a, const QString& b) {
        return VXIndexCompareStringsCaseInsensitiveForcedOrdering(a, b, locale);
    };
    // Each record's key is read from the soup once, not at every comparison.
    struct SortKey {
        QString key;
        bool isSortString = false;
    };
    std::unordered_map<const VXIndexRecord*, SortKey> keys;
    // Filled for every record before sorting starts, so the lookups in the comparison find an
    // entry. The keys are record pointers, which the tree's nodes keep valid.
    tree->walkTreeWithIndentBlock(0, [&](int64_t, VXHierarchicalTreeNode* node, bool*) {
        if (auto* record = pf::as<VXIndexRecord>(node->content())) {
            SortKey& entry = keys[record];
            entry.key = indexRecordKey(record, &entry.isSortString);
        }
    });
    tree->sortUsingComparator([&](const VXHierarchicalTreeNode* x, const VXHierarchicalTreeNode* y) {
        auto* a = pf::as<VXIndexRecord>(x->content());
        auto* b = pf::as<VXIndexRecord>(y->content());
        if (a && b) {
            const SortKey& aKey = keys[a];
            const SortKey& bKey = keys[b];
            // Escapes are switched on for each side separately, because a record with a sort
            // string can meet one that sorts by its name.
            const uint32_t options = mode | (aKey.isSortString ? VXIndexCompareEscapesInFirst : 0u)
                                     | (bKey.isSortString ? VXIndexCompareEscapesInSecond : 0u);
            int result = VXIndexStringComperator::compareStringWithStringOptionsComparator(aKey.key, bKey.key, options, collate);
            if (result == 0)
                result = forced(aKey.key, bKey.key);
            // The soup key decides between records with identical keys, so that two entries of the
            // same text keep the same order in each generation.
            return result != 0 ? result < 0 : a->soupKey() < b->soupKey();
        }
        // Siblings that are not records are groups. Rank comes first, so the bracketed keys are
        // not placed by how "<" compares with letters.
        const QString aGroup = pf::stringValue(x->content());
        const QString bGroup = pf::stringValue(y->content());
        if (indexSortingRank(aGroup) != indexSortingRank(bGroup))
            return indexSortingRank(aGroup) < indexSortingRank(bGroup);
        return forced(aGroup, bGroup) < 0;
    });
    return tree;
}

// ---- step 4: renderings ----

pf::Ref<VXHierarchicalTreeNode> VXIndexGenerator::renderRecordsInIndexTree(const pf::Ref<VXHierarchicalTreeNode>& tree)
{
    if (!tree)
        return tree;
    return tree->mapWithBlock([this](pf::Object* content) -> pf::Ref<pf::Object> {
        auto* record = pf::as<VXIndexRecord>(content);
        // The index at the root and the group keys keep their content; from here on later steps
        // look for renderings instead of records.
        if (!record)
            return pf::Ref<pf::Object>(content);
        std::vector<pf::Ref<VXIndexLocator>> locators;
        // An alias of itself (a stored loop) lists its pages once.
        if (!record->aliasTargetID().isEmpty() && record->aliasTargetID() != record->soupKey())
            locators = locatorsForRecordID(record->aliasTargetID());
        for (const auto& own : locatorsForRecordID(record->soupKey()))
            locators.push_back(own);
        // Pages of the alias target and of the record itself are sorted together, so adjoining
        // ones can become one range across both sources.
        if (!locators.empty())
            locators = sortLocators(locators);
        return pf::make<VXIndexRecordRendering>(pf::Ref<VXIndexRecord>(record), std::move(locators));
    });
}

// ---- step 5: indentation ----

pf::Ref<VXHierarchicalTreeNode> VXIndexGenerator::resolveIndentationInIndexTree(const pf::Ref<VXHierarchicalTreeNode>& tree)
{
    // The flags set here carry from node to node, so the walk has to meet the nodes in the order
    // renderIndexFromTree prints them, a parent before its subrecords. Cross-reference nodes are
    // not in the tree yet.
    if (!tree)
        return tree;
    // The root is at indent 0. With groups a main record is met at indent 2 and its subrecord at
    // 3, giving levels 0 and 1; without groups the same records are at 1 and 2 and give the same
    // levels.
    const int64_t levelOffset = displayFlag(QStringLiteral("index-group-on")) ? 2 : 1;
    const int32_t layout = displayEnumValue(QStringLiteral("index-layout-type"));
    const double runInFromLevel = displayNumber(QStringLiteral("index-layout-run-in-from-level"));
    const bool indentMajorRecords = displayFlag(QStringLiteral("index-layout-indent-major-records"));
    const bool runInFirst = displayFlag(QStringLiteral("index-layout-run-in-first"));
    bool afterGroupHeading = false;
    bool previousHadLocators = false;
    bool firstNode = true;
    tree->walkTreeWithIndentBlock(0, [&](int64_t indent, VXHierarchicalTreeNode* node, bool*) {
        if (auto* rendering = pf::as<VXIndexRecordRendering>(node->content())) {
            // outputRecordToFirstRecord starts no new paragraph for such a record, since the group
            // heading has already written the return or the space before it.
            rendering->firstInGroup = afterGroupHeading || firstNode;
            rendering->isFollowingLocators = previousHadLocators;
            rendering->hasEffectiveSubrecords = node->childCount() > 0;
            rendering->level = uint64_t(std::max<int64_t>(0, indent - levelOffset));
            const double level = double(rendering->level);
            // Decides whether the record continues the paragraph before it. The first record after
            // a group heading never does. In run-in layout records from the given level on do,
            // except those with subrecords when major records are to be indented. In indented
            // layout only a level 1 record may, right after a record without page locators:
            // "apples" without pages takes "baking, 12" onto its line, and the next subrecord
            // starts its own.
            const bool runsIn =
                !afterGroupHeading
                && ((layout == kIndexLayoutRunIn && level >= runInFromLevel
                     && !(indentMajorRecords && rendering->hasEffectiveSubrecords))
                    || (layout == kIndexLayoutIndented && rendering->level == 1 && !rendering->isFollowingLocators && runInFirst));
            rendering->layoutIndented = !runsIn;
            // Set after the record has used the previous value; it describes this record for the
            // next one.
            previousHadLocators = !rendering->locators().empty();
            afterGroupHeading = false;
        } else if (pf::as<VXIndex>(node->content())) {
            previousHadLocators = false;
            afterGroupHeading = false;
        } else {
            previousHadLocators = false;
            // What is neither a rendering nor the index is a group here, so the next record is the
            // first below its heading.
            afterGroupHeading = true;
        }
        firstNode = false;
    });
    return tree;
}

// ---- step 6: cross-references ----

namespace {

// For every record of the working tree, the renderings from the top-level
// record down to its first rendering: the paths of direct cross-references,
// made in one walk (records are reached by their soup keys, so the walk
// reads no names).
void indexRecordPaths(VXHierarchicalTreeNode* node, std::vector<VXIndexRecordRendering*>* stack,
                      std::unordered_map<QString, std::vector<VXIndexRecordRendering*>>* paths)
{
    auto* rendering = pf::as<VXIndexRecordRendering>(node->content());
    if (rendering) {
        stack->push_back(rendering);
        // Only the first place of a record is kept if it is met more than once. Groups and the
        // root are never pushed, so a path of length 1 means a main record, and "fruit" with
        // "apples" below it gives a path of 2 for "apples".
        paths->try_emplace(rendering->record()->soupKey(), *stack);
    }
    for (uint64_t i = 0; i < node->childCount(); ++i)
        indexRecordPaths(node->childAtIndex(i), stack, paths);
    if (rendering)
        stack->pop_back();
}

// Whether a record laid out indented lies anywhere below the node.
bool indexHasIndentedSubrecord(VXHierarchicalTreeNode* node)
{
    for (uint64_t i = 0; i < node->childCount(); ++i) {
        VXHierarchicalTreeNode* child = node->childAtIndex(i);
        auto* rendering = pf::as<VXIndexRecordRendering>(child->content());
        // Looks below run-in children too, as an indented record may be nested under one.
        if ((rendering && rendering->layoutIndented) || indexHasIndentedSubrecord(child))
            return true;
    }
    return false;
}

// Exactly one of the two is set. When generic is none the path holds at least the target itself,
// which the sorting below relies on when it takes the last step.
struct IndexReferenceItem {
    std::vector<pf::Ref<pf::AttributedString>> path;   // a direct reference
    pf::Ref<pf::AttributedString> generic;             // a generic one
};

} // namespace

pf::Ref<VXHierarchicalTreeNode> VXIndexGenerator::renderReferencesInIndexTree(const pf::Ref<VXHierarchicalTreeNode>& tree)
{
    if (!tree)
        return tree;
    // Collected before any reference is added, because the loop below inserts nodes and must not
    // change a tree that is being walked.
    std::vector<VXHierarchicalTreeNode*> recordNodes;
    tree->walkTreeWithIndentBlock(0, [&](int64_t, VXHierarchicalTreeNode* node, bool*) {
        if (pf::as<VXIndexRecordRendering>(node->content()))
            recordNodes.push_back(node);
    });
    std::unordered_map<QString, std::vector<VXIndexRecordRendering*>> paths;
    std::vector<VXIndexRecordRendering*> stack;
    indexRecordPaths(tree.get(), &stack, &paths);
    const QLocale locale = indexLocale();
    for (VXHierarchicalTreeNode* node : recordNodes) {
        auto* rendering = pf::as<VXIndexRecordRendering>(node->content());
        VXIndexRecord* record = rendering->record();
        const pf::Ref<pf::Array> references = record->references();
        std::vector<IndexReferenceItem> items;
        for (size_t i = 0; references && i < references->count(); ++i) {
            auto* reference = pf::as<VXIndexRecordCrossReference>(references->objectAtIndex(i));
            if (!reference || !reference->type())
                continue;
            if (reference->type()->value() == 1 && reference->genericText()) {
                items.push_back({{}, pf::Ref<pf::AttributedString>(reference->genericText())});
            } else if (reference->type()->value() == 0) {
                const auto path = paths.find(reference->directReferenceID());
                // The target is not in the working tree, for instance because it was filtered out,
                // so the reference is left out.
                if (path == paths.end())
                    continue;
                IndexReferenceItem item;
                // Names from the main record down to the target, in the order the format receives
                // them.
                for (VXIndexRecordRendering* step : path->second)
                    item.path.push_back(step->record()->name());
                items.push_back(std::move(item));
            }
        }
        if (items.empty())
            continue;
        auto itemText = [](const IndexReferenceItem& item) {
            const pf::AttributedString* text = item.generic ? item.generic.get() : item.path.back().get();
            return stringByDeletingEOTIfNeeded(text->string());
        };
        // Direct references come before generic ones, each kind in the order of the index
        // language. A direct one is compared by the target's own name, not by its main record.
        std::stable_sort(items.begin(), items.end(), [&](const IndexReferenceItem& a, const IndexReferenceItem& b) {
            if (a.generic.get() == nullptr && b.generic)
                return true;
            if (a.generic && !b.generic)
                return false;
            return compareText(itemText(a), itemText(b)) < 0;
        });

        const QString recordName = record->name() ? stringByDeletingEOTIfNeeded(record->name()->string()) : QString();
        const bool topLevel = rendering->level == 0;
        // "See also" after a record that lists locators of its own, typed
        // ones too; "see" after one that only refers.
        const pf::Ref<pf::Array> manual = record->manualLocators();
        const bool listsLocators = !rendering->locators().empty() || (manual && manual->count() > 0);
        // The stored prefix ends in a character that must not land in the middle of the line, so
        // it is taken off; a missing prefix becomes an empty text.
        const pf::Ref<pf::AttributedString> prefix = indexTextWithoutEnd(pf::as<pf::AttributedString>(displayAttribute(
            listsLocators ? QStringLiteral("index-xref-see-also-prefix") : QStringLiteral("index-xref-see-prefix"))));
        auto* referringFormat = pf::as<VXIndexRecordReferenceFormat>(
            displayAttribute(topLevel ? QStringLiteral("index-xref-from-main-format") : QStringLiteral("index-xref-from-sub-format")));
        const bool capitalize =
            displayFlag(topLevel ? QStringLiteral("index-xref-from-main-capitalize") : QStringLiteral("index-xref-from-sub-capitalize"));

        std::vector<pf::Ref<VXHierarchicalTreeNode>> referenceNodes;
        for (const IndexReferenceItem& item : items) {
            pf::Ref<pf::AttributedString> body = item.generic;
            if (!body) {
                // The format follows the target's depth: main record, subrecord, or a subrecord
                // named like the referring record. A reference from "baking" to "baking" below
                // "bread" takes the last one if its flag is on; deeper targets use the plain
                // subrecord format.
                QString formatKey = QStringLiteral("index-xref-to-sub-format");
                if (item.path.size() == 1)
                    formatKey = QStringLiteral("index-xref-to-main-format");
                else if (item.path.size() == 2 && displayFlag(QStringLiteral("index-xref-to-sub-same-name-on"))
                         && itemText(item) == recordName)
                    formatKey = QStringLiteral("index-xref-to-sub-same-name-format");
                auto* targetFormat = pf::as<VXIndexRecordReferenceFormat>(displayAttribute(formatKey));
                // Without a format a direct reference cannot be written and is skipped; the others
                // of the record still follow.
                if (!targetFormat)
                    continue;
                body = renderedStringWithRecordHierarchy(targetFormat, item.path);
            }
            auto text = prefix->mutableCopy();
            text->appendAttributedString(body.get());
            pf::Ref<pf::AttributedString> referenceText = text;
            // Applied after the prefix is joined, so that the prefix takes part in it, and before
            // the referring format adds its surrounding text.
            if (capitalize)
                referenceText = attributedStringByCapitalizingWithLocale(referenceText.get(), locale);
            if (referringFormat)
                referenceText = renderedStringWithReferenceBody(referringFormat, referenceText.get());
            referenceNodes.push_back(VXHierarchicalTreeNode::hierarchicalTreeNodeWithContent(referenceText));
        }
        // References of a main record follow its subrecords only if all of them run in, as they
        // then end the same paragraph. With an indented subrecord, or on a lower level, they come
        // first, so that they stay next to their own record.
        const bool before = !topLevel || indexHasIndentedSubrecord(node);
        for (size_t i = 0; i < referenceNodes.size(); ++i) {
            // Inserting at 0, 1, 2 and so on keeps the sorted order ahead of the subrecords.
            if (before)
                node->subnodes()->insertObjectAtIndex(referenceNodes[i], i);
            else
                node->addChild(referenceNodes[i]);
        }
    }
    return tree;
}

// ---- step 7: writing ----

void VXIndexGenerator::continuationAppend(pf::MutableAttributedString* text, const QString& string,
                                          const pf::Dictionary* emptyAttributes)
{
    // The added string continues the look of the last character. Inline attributes are taken off,
    // as otherwise a separator or paragraph end after a locator would be marked as part of that
    // inline. The given attributes are used only while the text is empty.
    pf::Ref<pf::Dictionary> attributes;
    if (text->length() > 0)
        attributes = dictionaryByRemovingInlineAttributes(text->attributesAtIndex(text->length() - 1, nullptr), false);
    else if (emptyAttributes)
        attributes = pf::dynamicCast<pf::Dictionary>(emptyAttributes->copy());
    text->appendAttributedString(pf::AttributedString::create(string, attributes).get());
}

void VXIndexGenerator::outputIndexHeadingTo(VXIndex* index, pf::MutableAttributedString* text)
{
    // Writes no paragraph end after the heading: what follows adds its own separation.
    if (!displayFlag(QStringLiteral("index-heading-on")) || !index)
        return;
    const uint64_t start = text->length();
    // The name loses its end character first, so the first group or record can decide how the line
    // goes on.
    text->appendAttributedString(indexTextWithoutEnd(index->name().get()).get());
    const pf::Ref<pf::Dictionary> fallback = indexFallbackAttributes();
    mapAttributesInRangeWithBlock(text, pf::makeRange(start, text->length() - start),
                                  [&](pf::Dictionary* own) { return indexDictionaryOver(fallback.get(), own); });
}

void VXIndexGenerator::outputGroupToFirstGroup(const QString& groupKey, pf::MutableAttributedString* text, bool)
{
    // Ends the paragraph of the previous group or the index heading. The return is written before
    // the start is taken, so it keeps that paragraph's attributes.
    if (text->length() > 0)
        continuationAppend(text, returnString(), nullptr);
    const uint64_t start = text->length();
    // The three collecting groups have fixed headings, since their keys are internal names that
    // must not be printed; other keys are shown through the group format. A heading that is not
    // set leaves an empty text.
    pf::Ref<pf::AttributedString> heading;
    if (groupKey == numbersIndexGroupKey())
        heading = pf::as<pf::AttributedString>(displayAttribute(QStringLiteral("index-group-numbers-heading")));
    else if (groupKey == symbolsIndexGroupKey())
        heading = pf::as<pf::AttributedString>(displayAttribute(QStringLiteral("index-group-symbols-heading")));
    else if (groupKey == numbersAndSymbolsIndexGroupKey())
        heading = pf::as<pf::AttributedString>(displayAttribute(QStringLiteral("index-group-numbers-and-symbols-heading")));
    else if (auto* format = pf::as<VXIndexGroupFormat>(displayAttribute(QStringLiteral("index-group-heading-format"))))
        heading = renderedStringWithGroupKey(format, groupKey);
    text->appendAttributedString(indexTextWithoutEnd(heading.get()).get());
    pf::Ref<pf::Dictionary> paragraph;
    if (displayFlag(QStringLiteral("index-group-heading-on-separate-line"))) {
        // The return belongs to the heading's range, so the heading paragraph is complete and the
        // first record starts on a fresh line.
        continuationAppend(text, returnString(), nullptr);
        paragraph = dictionaryByRemovingNonTextParagraphOverrides(
            pf::as<pf::Dictionary>(displayAttribute(QStringLiteral("index-group-heading-paragraph-attributes"))));
    } else {
        // Here the heading shares a paragraph with the first record, so it takes the index's
        // paragraph attributes and only a space follows.
        continuationAppend(text, spaceString(), nullptr);
        paragraph = indexParagraphAttributes();
    }
    if (paragraph && text->length() > start)
        text->addAttributesRange(paragraph.get(), pf::makeRange(start, text->length() - start));
}

// Works in a fixed order: separation from what stands before, the record's text and locators, then
// attributes over just that text. It depends on the flags and level set by
// resolveIndentationInIndexTree.
void VXIndexGenerator::outputRecordToFirstRecord(VXIndexRecordRendering* rendering, pf::MutableAttributedString* text,
                                                 bool firstRecord)
{
    const int32_t layout = displayEnumValue(QStringLiteral("index-layout-type"));
    if (rendering->layoutIndented) {
        // Ends the previous paragraph. After a group heading, and at the very start of the text,
        // there is nothing to end.
        if (!rendering->firstInGroup && text->length() > 0)
            continuationAppend(text, returnString(), nullptr);
    } else if (firstRecord) {
        // The first record runs in only behind the index heading, and a space is enough there.
        if (text->length() > 0)
            continuationAppend(text, spaceString(), nullptr);
    } else {
        // In run-in layout the separator depends on whether the record before listed locators; in
        // indented layout only the first subrecord runs in, with a separator of its own.
        QString separator;
        if (layout == kIndexLayoutRunIn)
            separator = displayString(rendering->isFollowingLocators ? QStringLiteral("index-layout-run-in-separator")
                                                                     : QStringLiteral("index-layout-run-in-seperator-no-locators"));
        else
            separator = displayString(QStringLiteral("index-layout-run-in-first-separator"));
        // The fallback attributes matter only if nothing was written so far; otherwise the
        // separator continues the text before it.
        if (!separator.isEmpty())
            continuationAppend(text, separator, indexFallbackAttributes().get());
    }
    // Taken after the separator, so that the level's attributes do not reach back into the
    // previous record.
    const uint64_t start = text->length();
    const pf::Ref<pf::Dictionary> level = attributesForIndexLevel(rendering->level);
    const QString levelPrefix = level ? pf::stringValue(level->objectForKey(QStringLiteral("prefix"))) : QString();
    if (!levelPrefix.isEmpty())
        text->appendAttributedString(pf::AttributedString::create(levelPrefix).get());
    text->appendAttributedString(indexTextWithoutEnd(rendering->record()->name().get()).get());

    // Collected pages first, then typed locators in their stored order; these are neither sorted
    // in nor joined.
    std::vector<pf::Ref<pf::Object>> locators(rendering->locators().begin(), rendering->locators().end());
    const pf::Ref<pf::Array> manual = rendering->record()->manualLocators();
    for (size_t i = 0; manual && i < manual->count(); ++i)
        locators.push_back(pf::Ref<pf::Object>(manual->objectAtIndex(i)));
    // A record without locators also gets no locator prefix, so its line ends with the name.
    if (!locators.empty()) {
        text->appendAttributedString(pf::AttributedString::create(displayString(QStringLiteral("index-locator-prefix"))).get());
        const QString separator = displayString(QStringLiteral("index-locator-separator"));
        for (size_t i = 0; i < locators.size(); ++i) {
            if (i > 0)
                text->appendAttributedString(pf::AttributedString::create(separator).get());
            outputLocatorTo(locators[i].get(), text);
        }
    }
    // An empty record has no range to put attributes on.
    if (text->length() == start)
        return;
    const pf::Range written = pf::makeRange(start, text->length() - start);

    // The level's character attributes under the runs' own.
    auto* levelCharacters = level ? pf::as<pf::Dictionary>(level->objectForKey(kIndexLevelCharacterAttributes)) : nullptr;
    if (levelCharacters)
        mapAttributesInRangeWithBlock(text, written, [&](pf::Dictionary* own) { return indexDictionaryOver(levelCharacters, own); });

    pf::Ref<pf::Dictionary> paragraph;
    if (rendering->layoutIndented) {
        double indent = level ? pf::doubleValue(level->objectForKey(QStringLiteral("indent"))) : 0;
        double runOver = level ? pf::doubleValue(level->objectForKey(QStringLiteral("run-over"))) : 0;
        const bool hasLocators = !locators.empty();
        // A subrecord with locators and without subrecords can use one common indent at whatever
        // level it stands; it replaces both values of its level.
        if (hasLocators && rendering->level > 0 && !rendering->hasEffectiveSubrecords
            && displayFlag(QStringLiteral("index-layout-last-level-indent-on"))) {
            indent = displayNumber(QStringLiteral("index-layout-last-level-indent"));
            runOver = displayNumber(QStringLiteral("index-layout-last-level-run-over"));
        }
        auto attributes = indexParagraphAttributes()->mutableCopy();
        // The run-over is relative to the indent, while the margins want positions: indent 12 and
        // run-over 24 give a start of 36 with the first line at 12, so wrapped lines hang by 24.
        attributes->setObjectForKey(VXParagraphMargins::marginsWithStartEndIndent(indent + runOver, 0, indent), xml_margins);
        attributes->setObjectForKey(VXTabGroup::emptyGroup(), xml_tab_stops);
        paragraph = pf::dynamicCast<pf::Dictionary>(attributes->copy());
    } else if (start > 0) {
        // A record that runs in stands in the paragraph of the text before it and must carry the
        // same paragraph attributes.
        paragraph = dictionaryByExtractingParagraphAttributes(text->attributesAtIndex(start - 1, nullptr));
    } else {
        paragraph = indexParagraphAttributes();
    }
    if (paragraph)
        text->addAttributesRange(paragraph.get(), written);
}

// Page and typed locators both become live locators, with the character attributes of their type
// if there are any.
void VXIndexGenerator::outputLocatorTo(pf::Object* locator, pf::MutableAttributedString* text)
{
    QString display;
    QString target;
    int32_t type = 0;
    pf::Ref<pf::Dictionary> typeAttributes;
    if (auto* page = pf::as<VXIndexLocator>(locator)) {
        // Here the locator's own mark type is used, not the resolved one, so a type shown among
        // the regular ones still has its prefix, suffix and look.
        type = page->markType();
        typeAttributes = locatorTypeAttributesForType(type);
        display = locatorStringForLocatorTypePrefixTypeSuffixAbbreviationType(
            page, typeAttributes ? pf::stringValue(typeAttributes->objectForKey(QStringLiteral("prefix"))) : QString(),
            typeAttributes ? pf::stringValue(typeAttributes->objectForKey(QStringLiteral("suffix"))) : QString(),
            displayEnumValue(QStringLiteral("index-locator-range-abbreviation-type")));
        target = page->markIdentifier();
    } else if (auto* manual = pf::as<VXIndexManualLocator>(locator)) {
        // A typed locator without a type counts as type 0. Its content is printed as it stands,
        // without the type's prefix and suffix.
        type = manual->type() ? manual->type()->value() : 0;
        typeAttributes = locatorTypeAttributesForType(type);
        display = manual->content();
        target = QStringLiteral("");
    } else {
        return;
    }
    auto live = VXLiveLocator::initWithDisplayTextTargetIdentifier(display, target);
    text->appendAttributedString(
        live->modelString(typeAttributes ? pf::as<pf::Dictionary>(typeAttributes->objectForKey(kIndexLevelCharacterAttributes))
                                         : nullptr)
            .get());
}

void VXIndexGenerator::outputReferenceTo(const pf::AttributedString* reference, pf::MutableAttributedString* text)
{
    const uint64_t start = text->length();
    // No separator is written here: space between the record and the reference has to come from
    // the prefix or the format put on in renderReferencesInIndexTree.
    text->appendAttributedString(reference);
    // An empty reference leaves the text as it was, and no attributes are set.
    if (text->length() > start)
        text->addAttributesRange(indexParagraphAttributes().get(), pf::makeRange(start, text->length() - start));
}

pf::Ref<pf::AttributedString> VXIndexGenerator::renderIndexFromTree(const pf::Ref<VXHierarchicalTreeNode>& tree)
{
    auto text = pf::MutableAttributedString::create();
    // Stays true across the index heading, so that a run-in record directly after it is preceded
    // by a space and not by a separator.
    bool firstOutput = true;
    if (tree)
        tree->walkTreeWithIndentBlock(0, [&](int64_t, VXHierarchicalTreeNode* node, bool*) {
            pf::Object* content = node->content();
            if (auto* index = pf::as<VXIndex>(content)) {
                outputIndexHeadingTo(index, text.get());
            } else if (auto* rendering = pf::as<VXIndexRecordRendering>(content)) {
                outputRecordToFirstRecord(rendering, text.get(), firstOutput);
                firstOutput = false;
            } else if (auto* reference = pf::as<pf::AttributedString>(content)) {
                outputReferenceTo(reference, text.get());
                firstOutput = false;
            } else {
                // All other kinds of content are tested before; what is left is a group key.
                outputGroupToFirstGroup(pf::stringValue(content), text.get(), firstOutput);
                firstOutput = false;
            }
        });
    // The last paragraph is closed in its own look. If nothing was written, the text becomes a
    // single paragraph end in the index's attributes, so the result is never empty.
    if (text->length() > 0)
        continuationAppend(text.get(), returnString(), nullptr);
    else
        text->appendAttributedString(
            pf::AttributedString::create(returnString(),
                                         indexDictionaryOver(indexParagraphAttributes().get(),
                                                             pf::as<pf::Dictionary>(displayAttribute(QStringLiteral("index-character-attributes")))))
                .get());
    // Measured after the closing return, so that the section and direction attributes cover it as
    // well.
    const pf::Range whole = pf::makeRange(0, text->length());
    if (auto* section = pf::as<pf::Dictionary>(displayAttribute(QStringLiteral("index-section-attributes"))))
        text->addAttributesRange(section, whole);
    // Set after the section attributes, so this direction and the column order derived from it
    // hold for the whole text. Without a base direction it is left to right.
    VXParagraphDirection* direction =
        baseParagraphDirection_ ? baseParagraphDirection_.get() : VXParagraphDirection::leftToRight();
    text->addAttributesRange(
        pf::Dictionary::withStringKeys(
            {{xml_direction, pf::Ref<pf::Object>(direction)},
             {kColumnOrderKey, pf::Ref<pf::Object>(direction->isRTL() ? VXColumnOrder::rightToLeft() : VXColumnOrder::leftToRight())}})
            .get(),
        whole);
    // Level and locator attributes may name a face alone (bold, italic):
    // the printed index carries whole fonts, resolved against each run's style.
    deepResolveGenericFontsInRangeDigInTables(text.get(), whole, false);
    return text;
}

// Grouping and sorting read records and so come before these are replaced by renderings.
// Cross-references come after the indentation, as their place depends on level and layout, and
// after the sorting, which would otherwise move them among the subrecords.
pf::Ref<pf::AttributedString> VXIndexGenerator::generateIndex()
{
    pf::Ref<VXHierarchicalTreeNode> tree = buildEffectiveIndexTree();
    tree = buildGroupsInIndexTree(tree);
    tree = sortIndexTree(tree);
    tree = renderRecordsInIndexTree(tree);
    tree = resolveIndentationInIndexTree(tree);
    tree = renderReferencesInIndexTree(tree);
    return renderIndexFromTree(tree);
}
