#pragma once
// The inline element editor's model over a document: the graphic object on
// the placeholder at the location, replaced and deleted through the
// document model (so with undo).

#include "object-editing/editors/VXInlineElementEditor.h"

class VXTarsinDocumentModel;

class VXDocumentInlineElementModel : public VXInlineElementEditorModel {
public:
    VXDocumentInlineElementModel(VXTarsinDocumentModel* document, pf::Ref<VXDocumentTextRange> location)
        : document_(document), location_(std::move(location))
    {
    }
    pf::Ref<VXGraphicObject> modelObject() override;
    void applyModelObject(pf::Ref<VXGraphicObject> object) override;
    void deleteInlineElement() override;
    // The object's location after the last change (a new wrap makes it
    // another kind of inline).
    VXDocumentTextRange* location() const { return location_.get(); }

    const char* className() const override { return "VXDocumentInlineElementModel"; }

private:
    VXTarsinDocumentModel* document_;
    pf::Ref<VXDocumentTextRange> location_;
};
