#pragma once
// The page locators of a document's index marks, as the last flow laid the
// text out. Each mark covers a stretch of text (its scope: the word, some
// paragraphs, the section, the page range or the autotitle section it
// stands in); the stretch becomes one locator per page range it crosses,
// naming its first page and how many pages follow, in the numbering of that
// range. The document model makes one map for one index request and drops
// it once it has the locators.

#include "document/maps/VXAutotitleMap.h"

#include "text/locations/VXDocumentTextRange.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXIndexLocator;
class VXIndexMark;

class VXIndexDocumentMarkMap : public pf::Object {
public:
    static pf::Ref<VXIndexDocumentMarkMap> create() { return pf::make<VXIndexDocumentMarkMap>(); }

    // A mark in a note names the page where the note's text is printed
    // rather than the page of its anchor.
    bool useNoteTextLocationForLocators() const { return useNoteTextLocationForLocators_; }
    void setUseNoteTextLocationForLocators(bool use) { useNoteTextLocationForLocators_ = use; }
    // The main text the marks are found in.
    pf::AttributedString* documentString() const { return documentString_.get(); }
    void setDocumentString(pf::Ref<pf::AttributedString> text) { documentString_ = std::move(text); }
    // The planned pages (VXPlannedPage) of the last flow, in page order.
    pf::Array* plannedPages() const { return plannedPages_.get(); }
    void setPlannedPages(pf::Ref<pf::Array> pages) { plannedPages_ = std::move(pages); }
    VXAutotitleMap* autotitleMap() const { return autotitleMap_.get(); }
    void setAutotitleMap(pf::Ref<VXAutotitleMap> map) { autotitleMap_ = std::move(map); }

    // Record soup key to the array of its marks' locators in text order;
    // none for a text without marks. Built on first call, then kept.
    pf::Dictionary* locatorsMap();

    // ---- the steps ----
    // The mark's location (stepped out of the mark) with the fine range its
    // scope covers, from the mark on.
    pf::Ref<VXDocumentTextRange> scopedRangeWithMarkLocationScopeScopeSize(const VXDocumentTextRange* markLocation,
                                                                         int32_t scope, uint64_t scopeSize) const;
    // One locator for each page range the stretch crosses in the main text;
    // one for a stretch in any other text.
    std::vector<pf::Ref<VXIndexLocator>> effectiveMarksForScopedRangeMark(const VXDocumentTextRange* range,
                                                                          const VXIndexMark* mark) const;
    pf::Ref<VXIndexLocator> indexLocatorForDocumentRangeMark(const VXDocumentTextRange* range, const VXIndexMark* mark) const;
    // The planned page that shows the location (for a note, its anchor's,
    // or the page holding its text).
    uint64_t pageIndexForLocation(const VXDocumentTextRange* location) const;
    // The first page holding a frame of the note's text; 0 (logged) when none does.
    uint64_t pageIndexForNoteWithRuntimeID(uint64_t runtimeID) const;

    const char* className() const override { return "VXIndexDocumentMarkMap"; }

private:
    pf::Ref<pf::MutableDictionary> buildMap() const;

    bool useNoteTextLocationForLocators_ = false;
    pf::Ref<pf::AttributedString> documentString_;
    pf::Ref<pf::Array> plannedPages_;
    pf::Ref<VXAutotitleMap> autotitleMap_;
    pf::Ref<pf::Dictionary> locatorsMap_;
    bool locatorsMapBuilt_ = false;
};
