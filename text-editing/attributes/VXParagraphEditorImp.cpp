// The paragraph facet: paragraph attributes and styles over the selected
// paragraphs, continuous ruler changes as one undo step, the selected tab
// stop, text height and scale for the ruler, style saving and creation, and
// copying and pasting paragraph attributes.

#include "text-editing/attributes/VXParagraphEditorImp.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/attributes/VXAttributesEditorOwner.h"
#include "text-editing/pasteboard/VXPasteboard.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXOptional.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/editing/VXString.h"

#include "pf/NotificationCenter.h"
#include "pf/Null.h"

#include <cmath>

VXParagraphEditorImp::VXParagraphEditorImp(VXAttributesEditorOwner* owner, bool isBlocker)
    : owner_(owner), isBlocker_(isBlocker)
{
}

pf::Ref<VXParagraphEditorImp> VXParagraphEditorImp::editorWithOwner(VXAttributesEditorOwner* owner)
{
    return pf::make<VXParagraphEditorImp>(owner, false);
}

// The owner is kept even here, because registerWithManagers goes through it to clear the front
// client of the palettes.
pf::Ref<VXParagraphEditorImp> VXParagraphEditorImp::blockerEditorWithOwner(VXAttributesEditorOwner* owner)
{
    return pf::make<VXParagraphEditorImp>(owner, true);
}

void VXParagraphEditorImp::setIgnoredStyleName(VXParagraphStyle* style, const QString& name)
{
    // The style is later compared by identity, so another style with equal contents or the same
    // name is not taken for the ignored one.
    ignoredStyle_ = pf::Ref<VXParagraphStyle>(style);
    ignoredStyleName_ = name;
}

// ---- reading ----

pf::Ref<pf::Dictionary> VXParagraphEditorImp::attributesAtSelection()
{
    VXString* string = owner_ ? owner_->stringModelForAttributesEditor(this, false) : nullptr;
    // An empty text has no dictionary to read, and length - 1 below would wrap around.
    if (!string || string->length() == 0)
        return nullptr;
    const pf::Range selection = owner_->selectionRangeForAttributesEditor(this);
    if (selection.location == pf::NotFound)
        return nullptr;
    // At the end of the text the last character answers: with length 10 and the caret at 10, index
    // 9 is read. For a selection its first character decides.
    return pf::Ref<pf::Dictionary>(string->attributesAtIndex(std::min<uint64_t>(selection.location, string->length() - 1)));
}

// Looks only at the start of the selection. Without an ignored style the text is not read at all
// and the answer is false.
bool VXParagraphEditorImp::usesIgnoredStyle()
{
    pf::Ref<pf::Dictionary> attributes = ignoredStyle_ ? attributesAtSelection() : nullptr;
    return attributes && attributes->objectForKey(xml_paragraph_style) == ignoredStyle_.get();
}

// Null tells the palette that there is nothing to show: for a blocker, for a paragraph in the
// ignored style, or without text.
pf::Ref<pf::Dictionary> VXParagraphEditorImp::paragraphAttributes()
{
    if (isBlocker_ || usesIgnoredStyle())
        return nullptr;
    return attributesAtSelection();
}

// Complements paragraphAttributes, which covers the first paragraph; here the paragraphs after it
// are gathered, one dictionary each, read at the paragraph's first character.
pf::Ref<pf::Array> VXParagraphEditorImp::otherSelectedParagraphsAttributes()
{
    if (isBlocker_ || usesIgnoredStyle() || !owner_)
        return nullptr;
    VXString* string = owner_->stringModelForAttributesEditor(this, false);
    const pf::Range selection = owner_->selectionRangeForAttributesEditor(this);
    if (!string || selection.location == pf::NotFound || selection.length == 0
        || pf::maxRange(selection) > string->length())
        return nullptr;
    constexpr size_t kMostParagraphs = 256;
    pf::Ref<pf::MutableArray> others = pf::MutableArray::create();
    // Starts at the end of the first paragraph. With paragraphs ending at 10, 20 and 40 and a
    // selection from 5 to 30, next runs 10, 20, 40: two dictionaries are added and the loop stops,
    // as 40 lies past the selection.
    uint64_t next = pf::maxRange(string->getParagraphRangeAtOffset(selection.location));
    // The cap bounds the work for a very long selection; paragraphs past it are left out without
    // notice.
    while (next < pf::maxRange(selection) && next < string->length() && others->count() < kMostParagraphs) {
        others->addObject(pf::Ref<pf::Object>(string->attributesAtIndex(next)));
        const uint64_t end = pf::maxRange(string->getParagraphRangeAtOffset(next));
        // A paragraph range that does not move forward would repeat forever, so the walk ends
        // there.
        if (end <= next)
            break;
        next = end;
    }
    return others->count() > 0 ? pf::Ref<pf::Array>(others) : nullptr;
}

// Needs an owner and a string that is not empty; the callers check both. A selection is widened to
// whole paragraphs, and a caret yields the paragraph around it, with a caret at the very end moved
// back by one character.
pf::Range VXParagraphEditorImp::paragraphRange(VXString* string) const
{
    const pf::Range selection = owner_->selectionRangeForAttributesEditor(const_cast<VXParagraphEditorImp*>(this));
    if (selection.length > 0)
        return string->extendRangeToParagraphBounderies(selection);
    return string->getParagraphRangeAtOffset(std::min<uint64_t>(selection.location, string->length() - 1));
}

// The accessor belongs to the frame that holds the start of the selection; a missing provider
// gives null, which getCurrentViewScale answers with 1.0.
pf::Ref<VXTextFrameAccessor> VXParagraphEditorImp::getParagraphTextFrameAccessor()
{
    if (isBlocker_ || !owner_)
        return nullptr;
    pf::Ref<VXTextFrameAccessorProvider> provider = owner_->textFrameAccessorProviderForAttributesEditor(this);
    return provider ? provider->textFrameAccessorAtOffset(owner_->selectionRangeForAttributesEditor(this).location)
                    : nullptr;
}

double VXParagraphEditorImp::getCurrentViewScale()
{
    pf::Ref<VXTextFrameAccessor> accessor = getParagraphTextFrameAccessor();
    if (!accessor)
        return 1.0;
    const VXAffineTransform t = accessor->transform();
    // The length of the transformed horizontal unit vector, so rotation does not disturb the
    // result: a quarter turn at double size has a = 0 and b = 2 and gives 2.
    return std::sqrt(t.a * t.a + t.b * t.b);
}

// Measures the paragraphs around the selection. A blocker or an empty text answers 12.0, so the
// ruler has a positive height to work with.
double VXParagraphEditorImp::getAverageTextHeight()
{
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    if (!string || string->length() == 0)
        return 12.0;
    const pf::Range paragraph = paragraphRange(string);
    if (paragraph.length > 0)
        return averageTextHeightInRange(string->attributedString(), paragraph);
    // Nothing laid out to measure: the line the typing attributes would make.
    const pf::Dictionary* typing = owner_->nullStyleDictionaryForAttributesEditor(this);
    // A single space carrying the typing attributes is measured in a string of its own; the
    // document text is not changed.
    pf::Ref<pf::AttributedString> probe =
        pf::AttributedString::create(QStringLiteral(" "), pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(typing)));
    return averageTextHeightInRange(probe.get(), pf::makeRange(0, 1));
}

void VXParagraphEditorImp::setSelectedTab(uint64_t tab)
{
    // Choosing the same tab again stops here, so the owner is not asked for a needless status
    // adjustment.
    if (isBlocker_ || tab == selectedTab_)
        return;
    selectedTab_ = tab;
    owner_->adjustStatusForAttributeEditor(this);
}

const VXAutotitleConfiguration* VXParagraphEditorImp::autotitleConfiguration()
{
    return isBlocker_ || !owner_ ? nullptr : owner_->autotitleConfigurationForEditor(this);
}

bool VXParagraphEditorImp::editingEnabled()
{
    return !isBlocker_ && owner_ && owner_->editingEnabledForAttributesEditor(this);
}

// ---- changing ----

void VXParagraphEditorImp::startContinuesChanges()
{
    if (isBlocker_)
        return;
    // Opens a run of changes, such as a drag on the ruler. Clearing the second flag makes the next
    // change the first of a new undo step instead of joining the previous run.
    isInContinuesSequance_ = true;
    madeFirstChangeInContinuesSequance_ = false;
}

// The common path for single attributes and styles. Callers check the blocker state and the owner
// beforehand, as neither is tested here. The change covers whole paragraphs even when only part of
// one is selected.
void VXParagraphEditorImp::applyParagraphAttributeAtSelection(const QString& key, const pf::Ref<pf::Object>& value,
                                                              bool smart)
{
    VXString* string = owner_->stringModelForAttributesEditor(this, true);
    if (!string || string->length() == 0)
        return;
    const pf::Range range = paragraphRange(string);
    // The first change of a drag starts a step of its own; the later ones
    // join it. Each keeps the step open through its event, so the idle beat
    // between two changes of the drag does not close it.
    if (isInContinuesSequance_ && madeFirstChangeInContinuesSequance_)
        owner_->leaveUndoManagerOpenForAttributesEditor(this);
    // The true argument lets a paragraph style bring its associated character style along; smart
    // is passed through and decides how that character style is applied.
    applyParagraphAttributeValueRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationChangeAuthor(
        string, key, value, range, owner_->autotitleConfigurationForEditor(this), true, smart,
        owner_->changeAuthorForEditor(this));
    if (isInContinuesSequance_) {
        owner_->leaveUndoManagerOpenForAttributesEditor(this);
        // Set only after a change was really applied. A call that returned early for want of text
        // leaves the run still waiting for its first change.
        madeFirstChangeInContinuesSequance_ = true;
    }
    // The attributes used for typing at a caret are kept apart from the string, so a new paragraph
    // style must be carried over to them. With selected text, or for any other key, they stay as
    // they are.
    if (owner_->selectionRangeForAttributesEditor(this).length == 0 && key == xml_paragraph_style)
        owner_->synchNullStyleForAttributesEditor(this);
    owner_->adjustStatusForAttributeEditor(this);
    owner_->scrollToSelectionForAttributesEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

void VXParagraphEditorImp::setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    if (isBlocker_ || !owner_)
        return;
    // A paragraph in the ignored style takes nothing but its direction.
    if (key != xml_direction && usesIgnoredStyle())
        return;
    applyParagraphAttributeAtSelection(key, value, false);
}

void VXParagraphEditorImp::setCurrentParagraphStyleSmartCharacterStyleApplication(pf::Object* style, bool smart)
{
    if (isBlocker_ || blockStyles_ || !owner_)
        return;
    // Null or the null object stands for the ignored style, matching getSelectedParagraphStyles,
    // which reports that style as the null object. When no ignored style is set, the type check
    // below ends the call.
    pf::Ref<pf::Object> chosen = !style || pf::isNull(style) ? pf::Ref<pf::Object>(ignoredStyle_.get())
                                                              : pf::Ref<pf::Object>(style);
    if (!pf::as<VXParagraphStyle>(chosen.get()))
        return;
    // A heading style makes the paragraph a heading of its level.
    if (owner_->applyParagraphStyleAsHeadingForAttributesEditor(chosen.get(), this))
        return;
    applyParagraphAttributeAtSelection(xml_paragraph_style, chosen, smart);
}

// ---- styles ----

VXDocumentStyleEnvironment* VXParagraphEditorImp::styleEnvironment()
{
    return isBlocker_ || !owner_ ? nullptr : owner_->styleEnvironmentForAttributesEditor(this);
}

// Compares by identity and keeps the order. With styles A, ignored, B the result is A, B when
// remove is true, and A, null object, B when it is false, so the palette can still show that some
// text has no ordinary style.
pf::Ref<pf::Array> VXParagraphEditorImp::withoutIgnoredStyle(const pf::Array* styles, bool remove) const
{
    if (!styles)
        return nullptr;
    auto filtered = pf::MutableArray::create();
    for (size_t i = 0; i < styles->count(); ++i) {
        pf::Object* style = styles->objectAtIndex(i);
        if (!ignoredStyle_ || style != ignoredStyle_.get())
            filtered->addObject(pf::Ref<pf::Object>(style));
        else if (!remove)
            filtered->addObject(pf::Ref<pf::Object>(pf::Null::null()));
    }
    return filtered;
}

pf::Ref<pf::Array> VXParagraphEditorImp::getSelectedParagraphStyles(pf::Ref<pf::Array>* overridden)
{
    // Cleared first, so a caller never reads an old array after one of the early returns.
    if (overridden)
        *overridden = nullptr;
    VXString* string = isBlocker_ || blockStyles_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    const pf::Range selection = owner_ ? owner_->selectionRangeForAttributesEditor(this) : pf::Range{};
    if (!string || string->length() == 0 || selection.location == pf::NotFound)
        return nullptr;
    pf::Ref<pf::MutableArray> styles, overriddenStyles;
    // A selection that reaches past the end of the string is not walked; it is handled like a
    // caret, through the one dictionary at its start.
    if (selection.length > 0 && pf::maxRange(selection) <= string->length()) {
        styles = collectParagraphStylesInRangeOverridenStyles(string, selection, &overriddenStyles);
    } else {
        styles = pf::MutableArray::create();
        overriddenStyles = pf::MutableArray::create();
        bool hasOverrides = false;
        // At a caret the result holds at most one style, and the same style goes into the second
        // array when the paragraph carries overrides.
        if (pf::Object* style = getParagraphStyle(attributesAtSelection().get(), &hasOverrides)) {
            styles->addObject(pf::Ref<pf::Object>(style));
            if (hasOverrides)
                overriddenStyles->addObject(pf::Ref<pf::Object>(style));
        }
    }
    // The ignored style is dropped from the overridden list but stays as the null object in the
    // selected one.
    if (overridden)
        *overridden = withoutIgnoredStyle(overriddenStyles.get(), true);
    return withoutIgnoredStyle(styles.get(), false);
}

pf::Ref<pf::Array> VXParagraphEditorImp::getPrivateParagraphStyles()
{
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    return environment ? withoutIgnoredStyle(environment->privateParagraphStyles().get(), true) : nullptr;
}

// The counterpart of saveParagraphStyleChanges: an empty name means that editing is not allowed,
// that there are no overrides, or that the text has no paragraph style.
QString VXParagraphEditorImp::getSaveParagraphStyleChangesStyleName()
{
    if (!canEditParagraphStyles())
        return QString();
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection();
    if (!attributes || !hasParagraphStyleOverrides(attributes.get()))
        return QString();
    auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
    return style ? style->styleName() : QString();
}

void VXParagraphEditorImp::saveParagraphStyleChanges(const QString& newName)
{
    if (!canEditParagraphStyles())
        return;
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection();
    // Having nothing to save is answered with a beep, whereas overrides without a paragraph style
    // are only logged.
    if (!attributes || !hasParagraphStyleOverrides(attributes.get())) {
        owner_->beepForAttributesEditor(this);
        return;
    }
    auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
    if (!style) {
        VXLog_imp(1, "%s", "saveParagraphStyleChanges: no paragraph style in text!");
        return;
    }
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    // The lock protects the styles in the set's list; a private style is not in it and may still
    // take the overrides.
    if (set && set->isLocked() && set->paragraphStylesArray() && set->paragraphStylesArray()->containsStyle(style)) {
        owner_->showLockedStyleSetAlertForAttributesEditor(this);
        return;
    }
    // The returns above all come before this call, so the triggers are never left blocked. The
    // style changes and their notification happen between block and unblock.
    owner_->blockTriggersForAttributesEditor(this);
    style->applyOverridesFromDictionary(attributes.get());
    // An empty name keeps the style's present name.
    if (!newName.isEmpty())
        style->setName(newName);
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, this);
    owner_->scrollToSelectionForAttributesEditor(this);
    owner_->unblockTriggersForAttributesEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

// Builds the new style on a copy and touches the set, the base and the text only after the last
// point where the user can cancel. Null means that nothing was created.
pf::Ref<VXParagraphStyle> VXParagraphEditorImp::createNewParagraphStyle(const QString& name)
{
    if (!canEditParagraphStyles())
        return nullptr;
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    if (!set || !set->paragraphStylesArray())
        return nullptr;
    if (set->isLocked()) {
        owner_->showLockedStyleSetAlertForAttributesEditor(this);
        return nullptr;
    }
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection();
    auto* base = attributes ? pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style)) : nullptr;
    if (!base)
        return nullptr;
    // A base missing from the set's list is private; this settles both the naming and which object
    // is listed at the end.
    const bool basePrivate = !set->paragraphStylesArray()->containsStyle(base);
    pf::Ref<VXParagraphStyle> copy = VXParagraphStyle::initWithParagraphStyleUniqueID(base, true);
    // The shortcut is emptied, since otherwise the copy and its base would share the same one.
    copy->setShortcut(QString());
    copy->applyOverridesFromDictionary(attributes.get());
    auto* associated = pf::as<VXOptional>(copy->attributeForKey(xml_x_associated_character_style));
    pf::Object* textCharacterStyle = attributes->objectForKey(kCharacterStyleKey);
    // Only a copy that already has an associated character style gets a new one, namely the
    // character style found in the text. An empty VXOptional, meaning no association, is left
    // alone.
    if (associated && pf::as<VXCharacterStyle>(associated->object()) && textCharacterStyle)
        copy->setAttributeForKey(VXOptional::initWithObject(pf::Ref<pf::Object>(textCharacterStyle)).get(),
                                 xml_x_associated_character_style);
    // With a base called Body and no name given, the copy starts out as "Body copy", which the
    // user can then change in the edit step.
    if (!basePrivate)
        copy->setName(name.isEmpty() ? QStringLiteral("%1 copy").arg(base->styleName()) : name);
    if (name.isEmpty() && !owner_->editStyleForAttributesEditor(copy.get(), this))
        return nullptr;
    pf::Ref<VXParagraphStyle> result = copy;
    // The private base receives the copy's contents and becomes the listed style, so paragraphs
    // that already refer to it need no change.
    if (basePrivate) {
        base->applyStyle(copy.get());
        result = pf::Ref<VXParagraphStyle>(base);
    }
    set->startModification();
    set->paragraphStylesArray()->addStyle(result.get());
    set->endModification();
    // The selected paragraphs take the new style only once it is in the set; smart is on here.
    applyParagraphAttributeAtSelection(xml_paragraph_style, result, true);
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, this);
    return result;
}

void VXParagraphEditorImp::showLockedStyleSetAlert()
{
    if (!isBlocker_ && owner_)
        owner_->showLockedStyleSetAlertForAttributesEditor(this);
}

// ---- copy and paste ----

void VXParagraphEditorImp::copyRelevantAttributesToPasteboard(VXPasteboard* pasteboard, const QString&)
{
    if (isBlocker_ || !pasteboard)
        return;
    pf::Ref<pf::Dictionary> attributes = attributesAtSelection();
    if (!attributes)
        return;
    // Only the paragraph attributes are extracted and archived, under a pasteboard type of their
    // own that the paste below looks for.
    pasteboard->setDataForType(VXXMLArchiver::archivedFileWrapperDataWithRootObject<VXTarsinXMLArchiver>(
                                   dictionaryByExtractingParagraphAttributes(attributes.get()).get()),
                               VXTarsinParagraphAttributesPasteboardType);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

// True means that attributes were applied. Missing data, data that does not unarchive to a
// dictionary, and an empty text all give false and leave the string as it was.
bool VXParagraphEditorImp::tryToPasteRelevantAttributesFromPasteboard(VXPasteboard* pasteboard, const QString&)
{
    if (isBlocker_ || !pasteboard || !owner_)
        return false;
    std::optional<QByteArray> data = pasteboard->dataForType(VXTarsinParagraphAttributesPasteboardType);
    if (!data)
        return false;
    // The style environment is handed to the unarchiver along with builders for paragraph
    // attributes only, and the cast turns away any other root object.
    auto pasted = pf::dynamicCast<pf::Dictionary>(
        VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment<VXTarsinXMLUnarchiver>(
            *data, VXXMLDictionaryBuilder::builderWithElementBuilders(paragraph_attributeXMLBuilders()),
            owner_->styleEnvironmentForAttributesEditor(this)));
    if (!pasted)
        return false;
    VXString* string = owner_->stringModelForAttributesEditor(this, true);
    if (!string || string->length() == 0)
        return false;
    // Replaces the attributes of all selected paragraphs at once. The three flags mean: do not
    // apply the associated character style, treat character styles smartly, and do not clear list
    // attributes.
    replaceParagraphAttributesRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationClearListAttributesChangeAuthor(
        string, pasted.get(), paragraphRange(string), owner_->autotitleConfigurationForEditor(this), false, true, false,
        owner_->changeAuthorForEditor(this));
    owner_->scrollToSelectionForAttributesEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
    return true;
}

// ---- palettes ----

void VXParagraphEditorImp::statusAdjust(const QString&)
{
    VXEditUIProvider* provider = isBlocker_ || !owner_ ? nullptr : owner_->editUIProviderForAttributesEditor(this);
    if (!provider)
        return;
    // With styles blocked the style palette is passed over, but the attribute palette below is
    // still adjusted.
    if (VXParagraphStyleUI* styles = blockStyles_ ? nullptr : provider->paragraphStylesUI()) {
        VXDocumentStyleEnvironment* environment = styleEnvironment();
        // Private styles are announced only after a change, and ahead of the selected styles,
        // which are announced each time.
        if (environment && environment->privateParagraphStylesChanged())
            styles->privateParagraphStylesChanged(this);
        styles->selectedParagraphStylesChanged(this);
    }
    if (VXParagraphAttributesUI* palette = provider->paragraphAttributesUI())
        palette->adjustForParagraphAttributesUIClient(this);
}

void VXParagraphEditorImp::registerWithManagers(const QString&)
{
    VXEditUIProvider* provider = owner_ ? owner_->editUIProviderForAttributesEditor(this) : nullptr;
    if (!provider)
        return;
    // A blocker puts null in place of itself, so the palettes stop serving the editor that was in
    // front before.
    if (VXParagraphAttributesUI* palette = provider->paragraphAttributesUI())
        palette->registerFrontParagraphAttributesUIClient(isBlocker_ ? nullptr : this);
    if (VXParagraphStyleUI* styles = provider->paragraphStylesUI())
        styles->registerFrontParagraphStyleUIClient(isBlocker_ ? nullptr : this);
}

void VXParagraphEditorImp::resignWithManagers(const QString&)
{
    // A blocker registered null and not itself, so there is nothing for it to take back.
    VXEditUIProvider* provider = isBlocker_ || !owner_ ? nullptr : owner_->editUIProviderForAttributesEditor(this);
    if (!provider)
        return;
    if (VXParagraphAttributesUI* palette = provider->paragraphAttributesUI())
        palette->resignFrontParagraphAttributesUIClient(this);
    if (VXParagraphStyleUI* styles = provider->paragraphStylesUI())
        styles->resignFrontParagraphStyleUIClient(this);
}

void VXParagraphEditorImp::stringModelChanged(const QString&)
{
    // The private styles may differ in the new string, so the palette is told without asking the
    // environment; blocked styles keep it silent.
    VXEditUIProvider* provider = isBlocker_ || blockStyles_ || !owner_ ? nullptr : owner_->editUIProviderForAttributesEditor(this);
    if (VXParagraphStyleUI* styles = provider ? provider->paragraphStylesUI() : nullptr)
        styles->privateParagraphStylesChanged(this);
}

void VXParagraphEditorImp::selectionChanged(const QString&)
{
    // Tab 0 is set directly rather than through setSelectedTab, so a selection move does not cause
    // a status adjustment from here.
    if (!isBlocker_)
        selectedTab_ = 0;
}
