#pragma once
// Text models of the oldest documents kept their layout as page models,
// which the application turns into page styles and breaks by laying the
// old text out again with the old layout. The preview and thumbnail
// programs carry no old layout: they show such a text with the default page
// style throughout.

class VXTarsinDocumentInfo;
class VXTextModel;

// When the model still holds page models, the whole main text takes the
// default page style. The model keeps its page models and the flag that
// says it has them.
void convertFrom19IfNeeded(VXTextModel* textModel);

// The same as the finishing of a text model read from an old binary
// document (the document info is not needed).
void VXFinishOldTextModelWithDefaultPageStyle(VXTextModel* textModel, VXTarsinDocumentInfo* documentInfo);
