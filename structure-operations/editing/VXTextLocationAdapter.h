#pragma once
// The text at any location of a text part, made editable for one model
// operation: the part's own wrapper for its own text, else a wrapper over a
// copy of the table cell's or the inline object's text that writes each
// change back into the part (the cell's row group replaced, the inline
// object rebuilt over its run), so that undo and damage are recorded in the
// part. A location inside an inline object in a cell goes through both.

#include "text/editing/VXString.h"

class VXAutotitleConfiguration;

class VXTextLocationAdapter : public pf::Object, public VXStringClient {
public:
    // The configuration (not owned) gives a rebuilt autotitle its length;
    // without one it keeps the length it has.
    VXTextLocationAdapter(VXString* partString, VXTextLocation location, const VXAutotitleConfiguration* configuration);
    static pf::Ref<VXTextLocationAdapter> initWithPartStringTextLocationAutotitleConfiguration(
        VXString* partString, VXTextLocation location, const VXAutotitleConfiguration* configuration)
    {
        return pf::make<VXTextLocationAdapter>(partString, location, configuration);
    }
    ~VXTextLocationAdapter() override;

    // The wrapper the operation edits; none when the location addresses no
    // text (a cell index past its row group).
    VXString* textWrapper() const { return textWrapper_; }

    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;
    const char* className() const override { return "VXTextLocationAdapter"; }

private:
    void writeCellBack();
    void writeInlineBack();

    pf::Ref<VXString> partString_;
    pf::Ref<VXString> cellWrapper_;
    pf::Ref<VXString> inlineWrapper_;
    VXString* textWrapper_ = nullptr;   // one of the three
    VXTextLocation location_;
    const VXAutotitleConfiguration* configuration_;
};
