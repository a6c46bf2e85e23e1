/*
 * Keeps a list of open style editors, at most one found per style, and runs them so that a saved
 * change can be undone. An editor enters the list when it is first asked for and leaves it when it
 * reports that it is done.
 */
#include "window/styles/VXStyleManagerEditors.h"

#include "window/document/VXTarsinDocument.h"
#include "window/styles/VXModalStyleEditor.h"
#include "window/styles/VXStyleEditUndo.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"

#include "pf/NotificationCenter.h"

#include <algorithm>

VXStyleManagerEditors::~VXStyleManagerEditors() = default;

VXModalStyleEditor* VXStyleManagerEditors::styleEditorForStyle(VXStyle* style, VXStyleSet* styleSet, bool create)
{
    // Matches by the address of the original style, not by its values, so two styles with equal
    // values get separate editors.
    auto found = std::find_if(styleEditors_.begin(), styleEditors_.end(),
                              [style](const auto& editor) { return editor->originalStyle() == style; });
    if (found != styleEditors_.end())
        return found->get();
    if (!create || !style)
        return nullptr;
    styleEditors_.push_back(makeStyleEditor(style, styleSet));
    return styleEditors_.back().get();
}

// The returned reference is the caller's own hold, so the editor outlives its removal from the
// list.
pf::Ref<VXModalStyleEditor> VXStyleManagerEditors::heldStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment)
{
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    return pf::Ref<VXModalStyleEditor>(styleEditorForStyle(style, set, true));
}

void VXStyleManagerEditors::runStyleEditorWithUndo(VXStyle* style, VXDocumentStyleEnvironment* environment)
{
    // Copied before the editor runs, since saving changes the style in place and the old values
    // would be gone.
    const pf::Ref<VXStyle> before = style->copyStyle(false);
    pf::Ref<VXModalStyleEditor> editor = heldStyleEditor(style, environment);
    if (editor->runEditingSession(false))
        VXRegisterStyleEditUndo(VXTarsinDocument::openDocumentWithStyleEnvironment(environment), style, before);
}

void VXStyleManagerEditors::styleEditorDidModifyStyle(VXStyleEditor* editor, bool saved)
{
    // Removal comes before the notification, so an observer that asks for this style's editor
    // doesn't get the finished one.
    std::erase_if(styleEditors_, [editor](const auto& held) { return held.get() == editor; });
    if (saved)
        pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, nullptr);
}
