// The field's larger objects: tables from the insert table sheet, links
// through the link editor, equations through the equation panel, and the
// edit popover of a picture or text box in the field's text. Every change
// of the text is one bracket of changes and one step of undo.

#include "window/fields/VXHooterView.h"

#include "foundation/logging/VXLog.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/styles/character/VXAppliedCharacterAttributes.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/table/VXTableTemplate.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/objects/VXGraphicObject.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/editing/VXString.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"
#include "palettes/objects/VXImageEditPopover.h"
#include "palettes/objects/VXTextBoxEditPopover.h"
#include "palettes/tables/VXInsertTableSheet.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/ui/Application.h"

#include <algorithm>
#include <typeinfo>

namespace {

void hooterViewRefuseObject() { VXInterfaceServices::shared().beep(); }

// A missing object and a missing wrap type both count as 0, which applyObjectEdit reads as "does
// not wrap".
int32_t hooterViewWrapValue(const VXGraphicObject* object)
{
    return object && object->wrapAroundType() ? object->wrapAroundType()->value() : 0;
}

// Each step passes a null on, so a field without an environment, a style set, table styles or a
// default among them gives null instead of failing.
VXTableStyle* hooterViewDefaultTableStyle(VXDocumentStyleEnvironment* environment)
{
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    VXStyleSetStyleArray* styles = set ? set->tableStylesArray() : nullptr;
    return styles ? dynamic_cast<VXTableStyle*>(styles->defaultStyle()) : nullptr;
}

// The count is tested before the first entry is taken, so a style with an empty list of templates
// gives null like a missing style.
VXTableTemplate* hooterViewFirstTemplate(VXTableStyle* style)
{
    pf::Array* templates = style ? style->templates() : nullptr;
    return templates && templates->count() > 0 ? pf::as<VXTableTemplate>(templates->objectAtIndex(0)) : nullptr;
}

} // namespace

// ---- tables

bool VXHooterView::canInsertTable()
{
    // A template at the end of this chain proves that the environment and the style are there too.
    // tarsinInsertTable relies on that when it uses all three without testing them.
    return canInsertInlineObjects() && flags_.allowTables
           && hooterViewFirstTemplate(hooterViewDefaultTableStyle(hooterViewStyleEnvironment()));
}

void VXHooterView::tarsinInsertTable(const std::function<void(VXInsertTableSheet&)>& didShow)
{
    if (!canInsertTable()) {
        hooterViewRefuseObject();
        return;
    }
    VXDocumentStyleEnvironment* environment = hooterViewStyleEnvironment();
    VXTableStyle* style = hooterViewDefaultTableStyle(environment);
    VXTableTemplate* tableTemplate = hooterViewFirstTemplate(style);
    const pf::AttributedString* stored = text_->attributedString();
    const uint64_t at = std::min<uint64_t>(editor_->selectedRange().location, stored->length() - 1);
    // The direction is resolved, not just read off the character, and can still come out null. The
    // sheet is then offered left to right.
    auto* direction = pf::as<VXParagraphDirection>(
        resolveParagraphAttribute(stored->attributesAtIndex(at, nullptr), xml_direction));
    if (!direction)
        direction = VXParagraphDirection::leftToRight();

    VXInsertTableSheet sheet(environment->styleSet());
    sheet.offerTableStyleTableTemplateDirectionGridSize(style, tableTemplate, direction, tableTemplate->gridSize());
    sheet.didShow = didShow;
    // Cancelling is silent, and so is a sheet that closes without a style or a template to build
    // from.
    if (!sheet.run(window()) || !sheet.tableStyle() || !sheet.effectiveTemplate())
        return;
    // The sheet's loop may have let the field's flags or text change.
    if (!canInsertTable())
        return;
    // This stands until the editor reports where the table went. If it reports no place, neither
    // the selection nor the cell caret below is touched.
    uint64_t table = pf::NotFound;
    wrapChangesBlock([&](VXTextEditor* editor) {
        // The style, template and direction are the ones chosen in the sheet, which may differ
        // from those it was offered. The null leaves out the content rows.
        table = editor->insertTableWithStyleTableTemplateDirectionContentRows(
            sheet.tableStyle(), sheet.effectiveTemplate(), sheet.tableDirection(), nullptr);
        if (table != pf::NotFound)
            editor->setSelectedRange(pf::makeRange(table, 0));
    });
    // Typing goes on in the first cell, where the caret is drawn.
    if (table != pf::NotFound)
        selectTableCellRange(VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                                 VXDocumentPart::mainColumnPart(),
                                 VXTextLocationRangeMake(VXTextLocationMakeTableCell(table, 0, 0), 0))
                                 .get());
}

// ---- links

bool VXHooterView::canInsertHyperlinks() const
{
    // The link editor is a function supplied to the field. Without it there is no way to ask for a
    // target, so links are refused altogether.
    if (!canInsertInlineObjects() || !hyperlinkEditor)
        return false;
    // Not over another link, date or object.
    const pf::Range selected = editor_->selectedRange();
    const pf::AttributedString* stored = text_->attributedString();
    // A selection of four characters at 3 looks at 3, 4, 5 and 6, and one link or inline object
    // among them is enough to refuse. With a mere caret there is nothing to look at and the loop
    // does not run.
    for (uint64_t i = selected.location; i < pf::maxRange(selected) && i < stored->length(); ++i)
        if (stored->attributeAtIndex(kHyperlinkKey, i, nullptr) || stored->attributeAtIndex(kInlineElementObjectKey, i, nullptr))
            return false;
    return true;
}

void VXHooterView::tarsinInsertHyperlink()
{
    if (!canInsertHyperlinks()) {
        hooterViewRefuseObject();
        return;
    }
    pf::Ref<pf::Dictionary> surrounding = dictionaryByExtractingCharacterAttributes(editor_->nullStyle());
    const pf::Range selected = editor_->selectedRange();
    // Selected text becomes the link's shown text with its own attributes. With only a caret a
    // single space stands in, so that the typing look has a character to sit on.
    pf::Ref<pf::AttributedString> shown = selected.length > 0
                                              ? text_->attributedSubstringFromRange(selected)
                                              : pf::AttributedString::create(QStringLiteral(" "), surrounding);
    pf::Ref<VXHyperlink> link = VXHyperlink::hyperlinkWithTarsinAttributedString(shown.get());
    pf::Ref<VXHyperlink> edited = editHyperlinkSurroundingAttributes(link.get(), surrounding.get());
    // Null means that no edited link came back, and nothing changes. The flags are asked again
    // because the field may have been changed while the editor was open.
    if (!edited || !canInsertInlineObjects())
        return;
    // The editor's loop may have moved the selection.
    pf::Ref<VXDocumentTextRange> at =
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), editor_->selectedRange());
    // A refused insertion gives NotFound and leaves the selection where it was. Otherwise the
    // caret goes behind the link, and typing continues there.
    const pf::Range inserted = insertHyperlinkAtLocation(edited.get(), at.get());
    if (inserted.location != pf::NotFound)
        editor_->setSelectedRange(pf::makeRange(pf::maxRange(inserted), 0));
}

pf::Ref<VXHyperlink> VXHooterView::editHyperlinkSurroundingAttributes(const VXHyperlink* link, const pf::Dictionary* surrounding)
{
    // Tested here as well, because editHyperlinkAtLocation comes this way without asking
    // canInsertHyperlinks.
    if (!link || !hyperlinkEditor)
        return nullptr;
    // The edit path passes everything stored at the link's first character, so what is not a
    // character attribute is taken out before the editor sees it.
    pf::Ref<pf::Dictionary> characters = dictionaryByExtractingCharacterAttributes(surrounding);
    return hyperlinkEditor(*link, characters.get());
}

// Inserting, replacing and removing a link all end here. Inserting and removing pass tracked as
// true, while replacing one link by another passes false and so has no change author.
pf::Range VXHooterView::replaceHyperlinkRange(pf::Range range, const pf::AttributedString* replacement, bool tracked)
{
    pf::Range result = pf::makeRange(pf::NotFound, 0);
    wrapChangesBlock([&](VXTextEditor*) {
        // The undo manager must hear of the change before the text is touched. A field may be
        // without one, hence the test.
        if (VXUndoManager* undo = undoManager_.get())
            undo->willChange();
        // This must be paired with endModification below, with the replacement between the two.
        text_->startModification();
        pf::Ref<VXDocumentTextRange> location =
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), range);
        // The returned range can be longer than the replacement, because with a change author the
        // deleted text may stay in place. Callers must not take its start for the start of the new
        // text.
        result =
            replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
                VXTextReplacement{.string = text_.get(),
                                  .range = range,
                                  .replacement = replacement,
                                  .location = location.get(),
                                  .author = tracked ? changeAuthor() : nullptr,
                                  .shouldHideDeletion = false,
                                  .respectRangingAttributes = true,
                                  .preferRangingAttributesAtStart = true,
                                  .configuration = autotitleConfiguration()});
        text_->endModification();
    });
    return result;
}

pf::Range VXHooterView::insertHyperlinkAtLocation(const VXHyperlink* link, const VXDocumentTextRange* location)
{
    if (!link || !location || location->inTableCell() || !canInsertInlineObjects())
        return pf::makeRange(pf::NotFound, 0);
    const pf::AttributedString* stored = text_->attributedString();
    const pf::Range range = location->fineRange();
    // The range must end before the last character, since the attributes behind it are read next.
    // In a text of length 10 a range may end at 9 but not at 10.
    if (pf::maxRange(range) >= stored->length())
        return pf::makeRange(pf::NotFound, 0);
    // The link takes the look of what follows it, but none of its objects.
    pf::Ref<pf::Dictionary> after = dictionaryByRemovingInlineAttributes(stored->attributesAtIndex(pf::maxRange(range), nullptr), true);
    pf::Ref<pf::AttributedString> run = link->modelString(after.get());
    // If three characters at 4 stay as a tracked deletion and the link's run is 6 long, the result
    // covers 4 to 13. Counting the run back from 13 gives 7, where the link begins.
    const pf::Range result = replaceHyperlinkRange(range, run.get(), true);
    if (result.location == pf::NotFound)
        return result;
    // What stays of a tracked deletion stands before the link.
    return getHyperlinkRangeAtOffset(text_->attributedString(), pf::maxRange(result) - run->length());
}

pf::Range VXHooterView::replaceHyperlinkAtLocationWithHyperlink(const VXDocumentTextRange* location, const VXHyperlink* link)
{
    if (!link || !location || location->inTableCell())
        return pf::makeRange(pf::NotFound, 0);
    const pf::AttributedString* stored = text_->attributedString();
    // Any place in the link will do: stepping out of the inline gives an offset in the field's
    // text, and from there the whole range of the link is found.
    const pf::Range old = getHyperlinkRangeAtOffset(stored, location->locationBySteppingOutOfInline()->fineOffset());
    if (old.location == pf::NotFound || old.length == 0)
        return pf::makeRange(pf::NotFound, 0);
    // The look comes from the old link's first character, not from the text behind it as in an
    // insertion, so an edited link keeps its appearance.
    pf::Ref<pf::Dictionary> start = dictionaryByRemovingInlineAttributes(stored->attributesAtIndex(old.location, nullptr), true);
    pf::Ref<pf::AttributedString> run = link->modelString(start.get());
    // Untracked, so nothing of the old link stays in front of the new one. That is why the new one
    // can be looked up at the old start.
    const pf::Range result = replaceHyperlinkRange(old, run.get(), false);
    return result.location == pf::NotFound ? result : getHyperlinkRangeAtOffset(text_->attributedString(), old.location);
}

// Removing a link takes away the link but leaves its words: its range is replaced by its own
// display text, as a tracked change.
pf::Range VXHooterView::removeHyperlinkAtLocation(const VXDocumentTextRange* location)
{
    if (!location || location->inTableCell())
        return pf::makeRange(pf::NotFound, 0);
    const pf::AttributedString* stored = text_->attributedString();
    const pf::Range old = getHyperlinkRangeAtOffset(stored, location->locationBySteppingOutOfInline()->fineOffset());
    // The attribute may be read only once the range is known to exist. A link without display text
    // is left alone, as there would be nothing to put in its place.
    auto* link = old.location == pf::NotFound ? nullptr : pf::as<VXHyperlink>(stored->attributeAtIndex(kHyperlinkKey, old.location, nullptr));
    if (!link || !link->displayText())
        return pf::makeRange(pf::NotFound, 0);
    // The words are held by a reference of their own, because the link they belong to leaves the
    // text in this very replacement.
    pf::Ref<pf::AttributedString> shown(link->displayText());
    return replaceHyperlinkRange(old, shown.get(), true);
}

void VXHooterView::editHyperlinkAtLocation(const VXDocumentTextRange* location)
{
    if (!location || !enabled_)
        return;
    const pf::AttributedString* stored = text_->attributedString();
    const pf::Range old = getHyperlinkRangeAtOffset(stored, location->locationBySteppingOutOfInline()->fineOffset());
    if (old.location == pf::NotFound)
        return;
    // The link is held while the editor runs, since the text that holds it could change in the
    // meantime.
    pf::Ref<VXHyperlink> link(pf::as<VXHyperlink>(stored->attributeAtIndex(kHyperlinkKey, old.location, nullptr)));
    if (!link)
        return;
    pf::Ref<pf::Dictionary> start(stored->attributesAtIndex(old.location, nullptr));
    // The location is passed on, not the range found above, so the link is looked up afresh in the
    // text as it stands after the editor has closed.
    if (pf::Ref<VXHyperlink> edited = editHyperlinkSurroundingAttributes(link.get(), start.get()))
        replaceHyperlinkAtLocationWithHyperlink(location, edited.get());
}

// ---- equations

void VXHooterView::tarsinInsertEquation()
{
    if (!canInsertEquation()) {
        hooterViewRefuseObject();
        return;
    }
    const pf::Range selected = editor_->selectedRange();
    // The selected text is taken as the equation's source. With a bare caret it is empty, and the
    // sample takes its place.
    QString equation = text_->substringWithRange(selected);
    if (equation.isEmpty())
        equation = QString::fromLatin1(SampleEquation);
    // The font size comes from the first selected character, or from the last one in the text when
    // the caret stands behind it. Where no size is found, 12 is used.
    const uint64_t at = std::min<uint64_t>(selected.location, text_->length() - 1);
    pf::Ref<VXAppliedCharacterAttributes> applied =
        VXAppliedCharacterAttributes::appliedAttributesWithAttributes(text_->attributesAtIndex(at));
    const double fontSize = pf::doubleValue(applied->mainFontSize(), 12.0);
    // Nothing is inserted here; that is left to insertEquationForEquationPanel, which checks the
    // field's state again at that time.
    equationPanelForInsert(*this, equation, fontSize);
}

void VXHooterView::insertEquationForEquationPanel(VXInlineImage* equation)
{
    // A refusal is logged here and does not beep, unlike the commands.
    if (!equation || !canInsertInlineObjects()) {
        VXLog_imp(1, "%s can't insert image", __func__);
        return;
    }
    // The text gets a copy, so that the equation passed in and the object in the text do not share
    // later changes.
    pf::Ref<VXGraphicObject> copy = equation->copyGraphicObject();
    wrapChangesBlock([&](VXTextEditor* editor) { editor->insertInlineGraphicObjectAtSelectionSelect(copy.get(), true); });
}

void VXHooterView::setEquationForEquationPanel(VXInlineImage* equation)
{
    const pf::Range selected = editor_->selectedRange();
    // An inline object takes up one character, so only a selection of exactly one can be an
    // equation to replace. Whether an object really stands there is tested by the call below.
    if (!equation || selected.length != 1)
        return;
    pf::Ref<VXDocumentTextRange> at =
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), selected);
    replaceInlineGraphicObjectAtLocationWithGraphicObject(at.get(), equation);
}

// ---- graphic objects and their popover

bool VXHooterView::replaceInlineGraphicObjectAtLocationWithGraphicObject(const VXDocumentTextRange* location,
                                                                        const VXGraphicObject* object)
{
    if (!location || !object || location->inTableCell() || !enabled_)
        return false;
    const uint64_t offset = location->locationBySteppingOutOfInline()->fineOffset();
    // The last character of the text is never taken for an object: with a length of 10 the highest
    // offset accepted is 8. There must already be a graphic object at the place, because this
    // method only exchanges and does not insert.
    if (offset + 1 >= text_->length() || !pf::as<VXGraphicObject>(text_->attributedString()->attributeAtIndex(kInlineElementObjectKey, offset, nullptr)))
        return false;
    pf::Ref<pf::Object> replacement(object->copyGraphicObject());
    wrapChangesBlock([&](VXTextEditor*) {
        if (VXUndoManager* undo = undoManager_.get())
            undo->willChange();
        text_->startModification();
        // Only the attribute's value changes and the character under it stays. The text keeps its
        // length, so offsets and locations held elsewhere, such as the popover's, still fit.
        applyInlineAttributeValueRange(text_.get(), kInlineElementObjectKey, replacement, pf::makeRange(offset, 1));
        text_->endModification();
    });
    return true;
}

void VXHooterView::editInlineElementInLocation(const VXDocumentTextRange* location)
{
    if (!location || !enabled_ || location->inTableCell())
        return;
    const uint64_t offset = location->locationBySteppingOutOfInline()->fineOffset();
    if (offset + 1 >= text_->length())
        return;
    // Null when there is no object or one of another kind. Both casts below then fail, and no
    // popover opens.
    pf::Ref<VXGraphicObject> object(
        pf::as<VXGraphicObject>(text_->attributedString()->attributeAtIndex(kInlineElementObjectKey, offset, nullptr)));
    std::unique_ptr<VXGraphicObjectEditPopover> popover;
    if (pf::as<VXInlineImage>(object.get()))
        popover = std::make_unique<VXImageEditPopover>();
    else if (pf::as<VXTextBox>(object.get()))
        popover = std::make_unique<VXTextBoxEditPopover>();
    else
        return;
    showObjectEditPopover(std::move(popover), location, object.get());
}

void VXHooterView::showObjectEditPopover(std::unique_ptr<VXGraphicObjectEditPopover> popover,
                                         const VXDocumentTextRange* location, VXGraphicObject* object)
{
    // At most one popover is open for the field, so an earlier one is retired before the new one
    // takes its place.
    retireObjectEditPopover();
    popover->setLocation(const_cast<VXDocumentTextRange*>(location));
    popover->setGraphicObject(object);
    // A field's object stays in its line: there is no page to float on.
    popover->setFloating(false);
    popover->setIsAllowedToFloat(false);
    // The comparison matters when retireObjectEditPopover does the closing: the member is already
    // empty by then, so the block does nothing and does not retire a second time.
    popover->setCompletionBlock([this](VXPopoverController& closed) {
        if (&closed == objectEditPopover_.get())
            retireObjectEditPopover();
    });
    popover->setApplyBlock([this](VXGraphicObjectEditPopover& edited) { applyObjectEdit(edited); });
    popover->setFocusRectGetterBlock([this](VXPopoverController& shown) {
        // The cast holds because this block is set only on the popover given to this method.
        auto& editing = static_cast<VXGraphicObjectEditPopover&>(shown);
        const uint64_t at = editing.location() ? editing.location()->locationBySteppingOutOfInline()->fineOffset() : 0;
        return rectForFineRange(pf::makeRange(at, 1));
    });
    // The member is set before the popover shows, so that its blocks can already find it there.
    objectEditPopover_ = std::move(popover);
    objectEditPopover_->showInParent(this);
}

void VXHooterView::applyObjectEdit(VXGraphicObjectEditPopover& popover)
{
    // The location is held here because it is still needed after the popover has been retired
    // further down.
    pf::Ref<VXDocumentTextRange> location(popover.location());
    const pf::Object* standing = location && location->fineOffset() < text_->length()
                                     ? text_->attributedString()->attributeAtIndex(
                                           kInlineElementObjectKey, location->locationBySteppingOutOfInline()->fineOffset(), nullptr)
                                     : nullptr;
    // The text may have been replaced under an open popover: it writes only
    // over an object of its own kind.
    if (!standing || !popover.graphicObject() || typeid(*standing) != typeid(*popover.graphicObject()))
        return;
    // Each change in the popover is a step of undo of its own, apart from
    // any typing before it.
    undoManager_->closeAllOpenGroups();
    const bool applied = replaceInlineGraphicObjectAtLocationWithGraphicObject(location.get(), popover.graphicObject());
    undoManager_->closeAllOpenGroups();
    if (!applied)
        return;
    const VXInlineLocationType kind = location->inlineType();
    const bool wraps = hooterViewWrapValue(popover.graphicObject()) != 0;
    // The kind of the location tells how the object stood before the edit, the wrap value how it
    // stands now. If they agree, the popover stays and only its position is refreshed. A wrappable
    // location whose object has lost its wrapping, or the reverse, needs a new location.
    if ((kind == kILT_WrappableInline && !wraps) || (kind == kILT_InlineElement && wraps)) {
        // The object became the other kind of inline: its popover opens
        // again over it as that.
        pf::Ref<VXDocumentTextRange> other =
            location->locationBySteppingOutOfInline()->locationByMakingInline(wraps ? kILT_WrappableInline : kILT_InlineElement);
        // The old popover goes first, then the selection moves to the new location. The popover
        // opened last reads the object from the text, where the edit has already been applied.
        retireObjectEditPopover();
        editor_->setSelectedRange(other->fineRange());
        editInlineElementInLocation(other.get());
        return;
    }
    adjustObjectEditPopover();
}

void VXHooterView::adjustObjectEditPopover()
{
    // Does nothing when no popover is open, so it can be called after any change that may have
    // moved the object.
    if (objectEditPopover_)
        objectEditPopover_->refreshPosition();
}

void VXHooterView::retireObjectEditPopover()
{
    if (!objectEditPopover_)
        return;
    // The plain pointer is kept because the move on the next line empties the member. The popover
    // stays alive in the list of retired ones while it is being dismissed.
    VXGraphicObjectEditPopover* closing = objectEditPopover_.get();
    retiredObjectEditPopovers_.push_back(std::move(objectEditPopover_));
    // Dismissing runs the completion block, which finds no popover open now.
    closing->dismiss();
    // The popover may be inside one of its own callbacks: it goes once they
    // have returned.
    pf::ui::Application::shared()->performLater([this, alive = std::weak_ptr<bool>(popoversAlive_)] {
        if (!alive.expired())
            retiredObjectEditPopovers_.clear();
    });
}

pf::Rect VXHooterView::rectForFineRange(pf::Range range) const
{
    // Without a laid out box, or without rectangles for the range, the result is an empty
    // rectangle at the origin.
    if (!strikeBox_)
        return pf::makeRect(0, 0, 0, 0);
    const std::optional<std::vector<pf::Rect>> rects = strikeBox_->getSelectionRectsForRangeLeadingEdgeUnifyHeight(range, true, true);
    if (!rects || rects->empty())
        return pf::makeRect(0, 0, 0, 0);
    // The union starts from the first rectangle, because starting from one at zero could stretch
    // the result to the box's corner.
    pf::Rect all = rects->front();
    for (const pf::Rect& each : *rects)
        all = pf::rectUnion(all, each);
    // The rectangles are measured from the box, so its origin is added: with an origin of (10, 4),
    // a rectangle at (30, 0) comes out at (40, 4) in its own size.
    const pf::Point origin = strikeBox_->box().origin;
    return pf::makeRect(origin.x + all.origin.x, origin.y + all.origin.y, all.size.width, all.size.height);
}
