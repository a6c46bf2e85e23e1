#pragma once
// The cross-reference map a flow fills: every target (bookmark, autotitle,
// image, floating element) and every reference met by the pass over the
// planned pages, under one key space (target identifiers and references'
// unique identifiers), with what the pass learnt of each one's place. It
// renders references for the next flow and tells the document model which
// paragraphs to lay out again because a reference's text changed.

#include "layout/maps/VXXRefMapTargetItem.h"

#include "document/flow/VXXRefMapOwner.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/notes/VXNoteSpec.h"
#include "paragraph/generation/VXXReferenceResolver.h"

#include <QHash>

#include <vector>

class VXXRefKimboaInfo;

class VXXRefMapConcrete : public VXXRefMap, public VXXReferenceResolver {
public:
    // `mapItems` (identifier → item) seeds the map; the bookmarks map gets
    // room for as many bookmarks as the last flow met.
    static pf::Ref<VXXRefMapConcrete> initWithMapItemsOwnerLastBookmarkCount(const pf::Dictionary* mapItems,
                                                                              VXXRefMapOwner* owner,
                                                                              uint64_t lastBookmarkCount);

    // ---- lookups
    pf::Object* xRefItemForKey(const QString& identifier) const override;
    bool xRefItemIDIsUnique(const QString& identifier) const override;
    int32_t xRefItemTypeForKey(const QString& identifier) const override;
    bool isPotentiallyProblematicReferenceForKey(const QString& identifier) const override;
    bool hasItems() const override { return !keys_.empty(); }
    std::vector<QString> allTargetIDs() const override;
    std::vector<QString> allVirtualTargetKeys() const override;
    pf::Ref<pf::Array> sortedArrayOfReferencesToTarget(const QString& targetID) const override;
    VXBookmarksMap* bookmarksMap() const override { return bookmarksMap_.get(); }
    VXAutotitleConfiguration* autotitleConfiguration() const;
    VXTextVariableProvider* variableProvider() const;

    // ---- the pass
    void startKimboa() override { changedItems_.clear(); }
    void finishKimboa() override {}
    void setCurrentPageNumberStringPageIndexIsOdd(const QString& pageNumber, uint64_t pageIndex, bool isOdd) override;
    void setCurrentNote(VXNote* note) override;
    void enterTableAtOffset(uint64_t tableOffset) override;
    void enterCellAtIndex(uint64_t cellIndex) override;
    void exitTable() override;
    void kambeaReferenceRenderingAtOffset(pf::Object* rendering, uint64_t offset) override;
    void kambeaBookmarkAtOffset(pf::Object* rendering, uint64_t offset) override;
    void kambeaAutotitleAtOffset(pf::Object* rendering, uint64_t offset) override;
    void kambeaInlineAtOffset(pf::Object* rendering, uint64_t offset) override;
    void kambeaWrappableInlineAtOffset(pf::Object* target, uint64_t offset) override;
    void kambeaFloatingElementAtOffsetDocumentPart(pf::Object* target, uint64_t offset, VXDocumentPart* part) override;

    // ---- after the pass
    bool hasChangedItems() const override { return !changedItems_.empty(); }
    pf::Ref<VXRefreshRangeArray> processChangedItemsWithString(const pf::AttributedString* mainText) override;
    void markChangedReferencesAsPotentiallyProblematic() override;

    // ---- rendering references for the next flow
    pf::Ref<pf::AttributedString> generateRenderedStringForReferenceSurroundingAttributes(
        const VXReference* reference, const pf::Dictionary* surroundingAttributes) override;

    QString description() const override;
    const char* className() const override { return "VXXRefMapConcrete"; }

    VXXRefMapConcrete(VXXRefMapOwner* owner, uint64_t lastBookmarkCount);

private:
    VXXRefMapTargetItem* getOrMakeTargetForID(const QString& targetID);
    void storeItem(const QString& key, pf::Ref<VXXrefMapItem> item);
    pf::Ref<VXDocumentPart> currentDocumentPart() const;
    VXTextLocation currentLocationAtOffset(uint64_t offset) const;
    pf::Ref<VXXRefKimboaInfo> currentKimboaInfo(pf::Object* renderingInfo, const QString& imageTitle,
                                                VXTextLocation location) const;
    QString autotitleRangeEndString(VXTextLocation location) const;
    void kambeaTarget(pf::Object* rendering, VXTextLocation location, pf::Ref<VXDocumentPart> part);
    void addItemToChangedList(VXXrefMapItem* item);
    std::vector<VXXRefMapReferenceItem*> buildRefreshList() const;

    VXXRefMapOwner* owner_;
    QHash<QString, pf::Ref<VXXrefMapItem>> mapItems_;
    std::vector<QString> keys_;   // in the order items were made, for stable answers
    std::vector<pf::Ref<VXXrefMapItem>> changedItems_;
    QString currentPageNumberString_;
    uint64_t currentPageIndex_ = 0;
    bool currentPageIsOdd_ = false;
    pf::Ref<VXNote> currentNote_;
    VXNoteSpec currentNoteSpec_{};
    VXTextLocation currentNoteTextLocation_ = VXTextLocationMakePlain(0);
    bool inTable_ = false;
    uint64_t tableOffset_ = 0;
    uint64_t cellIndex_ = ~uint64_t(0);
    pf::Ref<VXBookmarksMap> bookmarksMap_;
};
