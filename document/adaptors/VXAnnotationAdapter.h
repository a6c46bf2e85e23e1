#pragma once
// Edits the content of one comment. A comment's content is a value inside
// the "annotations" attribute of the characters it covers, not a text part,
// so the adapter hands the editor a separate text holding a copy, dressed in
// the styles comments are edited in, listens to it as its only client, and
// writes it back as a new comment of the same identifier over the annotated
// range: at once after each outermost change (immediate mode) or when its
// delegate asks (applyChanges).

#include "document/adaptors/VXAnnotationAdapterDelegate.h"

#include "text/locations/VXDocumentTextRange.h"
#include "text/editing/VXString.h"

#include "pf/Object.h"

#include <cstdint>

class VXAnnotation;
class VXAnnotationAdapter;
class VXUndoManager;

class VXAnnotationAdapter : public pf::Object, public VXStringClient {
public:
    VXAnnotationAdapter(VXString* documentPartWrapper, pf::Ref<VXDocumentTextRange> annotationDocumentTextRange,
                        uint64_t annotationID, VXAnnotationAdapterDelegate* delegate);
    ~VXAnnotationAdapter() override;

    // `documentPartWrapper` is the text part holding the annotated range; the
    // undo manager is the one the content's edits register on.
    // None (logged) when the comment is not found at the range's start.
    static pf::Ref<VXAnnotationAdapter> initWithDocumentPartWrapperAnnotationDocumentTextRangeAnnotationIDUndoManagerDelegate(
        VXString* documentPartWrapper, pf::Ref<VXDocumentTextRange> annotationDocumentTextRange, uint64_t annotationID,
        VXUndoManager* undoManager, VXAnnotationAdapterDelegate* delegate);

    // The adapter for the comment an annotation location names (its
    // identifier, and a place inside the comment in the text of
    // `documentPartWrapper`, a cell's text included): the annotated range is
    // the whole run of that comment around the place. None (logged) for any
    // other location or when the comment is not there.
    static pf::Ref<VXAnnotationAdapter> annotationAdapterWithDocumentPartWrapperAnnotationLocationUndoManagerDelegate(
        VXString* documentPartWrapper, const VXDocumentTextRange* annotationLocation, VXUndoManager* undoManager,
        VXAnnotationAdapterDelegate* delegate);

    // The comment as the text stores it now, or none once it is gone.
    VXAnnotation* originalAnnotation() const;
    // The text the editor edits.
    VXString* textWrapper() const { return annotationWrapper_.get(); }
    VXDocumentTextRange* annotationDocumentTextRange() const { return annotationDocumentTextRange_.get(); }
    // The comment moved after an edit around it.
    void setAnnotationDocumentTextRange(pf::Ref<VXDocumentTextRange> range)
    {
        annotationDocumentTextRange_ = std::move(range);
    }
    uint64_t annotationID() const { return annotationID_; }
    void setImmediateMode(bool immediate) { immediateMode_ = immediate; }

    // Writes the edited content back. Answers whether it was written: NO
    // with nothing to write, and NO (logged) when the comment or its range
    // is no longer in the text, whose edits then stay in the adapter's text
    // alone. The count is 0 afterwards in every case.
    bool applyChanges();

    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;

    const char* className() const override { return "VXAnnotationAdapter"; }

private:
    VXAnnotationAdapterDelegate* delegate_;     // not owned
    pf::Ref<VXDocumentTextRange> annotationDocumentTextRange_;
    pf::Ref<VXString> documentPartWrapper_;
    uint64_t annotationID_;
    pf::Ref<VXString> annotationWrapper_;
    bool immediateMode_ = false;
    uint64_t textChangeCount_ = 0;
};
