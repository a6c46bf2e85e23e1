/*
 * Feeds one flow its page models: pageProviderStart opens the range at offset 0,
 * loadPageModelForOffset one at each later break, getNextPageModel hands out the pages, and
 * pageProviderEnd closes the walk. The walk's position lives in the page map, while the provider
 * holds the text and the edits of this flow. Pages touched by a hooter edit or a drag are copied
 * before they are changed.
 */
#include "layout/pages/VXPageProvider.h"

#include "layout/wrap/VXPlannedFloatingElement.h"

pf::Ref<VXPageProvider> VXPageProvider::initWithDocumentTextPageMapXrefResolverEditableHooterStringEditableHooterPageIndexEditableHooterIsHeaderEditableHooterHeightFloatingElementOverride(
    const pf::AttributedString* documentText, VXPageMapImp* pageMap, VXXRefMap* xrefResolver,
    const pf::AttributedString* editableHooterString, uint64_t editableHooterPageIndex, bool editableHooterIsHeader,
    double editableHooterHeight, const VXFloatingElementOverride* floatingElementOverride)
{
    auto provider = pf::make<VXPageProvider>();
    provider->documentText_ = pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(documentText));
    provider->pageMap_ = pf::Ref<VXPageMapImp>(pageMap);
    // Kept as a plain pointer, so the resolver has to outlive the provider.
    provider->xrefResolver_ = xrefResolver;
    provider->editableHooterString_ = pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(editableHooterString));
    provider->editableHooterPageIndex_ = editableHooterPageIndex;
    provider->editableHooterIsHeader_ = editableHooterIsHeader;
    provider->editableHooterHeight_ = editableHooterHeight;
    provider->floatingElementOverride_ =
        pf::Ref<VXFloatingElementOverride>(const_cast<VXFloatingElementOverride*>(floatingElementOverride));
    return provider;
}

const pf::Dictionary* VXPageProvider::attributesAtOffset(uint64_t offset) const
{
    // The end of the text (an empty text, a break as the last character)
    // reads the attributes of the last character.
    if (!documentText_ || documentText_->length() == 0)
        return nullptr;
    // In a text of 10 characters, offset 10 reads index 9. The empty text is turned away first
    // because length() - 1 would wrap round.
    return documentText_->attributesAtIndex(std::min<uint64_t>(offset, documentText_->length() - 1), nullptr);
}

void VXPageProvider::pageProviderStart()
{
    pageMap_->startPageIteration();
    // The range is opened even for an empty text, with null attributes, because getNextPage hands
    // out nothing without a current range.
    pageMap_->startNewPageRangeAtAttributes(0, attributesAtOffset(0));
}

void VXPageProvider::pageProviderEnd() { pageMap_->stopPageIteration(documentText_ ? documentText_->length() : 0); }

void VXPageProvider::loadPageModelForOffset(uint64_t offset)
{
    pageMap_->startNewPageRangeAtAttributes(offset, attributesAtOffset(offset));
}

bool VXPageProvider::isEditedHooterPage(const VXNewPageModel* model) const
{
    return editableHooterString_ && model->pageIndex() == editableHooterPageIndex_;
}

bool VXPageProvider::isDraggedElementSourcePage(const VXNewPageModel* model) const
{
    // The place the element was dragged from is told by range start and index within that range,
    // unlike the target's document-wide index.
    return floatingElementOverride_ && model->pageRangeStart() == floatingElementOverride_->originalPageRangeStart()
           && model->indexInPageRange() == floatingElementOverride_->originalIndexInPageRange();
}

bool VXPageProvider::isDraggedElementTargetPage(const VXNewPageModel* model) const
{
    // While dragged, the element's index is the document-wide page index.
    return floatingElementOverride_ && floatingElementOverride_->element()
           && floatingElementOverride_->element()->indexInPageRange() == model->pageIndex();
}

pf::Ref<VXNewPageModel> VXPageProvider::getNextPageModel()
{
    pf::Ref<VXNewPageModel> model(pageMap_->getNextPage(xrefResolver_));
    if (!model)
        return nullptr;
    // These tests read the index and range start that getNextPage has just stamped for this walk,
    // so they cannot come before it.
    const bool edited = isEditedHooterPage(model.get());
    const bool source = isDraggedElementSourcePage(model.get());
    const bool target = isDraggedElementTargetPage(model.get());
    if (!edited && !source && !target)
        return model;

    // The stored model may be handed out again by a later flow, so a change made in it would
    // outlast the edit or drag. One copy takes all the changes when a page is edited, source and
    // target at once.
    auto copy = VXNewPageModel::initWithNewPageModel(model.get());
    if (edited)
        copy->setHooterOverrideHooterIsHeaderHooterHeight(editableHooterString_.get(), editableHooterIsHeader_,
                                                          editableHooterHeight_);
    if (source || target) {
        VXFloatingElement* dragged = floatingElementOverride_->element();
        auto elements = pf::MutableArray::create();
        for (const pf::Ref<pf::Object>& object : *copy->plannedFloatingElements()) {
            auto* planned = static_cast<VXPlannedFloatingElement*>(object.get());
            // On the source page the dragged element is left out by its identification. If the
            // page is also the target, it is added again below, so it stands there once, as
            // dragged. An override without an element leaves the list's contents as they were.
            if (!(source && dragged && planned->elementModel()->identification() == dragged->identification()))
                elements->addObject(object);
        }
        if (target && dragged)
            elements->addObject(VXPlannedFloatingElementWithResolver(pf::Ref<VXFloatingElement>(dragged), xrefResolver_));
        copy->setPlannedFloatingElements(elements.get());
    }
    return copy;
}
