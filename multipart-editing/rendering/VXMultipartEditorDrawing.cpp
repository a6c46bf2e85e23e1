// The pages ask the pane's editor to draw around each box of text and behind
// each table cell; only the editor of the part being edited has a selection
// to draw. A selected picture, equation or text box draws its handles and
// offers their pointer zones through its own editor; selected table cells
// are tinted, and a table selected as an object shows its handles, through
// what the current table editor shows of its selection.

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "object-editing/editors/VXFloatingElementEditor.h"
#include "object-editing/editors/VXInlineElementEditor.h"
#include "object-editing/tables/VXTableEditorPresentation.h"
#include "text-editing/typing/VXTextEditor.h"
#include "pf/GraphicsContext.h"

void VXMultipartEditor::drawBackgroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object,
                                                                                    pf::GraphicsContext* context,
                                                                                    uint32_t renderOptions,
                                                                                    const VXDocumentTextRange* range)
{
    if (currentEditor_)
        currentEditor_->drawBackgroundForObjectContextRenderOptionsDocumentTextRange(object, context, renderOptions,
                                                                                    range);
    if (VXTableEditorPresentation* table = currentTablePresentation())
        table->drawBackgroundForObjectContextRenderOptionsDocumentTextRange(object, context, renderOptions, range);
}

void VXMultipartEditor::drawForegroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object,
                                                                                    pf::GraphicsContext* context,
                                                                                    uint32_t renderOptions,
                                                                                    const VXDocumentTextRange* range)
{
    if (currentEditor_)
        currentEditor_->drawForegroundForObjectContextRenderOptionsDocumentTextRange(object, context, renderOptions,
                                                                                    range);
    if (currentInlineEditor_)
        currentInlineEditor_->drawForegroundForObjectContextRenderOptionsDocumentTextRange(object, context,
                                                                                          renderOptions, range);
    if (floatingElementCurrent_ && floatingElementEditor_)
        floatingElementEditor_->drawForegroundForObjectContextRenderOptionsDocumentTextRange(object, context,
                                                                                            renderOptions, range);
    if (VXTableEditorPresentation* table = currentTablePresentation())
        table->drawForegroundForObjectContextRenderOptionsDocumentTextRange(object, context, renderOptions, range);
}

void VXMultipartEditor::addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                                    pf::Point translation)
{
    if (currentEditor_)
        currentEditor_->addViewFeatureZonesForObjectViewTranslation(zones, object, translation);
    if (currentInlineEditor_)
        currentInlineEditor_->addViewFeatureZonesForObjectViewTranslation(zones, object, translation);
    if (floatingElementCurrent_ && floatingElementEditor_)
        floatingElementEditor_->addViewFeatureZonesForObjectViewTranslation(zones, object, translation);
    if (VXTableEditorPresentation* table = currentTablePresentation())
        table->addViewFeatureZonesForObjectViewTranslation(zones, object, translation);
}
