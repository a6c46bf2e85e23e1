// What a text editor draws into the pages that show its text: the marked
// text and the selection behind the glyphs, the caret over them.

#include "text-editing/typing/VXTextEditor.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

#include "strikes/base/VXStrikeContainer.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

namespace {

// A box of the editor's own text, or none.
const VXStrikeContainer* relevantContainer(VXTextEditorOwner* owner, VXTextEditor* editor, pf::Object* object)
{
    // The cast also settles null and foreign objects: both give a null container, and the callers
    // then draw nothing.
    const auto* container = dynamic_cast<const VXStrikeContainer*>(object);
    if (!container || !owner)
        return nullptr;
    // The owner hands the provider out for each call, and the Ref holds it while the container is
    // checked. With no provider there is no way to tell whose box this is, so the answer is none.
    pf::Ref<VXTextFrameAccessorProvider> provider = owner->textFrameAccessorProviderForTextEditor(editor);
    return provider && provider->isRelevantStrikeContainer(container) ? container : nullptr;
}

} // namespace

// Draws only while the editor is working and the on-screen flag is set in the render options, so
// output without that flag carries neither marked text nor selection.
void VXTextEditor::drawBackgroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object,
                                                                               pf::GraphicsContext* context,
                                                                               uint32_t renderOptions,
                                                                               const VXDocumentTextRange*)
{
    if (!working_ || !(renderOptions & VXRenderOptionOnScreen))
        return;
    if (const VXStrikeContainer* container = relevantContainer(owner_, this, object)) {
        // The order is the paint order: the marked text goes down first and the selection over it
        // where both cover the same glyphs.
        markedText_->drawBackgroundForContainerContextRenderOptions(container, context, renderOptions);
        selection_->drawBackgroundForContainerContextRenderOptions(container, context, renderOptions);
    }
}

void VXTextEditor::drawForegroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object,
                                                                               pf::GraphicsContext* context,
                                                                               uint32_t renderOptions,
                                                                               const VXDocumentTextRange*)
{
    // The same two conditions as for the background, so the two passes show or hide the editor's
    // marks together.
    if (!working_ || !(renderOptions & VXRenderOptionOnScreen))
        return;
    if (const VXStrikeContainer* container = relevantContainer(owner_, this, object))
        selection_->drawForegroundForContainerContextRenderOptions(container, context, renderOptions);
}

void VXTextEditor::addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                               pf::Point translation)
{
    // No render options arrive here, so working_ alone decides. The selection adds its zones to
    // the caller's array; an object that is not one of this editor's boxes leaves the array as it
    // was.
    if (!working_)
        return;
    if (const VXStrikeContainer* container = relevantContainer(owner_, this, object))
        selection_->addViewFeatureZonesForContainerTranslation(zones, container, translation);
}
