#pragma once
// The field in which one of an index's cross-reference formats is typed:
// free text as itself, the reference's body, the referenced record's name
// and its parent record's name as tokens. Its owner may narrow which
// tokens the field takes.

#include "window/fields/VXIndexFormatEditor.h"

class VXIndexRecordReferenceFormatEditor : public VXIndexFormatEditor {
public:
    using VXIndexFormatEditor::VXIndexFormatEditor;

    void setFormat(const VXIndexRecordReferenceFormat* format);
    pf::Ref<VXIndexRecordReferenceFormat> getFormat() const;

    // Whether the field takes elements of the type; unset, it takes every
    // element of a cross-reference.
    std::function<bool(int32_t type)> allowsElementType;

protected:
    bool isOwnElement(const pf::Object* element) const override;
    bool keepsToken(const pf::Object* element) const override;
    pf::Ref<VXIndexFormatElementRendering> renderingForElement(const VXIndexFormatElement* element) const override;
};

