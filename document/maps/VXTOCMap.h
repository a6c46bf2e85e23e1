#pragma once
// A table of contents: numbers the autotitles it is given on its own, in
// the order given (text order), learns the page each one stands on, and
// writes the list of entries, each in its stream's table-of-contents format
// with a live page number. The general list comes first, then one list for
// every caption stream listed separately. Made for one insertion or export.
//
// Pages are the planned pages (VXPlannedPage) of the last flow, in page
// order: a page index is an index into them.

#include "document/maps/VXAutotitleMapPointer.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

class VXAutotitle;
class VXAutotitleConfiguration;
class VXAutotitleRenderingInfo;
class VXOffsetMappedArray;
class VXTextVariableProvider;

class VXTOCMap : public pf::Object {
public:
    // A page index never set.
    static constexpr uint64_t kPageIndexNotSet = std::numeric_limits<uint64_t>::max();

    VXTOCMap(VXAutotitleConfiguration* configuration, const VXTextVariableProvider* variableProvider);
    ~VXTOCMap() override;
    VXTOCMap(const VXTOCMap&) = delete;
    VXTOCMap& operator=(const VXTOCMap&) = delete;
    // Set up for the configuration, holding no entry.
    static pf::Ref<VXTOCMap> initWithAutotitleConfigurationVariableProvider(
        VXAutotitleConfiguration* configuration, const VXTextVariableProvider* variableProvider);

    // The stream tables of the configuration, no entry, counting from the top.
    void setup();
    VXAutotitleConfiguration* autotitleConfiguration() const { return autotitleConfiguration_.get(); }
    // Takes effect with the next setup.
    void setAutotitleConfiguration(VXAutotitleConfiguration* configuration) { autotitleConfiguration_ = configuration; }
    const VXTextVariableProvider* variableProvider() const { return variableProvider_; }
    void setVariableProvider(const VXTextVariableProvider* provider) { variableProvider_ = provider; }

    // Autotitles come in text order; one of a stream the configuration lacks
    // is left out.
    void addAutotitleOffset(VXAutotitle* autotitle, uint64_t offset);
    // Every autotitle of the array (as collectUsedAutotitles gives them).
    void addAutotitles(const VXOffsetMappedArray* autotitles);
    uint64_t entryCount() const { return elementsArray_->count(); }

    // ---- learning the pages ----
    // Page indexes learnt before stay while the entries are the same.
    void startAutotitleItaration();
    // The next entry's offset; pf::NotFound at the end.
    uint64_t nextAutotitleOffset();
    // The page of the entry answered last.
    void setIteratorPageIndex(uint64_t pageIndex);
    // Whether an entry got another page than it had.
    bool pageIndexChangedWhileIterating() const { return pageIndexChanged_; }
    // The entries behind an insertion move with it.
    void adaptForInsertionAtOffsetLength(uint64_t offset, uint64_t length);

    // ---- the lists ----
    using ScanBlock = std::function<void(VXAutotitle* autotitle, uint64_t offset, const QString& streamIdentification,
                                         uint64_t pageIndex, VXAutotitleRenderingInfo* renderingInfo)>;
    // The entries of a stream the configuration has; for any other
    // identification (a null one included), the general list: structure
    // entries and captions not listed separately, of streams included in
    // tables of contents.
    void scanTOCCrosssectionWithStreamIdentificationBlock(const QString& streamIdentification, const ScanBlock& block) const;
    // Appends one list, an entry a paragraph, to the text (made when none).
    void generateTOCCrossectionSurroundingAttributesStreamIdentificationPageMap(
        pf::Ref<pf::MutableAttributedString>* toc, const pf::Dictionary* surroundingAttributes,
        const QString& streamIdentification, const pf::Array* plannedPages) const;
    // The whole table in the attributes of the place it goes to; its last
    // paragraph ends in a page break when asked. None when nothing is listed.
    pf::Ref<pf::AttributedString> generateTOCPageMapAppendPageBreak(const pf::Dictionary* baseAttributes,
                                                                   const pf::Array* plannedPages,
                                                                   bool appendPageBreak) const;

    const char* className() const override { return "VXTOCMap"; }

private:
    void freeRecords();

    VXStreamLookupTable* streamLookupTable_ = nullptr;
    VXStreamInfoTable* streamInfoTable_ = nullptr;
    VXAutotitleMapElementArray* elementsArray_ = nullptr;
    VXAutotitleMapPointer* generationPointer_ = nullptr;
    uint64_t iterator_ = 0;
    bool pageIndexChanged_ = false;
    std::vector<uint64_t> pageIndexArray_;
    pf::Ref<VXAutotitleConfiguration> autotitleConfiguration_;
    const VXTextVariableProvider* variableProvider_;
};
