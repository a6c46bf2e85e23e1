// The pane as the equation panel's client: Insert ▸ Equation…, a double
// click or Enter on an equation, and the panel's answers.

#include "window/aspect/VXDocumentAspect.h"

#include "attributes/styles/character/VXAppliedCharacterAttributes.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "structures/objects/VXInlineImage.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "window/fields/VXEquationPanel.h"

#include "pf/Number.h"

#include <algorithm>

// An equation enters the text as an inline image, so it can go wherever a picture can.
bool VXDocumentAspect::validateInsertEquation()
{
    return validateInsertPicture();
}

// Only opens the panel, seeded with the selected text; true means the panel was shown, not that
// anything was inserted. The document changes later, in insertEquationForEquationPanel.
bool VXDocumentAspect::performInsertEquation()
{
    VXTextEditor* editor = validateInsertEquation() ? currentTextEditor() : nullptr;
    if (!editor)
        return false;
    const pf::Range selected = editor->selectedRange();
    QString expression = editor->getStringOfRange(selected);
    // Object characters and paragraph ends are no TeX.
    expression.remove(QChar(0xFFFC));
    // A selection of "a", a paragraph end and "b" becomes "a b"; one holding just an inline object
    // ends up empty.
    expression.replace(QChar(u'\n'), QChar(u' '));
    expression = expression.trimmed();
    double fontSize = 12;
    if (VXString* text = editor->stringModel(); text && text->length() > 0) {
        // A caret after the last character has no attributes of its own: in a text of length 5,
        // location 5 is clamped to 4. The length check above keeps length - 1 from wrapping around
        // on an empty text, which stays at 12.
        const uint64_t at = std::min<uint64_t>(selected.location, text->length() - 1);
        pf::Ref<VXAppliedCharacterAttributes> applied =
            VXAppliedCharacterAttributes::appliedAttributesWithAttributes(text->attributesAtIndex(at));
        fontSize = pf::doubleValue(applied->mainFontSize(), 12.0);
    }
    // Forget any equation from an earlier edit, so that setEquationForEquationPanel can't replace
    // it while the panel is inserting.
    editedEquationLocation_ = nullptr;
    editedEquation_ = nullptr;
    VXEquationPanel::sharedPanel().showPanelForInsert(this, expression, fontSize);
    return true;
}

void VXDocumentAspect::editEquationAtLocation(const VXDocumentTextRange* location)
{
    if (!location || !editingEnabled() || !documentModel_)
        return;
    pf::Ref<pf::Object> object = documentModel_->inlineAtLocation(location);
    // The cast also gives null when there is no object at the location, so one test covers both
    // cases.
    auto* image = dynamic_cast<VXInlineImage*>(object.get());
    if (!image || !image->isEquation())
        return;
    // Location and object are kept together: the text may change while the panel is open, and the
    // object shows whether the location still holds the same equation.
    editedEquationLocation_ = pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(location));
    editedEquation_ = object;
    VXEquationPanel::sharedPanel().showPanelForEditingEquation(this, image);
}

void VXDocumentAspect::insertEquationForEquationPanel(VXInlineImage* equation)
{
    // Checked again because the panel answers later; the equation goes to the selection as it is
    // now, not as it was when the panel opened.
    VXTextEditor* editor = validateInsertEquation() ? currentTextEditor() : nullptr;
    if (!equation || !editor) {
        VXLog_imp(1, "%s can't insert image", __func__);
        return;
    }
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    // The document gets its own copy, separate from the panel's object.
    pf::Ref<VXGraphicObject> copy = equation->copyGraphicObject();
    editor->insertInlineGraphicObjectAtSelectionSelect(copy.get(), true);
}

void VXDocumentAspect::setEquationForEquationPanel(VXInlineImage* equation)
{
    // Moved to locals and cleared before any check, so each edit takes one answer, even a refused
    // one.
    pf::Ref<VXDocumentTextRange> at = editedEquationLocation_;
    pf::Ref<pf::Object> edited = editedEquation_;
    editedEquationLocation_ = nullptr;
    editedEquation_ = nullptr;
    if (!equation || !at || !documentModel_ || !editingEnabled())
        return;
    const VXInlineLocationType kind = at->inlineType();
    const bool inline_ = kind == kILT_InlineElement || kind == kILT_WrappableInline;
    // Only over the equation the panel opened with, where it still stands.
    if (!inline_ || documentModel_->inlineAtLocation(at.get()).get() != edited.get()) {
        VXLog_imp(1, "%s: the edited equation is no longer there", __func__);
        return;
    }
    // The owner hears of the action before the model changes, and only once nothing can refuse it.
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    documentModel_->replaceInlineGraphicObjectAtLocationWithGraphicObject(at.get(), equation->copyGraphicObject());
}
