/*
 * Renders a text box that stands in the text: the maker draws it at the size without bleed, then
 * the base class places it in its full frame.
 */
#include "layout/wrap/VXPlannedWrappableInlineTextBox.h"

#include "layout/wrap/VXWrapRenderingMaker.h"

#include "structures/objects/VXTextBox.h"

pf::Ref<pf::Object> VXPlannedWrappableInlineTextBox::newRenderingWithOrigin(pf::Point origin)
{
    auto* textBox = dynamic_cast<VXTextBox*>(graphicObject());
    VXWrapRenderingMaker* maker = VXWrapRenderingMaker::registeredMaker();
    if (!textBox || !maker)
        return nullptr;
    pf::Ref<pf::Object> rendering = maker->newTextBoxRenderingWithTextBoxFrameSize(textBox, contentFrameSize());
    return placedRendering(rendering.get(), origin);
}
