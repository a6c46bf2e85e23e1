/*
 * Holds one constant table of commands, with their selectors, titles, contexts, keys and caret
 * movements, and answers lookups in it by id, by selector and by key. An id is its row's index, so
 * finding a row by id needs no search. A key goes the other way: commandForKey walks the rows in
 * order and takes the first whose context and chord fit. VXInterpretKeyEvent builds on that for a
 * view's key event: it runs the bound command, else types the key's text, else passes the key on.
 * Only the hash of selectors is built at run time, on first use.
 */
#include "window/views/VXCommandTable.h"
#include "window/views/VXFieldViewKeyEvents.h"

#include <QHash>

#include <iterator>

namespace {

using pf::ui::Key;

// These three are the modifiers a chord is compared on. chordMatches masks the event with S | C |
// A, so a row that used some further modifier without its being added to that mask could never
// match.
constexpr uint32_t S = pf::ui::ModifierShift;
constexpr uint32_t C = pf::ui::ModifierControl;
constexpr uint32_t A = pf::ui::ModifierOption;

// The contexts are bits, so a row can answer in several places. kEdit and kText both hold the
// field's bit, but kEdit lacks the text view's. That is why Ctrl+X finds no command under
// VXCommandContextTextView, while Ctrl+Z finds Undo, whose row adds that bit.
constexpr uint32_t kEdit = VXCommandContextAspect | VXCommandContextField;
constexpr uint32_t kText = VXCommandContextTextView | VXCommandContextField;
// Adds the preview view, which gets Select All, deleting, Return and Tab through this mask. The
// caret movements stop at kText and aren't found for it.
constexpr uint32_t kEveryText = kText | VXCommandContextPreviewView;
// The program performs these from its menus; no view or pane answers them.
constexpr uint32_t kApp = 0;
// The rows that use this bit hold no other. It differs from kApp, which is zero and so fails the
// test against any context: Ctrl+Q can be shown beside Quit, but commandForKey never returns Quit.
constexpr uint32_t kDoc = VXCommandContextDocument;

// A named key such as Return or Left, with letter 0. Without modifiers it matches only the bare
// key: key(Key::Left) doesn't take Shift+Left, which has its own row in
// MoveLeftAndModifySelection.
constexpr VXKeyChord key(Key k, uint32_t modifiers = 0) { return {k, 0, modifiers}; }
// Key::Other marks a chord known by its character. The letter must be in lower case even when the
// chord holds S, because chordMatches lowers the event's character before comparing: letter('z', C
// | S) matches Ctrl+Shift+Z, while letter('Z', C | S) would match nothing.
constexpr VXKeyChord letter(char16_t l, uint32_t modifiers) { return {Key::Other, l, modifiers}; }
// The letter field carries the function key's number here, not a character: function(6, S) is
// Shift+F6, with letter 6. Code that reads letter has to look at the key first to know which it
// holds.
constexpr VXKeyChord function(char16_t number, uint32_t modifiers = 0) { return {Key::Function, number, modifiers}; }

// The Edit menu's commands go to the pane, which hands them to the view
// with the focus; the paged view leaves the clipboard's keys to the menu.
// A field's owner sees every command a key runs, so the field answers
// every key of the paged view. The side panes' lists take Return, Escape,
// Tab, the deleting keys and the arrows that open and close their rows.
// Alt belongs to the keyboard layout's third level and the menus, so no
// key of the views holds it but the page keys.
constexpr VXCommandRow kRows[] = {
    {VXCommand::Undo, "undo:", "&Undo", kEdit | VXCommandContextTextView, {letter('z', C)}, {}},
    {VXCommand::Redo, "redo:", "&Redo", kEdit | VXCommandContextTextView,
     {letter('z', C | S), letter('y', C), letter('y', C | S)}, {}},
    {VXCommand::Cut, "cut:", "Cu&t", kEdit | VXCommandContextPreviewView, {letter('x', C), letter('x', C | S)}, {}},
    {VXCommand::Copy, "copy:", "&Copy", kEdit | VXCommandContextPreviewView, {letter('c', C), letter('c', C | S)}, {}},
    {VXCommand::Paste, "paste:", "&Paste", kEdit | VXCommandContextPreviewView, {letter('v', C), letter('v', C | S)}, {}},
    {VXCommand::SelectAll, "selectAll:", "Select &All", kEdit | kEveryText, {letter('a', C), letter('a', C | S)}, {}},
    {VXCommand::Delete, "delete:", nullptr, VXCommandContextField | VXCommandContextPreviewView, {}, {}},
    {VXCommand::Clear, "clear:", nullptr, VXCommandContextPreviewView, {}, {}},
    {VXCommand::ListIncreaseLevel, "tarsinIncreaseLevel:", "Increase One Level",
     VXCommandContextAspect | VXCommandContextSidePane, {letter(']', C)}, {}},
    {VXCommand::ListDecreaseLevel, "tarsinDecreaseLevel:", "Decrease One Level",
     VXCommandContextAspect | VXCommandContextSidePane, {letter('[', C)}, {}},
    {VXCommand::ListResetLevel, "tarsinListResetLevel:", "Reset list", VXCommandContextAspect, {letter('\\', C)}, {}},
    {VXCommand::CreateSnippetFromSelection, "createSnippetFromSelection:", "Create Snippet From Text",
     VXCommandContextAspect, {}, {}},
    {VXCommand::InsertTable, "tarsinInsertTable:", "Insert Table…", kEdit, {}, {}},
    {VXCommand::InsertHyperlink, "tarsinInsertHyperlink:", "Hyper&link…", kEdit, {}, {}},
    {VXCommand::InsertBookmark, "tarsinInsertBookmark:", "Boo&kmark", VXCommandContextAspect, {letter('b', C | A)}, {}},
    {VXCommand::InsertStoryPoint, "tarsinInsertStoryPoint:", "Story Po&int", VXCommandContextAspect, {}, {}},
    {VXCommand::InsertDate, "tarsinInsertDate:", "&Date…", kEdit, {}, {}},
    {VXCommand::InsertImage, "tarsinInsertImage:", "Insert Image...", kEdit, {}, {}},
    {VXCommand::InsertPicture, "tarsinInsertPicture:", "Pic&ture…", VXCommandContextAspect, {}, {}},
    {VXCommand::InsertTextBox, "tarsinInsertTextBox:", "Te&xt Box", kEdit, {}, {}},
    {VXCommand::InsertEquation, "tarsinInsertEquation:", "&Equation…", kEdit, {}, {}},
    {VXCommand::InsertSpecialCharacter, "tarsinInsertSpacialCharacter:", nullptr, kEdit, {}, {}},
    {VXCommand::InsertCustomCharacter, "tarsinInsertCustomCharacter:", nullptr, VXCommandContextField, {}, {}},
    {VXCommand::InsertVariable, "tarsinInsertVariable:", nullptr, VXCommandContextField, {}, {}},
    {VXCommand::InsertAutotitle, "insertAutotitle:", nullptr, VXCommandContextField, {}, {}},
    {VXCommand::SetDirectionLeftToRight, "tarsinSetDirectionLTR:", nullptr, VXCommandContextField, {}, {}},
    {VXCommand::SetDirectionRightToLeft, "tarsinSetDirectionRTL:", nullptr, VXCommandContextField, {}, {}},
    {VXCommand::ListIncrementLevel, "tarsinListIncrementLevel:", nullptr, VXCommandContextField, {}, {}},
    {VXCommand::ListDecrementLevel, "tarsinListDecrementLevel:", nullptr, VXCommandContextField, {}, {}},
    {VXCommand::SetParagraphStyle, "setTarsinParagraphStyle:", nullptr, VXCommandContextField, {}, {}},
    {VXCommand::SetCharacterStyle, "setTarsinCharacterStyle:", nullptr, VXCommandContextField, {}, {}},
    {VXCommand::NewDocumentIndex, "newDocumentIndexAction:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::RenameDocumentIndex, "renameDocumentIndex:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::DeleteDocumentIndex, "deleteDocumentIndex:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::InsertIndexForDocumentIndex, "insertIndexForDocumentIndex:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::FlattenIndexMarksInDocument, "flattenIndexMarksInDocument:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::ExportIndexRecords, "exportIndexRecords:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::ImportIndexRecords, "importIndexRecords:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::OutlineAddChild, "outlineAddChild:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::OutlineAddAunt, "outlineAddAunt:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::OutlineAddSibling, "outlineAddSibling:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::OutlineAddNewElement, "outlineAddNewElement:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::DeleteSelectedRows, "deleteSelectedRows:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::OpenSelectedItem, "openSelectedItem:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::CloseSelectedItem, "closeSelectedItem:", nullptr, VXCommandContextSidePane, {}, {}},

    {VXCommand::MoveLeft, "moveLeft:", nullptr, kText | VXCommandContextSidePane, {key(Key::Left)}, VXKeyMovement{2, 0, false}},
    {VXCommand::MoveRight, "moveRight:", nullptr, kText | VXCommandContextSidePane, {key(Key::Right)}, VXKeyMovement{1, 0, false}},
    {VXCommand::MoveUp, "moveUp:", nullptr, kText, {key(Key::Up)}, VXKeyMovement{3, 0, false}},
    {VXCommand::MoveDown, "moveDown:", nullptr, kText, {key(Key::Down)}, VXKeyMovement{4, 0, false}},
    // Nothing binds these; an input method may send them, and they do nothing.
    {VXCommand::MoveForward, "moveForward:", nullptr, kText, {}, {}},
    {VXCommand::MoveBackward, "moveBackward:", nullptr, kText, {}, {}},
    {VXCommand::MoveLeftAndModifySelection, "moveLeftAndModifySelection:", nullptr, kText, {key(Key::Left, S)},
     VXKeyMovement{2, 0, true}},
    {VXCommand::MoveRightAndModifySelection, "moveRightAndModifySelection:", nullptr, kText, {key(Key::Right, S)},
     VXKeyMovement{1, 0, true}},
    {VXCommand::MoveForwardAndModifySelection, "moveForwardAndModifySelection:", nullptr, kText, {},
     VXKeyMovement{1, 0, true}},
    {VXCommand::MoveBackwardAndModifySelection, "moveBackwardAndModifySelection:", nullptr, kText, {},
     VXKeyMovement{2, 0, true}},
    {VXCommand::MoveUpAndModifySelection, "moveUpAndModifySelection:", nullptr, kText, {key(Key::Up, S)},
     VXKeyMovement{3, 0, true}},
    {VXCommand::MoveDownAndModifySelection, "moveDownAndModifySelection:", nullptr, kText, {key(Key::Down, S)},
     VXKeyMovement{4, 0, true}},
    {VXCommand::MoveWordLeft, "moveWordLeft:", nullptr, kText | VXCommandContextSidePane, {key(Key::Left, C)}, VXKeyMovement{2, 1, false}},
    {VXCommand::MoveWordRight, "moveWordRight:", nullptr, kText | VXCommandContextSidePane, {key(Key::Right, C)}, VXKeyMovement{1, 1, false}},
    {VXCommand::MoveWordForward, "moveWordForward:", nullptr, kText, {}, VXKeyMovement{1, 1, false}},
    {VXCommand::MoveWordBackward, "moveWordBackward:", nullptr, kText, {}, VXKeyMovement{2, 1, false}},
    {VXCommand::MoveWordLeftAndModifySelection, "moveWordLeftAndModifySelection:", nullptr, kText,
     {key(Key::Left, C | S)}, VXKeyMovement{2, 1, true}},
    {VXCommand::MoveWordRightAndModifySelection, "moveWordRightAndModifySelection:", nullptr, kText,
     {key(Key::Right, C | S)}, VXKeyMovement{1, 1, true}},
    {VXCommand::MoveWordForwardAndModifySelection, "moveWordForwardAndModifySelection:", nullptr, kText, {},
     VXKeyMovement{1, 1, true}},
    {VXCommand::MoveWordBackwardAndModifySelection, "moveWordBackwardAndModifySelection:", nullptr, kText, {},
     VXKeyMovement{2, 1, true}},
    {VXCommand::MoveToBeginningOfLine, "moveToBeginningOfLine:", nullptr, kText, {key(Key::Home)},
     VXKeyMovement{2, 2, false}},
    {VXCommand::MoveToEndOfLine, "moveToEndOfLine:", nullptr, kText, {key(Key::End)}, VXKeyMovement{1, 2, false}},
    {VXCommand::MoveToBeginningOfLineAndModifySelection, "moveToBeginningOfLineAndModifySelection:", nullptr, kText,
     {key(Key::Home, S)}, VXKeyMovement{2, 2, true}},
    {VXCommand::MoveToEndOfLineAndModifySelection, "moveToEndOfLineAndModifySelection:", nullptr, kText,
     {key(Key::End, S)}, VXKeyMovement{1, 2, true}},
    {VXCommand::MoveToBeginningOfParagraph, "moveToBeginningOfParagraph:", nullptr, kText, {key(Key::Up, C)},
     VXKeyMovement{3, 3, false}},
    {VXCommand::MoveToEndOfParagraph, "moveToEndOfParagraph:", nullptr, kText, {key(Key::Down, C)},
     VXKeyMovement{4, 3, false}},
    {VXCommand::MoveParagraphBackwardAndModifySelection, "moveParagraphBackwardAndModifySelection:", nullptr, kText,
     {key(Key::Up, C | S)}, VXKeyMovement{3, 3, true}},
    {VXCommand::MoveParagraphForwardAndModifySelection, "moveParagraphForwardAndModifySelection:", nullptr, kText,
     {key(Key::Down, C | S)}, VXKeyMovement{4, 3, true}},
    {VXCommand::MoveToBeginningOfDocument, "moveToBeginningOfDocument:", nullptr, kText, {key(Key::Home, C)},
     VXKeyMovement{3, 4, false}},
    {VXCommand::MoveToEndOfDocument, "moveToEndOfDocument:", nullptr, kText, {key(Key::End, C)},
     VXKeyMovement{4, 4, false}},
    {VXCommand::MoveToBeginningOfDocumentAndModifySelection, "moveToBeginningOfDocumentAndModifySelection:", nullptr,
     kText, {key(Key::Home, C | S)}, VXKeyMovement{3, 4, true}},
    {VXCommand::MoveToEndOfDocumentAndModifySelection, "moveToEndOfDocumentAndModifySelection:", nullptr, kText,
     {key(Key::End, C | S)}, VXKeyMovement{4, 4, true}},

    // Page Up and Down move the caret a screen, Control with them to a
    // page's top; with Alt they only scroll (a slot or a screen, as the
    // preference has it).
    {VXCommand::MoveScreenUp, "moveScreenUp:", nullptr, VXCommandContextTextView, {key(Key::PageUp)}, {}},
    {VXCommand::MoveScreenDown, "moveScreenDown:", nullptr, VXCommandContextTextView, {key(Key::PageDown)}, {}},
    {VXCommand::MoveScreenUpAndModifySelection, "moveScreenUpAndModifySelection:", nullptr, VXCommandContextTextView,
     {key(Key::PageUp, S)}, {}},
    {VXCommand::MoveScreenDownAndModifySelection, "moveScreenDownAndModifySelection:", nullptr,
     VXCommandContextTextView, {key(Key::PageDown, S)}, {}},
    {VXCommand::MoveToPreviousPage, "moveToPreviousPage:", nullptr, VXCommandContextTextView, {key(Key::PageUp, C)},
     {}},
    {VXCommand::MoveToNextPage, "moveToNextPage:", nullptr, VXCommandContextTextView, {key(Key::PageDown, C)}, {}},
    {VXCommand::MoveToPreviousPageAndModifySelection, "moveToPreviousPageAndModifySelection:", nullptr,
     VXCommandContextTextView, {key(Key::PageUp, C | S)}, {}},
    {VXCommand::MoveToNextPageAndModifySelection, "moveToNextPageAndModifySelection:", nullptr,
     VXCommandContextTextView, {key(Key::PageDown, C | S)}, {}},

    {VXCommand::ScrollPageUp, "scrollPageUp:", nullptr, kText, {key(Key::PageUp, A), key(Key::PageUp, A | C)}, {}},
    {VXCommand::ScrollPageDown, "scrollPageDown:", nullptr, kText, {key(Key::PageDown, A), key(Key::PageDown, A | C)},
     {}},
    {VXCommand::PageUp, "pageUp:", nullptr, kText, {key(Key::PageUp, A | S), key(Key::PageUp, A | C | S)}, {}},
    {VXCommand::PageDown, "pageDown:", nullptr, kText, {key(Key::PageDown, A | S), key(Key::PageDown, A | C | S)},
     {}},

    {VXCommand::DeleteBackward, "deleteBackward:", nullptr, kEveryText | VXCommandContextSidePane, {key(Key::Backspace), key(Key::Backspace, S)}, {}},
    {VXCommand::DeleteForward, "deleteForward:", nullptr, kEveryText | VXCommandContextSidePane, {key(Key::Delete), key(Key::Delete, S)}, {}},
    {VXCommand::DeleteWordBackward, "deleteWordBackward:", nullptr, kText,
     {key(Key::Backspace, C), key(Key::Backspace, C | S)}, {}},
    {VXCommand::DeleteWordForward, "deleteWordForward:", nullptr, kText, {key(Key::Delete, C), key(Key::Delete, C | S)},
     {}},
    // A list of rows deletes its selected rows by the shortcut key with a
    // deleting key; the list maps those keys itself.
    {VXCommand::DeleteToBeginningOfLine, "deleteToBeginningOfLine:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::InsertNewline, "insertNewline:", nullptr, kEveryText | VXCommandContextSidePane,
     {key(Key::Return), key(Key::Return, S), key(Key::Return, C), key(Key::Return, C | S), key(Key::Enter),
      key(Key::Enter, S), key(Key::Enter, C), key(Key::Enter, C | S)},
     {}},
    {VXCommand::InsertTab, "insertTab:", nullptr, kEveryText | VXCommandContextSidePane, {key(Key::Tab)}, {}},
    {VXCommand::InsertBacktab, "insertBacktab:", nullptr, kText, {key(Key::Tab, S)}, {}},
    {VXCommand::InsertLineBreak, "insertLineBreak:", nullptr, kText, {}, {}},
    {VXCommand::InsertPageBreak, "insertPageBreak:", nullptr, kText, {}, {}},
    {VXCommand::InsertDirectionBreakingSpace, "insertDirectionBreakingSpace:", nullptr, kText, {}, {}},
    {VXCommand::InsertSoftHyphen, "insertSoftHyphen:", nullptr, kText, {}, {}},
    {VXCommand::CancelOperation, "cancelOperation:", nullptr, kText | VXCommandContextSidePane,
     {key(Key::Escape), key(Key::Escape, S), key(Key::Escape, C), key(Key::Escape, C | S)}, {}},

    // The editors' and the document's commands. The context menus title
    // the editors' items by these rows; a row that lists values (the
    // languages, a cell's formulas) titles the submenu of its entries.
    {VXCommand::SaveDocument, "saveDocument:", "Save", kDoc, {letter('s', C)}, {}},
    {VXCommand::SaveDocumentAs, "saveDocumentAs:", "Save As…", kDoc, {letter('s', C | S)}, {}},
    {VXCommand::RevertDocumentToSaved, "revertDocumentToSaved:", "Revert to Saved", kDoc, {}, {}},
    {VXCommand::SaveAsTemplate, "tarsinSaveAsTemplate:", "Save As Te&mplate…", kDoc, {}, {}},
    {VXCommand::ShowStyleReplaceSheet, "tarsinShowStyleReplaceSheet:", "&Replace Formatting with Styles…", kDoc, {},
     {}},
    {VXCommand::SetTextLanguage, "tarsinSetTextLanguage:", "Language", VXCommandContextAspect, {}, {}, true},
    {VXCommand::DeleteElement, "deleteElement:", nullptr, VXCommandContextAspect, {}, {}},
    {VXCommand::EditElement, "editElement:", "Edit Text Box", VXCommandContextAspect, {}, {}},
    {VXCommand::EditElementEquation, "editElementEquation:", "Edit Equation", VXCommandContextAspect, {}, {}},
    {VXCommand::EditImage, "editImage:", nullptr, VXCommandContextAspect, {}, {}},
    {VXCommand::ReplaceElementImage, "insertImage:", "Insert Image...", VXCommandContextAspect, {}, {}},
    {VXCommand::FitWidth, "fitWidth:", nullptr, VXCommandContextAspect, {}, {}},
    {VXCommand::FitHeight, "fitHeight:", nullptr, VXCommandContextAspect, {}, {}},
    {VXCommand::BringForward, "bringForward:", nullptr, VXCommandContextAspect, {}, {}},
    {VXCommand::BringToFront, "bringToFront:", nullptr, VXCommandContextAspect, {}, {}},
    {VXCommand::SendBackward, "sendBackward:", nullptr, VXCommandContextAspect, {}, {}},
    {VXCommand::SendToBack, "sendToBack:", nullptr, VXCommandContextAspect, {}, {}},
    {VXCommand::InsertEnter, "insertEnter:", nullptr, VXCommandContextAspect, {}, {}},
    {VXCommand::EditTableAttributes, "editTableAttributes:", "Edit Table Attributes", VXCommandContextAspect, {}, {}},
    {VXCommand::PerformTableCommand, "performTableCommandAction:", "T&able", VXCommandContextAspect, {}, {}, true},
    {VXCommand::EditSelectedHyperlink, "editSelectedHyperlink:", "Edit Hyperlink...", VXCommandContextAspect, {}, {}},
    {VXCommand::RemoveSelectedHyperlink, "removeSelectedHyperlink:", "Remove Hyperlink", VXCommandContextAspect, {}, {}},
    {VXCommand::EditSelectedReference, "editSelectedReference:", "Edit Reference...", VXCommandContextAspect, {}, {}},
    {VXCommand::EditSelectedBookmark, "editSelectedBookmark:", "Edit Bookmark...", VXCommandContextAspect, {}, {}},
    {VXCommand::JumpToReferenceTarget, "jumpToXRefTarget:", "Jump to Target", VXCommandContextAspect, {}, {}},
    {VXCommand::JumpToNextSimilarReference, "jumpToNextSimilarReference:", "Jump to next Reference to this Target", VXCommandContextAspect, {}, {}},
    {VXCommand::JumpToTargetReference, "jumpToXRefReference:", "Jump to Reference", VXCommandContextAspect, {}, {}},
    {VXCommand::CopyPlainText, "tarsinCopyPlainText:", "Copy Plain Text", VXCommandContextAspect, {}, {}},
    {VXCommand::CopyCharacterAttributes, "tarsinCopyCharacterAttributes:", "Copy Character Attributes", VXCommandContextAspect, {}, {}},
    {VXCommand::CopyParagraphAttributes, "tarsinCopyParagraphAttributes:", "Copy Paragraph Attributes", VXCommandContextAspect, {}, {}},
    {VXCommand::CopyListAttributes, "tarsinCopyListAttributes:", "Copy List Attributes", VXCommandContextAspect, {}, {}},
    {VXCommand::PastePlainText, "tarsinPastePlainText:", "Paste Plain Text", VXCommandContextAspect, {}, {}},
    {VXCommand::PasteCharacterAttributes, "tarsinPasteCharacterAttributes:", "Paste Character Attributes", VXCommandContextAspect, {}, {}},
    {VXCommand::PasteParagraphAttributes, "tarsinPasteParagraphAttributes:", "Paste Paragraph Attributes", VXCommandContextAspect, {}, {}},
    {VXCommand::PasteListAttributes, "tarsinPasteListAttributes:", "Paste List Attributes", VXCommandContextAspect, {}, {}},
    {VXCommand::CommentMenu, "tarsinCommentMenu:", "Comment", VXCommandContextAspect, {}, {}, true},
    {VXCommand::AddComment, "tarsinAddAnnotation:", "Add Co&mment", VXCommandContextAspect, {letter('c', C | A)}, {}},
    {VXCommand::GoToPreviousComment, "tarsinGoToPreviousAnnotation:", "Previous Comment", VXCommandContextAspect, {}, {}},
    {VXCommand::GoToNextComment, "tarsinGoToNextAnnotation:", "Next Comment", VXCommandContextAspect, {}, {}},
    {VXCommand::EditComment, "tarsinEditComment:", "Edit Comment", VXCommandContextAspect, {}, {}},
    {VXCommand::DeleteComment, "tarsinDeleteComment:", "Delete Comment", VXCommandContextAspect, {}, {}},
    {VXCommand::InsertTableFormula, "tarsinInsertTableFormula:", "Formula", VXCommandContextAspect, {}, {}, true},
    {VXCommand::InsertIndexMark, "tarsinInsertIndexMark:", "Index Mark", VXCommandContextAspect, {}, {}},
    {VXCommand::NewIndexRecord, "tarsinNewIndexRecord:", "New Record", VXCommandContextAspect, {}, {}},
    {VXCommand::NewIndexRecordAndMark, "tarsinNewIndexRecordAndMark:", "New Record && Mark", VXCommandContextAspect, {}, {}},
    {VXCommand::ShowQuickIndexPanel, "showQuickIndexPanel:", "Quick Index…", kDoc, {letter('i', C | A)}, {}},
    {VXCommand::GoToNoteReference, "gotoNoteReference:", "Go to Note Reference", VXCommandContextAspect, {}, {}},
    {VXCommand::EditSelectedNote, "editSelectedNote:", "Go to Note", VXCommandContextAspect, {}, {}},
    {VXCommand::ConfigureNotes, "configureNotes:", "Configure Notes...", VXCommandContextAspect, {}, {}},
    {VXCommand::EditSelectedStoryPoint, "editSelectedStoryPoint:", "Edit Story Point...", VXCommandContextAspect, {}, {}},
    {VXCommand::LookUpInDictionary, "lookupInDictionary:", "Look Up in Dictionary", VXCommandContextAspect, {}, {}},
    // The menu bar. The program answers what needs no document; the
    // document (its window) what it saves, prints and shows; the pane in
    // front what it sorts, inserts and zooms.
    {VXCommand::NewDocument, "newDocument:", "New", kApp, {letter('n', C)}, {}},
    {VXCommand::NewWithDefault, "newWithDefault:", "New with Default", kApp, {letter('n', C | S)}, {}},
    {VXCommand::BrowseTemplates, "browseTemplates:", "Browse Templates", kApp, {letter('n', C | S)}, {}},
    {VXCommand::ShowTemplateBrowser, "showTemplateBrowser:", "New from Template…", kApp, {letter('n', C | S)}, {}},
    {VXCommand::NewFromTemplate, "newFromTemplate:", "New from Template", kApp, {}, {}, true},
    {VXCommand::OpenDocument, "openDocument:", "Open…", kApp, {letter('o', C)}, {}},
    {VXCommand::ImportRTF, "importRTF:", "Import &RTF…", kApp, {}, {}},
    {VXCommand::ImportPlainText, "importPlainText:", "Import Plain &Text…", kApp, {}, {}},
    {VXCommand::ImportWordDocument, "importWordDocument:", "Import Word Document…", kApp, {}, {}},
    {VXCommand::ImportOPML, "importOPML:", "Import OPML…", kApp, {}, {}},
    {VXCommand::ScanWordDocumentCitations, "scanWordDocumentCitations:", "Scan &Citations in Word Document…", kApp, {}, {}},
    {VXCommand::UnscanWordDocumentCitations, "unscanWordDocumentCitations:", "U&nscan Citations in Word Document…", kApp, {}, {}},
    {VXCommand::OpenRecentDocument, "openRecentDocument:", "Open Recent", kApp, {}, {}, true},
    {VXCommand::ClearRecentDocuments, "clearRecentDocuments:", "Clear Menu", kApp, {}, {}},
    {VXCommand::CloseDocument, "performClose:", "Close", kDoc, {letter('w', C)}, {}},
    {VXCommand::ExportDocument, "exportDocument:", "E&xport", kDoc, {}, {}, true},
    {VXCommand::PrintDocument, "printDocument:", "Print…", kDoc, {letter('p', C)}, {}},
    {VXCommand::ShowDocumentSetup, "tarsinShowDocumentSetup:", "Document Set&up…", kDoc, {}, {}},
    {VXCommand::OpenFileMenuItem, "openFileMenuItem:", "File Menu Items", kApp, {}, {}, true},
    {VXCommand::Quit, "terminate:", "Quit", kApp, {letter('q', C)}, {}},
    {VXCommand::ShowFindPanel, "showFindPanel:", "&Find…", kDoc, {letter('f', C)}, {}},
    {VXCommand::FindNext, "findNext:", "Find &Next", kDoc, {letter('g', C)}, {}},
    {VXCommand::FindPrevious, "findPrevious:", "Find Pre&vious", kDoc, {letter('g', C | S)}, {}},
    {VXCommand::UseSelectionForFind, "useSelectionForFind:", "Use Selection for Find", kDoc, {letter('e', C)}, {}},
    {VXCommand::SetSpellingWhileTyping, "setSpellingWhileTyping:", "Spelling While Typing", kApp, {}, {}, true},
    {VXCommand::AutoExpander, "autoExpander:", "Auto Expander", kApp, {}, {}},
    {VXCommand::ShowFindSets, "showFindSets:", "F&ind Sets…", kApp, {}, {}},
    {VXCommand::EditStyleSets, "editStyleSets:", "Edit Style &Sets...", kDoc, {}, {}},
    {VXCommand::ShowPreferences, "showPreferences:", "Preferences…", kApp, {letter(',', C)}, {}},
    {VXCommand::SwitchToPageView, "tarsinSwitchToTarsinView:", "&Page View", kDoc, {}, {}},
    {VXCommand::SwitchToCompactView, "tarsinSwitchToCompactView:", "&Compact View", kDoc, {}, {}},
    {VXCommand::ShowDocumentViewOption, "showDocumentViewOption:", "S&how", kDoc, {}, {}, true},
    {VXCommand::ToggleWindowViewOption, "toggleWindowViewOption:", "&View", kDoc, {}, {}, true},
    {VXCommand::ToggleTrackChanges, "trackChangesButton:", "Activate &Track Changes", kDoc, {}, {}},
    {VXCommand::ToggleSplitView, "toggleSplitView:", "Split View", kDoc, {letter('s', C | A)}, {}},
    {VXCommand::SingleView, "singleView:", "Single View", kDoc, {}, {}},
    {VXCommand::DualViewStacked, "dualViewStacked:", "Dual View Stacked", kDoc, {}, {}},
    {VXCommand::DualViewSideBySide, "dualViewSideBySide:", "Dual View Side by Side", kDoc, {}, {}},
    {VXCommand::SwitchToNextPane, "switchToNextPane:", "Switch to Next Pane", kDoc, {function(6)}, {}},
    {VXCommand::SwitchToPreviousPane, "switchToPreviousPane:", "Switch to Previous Pane", kDoc, {function(6, S)}, {}},
    {VXCommand::FullScreen, "toggleFullScreen:", "Full Screen", kDoc, {function(11)}, {}},
    {VXCommand::ShowOutlinePane, "showOutlinePane:", "Outline", kDoc, {letter('o', C | A)}, {}},
    {VXCommand::ShowStoryPane, "showStoryPane:", "Story", kDoc, {}, {}},
    {VXCommand::ShowIndexPane, "showIndexPane:", "Index", kDoc, {}, {}},
    {VXCommand::ToggleSidePane, "toggleSidePane:", "Side Pane", kDoc, {}, {}},
    {VXCommand::ToggleAnnotationsPane, "toggleAnnotationsPane:", "Annotations Pane", kDoc, {}, {}},
    {VXCommand::ActualSize, "actualSize:", "Actual Size", VXCommandContextAspect, {letter('0', C)}, {}},
    {VXCommand::ZoomIn, "zoomIn:", "Zoom In", VXCommandContextAspect, {letter('=', C)}, {}},
    {VXCommand::ZoomOut, "zoomOut:", "Zoom Out", VXCommandContextAspect, {letter('-', C)}, {}},
    {VXCommand::ZoomToFitWidth, "zoomToFitWidth:", "Fit Width", VXCommandContextAspect, {}, {}},
    {VXCommand::ZoomToFitPage, "zoomToFitPage:", "Fit Page", VXCommandContextAspect, {}, {}},
    {VXCommand::SetSpreadMode, "setSpreadMode:", "&View", VXCommandContextAspect, {}, {}, true},
    {VXCommand::RepeatLastSort, "repeatLastSort:", "&Repeat Last Sort", VXCommandContextAspect, {}, {}},
    {VXCommand::SortAscending, "sortAscending:", "Sort &Ascending", VXCommandContextAspect, {}, {}},
    {VXCommand::SortDescending, "sortDescending:", "Sort &Descending", VXCommandContextAspect, {}, {}},
    {VXCommand::AdvancedSort, "advancedSort:", "Ad&vanced Sort…", VXCommandContextAspect, {}, {}},
    {VXCommand::EditHeader, "editHeader:", "&Header…", VXCommandContextAspect, {}, {}},
    {VXCommand::EditFooter, "editFooter:", "&Footer…", VXCommandContextAspect, {}, {}},
    {VXCommand::InsertBreak, "insertBreak:", "&Break", VXCommandContextAspect, {}, {}, true},
    // The Break menu's breaks. Only the menu takes their keys: the views'
    // own keys stand before them, and no view asks the pane's context.
    {VXCommand::InsertPageBreakFromMenu, "insertPageBreakFromMenu:", "Page Break", VXCommandContextAspect,
     {key(Key::Enter, S)}, {}},
    {VXCommand::InsertPageSectionBreak, "insertPageSectionBreak:", "Page Section Break", VXCommandContextAspect,
     {key(Key::Enter, C | S)}, {}},
    {VXCommand::InsertColumnBreak, "insertColumnBreak:", "Column Break", VXCommandContextAspect, {letter('k', C | A)},
     {}},
    {VXCommand::InsertSectionBreak, "insertSectionBreak:", "Section Break", VXCommandContextAspect,
     {letter('l', C | A)}, {}},
    {VXCommand::InsertLineBreakFromMenu, "insertLineBreakFromMenu:", "Line Break", VXCommandContextAspect,
     {key(Key::Return, S)}, {}},
    {VXCommand::InsertSpecialCharacterFromMenu, "insertSpecialCharacterFromMenu:", "&Special Character",
     VXCommandContextAspect, {}, {}, true},
    {VXCommand::InsertPageVariable, "insertPageVariable:", "&Page Variable", VXCommandContextAspect, {}, {}, true},
    {VXCommand::InsertDocumentVariable, "insertDocumentVariable:", "D&ocument Variable", VXCommandContextAspect, {},
     {}, true},
    {VXCommand::OpenInsertMenuItem, "openInsertMenuItem:", "&Insert", VXCommandContextAspect, {}, {}, true},
    {VXCommand::FormatList, "formatList:", "List", VXCommandContextAspect, {}, {}},
    {VXCommand::InsertMarker, "insertMarker:", "Marker", VXCommandContextAspect, {}, {}, true},
    {VXCommand::InsertNote, "insertNote:", "&Note", VXCommandContextAspect, {}, {}, true},
    {VXCommand::InsertFormula, "insertFormula:", "Formula", VXCommandContextAspect, {}, {}, true},
    {VXCommand::ApplyParagraphStyle, "applyParagraphStyle:", "&Paragraph Style", kApp, {}, {}, true},
    {VXCommand::ApplyCharacterStyle, "applyCharacterStyle:", "&Character Style", kApp, {}, {}, true},
    {VXCommand::ApplySectionStyle, "applySectionStyle:", "&Section Style", kApp, {}, {}, true},
    {VXCommand::ApplyPageStyle, "applyPageStyle:", "Pa&ge Style", kApp, {}, {}, true},
    // The paragraph at the caret as a heading of a level, or body text
    // again; Control+0 is Actual Size, so body text takes Control+Alt+0.
    {VXCommand::ApplyHeading1, "tarsinApplyHeading1:", "Heading &1", VXCommandContextAspect, {letter('1', C)}, {}},
    {VXCommand::ApplyHeading2, "tarsinApplyHeading2:", "Heading &2", VXCommandContextAspect, {letter('2', C)}, {}},
    {VXCommand::ApplyHeading3, "tarsinApplyHeading3:", "Heading &3", VXCommandContextAspect, {letter('3', C)}, {}},
    {VXCommand::ApplyHeading4, "tarsinApplyHeading4:", "Heading &4", VXCommandContextAspect, {letter('4', C)}, {}},
    {VXCommand::ApplyBodyText, "tarsinApplyBodyText:", "&Body Text", VXCommandContextAspect, {letter('0', C | A)}, {}},
    {VXCommand::EditAutotitleConfiguration, "editAutotitleConfiguration:", "Configure &Auto-Titles…", VXCommandContextAspect, {}, {}},
    {VXCommand::InsertCrossReference, "insertCrossReference:", "Cross-&Reference…", VXCommandContextAspect, {}, {}},
    {VXCommand::InsertIndex, "insertIndex:", "I&ndex…", VXCommandContextAspect, {}, {}},
    {VXCommand::InsertTableOfContents, "tarsinInsertTOC:", "T&able of Contents", VXCommandContextAspect, {}, {}},
    {VXCommand::MakeSectionFromSelection, "tarsinMakeSectionFromSelection:", "Se&ction from Selection",
     VXCommandContextAspect, {}, {}},
    {VXCommand::TextToTable, "tarsinTextToTable:", "Con&vert Text to Table", VXCommandContextAspect, {}, {}},
    {VXCommand::ConfigureDocumentIndex, "configureDocumentIndex:", nullptr, VXCommandContextSidePane, {}, {}},
    {VXCommand::TogglePalettes, "togglePalettes:", "Toggle Palettes", kApp, {letter('*', C)}, {}},
    {VXCommand::ResetPalettes, "resetPalettes:", "Reset Palettes", kApp, {}, {}},
    {VXCommand::ShowPalette, "showPalette:", "&Palettes", kApp, {}, {}, true},
    {VXCommand::ShowAbout, "showAbout:", "About Tarsin", kApp, {}, {}},
    {VXCommand::ShowWelcome, "showWelcome:", "Welcome to Tarsin", kApp, {}, {}},
    {VXCommand::CheckForUpdates, "checkForUpdates:", "Check for Updates…", kApp, {}, {}},
    {VXCommand::ShowSupport, "showSupport:", "Feedback and Support…", kApp, {}, {}},
    {VXCommand::ToggleAutoExpander, "toggleAutoExpander:", "Enable Auto Expander", kApp, {}, {}},
    // The autotitle palette's levels, in the Format menu while its Auto
    // Indent is on; their keys are the list levels' keys otherwise.
    {VXCommand::ConfigureAutoExpander, "configureAutoExpander:", "Configure Auto Expander", kApp, {letter('e', C | S)},
     {}},
    {VXCommand::AutoIndent, "autoIndent:", "Auto Indent", kApp, {}, {}},
    {VXCommand::AutoIndentIncreaseLevel, "autoIndentIncreaseLevel:", "Indent Level", kApp, {letter(']', C)}, {}},
    {VXCommand::AutoIndentDecreaseLevel, "autoIndentDecreaseLevel:", "Outdent Level", kApp, {letter('[', C)}, {}},
    {VXCommand::AutoIndentClearLevel, "autoIndentClearLevel:", "Clear Level", kApp, {letter('\\', C)}, {}},
    {VXCommand::AutoIndentToggleContinue, "autoIndentToggleContinue:", "Toggle Continue", kApp, {letter('\'', C)}, {}},
    {VXCommand::AcceptChange, "acceptChange:", "Accept Change", VXCommandContextAspect, {}, {}},
    {VXCommand::RejectChange, "rejectChange:", "Reject Change", VXCommandContextAspect, {}, {}},
    {VXCommand::NextMisspelling, "checkSpelling:", "Next &Misspelling", VXCommandContextAspect, {}, {}},
    {VXCommand::DeleteAllComments, "tarsinDeleteAllComments:", "&Delete All Comments", VXCommandContextAspect, {}, {}},
    {VXCommand::ShowPageSetup, "runPageLayout:", "Pa&ge Setup…", kDoc, {letter('p', C | S)}, {}},
    {VXCommand::NextChange, "nextChange:", "Ne&xt Change", VXCommandContextAspect, {}, {}},
    {VXCommand::PreviousChange, "previousChange:", "Pre&vious Change", VXCommandContextAspect, {}, {}},
    {VXCommand::ShowBibliographyPalette, "showBibliographyPalette:", "&Bibliography…", VXCommandContextAspect,
     {letter('b', C | S)}, {}},
    {VXCommand::InspectCitation, "inspectSelectedCitationReference:", "&Inspect Citation", VXCommandContextAspect,
     {letter('r', C | A)}, {}},
    {VXCommand::EditCitation, "editSelectedCitation:", "&Edit Citation…", VXCommandContextAspect, {}, {}},
    {VXCommand::EditBibliographyStyle, "editBibliographyStyle:", "Citation &Style…", VXCommandContextAspect, {}, {}},
    {VXCommand::ScrollToSelection, "scrollToSelection:", "&Jump to Selection", kDoc, {letter('j', C)}, {}},
    {VXCommand::ChooseToolbarItems, "chooseToolbarItems:", "Toolbar Items", kApp, {}, {}, true},
    {VXCommand::RestoreDefaultToolbarItems, "restoreDefaultToolbarItems:", "Restore Default Items", kApp, {}, {}},
    {VXCommand::ToolbarShowIconAndText, "toolbarShowIconAndText:", "Icon and Text", kApp, {}, {}},
    {VXCommand::ToolbarShowIconOnly, "toolbarShowIconOnly:", "Icon Only", kApp, {}, {}},
    {VXCommand::ToolbarShowTextOnly, "toolbarShowTextOnly:", "Text Only", kApp, {}, {}},
    {VXCommand::ScanDocumentCitations, "bibliography_scanDocument:", "S&can Document", kDoc, {}, {}},
    {VXCommand::UnscanDocumentCitations, "bibliography_unscanDocument:", "&Unscan Document", kDoc, {}, {}},
    {VXCommand::ConvertTextToCitations, "bibliography_convertTextToCitations:", "Con&vert Text to Citations", kDoc, {},
     {}, true},
    {VXCommand::ExportOutline, "tarsinExportOutline:", "O&utline…", kDoc, {}, {}},
    {VXCommand::BibliographyForEachPageRange, "bibliography_toggleMultibib:", "A Bibliography for Each &Page Range",
     kDoc, {}, {}},
    {VXCommand::NumberBibliographiesOnward, "bibliography_toggleMultibibContinuous:",
     "&Number On Through the Document", kDoc, {}, {}},
    {VXCommand::AddWholeDocumentBibliography, "bibliography_toggleMultibibMaster:",
     "Also a Bibliography of the &Whole Document", kDoc, {}, {}},
    {VXCommand::ShowSpellingPanel, "showGuessPanel:", "Spe&lling…", kDoc, {}, {}},
    {VXCommand::EditListStyle, "editListStyle:", "Edit &List Style…", kApp, {}, {}},
};

// The rows stand in the order of the ids, so an id is its row's index.
constexpr bool rowsInIdOrder()
{
    // Evaluated at compile time by the assertion below. If Redo's row stood before Undo's, index 0
    // would hold Redo, whose id is 1, and the build would stop. A row written twice fails too,
    // since the second copy sits one index past its id.
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (size_t(kRows[i].command) != i)
            return false;
    // Order alone doesn't show that the table is complete: with its last rows missing the loop
    // would still end here, which is why the count is checked separately below.
    return true;
}
// VXCommandRowOf indexes the table by id with no test at run time, and this assertion is what
// makes that index right. A new command needs its row at the same place among the rows as its id
// has among the ids.
static_assert(rowsInIdOrder(), "a row out of the order of the ids");
// EditListStyle has to be the last id for this count to hold; when an id is added after it, the
// new one takes its place here. The plus one turns the last index into a count: with three rows
// the last id would be 2.
static_assert(size_t(VXCommand::EditListStyle) + 1 == std::size(kRows), "an id without its row");

// Key::Other with letter 0 stands for an empty place in a row's keys. A chord needs either a named
// key or a character to count, and modifiers alone don't make one.
bool chordIsSet(const VXKeyChord& chord) { return chord.key != Key::Other || chord.letter != 0; }

// Tells whether an event is exactly this chord. The modifiers are compared first, for every kind
// of chord; then a function key is compared by its number, another named key by its key value, and
// the rest by the character. One modifier too many fails as surely as one too few, so SaveDocument
// on Ctrl+S and SaveDocumentAs on Ctrl+Shift+S can share the letter.
bool chordMatches(const VXKeyChord& chord, const pf::ui::KeyEvent& event)
{
    // Other bits in event.modifiers are masked away and can't stop a match. Equality on the three
    // that remain keeps Ctrl+0 and Ctrl+Alt+0 apart: Actual Size needs C, Body Text needs C | A,
    // and neither takes the other's key.
    if (!chordIsSet(chord) || (event.modifiers & (S | C | A)) != chord.modifiers)
        return false;
    // This has to come before the test for named keys. Function keys share one Key value, so
    // comparing the key alone would let F11 answer for F6; functionKey tells them apart.
    if (chord.key == Key::Function)
        return event.key == Key::Function && event.functionKey == chord.letter;
    // A named key is known by its key value, whatever text the event carries. Return and Enter are
    // different values, so a row that wants both, as InsertNewline does, has to list both.
    if (chord.key != Key::Other)
        return chord.key == event.key;
    // The length is tested first, so at(0) isn't reached when the key gives no character, and a
    // key that gives more than one UTF-16 unit matches no chord. Lowering the character lets
    // chords with Shift match: a 'Z' from Ctrl+Shift+Z becomes 'z'. The event's key value isn't
    // consulted, so whichever key gives the character will do.
    return event.charactersIgnoringModifiers.size() == 1 &&
           event.charactersIgnoringModifiers.at(0).toLower().unicode() == chord.letter;
}

// Finds the command a key runs in a context. The first match in table order wins, so if two rows
// of one context held the same chord, the later one would never be found by key. With lettersOnly
// set, chords on function keys and other named keys are passed over: under
// VXCommandContextTextView the Left key finds MoveLeft without it and nothing with it.
std::optional<VXCommand> commandForKey(const pf::ui::KeyEvent& event, VXCommandContext context, bool lettersOnly)
{
    for (const VXCommandRow& row : kRows) {
        // Rows of other contexts are skipped before their keys are looked at, which lets one chord
        // serve several commands. Ctrl+] is ListIncreaseLevel under the side pane's bit, while
        // AutoIndentIncreaseLevel, with the same chord but contexts 0, is skipped in any context.
        if (!(row.contexts & context))
            continue;
        // A row's chords are alternatives: Redo is found by Ctrl+Shift+Z, Ctrl+Y or Ctrl+Shift+Y.
        // Their order makes no difference to this search.
        for (const VXKeyChord& chord : row.keys)
            if ((!lettersOnly || chord.key == Key::Other) && chordMatches(chord, event))
                return row.command;
    }
    // Finding nothing is an ordinary answer. A plain letter ends here, since every letter chord in
    // the table holds Control, and VXInterpretKeyEvent then goes on to type it.
    return std::nullopt;
}

} // namespace

// The span looks straight into the constant table, so it stays valid for the whole run and its
// rows can't be changed through it. A position in it is a command's id.
std::span<const VXCommandRow> VXCommandRows() { return kRows; }

// The id is used as the index without a check, so the caller must pass one of the enumeration's
// ids; a bare number has to be checked before it is cast to VXCommand. The reference leads into
// the constant table and stays valid for the whole run.
const VXCommandRow& VXCommandRowOf(VXCommand command) { return kRows[size_t(command)]; }

// Finds a command by its selector exactly as the table spells it, letter case and closing colon
// included: "undo:" gives Undo, "undo" gives nothing. The selector needn't resemble the id.
// "insertImage:" is ReplaceElementImage, while InsertImage is "tarsinInsertImage:".
std::optional<VXCommand> VXCommandNamed(const QString& selector)
{
    // Built on the first call and kept for the run. The language makes that initialisation happen
    // once even when several threads arrive together, and afterwards the hash is only read.
    static const QHash<QString, VXCommand> named = [] {
        QHash<QString, VXCommand> made;
        // insert replaces the value of a key that is there already, so two rows with one selector
        // would leave only the later command to be found. Selectors therefore have to stay unique
        // as rows are added.
        for (const VXCommandRow& row : kRows)
            made.insert(QString::fromLatin1(row.selector), row.command);
        return made;
    }();
    const auto found = named.constFind(selector);
    // constEnd marks a miss and must not be dereferenced, so this test has to stand before the
    // read below.
    if (found == named.constEnd())
        return std::nullopt;
    return *found;
}

// The way back from VXCommandNamed: a command's selector, given to that lookup, leads to the
// command again as long as no two rows share one. The selectors are plain ASCII, so Latin-1
// decoding reads them exactly.
QString VXCommandSelector(VXCommand command) { return QString::fromLatin1(VXCommandRowOf(command).selector); }

// A command's title with its ampersands left in. By Qt's convention a single one marks the next
// letter as the mnemonic and a doubled one shows as an ampersand: "Cu&t" has the mnemonic t, and
// "New Record && Mark" shows one sign. A place that doesn't read mnemonics needs them taken out by
// the caller.
QString VXCommandTitle(VXCommand command)
{
    const char* title = VXCommandRowOf(command).title;
    // A command without a title, such as Clear, gives a null QString, which is also empty. The
    // others are decoded as UTF-8 because some end in '…', which takes three bytes there; read as
    // Latin-1 it would become three characters.
    return title ? QString::fromUtf8(title) : QString();
}

// Writes a command's shortcut as text, such as "Ctrl+Shift+Z" for Redo. Return, Enter, function
// keys and characters are written; a command whose first chord is some other named key gives an
// empty string, so MoveLeft shows nothing although the Left key runs it. An empty result therefore
// doesn't prove that a command has no key.
QString VXCommandKeyEquivalent(VXCommand command)
{
    // Only the first chord is shown, so the order in a row matters: Redo lists Ctrl+Shift+Z before
    // Ctrl+Y and shows the former. Putting another chord first changes this text but not what the
    // keys do.
    const VXKeyChord& chord = VXCommandRowOf(command).keys[0];
    // Return and Enter carry letter 0 like other named keys, so they are set apart before the test
    // that takes letter 0 for no shortcut. InsertPageBreakFromMenu comes out as "Shift+Enter" and
    // InsertLineBreakFromMenu as "Shift+Return".
    const bool named = chord.key == Key::Return || chord.key == Key::Enter;
    // Two cases leave with nothing: a named key other than those two, and a chord without a
    // character or number, as in a row with no keys. Past this line the chord is Return, Enter, a
    // function key with its number, or a character, and the three returns below rely on that.
    if (!named && ((chord.key != Key::Other && chord.key != Key::Function) || chord.letter == 0))
        return QString();
    QString shown;
    // The order of these tests fixes the order in the text, whatever order a row names its
    // modifiers in: C | A with the letter b gives "Ctrl+Alt+B" for InsertBookmark.
    if (chord.modifiers & C)
        shown += QStringLiteral("Ctrl+");
    if (chord.modifiers & A)
        shown += QStringLiteral("Alt+");
    if (chord.modifiers & S)
        shown += QStringLiteral("Shift+");
    // Here letter is a number, so it is written in decimal: SwitchToPreviousPane has 6 with Shift
    // and gives "Shift+F6". Taken as a character, 6 would be a control code.
    if (chord.key == Key::Function)
        return shown + QStringLiteral("F%1").arg(int(chord.letter));
    // This has to stand before the last return, since the letter of a named key is 0 and would add
    // a null character to the text.
    if (named)
        return shown + (chord.key == Key::Return ? QStringLiteral("Return") : QStringLiteral("Enter"));
    // The table keeps letters in lower case for matching, and the text shows capitals: 'z' becomes
    // Z. Digits and punctuation have no capital and stay as they are, as in "Ctrl+1" or "Ctrl+]".
    return shown + QChar(chord.letter).toUpper();
}

// True when the row shares at least one bit with the context. The program's own rows have contexts
// 0 and give false for any context, so false for Quit doesn't mean that the command is
// unavailable.
bool VXCommandAnswers(VXCommand command, VXCommandContext context) { return VXCommandRowOf(command).contexts & context; }

// Gives the caret movement of a command, or null when its row has none. The name doesn't tell
// which: MoveForward has no movement, while MoveForwardAndModifySelection has {1, 0, true}, so
// callers must test for null. The pointer leads into the constant table, stays valid for the whole
// run and isn't the caller's to delete.
const VXKeyMovement* VXCommandMovement(VXCommand command)
{
    // This has to be a reference. The pointer returned below is to the value inside this optional,
    // and a local copy would be gone by the time the caller used it.
    const std::optional<VXKeyMovement>& movement = VXCommandRowOf(command).movement;
    return movement ? &*movement : nullptr;
}

// The full lookup, over characters, function keys and other named keys. Under
// VXCommandContextField, Ctrl+Left gives MoveWordLeft and Ctrl+C gives Copy.
std::optional<VXCommand> VXCommandForKeyEvent(const pf::ui::KeyEvent& event, VXCommandContext context)
{
    return commandForKey(event, context, false);
}

// The lookup for chords known by their character. Under VXCommandContextDocument Ctrl+S still
// gives SaveDocument, but F6, which VXCommandForKeyEvent answers with SwitchToNextPane, gives
// nothing. Arrows, Return and the deleting keys are passed over in the same way.
std::optional<VXCommand> VXCommandForKeyEquivalent(const pf::ui::KeyEvent& event, VXCommandContext context)
{
    return commandForKey(event, context, true);
}

// Settles one key event for a responder by trying three things in order: the command bound to the
// key in the responder's context, the key's text, and handing the key on. Commands come first
// because a key such as Return or Tab may carry text as well. The plain letter a finds no row and
// is inserted; Ctrl+K under the text view's context finds none, is kept from typing by Control and
// is passed on.
void VXInterpretKeyEvent(VXCommandResponder& responder, const pf::ui::KeyEvent& event)
{
    // The responder is asked for its context at each event, so one key can have different results:
    // Ctrl+C is Copy for a field, but finds no row for a text view and is passed on.
    if (const std::optional<VXCommand> command = VXCommandForKeyEvent(event, responder.commandContext())) {
        if (!responder.performCommand(*command))
            responder.passKeyOn(event);
        // A bound key ends here whether or not its command was performed. Without this return, a
        // key whose command gave false would be passed on and then reach the text test as well,
        // and the event could be dealt with twice.
        return;
    }
    // Text comes from keys without Control; Alt may be the layout's own
    // third level, which then types. An Alt chord that gives the key's
    // plain character is a shortcut nothing answered (no menu has it as its
    // mnemonic): it types nothing.
    const bool altChord = (event.modifiers & pf::ui::ModifierOption) && event.characters == event.charactersIgnoringModifiers;
    // Control alone is enough to refuse, so Ctrl+Alt chords don't type either. With Alt, an event
    // whose characters are "@" while its plain ones are "q" counts as third-level text, and one
    // with "q" for both is refused. What gets past these two tests still has to satisfy
    // VXKeyTextIsPrintable.
    if (!(event.modifiers & pf::ui::ModifierControl) && !altChord && VXKeyTextIsPrintable(event.characters)) {
        // The text is taken from characters, not charactersIgnoringModifiers, because only the
        // former holds what the layout's third level produced.
        responder.insertKeyText(event.characters);
        return;
    }
    // What is neither bound nor text ends here: unanswered shortcuts, Alt chords, and keys whose
    // characters VXKeyTextIsPrintable turns down. The responder still hears of them, so no event
    // is dropped silently.
    responder.passKeyOn(event);
}
