// The list facet: list levels, level overrides and start numbers over the
// whole list, list styles, and copying and pasting list attributes.

#include "text-editing/attributes/VXListEditorImp.h"

#include "text-editing/attributes/VXAttributesEditorOwner.h"
#include "text-editing/attributes/VXSelectedStyles.h"
#include "text-editing/pasteboard/VXPasteboard.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "structure-operations/lists/VXListOperations.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/editing/VXString.h"

#include "pf/NotificationCenter.h"
#include "pf/Number.h"

// Edits and reports the list formatting of the text that the owner supplies, and acts as front
// client of the list palettes. Commands fetch the string and selection from the owner on each
// call, widen the selection to paragraphs or to a whole list, hand the change to the list
// operations, and end by having the owner bring its state and palettes up to date. Palette queries
// go through the same owner but read at one clamped character. An editor made as a blocker refuses
// edits and answers queries with empty results, and registering it clears the palettes' front
// client.
VXListEditorImp::VXListEditorImp(VXAttributesEditorOwner* owner, bool isBlocker) : owner_(owner), isBlocker_(isBlocker) {}

pf::Ref<VXListEditorImp> VXListEditorImp::editorWithOwner(VXAttributesEditorOwner* owner)
{
    return pf::make<VXListEditorImp>(owner, false);
}

pf::Ref<VXListEditorImp> VXListEditorImp::blockerEditorWithOwner(VXAttributesEditorOwner* owner)
{
    return pf::make<VXListEditorImp>(owner, true);
}

// Kept as a reference, and consulted only while styles are blocked; otherwise
// changeCurrentListLevel takes the default list style of the style set instead.
void VXListEditorImp::setPlaceholderListStyle(VXListStyle* style) { placeholderListStyle_ = pf::Ref<VXListStyle>(style); }

// None for a blocker or without an owner, so callers have to test the result before asking it for
// a style set or private styles.
VXDocumentStyleEnvironment* VXListEditorImp::styleEnvironment()
{
    return isBlocker_ || !owner_ ? nullptr : owner_->styleEnvironmentForAttributesEditor(this);
}

void VXListEditorImp::startContinuesChanges()
{
    if (isBlocker_)
        return;
    isInContinuesSequance_ = true;
    // Reset here so that the first change of this sequence is not taken for a continuation of an
    // earlier one; changeWholeList sets it after that first change.
    madeFirstChangeInContinuesSequance_ = false;
}

// The shared end of the editing commands. It uses owner_ unchecked, so callers must have ruled out
// a missing owner first.
void VXListEditorImp::followUp()
{
    owner_->synchNullStyleForAttributesEditor(this);
    owner_->adjustStatusForAttributeEditor(this);
    owner_->scrollToSelectionForAttributesEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

// Level 0 stands for no list, and is also the answer for a missing or empty string, so callers can
// pass the owner's string straight in and test only the result.
int VXListEditorImp::levelAtSelection(VXString* string) const
{
    if (!string || string->length() == 0)
        return 0;
    // A caret at the very end has no character of its own, so it reads the last one: with length
    // 10 and location 10 the index is 9. The empty string was turned away above because its
    // unsigned length minus one would wrap round.
    const uint64_t at = std::min<uint64_t>(owner_->selectionRangeForAttributesEditor(const_cast<VXListEditorImp*>(this)).location,
                                           string->length() - 1);
    VXListLevel* level = listLevelAt(string->attributedString(), at);
    return level ? level->value() : 0;
}

void VXListEditorImp::changeCurrentListLevel(int step)
{
    if (isBlocker_ || !owner_)
        return;
    VXString* string = owner_->stringModelForAttributesEditor(this, true);
    if (!string || string->length() == 0)
        return;
    // Whole paragraphs change level, even when the selection is a caret or covers only part of a
    // paragraph.
    const pf::Range range = string->extendRangeToParagraphBounderies(owner_->selectionRangeForAttributesEditor(this));
    // The style handed over as the default: the placeholder while styles are blocked, otherwise
    // the style set's own default. In the second case the placeholder is dropped even if the set
    // yields none.
    VXListStyle* defaultStyle = placeholderListStyle_.get();
    if (!blockStyles_) {
        VXDocumentStyleEnvironment* environment = styleEnvironment();
        VXStyleSet* set = environment ? environment->styleSet() : nullptr;
        defaultStyle = set && set->listStylesArray() ? static_cast<VXListStyle*>(set->listStylesArray()->defaultStyle())
                                                     : nullptr;
    }
    changeListLevelInRangeStepDefaultListStyleChangeAuthor(string, range, step, defaultStyle,
                                                           owner_->changeAuthorForEditor(this));
    followUp();
}

// Tests the same paragraph range that changeCurrentListLevel would change, so the menu state and
// the command agree. The string is asked for with false, since nothing is edited here.
bool VXListEditorImp::canChangeListLevel(int step) const
{
    if (isBlocker_ || !owner_)
        return false;
    auto* self = const_cast<VXListEditorImp*>(this);
    VXString* string = owner_->stringModelForAttributesEditor(self, false);
    if (!string || string->length() == 0)
        return false;
    const pf::Range range = string->extendRangeToParagraphBounderies(owner_->selectionRangeForAttributesEditor(self));
    return listLevelChangeAltersRange(string->attributedString(), range, step);
}

pf::Ref<VXListLevelAttributes> VXListEditorImp::getCurrentListLevelAttributesAndStartAtIndexIsRTL(int64_t* startAt,
                                                                                                  bool* isRTL) const
{
    // The out-arguments get their no-list values before any early return; getStartAtIndex and
    // getIsRTL therefore report -1 and false when there is no list to read.
    if (startAt)
        *startAt = -1;
    if (isRTL)
        *isRTL = false;
    VXString* string =
        isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(const_cast<VXListEditorImp*>(this), false);
    if (!string || string->length() == 0)
        return nullptr;
    const uint64_t at = std::min<uint64_t>(owner_->selectionRangeForAttributesEditor(const_cast<VXListEditorImp*>(this)).location,
                                           string->length() - 1);
    // Read into locals first, so the caller's values are overwritten only once attributes were
    // found.
    bool rtl = false;
    int start = -1;
    pf::Ref<VXListLevelAttributes> attributes =
        listLevelAttributesAtIsRTLStartAtIndex(string->attributedString(), at, &rtl, &start);
    if (!attributes)
        return nullptr;
    if (startAt)
        *startAt = start;
    if (isRTL)
        *isRTL = rtl;
    return attributes;
}

bool VXListEditorImp::getIsRTL() const
{
    bool rtl = false;
    getCurrentListLevelAttributesAndStartAtIndexIsRTL(nullptr, &rtl);
    return rtl;
}

int64_t VXListEditorImp::getStartAtIndex() const
{
    int64_t startAt = -1;
    getCurrentListLevelAttributesAndStartAtIndexIsRTL(&startAt, nullptr);
    return startAt;
}

// Runs one change over the entire list around the selection, not just the selected paragraphs. The
// callback receives the string, the level at the selection and the list's range, and is not called
// for a blocker, without an owner or outside a list.
template <class Change>
void VXListEditorImp::changeWholeList(Change change)
{
    if (isBlocker_ || !owner_)
        return;
    VXString* string = owner_->stringModelForAttributesEditor(this, true);
    const int level = levelAtSelection(string);
    // Also covers a missing string, for which levelAtSelection gives 0, so the string can be used
    // without a further test below.
    if (level == 0)
        return;
    const pf::Range list = extendRangeToListBounds(string->attributedString(), owner_->selectionRangeForAttributesEditor(this));
    if (list.location == pf::NotFound)
        return;
    // In a continuous sequence the second and later changes ask for the undo manager to be left
    // open before they edit, and each change asks again afterwards. The first change skips the
    // early call, so it does not join whatever was undoable before the sequence began.
    if (isInContinuesSequance_ && madeFirstChangeInContinuesSequance_)
        owner_->leaveUndoManagerOpenForAttributesEditor(this);
    change(string, level, list);
    if (isInContinuesSequance_) {
        owner_->leaveUndoManagerOpenForAttributesEditor(this);
        madeFirstChangeInContinuesSequance_ = true;
    }
    followUp();
}

void VXListEditorImp::setCurrentListLevelOverride(VXListLevelAttributesOverride* levelOverride)
{
    // The key is built from the level at the selection: with the caret in a level 2 paragraph, the
    // override is stored under the level 2 key across the whole list, including its paragraphs at
    // other levels.
    changeWholeList([&](VXString* string, int level, pf::Range list) {
        setListOverrideOverrideKeyRangeChangeAuthor(string, levelOverride, kListAttributeOverride(level), list,
                                                    owner_->changeAuthorForEditor(this));
    });
}

void VXListEditorImp::setCurrentListStartAtIndex(int64_t startAt)
{
    // As with overrides, the number is stored under the key of the selected level over the whole
    // list, so the start numbers of other levels keep their own keys.
    changeWholeList([&](VXString* string, int level, pf::Range list) {
        setListAttributeKeyRangeChangeAuthor(string, pf::Number::withInteger(startAt), kListStartAt(level), list,
                                             owner_->changeAuthorForEditor(this));
    });
}

void VXListEditorImp::setCurrentListStyle(VXListStyle* style)
{
    if (isBlocker_ || blockStyles_ || !owner_ || !style)
        return;
    VXString* string = owner_->stringModelForAttributesEditor(this, true);
    if (!string || string->length() == 0)
        return;
    pf::Range range = string->extendRangeToParagraphBounderies(owner_->selectionRangeForAttributesEditor(this));
    const pf::AttributedString* text = string->attributedString();
    // Lists just before and after take the style with the selected paragraphs.
    if (range.location > 0 && listLevelAt(text, range.location - 1)) {
        // An empty range on the character just before the paragraphs is enough to find the
        // neighbouring list. If the paragraphs start at 20 and the list before covers 5 to 20, the
        // union starts at 5.
        const pf::Range before = extendRangeToListBounds(text, pf::makeRange(range.location - 1, 0));
        if (before.location != pf::NotFound)
            range = pf::unionRange(range, before);
    }
    // Taken after the range may have grown at the front, which leaves its end where it was. The
    // end is the index of the first character past the range, so that character tells whether a
    // list follows.
    const uint64_t end = pf::maxRange(range);
    if (end < string->length() - 1 && listLevelAt(text, end)) {
        const pf::Range after = extendRangeToListBounds(text, pf::makeRange(end, 0));
        if (after.location != pf::NotFound)
            range = pf::unionRange(range, after);
    }
    setListStyleRangeChangeAuthor(string, style, range, owner_->changeAuthorForEditor(this));
    followUp();
}

pf::Ref<pf::Array> VXListEditorImp::getSelectedListStyles(pf::Ref<pf::Array>* overridden)
{
    // When styles are blocked or there is no owner the string is null, and an empty selection is
    // passed with it so the owner is not asked for one.
    VXString* string = isBlocker_ || blockStyles_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    const pf::Range selection = string ? owner_->selectionRangeForAttributesEditor(this) : pf::Range{0, 0};
    return VXSelectedStylesOfString(string, selection, overridden, collectListStylesInRangeOverridenStyles,
                                    getListStyle);
}

pf::Ref<pf::Array> VXListEditorImp::getPrivateListStyles()
{
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    return environment ? environment->privateListStyles() : nullptr;
}

// Only text at list level 1 or deeper has attributes to copy; the key makes no difference.
bool VXListEditorImp::canCopyRelevantAttributes(const QString&) const
{
    if (isBlocker_ || !owner_)
        return false;
    return levelAtSelection(owner_->stringModelForAttributesEditor(const_cast<VXListEditorImp*>(this), false)) > 0;
}

void VXListEditorImp::copyRelevantAttributesToPasteboard(VXPasteboard* pasteboard, const QString& key)
{
    if (isBlocker_ || !pasteboard || !owner_)
        return;
    // This check also guarantees a string that is not empty, which the index computed below relies
    // on.
    if (!canCopyRelevantAttributes(key)) {
        owner_->beepForAttributesEditor(this);
        return;
    }
    VXString* string = owner_->stringModelForAttributesEditor(this, false);
    const pf::Dictionary* attributes = string->attributesAtIndex(
        std::min<uint64_t>(owner_->selectionRangeForAttributesEditor(this).location, string->length() - 1));
    // The list attributes are taken out of the full dictionary and their keys translated to XML
    // names before archiving. Pasting applies the opposite mapping, so the two tables must stay in
    // step.
    pf::Ref<pf::Dictionary> tagged = translatedDictionaryWithMapping(
        dictionaryByExtractingListAttributes(attributes, false).get(), list_internalToXMLMapping());
    pasteboard->setDataForType(VXXMLArchiver::archivedFileWrapperDataWithRootObject<VXTarsinXMLArchiver>(tagged.get()),
                               VXTarsinListAttributesPasteboardType);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

bool VXListEditorImp::tryToPasteRelevantAttributesFromPasteboard(VXPasteboard* pasteboard, const QString&)
{
    if (isBlocker_ || !pasteboard || !owner_)
        return false;
    // Data of the wrong type, or data that cannot be read as a dictionary, gives false before any
    // text is touched.
    std::optional<QByteArray> data = pasteboard->dataForType(VXTarsinListAttributesPasteboardType);
    if (!data)
        return false;
    VXString* string = owner_->stringModelForAttributesEditor(this, true);
    if (!string)
        return false;
    auto pasted = pf::dynamicCast<pf::Dictionary>(
        VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment<VXTarsinXMLUnarchiver>(
            *data, VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(list_attributeXMLBuilders(),
                                                                                list_xmlToInternalMapping()),
            owner_->styleEnvironmentForAttributesEditor(this)));
    if (!pasted)
        return false;
    // The pasted attributes replace those of the whole list around the selection. Without such a
    // list the text stays as it is, and the result is still true because the pasteboard data was
    // understood.
    const pf::Range list = extendRangeToListBounds(string->attributedString(), owner_->selectionRangeForAttributesEditor(this));
    if (list.location != pf::NotFound)
        replaceListAttributesRangeChangeAuthor(string, pasted.get(), list, owner_->changeAuthorForEditor(this));
    owner_->scrollToSelectionForAttributesEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
    return true;
}

// ---- palettes ----

VXEditUIProvider* VXListEditorImp::uiProvider() const
{
    return owner_ ? owner_->editUIProviderForAttributesEditor(const_cast<VXListEditorImp*>(this)) : nullptr;
}

// A blocker registers null, which takes the place of the previous front client, so the palettes
// stop editing the text that was in front before.
void VXListEditorImp::registerWithManagers(const QString&)
{
    VXEditUIProvider* provider = uiProvider();
    if (!provider)
        return;
    if (VXListAttributesUI* palette = provider->listAttributesUI())
        palette->registerFrontListAttributesUIClient(isBlocker_ ? nullptr : this);
    if (VXListStyleUI* styles = provider->listStylesUI())
        styles->registerFrontListStyleUIClient(isBlocker_ ? nullptr : this);
}

void VXListEditorImp::resignWithManagers(const QString&)
{
    // A blocker never registered itself, so it has nothing to resign.
    VXEditUIProvider* provider = isBlocker_ ? nullptr : uiProvider();
    if (!provider)
        return;
    if (VXListAttributesUI* palette = provider->listAttributesUI())
        palette->resignFrontListAttributesUIClient(this);
    if (VXListStyleUI* styles = provider->listStylesUI())
        styles->resignFrontListStyleUIClient(this);
}

void VXListEditorImp::statusAdjust(const QString&)
{
    VXEditUIProvider* provider = isBlocker_ ? nullptr : uiProvider();
    if (!provider)
        return;
    // Style news is held back while styles are blocked, but the attributes palette is still
    // adjusted. A change of the private styles is reported before the selection, so the list of
    // styles is current when the selected one is looked up.
    if (!blockStyles_)
        if (VXListStyleUI* styles = provider->listStylesUI()) {
            VXDocumentStyleEnvironment* environment = styleEnvironment();
            if (environment && environment->privateListStylesChanged())
                styles->privateListStylesChanged(this);
            styles->selectedListStylesChanged(this);
        }
    if (VXListAttributesUI* palette = provider->listAttributesUI())
        palette->adjustForListAttributesUIClient(this);
}

// ---- saving and creating list styles ----

pf::Ref<pf::Dictionary> VXListEditorImp::attributesAtSelection(bool willEdit) const
{
    auto* self = const_cast<VXListEditorImp*>(this);
    VXString* string = owner_ ? owner_->stringModelForAttributesEditor(self, willEdit) : nullptr;
    if (!string || string->length() == 0)
        return nullptr;
    const uint64_t at = std::min<uint64_t>(owner_->selectionRangeForAttributesEditor(self).location, string->length() - 1);
    return pf::Ref<pf::Dictionary>(string->attributesAtIndex(at));
}

QString VXListEditorImp::getSaveListStyleChangesStyleName()
{
    if (isBlocker_ || blockStyles_)
        return QString();
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(false);
    // A name is offered only if the text overrides its list style; otherwise there are no changes
    // to save and the name stays empty.
    if (!attributes || !hasListStyleOverrides(attributes.get()))
        return QString();
    auto* style = pf::as<VXListStyle>(attributes->objectForKey(kListStyleKey));
    return style ? style->name() : QString();
}

void VXListEditorImp::saveListStyleChanges(const QString& newName)
{
    if (isBlocker_ || blockStyles_ || !owner_)
        return;
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(true);
    if (!attributes || !hasListStyleOverrides(attributes.get()))
        return;
    auto* style = pf::as<VXListStyle>(attributes->objectForKey(kListStyleKey));
    if (!style)
        return;
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    // The lock protects only styles that belong to the set. A private style can still be saved
    // while the set is locked.
    if (set && set->isLocked() && set->listStylesArray() && set->listStylesArray()->containsStyle(style)) {
        owner_->showLockedStyleSetAlertForAttributesEditor(this);
        return;
    }
    // Triggers stay blocked while the style is altered and the notification goes out. No return
    // may be added before the matching unblock call.
    owner_->blockTriggersForAttributesEditor(this);
    auto levels = pf::MutableArray::create();
    // The resolved levels, as they stand at the selection, become the style's own levels.
    for (const pf::Ref<VXListLevelAttributes>& level : resolveListLevelAttributes(attributes.get()))
        levels->addObject(level);
    style->setLevelAttributes(levels.get());
    if (!newName.isEmpty())
        style->setName(newName);
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, this);
    owner_->scrollToSelectionForAttributesEditor(this);
    owner_->unblockTriggersForAttributesEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

// Makes a list style, adds it to the style set and applies it to the selection. None is returned
// when there is no set, the set is locked, no base style is found or the user gives up editing.
pf::Ref<VXListStyle> VXListEditorImp::createNewListStyleNewStyleName(VXListStyle* candidate, const QString& name)
{
    if (isBlocker_ || blockStyles_ || !owner_)
        return nullptr;
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    if (!set || !set->listStylesArray())
        return nullptr;
    if (set->isLocked()) {
        owner_->showLockedStyleSetAlertForAttributesEditor(this);
        return nullptr;
    }
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection(true);
    // The candidate counts only when the selection is outside a list. Inside one, the style and
    // levels found there take over, even if that leaves no style at all.
    VXListStyle* base = candidate;
    std::vector<pf::Ref<VXListLevelAttributes>> levels;
    auto* level = attributes ? pf::as<VXListLevel>(attributes->objectForKey(kListLevel)) : nullptr;
    if (level && level->value() > 0) {
        base = pf::as<VXListStyle>(attributes->objectForKey(kListStyleKey));
        levels = resolveListLevelAttributes(attributes.get());
    }
    if (!base)
        return nullptr;
    // The resolved levels go onto a copy, so a base that is already in the set keeps its own
    // settings.
    pf::Ref<VXListStyle> copy = VXListStyle::initWithListStyleUniqueID(base, true);
    if (!levels.empty()) {
        auto array = pf::MutableArray::create();
        for (const pf::Ref<VXListLevelAttributes>& level : levels)
            array->addObject(level);
        copy->setLevelAttributes(array.get());
    }
    pf::Ref<VXListStyle> result = copy;
    if (set->listStylesArray()->containsStyle(base)) {
        // With an empty name, a base called Bullets yields "Bullets copy", which the user may then
        // edit. Giving up returns before the set has been modified.
        copy->setName(name.isEmpty() ? QStringLiteral("%1 copy").arg(base->name()) : name);
        if (name.isEmpty() && !owner_->editStyleForAttributesEditor(copy.get(), this))
            return nullptr;
    } else {
        // A private style takes the settings and moves into the set itself.
        base->applyStyle(copy.get());
        result = pf::Ref<VXListStyle>(base);
    }
    set->startModification();
    set->listStylesArray()->addStyle(result.get());
    set->endModification();
    // Applied after the style has joined the set; lists directly touching the selected paragraphs
    // take it too.
    setCurrentListStyle(result.get());
    return result;
}
