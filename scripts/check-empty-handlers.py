#!/usr/bin/env python3
"""Refuses handlers that do nothing in the interface's code.

A `void` method that overrides another with an empty body (`override {}`)
is a place where the program was asked to do something and does not. In
the window, the program and the controls a person uses (window/, app/ and
the interface folders controls/, palettes/, find-ui/, outside their tests)
each one is either listed below with the reason it may stay empty or is a
fault: a control without its work, or an owner's callback that should have
been written.

Usage: check-empty-handlers.py ROOT
Prints one line per empty handler not allowed and exits 1 when there is
any; also names allowed handlers that are gone, so the list stays true.
"""

import os
import re
import sys

FOLDERS = ("window", "app", "controls", "palettes", "find-ui")
SKIPPED_FOLDERS = {"tests", "testing", "tests-window"}
SOURCE_SUFFIXES = (".h", ".cpp")

# (file, method): why its body may be empty.
ALLOWED = {
    # Owners' callbacks with nothing to do for this owner.
    ("window/document/VXTarsinDocument.h", "transformSelectionForDocumentModel"):
        "the panes' editors follow the model's changes themselves; re-selecting from here stops the editor "
        "that is applying the change (a picture being resized) while it runs",
    ("window/document/VXTarsinDocument.h", "willLoadDocumentDictionaryForDocumentModel"):
        "the document keeps nothing of the dictionary before it is read; the panes follow after",
    ("window/fields/VXHooterView.h", "willPerformEditForTextEditor"):
        "the field owns its text and its own undo: nobody outside is told of an edit before it",
    ("window/fields/VXHooterViewCellSelection.h", "willPerformEditForTableEditor"):
        "as for the text editor: the field's own text and undo",
    ("window/fields/VXHooterViewCellSelection.h", "setRelativeTablePositionForTableEditor"):
        "the field lays its text out in one box, without pages: a table has no position on a page to keep",
    ("window/fields/VXHooterViewObjectEditing.h", "setTrackingGuideLocationsForPageIndexPlusOne"):
        "the field has no pages, so no page guides to show",
    ("window/index/VXIndexPaneViewController.h", "adjustHeightForCellTitleEditController"):
        "the index pane's rows are of one height; an edited name scrolls in its row",
    ("window/story/VXStorySubpaneViewController.h", "adjustHeightForCellTitleEditController"):
        "as in the index pane: rows of one height",
    ("window/index/VXIndexRecordPicker.h", "refreshDocumentIndexDisplayForIndexRecordBrowserController"):
        "the picker shows the index it was opened on; its chooser is refreshed when its list reloads",
    ("window/index/VXIndexRecordPicker.h", "reloadExpandedItemForIndexRecordBrowserController"):
        "the picker's list is flat: no record is expanded or collapsed in it",
    ("window/index/VXIndexRecordPicker.h", "reloadTagRepertoireDisplayForIndexRecordBrowserController"):
        "the picker shows no tags",
    ("window/styles/VXStyleManagerEditors.h", "styleEditorJumpToAdjacentStyle"):
        "the manager's editors do not offer the step: their buttons are hidden (styleEditorShouldSupportsJumpToAdjacentStyle)",
    ("window/styles/VXStyleWell.h", "setSelectedRange"):
        "the well's text is read by assistive technologies and is not selectable",
    ("window/views/VXTarsinPreviewView.h", "selectionOwnerSelectionRangeChanged"):
        "the preview draws no selection of its own",
    ("window/views/VXTarsinPreviewView.h", "setDrawingAttchment"):
        "the preview draws no attachments",
    ("window/views/VXTarsinPreviewView.h", "renderInRectContextRenderOptionsRenderingDelegate"):
        "the preview renders through its own drawRect",
    ("controls/services/VXWindowInterfaceServices.h", "forgetImageNamed"):
        "the images are drawn whenever they are needed; nothing is kept to forget",
    ("find-ui/sets/VXFindSetOptionsPopup.h", "handlePopupItemSelection"):
        "the popup acts on the chosen item only (optionSelected), not on every press",
    ("window/trackers/VXTableTracker.cpp", "startTrackingWithViewPoint"):
        "the drag's start is the table tracker's own; the inner tracker follows the moves only",
    # Style editors and samples whose palettes keep the commands off.
    ("window/styles/VXAutotitleStyleEditor.h", "registerWithPalettes"):
        "an autotitle style's editor takes no palette",
    ("window/styles/VXNoteStyleEditor.h", "registerWithPalettes"):
        "a note style's editor takes no palette",
    ("window/styles/VXIndexStyleEditor.h", "registerWithPalettes"):
        "an index style's editor takes no palette: its settings panel is its own",
    ("window/styles/VXCharacterStyleEditor.h", "convertCurrentFontFaceToBold"):
        "no palette calls it on a style editor; its Bold goes through the font face",
    ("window/styles/VXCharacterStyleEditor.h", "convertCurrentFontFaceToItalic"):
        "no palette calls it on a style editor; its Italic goes through the font face",
    ("window/styles/VXListStyleEditor.h", "resetListLevelToLevelZero"):
        "the list palette keeps the reset off while a style editor is its client",
    ("window/styles/VXListStyleEditor.h", "setCurrentListStartAtIndex"):
        "the list palette keeps the start off while a style editor is its client",
    # The paragraph controls' grouping of continuous changes (a ruler drag):
    # these clients edit a copy that is saved whole, so no undo group opens.
    ("window/styles/VXCharacterStyleEditor.h", "startContinuesChanges"): "edits a working copy, saved whole",
    ("window/styles/VXCharacterStyleEditor.h", "finishContinuesChanges"): "edits a working copy, saved whole",
    ("window/styles/VXParagraphStyleEditor.h", "startContinuesChanges"): "edits a working copy, saved whole",
    ("window/styles/VXParagraphStyleEditor.h", "finishContinuesChanges"): "edits a working copy, saved whole",
    ("window/views/VXTarsinPreviewView.h", "startContinuesChanges"): "the sample's paragraph has no undo",
    ("window/views/VXTarsinPreviewView.h", "finishContinuesChanges"): "the sample's paragraph has no undo",
    ("palettes/paragraph/VXParagraphAttributesPopover.h", "startContinuesChanges"):
        "the popover's paragraph has no text behind it and no undo",
    ("palettes/paragraph/VXParagraphAttributesPopover.h", "finishContinuesChanges"):
        "the popover's paragraph has no text behind it and no undo",
    ("window/views/VXTarsinPreviewView.h", "setSelectedTab"): "the sample's ruler selects no tab",
    ("palettes/paragraph/VXParagraphAttributesPopover.h", "setSelectedTab"): "the popover's ruler selects no tab",
    # Tables whose rows are not dragged (tableViewCanDragItems answers
    # false) or not opened by a double click.
    ("window/sheets/VXAutotitleConfigurationSheet.h", "tableViewDoubleClickInRowIndexEvent"):
        "a row is edited in the sheet's fields; a double click selects it as one click does",
    ("window/sheets/VXAutotitleConfigurationSheet.h", "tableViewWriteToDragPasboardForRowIndex"): "its rows are not dragged",
    ("window/sheets/VXCrossReferenceDialog.h", "tableViewWriteToDragPasboardForRowIndex"): "its rows are not dragged",
    ("window/sheets/VXBibliographyPalette.h", "tableViewWriteToDragPasboardForRowIndex"): "its rows are not dragged",
    ("window/sheets/VXBibliographyStyleDialog.h", "tableViewWriteToDragPasboardForRowIndex"): "its rows are not dragged",
    ("window/sheets/VXCitationInspector.h", "tableViewWriteToDragPasboardForRowIndex"): "its rows are not dragged",
    ("window/sheets/VXCitationInspector.h", "tableViewDoubleClickInRowIndexEvent"):
        "a click chooses the row; a double click means nothing more there",
    ("window/styles/VXCharacterStyleEditor.cpp", "tableViewDoubleClickInRowIndexEvent"):
        "a variation row is chosen by one click",
    ("window/styles/VXCharacterStyleEditor.cpp", "tableViewWriteToDragPasboardForRowIndex"): "its rows are not dragged",
    ("controls/panels/VXSortingDialog.cpp", "tableViewWriteToDragPasboardForRowIndex"): "its rows are not dragged",
    ("controls/panels/VXSortingDialog.cpp", "tableViewSelectedRowIndex"):
        "the dialog reads the selection when a button asks",
    ("palettes/autotitles/VXAutotitlePalette.h", "tableViewWriteToDragPasboardForRowIndex"): "its rows are not dragged",
    ("palettes/markers/VXMarkingsPalette.h", "tableViewWriteToDragPasboardForRowIndex"): "its rows are not dragged",
    ("palettes/styles/VXStylePalette.h", "tableViewWriteToDragPasboardForRowIndex"): "its rows are not dragged",
}

EMPTY_OVERRIDE = re.compile(
    r"\bvoid\s+(\w+)\s*\(((?:[^()]|\([^()]*\))*)\)\s*(?:const\s*)?(?:noexcept\s*)?override\s*(?:final\s*)?\{\s*\}")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def without_comments(text):
    return COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def source_files(root):
    for top in FOLDERS:
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders[:] = sorted(d for d in subfolders if d not in SKIPPED_FOLDERS)
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1]
    found = set()
    refused = 0
    for path in source_files(root):
        relative = os.path.relpath(path, root).replace(os.sep, "/")
        with open(path, encoding="utf-8") as f:
            text = without_comments(f.read())
        for match in EMPTY_OVERRIDE.finditer(text):
            key = (relative, match.group(1))
            found.add(key)
            if key not in ALLOWED:
                line = text.count("\n", 0, match.start()) + 1
                print(f"{relative}:{line}: {match.group(1)} overrides with an empty body")
                refused += 1
    # Only for the real tree: a planted one holds none of the list.
    if os.path.isfile(os.path.join(root, "window", "CMakeLists.txt")):
        for relative, name in sorted(set(ALLOWED) - found):
            print(f"{relative}: {name} is allowed empty but is not there (or no longer empty): drop it from the list")
            refused += 1
    if refused:
        print(f"{refused} empty handler(s) to write or to explain")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
