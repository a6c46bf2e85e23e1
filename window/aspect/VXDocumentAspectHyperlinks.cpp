// Links of the pane's text: a new one over the selection and an existing
// one edited, both through the link edit panel.

#include "window/aspect/VXDocumentAspect.h"

#include "window/fields/VXHyperlinkEditPanel.h"
#include "window/views/VXTextDocumentView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/objects/VXHyperlink.h"
#include "text/locations/VXDocumentTextRange.h"

// Two routes lead to a link in the text. Inserting hands the work to the multipart editor once the
// pane's checks pass. Editing looks up the link at a location, gathers the attributes of the text
// around it, runs the panel and has the model put the result in the link's place. Both tell the
// owner just before the text changes. The panel step also serves the editor controller's callback,
// which gets the edited link returned and writes nothing itself.
bool VXDocumentAspect::validateInsertHyperlink()
{
    VXMultipartEditor* editor = multipartEditor();
    return editor && editingEnabled() && editor->canInsertHyperlink();
}

bool VXDocumentAspect::performInsertHyperlink()
{
    // Checked here too, so a caller that did not validate gets false before the key buffer or the
    // owner is touched.
    if (!validateInsertHyperlink())
        return false;
    if (documentView_)
        documentView_->flushKeyBuffer();
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    multipartEditor()->insertHyperlink();
    return true;
}

pf::Ref<pf::Object> VXDocumentAspect::editInlineObjectSurroundingAttributesForEditorController(pf::Object* object,
                                                                                              const pf::Dictionary* surrounding,
                                                                                              VXEditorController*)
{
    // Only links are edited by this callback; for another kind of object the null tells the
    // controller that there is no replacement.
    if (auto* link = pf::as<VXHyperlink>(object))
        return editHyperlinkSurroundingAttributes(link, surrounding);
    return nullptr;
}

pf::Ref<VXHyperlink> VXDocumentAspect::editHyperlinkSurroundingAttributes(const VXHyperlink* link,
                                                                        const pf::Dictionary* surrounding)
{
    if (!link || !documentModel_)
        return nullptr;
    pf::Ref<pf::Dictionary> characters = dictionaryByExtractingCharacterAttributes(surrounding);
    // A tracked change on the surrounding text names its author to the panel; without surroundings
    // or without such a change the author stays null.
    auto* insertion = surrounding ? pf::as<VXCharacterInsertionDeletion>(surrounding->objectForKey(kCharacterInsertionKey)) : nullptr;
    VXTarsinDocumentModel* model = documentModel_;
    VXHyperlinkEditContext context;
    context.surroundingCharacterAttributes = characters.get();
    context.styleEnvironment = model->styleEnvironment();
    context.unarchiverEnvironment = model->styleEnvironment();
    context.snippetExpander = snippetExpanderForEditorController(nullptr);
    context.trackChangesInfoProvider = model->trackChangesInfoProvider();
    context.blockedChangeAuthor = insertion ? insertion->author() : nullptr;
    context.displayMode = model->trackChangesDisplayMode();
    // Captures the model pointer itself rather than this, so the lookup does not read
    // documentModel_, which can change while the panel runs.
    context.changeAuthorForID = [model](uint64_t authorID) { return model->changeAuthorForID(authorID); };
    VXHyperlinkEditPanel panel;
    panel.didShow = hyperlinkPanelDidShow;
    return panel.runPanelWithHyperlink(link, context);
}

void VXDocumentAspect::editHyperlinkAtLocation(const VXDocumentTextRange* location)
{
    if (!location || !documentModel_ || !editingEnabled())
        return;
    pf::Ref<VXHyperlink> link(pf::as<VXHyperlink>(documentModel_->inlineAtLocation(location).get()));
    if (!link)
        return;
    // The location names the link itself. Stepping out gives its place in the enclosing text,
    // which is where the surrounding attributes are read.
    pf::Ref<VXDocumentTextRange> outside = location->locationBySteppingOutOfInline();
    pf::Ref<pf::AttributedString> text = documentModel_->resolvedAttributedStringAtRange(outside.get());
    const uint64_t offset = outside->fineRange().location;
    // The offset must lie inside the string: in a text of 10 characters offset 9 is read, while
    // offset 10 leaves the surroundings null and the panel still runs.
    const pf::Dictionary* surrounding = text && offset < text->length() ? text->attributesAtIndex(offset, nullptr) : nullptr;
    pf::Ref<VXHyperlink> edited = editHyperlinkSurroundingAttributes(link.get(), surrounding);
    // The panel's loop may have let the pane close or go read-only.
    if (!edited || !documentModel_ || !editingEnabled())
        return;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    documentModel_->replaceHyperlinkAtLocationWithHyperlink(location, edited.get());
}
