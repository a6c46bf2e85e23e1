#pragma once
// The field in which an index's group heading is typed: free text as
// itself, the group's letter as a token.

#include "window/fields/VXIndexFormatEditor.h"

class VXIndexGroupFormatEditor : public VXIndexFormatEditor {
public:
    using VXIndexFormatEditor::VXIndexFormatEditor;

    // Shows the format; none shows an empty heading.
    void setFormat(const VXIndexGroupFormat* format);
    // The field's text as a format, ending in its end of text.
    pf::Ref<VXIndexGroupFormat> getFormat() const;

protected:
    bool isOwnElement(const pf::Object* element) const override;
    pf::Ref<VXIndexFormatElementRendering> renderingForElement(const VXIndexFormatElement* element) const override;
};
