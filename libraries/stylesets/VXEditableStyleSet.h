#pragma once
// The working copy of one style set in a style-set editing session: a deep
// copy that may be changed freely (styles added, deleted, reordered, edited,
// imported from other sets), with a map from every style of the original to
// its copy. Accepting the session carries the copy's changes back into the
// original set object in place, so that the store and the documents that
// share it see them; cancelling just drops the copy. A set made during the
// session has no original.
//
// One mapping context per kind lives as long as the working copy; it is
// installed only for the length of one copy, so no other reading is affected.

#include "libraries/stylesets/VXStyleSetDocument.h"

#include "foundation/containers/VXObjectMap.h"
#include "attributes/styles/set/VXMappingStyleContext.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <array>

class VXEditableStyleSet : public pf::Object {
public:
    // Makes the nine contexts; the factories below fill the rest.
    VXEditableStyleSet();
    // A copy of an existing set; `document` is none for a global set.
    static pf::Ref<VXEditableStyleSet> initWithExistingStyleSetFromDocument(VXStyleSet* styleSet, VXStyleSetDocument* document);
    // The set itself is the working copy; there is no original.
    static pf::Ref<VXEditableStyleSet> initWithNewStyleSet(VXStyleSet* styleSet);
    // A copy with a new set identifier and new style identifiers; no original.
    static pf::Ref<VXEditableStyleSet> initByDuplicatingSet(VXStyleSet* styleSet);

    VXStyleSet* originalSet() const { return originalSet_.get(); }
    VXStyleSet* editableSet() const { return editableSet_.get(); }
    VXStyleSetDocument* containerDocument() const { return containerDocument_; }
    void setContainerDocument(VXStyleSetDocument* document) { containerDocument_ = document; }
    VXStyleSetDocument* globalizedFrom() const { return globalizedFrom_; }
    void setGlobalizedFrom(VXStyleSetDocument* document) { globalizedFrom_ = document; }
    pf::Array* originalStylesArray() const { return originalStylesArray_.get(); }
    void setOriginalStylesArray(pf::Ref<pf::Array> styles) { originalStylesArray_ = std::move(styles); }
    VXObjectMap* originalToEditableMap() const { return originalToEditableMap_.get(); }
    bool isLocked() const { return editableSet_->isLocked(); }

    // Without duplicate, the style itself joins the working copy. With it
    // (a style imported from another set) the style and the styles it refers
    // to are copied in with new identifiers, reusing the working copy's
    // styles equal in name and attributes.
    void addStyleDuplicate(VXStyleKind kind, VXStyle* style, bool duplicate);
    void deleteStyleAtIndex(VXStyleKind kind, size_t index);
    size_t moveStyleFromTo(VXStyleKind kind, size_t from, size_t to);
    void addRecentStyles(VXStyleKind kind);
    void addCharacterStyleDuplicate(VXStyle* style, bool duplicate) { addStyleDuplicate(VXStyleKind::Character, style, duplicate); }
    void addParagraphStyleDuplicate(VXStyle* style, bool duplicate) { addStyleDuplicate(VXStyleKind::Paragraph, style, duplicate); }
    void addListStyleDuplicate(VXStyle* style, bool duplicate) { addStyleDuplicate(VXStyleKind::List, style, duplicate); }
    void addSectionStyleDuplicate(VXStyle* style, bool duplicate) { addStyleDuplicate(VXStyleKind::Section, style, duplicate); }
    void addPageStyleDuplicate(VXStyle* style, bool duplicate) { addStyleDuplicate(VXStyleKind::Page, style, duplicate); }
    void addNoteStyleDuplicate(VXStyle* style, bool duplicate) { addStyleDuplicate(VXStyleKind::Note, style, duplicate); }
    void addIndexStyleDuplicate(VXStyle* style, bool duplicate) { addStyleDuplicate(VXStyleKind::Index, style, duplicate); }
    void addTableStyleDuplicate(VXStyle* style, bool duplicate) { addStyleDuplicate(VXStyleKind::Table, style, duplicate); }
    void addAutotitleStyleDuplicate(VXStyle* style, bool duplicate) { addStyleDuplicate(VXStyleKind::Autotitle, style, duplicate); }
    void deleteCharacterStyleAtIndex(size_t index) { deleteStyleAtIndex(VXStyleKind::Character, index); }
    void deleteParagraphStyleAtIndex(size_t index) { deleteStyleAtIndex(VXStyleKind::Paragraph, index); }
    void deleteListStyleAtIndex(size_t index) { deleteStyleAtIndex(VXStyleKind::List, index); }
    void deleteSectionStyleAtIndex(size_t index) { deleteStyleAtIndex(VXStyleKind::Section, index); }
    void deletePageStyleAtIndex(size_t index) { deleteStyleAtIndex(VXStyleKind::Page, index); }
    void deleteNoteStyleAtIndex(size_t index) { deleteStyleAtIndex(VXStyleKind::Note, index); }
    void deleteIndexStyleAtIndex(size_t index) { deleteStyleAtIndex(VXStyleKind::Index, index); }
    void deleteTableStyleAtIndex(size_t index) { deleteStyleAtIndex(VXStyleKind::Table, index); }
    void deleteAutotitleStyleAtIndex(size_t index) { deleteStyleAtIndex(VXStyleKind::Autotitle, index); }
    size_t moveCharacterStyleFromTo(size_t from, size_t to) { return moveStyleFromTo(VXStyleKind::Character, from, to); }
    size_t moveParagraphStyleFromTo(size_t from, size_t to) { return moveStyleFromTo(VXStyleKind::Paragraph, from, to); }
    size_t moveListStyleFromTo(size_t from, size_t to) { return moveStyleFromTo(VXStyleKind::List, from, to); }
    size_t moveSectionStyleFromTo(size_t from, size_t to) { return moveStyleFromTo(VXStyleKind::Section, from, to); }
    size_t movePageStyleFromTo(size_t from, size_t to) { return moveStyleFromTo(VXStyleKind::Page, from, to); }
    size_t moveNoteStyleFromTo(size_t from, size_t to) { return moveStyleFromTo(VXStyleKind::Note, from, to); }
    size_t moveIndexStyleFromTo(size_t from, size_t to) { return moveStyleFromTo(VXStyleKind::Index, from, to); }
    size_t moveTableStyleFromTo(size_t from, size_t to) { return moveStyleFromTo(VXStyleKind::Table, from, to); }
    size_t moveAutotitleStyleFromTo(size_t from, size_t to) { return moveStyleFromTo(VXStyleKind::Autotitle, from, to); }
    void addRecentCharacterStyles() { addRecentStyles(VXStyleKind::Character); }
    void addRecentParagraphStyles() { addRecentStyles(VXStyleKind::Paragraph); }
    void addRecentListStyles() { addRecentStyles(VXStyleKind::List); }
    void addRecentSectionStyles() { addRecentStyles(VXStyleKind::Section); }

    void setContextOverrideForStyles();
    void removeContextOverrideForStyles();
    void startDuplicationStateForStyleContexts();
    void stopDuplicationStateForStyleContexts();

    // The copies replaced by their originals where they have one.
    pf::Ref<pf::Array> buildMappedStyleArrayWithArray(const pf::Array* styles) const;
    // Carries the copy's changes into the original in place; the original
    // styles whose attributes changed are appended to `changedStyles` (once).
    void applyChangesOnOriginal(pf::MutableArray* changedStyles);

    const char* className() const override { return "VXEditableStyleSet"; }

private:
    // Round-trips the set through the archiver with the contexts installed.
    pf::Ref<VXStyleSet> copyThroughArchive(const VXStyleSet* styleSet);

    pf::Ref<VXStyleSet> originalSet_;
    pf::Ref<VXStyleSet> editableSet_;
    pf::Ref<VXObjectMap> originalToEditableMap_;
    pf::Ref<pf::Array> originalStylesArray_;
    VXStyleSetDocument* containerDocument_ = nullptr;
    VXStyleSetDocument* globalizedFrom_ = nullptr;
    std::array<pf::Ref<VXMappingStyleContext>, VXStyleKindCount> contexts_;
    bool contextsInstalled_ = false;
};
