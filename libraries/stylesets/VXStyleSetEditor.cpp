/*
 * Runs an editing session: startSession fills two lists of working copies, the operations change
 * those lists, and stopSession writes them back or drops them. The current set is a borrowed
 * pointer into one of the lists, so code that removes a set also resets or rechecks it. Style
 * editors sit in per-kind registries whose references are dropped before the sets they work on.
 * Documents opening or closing in mid-session reach the lists through notifications.
 */
#include "libraries/stylesets/VXStyleSetEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "attributes/interface/VXLocalization.h"

#include <algorithm>
#include <map>

namespace {

// The map is a function-local static, so a maker registered from another file's static initializer
// finds it already constructed.
std::map<VXStyleKind, VXStyleSetEditor::EditorMaker>& styleSetEditorMakers()
{
    static std::map<VXStyleKind, VXStyleSetEditor::EditorMaker> makers;
    return makers;
}

// Compares addresses only and never dereferences the object, so the pointer need not be valid,
// just comparable.
template <class List, class T> bool styleSetEditorListHolds(const List& list, const T* object)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& element) { return element.get() == object; });
}

} // namespace

VXStyleSetEditor* VXStyleSetEditor::sharedStyleSetEditor()
{
    // Created on first use and never deleted, so the destructor does not run for the shared
    // editor.
    static VXStyleSetEditor* shared = new VXStyleSetEditor(VXStyleSetManager::sharedManager());
    return shared;
}

VXStyleSetEditor::VXStyleSetEditor(VXStyleSetManager* store) : store_(store)
{
    auto& center = pf::NotificationCenter::defaultCenter();
    tokens_[0] = center.addObserver(VXStyleSetManagerDocumentRegistered, nullptr, [this](const pf::Notification&) { documentOpened(); });
    tokens_[1] = center.addObserver(VXStyleSetManagerDocumentUnregistered, nullptr, [this](const pf::Notification&) { documentClosed(); });
}

VXStyleSetEditor::~VXStyleSetEditor()
{
    // The observers capture this, so they must be gone before the object is.
    for (auto token : tokens_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
}

void VXStyleSetEditor::registerEditorMaker(VXStyleKind kind, EditorMaker maker)
{
    // An empty maker unregisters the kind. The map therefore never holds an empty function, and
    // hasEditorMaker can simply test for the key.
    if (maker)
        styleSetEditorMakers()[kind] = std::move(maker);
    else
        styleSetEditorMakers().erase(kind);
}

bool VXStyleSetEditor::hasEditorMaker(VXStyleKind kind) { return styleSetEditorMakers().count(kind) > 0; }

// ---- session ----

void VXStyleSetEditor::startSession(VXStyleSetDocument* document)
{
    // Rebuilding the lists here would throw away the unsaved working copies of the running
    // session.
    if (inSession_)
        return;
    currentEditableSet_ = nullptr;
    setsGlobal_.clear();
    setsDocument_.clear();
    for (const auto& set : store_->styleSets())
        setsGlobal_.push_back(VXEditableStyleSet::initWithExistingStyleSetFromDocument(set.get(), nullptr));
    // A document whose set is in the store is already covered by the global list. Copying it again
    // would give one original two working copies.
    for (VXStyleSetDocument* open : store_->openDocuments())
        if (open->styleSet() && !store_->containsStyleSet(open->styleSet()))
            setsDocument_.push_back(VXEditableStyleSet::initWithExistingStyleSetFromDocument(open->styleSet(), open));
    inSession_ = true;
    // With no document, or one whose set has no working copy, the session starts with nothing
    // selected.
    if (document)
        if (VXEditableStyleSet* set = editableStyleSetForOriginalStyleSet(document->styleSet()))
            selectRow(indexOfEditableStyleSet(set));
}

void VXStyleSetEditor::stopSession(bool save)
{
    if (!inSession_)
        return;
    // Editors go first because they work on styles of the copies released below. Closing them does
    // not call saveChanges, so edits still pending in an editor are not part of what gets saved.
    closeAllEditors();
    currentEditableSet_ = nullptr;
    if (save)
        saveSession();
    setsGlobal_.clear();
    setsDocument_.clear();
    inSession_ = false;
}

// Writes globals first, then removals, then document sets, and last hands new globals to the
// documents they came from. The store changes are bracketed by startModification and
// endModification; style notifications and storing to disk or elsewhere follow once all sets are
// in their final state.
void VXStyleSetEditor::saveSession()
{
    auto changed = pf::MutableArray::create();
    store_->startModification();
    for (const auto& global : setsGlobal_) {
        global->applyChangesOnOriginal(changed.get());
        // A set made in the session has no original, so its working copy itself joins the store. A
        // set the store already knows by identifier has been updated in place and is not added
        // again.
        VXStyleSet* set = global->originalSet() ? global->originalSet() : global->editableSet();
        if (!store_->styleSetWithID(set->stylesetID()))
            store_->addStyleSet(set);
    }
    // A store set with no counterpart among the working copies was deleted during the session. New
    // sets were added above, so their identifiers are found here and they stay.
    for (const auto& stale : store_->styleSets())
        if (!hasSetWithID(stale->stylesetID()))
            store_->deleteStyleSet(stale.get());
    for (const auto& set : setsDocument_)
        set->applyChangesOnOriginal(changed.get());
    // The document noted by makeGlobal is a plain pointer and may have closed since. It is only
    // compared with the open documents, and used once it is found among them.
    const auto& open = store_->openDocuments();
    for (const auto& global : setsGlobal_)
        if (VXStyleSetDocument* document = global->globalizedFrom();
            document && std::find(open.begin(), open.end(), document) != open.end())
            document->setStyleSetMatchingMethod(global->editableSet(), 0);
    store_->endModification();
    // Styles whose own notification reports false are covered together by one general
    // notification, however many there are.
    bool anyPostedNothing = false;
    for (const auto& style : *changed)
        if (!static_cast<VXStyle*>(style.get())->postStyleChangedNotification())
            anyPostedNothing = true;
    if (anyPostedNothing)
        pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, this);
    store_->storeStyleSets();
}

void VXStyleSetEditor::documentOpened()
{
    if (inSession_)
        rebuildDocumentSets();
}

void VXStyleSetEditor::documentClosed()
{
    if (!inSession_)
        return;
    // The rebuild may release this set. The old pointer is afterwards only compared by address in
    // indexOfEditableStyleSet, and the selection is cleared when it is no longer listed.
    VXEditableStyleSet* current = currentEditableSet_;
    rebuildDocumentSets();
    if (indexOfEditableStyleSet(current) < 0)
        currentEditableSet_ = nullptr;
}

// Brings the document list in line with the open documents while keeping existing working copies,
// so that edits made so far survive. The new list follows the store's document order, so rows may
// shift.
void VXStyleSetEditor::rebuildDocumentSets()
{
    std::vector<pf::Ref<VXEditableStyleSet>> rebuilt;
    for (VXStyleSetDocument* document : store_->openDocuments()) {
        if (!document->styleSet() || store_->containsStyleSet(document->styleSet()) || alreadyImportedSetForDocument(document))
            continue;
        if (VXEditableStyleSet* present = editableStyleSetForDocument(document))
            rebuilt.emplace_back(present);
        else
            rebuilt.push_back(VXEditableStyleSet::initWithExistingStyleSetFromDocument(document->styleSet(), document));
    }
    // Must run before the old list is replaced: closeEditorsForSet reads the style arrays of the
    // dropped sets, which this list still keeps alive.
    for (const auto& set : setsDocument_)
        if (!styleSetEditorListHolds(rebuilt, set.get()))
            closeEditorsForSet(set.get());
    setsDocument_ = std::move(rebuilt);
}

// Rows run through the globals and on into the document sets. With 3 globals and 2 document sets,
// row 4 gives setsDocument_[1] and row 5 clears the selection.
void VXStyleSetEditor::selectRow(int64_t row)
{
    const int64_t globals = int64_t(setsGlobal_.size());
    if (row < 0)
        currentEditableSet_ = nullptr;
    else if (row < globals)
        currentEditableSet_ = setsGlobal_[size_t(row)].get();
    else if (row - globals < int64_t(setsDocument_.size()))
        currentEditableSet_ = setsDocument_[size_t(row - globals)].get();
    else
        currentEditableSet_ = nullptr;
}

// ---- look-ups ----

VXEditableStyleSet* VXStyleSetEditor::editableStyleSetForDocument(const VXStyleSetDocument* document) const
{
    for (const auto& set : setsDocument_)
        if (set->containerDocument() == document)
            return set.get();
    return nullptr;
}

bool VXStyleSetEditor::alreadyImportedSetForDocument(const VXStyleSetDocument* document) const
{
    // The test for an original keeps a document without a set from matching a set made in the
    // session, where both pointers would be null.
    return std::any_of(setsGlobal_.begin(), setsGlobal_.end(),
                       [&](const auto& set) { return set->originalSet() && set->originalSet() == document->styleSet(); });
}

VXEditableStyleSet* VXStyleSetEditor::editableStyleSetForOriginalStyleSet(const VXStyleSet* styleSet) const
{
    for (const auto* list : {&setsGlobal_, &setsDocument_})
        for (const auto& set : *list)
            if (set->originalSet() == styleSet)
                return set.get();
    return nullptr;
}

// Inverse of selectRow: a document set's index is offset by the number of globals. A null or
// unlisted set gives -1.
int64_t VXStyleSetEditor::indexOfEditableStyleSet(const VXEditableStyleSet* set) const
{
    for (size_t i = 0; i < setsGlobal_.size(); ++i)
        if (setsGlobal_[i].get() == set)
            return int64_t(i);
    for (size_t i = 0; i < setsDocument_.size(); ++i)
        if (setsDocument_[i].get() == set)
            return int64_t(setsGlobal_.size() + i);
    return -1;
}

bool VXStyleSetEditor::hasSetWithID(const QString& stylesetID) const
{
    return std::any_of(setsGlobal_.begin(), setsGlobal_.end(),
                       [&](const auto& set) { return set->editableSet()->stylesetID() == stylesetID; });
}

bool VXStyleSetEditor::hasSetWithNameExcludeSet(const QString& name, const VXEditableStyleSet* excluded) const
{
    return std::any_of(setsGlobal_.begin(), setsGlobal_.end(),
                       [&](const auto& set) { return set.get() != excluded && set->editableSet()->name() == name; });
}

// Only names of global working copies count as taken. If "Plain" and "Plain 2" exist, "Plain"
// yields "Plain 3"; a free name comes back unchanged.
QString VXStyleSetEditor::generateUniqueSetName(const QString& name) const
{
    if (!hasSetWithNameExcludeSet(name, nullptr))
        return name;
    for (long number = 2;; ++number) {
        const QString candidate = pf::stringWithFormat("%@ %ld", name, number);
        if (!hasSetWithNameExcludeSet(candidate, nullptr))
            return candidate;
    }
}

// ---- operations on whole sets ----

void VXStyleSetEditor::appendGlobalSetAndSelect(pf::Ref<VXEditableStyleSet> set)
{
    setsGlobal_.push_back(std::move(set));
    selectRow(int64_t(setsGlobal_.size()) - 1);
}

void VXStyleSetEditor::addStyleSet()
{
    if (!inSession_)
        return;
    auto set = VXStyleSet::initWithName(generateUniqueSetName(VXLocalizedString("untitled style set")));
    appendGlobalSetAndSelect(VXEditableStyleSet::initWithNewStyleSet(set.get()));
}

void VXStyleSetEditor::duplicateStyleSet()
{
    if (!currentEditableSet_)
        return;
    const QString name = generateUniqueSetName(VXLocalizedStringWithFormat("%@ copy", currentEditableSet_->editableSet()->name()));
    auto duplicate = VXEditableStyleSet::initByDuplicatingSet(currentEditableSet_->editableSet());
    if (!duplicate)
        return;
    duplicate->editableSet()->setName(name);
    // Clears the locking state on the duplicate only; the set it was copied from keeps its own.
    duplicate->editableSet()->setLockingState(nullptr);
    appendGlobalSetAndSelect(std::move(duplicate));
}

bool VXStyleSetEditor::canDeleteCurrentSet() const
{
    return currentEditableSet_ && styleSetEditorListHolds(setsGlobal_, currentEditableSet_);
}

void VXStyleSetEditor::deleteStyleSet()
{
    if (!canDeleteCurrentSet())
        return;
    // The check above guarantees a global set, so this index is also a position in setsGlobal_.
    const int64_t index = indexOfEditableStyleSet(currentEditableSet_);
    const int64_t count = int64_t(setsGlobal_.size());
    closeEditorsForSet(currentEditableSet_);
    setsGlobal_.erase(setsGlobal_.begin() + index);
    currentEditableSet_ = nullptr;
    // The following set takes over the row, or the previous one if the last was deleted. Of 3
    // sets, deleting row 0 selects row 0 again, and deleting row 2 selects 3 - 2 = 1.
    if (!setsGlobal_.empty())
        selectRow(index < count - 1 ? index : count - 2);
}

void VXStyleSetEditor::makeGlobal()
{
    VXEditableStyleSet* current = currentEditableSet_;
    if (!current || !styleSetEditorListHolds(setsDocument_, current))
        return;
    // Duplicates the working copy, not the original, so edits made so far come along. The result
    // has new identifiers and is added to the store as a new set on saving.
    auto global = VXEditableStyleSet::initByDuplicatingSet(current->editableSet());
    if (!global)
        return;
    // Remembered so that saving can make this document use the new global set.
    global->setGlobalizedFrom(current->containerDocument());
    std::erase_if(setsDocument_, [&](const auto& set) { return set.get() == current; });
    currentEditableSet_ = nullptr;
    appendGlobalSetAndSelect(std::move(global));
}

// ---- the editors' registries ----

VXStyleEditor* VXStyleSetEditor::styleEditorForStyleStyleSetCreate(VXStyleKind kind, VXStyle* style, VXStyleSet* styleSet,
                                                                   bool create)
{
    // A listed editor is returned even when create is false. Otherwise a second editor could hold
    // its own pending copy of the same style.
    auto& registry = editors_[size_t(VXStyleKindIndex(kind))];
    for (const auto& editor : registry)
        if (editor->originalStyle() == style)
            return editor.get();
    if (!create)
        return nullptr;
    // These three kinds are refused without a set; other kinds pass the null on to their maker.
    if (!styleSet && (kind == VXStyleKind::Paragraph || kind == VXStyleKind::List || kind == VXStyleKind::Section)) {
        static const char* const names[] = {"", "Paragraph", "List", "Section"};
        const int name = kind == VXStyleKind::Paragraph ? 1 : kind == VXStyleKind::List ? 2 : 3;
        VXLog_imp(1, "styleEditorFor%sStyle called with create==YES and styleSet==nil", names[name]);
        return nullptr;
    }
    auto maker = styleSetEditorMakers().find(kind);
    if (maker == styleSetEditorMakers().end())
        return nullptr;
    auto editor = maker->second(style, styleSet, this);
    if (!editor)
        return nullptr;
    // The registry's reference keeps the editor alive; the caller gets a borrowed pointer that
    // ends with the listing unless it takes its own reference.
    registry.push_back(editor);
    return editor.get();
}

void VXStyleSetEditor::closeEditorForStyle(VXStyleKind kind, VXStyle* style)
{
    std::erase_if(editors_[size_t(VXStyleKindIndex(kind))], [&](const auto& editor) { return editor->originalStyle() == style; });
}

// Editors are found through the styles the working copy holds at this moment, so call it while the
// set is still alive. An editor whose style has already left the set is not matched here.
void VXStyleSetEditor::closeEditorsForSet(const VXEditableStyleSet* set)
{
    if (!set)
        return;
    for (VXStyleKind kind : VXAllStyleKinds) {
        VXStyleSetStyleArray* styles = set->editableSet()->styleArrayForKind(kind);
        std::erase_if(editors_[size_t(VXStyleKindIndex(kind))],
                      [&](const auto& editor) { return styles && styles->containsStyle(editor->originalStyle()); });
    }
}

void VXStyleSetEditor::closeAllEditors()
{
    for (auto& registry : editors_)
        registry.clear();
}

// Writes the kind only when the editor is found; on a null result it is left untouched.
std::vector<pf::Ref<VXStyleEditor>>* VXStyleSetEditor::registryOfEditor(const VXStyleEditor* editor, VXStyleKind* kind)
{
    for (VXStyleKind each : VXAllStyleKinds) {
        auto& registry = editors_[size_t(VXStyleKindIndex(each))];
        if (styleSetEditorListHolds(registry, editor)) {
            if (kind)
                *kind = each;
            return &registry;
        }
    }
    return nullptr;
}

void VXStyleSetEditor::styleEditorDidModifyStyle(VXStyleEditor* editor, bool)
{
    // The edited style belongs to a working copy: it reaches the store only
    // when the session is saved.
    if (auto* registry = registryOfEditor(editor))
        std::erase_if(*registry, [&](const auto& listed) { return listed.get() == editor; });
}

// Takes the array from the current set, whichever set the editor was opened for. The kind is read
// only after registryOfEditor has succeeded and filled it.
pf::Array* VXStyleSetEditor::styleArrayForStyleEditor(VXStyleEditor* editor) const
{
    VXStyleKind kind;
    if (!currentEditableSet_ || !const_cast<VXStyleSetEditor*>(this)->registryOfEditor(editor, &kind))
        return nullptr;
    VXStyleSetStyleArray* styles = currentEditableSet_->editableSet()->styleArrayForKind(kind);
    return styles ? styles->styles() : nullptr;
}

VXStyle* VXStyleSetEditor::adjacentStyleForStyleEditorNext(VXStyleEditor* editor, bool next) const
{
    pf::Array* styles = styleArrayForStyleEditor(editor);
    const uint64_t index = styles ? styles->indexOfObjectIdenticalTo(editor->originalStyle()) : pf::NotFound;
    if (index == pf::NotFound) {
        VXLog_imp(1, "%s can't find style in style array: %@, %@", "-[VXStyleSetEditor adjacentStyleForStyleEditor:next:]",
                  editor->originalStyle(), styles);
        return nullptr;
    }
    // There is no wrap-around: in a list of 3, index 2 has no next style and index 0 no previous
    // one. Testing index > 0 first also keeps the unsigned subtraction from underflowing.
    if (next)
        return index + 1 < styles->count() ? static_cast<VXStyle*>(styles->objectAtIndex(index + 1)) : nullptr;
    return index > 0 ? static_cast<VXStyle*>(styles->objectAtIndex(index - 1)) : nullptr;
}

void VXStyleSetEditor::doJumpToAdjacentStyleForStyleEditorNext(VXStyleEditor* editor, bool next)
{
    if (VXStyle* style = adjacentStyleForStyleEditorNext(editor, next))
        editor->editStyle(style);
}

bool VXStyleSetEditor::styleEditorCanJumpToAdjacentStyle(VXStyleEditor* editor, bool next)
{
    return adjacentStyleForStyleEditorNext(editor, next) != nullptr;
}

void VXStyleSetEditor::styleEditorJumpToAdjacentStyle(VXStyleEditor* editor, bool next)
{
    if (!editor->didMakeChanges()) {
        doJumpToAdjacentStyleForStyleEditorNext(editor, next);
        return;
    }
    // With no question installed the answer is to cancel, so pending changes are not dropped
    // unasked.
    const UnsavedChangesChoice choice = unsavedChangesQuestion_ ? unsavedChangesQuestion_(editor) : kCancel;
    // Saving must come before the step, because editStyle drops the pending copy. That same drop
    // is what carries out kDontSave.
    if (choice == kSaveChanges)
        editor->saveChanges();
    if (choice != kCancel)
        doJumpToAdjacentStyleForStyleEditorNext(editor, next);
}
