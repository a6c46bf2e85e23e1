#pragma once
// Deep comparison of two attributed texts: equal characters, and at every
// place equal attributes, compared deeply (so styles that differ only in
// their identifiers may count as equal, and inline objects such as notes
// compare by content). The walk goes page range by page range, section by
// section and paragraph by paragraph, comparing each attribute kind where it
// governs: page and section attributes at the start of their range (only
// when asked for), paragraph attributes once per paragraph, list attributes
// at the first list paragraph of a run of them, character attributes and
// tracked changes run by run, and inline objects character by character. The
// first difference ends the comparison.

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QChar>
#include <QString>

#include <cstdint>

class VXAttributedStringDeepComparator : public pf::Object {
public:
    VXAttributedStringDeepComparator(pf::Ref<pf::AttributedString> left, pf::Ref<pf::AttributedString> right,
                                     bool doPagesAndSections, bool ignoreStyleIDs);

    // NO at once when the lengths or the characters differ.
    static bool deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
        const pf::AttributedString* left, const pf::AttributedString* right, bool doPagesAndSections,
        bool ignoreStyleIDs);
    static pf::Ref<VXAttributedStringDeepComparator> initWithLeftStringRightStringDoPagesAndSectionsIgnoreStyleIDs(
        const pf::AttributedString* left, const pf::AttributedString* right, bool doPagesAndSections,
        bool ignoreStyleIDs);

    // The whole comparison, for two texts with the same characters.
    bool compare();

    // The steps; each answers the offset where it stopped.
    uint64_t comparePageRangeStartingAt(uint64_t offset);
    uint64_t compareSectionStartingAtDidEndPageRange(uint64_t offset, bool* didEndPageRange);
    uint64_t compareParagraphStartingAtDidEndPageRangeDidEndSection(uint64_t offset, bool* didEndPageRange,
                                                                     bool* didEndSection);
    uint64_t compareInlinesWithCharacterOffset(char16_t character, uint64_t offset);

    // The attribute checks at one place.
    bool compareSpanAttributesWithAttributes(const pf::Dictionary* left, const pf::Dictionary* right) const;
    bool compareParagraphAttributesWithAttributesInList(const pf::Dictionary* left, const pf::Dictionary* right,
                                                        bool inList) const;
    bool compareListAttributesWithAttributes(const pf::Dictionary* left, const pf::Dictionary* right) const;
    bool compareSectionAttributesWithAttributes(const pf::Dictionary* left, const pf::Dictionary* right) const;
    bool comparePageAttributesWithAttributes(const pf::Dictionary* left, const pf::Dictionary* right) const;

    // Fills the window with the characters from the offset on.
    void loadStringBufferForOffset(uint64_t offset);
    bool isEqualResult() const { return isEqual_; }
    const char* className() const override { return "VXAttributedStringDeepComparator"; }

private:
    char16_t characterAt(uint64_t offset);
    bool keyMatches(const pf::Dictionary* left, const pf::Dictionary* right, const QString& key) const;

    pf::Ref<pf::AttributedString> leftAttributedString_;
    pf::Ref<pf::AttributedString> rightAttributedString_;
    uint64_t stringLength_;
    bool doPagesAndSections_;
    bool ignoreStyleIDs_;
    bool isEqual_ = true;
    // A window of the first text's characters, read 64 at a time.
    static constexpr uint64_t WindowSize = 64;
    QChar stringBuffer_[WindowSize];
    uint64_t stringBufferStart_ = 0;
    uint64_t stringBufferEnd_ = 0;
};

// The deep equality of two attributed texts as values compare them: the
// comparator without pages and sections.
bool VXAttributedStringsDeeplyEqual(const pf::AttributedString* a, const pf::AttributedString* b, bool ignoreStyleIDs);
