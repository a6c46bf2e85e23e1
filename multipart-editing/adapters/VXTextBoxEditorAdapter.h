#pragma once
// Serves an editor the text of an inline text box as a string of its own and
// writes every change back into the box through the document, one
// replacement of the damaged range per change. Any document change it did
// not cause drops the string.

#include "document/model/VXDocumentEditorClient.h"
#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Object.h"

class VXTarsinDocumentModel;
class VXTextBox;

class VXTextBoxEditorAdapter : public pf::Object,
                               public VXStringModelProvider,
                               public VXStringClient,
                               public VXDocumentEditorClient {
public:
    // `location` addresses the box's placeholder character.
    VXTextBoxEditorAdapter(pf::Ref<VXDocumentTextRange> location, VXTarsinDocumentModel* documentEditor);
    ~VXTextBoxEditorAdapter() override;
    static pf::Ref<VXTextBoxEditorAdapter> initWithTextBoxLocationDocumentEditor(pf::Ref<VXDocumentTextRange> location,
                                                                                VXTarsinDocumentModel* documentEditor);

    VXDocumentTextRange* textBoxLocation() const { return textBoxLocation_.get(); }
    void setTextBoxLocation(pf::Ref<VXDocumentTextRange> location) { textBoxLocation_ = std::move(location); }
    // None when no box stands at the location any more.
    VXTextBox* textBox() const;

    VXString* provideStringModelForObject(pf::Object* object) override;
    uint64_t stringModelGeneration() const override { return editableStringGeneration_; }
    VXString* textWrapper() { return provideStringModelForObject(nullptr); }
    void underlyingModelChanged();

    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;
    void documentEditorChangedInRangeDelta(VXDocumentEditor* editor, VXDocumentTextRange* range,
                                           int64_t delta) override;
    void documentEditorUnderlyingDocumentStringChanged(VXDocumentEditor* editor, bool changed) override;

    const char* className() const override { return "VXTextBoxEditorAdapter"; }

private:
    pf::Ref<VXDocumentTextRange> textBoxInlineLocation() const;

    VXTarsinDocumentModel* documentEditor_;
    pf::Ref<VXDocumentTextRange> textBoxLocation_;
    pf::Ref<VXString> editableString_;
    uint64_t editableStringGeneration_ = 0;
    uint32_t blockChanges_ = 0;
};
