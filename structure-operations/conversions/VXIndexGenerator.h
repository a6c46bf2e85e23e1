#pragma once
// Turns a document index and the page locators of its marks into the text of
// the printed index: an optional heading, group headings (one per initial,
// and groups for numbers and symbols), one paragraph per indented record or
// a run of run-in records, page locators and cross-references. Every choice
// of look comes from the index's display attributes.
//
// Generation is a fixed pipeline over a working tree whose root holds the
// index, group nodes their key, record nodes the record (a rendering from
// step 4 on) and cross-reference nodes their text: keep the records that
// print, group, sort, render records with their locators, decide which
// records run in, add cross-references, write the text.
//
// A generator serves one generation: make it, set the index, the locators
// map and the base direction, ask for generateIndex once.

#include "foundation/trees/VXHierarchicalTreeNode.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexLocator.h"
#include "attributes/enums/VXParagraphEnums.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

// The working form of a record during generation.
class VXIndexRecordRendering : public pf::Object {
public:
    VXIndexRecordRendering(pf::Ref<VXIndexRecord> record, std::vector<pf::Ref<VXIndexLocator>> locators)
        : record_(std::move(record)), locators_(std::move(locators))
    {
    }
    VXIndexRecord* record() const { return record_.get(); }
    // Page locators, joined and sorted; manual locators are the record's.
    const std::vector<pf::Ref<VXIndexLocator>>& locators() const { return locators_; }

    bool firstInGroup = false;
    bool isFollowingLocators = false;
    bool hasEffectiveSubrecords = false;
    bool layoutIndented = true;
    // 0 for a top-level record.
    uint64_t level = 0;

    const char* className() const override { return "VXIndexRecordRendering"; }

private:
    pf::Ref<VXIndexRecord> record_;
    std::vector<pf::Ref<VXIndexLocator>> locators_;
};

// The three fixed group keys.
QString numbersIndexGroupKey();
QString symbolsIndexGroupKey();
QString numbersAndSymbolsIndexGroupKey();
// The kind of a group key's first code point: 0 letter, 1 digit, 2 anything
// else (and the empty string).
int32_t indexGroupType(const QString& key);
// 1 for numbers and symbols together, 2 numbers, 3 symbols, 0 letters: the
// order of groups.
int32_t indexSortingRank(const QString& key);
// The record's initial in upper case: of its sort string (escapes allowed)
// or its name, of the first slice for the two slicing sort types.
QString rawGroupKeyForSortingType(const VXIndexRecord* record, int32_t sortingType);
// The group the record goes into under a numbers-and-symbols handling.
QString recordGroupKeyForHandlingTypeSortingType(const VXIndexRecord* record, int32_t handlingType, int32_t sortingType);

class VXIndexGenerator : public pf::Object {
public:
    static pf::Ref<VXIndexGenerator> create() { return pf::make<VXIndexGenerator>(); }

    VXIndex* index() const { return index_.get(); }
    void setIndex(const pf::Ref<VXIndex>& index) { index_ = index; }
    // Record soup key to the array of the record's page locators.
    pf::Dictionary* locatorsMap() const { return locatorsMap_.get(); }
    void setLocatorsMap(const pf::Ref<pf::Dictionary>& map) { locatorsMap_ = map; }
    VXParagraphDirection* baseParagraphDirection() const { return baseParagraphDirection_.get(); }
    void setBaseParagraphDirection(VXParagraphDirection* direction)
    {
        baseParagraphDirection_ = pf::Ref<VXParagraphDirection>(direction);
    }

    pf::Ref<pf::AttributedString> generateIndex();

    // ---- the pipeline; each step takes the tree the previous one answered
    // (none: nothing prints) ----
    pf::Ref<VXHierarchicalTreeNode> buildEffectiveIndexTree();
    pf::Ref<VXHierarchicalTreeNode> buildGroupsInIndexTree(const pf::Ref<VXHierarchicalTreeNode>& tree);
    pf::Ref<VXHierarchicalTreeNode> sortIndexTree(const pf::Ref<VXHierarchicalTreeNode>& tree);
    pf::Ref<VXHierarchicalTreeNode> renderRecordsInIndexTree(const pf::Ref<VXHierarchicalTreeNode>& tree);
    pf::Ref<VXHierarchicalTreeNode> resolveIndentationInIndexTree(const pf::Ref<VXHierarchicalTreeNode>& tree);
    pf::Ref<VXHierarchicalTreeNode> renderReferencesInIndexTree(const pf::Ref<VXHierarchicalTreeNode>& tree);
    pf::Ref<pf::AttributedString> renderIndexFromTree(const pf::Ref<VXHierarchicalTreeNode>& tree);

    // ---- resolved attributes ----
    pf::Ref<pf::Dictionary> indexParagraphAttributes();
    pf::Ref<pf::Dictionary> indexFallbackAttributes();
    // Entry n of the level attributes, each laid over level 0, its indent
    // the sum of the indents down to it; none (logged) for a level the
    // index does not describe.
    pf::Ref<pf::Dictionary> attributesForIndexLevel(uint64_t level);
    // Entry t of the locator type attributes laid over entry 0; none
    // (logged) for a type the index does not describe.
    pf::Ref<pf::Dictionary> locatorTypeAttributesForType(int32_t markType);
    bool shouldJoinRangesForIndexMarkType(int32_t markType);
    int32_t resolveIndexMarkTypeWithType(int32_t markType);
    int64_t sortPriorityForIndexMarkType(int32_t markType);

    // Joins neighbouring pages of types that join into ranges, and orders
    // the locators: blocks of separately shown types by priority, pages in
    // order within.
    std::vector<pf::Ref<VXIndexLocator>> sortLocators(const std::vector<pf::Ref<VXIndexLocator>>& locators);

    // ---- writers ----
    void outputIndexHeadingTo(VXIndex* index, pf::MutableAttributedString* text);
    void outputGroupToFirstGroup(const QString& groupKey, pf::MutableAttributedString* text, bool firstGroup);
    void outputRecordToFirstRecord(VXIndexRecordRendering* rendering, pf::MutableAttributedString* text, bool firstRecord);
    // A page locator (VXIndexLocator) or a manual one (VXIndexManualLocator).
    void outputLocatorTo(pf::Object* locator, pf::MutableAttributedString* text);
    void outputReferenceTo(const pf::AttributedString* reference, pf::MutableAttributedString* text);

    QString locatorStringForLocatorTypePrefixTypeSuffixAbbreviationType(const VXIndexLocator* locator,
                                                                         const QString& typePrefix,
                                                                         const QString& typeSuffix,
                                                                         int32_t abbreviationType);
    // The end of a page range as printed under an abbreviation type
    // (0 none, 1 last two digits, 2 changed digits, 3 Chicago).
    static int64_t abbreviateWithABType(int64_t a, int64_t b, int32_t type);
    // 10 to the power of the digits from the first that differs to the end.
    static int64_t calculateCommonBaseWithFirstStringSecondString(const QString& first, const QString& second);
    // Positional decimal numbering: arabic, arabic-indic, persian.
    static bool numberTypeCanBeAbbreviated(int32_t pageNumberType);

    const char* className() const override { return "VXIndexGenerator"; }

private:
    pf::Object* displayAttribute(const QString& key) const;
    bool displayFlag(const QString& key) const;
    QString displayString(const QString& key) const;
    int32_t displayEnumValue(const QString& key) const;
    double displayNumber(const QString& key) const;
    QLocale indexLocale() const;
    int compareText(const QString& first, const QString& second) const;
    void continuationAppend(pf::MutableAttributedString* text, const QString& string, const pf::Dictionary* emptyAttributes);
    std::vector<pf::Ref<VXIndexLocator>> locatorsForRecordID(const QString& soupKey) const;

    pf::Ref<VXIndex> index_;
    pf::Ref<pf::Dictionary> locatorsMap_;
    pf::Ref<VXParagraphDirection> baseParagraphDirection_;
    std::optional<std::vector<pf::Ref<pf::Dictionary>>> levelAttributes_;
    std::optional<std::vector<pf::Ref<pf::Dictionary>>> locatorTypeAttributes_;
    pf::Ref<pf::Dictionary> paragraphAttributes_;
    pf::Ref<pf::Dictionary> fallbackAttributes_;
    mutable std::unordered_map<QString, pf::Ref<pf::Object>> displayAttributes_;
};
