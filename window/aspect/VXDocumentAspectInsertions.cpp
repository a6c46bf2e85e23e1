// Insert ▸ Table of Contents, Text Box, Section from Selection and Convert
// Text to Table: each goes in at the selection of the pane's current text
// editor as one step of the undo history.

#include "window/aspect/VXDocumentAspect.h"

#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/table/VXTableTemplate.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/interface/VXLocalization.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "rendering/page/VXTextShowingPage.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXTextBox.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"
#include "window/pages/VXPageView.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"

namespace {

constexpr double NewTextBoxWidth = 200;
constexpr double NewTextBoxHeight = 120;

// A range of the main text, wherever its caret stands in it.
bool inMainText(const VXDocumentTextRange* range)
{
    const VXDocumentPart* part = range ? range->documentPart() : nullptr;
    return range && range->inlineType() == kILT_None && !range->inTableCell()
           && (!part || part->type() == kDP_MainColumn);
}

QString optionString(const pf::Dictionary* options, const QString& key)
{
    auto* value = options ? dynamic_cast<const pf::String*>(options->objectForKey(key)) : nullptr;
    return value ? value->value() : QString();
}

} // namespace

// ---- contents ----

bool VXDocumentAspect::validateInsertTableOfContents()
{
    VXMultipartEditor* editor = multipartEditor();
    return editor && editingEnabled() && editor->isEditingMainFlow();
}

bool VXDocumentAspect::performInsertTableOfContents()
{
    if (!validateInsertTableOfContents())
        return false;
    VXMultipartEditor* editor = multipartEditor();
    VXTextEditor* text = editor->currentEditor();
    pf::Ref<VXDocumentTextRange> current = editor->currentDocumentTextRange();
    if (!current || !current->isPlain() || !text) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    // What is selected goes, even when no contents can be made.
    if (current->length() > 0) {
        text->deleteTextAtSelectionForwardSmartAtomic(false, false, true);
        current = editor->currentDocumentTextRange();
    }
    if (current && documentModel_->insertTOCAtLocation(current.get()))
        return true;
    pf::ui::Alert alert;
    alert.messageText = VXLocalizedString("Can't create Table of Contents");
    alert.informativeText = VXLocalizedString(
        "There are no Auto-titles in this document checked to include in the TOC. A Table of Contents will not be created.");
    alert.buttons = {VXLocalizedString("OK")};
    alert.runModal(documentView_ ? documentView_->window() : nullptr);
    return false;
}

// ---- text boxes ----

bool VXDocumentAspect::validateInsertTextBox()
{
    VXMultipartEditor* editor = multipartEditor();
    // Where no box can go in at the caret, one floats on the page.
    return editor && editor->currentDocumentTextRange() && editingEnabled();
}

bool VXDocumentAspect::performInsertTextBox()
{
    if (!validateInsertTextBox())
        return false;
    VXMultipartEditor* editor = multipartEditor();
    VXTextEditor* text = editor->currentEditor();
    pf::Ref<VXDocumentTextRange> current = editor->currentDocumentTextRange();
    // The box's one paragraph takes the character and paragraph styles of
    // the caret, the page and section attributes left out.
    pf::Ref<pf::MutableDictionary> attributes = pf::MutableDictionary::create();
    if (text)
        if (const pf::Dictionary* style = text->nullStyle())
            attributes->addEntriesFromDictionary(style);
    const QString placeholder = VXLocalizedString("Enter your text here") + QChar(0x0003);
    pf::Ref<pf::AttributedString> boxText = pf::AttributedString::create(placeholder, pf::Ref<pf::Dictionary>(attributes.get()));
    pf::Ref<VXTextBox> box = VXTextBox::initWithTextFrameSize(boxText.get(), {NewTextBoxWidth, NewTextBoxHeight});
    const pf::Range typedOver = pf::makeRange(0, placeholder.size() - 1);
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);

    // On the main text's caret, in a floating element or on an inline one,
    // the box floats; elsewhere it goes in at the caret where it can.
    const VXDocumentPart* part = current ? current->documentPart() : nullptr;
    const bool floats = inMainText(current.get()) || (part && part->type() == kDP_FloatingElement)
                        || (current && (current->inlineType() == kILT_InlineElement
                                        || current->inlineType() == kILT_WrappableInline))
                        || !editor->canInsertTextBox();
    if (floats && documentView_) {
        // Floating, centred on the page shown.
        VXPageView* page = documentView_->pageViewIfMade(documentView_->getVisiblePageIndex());
        const VXTextShowingPage* shown = page ? static_cast<const VXPageView*>(page)->documentPageRendering() : nullptr;
        if (shown) {
            // Adding the element lays the page out again: what the page
            // tells is read before.
            const pf::Rect bounds = shown->textPageBounds();
            const uint64_t rangeStart = shown->textPageRangeStart();
            const uint64_t indexInRange = shown->textPageIndexInPageRange();
            const pf::Point origin{(bounds.size.width - NewTextBoxWidth) / 2, (bounds.size.height - NewTextBoxHeight) / 2};
            const QString identification = VXFloatingElement::generateUniqueElementID();
            documentModel_->addFloatingElementPageRangeStart(
                VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(box, identification,
                                                                                             indexInRange, origin),
                rangeStart);
            pf::Ref<VXDocumentPart> part =
                VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(rangeStart, identification);
            pf::Ref<VXDocumentTextRange> inside =
                VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(0, 0))
                    ->locationByMakingInline(kILT_TextBox)
                    ->documentTextRangeBySettingFineRange(typedOver);
            if (editorController_)
                editorController_->selectDocumentTextRangeScrollMakeFirstResponder(inside.get(), 1, true);
            return true;
        }
    }
    if (!text || !editor->canInsertTextBox())
        return false;
    text->insertInlineGraphicObjectAtSelectionSelect(box.get(), true);
    return true;
}

// ---- sections ----

bool VXDocumentAspect::validateMakeSectionFromSelection()
{
    VXMultipartEditor* editor = multipartEditor();
    return editor && editingEnabled() && editor->canMakeSectionFromSelection();
}

bool VXDocumentAspect::performMakeSectionFromSelection()
{
    if (!validateMakeSectionFromSelection())
        return false;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    multipartEditor()->currentEditor()->makeSectionFromSelection();
    return true;
}

// ---- tables from text ----

bool VXDocumentAspect::validateTextToTable()
{
    VXTextEditor* editor = currentTextEditor();
    return validateInsertTable() && editor && editor->canCut() && multipartEditor()->canInsertTable();
}

bool VXDocumentAspect::performTextToTable()
{
    if (!validateTextToTable())
        return false;
    // The style and template of the document's default table options; a
    // name the style set no longer holds falls back to its default style
    // and that style's first template.
    VXStyleSetStyleArray* tableStyles = documentModel_->styleEnvironment()->styleSet()->tableStylesArray();
    const pf::Dictionary* options = documentModel_->defaultTableOptions();
    auto* style = dynamic_cast<VXTableStyle*>(tableStyles->styleWithName(optionString(options, kDefaultTableStyleKey)));
    const bool named = style != nullptr;
    if (!style)
        style = dynamic_cast<VXTableStyle*>(tableStyles->defaultStyle());
    pf::Array* templates = style ? style->templates() : nullptr;
    VXTableTemplate* chosen = nullptr;
    const QString templateName = named ? optionString(options, kDefaultTableTemplateKey) : QString();
    for (size_t i = 0; templates && i < templates->count() && !chosen; ++i)
        if (auto* each = pf::as<VXTableTemplate>(templates->objectAtIndex(i)); each && each->name() == templateName)
            chosen = each;
    if (!chosen && templates && templates->count() > 0)
        chosen = pf::as<VXTableTemplate>(templates->objectAtIndex(0));
    if (!style || !chosen)
        return false;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    currentTextEditor()->makeTableFromSelectionWithStyleTemplate(style, chosen);
    return true;
}
