// What the editor gives its attribute facets: its own state (selection,
// typing attributes, triggers, typing sequence) and the owner's services,
// and the key equivalents offered to the facets in turn.

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/typing/VXTextEditor.h"

#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"

// A facet that is about to change the text passes willEdit, and the owner hears of the edit before
// the facet gets the string. Outside of working_ the facet gets null and must do without a model.
VXString* VXTextEditor::stringModelForAttributesEditor(pf::Object*, bool willEdit)
{
    if (!working_)
        return nullptr;
    if (willEdit && owner_)
        owner_->willPerformEditForTextEditor(this);
    return stringModel();
}

// Passes the request on to the undo manager of this editor; without one there is nothing to leave
// open.
void VXTextEditor::leaveUndoManagerOpenForAttributesEditor(pf::Object*)
{
    if (VXUndoManager* undo = undoManager())
        undo->leaveOpen();
}

// False tells the facet that the style was not applied as a heading, which is also the answer when
// there is no owner.
bool VXTextEditor::applyParagraphStyleAsHeadingForAttributesEditor(pf::Object* style, pf::Object*)
{
    return owner_ && owner_->applyParagraphStyleAsHeadingForTextEditor(this, style);
}

const VXAutotitleConfiguration* VXTextEditor::autotitleConfigurationForEditor(pf::Object*)
{
    return owner_ ? owner_->autotitleConfigurationForTextEditor(this) : nullptr;
}

// May be null, as there is no environment without an owner;
// insertNoteFromStreamInitialTextDirection allows for the same case.
VXDocumentStyleEnvironment* VXTextEditor::styleEnvironmentForAttributesEditor(pf::Object*)
{
    return owner_ ? owner_->styleEnvironmentForTextEditor(this) : nullptr;
}

VXEditUIProvider* VXTextEditor::editUIProviderForAttributesEditor(pf::Object*)
{
    return owner_ ? owner_->editUIProviderForTextEditor(this) : nullptr;
}

// With no owner to ask, editing counts as disabled, and so does marker editing below.
bool VXTextEditor::editingEnabledForAttributesEditor(pf::Object*)
{
    return owner_ && owner_->editingEnabledForTextEditor(this);
}

bool VXTextEditor::markerEditingEnabledForAttributesEditor(pf::Object*)
{
    return owner_ && owner_->markerEditingEnabledForTextEditor(this);
}

void VXTextEditor::showLockedStyleSetAlertForAttributesEditor(pf::Object*)
{
    if (owner_)
        owner_->showLockedStyleSetAlertForTextEditor(this);
}

bool VXTextEditor::editStyleForAttributesEditor(VXStyle* style, pf::Object*)
{
    return owner_ && owner_->editStyleForTextEditor(style, this);
}

// Unlike the other services this one logs a call made while not working, as no text frames are
// offered then. The caller has to cope with null in either case.
pf::Ref<VXTextFrameAccessorProvider> VXTextEditor::textFrameAccessorProviderForAttributesEditor(pf::Object*)
{
    if (!working_) {
        VXLog_imp(1, "%s called while not working", "-[VXTextEditor textFrameAccessorProviderForAttributesEditor:]");
        return nullptr;
    }
    return owner_ ? owner_->textFrameAccessorProviderForTextEditor(this) : nullptr;
}

void VXTextEditor::beepForAttributesEditor(pf::Object*)
{
    if (owner_)
        owner_->beepForTextEditor(this);
}

// Asks the facets one by one and stops at the first that takes the key. The map is sorted, so when
// two facets would take the same key, the one with the smaller name wins. False means that no
// facet wanted it.
bool VXTextEditor::performKeyEquivalent(const VXKeyEquivalentEvent& event)
{
    // A copy: a facet may replace the table while it handles the key.
    const std::map<QString, pf::Ref<VXAttributesEditor>> facets = attributeEditors_;
    // The Refs in the copy also keep each facet alive until the loop ends, even if its entry has
    // been dropped from attributeEditors_ meanwhile.
    for (const auto& [key, facet] : facets)
        if (facet->performKeyEquivalent(event))
            return true;
    return false;
}
