/*
 * Turns requests from layout into concrete rendering objects, and lays out a text box's text with
 * a single-frame engine. Most requests go straight to the rendering's own factory; the two that
 * wrap an existing rendering check its type first and give null when it does not fit. One shared
 * maker serves both seams, and layout reaches it only between installShared and uninstallShared.
 */
#include "rendering/placed/VXPlacedRenderingMaker.h"

#include "foundation/logging/VXLog.h"
#include "document/flow/VXFlowLayout.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "structures/objects/VXTextBox.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "strikes/images/VXInlineImageRendering.h"
#include "strikes/lines/VXLineStrike.h"
#include "strikes/placed/VXFloatingElementRendering.h"
#include "strikes/placed/VXWrappableInlineElementRendering.h"
#include "strikes/textboxes/VXTextBoxRendering.h"

namespace {

// A null object fails the cast like one of the wrong type, so both are logged, a null one as
// "none", and both come back as an empty reference. Callers must test the result before they use
// it.
pf::Ref<VXGraphicObjectRendering> asGraphicObjectRendering(pf::Object* object, const char* what)
{
    auto* rendering = dynamic_cast<VXGraphicObjectRendering*>(object);
    if (!rendering)
        VXLog_imp(1, "VXPlacedRenderingMaker: a %s needs a framed object's rendering, not %s", what,
                  object ? object->className() : "none");
    return pf::Ref<VXGraphicObjectRendering>(rendering);
}

} // namespace

pf::Ref<pf::Object> VXPlacedRenderingMaker::newTextBoxRenderingWithTextBoxFrameSize(VXTextBox* textBox,
                                                                                   pf::Size frameSize)
{
    return VXTextBoxRendering::initWithTextBoxFrameSize(textBox, frameSize);
}

pf::Ref<pf::Object> VXPlacedRenderingMaker::newTextBoxRenderingWithTextBox(VXTextBox* textBox)
{
    return VXTextBoxRendering::initWithTextBox(textBox);
}

pf::Ref<pf::Object> VXPlacedRenderingMaker::newInlineImageRenderingWithInlineImageKimboaInfoFrameSize(
    VXInlineImage* image, pf::Object* kimboaInfo, pf::Size frameSize)
{
    return VXInlineImageRendering::initWithInlineImageKimboaInfoFrameSize(image, kimboaInfo, frameSize);
}

pf::Ref<pf::Object> VXPlacedRenderingMaker::newInlineImageRenderingWithInlineImageKimboaInfo(VXInlineImage* image,
                                                                                           pf::Object* kimboaInfo)
{
    return VXInlineImageRendering::initWithInlineImageKimboaInfo(image, kimboaInfo);
}

pf::Ref<pf::Object> VXPlacedRenderingMaker::newWrappableInlineElementRenderingWithGraphicObjectRenderingFrameOffset(
    pf::Object* rendering, pf::Rect frame, uint64_t offset)
{
    pf::Ref<VXGraphicObjectRendering> object = asGraphicObjectRendering(rendering, "wrapped inline");
    // The type error is already logged at this point, so the null result is all the caller gets.
    if (!object)
        return nullptr;
    return VXWrappableInlineElementRendering::initWithGraphicObjectRenderingFrameOffset(object, frame, offset);
}

pf::Ref<pf::Object> VXPlacedRenderingMaker::newFloatingElementRenderingWithGraphicObjectRenderingIdentificationOrigin(
    pf::Object* rendering, const QString& identification, pf::Point origin)
{
    pf::Ref<VXGraphicObjectRendering> object = asGraphicObjectRendering(rendering, "floating element");
    if (!object)
        return nullptr;
    return VXFloatingElementRendering::initWithGraphicObjectRenderingIdentificationOrigin(object, identification,
                                                                                         origin);
}

pf::Ref<VXStrike> VXPlacedRenderingMaker::layoutTextInFrameWidth(const pf::AttributedString* text, double width) const
{
    // Null and empty text give no strike at all, so the caller must be ready for a null result.
    if (!text || text->length() == 0)
        return nullptr;
    VXLineProviderParameters parameters;
    parameters.text = text;
    pf::Ref<VXSingleFrameLayoutEngine> engine =
        VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderParametersPageInfoProvider(width, parameters, nullptr);
    // The layout has to run before the frame's strike is built from its lines.
    engine->runLayout(nullptr);
    return engine->buildFrameStrike();
}

// The maker is created on the first call and lives until the process ends, so the pointers handed
// to the two seams stay valid while they are installed.
VXPlacedRenderingMaker& VXPlacedRenderingMaker::shared()
{
    static VXPlacedRenderingMaker maker;
    return maker;
}

void VXPlacedRenderingMaker::installShared()
{
    VXWrapRenderingMaker::registerMaker(&shared());
    VXTextBoxTextLayout::slot().install(&shared());
}

// Clears both seams whatever they hold, so a different maker registered in the meantime is removed
// as well.
void VXPlacedRenderingMaker::uninstallShared()
{
    VXWrapRenderingMaker::registerMaker(nullptr);
    VXTextBoxTextLayout::slot().install(nullptr);
}
