/*
 * Reads section attributes and styles from the text at the selection, writes them back over whole
 * sections, and keeps the section palettes informed. Single-value reads go through
 * attributesAtSelection, which looks at one location; changes to the text's attributes go through
 * setCurrentSectionAttribute, which widens the selection to section boundaries first. The owner
 * supplies the text, selection, style environment and palettes anew on each call, and is asked for
 * the string with false for reading and true ahead of a change. A blocker registers null with the
 * palettes, answers null, empty or a default, and changes nothing.
 */
#include "text-editing/attributes/VXSectionEditorImp.h"

#include "text-editing/attributes/VXAttributesEditorOwner.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/editing/VXString.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "pf/NotificationCenter.h"

VXSectionEditorImp::VXSectionEditorImp(VXAttributesEditorOwner* owner, bool isBlocker) : owner_(owner), isBlocker_(isBlocker)
{
}

pf::Ref<VXSectionEditorImp> VXSectionEditorImp::editorWithOwner(VXAttributesEditorOwner* owner)
{
    return pf::make<VXSectionEditorImp>(owner, false);
}

pf::Ref<VXSectionEditorImp> VXSectionEditorImp::blockerEditorWithOwner(VXAttributesEditorOwner* owner)
{
    return pf::make<VXSectionEditorImp>(owner, true);
}

// Null for a blocker, a missing owner or string, and empty text, so callers test the result before
// using it.
const pf::Dictionary* VXSectionEditorImp::attributesAtSelection()
{
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    if (!string || string->length() == 0)
        return nullptr;
    // A caret after the last character has no character of its own, so the index is clamped: with
    // length 10 and location 10, the attributes at 9 are read. The empty check above keeps
    // length() - 1 from wrapping around.
    return string->attributesAtIndex(std::min<uint64_t>(owner_->selectionRangeForAttributesEditor(this).location,
                                                        string->length() - 1));
}

pf::Ref<VXEffectiveSectionAttributes> VXSectionEditorImp::getCurrentSectionAttributes()
{
    const pf::Dictionary* attributes = attributesAtSelection();
    return attributes ? VXEffectiveSectionAttributes::initWithTextAttributes(attributes) : nullptr;
}

void VXSectionEditorImp::setCurrentSectionAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    if (isBlocker_ || !owner_)
        return;
    VXString* string = owner_->stringModelForAttributesEditor(this, true);
    if (!string || string->length() == 0)
        return;
    // Even a bare caret changes its whole section, and a selection that touches two sections
    // changes both in full.
    const pf::Range sections = string->extendRangeToSectionBounderies(owner_->selectionRangeForAttributesEditor(this));
    applySectionAttributeValueRangeChangeAuthor(string, key, value, sections, owner_->changeAuthorForEditor(this));
    // Comes after the change, so that palettes asking again read the new values.
    owner_->adjustStatusForAttributeEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

void VXSectionEditorImp::setSectionTag(const pf::Ref<pf::Object>& tag) { setCurrentSectionAttribute(kSectionTagKey, tag); }

pf::Object* VXSectionEditorImp::getSectionTag()
{
    const pf::Dictionary* attributes = attributesAtSelection();
    return attributes ? attributes->objectForKey(kSectionTagKey) : nullptr;
}

// Follows the paragraph direction at the selection: value 1 gives right to left. Any other value,
// a missing direction or no text gives left to right, so the result does not depend on there being
// text.
VXColumnOrder* VXSectionEditorImp::defaultColumnOrder()
{
    const pf::Dictionary* attributes = attributesAtSelection();
    auto* direction =
        attributes ? pf::as<VXParagraphDirection>(resolveParagraphAttribute(attributes, xml_direction)) : nullptr;
    return direction && direction->value() == 1 ? VXColumnOrder::rightToLeft() : VXColumnOrder::leftToRight();
}

// A null style is ignored, so this call cannot take the style away from a section.
void VXSectionEditorImp::setCurrentSectionStyle(VXSectionStyle* style)
{
    if (style)
        setCurrentSectionAttribute(kSectionStyleKey, pf::Ref<pf::Object>(style));
}

VXDocumentStyleEnvironment* VXSectionEditorImp::styleEnvironment()
{
    return isBlocker_ || !owner_ ? nullptr : owner_->styleEnvironmentForAttributesEditor(this);
}

pf::Ref<pf::Array> VXSectionEditorImp::getSelectedSectionStyles(pf::Ref<pf::Array>* overridden)
{
    // Set before any early return, so a caller that passes a pointer gets an array, not null, on
    // every path.
    if (overridden)
        *overridden = pf::Array::create();
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    if (!string || string->length() == 0)
        return pf::Array::create();
    const pf::Range selection = owner_->selectionRangeForAttributesEditor(this);
    // Only a real range inside the text is collected over its full length. A caret, or a range
    // running past the end, falls through to the single style at its location: with length 10,
    // location 8 and length 5 the end is 13, so only the style at 8 is reported.
    if (selection.length > 0 && pf::maxRange(selection) <= string->length()) {
        pf::Ref<pf::MutableArray> over;
        pf::Ref<pf::MutableArray> styles = collectSectionStylesInRangeOverridenStyles(string, selection, &over);
        if (overridden && over)
            *overridden = over;
        return styles ? pf::Ref<pf::Array>(styles) : pf::Array::create();
    }
    auto styles = pf::MutableArray::create();
    auto over = pf::MutableArray::create();
    bool hasOverrides = false;
    if (pf::Object* style = getSectionStyle(attributesAtSelection(), &hasOverrides)) {
        styles->addObject(pf::Ref<pf::Object>(style));
        // An overridden style is listed in both arrays, not moved from one to the other.
        if (hasOverrides)
            over->addObject(pf::Ref<pf::Object>(style));
    }
    if (overridden)
        *overridden = over;
    return styles;
}

pf::Ref<pf::Array> VXSectionEditorImp::getPrivateSectionStyles()
{
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    return environment ? environment->privateSectionStyles() : nullptr;
}

// ---- palettes ----

VXEditUIProvider* VXSectionEditorImp::uiProvider()
{
    return owner_ ? owner_->editUIProviderForAttributesEditor(this) : nullptr;
}

void VXSectionEditorImp::registerWithManagers(const QString&)
{
    VXEditUIProvider* provider = uiProvider();
    if (!provider)
        return;
    // A blocker registers too, but passes null in place of itself as the front client.
    if (VXSectionAttributesUI* palette = provider->sectionAttributesUI())
        palette->registerFrontSectionAttributesUIClient(isBlocker_ ? nullptr : this);
    if (VXSectionStyleUI* styles = provider->sectionStylesUI())
        styles->registerFrontSectionStyleUIClient(isBlocker_ ? nullptr : this);
}

void VXSectionEditorImp::resignWithManagers(const QString&)
{
    // A blocker registered null and not itself, so it has nothing to resign.
    VXEditUIProvider* provider = isBlocker_ ? nullptr : uiProvider();
    if (!provider)
        return;
    if (VXSectionAttributesUI* palette = provider->sectionAttributesUI())
        palette->resignFrontSectionAttributesUIClient(this);
    if (VXSectionStyleUI* styles = provider->sectionStylesUI())
        styles->resignFrontSectionStyleUIClient(this);
}

void VXSectionEditorImp::statusAdjust(const QString&)
{
    VXEditUIProvider* provider = isBlocker_ ? nullptr : uiProvider();
    if (!provider)
        return;
    if (VXSectionStyleUI* styles = provider->sectionStylesUI()) {
        VXDocumentStyleEnvironment* environment = styleEnvironment();
        // Private styles are announced only when the environment reports a change, and before the
        // selected styles. stringModelChanged announces them without asking.
        if (environment && environment->privateSectionStylesChanged())
            styles->privateSectionStylesChanged(this);
        styles->selectedSectionStylesChanged(this);
    }
    if (VXSectionAttributesUI* palette = provider->sectionAttributesUI())
        palette->adjustForSectionAttributesUIClient(this);
}

void VXSectionEditorImp::stringModelChanged(const QString&)
{
    VXEditUIProvider* provider = isBlocker_ ? nullptr : uiProvider();
    if (VXSectionStyleUI* styles = provider ? provider->sectionStylesUI() : nullptr)
        styles->privateSectionStylesChanged(this);
}

// ---- saving and creating section styles ----

QString VXSectionEditorImp::getSaveSectionStyleChangesStyleName()
{
    // Empty both when the text has no overrides to save and when it carries no section style.
    const pf::Dictionary* attributes = attributesAtSelection();
    if (!attributes || !hasSectionStyleOverrides(attributes))
        return QString();
    auto* style = pf::as<VXSectionStyle>(attributes->objectForKey(kSectionStyleKey));
    return style ? style->styleName() : QString();
}

void VXSectionEditorImp::saveSectionStyleChanges(const QString& newName)
{
    if (isBlocker_ || !owner_)
        return;
    VXString* string = owner_->stringModelForAttributesEditor(this, true);
    const pf::Dictionary* attributes = string ? attributesAtSelection() : nullptr;
    // With no overrides there is nothing to fold into the style, so the user hears a beep and the
    // style stays as it is.
    if (!attributes || !hasSectionStyleOverrides(attributes)) {
        owner_->beepForAttributesEditor(this);
        return;
    }
    auto* style = pf::as<VXSectionStyle>(attributes->objectForKey(kSectionStyleKey));
    if (!style) {
        VXLog_imp(1, "%s", "saveSectionStyleChanges: no section style in text!");
        return;
    }
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    // The lock covers only styles held in the set's own array; a private style can still be saved
    // while the set is locked.
    if (set && set->isLocked() && set->sectionStylesArray() && set->sectionStylesArray()->containsStyle(style)) {
        owner_->showLockedStyleSetAlertForAttributesEditor(this);
        return;
    }
    // Triggers stay blocked while the style changes and the notification goes out. An early return
    // added before the unblock call would leave them blocked.
    owner_->blockTriggersForAttributesEditor(this);
    style->applySectionOverridesFromDictionaryForceNotification(attributes, true);
    // An empty name keeps the style's present name.
    if (!newName.isEmpty())
        style->setStyleName(newName);
    pf::NotificationCenter::defaultCenter().postNotification(VXStylesHasBeenModifiedNotification, this);
    owner_->scrollToSelectionForAttributesEditor(this);
    owner_->unblockTriggersForAttributesEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

pf::Ref<VXSectionStyle> VXSectionEditorImp::createNewSectionStyle(const QString& name)
{
    if (isBlocker_ || !owner_)
        return nullptr;
    VXDocumentStyleEnvironment* environment = styleEnvironment();
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    if (!set || !set->sectionStylesArray())
        return nullptr;
    // Creating adds to the set, so a lock stops it whatever the base style is, unlike saving.
    if (set->isLocked()) {
        owner_->showLockedStyleSetAlertForAttributesEditor(this);
        return nullptr;
    }
    owner_->stringModelForAttributesEditor(this, true);
    // The reference holds the dictionary, and with it the base style found inside, which is still
    // used after the owner's editing call below.
    pf::Ref<pf::Dictionary> attributes(const_cast<pf::Dictionary*>(attributesAtSelection()));
    auto* base = attributes ? pf::as<VXSectionStyle>(attributes->objectForKey(kSectionStyleKey)) : nullptr;
    if (!base)
        return nullptr;
    // A base absent from the set's array counts as private, which decides below whether the copy
    // or the base itself joins the set.
    const bool basePrivate = !set->sectionStylesArray()->containsStyle(base);
    pf::Ref<VXSectionStyle> copy = VXSectionStyle::initWithSectionStyleUniqueID(base, true);
    // Folds the text's overrides into the copy, so the new style starts from what the selection
    // shows; the base is untouched so far.
    copy->applySectionOverridesFromDictionaryForceNotification(attributes.get(), false);
    // With no name given, a base called "Body" yields "Body copy".
    if (!basePrivate)
        copy->setStyleName(name.isEmpty() ? QStringLiteral("%1 copy").arg(base->styleName()) : name);
    // The owner's editor is opened only when no name was given. Turning it down leaves the set,
    // the base and the text's attributes unchanged, since only the copy has been altered up to
    // here.
    if (name.isEmpty() && !owner_->editStyleForAttributesEditor(copy.get(), this))
        return nullptr;
    pf::Ref<VXSectionStyle> result = copy;
    if (basePrivate) {
        // A private base takes over the copy's content and joins the set itself, so text already
        // using that style object stays attached to it.
        base->applyStyle(copy.get());
        result = pf::Ref<VXSectionStyle>(base);
    }
    set->startModification();
    set->sectionStylesArray()->addStyle(result.get());
    set->endModification();
    // Applied last, once the style is in the set; this covers the whole selected sections and
    // refreshes the palettes.
    setCurrentSectionAttribute(kSectionStyleKey, result);
    return result;
}
