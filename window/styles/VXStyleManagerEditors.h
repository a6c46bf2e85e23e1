#pragma once
// The modal editors a style manager opened: each is kept until it closes,
// one at a time for a style, and a save tells the documents that styles
// changed. Stepping to the style before or after is not offered from the
// menus. The manager says how to make an editor of its kind.

#include "libraries/stylesets/VXStyleEditor.h"

#include "pf/Object.h"

#include <vector>

class VXDocumentStyleEnvironment;
class VXModalStyleEditor;
class VXStyle;
class VXStyleSet;

class VXStyleManagerEditors : public VXStyleEditorOwner {
public:
    const std::vector<pf::Ref<VXModalStyleEditor>>& styleEditors() const { return styleEditors_; }

    void styleEditorDidModifyStyle(VXStyleEditor* editor, bool saved) override;
    void styleEditorJumpToAdjacentStyle(VXStyleEditor*, bool) override {}
    bool styleEditorCanJumpToAdjacentStyle(VXStyleEditor*, bool) override { return false; }
    bool styleEditorShouldSupportsJumpToAdjacentStyle(VXStyleEditor*) override { return false; }

protected:
    ~VXStyleManagerEditors() override;

    // A new editor of the style (of the manager's kind) in the set, owned by
    // this list.
    virtual pf::Ref<VXModalStyleEditor> makeStyleEditor(VXStyle* style, VXStyleSet* styleSet) = 0;

    // The editor of that very style whose session has not ended; a new one
    // when there is none and `create` is true, else none.
    VXModalStyleEditor* styleEditorForStyle(VXStyle* style, VXStyleSet* styleSet, bool create);
    // The style's editor on the environment's set, made when needed and held
    // by the caller: the session may end the editor's stay in the list.
    pf::Ref<VXModalStyleEditor> heldStyleEditor(VXStyle* style, VXDocumentStyleEnvironment* environment);
    // Runs the style's editor; a save is one undo step of the environment's
    // document.
    void runStyleEditorWithUndo(VXStyle* style, VXDocumentStyleEnvironment* environment);

private:
    std::vector<pf::Ref<VXModalStyleEditor>> styleEditors_;
};
