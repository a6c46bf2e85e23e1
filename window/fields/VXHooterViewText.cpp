// The field's flags and its text: what the user may change, the styles the
// field imposes where the user may not, and the text set, applied, read and
// cleared by the field's owner.

#include "window/fields/VXHooterView.h"

#include "text-editing/attributes/VXAttributeFacetMaking.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "pf/MutableAttributedString.h"

namespace {

// Every character attribute but the text's language, which spelling and
// shaping still need where the field imposes its character style.
QStringList hooterViewCharacterKeysButLanguage()
{
    QStringList keys = allCharacterAttributeKeys();
    keys.removeAll(kTextLanguageKey);
    return keys;
}

} // namespace

void VXHooterView::setFlags(VXHooterViewFlags flags)
{
    // Autotitles are ordinary inline objects too.
    flags.allowAutotitles = flags.allowAutotitles && flags.allowNormalInlines;
    // Stored before adjustToFlags runs, because the facets and the imposed styles are worked out
    // from flags_ and not from the argument.
    flags_ = flags;
    // adjustTextToFlags, reached through adjustToFlags, opens and closes the same bracket again,
    // so the pair has to nest.
    disableTriggers();
    adjustToFlags();
    triggerTextFlow();
    enableTriggers();
}

// Facets are made for the flags as they stand and put in place of those under the same keys, so
// this has to run again after each change of flags_. The cell and box editors are used without a
// null check and must exist by then. Partial character editing counts only where character editing
// is allowed at all.
void VXHooterView::adjustToFlags()
{
    const bool characters = flags_.allowEditingCharacterAttributes;
    const bool paragraphs = flags_.allowEditingParagraphAttributes;
    // A facet that may not work is a blocker: the palettes change nothing.
    editor_->setAttributeEditorForKey(
        VXMakeAttributeFacet(VXAttributeFacetKind::Character, editor_.get(), characters,
                             characters && flags_.partialCharacterAttributes),
        VXCharacterAttributesEditorKey);
    // A cell's or a box's text takes character attributes as the field's
    // does (the variation keys set them at the nested selection).
    for (VXTextEditor* nested : {cellEditor_.get(), boxEditor_.get()})
        nested->setAttributeEditorForKey(VXMakeAttributeFacet(VXAttributeFacetKind::Character, nested, characters,
                                                              characters && flags_.partialCharacterAttributes),
                                         VXCharacterAttributesEditorKey);
    editor_->setAttributeEditorForKey(VXMakeAttributeFacet(VXAttributeFacetKind::Paragraph, editor_.get(), paragraphs),
                                      VXParagraphAttributesEditorKey);
    // Lists have no flag of their own: they follow the paragraph flag.
    editor_->setAttributeEditorForKey(VXMakeAttributeFacet(VXAttributeFacetKind::List, editor_.get(), paragraphs),
                                      VXListAttributesEditorKey);
    adjustTextToFlags();
    // The last argument is fixed, so page and section attributes stay off whatever the flags say.
    editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        this, flags_.allowNormalInlines, flags_.allowCustomInlines, flags_.allowMultipleParagraphs, false);
}

// Over the whole text, its end mark too, so that typing into an empty
// field takes the imposed styles as well.
void VXHooterView::adjustTextToFlags()
{
    // Lives until the function returns, so it still covers enableTriggers at the end. The setters
    // of the text below keep the same order.
    SilentChanges silent(*this);
    pf::MutableAttributedString* stored = text_->attributedString();
    disableTriggers();
    imposeStylesOn(stored, {0, stored->length()});
    triggerTextFlow();
    enableTriggers();
}

// Works on whatever text it is given: the stored string, the copy applyText is about to store, or
// text about to be inserted. In each locked group the old attributes are removed before the
// field's are added; the other way round, a removal could wipe what was just set.
void VXHooterView::imposeStylesOn(pf::MutableAttributedString* text, pf::Range range) const
{
    if (range.length == 0)
        return;
    if (!flags_.allowEditingParagraphAttributes) {
        text->removeAttributesRange(allParagraphAttributeKeys(), range);
        text->addAttributeValueRange(xml_paragraph_style, pf::Ref<pf::Object>(paragraphStyle_.get()), range);
        text->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(paragraphDirection_), range);
    }
    if (!flags_.allowEditingCharacterAttributes) {
        text->removeAttributesRange(hooterViewCharacterKeysButLanguage(), range);
        text->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle_.get()), range);
    } else if (flags_.partialCharacterAttributes) {
        // Partial editing replaces only the style: a run with its own style and further character
        // attributes gets the field's style and keeps the rest. With full editing neither branch
        // runs and the text's own style stays.
        text->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle_.get()), range);
    }
}

void VXHooterView::setCharacterStyle(VXCharacterStyle* style)
{
    // Where the flags allow full character editing, the style is only kept for later and the
    // text's character attributes stay as they are. There is no early return here, so setting the
    // same style again imposes it anew.
    characterStyle_ = pf::Ref<VXCharacterStyle>(style);
    adjustTextToFlags();
}

void VXHooterView::setParagraphStyle(VXParagraphStyle* style)
{
    // Compares the pointer and not the contents: a style object changed in place and passed again
    // is not imposed again.
    if (style == paragraphStyle_.get())
        return;
    paragraphStyle_ = pf::Ref<VXParagraphStyle>(style);
    adjustTextToFlags();
}

void VXHooterView::setParagraphDirection(VXParagraphDirection* direction)
{
    if (direction == paragraphDirection_)
        return;
    paragraphDirection_ = direction;
    adjustTextToFlags();
}

// ---- the text

// The text as the field keeps it: ending in the end-of-text mark.
pf::Ref<pf::MutableAttributedString> VXHooterView::storedFormOf(const pf::AttributedString* text) const
{
    // Null stands for an empty text. A mutable copy is taken, so the caller's string is never
    // changed.
    pf::Ref<pf::MutableAttributedString> stored =
        text ? text->mutableCopy() : pf::AttributedString::create(QString(), freshTextAttributes())->mutableCopy();
    // Text that has its mark already gets no second one, so the result of getText can be handed
    // back. The new mark takes the attributes of the last character: a plain text of 4 becomes 5
    // long, with the mark styled like the fourth. An empty text has no such character and uses the
    // fresh attributes.
    if (!hasEOT(VXTextView(*stored))) {
        pf::Ref<pf::Dictionary> attributes =
            stored->length() ? pf::Ref<pf::Dictionary>(stored->attributesAtIndex(stored->length() - 1, nullptr))
                             : freshTextAttributes();
        stored->appendAttributedString(pf::AttributedString::create(QStringLiteral("\u0003"), attributes).get());
    }
    return stored;
}

void VXHooterView::setText(const pf::AttributedString* text)
{
    // The nested editors are left before the string is replaced, since their places belong to the
    // old text.
    leaveTableCell(pf::makeRange(0, 0));
    leaveTextBox(pf::makeRange(0, 0));
    SilentChanges silent(*this);
    pf::Ref<pf::MutableAttributedString> stored = storedFormOf(text);
    disableTriggers();
    text_->setString(stored.get());
    editor_->adaptToNewString(true);
    adjustTextToFlags();
    // The history goes with the old text: this change cannot be undone, unlike that of applyText.
    // The caret's style is picked only after the styles have been imposed, so it reflects them.
    undoManager_->reset();
    editor_->pickNullStyleFromCaret();
    triggerTextFlow();
    enableTriggers();
}

void VXHooterView::applyText(const pf::AttributedString* text)
{
    leaveTableCell(pf::makeRange(0, 0));
    leaveTextBox(pf::makeRange(0, 0));
    SilentChanges silent(*this);
    pf::Ref<pf::MutableAttributedString> stored = storedFormOf(text);
    // Imposed on the copy before it is stored, so that the string given to undo already has its
    // final styles. The history is kept here.
    imposeStylesOn(stored.get(), {0, stored->length()});
    disableTriggers();
    text_->setStringWithUndo(stored.get());
    editor_->adaptToNewString(true);
    editor_->pickNullStyleFromCaret();
    triggerTextFlow();
    enableTriggers();
}

// Takes back out what imposeStylesOn puts in, so the owner gets the text without the field's own
// styles. Where characters are locked the language goes too, though the stored text keeps it. The
// result is a separate copy and still ends in the mark.
pf::Ref<pf::MutableAttributedString> VXHooterView::getText() const
{
    pf::Ref<pf::MutableAttributedString> text = text_->attributedString()->mutableCopy();
    const pf::Range all{0, text->length()};
    if (!flags_.allowEditingParagraphAttributes)
        text->removeAttributesRange(allParagraphAttributeKeys(), all);
    if (!flags_.allowEditingCharacterAttributes)
        text->removeAttributesRange(allCharacterAttributeKeys(), all);
    else if (flags_.partialCharacterAttributes)
        text->removeAttributeRange(kCharacterStyleKey, all);
    return text;
}

void VXHooterView::clearText()
{
    leaveTableCell(pf::makeRange(0, 0));
    leaveTextBox(pf::makeRange(0, 0));
    SilentChanges silent(*this);
    disableTriggers();
    // As in setText, the history is reset afterwards, so a cleared text cannot be brought back by
    // undo.
    text_->clearString();
    editor_->adaptToNewString(true);
    undoManager_->reset();
    triggerTextFlow();
    enableTriggers();
}

void VXHooterView::filterMutableAttributedStringForInsertionInTextEditor(pf::MutableAttributedString* text,
                                                                         VXTextEditor*)
{
    if (!text || text->length() == 0)
        return;
    const pf::Range all{0, text->length()};
    // imposeStylesOn alone would leave the language in place; this pass removes it as well, so
    // inserted text brings none of its own into a field with locked characters.
    if (!flags_.allowEditingCharacterAttributes) {
        text->removeAttributesRange(allCharacterAttributeKeys(), all);
        text->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle_.get()), all);
    }
    imposeStylesOn(text, all);
    // The owner comes last and sees the text with the styles imposed; nothing here overrides what
    // it changes.
    if (owner_)
        owner_->filterMutableAttributedStringForInsertionInHooterView(text, *this);
}
