#pragma once
// What the editor of a floating element asks of its owner (the multipart
// editor): the pages the element stands on, the document model it changes,
// and the commands that reach outside the element.

class VXAttributesEditorOwner;
class VXFloatingElementDocumentModel;
class VXFloatingElementEditor;
class VXRenderedPageContainer;

class VXFloatingElementEditorOwner {
public:
    virtual ~VXFloatingElementEditorOwner() = default;
    virtual VXRenderedPageContainer* renderedPageContainerForFloatingElementEditor(VXFloatingElementEditor* editor) = 0;
    virtual void adjustToEditorStatus(VXFloatingElementEditor*) {}
    virtual void deleteFloatingElementForEditor(VXFloatingElementEditor* editor) = 0;
    virtual VXFloatingElementDocumentModel* documentModelForFloatingElementEditor(VXFloatingElementEditor* editor) = 0;
    virtual void editFloatingElementForEditor(VXFloatingElementEditor*) {}
    virtual void editFloatingElementEquationForEditor(VXFloatingElementEditor*) {}
    virtual void insertImageForEditor(VXFloatingElementEditor*) {}
    virtual VXAttributesEditorOwner* attributesEditorOwnerForFloatingElementEditor(VXFloatingElementEditor*)
    {
        return nullptr;
    }
};
