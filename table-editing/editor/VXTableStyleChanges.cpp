/*
 * Changes a shared table style, or the list of styles in a style set, and records with the undo
 * manager how to reverse the change. The recorded step calls back into these same functions, which
 * record the opposite in turn, so redo needs no code of its own. Without an undo manager the
 * change is made and nothing is recorded.
 */
#include "table-editing/editor/VXTableStyleChanges.h"

#include "foundation/undo/VXUndoManager.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"

void VXSetTableStyleAttributesUndoably(VXUndoManager* undoManager, const pf::Ref<VXTableStyle>& style,
                                       const pf::Ref<pf::Dictionary>& attributes,
                                       const pf::Ref<pf::Dictionary>& inverse)
{
    if (!style)
        return;
    if (undoManager)
        undoManager->willChange()->registerUndoWithTarget(style.get(), [undoManager, style, attributes, inverse] {
            // The two dictionaries swap places, so the undo run records `attributes` as its own
            // way back.
            VXSetTableStyleAttributesUndoably(undoManager, style, inverse, attributes);
        });
    style->setAttributes(attributes.get());
}

void VXApplyTableStyleUndoably(VXUndoManager* undoManager, const pf::Ref<VXTableStyle>& style,
                               const pf::Ref<VXTableStyle>& source)
{
    if (!style || !source)
        return;
    // The copy has to be taken before applyStyle overwrites the style. A step is recorded only
    // when the style was applied and the copy exists.
    pf::Ref<VXTableStyle> before = pf::dynamicCast<VXTableStyle>(style->copyStyle(false));
    if (!style->applyStyle(source.get()) || !before)
        return;
    if (undoManager)
        undoManager->willChange()->registerUndoWithTarget(style.get(), [undoManager, style, before] {
            VXApplyTableStyleUndoably(undoManager, style, before);
        });
}

namespace {

void tableStyleChangesRemoveUndoably(VXUndoManager* undoManager, VXStyleSet* set, const pf::Ref<VXTableStyle>& style);

void tableStyleChangesAdd(VXUndoManager* undoManager, VXStyleSet* set, const pf::Ref<VXTableStyle>& style)
{
    if (undoManager)
        undoManager->willChange()->registerUndoWithTarget(style.get(), [undoManager, set, style] {
            // The step holds a reference to the style but only a plain pointer to the set, which
            // must outlive the step.
            tableStyleChangesRemoveUndoably(undoManager, set, style);
        });
    set->startModification();
    set->tableStylesArray()->addStyle(style.get());
    set->endModification();
}

// Looks the style up by pointer when it runs, as its index may have changed since it was added. A
// style no longer in the set changes nothing and records nothing.
void tableStyleChangesRemoveUndoably(VXUndoManager* undoManager, VXStyleSet* set, const pf::Ref<VXTableStyle>& style)
{
    VXStyleSetStyleArray* styles = set->tableStylesArray();
    for (size_t index = 0; index < styles->count(); ++index) {
        if (styles->styleAtIndex(index) != style.get())
            continue;
        if (undoManager)
            undoManager->willChange()->registerUndoWithTarget(style.get(), [undoManager, set, style] {
                tableStyleChangesAdd(undoManager, set, style);
            });
        set->startModification();
        styles->deleteStyleAtIndex(index);
        set->endModification();
        return;
    }
}

} // namespace

void VXAddTableStyleToStyleSetUndoably(VXUndoManager* undoManager, VXStyleSet* set, const pf::Ref<VXTableStyle>& style)
{
    if (!set || !style || !set->tableStylesArray() || set->tableStylesArray()->containsStyle(style.get()))
        return;
    tableStyleChangesAdd(undoManager, set, style);
}
