#pragma once
// The rendering delegate a document pane draws its pages with, made over
// the pane's document model and multipart editor (VXRenderingDelegateImp):
// for the window, which knows the delegate only by its interface.

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <memory>

class VXMultipartEditor;
class VXTarsinDocumentModel;

std::shared_ptr<VXRenderingDelegate> VXMakePaneRenderingDelegate(VXTarsinDocumentModel* documentModel,
                                                                 VXMultipartEditor* editor);
