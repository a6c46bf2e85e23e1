// The committed sample drawn into a PDF while its lines are kept frozen out
// of use (each made again as its page is drawn, and frozen again soon
// after) gives the very file drawn with no line ever frozen: every page,
// glyph, position and text the same, but for the creation date.

#include "preview/tests/PreviewTestSupport.h"

#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "strikes/lines/VXContainerStrike.h"

#include "pf/GraphicsContext.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The sample's PDF under the limits of lines kept in use; its creation date
// blanked.
QByteArray samplePdfUnderLimits(VXContainerStrike::ThawedLimits limits, const QString& path)
{
    const VXContainerStrike::ThawedLimits before = VXContainerStrike::thawedLimits();
    VXContainerStrike::setThawedLimits(limits);
    QByteArray bytes;
    {
        auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(sampleDocumentPath(),
                                                                             VXTarsinZippedDocumentDocumentType);
        if (loader->hasDocument()) {
            const pf::Size size = loader->firstPageSize();
            auto context = pf::GraphicsContext::createPDF(path, size.width, size.height);
            loader->renderDocumentToPDFContext(context.get(), false);
            if (context->finish())
                bytes = fileContents(path);
        }
    }
    VXContainerStrike::setThawedLimits(before);
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+'-]*\\)"));
    return QString::fromLatin1(bytes).replace(date, QStringLiteral("/CreationDate ()")).toLatin1();
}

TEST(FrozenLinesPdf, TheSampleDrawnWithItsLinesFrozenIsTheFileOfLinesNeverFrozen)
{
    QTemporaryDir folder;
    constexpr size_t kAll = std::numeric_limits<size_t>::max();
    const QByteArray never = samplePdfUnderLimits({kAll, kAll}, folder.filePath(QStringLiteral("never.pdf")));
    ASSERT_FALSE(never.isEmpty());
    ASSERT_TRUE(never.contains("/CreationDate ()"));
    const uint64_t thawsBefore = VXContainerStrike::thawCount();
    const QByteArray frozen = samplePdfUnderLimits({4, 4}, folder.filePath(QStringLiteral("frozen.pdf")));
    EXPECT_GT(VXContainerStrike::thawCount(), thawsBefore + 50) << "the lines were not frozen and made again";
    EXPECT_EQ(frozen.size(), never.size());
    EXPECT_TRUE(frozen == never) << "the PDFs differ";
}

} // namespace
