// Inserting a table of contents: the autotitles of the main text listed
// with the pages the last flow put them on.

#include "document/model/VXTarsinDocumentModel.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "document/flow/VXPlannedPage.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "document/maps/VXTOCMap.h"

namespace {

constexpr char16_t kTableOfContentsPageBreak = 0x000C;
constexpr char16_t kTableOfContentsPageStyleBreak = 0xF501;

// Gives every entry the page the last flow put it on.
void learnTableOfContentsPages(VXTOCMap* toc, const pf::Array* plannedPages)
{
    toc->startAutotitleItaration();
    for (uint64_t offset = toc->nextAutotitleOffset(); offset != pf::NotFound; offset = toc->nextAutotitleOffset())
        toc->setIteratorPageIndex(planned_page_index_for_offset_with_array(offset, plannedPages));
}

} // namespace

bool VXTarsinDocumentModel::insertTOCAtLocation(const VXDocumentTextRange* location)
{
    if (!location || !location->isPlain() || location->length() != 0 || !textModel_)
        return false;
    pf::MutableAttributedString* text = mainTextString();
    const uint64_t offset = location->locationByIgnoringEdge()->fineOffset();
    // The end-of-text character stays last: nothing goes after it.
    if (!text || offset >= text->length())
        return false;
    pf::Ref<pf::Dictionary> baseAttributes =
        dictionaryByRemovingInlineAttributes(text->attributesAtIndex(offset, nullptr), true);
    const char16_t next = offset + 1 < text->length() ? text->characterAtIndex(offset).unicode() : 0;
    const bool appendPageBreak = next != kTableOfContentsPageBreak && next != kTableOfContentsPageStyleBreak;

    auto toc = VXTOCMap::initWithAutotitleConfigurationVariableProvider(textModel_->autotitleConfiguration(), this);
    toc->addAutotitles(collectUsedAutotitles(text).get());
    learnTableOfContentsPages(toc.get(), plannedPages_.get());
    pf::Ref<pf::AttributedString> table =
        toc->generateTOCPageMapAppendPageBreak(baseAttributes.get(), plannedPages_.get(), appendPageBreak);
    if (!table || !table->length())
        return false;

    auto insertedAt = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                                     pf::makeRange(offset, 0));
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* wrapper = mainTextWrapper();
        wrapper->startModification();
        insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
            wrapper, table.get(), offset, true, 0, changeAuthor(), false, textModel_->autotitleConfiguration());
        wrapper->endModification();
        if (client)
            client->elementLengthChangedAtTextLocationRangeDelta(insertedAt.get(), int64_t(table->length()));
    });

    // The flow after the insertion may have moved headings to later pages.
    toc->adaptForInsertionAtOffsetLength(offset, table->length());
    learnTableOfContentsPages(toc.get(), plannedPages_.get());
    if (!toc->pageIndexChangedWhileIterating())
        return true;
    pf::Ref<pf::AttributedString> regenerated =
        toc->generateTOCPageMapAppendPageBreak(baseAttributes.get(), plannedPages_.get(), appendPageBreak);
    if (!regenerated)
        return true;
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* wrapper = mainTextWrapper();
        wrapper->startModification();
        removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
            wrapper, pf::makeRange(offset, table->length()), nullptr, false, false, false);
        insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
            wrapper, regenerated.get(), offset, true, 0, changeAuthor(), false, textModel_->autotitleConfiguration());
        wrapper->endModification();
        if (client)
            client->elementLengthChangedAtTextLocationRangeDelta(
                insertedAt.get(), int64_t(regenerated->length()) - int64_t(table->length()));
    });
    return true;
}
