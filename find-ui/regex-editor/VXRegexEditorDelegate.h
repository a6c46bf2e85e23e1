#pragma once
// What the owner of an expression editor (a find field, a panel) learns of
// the editor's changes and answers for it. Every operation has a body that
// stands for an owner that does not answer.

#include "find/expressions/VXRegexGroup.h"

#include "pf/Geometry.h"

class VXAutotitleConfiguration;
class VXNoteStreamContainer;
class VXRegexEditor;

class VXRegexEditorDelegate {
public:
    virtual ~VXRegexEditorDelegate() = default;
    // After every change of the expression that the editor reports.
    virtual void regexEditorRegexChanged(VXRegexEditor*, const pf::Ref<VXRegexGroup>&) {}
    virtual void regexEditorSelectionHasChanged(VXRegexEditor*, pf::Range) {}
    // After a change of the attribute filter that the editor reports, with
    // whether it holds any formatting.
    virtual void regexEditorAttributesChanged(VXRegexEditor*, bool) {}
    // A pasted or dropped fragment with the number of capturing groups that
    // stood before it where it was copied: the group to insert, or none to
    // refuse the paste.
    virtual pf::Ref<VXRegexGroup> regexEditorFilterPastedRegexGroupOffset(VXRegexEditor*,
                                                                          const pf::Ref<VXRegexGroup>& group, int64_t)
    {
        return group;
    }
    // Tab and Return; false lets the editor do the default (the next key
    // view for Tab, the window's key equivalent for Return).
    virtual bool regexEditorInsertTab(VXRegexEditor*) { return false; }
    virtual bool regexEditorInsertNewline(VXRegexEditor*) { return false; }
    // The document's autotitle streams and note streams, which a new
    // make-autotitle or make-note element is set to.
    virtual VXAutotitleConfiguration* autotitleConfigurationForRegexEditor(VXRegexEditor*) { return nullptr; }
    virtual VXNoteStreamContainer* noteStreamContainerForRegexEditor(VXRegexEditor*) { return nullptr; }
};
