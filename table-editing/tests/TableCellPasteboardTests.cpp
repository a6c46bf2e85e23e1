// Copy and paste of table cells between two documents: the cell array with
// its shown formatting, texts of other sources broken into rows and cells,
// and pasteboards whose data cannot be read.
#include "table-editing/editor/VXTableEditorImp.h"
#include "foundation/undo/VXUndoManager.h"

#include "table-editing/grid/VXEditableTable.h"
#include "table-editing/tests/TableEditingTestSupport.h"
#include "structures/testing/ChangesTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/notes/VXNote.h"
#include "text/editing/VXString.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Number.h"

#include <gtest/gtest.h>

#include <map>

using tabletest::rect;

namespace {

// One item of typed data, as the desktop's clipboard holds it.
class MemoryPasteboard : public VXTableCellPasteboard {
public:
    // The order of the argument decides, not the order of the map: the first listed type that is
    // held wins, and a null string says that none is.
    QString availableTypeFromArray(const QStringList& types) const override
    {
        for (const QString& type : types)
            if (items.count(type))
                return type;
        return QString();
    }
    // A type that is absent gives nullopt, while one held with zero bytes gives an empty array.
    // The "empty" case of the refusal test needs that difference, since its data has to reach the
    // reader.
    std::optional<QByteArray> dataForType(const QString& type) const override
    {
        auto it = items.find(type);
        return it == items.end() ? std::nullopt : std::optional<QByteArray>(it->second);
    }
    // Plain text has no store of its own. It is decoded from the item under the plain string type,
    // the reverse of the UTF-8 encoding in addStringForType, so a string added that way reads back
    // unchanged.
    std::optional<QString> plainString() const override
    {
        auto data = dataForType(VXPlainStringPasteboardType);
        return data ? std::optional<QString>(QString::fromUtf8(*data)) : std::nullopt;
    }
    // Dropping the old items here means that a copy bracketed by startAdd and endAdd leaves no
    // type of an earlier copy behind for a later paste to find.
    void startAdd() override { items.clear(); }
    void addDataForType(const QByteArray& data, const QString& type) override { items[type] = data; }
    void addStringForType(const QString& string, const QString& type) override { items[type] = string.toUtf8(); }
    void endAdd() override {}
    void clear() override { items.clear(); }

    std::map<QString, QByteArray> items;
};

// The editor asks its owner for the provider of change information, and the owner returns itself,
// so setting author on this one object decides under whose name edits are tracked.
class PasteOwner : public VXTableEditorImpOwner, public VXTrackChangesInfoProvider {
public:
    // The raw pointer is borrowed from the reference below and is null until a test assigns an
    // author.
    VXChangeAuthor* changeAuthor() override { return author.get(); }
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTableEditor(VXTableEditorImp*) override { return this; }
    void willPerformEditForTableEditor(VXTableEditorImp*) override {}
    void adjustStatusForTableEditor(VXTableEditorImp*) override {}
    pf::Range deleteTableForTableEditor(VXTableEditorImp*) override { return {}; }
    bool editingEnabledForTableEditor(VXTableEditorImp*) override { return true; }
    double relativeTablePositionForTableEditor(VXTableEditorImp*) override { return 0; }
    void setRelativeTablePositionForTableEditor(double, VXTableEditorImp*) override {}
    pf::Ref<VXChangeAuthor> author;
};

// Five characters, so the table starts at offset 5. open, tableRange and table take that offset
// from the size of this string, and changing the text moves them together.
const QString kLead = QStringLiteral("Lead\r");

// A document holding one table after a first paragraph, with its editors.
struct TableDocument {
    pf::Ref<VXTarsinDocumentModel> model;
    // The editors are created with the address of this member. Standing before them, it is
    // destroyed after them, and it keeps its author when open is called again on the same
    // document.
    PasteOwner owner;
    pf::Ref<VXTableEditorImp> cells;
    pf::Ref<VXTableEditorImp> object;
    // One row group takes one character of the text, so this count is also the length of the
    // table's range.
    uint64_t rowGroups = 0;

    // For three row groups this is the range at location 5 with length 3. It rests on the count
    // stored by open, so it has to be asked for after rowGroups is set.
    pf::Ref<VXDocumentTextRange> tableRange() const
    {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(uint64_t(kLead.size())), rowGroups));
    }
    // Builds a fresh table from the row groups now in the model's text, so a call after a paste or
    // an undo sees the new state, while a table fetched earlier is a separate object. Hold the
    // returned reference for as long as pointers to its cells or contents are in use.
    pf::Ref<VXEditableTable> table() const
    {
        // The run is looked up in the text itself and does not depend on the stored row count.
        const pf::Range run = getTableRangeAtOffset(model->mainTextString(), uint64_t(kLead.size()));
        VXTableRowGroupArray groups;
        for (uint64_t offset = run.location; offset < run.location + run.length; ++offset)
            groups.emplace_back(pf::as<VXNewTableRowGroup>(model->mainTextString()->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr)));
        return VXEditableTable::initWithRowGroups(groups);
    }
    QString textAt(int64_t x, int64_t y) const
    {
        QString text = table()->cellAtGridPoint({x, y})->contents()->string();
        // Cell contents end with the end-of-text character, which is cut off here: "sa0" is stored
        // as four characters and returned as three.
        return text.left(text.size() - 1);
    }
};

class TableCellPasteTest : public TableDocumentTest {
protected:
    // Names each text after its place, as prefix, column letter and row number, so an expected
    // value shows where it came from: with prefix "s", column 2 of row 1 holds "sc1". The outer
    // vector is the rows.
    static std::vector<std::vector<QString>> grid(int columns, int rows, const QString& prefix)
    {
        std::vector<std::vector<QString>> texts{size_t(rows), std::vector<QString>(size_t(columns))};
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                texts[size_t(y)][size_t(x)] = QStringLiteral("%1%2%3").arg(prefix).arg(QChar('a' + x)).arg(y);
        return texts;
    }

    // Lays out the lead paragraph, one placeholder character per row group and a tail, then hangs
    // each group on its own placeholder. Three groups give 5 + 3 + 4 = 12 characters with the
    // groups at 5, 6 and 7. Opening a document again replaces its model and both editors, which
    // gives a test a fresh table.
    void open(TableDocument& document, const VXTableRowGroupArray& groups)
    {
        const QString plain = kLead + QString(qsizetype(groups.size()), QChar(VXTableRowGroupCharacter)) + QStringLiteral("Tail");
        pf::Ref<pf::MutableAttributedString> text =
            structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
        for (size_t row = 0; row < groups.size(); ++row)
            text->addAttributeValueRange(kInlineTableRowGroupKey, groups[row], pf::makeRange(uint64_t(kLead.size()) + row, 1));
        document.model = VXTarsinDocumentModel::initWithText(text.get());
        document.model->setOwner(&owner_);
        // Set before the editors are attached, because tableRange reads it in the loop below.
        document.rowGroups = groups.size();
        // Two editors work on the same table: the first in cell mode, for selections of cells, the
        // second in object mode, for the table as a whole.
        document.cells = VXTableEditorImp::initWithOwnerObjectMode(&document.owner, false);
        document.object = VXTableEditorImp::initWithOwnerObjectMode(&document.owner, true);
        for (auto* editor : {document.cells.get(), document.object.get()})
            editor->setModelFocusedSectionHint(
                VXNewTableEditorAdapter::initWithDocumentModelTableRange(document.model.get(), document.tableRange().get()), 0);
    }

    void open(TableDocument& document, int columns, int rows, const QString& prefix)
    {
        open(document, tabletest::makeTextTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle()), grid(columns, rows, prefix)));
    }

    // Two separate models, so what arrives in the target can have come from the source only
    // through the pasteboard.
    TableDocument source_, target_;
    MemoryPasteboard pasteboard_;
};

} // namespace

TEST_F(TableCellPasteTest, ACellArrayFillsTheSelectionAsFarAsBothReach)
{
    open(source_, 3, 3, "s");
    open(target_, 3, 3, "t");
    // The rectangles are column, row, width and height: this takes the upper two of three rows and
    // leaves the target's third row without a counterpart.
    source_.cells->selectGridRect(rect(0, 0, 3, 2));
    source_.cells->copyToPasteboardPlainTextOnly(&pasteboard_, false);
    EXPECT_TRUE(pasteboard_.items.count(VXTarsinTableCellArrayPasteboardType));
    EXPECT_TRUE(pasteboard_.items.count(VXTarsinRichTextPasteboardType));
    // Tabs stand between the cells of a row, and a newline ends each row, the last one included.
    EXPECT_EQ(*pasteboard_.plainString(), QStringLiteral("sa0\tsb0\tsc0\nsa1\tsb1\tsc1\n"));

    target_.cells->selectGridRect(rect(0, 0, 3, 3));
    EXPECT_TRUE(target_.cells->pasteFromPasteboard(&pasteboard_));
    EXPECT_EQ(target_.textAt(0, 0), QStringLiteral("sa0"));
    EXPECT_EQ(target_.textAt(2, 1), QStringLiteral("sc1"));
    EXPECT_EQ(target_.textAt(0, 2), QStringLiteral("ta2"));   // beyond the array

    // Into one cell: only that cell changes.
    open(target_, 3, 3, "t");
    // A selection smaller than the array takes the array from its top left corner, so "sa0" lands
    // in the middle cell and the neighbours keep their texts.
    target_.cells->selectGridRect(rect(1, 1, 1, 1));
    EXPECT_TRUE(target_.cells->pasteFromPasteboard(&pasteboard_));
    EXPECT_EQ(target_.textAt(1, 1), QStringLiteral("sa0"));
    EXPECT_EQ(target_.textAt(2, 1), QStringLiteral("tc1"));
    EXPECT_EQ(target_.textAt(1, 2), QStringLiteral("tb2"));
}

TEST_F(TableCellPasteTest, MergedCellsCountAsOneAndThePasteIsOneUndoableChange)
{
    // Source row 0: one cell over two columns, then one; row 1: two cells.
    open(source_, tabletest::makeTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle()), {40, 40, 40},
                                      {{{20}, {{rect(0, 0, 2, 1), "wide"}, {rect(2, 0, 1, 1), "c"}}},
                                       {{20}, {{rect(0, 0, 1, 1), "d"}, {rect(1, 0, 1, 1), "e"}, {rect(2, 0, 1, 1), "f"}}}}));
    open(target_, 3, 2, "t");
    source_.cells->selectGridRect(rect(0, 0, 3, 2));
    source_.cells->copyToPasteboardPlainTextOnly(&pasteboard_, false);
    // Taken before the paste, so that the undo below can be compared with the whole saved package
    // and not just with cell texts.
    const QByteArray before = documentPackageBytes(target_.model.get());
    target_.cells->selectGridRect(rect(0, 0, 3, 2));
    ASSERT_TRUE(target_.cells->pasteFromPasteboard(&pasteboard_));
    // The merged cell is one entry of its row. Row 0 therefore brings two entries for three target
    // cells: "wide" goes to column 0, "c" to column 1, and column 2 keeps "tc0". Row 1 brings
    // three entries, so "f" reaches column 2.
    EXPECT_EQ(target_.textAt(0, 0), QStringLiteral("wide"));
    EXPECT_EQ(target_.textAt(1, 0), QStringLiteral("c"));
    EXPECT_EQ(target_.textAt(2, 0), QStringLiteral("tc0"));
    EXPECT_EQ(target_.textAt(2, 1), QStringLiteral("f"));
    // Groups still open are closed first, so that a single undo takes back the complete paste.
    target_.model->undoManager()->closeAllOpenGroups();
    target_.model->undoManager()->undo();
    // Nothing is left to undo after one step, which shows that the paste of several cells was
    // registered as one change.
    EXPECT_FALSE(target_.model->undoManager()->undoManager()->canUndo());
    EXPECT_EQ(documentPackageBytes(target_.model.get()), before);
}

TEST_F(TableCellPasteTest, TrackedTextTravelsAsItStandsInTheArrayAndAcceptedAsText)
{
    open(source_, 2, 1, "s");
    // With an author set, clear marks the text as deleted and leaves it in the cell. The target's
    // owner gets no author.
    source_.owner.author = changestest::author(QStringLiteral("Rahel"));
    // "sa0" becomes a tracked deletion.
    source_.cells->selectGridRect(rect(0, 0, 1, 1));
    source_.cells->clear();
    source_.cells->selectGridRect(rect(0, 0, 2, 1));
    source_.cells->copyToPasteboardPlainTextOnly(&pasteboard_, false);
    // The plain text leaves out the deleted "sa0", but its cell still counts, hence the leading
    // tab.
    EXPECT_EQ(*pasteboard_.plainString(), QStringLiteral("\tsb0\n"));

    open(target_, 2, 1, "t");
    target_.cells->selectGridRect(rect(0, 0, 2, 1));
    ASSERT_TRUE(target_.cells->pasteFromPasteboard(&pasteboard_));
    // Kept in a local reference because first points into this table.
    const pf::Ref<VXEditableTable> table = target_.table();
    const pf::AttributedString* first = table->cellAtGridPoint({0, 0})->contents();
    // The cell array carries the deleted text along with its mark: the string is still complete,
    // and the deletion attribute sits on its first character.
    EXPECT_EQ(first->string(), QStringLiteral("sa0") + eotString());
    EXPECT_TRUE(first->attributeAtIndex(kCharacterDeletionKey, 0, nullptr));
}

TEST_F(TableCellPasteTest, PlainTextIsBrokenIntoRowsAndCells)
{
    open(target_, 2, 2, "t");
    // Plain text is the sole type held here, so the paste has to split it itself: tabs separate
    // cells and newlines separate rows. The last row counts although no newline ends it.
    pasteboard_.addStringForType(QStringLiteral("one\ttwo\nthree\tfour"), VXPlainStringPasteboardType);
    target_.cells->selectGridRect(rect(0, 0, 2, 2));
    ASSERT_TRUE(target_.cells->pasteFromPasteboard(&pasteboard_));
    EXPECT_EQ(target_.textAt(0, 0), QStringLiteral("one"));
    EXPECT_EQ(target_.textAt(1, 0), QStringLiteral("two"));
    EXPECT_EQ(target_.textAt(0, 1), QStringLiteral("three"));
    EXPECT_EQ(target_.textAt(1, 1), QStringLiteral("four"));
}

TEST_F(TableCellPasteTest, TheObjectIsCopiedAsTheTableItself)
{
    open(source_, 2, 2, "s");
    // No cells are selected beforehand: the object editor copies the whole table, under a type of
    // its own and without the rich text that a copy of cells adds. The plain text has the same
    // form in both.
    source_.object->copyToPasteboardPlainTextOnly(&pasteboard_, false);
    EXPECT_TRUE(pasteboard_.items.count(VXTarsinTableObjectPasteboardType));
    EXPECT_FALSE(pasteboard_.items.count(VXTarsinRichTextPasteboardType));
    EXPECT_EQ(*pasteboard_.plainString(), QStringLiteral("sa0\tsb0\nsa1\tsb1\n"));
}

TEST_F(TableCellPasteTest, AHostilePasteboardIsRefusedAndChangesNothing)
{
    open(target_, 2, 2, "t");
    target_.cells->selectGridRect(rect(0, 0, 2, 2));
    // Taken once for all cases, so a change left by one of them would also show in those after it.
    const QByteArray before = documentPackageBytes(target_.model.get());
    // Writes a root object with the real archiver, giving well-formed data in which just the kind
    // or the content of the root is not what a cell array needs.
    const auto textArchive = [](const pf::Ref<pf::Object>& root) {
        return VXXMLArchiver::archivedFileWrapperDataWithRootObject<VXTarsinXMLArchiver>(root.get());
    };
    const std::vector<std::pair<const char*, QByteArray>> bad = {
        {"not an archive", QByteArray("<?xml version='1.0'?><garbage")},
        {"empty", QByteArray()},
        {"random bytes", QByteArray::fromHex("000102ff20504b030420")},
        {"a dictionary", textArchive(pf::Dictionary::withStringKeys({{"k", pf::str(QStringLiteral("v"))}}))},
        {"no rows", textArchive(pf::MutableArray::create())},
        {"rows of strings", textArchive(pf::Array::withObjects({pf::str(QStringLiteral("x"))}))},
    };
    for (const auto& [name, data] : bad) {
        // Names the case in a failure message, since the cases share the same expectations.
        SCOPED_TRACE(name);
        // Leaves the bad item as the sole content, so no other type can make the paste succeed.
        pasteboard_.clear();
        pasteboard_.addDataForType(data, VXTarsinTableCellArrayPasteboardType);
        EXPECT_FALSE(target_.cells->pasteFromPasteboard(&pasteboard_));
        EXPECT_EQ(documentPackageBytes(target_.model.get()), before);
    }
    // Texts that are no cells (no end-of-text character) are no row array.
    auto rows = pf::Array::withObjects({pf::Array::withObjects({pf::AttributedString::create(QStringLiteral("x"))})});
    // Hands the rows straight to the step after decoding, so the check on the cell texts is
    // reached without a pasteboard.
    EXPECT_FALSE(target_.cells->pasteRowArrayIntoSelection(rows.get()));
    pasteboard_.clear();
    // An empty pasteboard offers no type at all, and the paste reports false.
    EXPECT_FALSE(target_.cells->pasteFromPasteboard(&pasteboard_));
    EXPECT_EQ(documentPackageBytes(target_.model.get()), before);
}

TEST_F(TableCellPasteTest, ANoteInACellCrossesToTheOtherDocument)
{
    // Three characters: the letter, the note's placeholder and the end-of-text character. The note
    // hangs on the placeholder at index 1, which is where the pasted cell is read below.
    auto withNote = pf::MutableAttributedString::create(QStringLiteral("n") + QChar(VXNoteCharacter) + eotString());
    withNote->addAttributeValueRange(
        kInlineNoteKey, VXNote::initWithTextStreamRuntimeID(structurestest::paragraphText("Cell note").get(), nullptr, 0),
        pf::makeRange(1, 1));
    open(source_, tabletest::makeTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle()), {40, 40},
                                      {{{20}, {{rect(0, 0, 1, 1), "", withNote}, {rect(1, 0, 1, 1), "plain"}}}}));
    open(target_, 2, 1, "t");
    source_.cells->selectGridRect(rect(0, 0, 2, 1));
    source_.cells->copyToPasteboardPlainTextOnly(&pasteboard_, false);
    target_.cells->selectGridRect(rect(0, 0, 2, 1));
    ASSERT_TRUE(target_.cells->pasteFromPasteboard(&pasteboard_));
    const pf::Ref<VXEditableTable> table = target_.table();
    const pf::AttributedString* pasted = table->cellAtGridPoint({0, 0})->contents();
    // Checked as an assertion because the next line reads index 1.
    ASSERT_EQ(pasted->length(), 3u);
    auto* note = pf::as<VXNote>(pasted->attributeAtIndex(kInlineNoteKey, 1, nullptr));
    ASSERT_TRUE(note);
    // Compares the first nine characters, the length of "Cell note", and leaves open what follows
    // them in the note's text.
    EXPECT_EQ(note->text()->string().left(9), QStringLiteral("Cell note"));
    EXPECT_EQ(target_.textAt(1, 0), QStringLiteral("plain"));
}

TEST_F(TableCellPasteTest, CopiedAttributesReachEverySelectedCell)
{
    const QString size = allCharacterOverrideKeys()[1];
    open(source_, 2, 1, "s");
    source_.cells->selectGridRect(rect(0, 0, 1, 1));
    source_.cells->setCurrentCharacterAttributeValue(size, pf::Number::withLongLong(21));
    source_.cells->copyCharacterAttributesToPasteboard(&pasteboard_);
    // Copying attributes puts down a single item, with no text beside it, so the paste below can
    // change formatting but has no texts to insert.
    ASSERT_EQ(pasteboard_.items.size(), 1u);

    open(target_, 2, 2, "t");
    const QByteArray before = documentPackageBytes(target_.model.get());
    // Selects the upper row alone. Both its cells must get the value copied from one source cell,
    // and the row below serves as the check that nothing outside the selection is touched.
    target_.cells->selectGridRect(rect(0, 0, 2, 1));
    ASSERT_TRUE(target_.cells->pasteFromPasteboard(&pasteboard_));
    const pf::Ref<VXEditableTable> table = target_.table();
    // Compared by value with isEqual, because the number in the target need not be the same object
    // as the one made here.
    for (int64_t x = 0; x < 2; ++x)
        EXPECT_TRUE(table->cellAtGridPoint({x, 0})->contents()->attributeAtIndex(size, 0, nullptr)->isEqual(
            pf::Number::withLongLong(21).get()));
    EXPECT_FALSE(table->cellAtGridPoint({0, 1})->contents()->attributeAtIndex(size, 0, nullptr));
    target_.model->undoManager()->closeAllOpenGroups();
    target_.model->undoManager()->undo();
    EXPECT_EQ(documentPackageBytes(target_.model.get()), before);

    // Paragraph attributes travel the same way; bad data is refused.
    source_.cells->copyParagraphAttributesToPasteboard(&pasteboard_);
    EXPECT_TRUE(pasteboard_.items.count(VXTableParagraphAttributesPasteboardType));
    open(target_, 2, 2, "t");
    target_.cells->selectGridRect(rect(0, 0, 2, 1));
    ASSERT_TRUE(target_.cells->pasteFromPasteboard(&pasteboard_));
    // The state after the good paste is the new baseline: refused data must leave even the
    // attributes just pasted as they are.
    const QByteArray pasted = documentPackageBytes(target_.model.get());
    pasteboard_.clear();
    pasteboard_.addDataForType(QByteArray("garbage"), VXTableCharacterAttributesPasteboardType);
    EXPECT_FALSE(target_.cells->pasteFromPasteboard(&pasteboard_));
    EXPECT_EQ(documentPackageBytes(target_.model.get()), pasted);
}
