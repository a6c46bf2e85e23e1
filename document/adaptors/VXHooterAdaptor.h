#pragma once
// Edits the header or footer of one page type in one page-style range of the
// main text. The header or footer is not a text part of its own but a page
// attribute value over that range, so the adaptor hands the editor a
// separate text holding a copy, listens to it as its only client, and
// writes it back over the range as the override of that page type: at once
// after each outermost change (immediate mode) or when its owner asks
// (applyChanges). A height set by the user or grown by layout goes back the
// same way.

#include "document/adaptors/VXHooterAdaptorOwner.h"

#include "text/editing/VXString.h"

#include "pf/Object.h"

#include <cstdint>

class VXChangeAuthor;
class VXDocumentPart;
class VXHooterAdaptor;
class VXTrackChangesInfoProvider;
class VXUndoManager;

class VXHooterAdaptor : public pf::Object, public VXStringClient {
public:
    VXHooterAdaptor(VXString* documentString, pf::Ref<VXDocumentPart> documentPart, VXUndoManager* undoManager,
                    VXHooterAdaptorOwner* owner);
    ~VXHooterAdaptor() override;

    // The header or footer in effect for the part, with its height. None
    // (logged) when the part is no header or footer, its page range does not
    // start inside the main text, or no header or footer text is found for
    // it there.
    static pf::Ref<VXHooterAdaptor> initWithDocumentStringDocumentPartUndoManagerOwner(VXString* documentString,
                                                                                     pf::Ref<VXDocumentPart> documentPart,
                                                                                     VXUndoManager* undoManager,
                                                                                     VXHooterAdaptorOwner* owner);

    // The text the editor edits.
    VXString* textWrapper() const { return textWrapper_.get(); }
    VXDocumentPart* documentPart() const { return documentPart_.get(); }
    double hooterHeight() const { return hooterHeight_; }
    bool autoHeight() const { return autoHeight_; }
    uint64_t textChangeCount() const { return textChangeCount_; }
    // Changes not yet written back.
    bool isDirty() const { return textChangeCount_ != 0 || userHeightChangeCount_ != 0 || layoutHeightChangeCount_ != 0; }
    void setImmediateMode(bool immediate) { immediateMode_ = immediate; }

    void setUndoManager(VXUndoManager* undoManager);
    // The edited header or footer now belongs to another page or range
    // (undoable).
    void changeDocumentPart(pf::Ref<VXDocumentPart> part);
    // A height the user chose (undoable); tells the owner.
    void setHooterHeightAutoHeight(double height, bool autoHeight);
    // The height the laid-out text needs. It replaces a height set by the
    // user only when larger; answers whether it changed the height. Neither
    // undoable nor told to the owner: layout asks while it flows.
    bool setAutoHooterHeight(double height);

    // Writes the counted changes back over the page-style range; answers
    // whether anything was written (NO with nothing to write, or when the
    // range no longer starts inside the main text). What already equals the
    // stored header is not written again: an undo or redo changes the copy
    // and the main text together, and a write-back after it would be a step
    // of its own that drops the redo. A height layout found goes back only
    // with a written text or a height the user chose: after an undo, layout
    // measures the copy anew, and that alone is no change of the user's.
    // The counters are 0 afterwards in every case.
    bool applyChanges();

    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;

    const char* className() const override { return "VXHooterAdaptor"; }

private:
    pf::Ref<pf::AttributedString> resolveHooterText(double* height, bool* autoHeight) const;
    VXChangeAuthor* writeBackAuthor() const;
    bool isHeader() const;

    VXHooterAdaptorOwner* owner_;               // not owned
    pf::Ref<VXString> documentString_;
    pf::Ref<VXDocumentPart> documentPart_;
    pf::Ref<VXString> textWrapper_;
    double hooterHeight_ = 0;
    bool autoHeight_ = false;
    VXUndoManager* undoManager_;                // not owned
    uint64_t textChangeCount_ = 0;
    uint64_t userHeightChangeCount_ = 0;
    uint64_t layoutHeightChangeCount_ = 0;
    bool immediateMode_ = false;
};
