#pragma once
// What the editable text model tells its controller, the document model.

class VXTextModelController {
public:
    virtual ~VXTextModelController() = default;
    virtual void noteStreamContainerChanged() = 0;
    virtual void autotitleConfigurationChanged() = 0;
    // Once per outermost change of the model: time to flow the text again.
    virtual void textNeedsReflow() = 0;
    virtual void styleSetChanged() = 0;
    virtual void documentIndexesChanged() = 0;
    // The main text was replaced under the editors.
    virtual void underlyingDocumentTextChanged() = 0;
};
