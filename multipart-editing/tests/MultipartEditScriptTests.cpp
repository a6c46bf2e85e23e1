// Random edit scripts across the main text, a footnote and table cells, as
// the fuzz target runs them, from fixed seeds: after every step of typing,
// deleting, Return and Tab, arrow keys, clicks into each text (and past
// them), undo and redo, the pane's editor and the flowed document agree.

#include "multipart-editing/testing/MultipartEditScript.h"
#include "text-editing/typing/VXTextEditor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(MultipartEditScripts, RandomScriptsAcrossPartsKeepTheEditorAndTheDocumentTogether)
{
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        std::mt19937 random(seed);
        std::vector<uint8_t> script(96);
        for (uint8_t& byte : script)
            byte = uint8_t(random());
        multipartscript::MultipartEditScriptDocument document;
        EXPECT_EQ(document.run(script.data(), script.size()).toStdString(), "") << "seed " << seed;
    }
}

TEST(MultipartEditScripts, AScriptThroughCellsAndANoteIsUndoneStepByStepInItsParts)
{
    // Into the first cell and type "a"; Tab to the next cell (its text
    // selected) and type "W" over it; into the note after its first
    // character and type "1"; a click into the main text.
    const uint8_t script[] = {11, 0, 0, 0, 5, 0, 0, 1, 10, 1, 0, 2, 9, 0};
    multipartscript::MultipartEditScriptDocument document;
    ASSERT_EQ(document.run(script, sizeof script).toStdString(), "");
    VXMultipartEditor* editor = document.editor();
    ASSERT_TRUE(editor->isEditingMainFlow());

    // Each undo goes back into the part its change was made in.
    const uint8_t undo[] = {12, 0};
    ASSERT_EQ(document.run(undo, sizeof undo).toStdString(), "");
    EXPECT_EQ(editor->currentEditor(), editor->noteEditor());
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(1, 0));   // where the typing began
    EXPECT_EQ(editor->currentEditor()->stringModel()->getString(), QStringLiteral("a short footnote\x03"));
    ASSERT_EQ(document.run(undo, sizeof undo).toStdString(), "");
    ASSERT_TRUE(editor->isEditingTableCell());
    pf::Ref<VXDocumentTextRange> cell = editor->currentDocumentTextRange();
    EXPECT_EQ(cell->cellIndex(), 1u);
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(0, 4));   // the text "W" replaced
    EXPECT_FALSE(editor->currentEditor()->stringModel()->getString().startsWith(QStringLiteral("W")));

    // Undo once more takes the first cell's "a" away; redo puts it back and
    // the editor goes to where that undo was asked.
    ASSERT_EQ(document.run(undo, sizeof undo).toStdString(), "");
    pf::Ref<VXDocumentTextRange> first = cell->locationBySettingTableCellIndex(0)->locationBySettingFineRange(pf::makeRange(0, 0));
    EXPECT_FALSE(document.model()->attributedStringAtRange(first.get())->string().startsWith(QStringLiteral("a")));
    const uint8_t redo[] = {13, 0};
    ASSERT_EQ(document.run(redo, sizeof redo).toStdString(), "");
    EXPECT_TRUE(document.model()->attributedStringAtRange(first.get())->string().startsWith(QStringLiteral("a")));
    ASSERT_TRUE(editor->isEditingTableCell());
    EXPECT_EQ(editor->currentDocumentTextRange()->cellIndex(), 1u);
}

TEST(MultipartEditScripts, ScriptsThatOnceBrokeTheEditorRunThrough)
{
    // An arrow key whose location has no text to move in (found by the
    // fuzz target).
    const uint8_t noTextAtTheLocation[] = {0xb8, 0x8a, 0x9e, 0xa2, 0x69, 0x61, 0x6e, 0x53, 0x6f, 0x6e, 0x67, 0x54, 0x69, 0x3f, 0x69, 0x61, 0x6e, 0x53, 0x6f, 0x6e, 0x67, 0x54, 0x72, 0x3f, 0x09, 0x05, 0x27, 0x00, 0x0d, 0x00, 0x07, 0x14};
    multipartscript::MultipartEditScriptDocument document;
    EXPECT_EQ(document.run(noTextAtTheLocation, sizeof noTextAtTheLocation).toStdString(), "");
    // Tab in a cell, the row's cells selected, an arrow down, undo, redo:
    // the redone selection must fit the cell's text (found by the fuzz
    // target).
    const uint8_t redoneSelectionInACell[] = {0x0b, 0x0b, 0x05, 0x0e, 0x01, 0x02, 0x43, 0x00, 0x07, 0x7f, 0x0c, 0x00, 0x0d, 0xe3};
    multipartscript::MultipartEditScriptDocument again;
    EXPECT_EQ(again.run(redoneSelectionInACell, sizeof redoneSelectionInACell).toStdString(), "");
}

} // namespace
