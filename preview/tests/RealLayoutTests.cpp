// The committed sample read by the loader and laid out on the real layout
// the loader installs: its main text flows whole, in order, into pages. Old
// documents with page models, under the services the loader installs.

#include "preview/tests/PreviewTestSupport.h"

#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"

#include "document/flow/VXPlannedPage.h"
#include "document/legacy/VXOldBinaryDocument.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/testing/OldTextModelFixtures.h"
#include "layout/engine/VXTarsinFlowLayout.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/textmodel/VXTextModel.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/GraphicsContext.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LoaderWithRealLayout, FlowsTheSampleIntoPagesHoldingItsWholeText)
{
    ASSERT_EQ(VXFlowLayout::shared(), VXTarsinFlowLayout::sharedInstance());
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(sampleDocumentPath(),
                                                                         VXTarsinZippedDocumentDocumentType);
    ASSERT_TRUE(loader->hasDocument());
    pf::Array* pages = loader->plannedPages();
    ASSERT_GT(pages->count(), 0u);
    EXPECT_EQ(loader->lastFlowPageCount(), pages->count());
    uint64_t offset = 0;
    for (uint64_t i = 0; i < pages->count(); ++i) {
        auto* page = static_cast<VXPlannedPage*>(pages->objectAtIndex(i));
        EXPECT_EQ(page->logicalOffset(), offset) << "page " << i;
        offset += page->logicalLength();
    }
    EXPECT_EQ(offset, loader->textModel()->text()->length());
}

// The number of each heading of the committed sample as pdftotext reads
// it, in the contents on the first page and at the heading itself: the
// Hebrew section's number reads the same in its right-to-left heading as in
// the left-to-right contents ("2.1"), its digits in their own order.
TEST(LoaderWithRealLayout, AHeadingShowsTheNumberOfItsContentsEntry)
{
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(sampleDocumentPath(),
                                                                         VXTarsinZippedDocumentDocumentType);
    ASSERT_TRUE(loader->hasDocument());
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sample.pdf"));
    {
        const pf::Size size = loader->firstPageSize();
        auto context = pf::GraphicsContext::createPDF(pdf, size.width, size.height);
        loader->renderDocumentToPDFContext(context.get(), false);
        ASSERT_TRUE(context->finish());
    }
    const auto numberBeside = [&](int page, const QString& title) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                      QString::number(page), pdf, QStringLiteral("-")});
        pdftotext.waitForFinished(30000);
        static const QRegularExpression number(QStringLiteral("\\d+(\\.\\d+)*"));
        for (const QString& line : QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.contains(title))
                return number.match(line).captured(0);
        return QString();
    };
    struct Heading {
        const char* title;
        int page;
        const char* number;
    };
    for (const Heading& heading : {Heading{"A table", 2, "1.1"}, Heading{"עברית", 3, "2"}, Heading{"טבלה", 3, "2.1"}}) {
        SCOPED_TRACE(heading.title);
        EXPECT_EQ(numberBeside(1, QString::fromUtf8(heading.title)).toStdString(), heading.number);
        EXPECT_EQ(numberBeside(heading.page, QString::fromUtf8(heading.title)).toStdString(), heading.number);
    }
}

// A US Letter page model of one column; the second restarts its count at 5.
oldtextmodelfixture::LD realLayoutOldPageModel(int index, bool restartsCount)
{
    using oldtextmodelfixture::LD;
    return LD::object({{"VXPageModel", 1}},
                      {{LD::rect(0, 0, 612, 792)}, {LD::rect(72, 72, 468, 648)}, {LD::scalar('i', index)}, {LD::scalar('c', 0)},
                       {LD::array({LD::object({{"VXColumnModel", 0}}, {{LD::rect(72, 90, 468, 600)}})})},
                       {LD::dictionary({})}, {LD::scalar('c', restartsCount ? 1 : 0)}, {LD::scalar('i', restartsCount ? 5 : 0)}});
}

// Two old pages, the second restarting its numbering. With layout's
// services installed, the document's own conversion lays the old text out
// in them and turns the page break that began the second into a page-style
// break; the loader, which shows old documents in their default page style,
// keeps the page break and flows the two pages numbered on from 1.
TEST(LoaderWithRealLayout, OldDocumentsConvertWithTheBreaksOfTheirOldPagesExceptInThePreview)
{
    using namespace oldtextmodelfixture;
    const QString string = QStringLiteral("First page\fSecond page\u0003");
    const LD oldText = LD::attributed(string, {LD::dictionary({})}, {{uint64_t(string.size()), 0}});
    const LD model = oldTextModel(2, oldText, LD::array({realLayoutOldPageModel(0, false), realLayoutOldPageModel(1, true)}));
    const QByteArray bytes = oldDocumentBytes({}, 2, pf::Size{612, 792}, model);

    pf::Ref<pf::Error> error;
    pf::Ref<pf::MutableDictionary> converted = VXDocumentDictionaryWithOldData(bytes, &error);
    auto* textModel = converted ? pf::as<VXTextModel>(converted->objectForKey(kDocumentTextModelKey)) : nullptr;
    ASSERT_TRUE(textModel) << (error ? text(error->localizedDescription()) : std::string());
    EXPECT_EQ(textModel->text()->string(),
              QStringLiteral("First page") + QChar(VXPageStyleBreakCharacter) + QStringLiteral("Second page\u0003"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old.tarsin"));
    writeFile(path, bytes);
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(path, VXTarsinBinaryDocumentType);
    ASSERT_TRUE(loader->hasDocument());
    EXPECT_EQ(loader->textModel()->text()->string(), string);
    pf::Array* pages = loader->plannedPages();
    ASSERT_EQ(pages->count(), 2u);
    EXPECT_EQ(static_cast<VXPlannedPage*>(pages->objectAtIndex(1))->pageNumberString(), QStringLiteral("2"));
}

} // namespace
