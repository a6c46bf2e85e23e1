// The attribute facets of the sub-editors: which ones each editor gets (its
// own working facets, blockers that change nothing, or facets the pane's
// editor owns), and, for the facets the pane's editor owns, which text and
// range they change: a paragraph command given while a link's text is
// edited changes the paragraph that holds the link; a page command given
// in a header changes the page attributes of the main text at the page.

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "multipart-editing/adapters/VXAutotitleInlineEditorAdapter.h"
#include "multipart-editing/adapters/VXNewTableCellEditorAdapter.h"
#include "multipart-editing/adapters/VXRenderedInlineEditorAdapter.h"
#include "multipart-editing/adapters/VXTextBoxEditorAdapter.h"

#include "multipart-editing/tablecell/VXTableCellEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/attributes/VXAttributeFacetMaking.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/styles/list/VXListStyle.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "object-editing/editors/VXDocumentInlineElementModel.h"
#include "object-editing/editors/VXFloatingElementEditor.h"
#include "object-editing/editors/VXInlineElementEditor.h"
#include "table-editing/editor/VXTableEditor.h"
#include "text-editing/typing/VXTextEditor.h"

namespace {

// The test goes by the facet's kind, so a page facet answers alike whichever sub-editor it was
// installed on.
bool facetServicesIsPageFacet(const pf::Object* facet) { return VXAttributeFacetIsOfKind(facet, VXAttributeFacetKind::Page); }

// Section and page attributes are looked up in the main text even where paragraph and list facets
// go to the text that holds a link or an object. The two range and text methods below use this one
// test, so that a range is given in the text it belongs to.
bool facetServicesIsSectionOrPageFacet(const pf::Object* facet)
{
    return facetServicesIsPageFacet(facet) || VXAttributeFacetIsOfKind(facet, VXAttributeFacetKind::Section);
}

// A header's or footer's height is its page command's while it is edited.
bool facetServicesAsksHooterHeight(const VXDocumentPart* part, const pf::Object* facet)
{
    // A null part, which is what an empty current part gives, answers false, so callers need not
    // test it first.
    return part && part->isHooterType() && facetServicesIsPageFacet(facet);
}

// Character, paragraph and list facets of a text editor, each working and
// owned by `owner` (the editor itself, or the pane's editor), or a blocker.
void facetServicesInstallTextFacets(VXTextEditor* editor, VXAttributesEditorOwner* characterOwner,
                                    VXAttributesEditorOwner* textOwner, bool blockStyles)
{
    // The character facet takes an owner of its own: in a link's text the characters are the link
    // editor's, while paragraph and list belong to the text around it. The third argument makes
    // all three facets working ones; blocking styles is a separate choice passed on in the last.
    editor->setAttributeEditorForKey(VXMakeAttributeFacet(VXAttributeFacetKind::Character, characterOwner, true, blockStyles),
                                     VXCharacterAttributesEditorKey);
    editor->setAttributeEditorForKey(VXMakeAttributeFacet(VXAttributeFacetKind::Paragraph, textOwner, true, blockStyles),
                                     VXParagraphAttributesEditorKey);
    editor->setAttributeEditorForKey(VXMakeAttributeFacet(VXAttributeFacetKind::List, textOwner, true, blockStyles),
                                     VXListAttributesEditorKey);
}

} // namespace

// Bit 0 of the configuration mask decides between a working facet and a blocker: a mask of 3 gives
// 3 & 1 = 1 and a working facet, a mask of 2 gives 0 and a blocker.
pf::Ref<VXAttributesEditor> VXMultipartEditor::pageEditorImpWithOwner(VXAttributesEditorOwner* owner)
{
    return VXMakeAttributeFacet(VXAttributeFacetKind::Page, owner, (configurationMask_ & 1) != 0);
}

// Obeys the same bit as the page facet, so section and page are switched on or off together by the
// configuration.
pf::Ref<VXAttributesEditor> VXMultipartEditor::sectionEditorImpWithOwner(VXAttributesEditorOwner* owner)
{
    return VXMakeAttributeFacet(VXAttributeFacetKind::Section, owner, (configurationMask_ & 1) != 0);
}

// Passing true is a permission, not a guarantee: the configuration bit can still turn the facet
// into a blocker. Passing false gives a blocker whatever the configuration. Both keys are set on
// every call, so the method can be called again when an editor moves to another part. The owner is
// the multipart editor in all four cases, so the facets ask it for their text and range.
void VXMultipartEditor::setSectionAndPageFacets(VXTextEditor* editor, bool sectionWorks, bool pageWorks)
{
    editor->setAttributeEditorForKey(sectionWorks ? sectionEditorImpWithOwner(this)
                                                  : VXMakeAttributeFacet(VXAttributeFacetKind::Section, this, false),
                                     VXSectionAttributesEditorKey);
    editor->setAttributeEditorForKey(pageWorks ? pageEditorImpWithOwner(this)
                                               : VXMakeAttributeFacet(VXAttributeFacetKind::Page, this, false),
                                     VXPageAttributesEditorKey);
}

// The counterpart for object editors, which are not text editors and so cannot go through the
// method above. One flag serves both facets.
void VXMultipartEditor::setSectionAndPageFacetsOfObjectEditor(VXInlineElementEditor* editor, bool works)
{
    editor->setAttributeEditorForKey(works ? sectionEditorImpWithOwner(this)
                                           : VXMakeAttributeFacet(VXAttributeFacetKind::Section, this, false),
                                     VXSectionAttributesEditorKey);
    editor->setAttributeEditorForKey(works ? pageEditorImpWithOwner(this)
                                           : VXMakeAttributeFacet(VXAttributeFacetKind::Page, this, false),
                                     VXPageAttributesEditorKey);
}

// Gives the sub-editors their first set of facets. The sub-editors are used without a test, so
// they have to exist before this runs. Section and page facets of the cell, text box, citation and
// link editors are only a starting state: setFacetsForEnteredPart sets them again by the part
// entered.
void VXMultipartEditor::installFacets()
{
    // A floating element changes only its page range's page attributes.
    floatingElementEditor_->setAttributeEditorForKey(pageEditorImpWithOwner(this), VXPageAttributesEditorKey);
    // An object takes no character attributes; its paragraph is the text's.
    for (VXInlineElementEditor* object : {inlineEditor_.get(), wrappableInlineEditor_.get()}) {
        object->setAttributeEditorForKey(VXMakeAttributeFacet(VXAttributeFacetKind::Character, this, false),
                                         VXCharacterAttributesEditorKey);
        // Working, but owned by the multipart editor: an object has no paragraph of its own, so
        // stringModelForAttributesEditor has to supply the text around it, and
        // selectionRangeForAttributesEditor the place.
        object->setAttributeEditorForKey(VXMakeAttributeFacet(VXAttributeFacetKind::Paragraph, this, true),
                                         VXParagraphAttributesEditorKey);
        object->setAttributeEditorForKey(VXMakeAttributeFacet(VXAttributeFacetKind::List, this, true), VXListAttributesEditorKey);
        setSectionAndPageFacetsOfObjectEditor(object, true);
    }
    // The main text owns all five of its facets, so they ask it directly for text and range, not
    // the methods further down. Its section and page facets still obey the configuration bit.
    VXTextEditor* main = mainFlowEditor_.get();
    facetServicesInstallTextFacets(main, main, main, false);
    main->setAttributeEditorForKey(sectionEditorImpWithOwner(main), VXSectionAttributesEditorKey);
    main->setAttributeEditorForKey(pageEditorImpWithOwner(main), VXPageAttributesEditorKey);

    facetServicesInstallTextFacets(hooterEditor_.get(), hooterEditor_.get(), hooterEditor_.get(), false);
    // A header or footer belongs to a page, not to a place in a section, so the section facet is a
    // blocker. Its page facet is owned by the multipart editor, which directs the change to the
    // main text.
    setSectionAndPageFacets(hooterEditor_.get(), false, true);
    facetServicesInstallTextFacets(noteEditor_.get(), noteEditor_.get(), noteEditor_.get(), false);
    setSectionAndPageFacets(noteEditor_.get(), false, false);
    // These two edit whole paragraphs of their own, so they own the text facets themselves;
    // section and page lie outside them and go through the multipart editor.
    for (VXTextEditor* own : {static_cast<VXTextEditor*>(tableCellEditor_.get()), textBoxEditor_.get()}) {
        facetServicesInstallTextFacets(own, own, own, false);
        setSectionAndPageFacets(own, true, true);
    }
    // The paragraphs of a citation's or link's text are those of the text
    // that holds it.
    for (VXTextEditor* inlineText : {autotitleEditor_.get(), citationEditor_.get(), hyperlinkEditor_.get()}) {
        // Two different owners here: the characters stay with the inline text's editor, paragraph
        // and list go to the multipart editor.
        facetServicesInstallTextFacets(inlineText, inlineText, this, false);
        setSectionAndPageFacets(inlineText, true, true);
    }
    // A comment takes attributes but no styles.
    facetServicesInstallTextFacets(annotationEditor_.get(), annotationEditor_.get(), annotationEditor_.get(), true);
    // Has to follow the installation above, since it looks up the list facet that was just set
    // under this key.
    VXSetPlaceholderListStyleOfListFacet(annotationEditor_->attributesEditorForKey(VXListAttributesEditorKey),
                                         VXListStyle::annotationListStyle());
    setSectionAndPageFacets(annotationEditor_.get(), false, false);
}

// One cell, text box, citation or link editor serves every part it can appear in, so what it may
// change depends on the part entered last. Editors not named here keep the facets from
// installFacets.
void VXMultipartEditor::setFacetsForEnteredPart(VXTextEditor* editor, const VXDocumentPart* part)
{
    // With no editor or no part the facets stay as they are.
    if (!editor || !part)
        return;
    if (editor == tableCellEditor_.get()) {
        // A cell of a note changes no section or page; of a header or
        // footer, the page only; of any other part, what it had.
        if (part->isMainColumn())
            setSectionAndPageFacets(editor, true, true);
        else if (part->isNoteType())
            setSectionAndPageFacets(editor, false, false);
        else if (part->isHooterType())
            setSectionAndPageFacets(editor, false, true);
        return;
    }
    // Unlike cells, these have no case that keeps the former state: any part but the main column
    // blocks both facets. A link in a header therefore gets a page blocker, while a table cell in
    // the same header keeps its page facet.
    if (editor == textBoxEditor_.get() || editor == citationEditor_.get() || editor == hyperlinkEditor_.get())
        setSectionAndPageFacets(editor, part->isMainColumn(), part->isMainColumn());
}

// ---- VXAttributesEditorOwner ----

VXString* VXMultipartEditor::stringModelForAttributesEditor(pf::Object* facet, bool willEdit)
{
    // The owner hears of the edit before anything else is looked at, so it is told even when null
    // is returned afterwards.
    if (willEdit && owner_)
        owner_->willPerformEditForMultipartEditor(this);
    if (!documentEditor_)
        return nullptr;
    VXString* main = documentEditor_->mainTextWrapper();
    pf::Ref<VXDocumentPart> part = currentPart();
    // Tested before the kind of editor, because a table cell inside a header is also current in a
    // header part, and its page facet must reach the main text by way of the write-back.
    if (part && part->isHooterType() && facetServicesIsPageFacet(facet)) {
        // Page attributes live in the main text: the copy goes back first.
        if (willEdit)
            documentEditor_->applyHooterChanges();
        return main;
    }
    // No test of the facet is needed: whichever facet asks here, its place is given as an offset
    // of the main text, be it a table, a text box or an autotitle.
    if (currentTableEditor_ || currentEditor_ == tableCellEditor_.get() || currentEditor_ == textBoxEditor_.get() ||
        currentEditor_ == autotitleEditor_.get())
        return main;
    // For a link or citation the facets part ways: section and page go to the main text, paragraph
    // and list to the string that holds the element.
    if (VXRenderedInlineEditorAdapter* adapter = currentRenderedInlineAdapter())
        return facetServicesIsSectionOrPageFacet(facet) ? main : adapter->containingString();
    // Other facets of a floating element fall through to the cases below.
    if (floatingElementCurrent_ && facetServicesIsPageFacet(facet))
        return main;
    if (currentInlineEditor_ && inlineAdaptor_) {
        if (facetServicesIsSectionOrPageFacet(facet))
            return main;
        // The text around the object: its part's, or its cell's.
        VXDocumentTextRange* at = inlineAdaptor_->location();
        if (at->inTableCell())
            return nullptr;
        // The member keeps the wrapper alive after the return, since callers get a bare pointer.
        // The next call that comes this way replaces it, so the pointer should not be kept across
        // calls.
        facetWrapper_ = documentEditor_->textWrapperForDocumentPartUnsafeTemp(currentPart().get(), false);
        return facetWrapper_.get();
    }
    return nullptr;
}

// Gives the place to change in the text chosen by stringModelForAttributesEditor. Most answers
// have length 0: they name a position, and the paragraph, section or page around it is what
// changes.
pf::Range VXMultipartEditor::selectionRangeForAttributesEditor(pf::Object* facet)
{
    // The page range's start stands for the header, because offsets inside the header's own text
    // mean nothing in the main text.
    pf::Ref<VXDocumentPart> part = currentPart();
    if (part && part->isHooterType() && facetServicesIsPageFacet(facet))
        return pf::makeRange(part->pageRangeStart(), 0);
    // Tested before the table editor, so an edited cell answers with the range of its table.
    // Without a current part the main column is assumed.
    if (currentEditor_ == tableCellEditor_.get() && tableCellEditorAdapter_) {
        VXDocumentTextRange* cell = tableCellEditorAdapter_->tableCellLocation();
        return tableRangeForOffsetDocumentPart(cell->tableOffset(), part ? part.get() : VXDocumentPart::mainColumnPart().get());
    }
    if (currentTableEditor_ && currentTableEditor_->tableRange())
        return pf::makeRange(currentTableEditor_->tableRange()->fineOffset(), 0);
    if (currentEditor_ == autotitleEditor_.get() && autotitleAdapter_)
        return pf::makeRange(autotitleAdapter_->autotitleOffset(), 0);
    // The two ranges count in different strings: the parent range goes with the main text, the
    // element range with the containing string. Swapping them would change the wrong place.
    if (VXRenderedInlineEditorAdapter* adapter = currentRenderedInlineAdapter())
        return facetServicesIsSectionOrPageFacet(facet) ? adapter->parentStringRange() : adapter->elementRange();
    if (currentEditor_ == textBoxEditor_.get() && textBoxAdapter_)
        return pf::makeRange(textBoxAdapter_->textBoxLocation()->rootOffset(), 0);
    if (floatingElementCurrent_ && facetServicesIsPageFacet(facet))
        return pf::makeRange(floatingElementEditor_->pageRangeStart(), 0);
    // The root offset is the object's place in the main text. For paragraph and list the location
    // first steps out of the object, which gives the offset in the text around it.
    if (currentInlineEditor_ && inlineAdaptor_) {
        VXDocumentTextRange* at = inlineAdaptor_->location();
        return facetServicesIsSectionOrPageFacet(facet) ? pf::makeRange(at->rootOffset(), 0)
                                                        : pf::makeRange(at->locationBySteppingOutOfInline()->fineOffset(), 0);
    }
    // Nothing selected that a facet could change; callers must check for NotFound before using the
    // location.
    return pf::makeRange(pf::NotFound, 0);
}

void VXMultipartEditor::adjustStatusForAttributeEditor(pf::Object*)
{
    // The text editor comes first; the table editor is asked only when no text editor is current.
    if (currentEditor_)
        currentEditor_->triggerStatusAdjust();
    else if (currentTableEditor_)
        currentTableEditor_->triggerStatusAdjust();
}

void VXMultipartEditor::clearTypingSequanceForAttributesEditor(pf::Object*)
{
    if (currentEditor_)
        currentEditor_->clearTypingSequance();
}

void VXMultipartEditor::scrollToSelectionForAttributesEditor(pf::Object*)
{
    if (currentEditor_)
        currentEditor_->triggerScrollToSelection(1);
}

void VXMultipartEditor::leaveUndoManagerOpenForAttributesEditor(pf::Object*)
{
    // Without an owner, or when the owner has no undo manager, there is nothing to leave open.
    if (VXUndoManager* undo = owner_ ? owner_->undoManagerForMultipartEditor(this) : nullptr)
        undo->leaveOpen();
}

const VXAutotitleConfiguration* VXMultipartEditor::autotitleConfigurationForEditor(pf::Object*)
{
    return owner_ ? owner_->autotitleConfigurationForMultipartEditor(this) : nullptr;
}

VXDocumentStyleEnvironment* VXMultipartEditor::styleEnvironmentForAttributesEditor(pf::Object*)
{
    return owner_ ? owner_->styleEnvironmentForMultipartEditor(this) : nullptr;
}

VXEditUIProvider* VXMultipartEditor::editUIProviderForAttributesEditor(pf::Object*)
{
    return owner_ ? owner_->editUIProviderForMultipartEditor(this) : nullptr;
}

VXEditUIProvider* VXMultipartEditor::editUIProviderForTextEditor(VXTextEditor*)
{
    return owner_ ? owner_->editUIProviderForMultipartEditor(this) : nullptr;
}

bool VXMultipartEditor::editingEnabledForAttributesEditor(pf::Object*)
{
    // With no owner to forbid it, editing is allowed. The lookups above answer null in that case
    // instead.
    return !owner_ || owner_->editingEnabledForMultipartEditor(this);
}

bool VXMultipartEditor::markerEditingEnabledForAttributesEditor(pf::Object*)
{
    return !owner_ || owner_->markerEditingEnabledForMultipartEditor(this);
}

void VXMultipartEditor::showLockedStyleSetAlertForAttributesEditor(pf::Object*)
{
    if (owner_)
        owner_->showLockedStyleSetAlertForMultipartEditor(this);
}

bool VXMultipartEditor::editStyleForAttributesEditor(VXStyle* style, pf::Object*)
{
    // False means that the style was not edited here, either because the owner declined or because
    // there is none.
    return owner_ && owner_->editStyleForMultipartEditor(style, this);
}

pf::Ref<VXTextFrameAccessorProvider> VXMultipartEditor::textFrameAccessorProviderForAttributesEditor(pf::Object*)
{
    pf::Ref<VXDocumentTextRange> at = currentDocumentTextRange();
    if (!at || !owner_)
        return nullptr;
    // Inside an autotitle, citation, inline element or link the frames are
    // those of the text around it.
    const VXInlineLocationType type = at->inlineType();
    // The comparison relies on the order of the enumeration: a new inline type placed between
    // these two would be stepped out of as well.
    if (type >= kILT_Autotitle && type <= kILT_Hyperlink)
        at = at->locationBySteppingOutOfInline();
    return owner_->textFrameAccessorProviderForLocationForMultipartEditor(at.get(), this);
}

void VXMultipartEditor::beepForAttributesEditor(pf::Object*)
{
    if (owner_)
        owner_->beepForMultipartEditor(this);
}

// Leaves a header or footer that a page change has made invalid. It acts only for a page facet
// while a header or footer is edited, and only when the owner no longer accepts the current
// location.
void VXMultipartEditor::checkAndAbortDangelingHooterEditor(pf::Object* facet)
{
    pf::Ref<VXDocumentPart> part = currentPart();
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!part || !part->isHooterType() || !facetServicesIsPageFacet(facet) || !owner_ || !current ||
        owner_->validateDocumentTextRangeForMultipartEditor(current.get(), this))
        return;
    // A page change removed the header or footer being edited.
    documentEditor_->applyHooterChanges();
    // Comes after the write-back, while the header is still the current part. Offset 0 with length
    // 0 exists even in an empty main text.
    selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(0, 0)).get(), 1);
}

void VXMultipartEditor::flushHooterChangesForAttributesEditor(pf::Object*)
{
    if (documentEditor_)
        documentEditor_->applyHooterChanges();
}

// The edited copy holds the height until it is written back.
QString VXMultipartEditor::hooterHeightKeyForEditor(pf::Object* facet)
{
    // The part is held for the whole method because the key is built from its page type and from
    // whether it is a header. Any other part or facet gets an empty key.
    pf::Ref<VXDocumentPart> part = currentPart();
    if (!documentEditor_ || !facetServicesAsksHooterHeight(part.get(), facet))
        return QString();
    return hooterHeightOverrideKeyForPageTypeHeader(part->pageType(), part->type() == kDP_Header);
}

double VXMultipartEditor::hooterHeightOverrideValueForEditor(pf::Object* facet)
{
    // Returns 0 as well when the facet or part has no such height, so a 0 alone does not tell the
    // two cases apart.
    return documentEditor_ && facetServicesAsksHooterHeight(currentPart().get(), facet)
               ? documentEditor_->hooterOverrideHeight()
               : 0;
}

void VXMultipartEditor::setHooterHeightOverrideValueAutoHeightForEditor(double value, bool autoHeight, pf::Object* facet)
{
    // Goes to the edited copy, not to the page attributes; for other facets and parts the call
    // does nothing.
    if (documentEditor_ && facetServicesAsksHooterHeight(currentPart().get(), facet))
        documentEditor_->setHooterOverrideHeightAutoHeight(value, autoHeight);
}
