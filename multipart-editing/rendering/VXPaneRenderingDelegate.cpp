/*
 * Builds the pane's delegate and returns it as a shared pointer to the interface, whose custom
 * deleter drops the one counted reference it captured instead of calling delete on the object.
 */
#include "multipart-editing/rendering/VXPaneRenderingDelegate.h"

#include "multipart-editing/rendering/VXRenderingDelegateImp.h"

std::shared_ptr<VXRenderingDelegate> VXMakePaneRenderingDelegate(VXTarsinDocumentModel* documentModel,
                                                                 VXMultipartEditor* editor)
{
    pf::Ref<VXRenderingDelegateImp> made = VXRenderingDelegateImp::initWithDocumentModelEditor(documentModel, editor);
    VXRenderingDelegateImp* delegate = made.get();
    // The shared pointer holds the object's reference until its last copy goes.
    return std::shared_ptr<VXRenderingDelegate>(delegate, [made](VXRenderingDelegate*) mutable { made = nullptr; });
}
