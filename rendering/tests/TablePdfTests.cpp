// A flowed table drawn into a PDF: pdftotext reads each row's cells off the
// page that planned them, and the header row again at the top of every
// later page the table reaches; qpdf finds the file sound.

#include "layout/testing/TableFlowTestSupport.h"

#include "rendering/page/VXRenderedPageImp.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

using namespace tableflowtest;

namespace {

QStringList wordsOfPdfPage(const QString& pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                QString::number(page), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput())
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

class TablePdf : public TableFlowTest {
protected:
    VXServiceScope<VXRenderedPageMaking> maker_{&VXRenderedPageMaker::shared()};
};

TEST_F(TablePdf, eachPageShowsItsRowsAndTheRepeatedHeaderRow)
{
    const TableSpec spec{.rows = 60, .headerRows = 1};
    auto text = makeTextWithTable(spec);
    auto pages = flow(text.get());
    ASSERT_GE(pages->count(), 2u);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.pdf"));
    {
        auto pdf = pf::GraphicsContext::createPDF(path, pagetest::kA4.width, pagetest::kA4.height);
        for (uint64_t i = 0; i < pages->count(); ++i) {
            auto* planned = static_cast<VXPlannedPage*>(pages->objectAtIndex(i));
            pf::Ref<VXRenderedPage> page = planned->makeRenderedPageForLayoutOwner(nullptr, nullptr);
            auto* rendered = dynamic_cast<VXRenderedPageImp*>(page.get());
            ASSERT_TRUE(rendered);
            rendered->renderInRectContextRenderOptionsRenderingDelegate(pf::Rect{{0, 0}, rendered->bounds().size},
                                                                        pdf.get(), 0x5, nullptr);
            pdf->endPage();
        }
        ASSERT_TRUE(pdf->finish());
    }
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    check.waitForFinished(30000);
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

    // What each page should read: the header row first on a later page,
    // then the page's own rows, in order.
    std::map<uint64_t, QStringList> expected;
    for (uint64_t p = 0; p < pages->count(); ++p)
        for (VXLineStrike* line : linesOfPage(pages.get(), p)) {
            auto* table = dynamic_cast<VXTableLineStrike*>(line);
            if (!table)
                continue;
            const uint64_t row = table->logicalOffset() - 7;
            if (table->renderedTable()->drawsRepeatingHeader() && table->renderedTable()->repeatingHeaderRendering())
                expected[p] << cellName(0, 0) << cellName(0, 1);
            expected[p] << cellName(row, 0) << cellName(row, 1);
        }
    ASSERT_GE(expected.size(), 2u);
    for (const auto& [page, words] : expected) {
        QStringList read;
        for (const QString& word : wordsOfPdfPage(path, int(page + 1)))
            if (word.startsWith(QLatin1Char('r')))
                read << word;
        EXPECT_EQ(read, words) << "page " << page;
    }
    // The header row stands once on the first page and again atop the next.
    EXPECT_EQ(expected.begin()->second.count(cellName(0, 0)), 1);
    const QStringList& second = std::next(expected.begin())->second;
    ASSERT_GE(second.size(), 4);
    EXPECT_EQ(second.mid(0, 2), QStringList({cellName(0, 0), cellName(0, 1)}));
    EXPECT_NE(second.at(2), cellName(0, 0));
}
