#pragma once
// The one editor of all style sets. A session works on working copies
// (VXEditableStyleSet) of every global set of the store and of the own set
// of every open document that uses no global set; nothing reaches the store
// or a document before the session is saved, and cancelling drops every
// change. The window shows the global sets first, then the document sets;
// rows count the same way here.
//
// It also owns the style editors opened from the session, one ordered list
// per kind: while an editor is listed, every request for its style answers
// that editor; it leaves the list when it closes or its style or set goes
// away. The editor classes register a maker per kind at start-up.

#include "libraries/stylesets/VXEditableStyleSet.h"
#include "libraries/stylesets/VXStyleEditor.h"
#include "libraries/stylesets/VXStyleSetManager.h"

#include "pf/NotificationCenter.h"

#include <array>
#include <functional>
#include <vector>

class VXStyleSetEditor : public pf::Object, public VXStyleEditorOwner {
public:
    // Makes the editor of a style, working on the set, owned by the owner.
    using EditorMaker = std::function<pf::Ref<VXStyleEditor>(VXStyle* style, VXStyleSet* styleSet, VXStyleSetEditor* owner)>;
    // What the person chose when stepping away from unsaved changes.
    enum UnsavedChangesChoice : int { kSaveChanges = 0, kDontSave = 1, kCancel = 2 };
    using UnsavedChangesQuestion = std::function<UnsavedChangesChoice(VXStyleEditor* editor)>;

    static VXStyleSetEditor* sharedStyleSetEditor();
    // Works on the store given (not owned).
    explicit VXStyleSetEditor(VXStyleSetManager* store);
    ~VXStyleSetEditor() override;

    static void registerEditorMaker(VXStyleKind kind, EditorMaker maker);
    // Whether a style of the kind has an editor to open (a maker is
    // registered for it); the window offers Edit only for those.
    static bool hasEditorMaker(VXStyleKind kind);
    // Asked when an editor with pending changes steps to another style; the
    // window sets it. Without one, the step is cancelled.
    void setUnsavedChangesQuestion(UnsavedChangesQuestion question) { unsavedChangesQuestion_ = std::move(question); }

    // ---- session ----
    bool inSession() const { return inSession_; }
    // Begins a session (selecting the row of the document's set), or leaves
    // a running one as it is.
    void startSession(VXStyleSetDocument* document);
    void stopSession(bool save);
    void documentOpened();
    void documentClosed();
    void rebuildDocumentSets();

    const std::vector<pf::Ref<VXEditableStyleSet>>& globalSets() const { return setsGlobal_; }
    const std::vector<pf::Ref<VXEditableStyleSet>>& documentSets() const { return setsDocument_; }
    VXEditableStyleSet* currentEditableSet() const { return currentEditableSet_; }
    // The set of the row (-1 or past the end: none) becomes the current set.
    void selectRow(int64_t row);

    VXEditableStyleSet* editableStyleSetForDocument(const VXStyleSetDocument* document) const;
    bool alreadyImportedSetForDocument(const VXStyleSetDocument* document) const;
    VXEditableStyleSet* editableStyleSetForOriginalStyleSet(const VXStyleSet* styleSet) const;
    // -1 (all bits set) when the set is in neither list.
    int64_t indexOfEditableStyleSet(const VXEditableStyleSet* set) const;
    bool hasSetWithID(const QString& stylesetID) const;
    bool hasSetWithNameExcludeSet(const QString& name, const VXEditableStyleSet* excluded) const;
    QString generateUniqueSetName(const QString& name) const;

    // ---- operations on whole sets ----
    void addStyleSet();
    void duplicateStyleSet();
    void deleteStyleSet();
    void makeGlobal();
    bool canDeleteCurrentSet() const;

    // ---- the editors' registries ----
    VXStyleEditor* styleEditorForStyleStyleSetCreate(VXStyleKind kind, VXStyle* style, VXStyleSet* styleSet, bool create);
    void closeEditorForStyle(VXStyleKind kind, VXStyle* style);
    void closeEditorsForSet(const VXEditableStyleSet* set);
    void closeAllEditors();
    const std::vector<pf::Ref<VXStyleEditor>>& styleEditors(VXStyleKind kind) const
    {
        return editors_[size_t(VXStyleKindIndex(kind))];
    }
    pf::Array* styleArrayForStyleEditor(VXStyleEditor* editor) const;
    VXStyle* adjacentStyleForStyleEditorNext(VXStyleEditor* editor, bool next) const;
    void doJumpToAdjacentStyleForStyleEditorNext(VXStyleEditor* editor, bool next);

    void styleEditorDidModifyStyle(VXStyleEditor* editor, bool saved) override;
    void styleEditorJumpToAdjacentStyle(VXStyleEditor* editor, bool next) override;
    bool styleEditorCanJumpToAdjacentStyle(VXStyleEditor* editor, bool next) override;
    bool styleEditorShouldSupportsJumpToAdjacentStyle(VXStyleEditor*) override { return true; }

    const char* className() const override { return "VXStyleSetEditor"; }

private:
    // The registry holding the editor, or none.
    std::vector<pf::Ref<VXStyleEditor>>* registryOfEditor(const VXStyleEditor* editor, VXStyleKind* kind = nullptr);
    void saveSession();
    void appendGlobalSetAndSelect(pf::Ref<VXEditableStyleSet> set);

    VXStyleSetManager* store_;
    bool inSession_ = false;
    std::vector<pf::Ref<VXEditableStyleSet>> setsGlobal_;
    std::vector<pf::Ref<VXEditableStyleSet>> setsDocument_;
    VXEditableStyleSet* currentEditableSet_ = nullptr;
    std::array<std::vector<pf::Ref<VXStyleEditor>>, VXStyleKindCount> editors_;
    UnsavedChangesQuestion unsavedChangesQuestion_;
    pf::NotificationCenter::Token tokens_[2] = {};
};
