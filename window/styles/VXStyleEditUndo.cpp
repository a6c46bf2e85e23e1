/*
 * Makes a style change undoable by a step that, when it runs, registers its own opposite, so that
 * one function serves undo and redo alike.
 */
#include "window/styles/VXStyleEditUndo.h"

#include "window/document/VXTarsinDocument.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/NotificationCenter.h"

namespace {

// The step that gives the style the values and registers the way back.
void registerStyleValuesStep(VXUndoManager* undoManager, const VXTarsinDocumentModel* target, const pf::Ref<VXStyle>& style,
                             const pf::Ref<VXStyle>& values)
{
    undoManager->willChange()->registerUndoWithTarget(target, [undoManager, target, style, values] {
        // The copy must come before applyStyle, which overwrites the values the opposite turn
        // needs. After an edit from A to B, undo copies B, applies A and registers B for redo.
        pf::Ref<VXStyle> current = style->copyStyle(false);
        style->applyStyle(values.get());
        registerStyleValuesStep(undoManager, target, style, current);
        pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, nullptr);
    });
}

} // namespace

void VXRegisterStyleEditUndo(VXTarsinDocument* document, VXStyle* style, const pf::Ref<VXStyle>& before)
{
    VXTarsinDocumentModel* model = document ? document->documentModel() : nullptr;
    // A session that left the values as they were, style IDs aside, adds no step.
    if (!model || !model->undoManager() || !style || !before || style->isDeeplyEqualIgnoreStyleIDs(before.get(), false))
        return;
    registerStyleValuesStep(model->undoManager(), model, pf::Ref<VXStyle>(style), before);
}
