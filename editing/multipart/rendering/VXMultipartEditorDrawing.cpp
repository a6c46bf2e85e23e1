// The pages ask the pane's editor to draw around each box of text; only the
// editor of the part being edited has a selection to draw. A selected
// picture, equation or text box draws its handles and offers their pointer
// zones through its own editor, a table selected as an object through what
// the table object editor shows of it.

#include "editing/multipart/editor/VXMultipartEditor.h"

// Only the current editor is asked in the background pass. The inline, floating and table object
// editors that join the foreground pass have no branch here, so whatever they show is drawn over
// the text and not behind it.
void VXMultipartEditor::drawBackgroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object,
                                                                                    pf::GraphicsContext* context,
                                                                                    uint32_t renderOptions,
                                                                                    const VXDocumentTextRange* range)
{
    if (currentEditor_)
        currentEditor_->drawBackgroundForObjectContextRenderOptionsDocumentTextRange(object, context, renderOptions,
                                                                                    range);
}

// The four tests are independent, not alternatives: an inline or floating object may be current
// beside a text editor, and each then draws in this order, a later one over an earlier one.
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
    // An existing floating editor is not enough; the flag must also say that the floating element
    // is current, or handles would show for an element no longer selected.
    if (floatingElementCurrent_ && floatingElementEditor_)
        floatingElementEditor_->drawForegroundForObjectContextRenderOptionsDocumentTextRange(object, context,
                                                                                            renderOptions, range);
    // The first test matters: with no table at all both pointers could be null and compare equal.
    // The presentation is used without a test of its own, so it has to exist whenever the table
    // object editor is the current table editor.
    if (currentTableEditor_ && currentTableEditor_ == tableObjectEditor_.editor)
        tableObjectPresentation_->drawForegroundForObjectContextRenderOptionsDocumentTextRange(object, context,
                                                                                              renderOptions, range);
}

// Repeats the conditions of the foreground pass so that pointer zones exist just where handles are
// drawn; a change to one belongs in the other. Each editor adds to the same array.
void VXMultipartEditor::addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                                    pf::Point translation)
{
    if (currentEditor_)
        currentEditor_->addViewFeatureZonesForObjectViewTranslation(zones, object, translation);
    if (currentInlineEditor_)
        currentInlineEditor_->addViewFeatureZonesForObjectViewTranslation(zones, object, translation);
    if (floatingElementCurrent_ && floatingElementEditor_)
        floatingElementEditor_->addViewFeatureZonesForObjectViewTranslation(zones, object, translation);
    if (currentTableEditor_ && currentTableEditor_ == tableObjectEditor_.editor)
        tableObjectPresentation_->addViewFeatureZonesForObjectViewTranslation(zones, object, translation);
}
