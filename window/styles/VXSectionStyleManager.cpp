/*
 * Connects section styles to the front client and to their modal editor. Menu choices arrive in
 * applyStyle(), saveStyleChanges(), createNewStyle() and editStyle(), which pass them on to the
 * front client if there is one. Editors are made in makeStyleEditor() and run either from the
 * menu, on the client's first selected style, or from the styles palette, on the style it names.
 */
#include "window/styles/VXSectionStyleManager.h"

#include "window/styles/VXSectionStyleEditor.h"

#include "attributes/styles/set/VXDocumentStyleEnvironment.h"

#include "attributes/styles/section/VXSectionStyle.h"

namespace {

const VXStyleMenuManager::KindMenu kSectionMenu = {VXStyleKind::Section,
                                                "Save Changes to Section Style",
                                                "Create New Section Style...",
                                                "Edit Section Style...",
                                                "Ctrl+Meta+Shift+U",
                                                "Ctrl+Alt+Shift+U",
                                                "",
                                                "No Menu item for style"};

} // namespace

VXSectionStyleManager::VXSectionStyleManager() : VXKindStyleManager(kSectionMenu, MenuUpdate::WhileMenuInactive) {}

VXSectionStyleManager* VXSectionStyleManager::sharedManager() { return sharedManagerOfKind<VXSectionStyleManager>(); }

void VXSectionStyleManager::applyStyle(pf::Object* style)
{
    // The cast also turns a null object into null, so nothing chosen and a style of another kind
    // are both ignored.
    if (auto* chosen = dynamic_cast<VXSectionStyle*>(style); chosen && frontClient_)
        frontClient_->setCurrentSectionStyle(chosen);
}

void VXSectionStyleManager::saveStyleChanges()
{
    if (frontClient_)
        frontClient_->saveSectionStyleChanges(QString());
}

void VXSectionStyleManager::createNewStyle()
{
    if (frontClient_)
        frontClient_->createNewSectionStyle(QString());
}

// ---- style editors ----

VXModalStyleEditor* VXSectionStyleManager::styleEditorForSectionStyle(VXSectionStyle* style, VXStyleSet* styleSet, bool create)
{
    return styleEditorForStyle(style, styleSet, create);
}

pf::Ref<VXModalStyleEditor> VXSectionStyleManager::makeStyleEditor(VXStyle* style, VXStyleSet* styleSet)
{
    // The manager passes itself as the owner, so it is the one told when the editor closes. The
    // style's kind is not checked here.
    return pf::make<VXSectionStyleEditor>(static_cast<VXSectionStyle*>(style), styleSet, this);
}

void VXSectionStyleManager::editSectionStyle()
{
    // Everything below uses frontClient_ without a further test, so this has to come first.
    if (!hasUsableClient())
        return;
    const pf::Ref<pf::Array> selected = frontClient_->getSelectedSectionStyles(nullptr);
    // No array, an empty one and a first object of another kind all give null and end the command.
    // With three styles selected, the one at index 0 is edited.
    auto* style = selected && selected->count() ? dynamic_cast<VXSectionStyle*>(selected->objectAtIndex(0)) : nullptr;
    if (!style)
        return;
    runStyleEditorWithUndo(style, frontClient_->styleEnvironment());
}

bool VXSectionStyleManager::runPaletteStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment,
                                                 const pf::Object*, bool createMode)
{
    auto* chosen = dynamic_cast<VXSectionStyle*>(style);
    if (!chosen)
        return false;
    // The reference keeps the editor alive while its session runs. Without an editor the answer is
    // false, the same as for a session that reports false.
    pf::Ref<VXModalStyleEditor> editor = heldStyleEditor(chosen, environment);
    return editor && editor->runEditingSession(createMode);
}
