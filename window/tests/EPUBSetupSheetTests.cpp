// The EPUB setup sheet: what its rows read, the include boxes, reordering
// the reading order (and the drops that would move nothing), and the
// document's export through it: Export writes a book in the order and with
// the cover chosen, Save keeps the setup without a book, Cancel changes
// nothing.

#include "window/tests/DocumentTestSupport.h"

#include "window/exports/VXEPUBSetupSheetController.h"

#include "ui/controls/images/VXImageFileReading.h"
#include "ui/controls/views/VXImageView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "model/attributes/values/VXEPUBSetup.h"
#include "model/attributes/values/VXImageData.h"

#include "pf/ui/Pasteboard.h"
#include "pf/ui/TextField.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

namespace {

using doctest::DocumentTest;
using Element = VXPXSpineElement;

pf::Ref<VXImageData> redPicture()
{
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return VXImageDataFromBytes(png, QStringLiteral("cover.png"), nullptr);
}

pf::Ref<VXEPUBSetup> setupOf(std::vector<pf::Ref<Element>> elements)
{
    auto setup = pf::make<VXEPUBSetup>();
    setup->spine = VXPXSpine::spineWithElements(std::move(elements));
    return setup;
}

std::vector<QString> identities(const VXPXSpine* spine)
{
    std::vector<QString> found;
    for (const auto& element : spine->elements())
        found.push_back(element->type() == Element::PageRange ? element->identification()
                                                               : Element::spineElementTypeToString(element->type()));
    return found;
}

// The files a zip holds and one of them, as unzip reads them.
QByteArray unzip(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("unzip"), arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// The spine's itemrefs of the book's package file, in order: the files
// each names.
QStringList spineFilesOfBook(const QString& book)
{
    QString opf;
    for (const QString& name : QString::fromUtf8(unzip({QStringLiteral("-Z1"), book})).split(QLatin1Char('\n')))
        if (name.endsWith(QLatin1String(".opf")))
            opf = name;
    const QString package = QString::fromUtf8(unzip({QStringLiteral("-p"), book, opf}));
    QMap<QString, QString> hrefs;
    QRegularExpression item(QStringLiteral("<item\\b[^>]*>"));
    for (auto it = item.globalMatch(package); it.hasNext();) {
        const QString tag = it.next().captured(0);
        const QString id = QRegularExpression(QStringLiteral("\\bid=[\"']([^\"']*)")).match(tag).captured(1);
        hrefs[id] = QRegularExpression(QStringLiteral("\\bhref=[\"']([^\"']*)")).match(tag).captured(1);
    }
    QStringList files;
    QRegularExpression itemref(QStringLiteral("<itemref\\b[^>]*\\bidref=[\"']([^\"']*)"));
    for (auto it = itemref.globalMatch(package); it.hasNext();)
        files << hrefs.value(it.next().captured(1));
    return files;
}

TEST(EPUBSetupSheet, RowsReadTheirPartsAndTheCoverRowNeedsAPicture)
{
    VXEPUBSetupSheetController sheet;
    sheet.setEpubSetup(setupOf({Element::coverElement(), Element::tocElement(),
                                Element::pageRangeElement("AT-1", 0, "It was a dark night"),
                                Element::endnotesUnit("NS-1", "Footnotes")})
                           .get());
    EXPECT_EQ(sheet.captionOfSpineRow(0), QStringLiteral("Cover Page (Cover Image not set)"));
    EXPECT_FALSE(sheet.spineRowIsEditable(0));
    EXPECT_EQ(sheet.captionOfSpineRow(1), QStringLiteral("Table of Contents"));
    EXPECT_EQ(sheet.captionOfSpineRow(2), QStringLiteral("Unit: It was a dark night"));
    EXPECT_EQ(sheet.captionOfSpineRow(3), QStringLiteral("Endnotes: Footnotes"));
    // A box of a row that cannot be edited changes nothing.
    sheet.spineElementIncludeChanged(0, false);
    EXPECT_TRUE(sheet.epubSetup()->spine->elements()[0]->includeInSpine());

    sheet.coverImageView()->setImageDataNotify(redPicture(), true);
    ASSERT_TRUE(sheet.epubSetup()->coverImage);
    EXPECT_EQ(sheet.captionOfSpineRow(0), QStringLiteral("Cover Page"));
    EXPECT_TRUE(sheet.spineRowIsEditable(0));
    sheet.spineElementIncludeChanged(2, false);
    EXPECT_FALSE(sheet.epubSetup()->spine->elements()[2]->includeInSpine());
    EXPECT_TRUE(sheet.epubSetup()->spine->elements()[3]->includeInSpine());
}

TEST(EPUBSetupSheet, DroppedRowsMoveBeforeTheTargetAndADropBesideThemselvesIsRefused)
{
    struct Case {
        VXIndexSet rows;
        uint64_t target;
        bool moves;
        std::vector<QString> order;
    };
    const std::vector<Case> cases = {
        {{0}, 0, false, {"a", "b", "c", "d"}},   // right above itself
        {{0}, 1, false, {"a", "b", "c", "d"}},   // right below itself
        {{0}, 3, true, {"b", "c", "a", "d"}},
        {{3}, 0, true, {"d", "a", "b", "c"}},
        {{0}, 4, true, {"b", "c", "d", "a"}},    // after the last row
        {{1, 2}, 0, true, {"b", "c", "a", "d"}},
        {{0, 2}, 4, true, {"b", "d", "a", "c"}},
    };
    for (const Case& c : cases) {
        VXEPUBSetupSheetController sheet;
        sheet.setEpubSetup(setupOf({Element::pageRangeElement("a", 0, "A"), Element::pageRangeElement("b", 1, "B"),
                                    Element::pageRangeElement("c", 2, "C"), Element::pageRangeElement("d", 3, "D")})
                               .get());
        SCOPED_TRACE(c.target);
        EXPECT_EQ(sheet.moveSpineRowsToIndex(c.rows, c.target), c.moves);
        EXPECT_EQ(identities(sheet.epubSetup()->spine.get()), c.order);
        if (c.moves)
            EXPECT_EQ(sheet.spineTable()->selection().size(), c.rows.size());
    }
    // The table's drop validation refuses the same drops, and a drop onto a
    // row becomes one above it.
    VXEPUBSetupSheetController sheet;
    sheet.setEpubSetup(setupOf({Element::pageRangeElement("a", 0, "A"), Element::pageRangeElement("b", 1, "B"),
                                Element::pageRangeElement("c", 2, "C")})
                           .get());
    pf::ui::MemoryPasteboard board;
    sheet.tableViewWriteToDragPasboardForRowIndexes(*sheet.spineTable(), board, {1});
    EXPECT_EQ(sheet.validateDropPositionWithDragPasteboard({1, 1, 0}, board), VXNewTableViewDropPositionNone);
    EXPECT_EQ(sheet.validateDropPositionWithDragPasteboard({1, 3, 0}, board), VXNewTableViewDropPositionNone);
    EXPECT_EQ(sheet.validateDropPositionWithDragPasteboard({0, 2, 0}, board), (VXNewTableViewDropPosition{0, 1, 0}));
    pf::ui::MemoryPasteboard stranger;
    stranger.setStringForType(QStringLiteral("9"), VXEPUBSetupSheetSpineElementDragType);
    EXPECT_EQ(sheet.validateDropPositionWithDragPasteboard({0, 1, 0}, stranger), VXNewTableViewDropPositionNone);
}

class EPUBSetupExportTest : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(doctest::samplePath(), path(QStringLiteral("Sample.tarsin"))));
        document_ = open(path(QStringLiteral("Sample.tarsin")));
        ASSERT_TRUE(document_);
        VXTarsinDocument::setExportPanelRunner(
            [this](VXTarsinDocument*, const pf::ui::SavePanelOptions&) { return path(QStringLiteral("Book.epub")); });
    }
    void TearDown() override
    {
        VXEPUBSetupSheetController::setRunner(nullptr);
        VXTarsinDocument::setExportPanelRunner(nullptr);
        if (document_)
            document_->close();
    }
    void runSheet(std::function<VXEPUBSetupSheetController::Result(VXEPUBSetupSheetController&)> steps)
    {
        VXEPUBSetupSheetController::setRunner(std::move(steps));
        document_->tarsinExportEPUB();
    }
    pf::Ref<VXTarsinDocument> document_;
};

TEST_F(EPUBSetupExportTest, TheCoverAndOrderChosenReachTheBookAndTheDocumentKeepsThem)
{
    runSheet([](VXEPUBSetupSheetController&) { return VXEPUBSetupSheetController::Export; });
    const QStringList before = spineFilesOfBook(path(QStringLiteral("Book.epub")));
    std::vector<QString> chosen;
    runSheet([&chosen](VXEPUBSetupSheetController& sheet) {
        sheet.coverImageView()->setImageDataNotify(redPicture(), true);
        sheet.titleField()->replaceSelection(QStringLiteral("Marsupial "));
        // The last unit of the text first, just after the cover.
        uint64_t unit = sheet.epubSetup()->spine->elements().size() - 1;
        while (unit > 0 && sheet.epubSetup()->spine->elements()[unit]->type() != Element::PageRange)
            --unit;
        EXPECT_TRUE(sheet.moveSpineRowsToIndex({unit}, 1));
        chosen = identities(sheet.epubSetup()->spine.get());
        return VXEPUBSetupSheetController::Export;
    });
    EXPECT_TRUE(alerts_.alerts.empty());
    const auto* stored = pf::as<VXEPUBSetup>(document_->documentModel()->epubSetup());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->coverImage);
    EXPECT_TRUE(stored->documentTitle.contains(QStringLiteral("Marsupial ")));
    EXPECT_EQ(identities(stored->spine.get()), chosen);
    const QStringList after = spineFilesOfBook(path(QStringLiteral("Book.epub")));
    // The book as it came, then with the cover first and the text's unit
    // before the contents.
    ASSERT_EQ(before.size(), 2) << before.join(' ').toStdString();
    EXPECT_EQ(before.at(0), QStringLiteral("toc.xhtml"));
    EXPECT_TRUE(before.at(1).startsWith(QStringLiteral("content-unit")));
    ASSERT_EQ(after.size(), 3) << after.join(' ').toStdString();
    EXPECT_EQ(after.at(0), QStringLiteral("cover-page.xhtml"));
    EXPECT_TRUE(after.at(1).startsWith(QStringLiteral("content-unit")));
    EXPECT_EQ(after.at(2), QStringLiteral("toc.xhtml"));
}

TEST_F(EPUBSetupExportTest, SaveKeepsTheSetupWithoutABookAndCancelChangesNothing)
{
    runSheet([](VXEPUBSetupSheetController& sheet) {
        sheet.authorField()->setStringValue(QStringLiteral("A. Wombat"));
        return VXEPUBSetupSheetController::Cancel;
    });
    EXPECT_FALSE(document_->documentModel()->epubSetup());
    EXPECT_FALSE(document_->isDocumentEdited());
    runSheet([](VXEPUBSetupSheetController& sheet) {
        sheet.authorField()->setStringValue(QStringLiteral("A. Wombat"));
        return VXEPUBSetupSheetController::Save;
    });
    const auto* stored = pf::as<VXEPUBSetup>(document_->documentModel()->epubSetup());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->author, QStringLiteral("A. Wombat"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Book.epub"))));
    EXPECT_TRUE(document_->isDocumentEdited());
}

} // namespace
