#pragma once
// A text standing inside a rich-text field's text (a table cell's, a text
// box's), served to a second editor of the field as a string of its own.
// Each change the editor makes to that string goes back into the field's
// text as one replacement at the nested text's location (undoable there);
// any other change of the field's text drops the string, and the editor
// takes a fresh one at its next use. What the string holds and how a change
// is written back belong to the kind of nested text.

#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Object.h"

class VXHooterView;
class VXTextEditor;

class VXHooterViewNestedText : public pf::Object, public VXStringModelProvider, public VXStringClient {
public:
    // The field outlives this text; `location`'s fine range is not used.
    VXHooterViewNestedText(VXHooterView& field, pf::Ref<VXDocumentTextRange> location);
    ~VXHooterViewNestedText() override;

    // The nested text's location with its fine range at 0.
    VXDocumentTextRange* location() const { return location_.get(); }
    // None when the field's text no longer holds the nested text.
    VXString* provideStringModelForObject(pf::Object* object) override;
    uint64_t stringModelGeneration() const override { return generation_; }
    // The field's text changed: unless this text wrote it, the string is
    // read again.
    void fieldTextChanged();

    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;

    // The nested editor takes this text in place of the one it had
    // (paragraph breaks where allowed, no inline objects).
    void openIn(VXTextEditor& editor, bool allowParagraphs);
    // The nested editor stops and lets its text go.
    static void closeIn(VXTextEditor& editor);
    // The caret may stand before a nested text's end mark, not after it.
    static uint64_t editableLength(const pf::AttributedString* text);

protected:
    // The contents as the editor shows them; none when they are gone.
    virtual pf::Ref<pf::AttributedString> readContents() const = 0;
    // Puts `shown` (a piece of the editor's string) in place of the range
    // of the stored contents; false when there is nowhere to write it.
    virtual bool writeBack(pf::Range replaced, const pf::AttributedString* shown) = 0;

    VXHooterView& field_;

private:
    void dropString();

    pf::Ref<VXDocumentTextRange> location_;
    pf::Ref<VXString> string_;
    uint64_t generation_ = 0;
    int writing_ = 0;
};
