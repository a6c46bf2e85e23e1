/*
 * Turns a mouse press on an inline object into one of four answers for the caller: done, go on as
 * a text click, pass to the owner, or ask again because the selection changed. Each handler
 * compares the selection with the pressed location, then changes the selection through the
 * multipart editor or rewrites the caller's location. The press handlers may wait up to half a
 * second for the button, so mouseWentUp has to be right on entry. One thing outlives a click: the
 * autotitle range kept between the two clicks of a double click.
 */
#include "window/views/VXFieldViewInlineClicks.h"

#include "window/trackers/VXInlineElementDragging.h"
#include "window/views/VXMouseWaiting.h"

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structures/objects/VXGraphicObject.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text-editing/typing/VXTextEditor.h"
#include "object-editing/editors/VXInlineElementEditor.h"

namespace {

constexpr uint32_t kInlineClickScroll = 1;
constexpr double kInlineClickHoldSeconds = 0.5;

// The autotitle whose title the first click of a double click entered (it
// was selected as a whole): the second click opens its editor, as on an
// autotitle that was not selected.
pf::Ref<VXDocumentTextRange>& titleEnteredByClick()
{
    // One static for all views and editors. The editable-text handler takes it out on entry,
    // whichever way it then goes, so a remembered title counts for the very next such click only.
    static pf::Ref<VXDocumentTextRange> entered;
    return entered;
}

bool inlineClickCurrentRangeFits(VXMultipartEditor& editor, const VXDocumentTextRange* location)
{
    // Without a selection the answer is false, so callers treat the click as one outside the
    // object's text.
    pf::Ref<VXDocumentTextRange> current = editor.currentDocumentTextRange();
    return current && current->fitsWithDocumentTextRange(location);
}

bool inlineClickIsCurrentRange(VXMultipartEditor& editor, const VXDocumentTextRange* range)
{
    pf::Ref<VXDocumentTextRange> current = editor.currentDocumentTextRange();
    return current && range && current->isEqualToDocumentTextRange(range);
}

// A press held for half a second starts a drag selection from the object's
// place rather than selecting the object.
bool inlineClickPressIsHeld(pf::ui::View& view, const pf::ui::MouseEvent& event, bool mouseWentUp)
{
    // With the button already up the wait is skipped. Otherwise the handler blocks here, and any
    // outcome but a release counts as held.
    return !mouseWentUp && VXWaitForMouseWithEventTimeout(view, event, kInlineClickHoldSeconds) != VXMouseWaitReleased;
}

VXInlineClickResult inlineClickSelectWholeInline(VXMultipartEditor& editor, VXTarsinDocumentModel& model,
                                      const VXDocumentTextRange* location, VXInlineClickResult onSuccess,
                                      VXInlineClickResult onFailure)
{
    // A missing range and a refused selection end alike in onFailure; the caller chooses what
    // failure means, since some ask again and others stop.
    pf::Ref<VXDocumentTextRange> whole = model.rangeOfTextInlineAtLocation(location);
    return whole && editor.selectDocumentTextRangeScroll(whole.get(), kInlineClickScroll) ? onSuccess : onFailure;
}

bool inlineClickIsGraphicType(VXInlineLocationType type)
{
    return type == kILT_InlineElement || type == kILT_WrappableInline || type == kILT_TextBox;
}

// The plain text an object stands on: an image's placeholder, a table's
// row groups.
pf::Ref<VXDocumentTextRange> inlineClickObjectAsPlainRange(VXTarsinDocumentModel& model, const VXDocumentTextRange* object)
{
    if (object->inlineType() == kILT_TableObject || object->inlineType() == kILT_Table)
        return model.rangeOfTableAtLocation(object);
    // The object is a single character in the text around it: one at offset 7 becomes the range
    // {7, 1}.
    const pf::Ref<VXDocumentTextRange> outer = object->locationBySteppingOutOfInline();
    return outer->documentTextRangeBySettingFineRange(pf::makeRange(outer->fineOffset(), 1));
}

} // namespace

pf::Ref<VXDocumentTextRange> VXCurrentSelectionAsObject(VXMultipartEditor& editor)
{
    pf::Ref<VXDocumentTextRange> object = editor.selectedInlineLocation();
    return object ? object : editor.currentDocumentTextRange();
}

bool VXSelectionIsObject(VXMultipartEditor& editor, VXTarsinDocumentModel& documentModel,
                         const VXDocumentTextRange* object)
{
    pf::Ref<VXDocumentTextRange> current = VXCurrentSelectionAsObject(editor);
    // Exactly one of the two being a graphic already rules out a match.
    if (!current || !object || !inlineClickIsGraphicType(current->inlineType()) != !inlineClickIsGraphicType(object->inlineType()))
        return false;
    // Tables are compared by their whole range, not by offset; a location that yields no table
    // range matches nothing.
    if (current->inlineType() == kILT_TableObject && object->inlineType() == kILT_TableObject) {
        pf::Ref<VXDocumentTextRange> a = documentModel.rangeOfTableAtLocation(current.get());
        pf::Ref<VXDocumentTextRange> b = documentModel.rangeOfTableAtLocation(object);
        return a && b && a->isEqualToDocumentTextRange(b.get());
    }
    // The offset alone does not identify an object, as two document parts can each have one at
    // offset 12; hence the test of the parts. The types must be equal too, so an inline and a
    // wrapped location at the same offset do not match.
    return current->inlineType() == object->inlineType() && current->rootOffset() == object->rootOffset()
           && current->documentPart() && object->documentPart()
           && current->documentPart()->isEqualToDocumentPart(object->documentPart());
}

bool VXSelectObjectLocation(VXMultipartEditor& editor, VXTarsinDocumentModel& documentModel,
                            const VXDocumentTextRange* object, uint32_t scroll)
{
    // A successful return is not enough: the editor must also report a current range afterwards,
    // or the plain range is tried. Callers rely on this and use the current range without a check
    // after success.
    if (editor.selectDocumentTextRangeScroll(object, scroll) && editor.currentDocumentTextRange())
        return true;
    pf::Ref<VXDocumentTextRange> plain = inlineClickObjectAsPlainRange(documentModel, object);
    return plain && editor.selectDocumentTextRangeScroll(plain.get(), scroll) && editor.currentDocumentTextRange();
}

pf::Ref<VXDocumentTextRange> VXTableObjectLocation(const VXDocumentTextRange* location)
{
    // Steps out first, so that the object location is made in the text around the table and not in
    // the cell's own text.
    return location->locationBySteppingOutOfTable()->locationByMakingInline(kILT_TableObject);
}

pf::Ref<VXDocumentTextRange> VXGraphicInlineObjectLocation(const VXDocumentTextRange* location,
                                                           VXTarsinDocumentModel& documentModel)
{
    // The wrap type is known only once the object is found, so it is looked up as a plain inline
    // first. No graphic object, no wrap type or a wrap value of 0 gives kILT_InlineElement; any
    // other value gives kILT_WrappableInline.
    pf::Ref<VXDocumentTextRange> outer = location->locationBySteppingOutOfInline();
    // The model names the object at an inline location only.
    auto* object = dynamic_cast<VXGraphicObject*>(
        documentModel.inlineAtLocation(outer->locationByMakingInline(kILT_InlineElement).get()).get());
    const bool wrapped = object && object->wrapAroundType() && object->wrapAroundType()->value() != 0;
    return outer->locationByMakingInline(wrapped ? kILT_WrappableInline : kILT_InlineElement);
}

VXInlineClickResult VXHandleEditableTextInlineClick(pf::ui::View& view, const pf::ui::MouseEvent& event,
                                                    pf::Ref<VXDocumentTextRange>& location,
                                                    VXMultipartEditor& editor, VXTarsinDocumentModel& documentModel,
                                                    bool canEditAutotitles, bool mouseWentUp)
{
    const bool option = VXInlineClickWithOption(event);
    pf::Ref<VXDocumentTextRange> entered = std::move(titleEnteredByClick());
    // Tested before the hold, so clicks in a text already being edited are never delayed by the
    // wait.
    if (inlineClickCurrentRangeFits(editor, location.get())) {
        // The range must match as well as the click count, so only the title entered by the click
        // just before goes to the owner; any other double click in the text selects there as
        // usual.
        if (event.clickCount == 2 && !option && entered && location->inlineType() == kILT_Autotitle) {
            pf::Ref<VXDocumentTextRange> whole = documentModel.rangeOfTextInlineAtLocation(location.get());
            if (whole && whole->isEqualToDocumentTextRange(entered.get()))
                return VXInlineClickToOwner;
        }
        // The caret is already in the object's text: clicks place it there,
        // except that Option-double-click takes the whole object.
        if (event.clickCount != 2 || !option)
            return VXInlineClickContinueAsTextClick;
        return inlineClickSelectWholeInline(editor, documentModel, location.get(), VXInlineClickToOwner,
                                 VXInlineClickSelectionChanged);
    }
    // Outside the object's text, Option makes this an ordinary text click at the unchanged
    // location.
    if (option)
        return VXInlineClickContinueAsTextClick;
    if (inlineClickPressIsHeld(view, event, mouseWentUp)) {
        // The caller's location now lies in the surrounding text, so the drag selection starts
        // beside the object and not inside it.
        location = location->locationBySteppingOutOfInline();
        return VXInlineClickContinueAsTextClick;
    }
    // Later clicks of a series leave the selection alone; the first one has already dealt with it.
    if (event.clickCount != 1)
        return VXInlineClickToOwner;
    pf::Ref<VXDocumentTextRange> whole = documentModel.rangeOfTextInlineAtLocation(location.get());
    // A missing whole range also ends here, as handled. Past this point the range exists and is
    // the current selection.
    if (!inlineClickIsCurrentRange(editor, whole.get()))
        return whole && editor.selectDocumentTextRangeScroll(whole.get(), kInlineClickScroll) ? VXInlineClickToOwner
                                                                                             : VXInlineClickHandled;
    // A second click on the selected object enters its own text.
    if (location->inlineType() == kILT_Autotitle && !canEditAutotitles)
        return VXInlineClickHandled;
    // Without an offset into the object's own text there is no place to enter, and the object
    // stays selected as a whole.
    if (location->fineOffset() == pf::NotFound)
        return VXInlineClickHandled;
    pf::Ref<pf::AttributedString> text = documentModel.attributedStringAtRange(location.get());
    // The end mark is left out of the selection: 6 characters with the mark give {0, 5}. The test
    // for a length above 0 keeps the unsigned count from wrapping, and a missing text gives {0,
    // 0}, a caret at the start.
    uint64_t length = text ? text->length() : 0;
    if (text && length > 0 && hasEOT(VXTextView(*text)))
        --length;
    editor.selectDocumentTextRangeScroll(location->locationBySettingFineRange(pf::makeRange(0, length)).get(),
                                         kInlineClickScroll);
    // Keeps the range in the enclosing text, the same kind that the next click computes for its
    // comparison.
    if (location->inlineType() == kILT_Autotitle)
        titleEnteredByClick() = whole;
    return VXInlineClickHandled;
}

VXInlineClickResult VXHandleNonEditableTextInlineClick(pf::ui::View& view, const pf::ui::MouseEvent& event,
                                                       pf::Ref<VXDocumentTextRange>& location,
                                                       VXMultipartEditor& editor,
                                                       VXTarsinDocumentModel& documentModel, bool mouseWentUp)
{
    // The hold is tested first, so even a double click or a note reference can start a drag
    // selection.
    if (inlineClickPressIsHeld(view, event, mouseWentUp)) {
        location = location->locationBySteppingOutOfInline();
        return VXInlineClickContinueAsTextClick;
    }
    if (event.clickCount != 1)
        return VXInlineClickToOwner;
    // A single click on a note reference leaves the selection as it is; a double click has already
    // gone to the owner above.
    if (location->inlineType() == kILT_NoteReference)
        return VXInlineClickHandled;
    return inlineClickSelectWholeInline(editor, documentModel, location.get(), VXInlineClickToOwner, VXInlineClickHandled);
}

VXInlineClickResult VXViewHandleGraphicInlineClick(pf::ui::View& view, const pf::ui::MouseEvent& event,
                                                   pf::Ref<VXDocumentTextRange>& location, VXMultipartEditor& editor,
                                                   VXTarsinDocumentModel& documentModel, bool& mouseWentUp)
{
    pf::Ref<VXDocumentTextRange> current = VXCurrentSelectionAsObject(editor);
    if (location->inlineType() == kILT_TextBox) {
        // Both sides are stepped out before comparing, because the selection may name the box as
        // an image while the location names the text inside it.
        const bool sameObject = current && inlineClickIsGraphicType(current->inlineType())
                                && current->locationBySteppingOutOfInline()->isEqualToDocumentTextRange(
                                    location->locationBySteppingOutOfInline().get());
        // The selection is already in this box's text, so the press only places the caret.
        if (sameObject && current->inlineType() == kILT_TextBox)
            return VXInlineClickContinueAsTextClick;
        if (sameObject
            && (mouseWentUp
                || VXWaitForMouseWithEventTimeout(view, event, kInlineClickHoldSeconds) == VXMouseWaitReleased)) {
            // A click released soon on a selected box enters its text.
            mouseWentUp = true;
            editor.selectDocumentTextRangeScroll(location.get(), 0);
            return VXInlineClickHandled;
        }
        // From here on, for the caller too, the location means the box as an object and not its
        // text.
        location = VXGraphicInlineObjectLocation(location.get(), documentModel);
    }
    // Asked only once the object is selected, and again after a new selection, since the current
    // inline editor follows the selection. It may be null, which both uses check.
    auto objectEditor = [&]() -> VXInlineElementEditor* {
        if (VXInlineElementEditor* current = editor.currentInlineEditor())
            return current;
        return location->inlineType() == kILT_WrappableInline ? editor.wrappableInlineEditor() : editor.inlineEditor();
    };
    if (VXSelectionIsObject(editor, documentModel, location.get())) {
        if (event.clickCount == 2)
            return VXInlineClickToOwner;
        VXInlineElementEditor* element = objectEditor();
        if (!mouseWentUp && element) {
            // Option moves a cropped picture inside its frame; otherwise a
            // press that moves drags the object out.
            if (VXInlineClickWithOption(event) && element->canModifyOffsetFromOrigin()) {
                VXInlineCroppingInteraction(view, event, element);
                return VXInlineClickHandled;
            }
            // The drag reports through mouseWentUp whether the button came up. When no drag
            // begins, the click goes on as a text click.
            if (VXViewBeginGraphicObjectDrag(view, event, element, &mouseWentUp))
                return VXInlineClickHandled;
        }
        return VXInlineClickContinueAsTextClick;
    }
    if (!VXSelectObjectLocation(editor, documentModel, location.get(), kInlineClickScroll))
        return VXInlineClickSelectionChanged;
    VXInlineElementEditor* element = objectEditor();
    if (!mouseWentUp && element && VXViewBeginGraphicObjectDrag(view, event, element, &mouseWentUp))
        return VXInlineClickHandled;
    // A double click on an object not selected before goes to the owner after selecting it; a
    // single click ends with the selection.
    return event.clickCount == 2 ? VXInlineClickToOwner : VXInlineClickHandled;
}

VXInlineClickResult VXHandleContextMenuRequestClick(const pf::ui::MouseEvent& event,
                                                    pf::Ref<VXDocumentTextRange>& location,
                                                    VXMultipartEditor& editor, VXTarsinDocumentModel& documentModel)
{
    (void)event;
    const VXInlineLocationType type = location->inlineType();
    switch (type) {
    case kILT_Autotitle:
    case kILT_Citation:
    case kILT_Hyperlink:
    case kILT_XRef:
    case kILT_Bookmark:
    case kILT_IndexMark:
    case kILT_StoryPoint:
    case kILT_NoteReference:
        // A selection already within the object's text stays, so the menu acts on it; otherwise
        // the whole object is taken.
        if (!inlineClickCurrentRangeFits(editor, location.get())
            && inlineClickSelectWholeInline(editor, documentModel, location.get(), VXInlineClickHandled,
                                 VXInlineClickSelectionChanged)
                   == VXInlineClickSelectionChanged)
            return VXInlineClickSelectionChanged;
        break;
    case kILT_TextBox:
        if (!inlineClickCurrentRangeFits(editor, location.get())) {
            // In a floating element's part, stepping out is enough; an inline box needs the object
            // location that its wrap type calls for.
            pf::Ref<VXDocumentTextRange> object =
                location->documentPart() && location->documentPart()->type() == kDP_FloatingElement
                    ? location->locationBySteppingOutOfInline()
                    : VXGraphicInlineObjectLocation(location.get(), documentModel);
            if (!VXSelectObjectLocation(editor, documentModel, object.get(), kInlineClickScroll))
                return VXInlineClickSelectionChanged;
            // The steps below must test the object, not the text in the box, or they would move
            // the selection back inside.
            location = object;
        }
        break;
    default:
        break;
    }
    pf::Ref<VXDocumentTextRange> current = VXCurrentSelectionAsObject(editor);
    if (location->inTableCell()) {
        pf::Ref<VXDocumentTextRange> table = documentModel.rangeOfTableAtLocation(location.get());
        pf::Ref<VXDocumentTextRange> currentTable =
            current && current->isTableLocation() ? documentModel.rangeOfTableAtLocation(current.get()) : nullptr;
        if (table && currentTable && table->isEqualToDocumentTextRange(currentTable.get())) {
            // A table or cell selection of this table stays as it is.
            if (current->inlineType() == kILT_TableObject || current->inlineType() == kILT_Table)
                location = pf::dynamicCast<VXDocumentTextRange>(current->copy());
        } else {
            // Reached when the selection lies outside this table: the first right click takes the
            // whole table.
            pf::Ref<VXDocumentTextRange> object = VXTableObjectLocation(location.get());
            if (!VXSelectObjectLocation(editor, documentModel, object.get(), kInlineClickScroll))
                return VXInlineClickSelectionChanged;
            location = editor.currentDocumentTextRange();
        }
    }
    current = editor.currentDocumentTextRange();
    if (!inlineClickCurrentRangeFits(editor, location.get())
        && !editor.selectDocumentTextRangeScroll(location.get(), kInlineClickScroll))
        return VXInlineClickSelectionChanged;
    // Read again, as the selection may just have moved. A click within a selected sentence returns
    // here with the sentence intact.
    current = editor.currentDocumentTextRange();
    if (current && current->containsLocation(location.get()))
        return VXInlineClickContinueAsTextClick;
    // A right click outside the selection takes the word under it, as a
    // double click would.
    if (VXTextEditor* responder = editor.currentEditor()) {
        // The release follows at once to end the press made here; without a current editor the
        // menu still appears.
        responder->userClickedEdgeClickCountClickForMenuModifierFlags(location->characterEdge(), 2, true, 0);
        responder->userReleasedMouseButton();
    }
    return VXInlineClickContinueAsTextClick;
}
