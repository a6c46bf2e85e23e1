// The field's drawing: its background, the text box with the editor's
// selection and caret, the place a drop would land, then whatever draws
// over it.

#include "window/fields/VXHooterView.h"

#include "text-editing/typing/VXTextEditor.h"
#include "window/fields/VXHooterViewCellSelection.h"

#include "object-editing/editors/VXInlineElementEditor.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "controls/colors/VXInterfaceColors.h"

#include "pf/ui/Appearance.h"

namespace {

// Backgrounds, the editor's drawing behind and over the text, the text's
// own backgrounds and attachments, on screen.
constexpr uint32_t kFieldRenderOptions = 0x47;
// Without a background of its own the selection is painted plainly.
constexpr uint32_t kFieldRenderPlainSelection = 0x200;
// The interface colour of a field's background.
constexpr int32_t kFieldBackgroundColorRole = 28;

} // namespace

uint32_t VXHooterView::renderOptions() const
{
    uint32_t options = kFieldRenderOptions;
    if (!clearsBackground_)
        options |= kFieldRenderPlainSelection;
    if (pf::ui::Appearance::isDark())
        options |= VXRenderOptionDarkAppearance;
    if (isFirstResponder())
        options |= VXRenderOptionFocused;
    return options;
}

void VXHooterView::drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect)
{
    const bool dark = pf::ui::Appearance::isDark();
    if (clearsBackground_) {
        VXFColorSetFillIn(&context, VXFColor_InterfaceColor(kFieldBackgroundColorRole, dark ? VXInterfaceColorDark : 0));
        context.fillRect(bounds());
    }
    context.saveGState();
    if (!enabled_)
        context.setAlpha(0.5);
    if (strikeBox_)
        strikeBox_->renderInRectContextRenderOptionsRenderingDelegate(dirtyRect, &context, renderOptions(), this);
    context.restoreGState();
    if (std::optional<pf::Rect> spot = dropSpotRect()) {
        context.saveGState();
        VXFColorSetFillIn(&context, VXFColor_DropIndicatorColor(dark ? uint32_t(VXRenderOptionDarkAppearance) : 0u));
        context.fillRect(*spot);
        context.restoreGState();
    }
    for (VXExtraDrawingHandler* handler : extraDrawingHandlers_)
        handler->extraDrawingHandlerDrawInContextDarkMode(&context, dark);
}

pf::Rect VXHooterView::focusRingMaskBounds() const
{
    return usesFixedFrame_ ? bounds() : pf::makeRect(0, 0, 0, 0);
}

void VXHooterView::drawBackgroundForObjectContextRenderOptions(pf::Object* container, pf::GraphicsContext* context,
                                                               uint32_t renderOptions)
{
    editor_->drawBackgroundForObjectContextRenderOptionsDocumentTextRange(container, context, renderOptions, nullptr);
    // A caret or selection in a table cell draws in the cell's box.
    cellEditor_->drawBackgroundForObjectContextRenderOptionsDocumentTextRange(container, context, renderOptions, nullptr);
    // And in a text box's, in the box's.
    boxEditor_->drawBackgroundForObjectContextRenderOptionsDocumentTextRange(container, context, renderOptions, nullptr);
    // Selected cells are tinted.
    if (hasCellSelection())
        if (pf::Ref<VXDocumentTextRange> cell = renderedCellLocation(container))
            cellSelection_->drawBackground(container, context, renderOptions, cell.get());
}

void VXHooterView::drawForegroundForObjectContextRenderOptions(pf::Object* container, pf::GraphicsContext* context,
                                                               uint32_t renderOptions)
{
    editor_->drawForegroundForObjectContextRenderOptionsDocumentTextRange(container, context, renderOptions, nullptr);
    cellEditor_->drawForegroundForObjectContextRenderOptionsDocumentTextRange(container, context, renderOptions, nullptr);
    boxEditor_->drawForegroundForObjectContextRenderOptionsDocumentTextRange(container, context, renderOptions, nullptr);
    // The handles of a picture or text box selected as a whole.
    if (VXInlineElementEditor* objectEditor = selectedInlineObjectEditor())
        objectEditor->drawForegroundForObjectContextRenderOptionsDocumentTextRange(container, context, renderOptions,
                                                                                   nullptr);
}
