/*
 * Registers, once per process, the services the tests need to lay out and draw documents, and
 * opens a package into a flowed model with a headless view on it. Two helpers run other programs:
 * one has the preview program turn a document into a PDF, the other has pdftotext list a page's
 * words with their boxes. A test can thus save a package, draw it, and look for its words in the
 * PDF.
 */
#include "text-editing/tests/EditingTestSupport.h"
#include "text-editing/testing/PackageOpening.h"

#include "layout/engine/VXTarsinLayoutServices.h"
#include "structures/objects/VXImageCodecImp.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "strikes/images/VXImageRendererImp.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace editingtest {

void prepareEditingProgram()
{
    // The initialiser of a function-local static runs on the first call only, so later calls
    // register nothing a second time.
    static const bool prepared = [] {
        sampleDocumentPrepareProgram();
        VXTarsinLayoutServices::install();
        VXImageCodecImp::registerShared();
        VXImageRendererImp::registerAsConcreteRenderer();
        VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
        VXPlacedRenderingMaker::installShared();
        VXRenderedPageMaker::installShared();
        return true;
    }();
    (void)prepared;
}

QString sourcePath(const QString& relativePath)
{
    return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QLatin1Char('/') + relativePath;
}

QString committedSamplePath() { return sourcePath(QStringLiteral("extensions/sample/tests/PlainSample.tarsin")); }

OpenedDocument openAndFlow(const QString& path)
{
    prepareEditingProgram();
    OpenedDocument opened;
    opened.owner = std::make_unique<SampleDocumentOwner>();
    opened.model = editingtest::openPackageAndFlow(path, opened.owner.get());
    // When the package does not open, both model and documentView stay null, so a caller has to
    // check model before using either.
    if (opened.model)
        opened.documentView = std::make_unique<HeadlessDocumentView>(opened.model.get());
    return opened;
}

std::vector<PdfWord> pdfWordsOfPage(const QString& pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                QStringLiteral("-l"), QString::number(page), pdf,
                                                QStringLiteral("-")});
    // If pdftotext cannot be started there is no output to read, and the answer is an empty list.
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        QString text = m.captured(5);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"));
        words.push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

bool drawWithPreviewProgram(const QString& document, const QString& pdf)
{
    // On Linux /proc/self/exe links to the running test program; a test in /b/tests gives
    // /b/tests/../preview/tarsin-preview.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                            QStringLiteral("/../preview/tarsin-preview");
    QProcess process;
    process.start(program, {document, pdf});
    if (!process.waitForFinished(120000))
        return false;
    // After a crash the exit code means nothing, so the exit status is checked as well.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace editingtest
