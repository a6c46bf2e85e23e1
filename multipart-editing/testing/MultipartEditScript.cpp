/*
 * Builds a small flowed document, drives a multipart editor over it from a byte string, and checks
 * after each step that the editor and the model still agree. The bytes are read in pairs: an op of
 * 238 and up goes to the pane commands, a lower one picks its step modulo 17. A step acts through
 * the editor, the undo manager gets its idle beat, and the first check that answers a description
 * ends the run. A step whose editor, note or table is absent does nothing but is still checked.
 * Set-up and tear-down keep a strict order, because the model's owner holds a plain pointer to the
 * editor.
 */
#include "multipart-editing/testing/MultipartEditScript.h"

#include "text-editing/arrows/VXArrowMovementsHelper.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/pasteboard/VXPlatformPasteboard.h"
#include "text-editing/testing/EditScript.h"

#include "document/flow/VXPlannedPage.h"
#include "foundation/undo/VXUndoManager.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "layout/testing/GeneratedDocument.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "multipart-editing/tablecell/VXTableCellEditor.h"
#include "object-editing/editors/VXDocumentInlineElementModel.h"
#include "object-editing/editors/VXFloatingElementEditor.h"
#include "object-editing/editors/VXInlineElementEditor.h"
#include "table-editing/editor/VXTableEditor.h"
#include "table-editing/grid/VXEditableTable.h"

#include "pf/Array.h"

namespace multipartscript {

namespace {

// What typing draws from: letters of three scripts, digits, spaces, breaks
// and the characters typing converts.
const char16_t kTyped[] = {u'a', u'W', u'1', u' ', u'.', u'\r', 0x2028, u'\'', 0x05D0, 0x0627, u'\t', u'\n'};

// Looks at one character after another and answers the first that carries the key, whatever its
// value. An empty text, or one without the key, gives NotFound, which callers must test before
// they build a location from the answer.
uint64_t firstOffsetWith(const pf::AttributedString* text, const QString& key)
{
    for (uint64_t i = 0; i < text->length(); ++i)
        if (text->attributeAtIndex(key, i, nullptr))
            return i;
    return pf::NotFound;
}

} // namespace

MultipartEditScriptDocument::MultipartEditScriptDocument()
{
    editingtest::prepareEditScripts();
    // The argument is fixed and the sections are replaced below, so each script starts from the
    // same text. What is used of the generated document is its streams, its note streams and its
    // note ID counter.
    gendoc::Document d = gendoc::generate(3);
    gendoc::Section section;
    gendoc::Paragraph english, table, hebrew;
    english.words = QStringLiteral("the manuscript and the edition of the chapter").split(QLatin1Char(' '));
    // A note that edits its own text, as the notes of opened documents do.
    linetest::ParagraphSpec noteParagraph;
    noteParagraph.fontSize = 10;
    // The note's text has its own closing 0x0003, as the main text has. Taking nextNoteID++ moves
    // the counter past this note, so the next one made from d gets another ID.
    english.notes.push_back({VXNoteEditingImp::initWithTextStreamRuntimeID(
                                 pf::AttributedString::create(QStringLiteral("a short footnote\x03"),
                                                              linetest::paragraphAttributes(noteParagraph))
                                     .get(),
                                 d.streams[gendoc::kFootOfColumn].get(), d.nextNoteID++),
                             2});
    table.words = QStringLiteral("after the table").split(QLatin1Char(' '));
    table.tableRows = 2;
    hebrew.rtl = true;
    hebrew.words = QString::fromUtf8("בראשית ברא אלהים את השמים").split(QLatin1Char(' '));
    // The section takes copies, so the three paragraphs have to be complete by here.
    section.paragraphs = {english, table, hebrew};
    d.sections = {section};
    d.hasFloatingBox = false;
    pf::Ref<pf::MutableAttributedString> text = gendoc::makeText(d).text;
    // The closing character takes the attributes of the character before it, so it belongs to the
    // last paragraph. Without it the very first check would fail. The length() - 1 relies on the
    // text not being empty.
    text->appendAttributedString(
        pf::AttributedString::create(QString(QChar(0x0003)), text->attributesAtIndex(text->length() - 1, nullptr)).get());
    model_ = VXTarsinDocumentModel::initWithText(text.get(), VXTarsinLayoutServices::documentServices());
    // The notes record their undo where the document does.
    noteStreams_ = d.noteStreams;
    noteStreams_->setOwnerUndoManager(nullptr, model_->undoManager());
    model_->flowTextAndUpdateXrefs();
    // Reset after the note streams are tied to the manager and the text is flowed, so that a
    // script's first undo cannot reach back into the set-up.
    model_->undoManager()->reset();
    view_ = std::make_unique<editingtest::HeadlessDocumentView>(model_.get());
    editor_ = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(this, model_.get(), 15);
    editor_->mainFlowEditor()->startWorking();
    // The pane gets its editor before it becomes the model's owner, so a snapshot the model asks
    // for finds an editor to record.
    paneDocument_.editor = editor_.get();
    model_->setOwner(&paneDocument_);
}

// Unties the parts before any is destroyed. The pane's pointer goes first, since a snapshot tests
// it, then the model loses its owner. The editor is stopped while the model and the view still
// live, and forgets this object in case another reference keeps it alive.
MultipartEditScriptDocument::~MultipartEditScriptDocument()
{
    paneDocument_.editor = nullptr;
    model_->setOwner(nullptr);
    editor_->stop();
    editor_->setOwner(nullptr);
    editor_ = nullptr;
}

// The notes, the editor and the undo and redo steps share the model's one manager, so changes to
// different texts are undone in the order they were made.
VXUndoManager* MultipartEditScriptDocument::undoManagerForMultipartEditor(VXMultipartEditor*)
{
    return model_->undoManager();
}

pf::Ref<VXTextFrameAccessorProvider> MultipartEditScriptDocument::textFrameAccessorProviderForLocationForMultipartEditor(
    const VXDocumentTextRange* range, VXMultipartEditor*)
{
    return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(view_.get(), model_.get(), range);
}

// Searches the main text anew on each call, because edits move the note's anchor or delete it. The
// part pairs the note's runtime ID with the anchor's present offset. Null when no anchor is left,
// and the click on the note is then skipped.
pf::Ref<VXDocumentPart> MultipartEditScriptDocument::notePart() const
{
    const pf::AttributedString* main = model_->mainTextString();
    const uint64_t at = firstOffsetWith(main, kInlineNoteKey);
    auto* note = at == pf::NotFound ? nullptr : pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, at, nullptr));
    return note ? VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(at)))
                : nullptr;
}

// One arrow key as the document view handles it.
void MultipartEditScriptDocument::press(int32_t direction, int32_t granularity, bool extend)
{
    pf::Ref<VXDocumentTextRange> end = editor_->selectionEndLocationForMovementInDirectionPreferStoredLocation(direction, false);
    if (!end)
        return;
    // A plain arrow over selected text only collapses the selection to the end just asked for, and
    // the granularity plays no part. A table selection with no text editor current passes this by
    // and goes on to the move.
    if (editor_->currentEditor() && editor_->currentEditor()->hasSelection() && !extend) {
        editor_->setSelectionEndLocationExtend(end.get(), false);
        return;
    }
    pf::Ref<VXDocumentTextRange> stepStart;
    pf::Ref<VXDocumentTextRange> moved =
        editor_->moveLocationInDirectionGranularityMaintainLocationFit(end.get(), direction, granularity, extend, &stepStart);
    // No location to move to leaves the selection as it was.
    if (!moved)
        return;
    // Extending needs the place the step began, which the move has filled in. A plain move needs
    // only where it arrived.
    if (extend)
        editor_->extendSelectionFromStepStartToLocation(stepStart.get(), moved.get());
    else
        editor_->setSelectionEndLocationExtend(moved.get(), false);
}

// Answers the first broken rule with the step's name before it, or an empty string. The end of the
// main text is tested whatever is being edited. A table, floating or object editor then has its
// own test and ends the check, so the rules on the selection, the range and the pages are reached
// only when none of these is at work.
QString MultipartEditScriptDocument::check(const char* step)
{
    auto broken = [&](const QString& what) { return QStringLiteral("%1: %2").arg(QLatin1String(step), what); };
    const pf::AttributedString* main = model_->mainTextString();
    if (main->length() == 0 || main->string().back() != QChar(0x0003))
        return broken(QStringLiteral("the main text lost its end"));
    if (VXTableEditor* table = editor_->currentTableEditor())
        return checkTableEditor(table, step);
    if (editor_->isEditingFloatingElement())
        return editor_->floatingElementEditor()->element() ? QString() : broken(QStringLiteral("the floating editor holds no element"));
    if (VXInlineElementEditor* object = editor_->currentInlineEditor())
        return object->model() && pf::as<VXDocumentInlineElementModel>(object->model())->modelObject()
            ? QString()
            : broken(QStringLiteral("the object editor holds no object"));
    VXTextEditor* current = editor_->currentEditor();
    if (!current)
        return broken(QStringLiteral("no editor is current"));
    if (!current->stringModel())
        return broken(QStringLiteral("the current editor has no text"));
    // With a text of 10, a higher offset of 10 or more is broken unless the selection is a caret
    // at 9, just before the last character. An empty text has no such place and skips the test.
    const uint64_t length = current->textLength();
    if (length > 0 && current->selection()->higherOffset() >= length &&
        !(current->selection()->isCaret() && current->selection()->anchore() == length - 1))
        return broken(QStringLiteral("the selection %1+%2 passes its text of %3")
                          .arg(current->selection()->lowerOffset())
                          .arg(current->selection()->length())
                          .arg(length));
    pf::Ref<VXDocumentTextRange> range = editor_->currentDocumentTextRange();
    if (!range)
        return broken(QStringLiteral("the editor reports no range"));
    if (!model_->validateLocation(range.get()))
        return broken(QStringLiteral("the editor's range %1 is not in the document").arg(range->description()));
    const pf::Array* pages = model_->plannedPages();
    if (!pages || pages->count() == 0)
        return broken(QStringLiteral("no pages"));
    // The empty array was turned away above, so count() - 1 cannot wrap. A last page at 120 with
    // 30 characters needs a main text of exactly 150, so a step that changes the text must have
    // flowed it again by now.
    auto* last = static_cast<VXPlannedPage*>(pages->objectAtIndex(pages->count() - 1));
    if (last->logicalOffset() + last->logicalLength() != main->length())
        return broken(QStringLiteral("the pages end at %1 of %2").arg(last->logicalOffset() + last->logicalLength()).arg(main->length()));
    return QString();
}

// A table editor holds a table that is still in the document, and a cell
// selection inside its grid.
QString MultipartEditScriptDocument::checkTableEditor(VXTableEditor* table, const char* step)
{
    auto broken = [&](const QString& what) { return QStringLiteral("%1: %2").arg(QLatin1String(step), what); };
    VXEditableTable* grid = table->tableRepresentation(false);
    if (!grid)
        return broken(QStringLiteral("the table editor holds no table"));
    // A table selected as an object has no run of cells to test. Otherwise both ends are cell
    // indexes: in a table of 6 cells each must be 0 to 5, and the anchor may be the larger.
    if (!table->objectMode()) {
        const uint64_t cells = grid->cells().size();
        if (!table->hasSelection() || table->selectionAnchor() >= cells || table->selectionEnd() >= cells)
            return broken(QStringLiteral("the cell selection %1..%2 is outside the table's %3 cells")
                              .arg(table->selectionAnchor())
                              .arg(table->selectionEnd())
                              .arg(cells));
    }
    pf::Ref<VXDocumentTextRange> range = editor_->currentDocumentTextRange();
    // The kind of location has to follow the mode, or the selection would be read back as the
    // other kind.
    if (!range || range->inlineType() != (table->objectMode() ? kILT_TableObject : kILT_Table))
        return broken(QStringLiteral("the table editor's range is not a table location"));
    return QString();
}

// A table command from the editor the caret or the cell selection is in.
void MultipartEditScriptDocument::tableCommand(int32_t command)
{
    // A selected table is asked before the cell being edited. Either is asked whether it can
    // perform the command first, so a command that does not fit the selection is passed over, as
    // it is when no table is involved.
    if (VXTableEditor* table = editor_->currentTableEditor()) {
        if (table->canPerformTableCommand(command))
            table->performTableCommand(command);
    } else if (editor_->isEditingTableCell()) {
        if (editor_->cellEditor()->canPerformTableCommand(command))
            editor_->cellEditor()->performTableCommand(command);
    }
}

// Expects an op of at least 238, which run sees to: 238 drops, 239 moves the selection, 240 is a
// table style, 241 the menu, and 242 drops again. The string returned is a literal, so it can name
// the step in check afterwards.
const char* MultipartEditScriptDocument::paneCommand(uint8_t op, uint8_t arg)
{
    const uint64_t mainLength = model_->mainTextString()->length();
    // The last check found the main text not empty, so the modulo is defined. An arg of 200 in a
    // text of 90 gives offset 20.
    pf::Ref<VXDocumentTextRange> spot = VXDocumentTextRange::plainLocation(arg % mainLength);
    // A new pasteboard in memory for each command, so no step sees what an earlier one put there
    // and the system's own is left alone.
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXMemoryPasteboard>());
    switch ((op - 238) % 4) {
    case 0:
        pasteboard->startAdd();
        pasteboard->addStringForType(QStringLiteral("dropped \u05D0"), VXStringPboardType);
        pasteboard->endAdd();
        editor_->userDroppedPasteboardAtDocumentTextRange(pasteboard.get(), spot.get(), false);
        return "drop";
    case 1:
        // The pane's own selection dragged there.
        if (VXTextEditor* current = editor_->currentEditor(); current && current->hasSelection()) {
            current->copyToPasteboard(pasteboard.get());
            // The spot is an offset of the main text, while the selection may be in a note or a
            // cell, or may itself contain the spot.
            editor_->userDroppedPasteboardAtDocumentTextRange(pasteboard.get(), spot.get(), true);
        }
        return "move selection";
    case 2:
        if (editor_->isEditingTableCell()) {
            // An odd arg saves the changes to the style, an even one creates a new style.
            if (arg & 1)
                editor_->cellEditor()->saveTableStyleChanges();
            else
                editor_->cellEditor()->createNewTableStyleOpenEditor(false);
        }
        return "table style";
    default: {
        // The items are dropped unread: the step is there to run the code that gathers them in
        // whatever state the editor is in.
        pf::Ref<pf::MutableArray> items = pf::MutableArray::create();
        editor_->addItemsForContextualActions(items.get());
        return "context menu";
    }
    }
}

// A last byte without a partner is ignored: 5 bytes make the steps at 0 and 2. Fewer than two
// bytes, or a maximum of 0, run nothing and answer empty without a check.
QString MultipartEditScriptDocument::run(const uint8_t* data, size_t size, size_t maximumSteps)
{
    VXUndoManager* undo = model_->undoManager();
    for (size_t i = 0; i + 1 < size && i / 2 < maximumSteps; i += 2) {
        const uint8_t op = data[i], arg = data[i + 1];
        // Fetched again for each step, because the step before may have changed the length or
        // handed over to another editor.
        const uint64_t mainLength = model_->mainTextString()->length();
        VXTextEditor* current = editor_->currentEditor();
        VXTableEditor* table = editor_->currentTableEditor();
        const char* step = "";
        // 238 is 14 times 17, so below it each case of the switch gets the same share of op
        // values. This branch skips the switch with continue and so needs its own idle beat and
        // check.
        if (op >= 238) {
            step = paneCommand(op, arg);
            undo->idleBeat();
            const QString problem = check(step);
            if (!problem.isEmpty())
                return problem;
            continue;
        }
        switch (op % 17) {
        case 0:
        case 1:
            step = "type";
            // The quotient of the sizes is the number of entries, 12, so an arg of 20 types entry
            // 8, the letter 0x05D0.
            if (current)
                current->typeStringAtSelectionTextLanguage(QString(QChar(kTyped[arg % (sizeof kTyped / sizeof kTyped[0])])),
                                                           nullptr);
            break;
        case 2:
            step = "backspace";
            // The key goes to the text editor if there is one, otherwise to the selected table.
            // Delete and Return choose in the same way, while the tabs go to a text editor only.
            if (current)
                current->deleteBackward();
            else if (table)
                table->deleteBackward();
            break;
        case 3:
            step = "delete";
            if (current)
                current->deleteForward();
            else if (table)
                table->deleteForward();
            break;
        case 4:
            step = "return";
            if (current)
                current->insertNewline();
            else if (table)
                table->insertNewline();
            break;
        case 5: step = "tab"; if (current) current->insertTab(); break;
        case 6: step = "back tab"; if (current) current->insertBacktab(); break;
        case 7:
        case 8:
            step = "arrow";
            // An arg of 0x8D, 141, gives direction 2 (141 % 4 + 1), granularity 5 (35 % 6) and, by
            // its top bit, an extended selection.
            press(int32_t(arg % 4) + 1, int32_t((arg / 4) % 6), (arg & 0x80) != 0);
            break;
        case 9:
            step = "click main";
            // A caret, as the range has no length. One byte reaches offsets up to 255 at most.
            editor_->selectDocumentTextRangeScroll(
                VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                                pf::makeRange(arg % mainLength, 0))
                    .get(),
                1);
            break;
        case 10:
            step = "click note";
            // Offsets 0 to 7 may lie past the end of a note that earlier steps have shortened,
            // which the editor has to cope with.
            if (pf::Ref<VXDocumentPart> part = notePart())
                editor_->selectDocumentTextRangeScroll(
                    VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(arg % 8, 0)).get(), 1);
            break;
        case 11: {
            step = "click cell";
            // This table is an offset in the main text and hides the table editor of the same name
            // above. An arg of 13 gives cell 3 and, from 13 / 5, a 2 for the argument after it.
            const uint64_t table = firstOffsetWith(model_->mainTextString(), kInlineTableRowGroupKey);
            // A cell index past the row group is a misuse the switch refuses.
            if (table != pf::NotFound)
                editor_->selectDocumentTextRangeScroll(
                    VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                        VXDocumentPart::mainColumnPart(),
                        VXTextLocationRangeMake(VXTextLocationMakeTableCell(table, arg % 5, (arg / 5) % 3), 0))
                        .get(),
                    1);
            break;
        }
        case 14:
            step = "table command";
            tableCommand(int32_t(arg % 18));
            break;
        case 15:
        case 16: {
            // The table selected as an object (then Return enters it), or a
            // run of its cells, as clicks on the table's edge select them.
            step = op % 17 == 15 ? "select table" : "select cells";
            const pf::AttributedString* main = model_->mainTextString();
            const uint64_t at = firstOffsetWith(main, kInlineTableRowGroupKey);
            if (at == pf::NotFound)
                break;
            // Both kinds of location are built on the start of the table's whole range. For cells,
            // an arg of 14 gives index 2 and length 3, which the table need not have.
            const pf::Range run = getTableRangeAtOffset(main, at);
            const VXTextLocationRange where = op % 17 == 15
                ? VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(kILT_TableObject, 0, VXTextLocationMakePlain(run.location)), 0)
                : VXTextLocationRangeMake(VXTextLocationMakeTableInline(run.location, arg % 4), (arg / 4) % 4);
            editor_->selectDocumentTextRangeScroll(
                VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(), where).get(), 1);
            break;
        }
        case 12:
            step = "undo";
            undo->idleBeat();
            editor_->disableTriggers();
            // Triggers are off just while the undo runs and on again before the check. The two
            // calls must stay paired with no way out between them, or later steps would run
            // without triggers. Redo does the same.
            undo->undo();
            editor_->enableTriggers();
            break;
        case 13:
            step = "redo";
            undo->idleBeat();
            editor_->disableTriggers();
            undo->redo();
            editor_->enableTriggers();
            break;
        }
        undo->idleBeat();
        const QString problem = check(step);
        // Stops at the first problem, since what later steps report could be no more than its
        // consequences.
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

} // namespace multipartscript
