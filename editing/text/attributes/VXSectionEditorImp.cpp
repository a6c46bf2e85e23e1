/*
 * Reads section attributes from a single character at the selection, but writes them over every
 * section the selection touches. The readers share one lookup, attributesAtSelection, whose null
 * stands for a blocker, a null owner, or no text, and each turns that null into its own neutral
 * answer. Setters for the tag and the style go through setCurrentSectionAttribute, which widens
 * the range, applies the value and then notifies the owner. Apart from the owner pointer and the
 * blocker mark the editor holds no state, so each call sees the text as it is then.
 */
#include "editing/text/attributes/VXSectionEditorImp.h"

#include "editing/text/attributes/VXAttributesEditorOwner.h"

#include "model/attributes/enums/VXParagraphEnums.h"
#include "model/attributes/enums/VXSectionEnums.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/attributes/styles/section/VXSectionStyle.h"
#include "model/attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "model/structures/textpart/VXStringAttributeOperations.h"
#include "model/text/attributes/VXAttributeDictionaries.h"
#include "model/text/editing/VXString.h"
#include "typesetting/paragraph/attributes/VXEffectiveSectionAttributes.h"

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

const pf::Dictionary* VXSectionEditorImp::attributesAtSelection()
{
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    if (!string || string->length() == 0)
        return nullptr;
    // The start of the selection decides, even when it spans several sections. It is clamped to
    // the last character: with length 10 and a caret at 10, index 9 is read.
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
    // Widening comes before applying so that no section ends up with the value on only part of its
    // text. A selection across a section break covers both sections whole.
    const pf::Range sections = string->extendRangeToSectionBounderies(owner_->selectionRangeForAttributesEditor(this));
    applySectionAttributeValueRangeChangeAuthor(string, key, value, sections, owner_->changeAuthorForEditor(this));
    owner_->adjustStatusForAttributeEditor(this);
    owner_->clearTypingSequanceForAttributesEditor(this);
}

// Tags every section the selection touches, while getSectionTag reports only the one at its start.
void VXSectionEditorImp::setSectionTag(const pf::Ref<pf::Object>& tag) { setCurrentSectionAttribute(kSectionTagKey, tag); }

pf::Object* VXSectionEditorImp::getSectionTag()
{
    const pf::Dictionary* attributes = attributesAtSelection();
    return attributes ? attributes->objectForKey(kSectionTagKey) : nullptr;
}

VXColumnOrder* VXSectionEditorImp::defaultColumnOrder()
{
    const pf::Dictionary* attributes = attributesAtSelection();
    auto* direction =
        attributes ? pf::as<VXParagraphDirection>(resolveParagraphAttribute(attributes, xml_direction)) : nullptr;
    // Only the value 1 gives right to left. A missing direction, empty text or a blocker falls
    // through to left to right, so the result does not depend on there being any text.
    return direction && direction->value() == 1 ? VXColumnOrder::rightToLeft() : VXColumnOrder::leftToRight();
}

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
    // Filled before the first early return, so a caller who passes a pointer gets an array on
    // every path.
    if (overridden)
        *overridden = pf::Array::create();
    VXString* string = isBlocker_ || !owner_ ? nullptr : owner_->stringModelForAttributesEditor(this, false);
    if (!string || string->length() == 0)
        return pf::Array::create();
    const pf::Range selection = owner_->selectionRangeForAttributesEditor(this);
    // Only a non-empty selection inside the text is collected as a range. With length 10, a range
    // of 2 from 8 ends at 10 and qualifies; a range of 5 from 8 ends at 13 and is handled like a
    // caret at 8.
    if (selection.length > 0 && pf::maxRange(selection) <= string->length()) {
        pf::Ref<pf::MutableArray> over;
        pf::Ref<pf::MutableArray> styles = collectSectionStylesInRangeOverridenStyles(string, selection, &over);
        // If the collector leaves this null, the empty array set at the start stays in place.
        if (overridden && over)
            *overridden = over;
        return styles ? pf::Ref<pf::Array>(styles) : pf::Array::create();
    }
    auto styles = pf::MutableArray::create();
    auto over = pf::MutableArray::create();
    bool hasOverrides = false;
    // The caret case yields at most one style. A style with overrides is put in both arrays, so
    // the second is a subset of the first and not a separate group.
    if (pf::Object* style = getSectionStyle(attributesAtSelection(), &hasOverrides)) {
        styles->addObject(pf::Ref<pf::Object>(style));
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
    // Null without an environment, unlike getSelectedSectionStyles, which gives an empty array.
    return environment ? environment->privateSectionStyles() : nullptr;
}
