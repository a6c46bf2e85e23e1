// The document model's stored view, export and print choices, its info and
// setup with the paper size and orientation, and a few derived accessors.
// The choices are window state: changing them is never an edit of the
// document and never undoable; info and setup are.

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"

#include "structures/changes/VXChangeAuthorList.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "document/flow/VXPageMap.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/textmodel/VXEditableTextModel.h"

// ---- view choices ----

void VXTarsinDocumentModel::setAnnotationsPaneVisible(bool visible)
{
    // A repeated value returns before the owner is told, so kDMC_AnnotationPaneVisibilityChanged
    // goes out only when the state really differs.
    if (annotationsPaneVisible_ == visible)
        return;
    annotationsPaneVisible_ = visible;
    tellOwner(kDMC_AnnotationPaneVisibilityChanged);
}

// Told even when unchanged: the window uses it to re-apply the mode.
void VXTarsinDocumentModel::setCompactViewMode(bool compact)
{
    compactViewMode_ = compact;
    tellOwner(kDMC_CompactViewModeChanged);
}

void VXTarsinDocumentModel::setDocumentViewOptions(uint32_t options)
{
    // All options are compared and stored as one value, so a change of several of them at once
    // sends a single notification.
    if (documentViewOptions_ == options)
        return;
    documentViewOptions_ = options;
    tellOwner(kDMC_DocumentViewOptionsChanged);
}

// The model keeps one set of options for full screen and one for the normal window. The argument
// picks the set to read; it is the caller who knows which mode the window is in.
uint32_t VXTarsinDocumentModel::windowViewOptionsWithFullScreen(bool fullScreen) const
{
    return fullScreen ? fullscreenWindowViewOptions_ : normalWindowViewOptions_;
}

void VXTarsinDocumentModel::setWindowViewOptionsFullScreen(uint32_t options, bool fullScreen)
{
    // The reference binds to the member itself, so the comparison and the assignment below work on
    // the same set and the options of the other mode stay untouched.
    uint32_t& stored = fullScreen ? fullscreenWindowViewOptions_ : normalWindowViewOptions_;
    if (stored == options)
        return;
    stored = options;
    tellOwner(kDMC_WindowViewOptionsChanged);
}

// The owner is not told here, unlike in the setters above. What changes is the cached change
// author, which depends on this flag.
void VXTarsinDocumentModel::setFakeUserOn(bool on)
{
    // Without this return, a call with the current value would drop the cached author for nothing.
    if (fakeUserOn_ == on)
        return;
    fakeUserOn_ = on;
    // The author is made from the user (or the fake one) on next use.
    currentChangeAuthor_ = nullptr;
}

// ---- derived ----

VXStyleSet* VXTarsinDocumentModel::styleSet() const { return textModel_->styleSet(); }

VXDocumentStyleEnvironment* VXTarsinDocumentModel::styleEnvironment() const { return textModel_->styleEnvironment(); }

// The order is fixed: the style environment first, the change authors list second. Both entries
// refer to the model's own objects, not to copies.
pf::Ref<pf::Array> VXTarsinDocumentModel::unarchiverEnvironment() const
{
    auto environment = pf::MutableArray::create();
    environment->addObject(pf::Ref<pf::Object>(styleEnvironment()));
    environment->addObject(pf::Ref<pf::Object>(changeAuthorsList_.get()));
    return environment;
}

bool VXTarsinDocumentModel::hasAnnotations() const { return textModel_->hasAnnotations(); }

void VXTarsinDocumentModel::refreshDocumentRendering() { textModel_->refreshDocumentRendering(); }

void VXTarsinDocumentModel::reflowIfNeeded()
{
    // The flow is triggered only when the text model reports damage, so a call on text that is
    // already flowed costs one check.
    if (textModel_->hasDemage())
        triggerTextFlow();
}

// ---- info and setup ----

void VXTarsinDocumentModel::setDocumentInfo(pf::Ref<VXTarsinDocumentInfo> info)
{
    // The old info is captured by the undo closure, which keeps it alive after the member is
    // replaced. The undo calls this same setter, so it registers the info it replaces in turn, and
    // redo needs no code of its own.
    pf::Ref<VXTarsinDocumentInfo> old = documentInfo_;
    undoManager_->willChange()->registerUndoWithTarget(this, [this, old] { setDocumentInfo(old); });
    documentInfo_ = std::move(info);
    // The info feeds text variables shown in the text.
    textModel_->stylesChangedRendering();
    tellOwner(kDMC_DocumentInfoChanged);
}

void VXTarsinDocumentModel::setDocumentSetup(pf::Ref<VXTarsinDocumentSetup> setup)
{
    // The old setup must be taken before the member is assigned, since the closure puts it back
    // through this setter. That way an undo also refreshes the page map, adapts the text and tells
    // the owner.
    pf::Ref<VXTarsinDocumentSetup> old = documentSetup_;
    undoManager_->willChange()->registerUndoWithTarget(this, [this, old] { setDocumentSetup(old); });
    documentSetup_ = std::move(setup);
    // The page map receives the new size and binding direction before the text model adapts to the
    // page size. The setup is read here, so it must not be null.
    pageMap_->setPaperSizeBindingDirection(documentSetup_->paperSize(), documentSetup_->bindingDirection());
    textModel_->adaptToNewPageSize();
    tellOwner(kDMC_DocumentSetupChanged);
}

pf::Size VXTarsinDocumentModel::paperSize() const { return documentSetup_->paperSize(); }

void VXTarsinDocumentModel::setPaperSize(pf::Size size)
{
    // The size is changed inside the current setup object, and the binding direction stays as it
    // was. The steps after it match those of setDocumentSetup: page map, then text, then owner.
    documentSetup_->setPaperSize(size);
    pageMap_->setPaperSizeBindingDirection(documentSetup_->paperSize(), documentSetup_->bindingDirection());
    textModel_->adaptToNewPageSize();
    tellOwner(kDMC_DocumentSetupChanged);
}

// The orientation in force where the document starts: the override, else
// the page style's.
bool VXTarsinDocumentModel::paperOrientationIsLandscape() const
{
    const pf::MutableAttributedString* text = mainTextString();
    // Empty text has no character at offset 0 whose attributes could be read, so it counts as
    // portrait.
    if (text->length() == 0)
        return false;
    pf::Dictionary* attributes = text->attributesAtIndex(0, nullptr);
    auto* inForce = pf::as<VXPageMarginsAndOrientation>(attributes->objectForKey(kMarginsAndOrientationOverride));
    if (!inForce)
        if (auto* style = pf::as<VXPageStyle>(attributes->objectForKey(kPageStyleKey)))
            inForce = style->marginsAndOrientation();
    // With neither an override nor a page style at the start, inForce stays null and the answer is
    // portrait.
    return inForce && inForce->landscapeOrientation();
}

pf::Range VXTarsinDocumentModel::pageSectionRangeAtOffset(uint64_t offset) const
{
    return pageStyleRangeAtOffset(mainTextWrapper(), offset);
}

pf::Size VXTarsinDocumentModel::pageSectionPaperSizeAtOffset(uint64_t offset) const
{
    pf::Ref<VXPageMarginsAndOrientation> inForce = marginsAndOrientationInForceAtOffset(mainTextWrapper(), offset);
    // A page section without a paper size of its own uses the one of the document setup.
    return inForce->hasPaperSize() ? inForce->paperSize() : paperSize();
}

bool VXTarsinDocumentModel::pageSectionIsLandscapeAtOffset(uint64_t offset) const
{
    return marginsAndOrientationInForceAtOffset(mainTextWrapper(), offset)->landscapeOrientation();
}

bool VXTarsinDocumentModel::hasSeveralPageSections() const
{
    // The first section is measured against the whole text. In a text of 500 characters, a first
    // section ending at 200 gives true, and one ending at 500 gives false.
    return pf::maxRange(pageSectionRangeAtOffset(0)) < mainTextString()->length();
}

void VXTarsinDocumentModel::setPaperSizeOrientationOfPageSectionsInRange(pf::Size paper, bool landscape, pf::Range range)
{
    // A paper equal to the document's is handed on as 0 by 0 instead of its measures. When sizes
    // are read, pageSectionPaperSizeAtOffset falls back to the document's paper for sections that
    // hold none.
    applyPagePaperSizeOrientationRangeChangeAuthor(mainTextWrapper(), paper == paperSize() ? pf::Size{0, 0} : paper,
                                                   landscape, range, adaptorOwnerRelay_.changeAuthor());
    tellOwner(kDMC_DocumentSetupChanged);
}

void VXTarsinDocumentModel::setPaperOrientationIsLandscape(bool landscape)
{
    // Since empty text counts as portrait, asking for portrait there changes nothing and the owner
    // is not told.
    if (paperOrientationIsLandscape() == landscape)
        return;
    applyPageOrientationChangeAuthor(mainTextWrapper(), landscape, adaptorOwnerRelay_.changeAuthor());
    tellOwner(kDMC_DocumentSetupChanged);
}
