// The road of an edited table: the editor changes a table of a document,
// the document is saved, the preview program lays it out and draws it, and
// pdftotext finds each cell's text inside the rectangle the grid gives the
// cell, the header repeated on the page the table runs on to.
#include "table-editing/editor/VXTableEditorImp.h"

#include "table-editing/grid/VXEditableTable.h"
#include "table-editing/tests/TableEditingTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "document/package/VXDocumentPackage.h"
#include "structures/tables/VXTableGrid.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Error.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tabletest::rect;

namespace {

struct DrawnWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};

std::vector<DrawnWord> drawnWordsOfPage(const QString& pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<DrawnWord> words;
    for (auto it = word.globalMatch(QString::fromUtf8(process.readAllStandardOutput())); it.hasNext();) {
        auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

const DrawnWord* findWord(const std::vector<DrawnWord>& words, const QString& text)
{
    for (const DrawnWord& word : words)
        if (word.text == text)
            return &word;
    return nullptr;
}

bool drawWithPreviewProgram(const QString& document, const QString& pdf)
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                            QStringLiteral("/../preview/tarsin-preview");
    QProcess process;
    process.start(program, {document, pdf});
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class RoadOwner : public VXTableEditorImpOwner, public VXTrackChangesInfoProvider {
public:
    VXChangeAuthor* changeAuthor() override { return nullptr; }
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTableEditor(VXTableEditorImp*) override { return this; }
    void willPerformEditForTableEditor(VXTableEditorImp*) override {}
    void adjustStatusForTableEditor(VXTableEditorImp*) override {}
    pf::Range deleteTableForTableEditor(VXTableEditorImp*) override { return {}; }
    bool editingEnabledForTableEditor(VXTableEditorImp*) override { return true; }
    double relativeTablePositionForTableEditor(VXTableEditorImp*) override { return 0; }
    void setRelativeTablePositionForTableEditor(double, VXTableEditorImp*) override {}
};

class TableRoadTest : public TableDocumentTest {};

} // namespace

TEST_F(TableRoadTest, EditedCellsAreDrawnInsideTheirGridRectanglesOnEveryPage)
{
    // One header row that repeats, then enough body rows to run over a page.
    // Rows taller than their text, so that layout keeps the grid's heights.
    constexpr int kRows = 30;
    std::vector<tabletest::GroupSpecification> rows;
    for (int y = 0; y < kRows; ++y)
        rows.push_back({{40},
                        {{rect(0, 0, 1, 1), y ? QStringLiteral("x%1").arg(y) : QStringLiteral("Hx")},
                         {rect(1, 0, 1, 1), y ? QStringLiteral("y%1").arg(y) : QStringLiteral("Hy")}}});
    pf::Ref<VXNewTableDefinition> definition = tabletest::makeDefinition(VXTableStyle::defaultTableStyle(), 1);
    definition->setRepeatingHeaderMode(VXNewTableRepeatingHeaderMode::all());
    const VXTableRowGroupArray groups = tabletest::makeTable(definition, {50, 50}, rows);
    const QString lead = QStringLiteral("Lead\r");
    const QString plain = lead + QString(qsizetype(groups.size()), QChar(VXTableRowGroupCharacter)) + QStringLiteral("Tail");
    pf::Ref<pf::MutableAttributedString> text =
        structurestest::textModelMainText(plain, delegate_.getDefaultStyleSet().get())->mutableCopy();
    for (size_t row = 0; row < groups.size(); ++row)
        text->addAttributeValueRange(kInlineTableRowGroupKey, groups[row], pf::makeRange(uint64_t(lead.size()) + row, 1));
    pf::Ref<VXTarsinDocumentModel> model = VXTarsinDocumentModel::initWithText(text.get());
    model->setOwner(&owner_);

    // The edits: a column added after the first and filled, its width set,
    // two body cells of the first column merged.
    RoadOwner owner;
    auto editor = VXTableEditorImp::initWithOwnerObjectMode(&owner, false);
    editor->setModelFocusedSectionHint(
        VXNewTableEditorAdapter::initWithDocumentModelTableRange(
            model.get(), VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                             VXDocumentPart::mainColumnPart(),
                             VXTextLocationRangeMake(VXTextLocationMakePlain(uint64_t(lead.size())), groups.size()))
                             .get()),
        0);
    editor->selectGridRect(rect(0, 0, 1, 1));
    editor->performTableCommand(VXTableCommandAddColumnAfter);
    editor->selectGridRect(rect(1, 0, 1, 1));
    editor->setTableSelectionPointWidth(120, false);
    editor->modifySelectedCellsContents([](VXString* cell) {
        cell->skankyGetMutableAttributedString()->replaceCharactersInRangeWithString(pf::makeRange(0, 0), QStringLiteral("Hnew"));
    });
    editor->selectGridRect(rect(0, 3, 1, 2));
    editor->performTableCommand(VXTableCommandMergeCells);
    pf::Ref<VXEditableTable> table = editor->adapter()->editableTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->gridSize().width, 3);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tables.tarsin"));
    const QString pdf = dir.filePath(QStringLiteral("tables.pdf"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXWriteDocumentPackageToPath(model->documentDictionaryClearTemplateInfo(nullptr, false).get(), path, false, &error));
    ASSERT_TRUE(drawWithPreviewProgram(path, pdf));

    // The grid's rectangles, placed on the page by the header cell's word:
    // every text stands at the same inset in its cell. The grid counts y
    // upwards from the table's bottom; the page downwards.
    const std::vector<DrawnWord> first = drawnWordsOfPage(pdf, 1);
    const DrawnWord* anchor = findWord(first, QStringLiteral("Hx"));
    ASSERT_TRUE(anchor);
    const pf::Rect anchorCell = table->grid()->rectFromGridRect(rect(0, 0, 1, 1));
    const double anchorTop = anchorCell.origin.y + anchorCell.size.height;
    int checked = 0;
    for (VXNewTableCell* cell : table->cellsInGridRect(rect(0, 0, 3, table->gridSize().height))) {
        QString shown = cell->contents()->string();
        shown.chop(1);
        shown = shown.section(QLatin1Char('\r'), 0, 0);
        const DrawnWord* word = shown.isEmpty() ? nullptr : findWord(first, shown);
        if (!word)
            continue;   // on a later page, or empty
        const pf::Rect r = table->grid()->rectFromGridRect(cell->gridRect());
        SCOPED_TRACE(shown.toStdString());
        const double left = anchor->xMin + (r.origin.x - anchorCell.origin.x);
        const double top = anchor->yMin + (anchorTop - (r.origin.y + r.size.height));
        EXPECT_NEAR(word->xMin, left, 0.5);
        EXPECT_LE(word->xMax, left + r.size.width);
        EXPECT_NEAR(word->yMin, top, 1);
        EXPECT_LE(word->yMax, top + r.size.height);
        ++checked;
    }
    EXPECT_GT(checked, 10);
    EXPECT_TRUE(findWord(first, QStringLiteral("Hnew")));
    // The merged cell holds both texts, the second below the first.
    EXPECT_TRUE(findWord(first, QStringLiteral("x3")));
    EXPECT_TRUE(findWord(first, QStringLiteral("x4")));

    // The table runs on to the next page under its repeated header, edited
    // column included.
    const std::vector<DrawnWord> second = drawnWordsOfPage(pdf, 2);
    const DrawnWord* repeated = findWord(second, QStringLiteral("Hx"));
    ASSERT_TRUE(repeated);
    EXPECT_TRUE(findWord(second, QStringLiteral("Hnew")));
    int bodyWords = 0;
    for (const DrawnWord& word : second)
        if (word.text.startsWith(u'x') && !findWord(first, word.text)) {
            EXPECT_LT(repeated->yMax, word.yMin) << word.text.toStdString();
            ++bodyWords;
        }
    EXPECT_GT(bodyWords, 0);
}
