// Inserting the objects that live inside the text (citations, dates, story
// points, formulas, index marks, links, custom inlines, images and text
// boxes, notes, tables), turning a selection into a table or a section,
// commenting a selection, and the commands on a selected note.

#include "text-editing/typing/VXTextEditor.h"

#include "text-editing/accessors/VXTextFrameAccessor.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "document/maps/VXXRefKimboaInfo.h"
#include "foundation/records/VXGridRecords.h"
#include "foundation/strings/VXStringAdditions.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/table/VXTableTemplate.h"
#include "attributes/values/VXImageData.h"
#include "attributes/values/VXImageDecoding.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/citations/VXExternalCitation.h"
#include "structure-operations/conversions/VXTableRowText.h"
#include "structure-operations/editing/VXNotesAndBookmarksFromText.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/indexes/VXIndexMark.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXGraphicObject.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/tables/VXTableFormula.h"
#include "structures/tables/VXTableTemplateRowGroups.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "unicode/database/VXUDB.h"

#include "pf/String.h"

#include <QDateTime>

namespace {

constexpr char16_t kInsertionParagraphBreak = 0x000D;
constexpr char16_t kInsertionSectionBreak = 0xF502;
// Seconds from the Unix epoch to 1 January 2001, where time stamps count from.
constexpr double kAnnotationReferenceDateOffset = 978307200.0;
// Where no text frame is known, a table is laid out this wide.
constexpr double kDefaultTableFrameWidth = 600;

// Table insertion asks this of the characters on both sides of the selection: either kind already
// separates the table from its neighbour, so no further break is needed.
bool isParagraphBreakOrTextEnd(char16_t c) { return c == 0x0003 || VXUDBCharacterIsParagraphBreak(c); }

} // namespace

// An offset at or past the end gives the attributes of the last character: in a text of length 5,
// offset 5 reads index 4. An empty text has no attributes to give, and the result is null.
pf::Dictionary* VXTextEditor::attributesAtOffset(uint64_t offset) const
{
    VXString* string = stringModel();
    if (!string || string->length() == 0)
        return nullptr;
    return string->attributedString()->attributesAtIndex(std::min(offset, string->length() - 1), nullptr);
}

// Copies the run into a mutable string that the caller may change without touching the run. A null
// run gives an empty string, not null.
pf::Ref<pf::MutableAttributedString> VXTextEditor::nullStyledText(const pf::AttributedString* run)
{
    auto text = pf::MutableAttributedString::create();
    if (run)
        text->appendAttributedString(run);
    return text;
}

// The common way in for the inline objects here. The flags are, in order: ranging attributes are
// not respected, the caller decides on selecting, the typing sequence is cleared, track changes is
// not blocked, and spelling is not checked. A caller that wants spelling marks updated has to
// trigger that itself.
void VXTextEditor::insertObjectText(const pf::AttributedString* text, bool select)
{
    insertAttributedCharactersAtSelectionRespectRangingAttributesSelectClearTypingSequanceBlockTrackChangesCheckSpellingIfOn(
        text, false, select, true, false, false);
}

// ---- objects that build their own text ----

void VXTextEditor::insertExternalCitationAtSelectionAllowMergeWithGroup(const VXExternalCitation* citation,
                                                                        bool allowMerge)
{
    VXString* string = stringModel();
    if (!allowNormalInlines_ || !citation || !string)
        return;
    // A Ref needs a non-const pointer. Nothing here writes through it; merging puts another
    // citation in its place.
    pf::Ref<VXExternalCitation> toInsert(const_cast<VXExternalCitation*>(citation));
    // Merging is tried for a caret only. A selected range is replaced by the citation as it was
    // given.
    if (allowMerge && !selection_->isRange()) {
        const uint64_t caret = selection_->lowerOffset();
        const pf::AttributedString* text = string->attributedString();
        // A caret at the end has no character after it and a caret at 0 none before it, so each
        // side is checked before its attribute is read.
        auto* atCaret = caret < text->length()
                            ? pf::as<VXExternalCitation>(text->attributeAtIndex(kInlineExternalCitationKey, caret, nullptr))
                            : nullptr;
        auto* before = caret > 0 ? pf::as<VXExternalCitation>(
                                       text->attributeAtIndex(kInlineExternalCitationKey, caret - 1, nullptr))
                                 : nullptr;
        // The citation at the caret wins over the one before it. The new entry goes where the
        // caret stands: first in the group that follows, or last in the group that precedes, so a
        // group of two to the left takes it at index 2. Selecting the whole old citation makes the
        // replacement below overwrite it.
        if (atCaret) {
            _setSelectedRange(getCitationRangeAtOffset(text, caret));
            toInsert = atCaret->citationByInsertingCitationAtIndex(citation, 0);
        } else if (before) {
            _setSelectedRange(getCitationRangeAtOffset(text, caret - 1));
            toInsert = before->citationByInsertingCitationAtIndex(citation, before->groupCount());
        }
    }
    // A merge that failed leaves toInsert null. Testing the run here, ahead of the owner and the
    // undo manager, keeps them from being told of an edit that doesn't take place.
    pf::Ref<pf::AttributedString> run = toInsert ? toInsert->modelString(mutableNullStyle()) : nullptr;
    if (!run || run->length() == 0)
        return;
    if (owner_)
        owner_->willPerformEditForTextEditor(this);
    // Triggers stay off until enableEditorTriggers at the end. There is no return in between, and
    // a new one would have to switch them on again.
    disableEditorTriggers();
    // Comes before the range is read for the replacement, so that the range describes the text
    // without an unfinished composition.
    abortMarkedText();
    if (VXUndoManager* undo = undoManager())
        undo->willChange();
    const pf::Range result =
        replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
            VXTextReplacement{.string = string,
                              .range = selection_->asNSRange(),
                              .replacement = run.get(),
                              .client = owner_ ? owner_->lengthChangeNotificationClientForTextEditor(this) : nullptr,
                              .author = changeAuthor(),
                              .shouldHideDeletion = hideDeletions(),
                              .respectRangingAttributes = false,
                              .preferRangingAttributesAtStart = true,
                              .configuration = owner_ ? owner_->autotitleConfigurationForTextEditor(this) : nullptr});
    // The result may cover more than the inserted run, so the start of the run is counted back
    // from the end. With a result of 8 characters at 10 and a run of 5, the run starts at 18 - 5 =
    // 13.
    const uint64_t at = pf::maxRange(result) - run->length();
    const pf::Range inserted = getCitationRangeAtOffset(string->attributedString(), at);
    // Puts the caret behind the whole citation, or at the end of the replaced range if no citation
    // is found there.
    selection_->setCaretLeadingEdge(inserted.location == pf::NotFound ? pf::maxRange(result) : pf::maxRange(inserted),
                                    true);
    clearTypingSequance();
    triggerScrollToSelection(1);
    enableEditorTriggers();
}

// A null date or an editor that doesn't allow normal inlines leaves the text alone; the caller is
// not told.
void VXTextEditor::inserDateAtSelection(const VXInlineDate* date)
{
    if (!allowNormalInlines_ || !date)
        return;
    insertObjectText(date->modelString(mutableNullStyle()).get(), false);
}

void VXTextEditor::insertStoryPointAtSelection(const VXStoryPoint* storyPoint)
{
    VXString* string = stringModel();
    if (!allowNormalInlines_ || !storyPoint || !string)
        return;
    auto text = pf::MutableAttributedString::create();
    // The character before the selection decides. At offset 0 or right after a break the point
    // goes in alone; in the middle of a paragraph the break and the point go in as one text, so
    // they form a single insertion.
    const uint64_t lower = selection_->lowerOffset();
    // A story point always starts a paragraph.
    if (lower > 0 && !VXUDBCharacterIsParagraphBreak(string->getCharacterAtIndex(lower - 1)))
        text->appendAttributedString(
            pf::AttributedString::create(QString(QChar(kInsertionParagraphBreak)), pf::Ref<pf::Dictionary>(mutableNullStyle()->mutableCopy())).get());
    text->appendAttributedString(storyPoint->modelString(mutableNullStyle()).get());
    insertObjectText(text.get(), false);
}

void VXTextEditor::insertTableFormulaAtSelection(const VXTableFormula* formula)
{
    // Formulas have a permission of their own and don't depend on allowNormalInlines_.
    if (!allowTableFormulas_ || !formula)
        return;
    insertObjectText(formula->modelString(mutableNullStyle()).get(), false);
}

// Returns where the mark now stands, or a NotFound location with length 0 when nothing was
// inserted. Callers must test the location before they use the range.
pf::Range VXTextEditor::insertIndexMarkAtSelection(const VXIndexMark* indexMark)
{
    if (!allowNormalInlines_ || !indexMark)
        return pf::makeRange(pf::NotFound, 0);
    // The mark goes before the selected words, which stay.
    if (selection_->isRange())
        selection_->setCaretLeadingEdge(selection_->lowerOffset(), true);
    // Read before the insertion, which moves the selection. With words selected from 7 to 12 the
    // caret is set to 7 first, and the returned range is one character at 7.
    const uint64_t caret = selection_->lowerOffset();
    insertObjectText(indexMark->modelString(mutableNullStyle()).get(), false);
    return pf::makeRange(caret, 1);
}

void VXTextEditor::insertHyperlinkAtSelection(const VXHyperlink* hyperlink)
{
    if (!allowNormalInlines_ || !hyperlink)
        return;
    insertObjectText(hyperlink->modelString(mutableNullStyle()).get(), false);
}

// A custom inline lives in the text as one placeholder character that carries the object as an
// attribute.
void VXTextEditor::insertCustomInlineAtSelectionSelect(const pf::Ref<pf::Object>& inlineObject, bool select)
{
    if (!allowCustomInlines_ || !inlineObject)
        return;
    // The null style is copied before the object is added, or later insertions in that style would
    // carry the object too.
    auto attributes = mutableNullStyle()->mutableCopy();
    attributes->setObjectForKey(inlineObject, kCustomInlineKey);
    insertObjectText(pf::AttributedString::create(QString(QChar(VXCustomInlineCharacter)), pf::Ref<pf::Dictionary>(attributes)).get(), select);
}

// ---- images and text boxes ----

void VXTextEditor::insertInlineGraphicObjectAtSelectionSelect(VXGraphicObject* object, bool select)
{
    VXString* string = stringModel();
    if (!allowNormalInlines_ || !object || !string)
        return;
    // Must come before modelString, so that the text is built from the object at its final size.
    // With no owner to ask, the limit is so large that it hardly ever applies.
    object->limitSizeToContainerSize(owner_ ? owner_->limitingSizeForInlineObjectForTextEditor(this)
                                            : pf::Size{1e9, 1e9});
    // A mutable copy, because the owner's filter on the next step may rewrite the text before it
    // goes in.
    pf::Ref<pf::MutableAttributedString> text = nullStyledText(object->modelString(mutableNullStyle()).get());
    if (owner_)
        owner_->filterMutableAttributedStringForInsertionInTextEditor(text.get(), this);
    pf::Object* target = object->xrefTarget();
    auto* image = pf::as<VXInlineImage>(target);
    // Only an inline image with a target ID can be referred to here. For other objects the ID
    // stays empty and a plain insertion is enough.
    const QString targetID = image ? image->xRefTargetID() : QString();
    if (targetID.isEmpty()) {
        insertObjectText(text.get(), select);
    } else {
        // References to the image show its new place at once.
        string->startModification();
        // The insertion and the update of the references lie inside one startModification and
        // endModification pair. The insertion has to be first, since the references are brought up
        // to date for an image that is already in the text.
        insertObjectText(text.get(), select);
        auto targets = pf::MutableDictionary::create();
        // The update looks targets up by ID, so the table holds this one image under its own ID.
        targets->setObjectForKey(pf::Ref<pf::Object>(VXXRefKimboaInfo::kimboaInfoWithXRefTarget(target)), targetID);
        updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(
            string, targets.get(), owner_ ? owner_->autotitleConfigurationForTextEditor(this) : nullptr, this);
        string->endModification();
    }
    // insertObjectText doesn't check spelling, so the marks are brought up to date here, for both
    // branches.
    triggerSpellingMarksUpdate();
}

void VXTextEditor::insertInlineImageAtSelectionWithImageDataSelect(const pf::Ref<VXImageData>& imageData, bool select)
{
    if (!allowNormalInlines_ || !imageData)
        return;
    // The image starts out with the size of its data as frame size. Fitting it to the container is
    // left to insertInlineGraphicObjectAtSelectionSelect.
    pf::Ref<VXInlineImage> image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        imageData, imageData->image()->size(), imageData->verticalPosition());
    insertInlineGraphicObjectAtSelectionSelect(image.get(), select);
}

// ---- notes ----

void VXTextEditor::insertNoteFromStreamInitialTextDirection(VXNoteStream* stream, const QString& initialText,
                                                            VXParagraphDirection* direction)
{
    if (!allowNormalInlines_ || !stream)
        return;
    // A selected note is moved to the stream instead of getting a second note beside it. Inside a
    // note's own text selectedNote() answers with the enclosing note, and
    // changeSelectedNoteStreamToStream turns that case down, so a note is not put into a note.
    if (selectedNote()) {
        changeSelectedNoteStreamToStream(stream);
        return;
    }
    // The environment is optional: without one the note text is built with a null style set.
    VXDocumentStyleEnvironment* environment = owner_ ? owner_->styleEnvironmentForTextEditor(this) : nullptr;
    pf::Ref<pf::AttributedString> noteText = stream->initialNoteStringWithStringDirectionStyleSetLanguage(
        initialText, direction, environment ? environment->styleSet() : nullptr,
        resolveTextLanguage(mutableNullStyle()));
    pf::Ref<VXNote> note = VXNote::initWithTextStreamRuntimeID(noteText.get(), stream, 0);
    insertObjectText(note->modelString(mutableNullStyle()).get(), false);
    // Typing goes on in the new note.
    if (owner_)
        owner_->switchToEditNoteForTextEditor(note.get(), this);
}

// Looks in two places. One selected character that carries a note counts first; otherwise the
// answer is the note whose text this editor shows, if any. So a caret in the body text gives null,
// while a caret inside a note gives that note. Callers that mean only a reference in the text must
// rule out the enclosing note themselves.
VXNote* VXTextEditor::selectedNote()
{
    VXString* string = stringModel();
    if (allowNormalInlines_ && string && selection_->isRange() && selection_->asNSRange().length == 1) {
        const uint64_t lower = selection_->lowerOffset();
        if (lower < string->length())
            if (auto* note = pf::as<VXNote>(string->attributedString()->attributeAtIndex(kInlineNoteKey, lower, nullptr)))
                return note;
    }
    return owner_ ? owner_->enclosingNoteForTextEditor(this) : nullptr;
}

// Reads the note at the start of the selection and ignores its length, so unlike selectedNote() it
// also works with a caret right before the reference. It doesn't fall back to the enclosing note.
void VXTextEditor::editSelectedNote()
{
    VXString* string = stringModel();
    const uint64_t lower = selection_->lowerOffset();
    auto* note = string && lower < string->length()
                     ? pf::as<VXNote>(string->attributedString()->attributeAtIndex(kInlineNoteKey, lower, nullptr))
                     : nullptr;
    if (note && owner_)
        owner_->switchToEditNoteForTextEditor(note, this);
}

void VXTextEditor::gotoNoteReference()
{
    if (owner_)
        owner_->gotoNoteReferenceForTextEditor(this);
}

void VXTextEditor::editSelectedStoryPoint()
{
    if (owner_)
        owner_->editSelectedStoryPointForTextEditor(this);
}

void VXTextEditor::tarsinChangeNoteStream(VXContextualActionItem* sender)
{
    // The stream travels in the menu item as its represented object, put there by
    // addNoteChangeItemsToArray. An item without a stream is ignored.
    auto* stream = sender ? pf::as<VXNoteStream>(sender->representedObject()) : nullptr;
    if (!stream)
        return;
    // Inside a note's text the reference lies in another text, so the owner has to make the
    // change. In the body text the reference is in this editor's own string.
    if (owner_ && owner_->enclosingNoteForTextEditor(this))
        owner_->changeStreamForEditedNoteForTextEditor(stream, this);
    else
        changeSelectedNoteStreamToStream(stream);
}

// Works only on a note reference selected in this text. An enclosing note is refused, because the
// range changed below lies in this editor's string and not where that note is referred to.
void VXTextEditor::changeSelectedNoteStreamToStream(VXNoteStream* stream)
{
    VXString* string = stringModel();
    if (!string || !stream || (owner_ && owner_->enclosingNoteForTextEditor(this)))
        return;
    VXNote* note = selectedNote();
    // A note already in the stream is left alone, before the owner and the undo manager hear of an
    // edit.
    if (!note || note->stream().get() == stream)
        return;
    pf::Ref<VXNote> moved = noteByConvertingToNoteStream(note, stream);
    if (!moved)
        return;
    if (owner_)
        owner_->willPerformEditForTextEditor(this);
    disableEditorTriggers();
    if (VXUndoManager* undo = undoManager())
        undo->willChange();
    // Only the attribute is exchanged; the character that stands for the note stays, so no offset
    // in the text moves. The selection is known to be that one character, since selectedNote()
    // gives a reference in no other case.
    applyInlineAttributeValueRange(string, kInlineNoteKey, moved, selection_->asNSRange());
    clearTypingSequance();
    triggerStatusAdjust();
    enableEditorTriggers();
}

// Adds nothing unless a note is selected and the owner knows the streams.
// addItemsForContextualActions relies on this and drops the submenu when the array stays empty.
void VXTextEditor::addNoteChangeItemsToArray(pf::MutableArray* items)
{
    VXNoteStreamContainer* container = owner_ ? owner_->noteStreamContainerForTextEditor(this) : nullptr;
    if (!items || !container || !selectedNote() || !container->streams())
        return;
    const pf::Array* streams = container->streams();
    // One item for each stream, with the stream as represented object. tarsinChangeNoteStream
    // reads it to make the change, and validateContextualActionItem compares it to set the check
    // mark.
    for (uint64_t i = 0; i < streams->count(); ++i)
        if (auto* stream = pf::as<VXNoteStream>(streams->objectAtIndex(i)))
            items->addObject(VXContextualActionItem::contextualActionItemWithTitleImageTargetActionRepresentedObject(
                stream->name(), QString(), this, VXTarsinChangeNoteStreamAction, pf::Ref<pf::Object>(stream)));
}

// Judges only the items that change a note's stream; other items, and null, pass as valid. Without
// a selected note the item is disabled and its mark cleared.
bool VXTextEditor::validateContextualActionItem(VXContextualActionItem* item)
{
    if (!item || item->action() != VXTarsinChangeNoteStreamAction)
        return true;
    VXNote* note = selectedNote();
    if (!note) {
        item->setState(0);
        return false;
    }
    // Marks the stream the note is in now, comparing by identity and not by name.
    item->setState(note->stream().get() == item->representedObject() ? 1 : 0);
    return true;
}

// Gives the autotitle only when the selection covers it exactly.
VXAutotitle* VXTextEditor::selectedAutotitle() const
{
    VXString* string = stringModel();
    if (!allowNormalInlines_ || !string)
        return nullptr;
    const pf::Range selected = selection_->asNSRange();
    if (selected.location >= string->length())
        return nullptr;
    const pf::Range autotitle = getAutotitleRangeAtOffset(string->attributedString(), selected.location);
    // With an autotitle of 3 characters at 4, a selection of 3 at 4 matches, while 2 at 4 or a
    // caret at 4 gives null.
    if (autotitle.location != selected.location || autotitle.length != selected.length)
        return nullptr;
    return pf::as<VXAutotitle>(string->attributedString()->attributeAtIndex(kInlineAutotitleKey, selected.location, nullptr));
}

// ---- tables ----

uint64_t VXTextEditor::insertTableWithStyleTableTemplateDirectionContentRows(VXTableStyle* style,
                                                                             const VXTableTemplate* tableTemplate,
                                                                             VXParagraphDirection* direction,
                                                                             const pf::Array* contentRows)
{
    // The result is the offset at which the table begins, or NotFound when nothing was inserted.
    VXString* string = stringModel();
    if (!allowNormalInlines_ || !string || !tableTemplate)
        return pf::NotFound;
    const uint64_t lower = selection_->lowerOffset();
    const uint64_t higher = selection_->higherOffset();
    // A table needs paragraphs of its own. Both tests look at the characters just outside the
    // selection, as the selected text itself is replaced. With a caret at 2 in "abcd" both breaks
    // are needed; at either end of the text, or next to an existing break, that side needs none.
    const bool breakBefore = lower > 0 && !isParagraphBreakOrTextEnd(string->getCharacterAtIndex(lower - 1));
    const bool breakAfter = higher < string->length() && !isParagraphBreakOrTextEnd(string->getCharacterAtIndex(higher));

    // Frames are asked for only while the editor is working. A frame that is missing or has no
    // width leaves the default in place, so the table never gets a width of zero from here.
    double frameWidth = kDefaultTableFrameWidth;
    if (working_)
        if (pf::Ref<VXTextFrameAccessor> frame = textFrameAccessorAtOffset(lower))
            if (frame->textFrameSize().width > 0)
                frameWidth = frame->textFrameSize().width;
    VXTableRowGroupArray groups = VXTableTemplateRowGroupsWithStyle(
        tableTemplate, style, frameWidth, direction ? direction : VXParagraphDirection::leftToRight(), contentRows,
        VXGridSizeMake(0, 0), false);
    // Checked before any text is built, so a template that gives no row groups leaves the
    // selection and the text as they were.
    if (groups.empty())
        return pf::NotFound;

    auto text = pf::MutableAttributedString::create();
    const QString paragraphBreak = QString(QChar(kInsertionParagraphBreak));
    if (breakBefore)
        text->appendAttributedString(pf::AttributedString::create(paragraphBreak).get());
    text->appendAttributedString(
        VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(groups, nullptr).get());
    if (breakAfter)
        text->appendAttributedString(pf::AttributedString::create(paragraphBreak).get());
    // Done once the text is complete, so the null style covers the added breaks as well as the
    // table.
    text->addAttributesRange(mutableNullStyle(), pf::makeRange(0, text->length()));
    insertObjectText(text.get(), false);
    // The break put in front pushes the table on by one: a selection starting at 2 in the middle
    // of a paragraph gives 3.
    return lower + (breakBefore ? 1 : 0);
}

// The selection stays in place while its text is split into rows. The insertion at the end then
// replaces it with the table that holds those rows.
void VXTextEditor::makeTableFromSelectionWithStyleTemplate(VXTableStyle* style, const VXTableTemplate* tableTemplate)
{
    VXString* string = stringModel();
    if (!string || !tableTemplate || !selection_->isRange())
        return;
    const pf::Range selected = selection_->asNSRange();
    pf::Ref<pf::Array> rows = breakTarsinStringIntoRowArray(string->attributedSubstringFromRange(selected).get());
    // The widest row sets the number of columns: rows of 3, 5 and 2 cells make 5 columns. It
    // starts at 1, so a text that gives no rows still makes a table of one cell.
    int64_t columns = 1;
    for (uint64_t i = 0; rows && i < rows->count(); ++i)
        if (auto* row = pf::as<pf::Array>(rows->objectAtIndex(i)))
            columns = std::max<int64_t>(columns, int64_t(row->count()));
    // The size is set on a copy, so the caller's template keeps its own grid.
    pf::Ref<VXMutableTableTemplate> sized = tableTemplate->mutableCopy();
    sized->setGridSize(VXGridSizeMake(columns, rows ? std::max<int64_t>(1, int64_t(rows->count())) : 1));
    // The direction of the first selected character counts for the whole table. Where it is not
    // set the null goes on, and the insertion takes left to right.
    auto* direction = pf::as<VXParagraphDirection>(string->attributedString()->attributeAtIndex(
        xml_direction, selected.location, nullptr));
    insertTableWithStyleTableTemplateDirectionContentRows(style, sized.get(), direction, rows.get());
}

// ---- sections ----

void VXTextEditor::makeSectionFromSelection()
{
    VXString* string = stringModel();
    if (!pageAndSectionAttributes_ || !string || !selection_->isRange())
        return;
    uint64_t b = selection_->lowerOffset();
    uint64_t c = selection_->asNSRange().length;
    const uint64_t length = string->length();

    // A section break is needed in front unless the text starts here or a section break already
    // stands there.
    const bool frontNeeded = b > 0 && !VXUDB_IsSectionBreak(string->getCharacterAtIndex(b - 1));
    // A paragraph break right before the selection is replaced by the section break, so that no
    // empty paragraph is left between the sections.
    const bool frontReplaces = frontNeeded && VXUDBCharacterIsParagraphBreak(string->getCharacterAtIndex(b - 1));
    bool endNeeded = false, endReplaces = false;
    const char16_t last = string->getCharacterAtIndex(b + c - 1);
    // One character left behind the selection still counts as the end: in a text of length 10, a
    // selection of 5 at 4 gives 4 + 5 + 1 = 10 and gets no closing break.
    if (b + c + 1 >= length) {
        // The selection runs to the end: the end of the text closes it.
        if (!frontNeeded)
            return;
    } else {
        // The closing side looks at the last selected character, not at the one after it. A
        // selection that ends in a paragraph break has that break replaced.
        endNeeded = !VXUDB_IsSectionBreak(last);
        endReplaces = endNeeded && VXUDBCharacterIsParagraphBreak(last);
        if (!endNeeded && !frontNeeded)
            return;
    }

    const QString sectionBreak = QString(QChar(kInsertionSectionBreak));
    // The early returns all lie above this point. From here on the triggers are off and a
    // modification is open, and both must be closed again at the end.
    disableEditorTriggers();
    string->startModification();
    if (VXUndoManager* undo = undoManager())
        undo->willChange();
    if (frontNeeded) {
        _setSelectedRange(frontReplaces ? pf::makeRange(b - 1, 1) : pf::makeRange(b, 0));
        insertCharactersAtSelectionSelectClearTypingSequanceCheckSpellingIfOnTextLanguage(sectionBreak, false, false,
                                                                                         false, nullptr);
        const uint64_t after = selection_->lowerOffset();
        c = c + b - after;
        b = after;
    }
    if (endNeeded) {
        const uint64_t end = b + c;
        _setSelectedRange(endReplaces ? pf::makeRange(end - 1, 1) : pf::makeRange(end, 0));
        insertCharactersAtSelectionSelectClearTypingSequanceCheckSpellingIfOnTextLanguage(sectionBreak, false, false,
                                                                                         false, nullptr);
        // The caret now stands behind the closing break, so the final selection takes the break
        // in.
        c = selection_->lowerOffset() - b;
    }
    string->endModification();
    _setSelectedRange(pf::makeRange(b, c));
    clearTypingSequance();
    triggerScrollToSelection(1);
    enableEditorTriggers();
}

// ---- comments ----

void VXTextEditor::addAnnotation()
{
    VXString* string = stringModel();
    if (!string || !canAddAnnotation())
        return;
    pf::Range range = selection_->asNSRange();
    // With only a caret, a word nearby is commented instead. The cases keep both lookups inside
    // the text: at 0 there is no character before the caret, and near the end the word before it
    // is taken.
    if (range.length == 0) {
        const uint64_t c = range.location;
        const uint64_t length = string->length();
        auto startsWithSpace = [&](pf::Range word) {
            return word.location < length && VXUDBGetCharacterWordBreakRole(string->getCharacterAtIndex(word.location)) == 3;
        };
        if (c == 0) {
            range = string->getWordRangeAtOffset(0);
        } else if (c < length - 1) {
            const pf::Range at = string->getWordRangeAtOffset(c);
            const pf::Range before = string->getWordRangeAtOffset(c - 1);
            // The word at the caret is taken only when it follows a space. In "ab cd", a caret at
            // 3 gives "cd", while a caret at 2 stands before the space and gives "ab". In the
            // middle of a word both lookups find the same range.
            range = startsWithSpace(at) || !startsWithSpace(before) ? before : at;
        } else {
            range = string->getWordRangeAtOffset(c - 1);
        }
    }
    // Returns before the selection or the text is changed, so where no word is found the command
    // has no effect.
    if (range.location == pf::NotFound || range.length == 0)
        return;
    // The direction and language of the first commented character become those of the comment, so
    // that typing in it starts out like the text it belongs to. The clamp keeps the index on an
    // existing character.
    const uint64_t first = std::min(range.location, string->length() - 1);
    auto contentAttributes = pf::MutableDictionary::create();
    const pf::AttributedString* text = string->attributedString();
    if (pf::Object* direction = text->attributeAtIndex(xml_direction, first, nullptr))
        contentAttributes->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    if (pf::Object* language = text->attributeAtIndex(kTextLanguageKey, first, nullptr))
        contentAttributes->setObjectForKey(pf::Ref<pf::Object>(language), kTextLanguageKey);
    // The new comment holds nothing but the end of text string. Its attributes are put on that
    // string, since there is no other character to carry them.
    pf::Ref<pf::AttributedString> content = pf::AttributedString::create(eotString(), pf::Ref<pf::Dictionary>(contentAttributes));

    // Shows the user which word was chosen when the command began with a caret.
    _setSelectedRange(range);
    // The owner may name an author for comments; without one, the author of tracked changes signs
    // it.
    VXChangeAuthor* author = owner_ ? owner_->annotationsAuthorForTextEditor(this) : nullptr;
    if (!author)
        author = changeAuthor();
    // Milliseconds become seconds, and the start moves from 1970 to 2001: 978307260 seconds since
    // the Unix epoch are stored as 60.
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kAnnotationReferenceDateOffset;
    pf::Ref<VXAnnotation> annotation =
        VXAnnotation::initWithAuthorTimeStampContent(pf::Ref<VXChangeAuthor>(author), now, content.get());
    // The owner and the undo manager are told before the string changes, in the same order as in
    // the other edits here.
    if (owner_)
        owner_->willPerformEditForTextEditor(this);
    if (VXUndoManager* undo = undoManager())
        undo->willChange();
    addAnnotationToRange(string, annotation.get(), range);
    // Opening the new comment for editing is the owner's part. Without an owner the comment is
    // still added to the text.
    if (owner_)
        owner_->switchToEditAnnotationRangeForEditor(annotation.get(), range, this);
}
