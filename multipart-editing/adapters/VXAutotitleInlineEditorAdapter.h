#pragma once
// Serves an editor the title of one autotitle (a numbered heading or
// caption) of the main text as a string of its own, and after every change
// of that string rebuilds the autotitle with the new title in place of the
// old one, so that its number, its format and the references to it follow.
// A change of the main text it did not make drops the string. The
// autotitle's offset follows length changes before it (references whose
// text the rebuilt title lengthens).

#include "multipart-editing/adapters/VXAutotitleInlineEditorAdapterDelegate.h"

#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Object.h"

class VXAutotitleConfiguration;
class VXChangeAuthor;

class VXAutotitleInlineEditorAdapter : public pf::Object,
                                       public VXStringModelProvider,
                                       public VXStringClient,
                                       public VXElementLengthChangeNotificationClient {
public:
    VXAutotitleInlineEditorAdapter(pf::Ref<VXString> parentString, uint64_t autotitleOffset,
                                   VXAutotitleInlineEditorAdapterDelegate* delegate);
    ~VXAutotitleInlineEditorAdapter() override;
    static pf::Ref<VXAutotitleInlineEditorAdapter> initWithParentStringAutotitleOffsetDelegate(
        pf::Ref<VXString> parentString, uint64_t autotitleOffset, VXAutotitleInlineEditorAdapterDelegate* delegate);

    uint64_t autotitleOffset() const { return autotitleOffset_; }
    void setAutotitleRangeOffset(uint64_t offset) { autotitleOffset_ = offset; }
    pf::Range autotitleRange() const;
    // The autotitle's identification; 0 where there is none.
    uint64_t autotitleIdentification() const;
    // The author of the tracked insertion that made the autotitle; none.
    VXChangeAuthor* autotitleInsertionAuthor() const { return autotitleInsertionAuthor_.get(); }
    void clearEditableString();
    // Writes the edited title back as a new autotitle over the old one.
    void buildAutotitle();

    // ---- the offset kept across length changes before the autotitle ----
    pf::Ref<VXDocumentTextRange> getLengthChangeReferencePointRange() const;
    void setLengthChangeReferencePointRange(const VXDocumentTextRange* range);
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override;

    // None where the offset holds no autotitle.
    VXString* provideStringModelForObject(pf::Object* object) override;
    uint64_t stringModelGeneration() const override { return editableStringGeneration_; }
    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;

    const char* className() const override { return "VXAutotitleInlineEditorAdapter"; }

private:
    VXAutotitleInlineEditorAdapterDelegate* delegate_;   // the multipart editor
    pf::Ref<VXString> editableString_;
    uint64_t editableStringGeneration_ = 0;
    pf::Ref<VXString> parentString_;
    uint64_t autotitleOffset_;
    int64_t inhibitStringUpdate_ = 0;
    pf::Ref<VXChangeAuthor> autotitleInsertionAuthor_;
};
