/*
 * Fills in the page style part of the common style menu: its texts and keys, and actions that
 * forward to the front client. Editing can start from the client's first selected style or from a
 * style the palette names, and both ways meet in runPageStyleEditor(). That method prepares the
 * editor with the document's paper, runs it, and registers an undo step only after a saved edit of
 * an existing style.
 */
#include "window/styles/VXNewPageStyleManager.h"

#include "window/styles/VXModalStyleEditor.h"
#include "window/styles/VXPageStyleEditor.h"
#include "window/styles/VXStyleEditUndo.h"
#include "window/document/VXTarsinDocument.h"

#include "document/model/VXTarsinDocumentModel.h"

#include "attributes/styles/set/VXDocumentStyleEnvironment.h"

#include "attributes/styles/page/VXPageStyle.h"

namespace {

const VXStyleMenuManager::KindMenu kPageMenu = {VXStyleKind::Page,
                                                "Save Changes to Page Style",
                                                "Create New Page Style...",
                                                "Edit Page Style...",
                                                "Ctrl+Meta+Shift+A",
                                                "Ctrl+Alt+Shift+A",
                                                "",
                                                "No Menu item for style"};

} // namespace

VXNewPageStyleManager::VXNewPageStyleManager() : VXKindStyleManager(kPageMenu, MenuUpdate::WhileMenuInactive) {}

VXNewPageStyleManager* VXNewPageStyleManager::sharedManager() { return sharedManagerOfKind<VXNewPageStyleManager>(); }

void VXNewPageStyleManager::applyStyle(pf::Object* style)
{
    // An object that is not a page style, null included, is dropped here and leaves the current
    // page style as it is.
    if (auto* chosen = dynamic_cast<VXPageStyle*>(style); chosen && frontClient_)
        frontClient_->setCurrentPageStyle(chosen);
}

void VXNewPageStyleManager::saveStyleChanges()
{
    if (frontClient_)
        frontClient_->savePageStyleChanges(QString());
}

void VXNewPageStyleManager::createNewStyle()
{
    if (frontClient_)
        frontClient_->createNewPageStyle(QString());
}

// ---- style editors ----

pf::Ref<VXModalStyleEditor> VXNewPageStyleManager::makeStyleEditor(VXStyle* style, VXStyleSet* styleSet)
{
    // The cast is unchecked, so the callers have to ask for editors with page styles only; both
    // routes in this class test the type with dynamic_cast first.
    return pf::make<VXPageStyleEditor>(static_cast<VXPageStyle*>(style), styleSet, this);
}

void VXNewPageStyleManager::editPageStyle()
{
    if (!hasUsableClient())
        return;
    // The selection is read when the command runs. A null array, an empty one, or a first entry of
    // another type ends the command without opening an editor.
    const pf::Ref<pf::Array> selected = frontClient_->getSelectedPageStyles(nullptr);
    auto* style = selected && selected->count() ? dynamic_cast<VXPageStyle*>(selected->objectAtIndex(0)) : nullptr;
    if (!style)
        return;
    runPageStyleEditor(style, frontClient_->styleEnvironment(), false);
}

bool VXNewPageStyleManager::runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment,
                                                  const pf::Object*, bool createMode)
{
    auto* chosen = dynamic_cast<VXPageStyle*>(style);
    // The type test comes first, so a null style or one of another kind gives false before an
    // editor is asked for.
    return chosen && runPageStyleEditor(chosen, environment, createMode);
}

bool VXNewPageStyleManager::runPageStyleEditor(VXPageStyle* style, VXDocumentStyleEnvironment* environment, bool create)
{
    pf::Ref<VXModalStyleEditor> editor = heldStyleEditor(style, environment);
    if (!editor)
        return false;
    // The environment may belong to no open document. The paper size is then not set, but the
    // editor still runs.
    VXTarsinDocument* document = VXTarsinDocument::openDocumentWithStyleEnvironment(environment);
    // The picture shows the document's paper.
    if (auto* pages = dynamic_cast<VXPageStyleEditor*>(editor.get()); pages && document && document->documentModel())
        pages->setPaperSize(document->documentModel()->paperSize());
    // A new style has no earlier state to return to, so this path takes no copy and registers no
    // undo step.
    if (create)
        return editor->runEditingSession(true);
    // A style of a document's set changed in place: one undo step there.
    const pf::Ref<VXStyle> before = style->copyStyle(false);
    // The copy above must precede this call, as the session may write into the style itself.
    // Without a save it is simply dropped.
    if (!editor->runEditingSession(false))
        return false;
    VXRegisterStyleEditUndo(document, style, before);
    return true;
}
