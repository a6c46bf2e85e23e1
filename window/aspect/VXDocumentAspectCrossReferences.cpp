// The pane inserts and edits cross-references: the dialog's target and
// format become a reference at the caret, or the reference edited, a
// heading without a target identifier taking the one given, in one undo
// step.

#include "window/aspect/VXDocumentAspect.h"

#include "document/maps/VXAutotitleMap.h"

#include "document/maps/VXReferenceFormatRendering.h"
#include "document/maps/VXXRefKimboaInfo.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/undo/VXUndoManager.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/crossrefs/VXXRefTargetServices.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/objects/VXReference.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"
#include "window/sheets/VXCrossReferenceDialog.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/ui/Window.h"

#include <utility>
#include <vector>

namespace {

// The static inside the function is made on first use and shared by every pane, so one runner set
// for any pane answers for them all. While it is empty, runCrossReferenceDialog shows the dialog's
// own sheet.
VXDocumentAspect::CrossReferenceDialogRunner& crossReferenceDialogRunner()
{
    static VXDocumentAspect::CrossReferenceDialogRunner runner;
    return runner;
}

// The kinds of extra assignment that give an autotitle, a picture or an
// equation its identifier.
constexpr int32_t kAssignAutotitleTargetID = 1;
constexpr int32_t kAssignImageTargetID = 2;
constexpr int32_t kAssignEquationTargetID = 3;

// Every target the last layout found, in whichever text it stands.
std::vector<VXCrossReferenceDialog::LaidOutTarget> laidOutReferenceTargets(const VXXRefMap* map)
{
    // With no map the list comes back empty, so the dialog can still be built; it then simply
    // learns of no laid-out targets.
    std::vector<VXCrossReferenceDialog::LaidOutTarget> targets;
    if (!map)
        return targets;
    for (const QString& identifier : map->allTargetIDs())
        targets.push_back({identifier, map->xRefItemTypeForKey(identifier)});
    return targets;
}

} // namespace

void VXDocumentAspect::setCrossReferenceDialogRunner(CrossReferenceDialogRunner runner)
{
    // Passing an empty runner brings the real sheet back, because runCrossReferenceDialog tests
    // the runner before it calls it.
    crossReferenceDialogRunner() = std::move(runner);
}

bool VXDocumentAspect::validateInsertCrossReference()
{
    // A new reference passes this test twice, before the sheet opens and after it closes, since
    // the caret, the model or the right to edit may have changed in between.
    VXMultipartEditor* editor = multipartEditor();
    return documentModel_ && editor && editingEnabled() && editor->canInsertReference();
}

// A null location asks for a new reference at the caret; editReferenceAtLocation passes the place
// of an existing one instead.
bool VXDocumentAspect::performInsertCrossReference() { return runCrossReferenceDialog(nullptr); }

bool VXDocumentAspect::editReferenceAtLocation(const VXDocumentTextRange* location)
{
    if (!location || !documentModel_ || !editingEnabled()) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    // A location already inside a reference is used as it is, and a plain one is turned into its
    // reference form. A place inside any other kind of inline text, such as a comment, gives null
    // and is refused with a beep.
    pf::Ref<VXDocumentTextRange> at = location->inlineType() == kILT_XRef ? pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(location))
                                      : location->inlineType() == kILT_None ? location->locationByMakingInline(kILT_XRef)
                                                                              : nullptr;
    if (!at) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    // The location alone does not show what stands there, so the model is asked for the inline
    // object and anything but a reference is refused.
    if (!pf::as<VXReference>(documentModel_->inlineAtLocation(at.get()).get())) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    return runCrossReferenceDialog(at.get());
}

bool VXDocumentAspect::runCrossReferenceDialog(const VXDocumentTextRange* edited)
{
    // Only an insertion is checked here. An edit arrives with its checks already made by
    // editReferenceAtLocation, and it does not depend on the caret.
    if (!edited && !validateInsertCrossReference()) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    if (documentView_)
        documentView_->flushKeyBuffer();
    // The dialog's callbacks hold this pointer rather than the pane. After the sheet the code goes
    // back to documentModel_ and tests it again.
    VXTarsinDocumentModel* model = documentModel_;
    // The counted reference keeps the location alive while the sheet is up, since it is needed
    // again after the sheet to look the reference up and replace it.
    pf::Ref<VXDocumentTextRange> editedAt(const_cast<VXDocumentTextRange*>(edited));
    pf::Ref<VXReference> old(edited ? pf::as<VXReference>(model->inlineAtLocation(edited).get()) : nullptr);
    VXCrossReferenceDialog dialog(model->mainTextString(), model->autotitleConfiguration(),
                                  [model](const QString& candidate) {
                                      // The model returns a free identifier unchanged and alters
                                      // one that is taken, so an equal result means the candidate
                                      // may be used.
                                      return model->uniqueReferenceTargetIDWithBaseString(candidate) == candidate;
                                  },
                                  old.get(), laidOutReferenceTargets(model->xrefMap()));
    dialog.setAutotitleText([model](uint64_t offset) -> pf::Ref<pf::AttributedString> {
        const pf::AttributedString* text = model->mainTextString();
        // Attributes can only be read at an index inside the text, so an offset at or past the end
        // gives no title.
        if (!model->autotitleMap() || !text || offset >= text->length())
            return nullptr;
        return model->autotitleMap()->getStringForExistingAutotitleAtOffsetSurroundingAttributesVariableProvider(
            offset, text->attributesAtIndex(offset, nullptr), model->variableProvider());
    });
    pf::ui::Window* parent = documentView_ ? documentView_->window() : nullptr;
    const CrossReferenceDialogRunner& runner = crossReferenceDialogRunner();
    if (!(runner ? runner(dialog, parent) : dialog.runSheetForWindow(parent)) || !documentModel_ || !editingEnabled())
        return false;
    if (edited) {
        // The reference must still be where it was.
        if (!pf::as<VXReference>(documentModel_->inlineAtLocation(editedAt.get()).get()))
            return false;
    } else if (!validateInsertCrossReference()) {
        return false;
    }
    // An accepted dialog may still lack a target, an identifier or a format. Leaving here comes
    // before the owner is told and before any undo group is touched.
    const VXCrossReferenceDialog::Target* target = dialog.chosenTarget();
    const QString targetID = dialog.chosenTargetID();
    pf::Ref<VXReferenceFormat> format = dialog.chosenFormat();
    if (!target || targetID.isEmpty() || !format)
        return false;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXUndoManager* undo = documentModel_->undoManager();
    // Closing the open groups first keeps earlier typing out of this undo step.
    if (undo) {
        undo->closeAllOpenGroups();
        undo->setIgnoreNextLeaveOpen(true);
    }
    // Both changes are one step: the group stays open between them.
    const bool picture = target->kind == VXCrossReferenceDialog::Target::Picture ||
                         target->kind == VXCrossReferenceDialog::Target::Equation;
    // A target that already has an identifier is left alone. A heading at offset 120 without one
    // sends kind 1, location 120 and the chosen identifier; a picture sends 2 and an equation 3.
    // This must come before the insertion, which would move the target away from its offset if the
    // caret stands before it.
    if (target->targetID.isEmpty() && (target->isAutotitle || picture))
        documentModel_->performExtraAssignmentOfTypeDocumentPartInLocationToTargetid(
            target->isAutotitle ? kAssignAutotitleTargetID
            : target->kind == VXCrossReferenceDialog::Target::Picture ? kAssignImageTargetID
                                                                        : kAssignEquationTargetID,
            VXDocumentPart::mainColumnPart().get(), VXTextLocationMakePlain(target->offset), targetID);
    // As long as it renders for its target: the heading's number and
    // title, or the picture's title, as they stand now.
    pf::Ref<pf::Object> info;
    // The text is fetched again after the assignment, so the attributes read are the current ones.
    // Where the offset is past the end or the attribute is of another kind, info stays null and
    // the length is worked out without it.
    if (const pf::AttributedString* text = documentModel_->mainTextString(); text && target->offset < text->length()) {
        if (target->isAutotitle) {
            if (auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, target->offset, nullptr)))
                info = VXXRefKimboaInfoWithAutotitle(autotitle);
        } else if (picture) {
            if (auto* image = pf::as<VXInlineImage>(text->attributeAtIndex(kInlineElementObjectKey, target->offset, nullptr)))
                info = VXXRefKimboaInfoWithXRefTarget(image->xrefTarget());
        }
    }
    // The length is stored in the reference when it is made, so it has to be known before either
    // branch below.
    const uint64_t length = VXReferenceFormatRenderedLength(format.get(), pf::as<VXXRefKimboaInfo>(info.get()),
                                                            documentModel_->autotitleConfiguration());
    // An edit keeps the old reference's unique identifier, so it remains the same reference with a
    // new target and format; only an insertion is given a fresh one.
    if (edited) {
        // The same reference, pointing and showing anew.
        pf::Ref<VXReference> reference = VXReference::initWithTargetIDFormatUniqueIDModelStringLength(
            targetID, format, old ? old->uniqueID() : VXReference::generateReferenceUniqueID(), length);
        documentModel_->replaceReferenceAtLocationWithReference(editedAt.get(), reference.get());
    } else if (pf::Ref<VXDocumentTextRange> at = multipartEditor()->currentDocumentTextRange()) {
        // The caret as the assignment left it.
        pf::Ref<VXReference> reference =
            VXReference::initWithTargetIDFormatUniqueIDModelStringLength(targetID, format, VXReference::generateReferenceUniqueID(), length);
        documentModel_->insertReferenceAtLocation(reference.get(), at->locationByIgnoringEdge().get());
    }
    // Closing the group here ends the step, so whatever is typed next is undone separately.
    if (undo)
        undo->closeAllOpenGroups();
    return true;
}

void VXDocumentAspect::insertBookmarkForCrossReferencePalette() { performInsertBookmark(); }

// The document's reference search, the one the find menu's steps use: it
// walks the notes and tables in their place in the text, and the step
// after a failed one starts again from the other end.
bool VXDocumentAspect::findReferenceKindBackward(uint32_t kind, bool backward)
{
    // Only a missing controller or model beeps here; otherwise the controller's answer is returned
    // as it is.
    if (!editorController_ || !documentModel_) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    return editorController_->findReferenceBackwards(int32_t(kind), backward);
}
