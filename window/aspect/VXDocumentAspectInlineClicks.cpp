// Clicks on the inline objects of the pane's text, and the function keys
// typed in it.

#include "window/aspect/VXDocumentAspect.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXAttributesEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXReference.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/ui/Application.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"

bool VXDocumentAspect::handleInlineClickClickCountModifiers(const VXDocumentTextRange* location, uint64_t clickCount,
                                                           uint64_t modifiers)
{
    VXMultipartEditor* editor = multipartEditor();
    if (!location || !editor || !documentModel_)
        return false;
    VXInlineLocationType kind = location->inlineType();
    const bool floating = location->documentPart() && location->documentPart()->type() == kDP_FloatingElement;
    if (floating)
        kind = kILT_InlineElement;
    const bool option = (modifiers & kInlineClickOptionModifier) != 0;
    const bool command = !option && (modifiers & kInlineClickCommandModifier) != 0;
    // A floating element is no character of a text: the model has no inline
    // object there to ask for.
    pf::Ref<pf::Object> object = floating ? nullptr : documentModel_->inlineAtLocation(location);
    // A link opens on a single click, unless a second click follows.
    if (kind == kILT_Hyperlink) {
        if (clickCount == 1) {
            if (auto* link = dynamic_cast<VXHyperlink*>(object.get())) {
                followHyperlink(link->urlString());
                return true;
            }
            return false;
        }
        if (clickCount == 2) {
            // The first click's follow is called off: a double click edits,
            // once the click is over, since the panel runs a loop of its own.
            cancelFollowingHyperlink();
            pf::ui::Application::shared()->performLater(
                [this, alive = std::weak_ptr<bool>(alive_), at = pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(location))] {
                    if (!alive.expired())
                        editHyperlinkAtLocation(at.get());
                });
            return true;
        }
        return false;
    }
    if (clickCount != 2)
        return false;
    switch (kind) {
    case kILT_NoteReference:
        if (auto* note = dynamic_cast<VXNote*>(object.get())) {
            editor->switchToEditNote(note);
            return true;
        }
        return false;
    case kILT_XRef:
        if (auto* reference = dynamic_cast<VXReference*>(object.get())) {
            if (option) {
                editor->navigateToTarget(reference->xRefTargetID());
                return true;
            }
            if (command) {
                editor->navigateToNextReferenceForTargetWithReference(reference);
                return true;
            }
            // After the click is done: the dialog runs its own loop.
            pf::ui::Application::shared()->performLater(
                [this, alive = std::weak_ptr<bool>(alive_), at = pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(location))] {
                    if (!alive.expired())
                        editReferenceAtLocation(at.get());
                });
            return true;
        }
        break;
    case kILT_Autotitle:
        // Headers and footers edit their autotitles in place.
        if (location->documentPart() && location->documentPart()->type() == kDP_MainColumn) {
            editAutotitleAtLocation(location);
            return true;
        }
        break;
    case kILT_InlineElement:
    case kILT_WrappableInline:
        // A double click on an equation opens it in the equation panel.
        if (auto* image = dynamic_cast<VXInlineImage*>(object.get()); image && image->isEquation()) {
            editEquationAtLocation(location);
            return true;
        }
        break;
    case kILT_Bookmark:
        if (auto* bookmark = dynamic_cast<VXBookmark*>(object.get())) {
            if (option)
                editor->navigateToReferenceToTarget(bookmark->xRefTargetID());
            else
                editBookmarkAtLocation(location);
            return true;
        }
        break;
    case kILT_Citation:
        // The edit panel runs a loop of its own: it opens once the click is over.
        pf::ui::Application::shared()->performLater(
            [this, alive = std::weak_ptr<bool>(alive_), at = pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(location))] {
                if (!alive.expired())
                    editCitationAtLocation(at.get());
            });
        return true;
    case kILT_TableFormula:
        editTableFormulaAtLocation(location);
        return true;
    case kILT_IndexMark:
        editIndexMarkAtLocation(location);
        return true;
    case kILT_StoryPoint:
        editStoryPointAtLocation(location);
        return true;
    default:
        break;
    }
    // The object's own editor (a popover) opens here once there is one.
    VXLog_imp(2, "%s: no editor for inline kind %d", "VXDocumentAspect::handleInlineClick", int(kind));
    return false;
}

void VXDocumentAspect::functionKeyForDocumentView(uint32_t number, VXTextDocumentView&)
{
    VXTextEditor* editor = currentTextEditor();
    auto* characters = editor ? dynamic_cast<VXCharacterAttributesUIClient*>(
                                    editor->attributesEditorForKey(VXCharacterAttributesEditorKey))
                              : nullptr;
    if (!characters) {
        VXLog_imp(2, "%s: the current editor has no character attributes", "VXDocumentAspect::functionKey");
        return;
    }
    characters->setCurrentCharacterAttribute(
        QStringLiteral("characterStyleVariation"),
        pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(int32_t(number))));
}
