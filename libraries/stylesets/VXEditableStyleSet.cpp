/*
 * Lets a style set be edited on a copy and the result carried back to the original. Copies are
 * made by archiving a set and unarchiving it while this object's own mapping contexts, one per
 * style kind, are installed. For a set from a document, the originals and their copies are paired
 * in a map at the start; edits touch only the copy until applyChangesOnOriginal uses the map to
 * update the original style objects in place and rebuild the lists. New and duplicated sets have
 * no original, so applying does nothing for them. Importing a style uses the same archive copy,
 * with the contexts in their duplicating state.
 */
#include "libraries/stylesets/VXEditableStyleSet.h"

#include "attributes/styles/VXArrayBasedStyleEnvironment.h"
#include "attributes/styles/VXStyleContextOverride.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "foundation/containers/VXExceptionNames.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Error.h"

#include <vector>

namespace {

// The kinds whose recent copies an import of a style of the kind brings
// along, in the order they are added.
std::vector<VXStyleKind> editableSetReferredKinds(VXStyleKind kind)
{
    using K = VXStyleKind;
    // A page style, for example, brings character, paragraph and list styles, while a character
    // style brings none. addStyleDuplicate uses the same answer twice, to clear the recent styles
    // before the copy and to collect them after it.
    switch (kind) {
    case K::Paragraph: case K::List: return {K::Character};
    case K::Page: return {K::Character, K::Paragraph, K::List};
    case K::Note: case K::Table: case K::Autotitle: return {K::Character, K::Paragraph};
    case K::Index: return {K::Character, K::Paragraph, K::Section};
    case K::Character: case K::Section: return {};
    }
    return {};
}

// All styles of a related-styles set, kind after kind.
pf::Ref<pf::MutableArray> editableSetStylesKindAfterKind(const VXStyleSet* set)
{
    auto styles = pf::MutableArray::create();
    for (VXStyleKind kind : VXAllStyleKinds)
        if (auto* list = set->styleArrayForKind(kind); list && list->styles())
            for (const auto& style : *list->styles())
                styles->addObject(style);
    return styles;
}

// Only character and paragraph styles have a shortcut here; other kinds give an empty string.
QString editableSetShortcut(const VXStyle* style)
{
    if (auto* character = dynamic_cast<const VXCharacterStyle*>(style))
        return character->shortcut();
    if (auto* paragraph = dynamic_cast<const VXParagraphStyle*>(style))
        return paragraph->shortcut();
    return QString();
}

void editableSetClearShortcut(VXStyle* style)
{
    if (auto* character = dynamic_cast<VXCharacterStyle*>(style))
        character->setShortcut(QString());
    else if (auto* paragraph = dynamic_cast<VXParagraphStyle*>(style))
        paragraph->setShortcut(QString());
}

// Installs the given contexts for the length of one copy.
class EditableSetContextScope {
public:
    explicit EditableSetContextScope(const std::array<pf::Ref<VXMappingStyleContext>, VXStyleKindCount>& contexts)
        : scope_(installed(contexts)) {}

private:
    // Turns the references into the bare pointers the override scope takes. The caller's array
    // keeps the contexts alive, so it must outlast this object.
    static std::array<VXStyleContext*, VXStyleKindCount> installed(const std::array<pf::Ref<VXMappingStyleContext>, VXStyleKindCount>& contexts)
    {
        std::array<VXStyleContext*, VXStyleKindCount> raw{};
        for (size_t i = 0; i < raw.size(); ++i)
            raw[i] = contexts[i].get();
        return raw;
    }
    VXStyleContextOverrideScope scope_;
};

} // namespace

VXEditableStyleSet::VXEditableStyleSet()
{
    for (auto& context : contexts_)
        context = VXMappingStyleContext::create();
}

pf::Ref<VXStyleSet> VXEditableStyleSet::copyThroughArchive(const VXStyleSet* styleSet)
{
    // Must stand before the archiving, since writing and reading both have to see these contexts.
    // The override ends with the function, also when an exception leaves it.
    EditableSetContextScope scope(contexts_);
    auto wrapper = VXDocumentFormatArchivedFileWrapper(styleSet);
    int64_t delta = 0;
    pf::Ref<pf::Error> error;
    auto copy = pf::dynamicCast<VXStyleSet>(
        VXDocumentFormat::shared().unarchivedRootObject(wrapper.get(), VXStyleSet::xmlBuilder(), nullptr, &delta, false, &error));
    // Failure is logged and returned as null, and each caller decides: opening an existing set
    // throws, duplicating gives null, and an import leaves the list as it was.
    if (!copy)
        VXLog_imp(1, "%s unable to copy style set %@: %@", __PRETTY_FUNCTION__, styleSet,
                  error ? error->localizedDescription() : QString());
    return copy;
}

pf::Ref<VXEditableStyleSet> VXEditableStyleSet::initWithExistingStyleSetFromDocument(VXStyleSet* styleSet,
                                                                                     VXStyleSetDocument* document)
{
    auto editable = pf::make<VXEditableStyleSet>();
    editable->originalSet_ = pf::Ref<VXStyleSet>(styleSet);
    editable->editableSet_ = editable->copyThroughArchive(styleSet);
    if (!editable->editableSet_)
        throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("style set duplication inconsistancy (count)"));
    editable->containerDocument_ = document;

    auto originals = editableSetStylesKindAfterKind(styleSet->allRelatedStyles().get());
    auto copies = editableSetStylesKindAfterKind(editable->editableSet_->allRelatedStyles().get());
    // The map below pairs by index, so a difference in count or order would tie a copy to the
    // wrong original and later write its values there. With 3 originals and 2 copies this throws;
    // with equal counts the IDs are compared pair by pair.
    if (originals->count() != copies->count())
        throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("style set duplication inconsistancy (count)"));
    for (size_t i = 0; i < originals->count(); ++i)
        if (static_cast<VXStyle*>(originals->objectAtIndex(i))->styleID() != static_cast<VXStyle*>(copies->objectAtIndex(i))->styleID())
            throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("style set duplication inconsistancy (style id)"));
    // Originals are the source side and copies the mapped side. Later lookups go from a copy back
    // to its original, and a null answer marks a style added during editing.
    editable->originalToEditableMap_ = VXObjectMap::initWithSourceObjectsMappedObjects(originals.get(), copies.get());
    // Remembers the styles as they were at the start, including those later deleted from the copy;
    // applyChangesOnOriginal puts them in the environment.
    editable->originalStylesArray_ = originals;
    return editable;
}

// The given set is edited directly, with no copy and no map. originalSet_ stays null, which makes
// applyChangesOnOriginal return at once.
pf::Ref<VXEditableStyleSet> VXEditableStyleSet::initWithNewStyleSet(VXStyleSet* styleSet)
{
    auto editable = pf::make<VXEditableStyleSet>();
    editable->editableSet_ = pf::Ref<VXStyleSet>(styleSet);
    return editable;
}

pf::Ref<VXEditableStyleSet> VXEditableStyleSet::initByDuplicatingSet(VXStyleSet* styleSet)
{
    auto editable = pf::make<VXEditableStyleSet>();
    // The duplicating state is on just for the copy, so the contexts are back to normal when
    // editing begins.
    editable->startDuplicationStateForStyleContexts();
    editable->editableSet_ = editable->copyThroughArchive(styleSet);
    editable->stopDuplicationStateForStyleContexts();
    if (!editable->editableSet_)
        return nullptr;
    // The archive copy is of the source set, so it gets a fresh ID to be told apart from it.
    editable->editableSet_->setStylesetID(VXStyleSet::generateUniqueStyleSetID());
    return editable;
}

// Installs the contexts until removeContextOverrideForStyles is called, unlike the scope used for
// a single copy. The two calls must be paired, and the removal sets null and does not bring back
// an earlier override.
void VXEditableStyleSet::setContextOverrideForStyles()
{
    for (VXStyleKind kind : VXAllStyleKinds)
        VXSetStyleContextOverride(kind, contexts_[size_t(VXStyleKindIndex(kind))].get());
}

void VXEditableStyleSet::removeContextOverrideForStyles()
{
    for (VXStyleKind kind : VXAllStyleKinds)
        VXSetStyleContextOverride(kind, nullptr);
}

void VXEditableStyleSet::startDuplicationStateForStyleContexts()
{
    for (auto& context : contexts_)
        context->setIsDuplicating(true);
}

void VXEditableStyleSet::stopDuplicationStateForStyleContexts()
{
    for (auto& context : contexts_)
        context->setIsDuplicating(false);
}

void VXEditableStyleSet::addStyleDuplicate(VXStyleKind kind, VXStyle* style, bool duplicate)
{
    // A null style or one of another kind is ignored, because the style would otherwise land in
    // the list of the wrong kind.
    if (!style || style->styleKind() != kind)
        return;
    VXStyleSetStyleArray* list = editableSet_->styleArrayForKind(kind);
    if (!duplicate) {
        // Without duplication the caller's own style object enters the list, so later edits reach
        // that object. The context is told about it as well.
        contexts_[size_t(VXStyleKindIndex(kind))]->addStyle(style);
        list->addStyle(style);
        return;
    }
    // Leftovers from earlier work must go first, or addRecentStyles would add styles that have
    // nothing to do with this import.
    for (VXStyleKind referred : editableSetReferredKinds(kind))
        contexts_[size_t(VXStyleKindIndex(referred))]->clearRecentStyles();
    // The style travels with the styles it refers to in a set of its own,
    // whose first style of the kind is the style.
    auto carrier = VXStyleSet::initWithName(QStringLiteral("import"));
    style->addRelatedStylesToStyleSet(carrier.get());
    startDuplicationStateForStyleContexts();
    pf::Ref<VXStyleSet> copied;
    try {
        copied = copyThroughArchive(carrier.get());
    } catch (...) {
        // The contexts outlive this call, so the duplicating state has to be ended on the failing
        // path too; otherwise later plain copies would run in it.
        stopDuplicationStateForStyleContexts();
        throw;
    }
    stopDuplicationStateForStyleContexts();
    VXStyleSetStyleArray* copiedList = copied ? copied->styleArrayForKind(kind) : nullptr;
    // Nothing has been added to the set yet, so a failed or empty copy leaves the lists unchanged.
    if (!copiedList || !copiedList->count())
        return;
    VXStyle* result = copiedList->styleAtIndex(0);
    list->addStyle(result);
    for (VXStyleKind referred : editableSetReferredKinds(kind))
        addRecentStyles(referred);
    // Within a list, the style already there keeps its shortcut and the newcomer gives it up. If
    // style A has shortcut 1 and the imported B also has 1, B ends with none. The result is
    // already in the list, so it is skipped by identity to keep it from clashing with itself.
    if (kind == VXStyleKind::Character || kind == VXStyleKind::Paragraph) {
        const QString shortcut = editableSetShortcut(result);
        if (!shortcut.isEmpty())
            for (size_t i = 0; i < list->count(); ++i)
                if (list->styleAtIndex(i) != result && editableSetShortcut(list->styleAtIndex(i)) == shortcut) {
                    editableSetClearShortcut(result);
                    break;
                }
    }
}

void VXEditableStyleSet::addRecentStyles(VXStyleKind kind)
{
    VXMappingStyleContext* context = contexts_[size_t(VXStyleKindIndex(kind))].get();
    VXStyleSetStyleArray* list = editableSet_->styleArrayForKind(kind);
    // Styles already in the list are passed over, so no style object is entered twice. The recent
    // list is emptied afterwards, which keeps a later call from offering the same styles again.
    for (const auto& recent : *context->recentStyles())
        if (!list->containsStyle(static_cast<VXStyle*>(recent.get())))
            list->addStyle(static_cast<VXStyle*>(recent.get()));
    context->clearRecentStyles();
}

// For a set opened from a document this changes only the copy; the original loses the style when
// applyChangesOnOriginal rewrites its lists.
void VXEditableStyleSet::deleteStyleAtIndex(VXStyleKind kind, size_t index)
{
    editableSet_->styleArrayForKind(kind)->deleteStyleAtIndex(index);
}

size_t VXEditableStyleSet::moveStyleFromTo(VXStyleKind kind, size_t from, size_t to)
{
    return editableSet_->styleArrayForKind(kind)->moveStyleFromTo(from, to);
}

pf::Ref<pf::Array> VXEditableStyleSet::buildMappedStyleArrayWithArray(const pf::Array* styles) const
{
    auto mapped = pf::MutableArray::create();
    if (!styles)
        return mapped;
    for (const auto& style : *styles) {
        // Copies are replaced by their originals and new styles stay as they are, in the edited
        // order. If c1 and c2 are copies of o1 and o2 and n is new, [c2, n, c1] becomes [o2, n,
        // o1]. Putting the copies in the original set would break the identity of its styles.
        pf::Object* original = originalToEditableMap_ ? originalToEditableMap_->getSourceObjectForMapped(style.get()) : nullptr;
        mapped->addObject(original ? pf::Ref<pf::Object>(original) : style);
    }
    return mapped;
}

void VXEditableStyleSet::applyChangesOnOriginal(pf::MutableArray* changedStyles)
{
    if (!originalSet_)
        return;
    // Collects what the environment at the end must know: the originals from the start, then the
    // styles added during editing.
    auto allStyles = pf::MutableArray::create();
    if (originalStylesArray_)
        for (const auto& style : *originalStylesArray_)
            allStyles->addObject(style);
    auto related = editableSet_->allRelatedStyles();
    // Opened after the early return, so each start meets its endModification on the normal path.
    originalSet_->startModification();
    for (VXStyleKind kind : VXAllStyleKinds) {
        VXStyleSetStyleArray* list = related->styleArrayForKind(kind);
        if (!list || !list->styles())
            continue;
        for (const auto& object : *list->styles()) {
            auto* copy = static_cast<VXStyle*>(object.get());
            auto* original = static_cast<VXStyle*>(originalToEditableMap_ ? originalToEditableMap_->getSourceObjectForMapped(copy) : nullptr);
            if (!original) {
                allStyles->addObject(object);
                continue;
            }
            // applyStyle must stay first in this condition, as it does the actual transfer; behind
            // the changedStyles test it would be skipped when the caller passes null. An original
            // is recorded once, by identity, and only if applyStyle reports true.
            if (original->applyStyle(copy) && changedStyles && changedStyles->indexOfObjectIdenticalTo(original) == pf::NotFound)
                changedStyles->addObject(pf::Ref<pf::Object>(original));
        }
    }
    // Taking over the edited lists carries additions, deletions and new order across in one step.
    for (VXStyleKind kind : VXAllStyleKinds)
        originalSet_->styleArrayForKind(kind)->setStyles(
            buildMappedStyleArrayWithArray(editableSet_->styleArrayForKind(kind)->styles()).get());
    if (originalSet_->name() != editableSet_->name())
        originalSet_->setName(editableSet_->name());
    if (originalSet_->stylesetID() != editableSet_->stylesetID())
        originalSet_->setStylesetID(editableSet_->stylesetID());
    const int64_t before = originalSet_->lockingState() ? originalSet_->lockingState()->value() : 0;
    const int64_t after = editableSet_->lockingState() ? editableSet_->lockingState()->value() : 0;
    // A missing state counts as 0 in the values, so the second test tells a missing state from one
    // whose value is 0. With none before and a 0 state after, the values are equal but the state
    // is still taken over.
    if (before != after || !originalSet_->lockingState() != !editableSet_->lockingState())
        originalSet_->setLockingState(editableSet_->lockingState());
    auto environment = VXArrayBasedStyleEnvironment::initWithStyleArray(allStyles.get());
    // Runs after the lists, name, ID and locking state are in place, and before the modification
    // ends, so the internals are rebuilt from the final contents.
    originalSet_->reloadInternalsWithEnvironment(environment.get());
    originalSet_->endModification();
}
