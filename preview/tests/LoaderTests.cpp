// The loader: documents read by the kind of the item, the reasons of those
// that cannot be read, the flows through the tests' layout, and the pages
// drawn into PDF and image contexts.

#include "preview/tests/PreviewTestSupport.h"

#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXByteStringSpotter.h"
#include "preview/loader/VXShownTextCut.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "preview/testing/PreviewTestLayout.h"

#include "foundation/testing/ScopedRegistrations.h"
#include "document/flow/VXPageMap.h"
#include "document/flow/VXPlannedPage.h"
#include "document/legacy/VXOldBinaryDocument.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "preview/variants/VXTextModelFrom19Conversion.h"
#include "document/testing/OldTextModelFixtures.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include "pf/GraphicsContext.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <QProcess>

#include <cairo.h>

#include <gtest/gtest.h>

namespace {

using previewtest::PreviewTestLayout;
using previewtest::PreviewTestLayoutRegistration;
using previewtest::PreviewTestPage;

// A4 is 595.28 by 841.89 points; the whole numbers used here let sizes be compared exactly and
// make pdfinfo print them as "595 x 842".
constexpr pf::Size kA4{595, 842};

// The default type fits the sample document. Tests about the choice of reader pass their own type,
// and nothing here checks that it matches the file.
pf::Ref<VXTarsinDocumentLoaderAndRenderer> load(const QString& path, const QString& uti = VXTarsinZippedDocumentDocumentType)
{
    return VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(path, uti);
}

// Gives text even when there is no error, so it can stand in any failure message, and a check for
// an expected reason fails instead of dereferencing null.
QString loadingErrorText(const VXTarsinDocumentLoaderAndRenderer* loader)
{
    return loader->loadingError() ? loader->loadingError()->localizedDescription() : QStringLiteral("no error");
}

// pdfinfo's "Page    N size: W x H pts" of every page.
QStringList pdfPageSizes(const QString& pdf)
{
    // If pdfinfo cannot be started or prints nothing, the list comes back empty. The callers all
    // expect at least one page, so a missing tool shows up as a failed comparison.
    QProcess info;
    // Without a page range pdfinfo reports only the first page's size. The range ends at 99, so a
    // longer document would be counted short; the longest one measured here has 10 pages.
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("99"), pdf});
    info.waitForFinished(30000);
    QStringList sizes;
    // The space after "Page" keeps out the "Pages:" line, and " size: " keeps out the rotation and
    // box lines. From "Page    1 size: 595 x 842 pts (A4)" the two sections leave "595 x 842",
    // dropping the unit and any paper name after it.
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Page ")) && line.contains(QStringLiteral(" size: ")))
            sizes.append(line.section(QStringLiteral(" size: "), 1).section(QStringLiteral(" pts"), 0, 0).trimmed());
    return sizes;
}

class LoaderTest : public ::testing::Test {
protected:
    // Declared before the registration, which is given its address: members are destroyed in
    // reverse order, so the layout outlives the registration. Tests set its fields before they
    // first ask a loader for pages, since that is when the flow runs.
    PreviewTestLayout layout;
    PreviewTestLayoutRegistration registration{&layout};
    PreviewTestFolder folder;

    // The pages drawn into a new PDF file.
    uint64_t renderPDF(VXTarsinDocumentLoaderAndRenderer* loader, uint64_t pageLimit, const QString& path)
    {
        // The context needs a size before anything is drawn, so the first page gives it. For a
        // document that cannot be read this is the 100 by 100 fallback, and the PDF is still
        // created and finished.
        const pf::Size first = loader->firstPageSize();
        auto context = pf::GraphicsContext::createPDF(path, first.width, first.height);
        // A limit of 0 means every page. The returned number is what the loader says it drew;
        // tests that need proof count the pages in the file as well.
        const uint64_t drawn = loader->renderToPDFContext(context.get(), pageLimit);
        // A non-fatal check, because this helper returns a value and a fatal gtest assertion may
        // only stand in a function returning void.
        EXPECT_TRUE(context->finish());
        return drawn;
    }
};

TEST_F(LoaderTest, ReadsTheSampleAndLaysItOutOnce)
{
    auto loader = load(sampleDocumentPath());
    ASSERT_TRUE(loader->hasDocument()) << text(loadingErrorText(loader.get()));
    EXPECT_FALSE(loader->loadingError());
    // Title and contents, English, Hebrew, Arabic.
    ASSERT_EQ(loader->plannedPages()->count(), 4u);
    EXPECT_EQ(loader->lastFlowPageCount(), 4u);
    EXPECT_EQ(loader->firstPageSize(), kA4);
    EXPECT_TRUE(loader->documentAttributedString()->string().contains(QStringLiteral("This page is written in English.")));
    // Asked again, the pages are the kept ones.
    loader->plannedPages();
    loader->firstPageSize();
    // Four questions about the pages were asked above, counting the repeated ones, and they cost a
    // single flow.
    EXPECT_EQ(layout.flowCount, 1);
    EXPECT_TRUE(layout.lineCacheOldPageCounts.empty()) << "a first flow has no line cache";
}

// Two paths with four types each make eight loads. In half of them the announced type says folder
// where the item is a zip, or the reverse, and each must still give the four pages.
TEST_F(LoaderTest, TheItemDecidesBetweenFolderAndZipNotTheAnnouncedType)
{
    const QString expanded = folder.expandedSample();
    for (const QString& path : {sampleDocumentPath(), expanded})
        for (const QString& uti : {VXTarsinDocumentDocumentType, VXTarsinTemplateDocumentType,
                                   VXTarsinZippedDocumentDocumentType, VXTarsinZippedTemplateDocumentType}) {
            auto loader = load(path, uti);
            EXPECT_EQ(loader->plannedPages()->count(), 4u) << text(path) << " as " << text(uti) << ": "
                                                           << text(loadingErrorText(loader.get()));
        }
}

// The sample is readable under its own type, so the failure can only come from the type handed in:
// any type outside the four package types sends the file to the old binary reader, which refuses
// it.
TEST_F(LoaderTest, OtherTypesAreReadAsOldBinaryDocuments)
{
    for (const QString& uti : {VXTarsinBinaryDocumentType, QStringLiteral("public.data"), QString()}) {
        auto loader = load(sampleDocumentPath(), uti);
        EXPECT_FALSE(loader->hasDocument()) << text(uti);
        EXPECT_TRUE(loadingErrorText(loader.get()).contains(QStringLiteral("not a Tarsin document"))) << text(uti);
    }
}

TEST_F(LoaderTest, WhatCannotBeReadIsNamedWithItsFileAndDrawsNothing)
{
    for (const UnreadableDocument& document : unreadableDocuments(folder)) {
        SCOPED_TRACE(document.what);
        auto loader = load(document.path, VXDocumentTypeIdentifierForPath(document.path));
        EXPECT_FALSE(loader->hasDocument());
        const QString reason = loadingErrorText(loader.get());
        // The reason has the form "path: cause" on a single line, so it can be printed as one
        // message that names its file.
        EXPECT_TRUE(reason.startsWith(document.path + QStringLiteral(": "))) << text(reason);
        EXPECT_TRUE(reason.contains(QString::fromLatin1(document.reason))) << text(reason);
        EXPECT_FALSE(reason.contains(QLatin1Char('\n'))) << text(reason);
        EXPECT_EQ(loader->plannedPages()->count(), 0u);
        // With no pages there is no first page to measure, and the loader answers this fixed size
        // instead of an empty one.
        EXPECT_EQ(loader->firstPageSize(), (pf::Size{100, 100}));
        EXPECT_EQ(renderPDF(loader.get(), 0, folder.path(QStringLiteral("nothing.pdf"))), 0u);
    }
    // The pages were asked for in each round, yet the layout was never called: a loader without a
    // document stops before the flow.
    EXPECT_EQ(layout.flowCount, 0);
}

TEST_F(LoaderTest, ChangedReferencesCauseExactlyOneMoreFlowWhosePagesAreDrawn)
{
    // Has to be set before the pages are first asked for. The first flow then reports changed
    // references, which makes its pages out of date and calls for another flow.
    layout.changeReferencesInFirstFlow = true;
    auto loader = load(sampleDocumentPath());
    pf::Array* pages = loader->plannedPages();
    EXPECT_EQ(layout.flowCount, 2);
    // The second flow reuses the first's lines through its line cache.
    EXPECT_EQ(layout.lineCacheOldPageCounts, std::vector<uint64_t>{4});
    ASSERT_EQ(pages->count(), 4u);
    for (uint64_t i = 0; i < pages->count(); ++i)
        EXPECT_EQ(static_cast<PreviewTestPage*>(pages->objectAtIndex(i))->flow(), 2);
    const QString pdf = folder.path(QStringLiteral("flows.pdf"));
    renderPDF(loader.get(), 0, pdf);
    EXPECT_EQ(layout.flowCount, 2) << "drawing lays nothing out again";
    QProcess toText;
    // The "-" sends the text to standard output. The tests' pages draw their own number, the count
    // and the flow, so the file itself tells which flow was drawn.
    toText.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    toText.waitForFinished(30000);
    const QString shown = QString::fromUtf8(toText.readAllStandardOutput());
    EXPECT_TRUE(shown.contains(QStringLiteral("Page 4 of 4 flow 2"))) << text(shown);
    EXPECT_FALSE(shown.contains(QStringLiteral("flow 1"))) << text(shown);
}

TEST_F(LoaderTest, ThePageLimitCountsDrawnPages)
{
    layout.fixedPageCount = 10;
    auto loader = load(sampleDocumentPath());
    // 0 stands for no limit, and a limit past the end is no error: with ten pages, 25 draws 10.
    // The same loader serves all the rounds, so drawing must not use up its pages.
    const struct {
        uint64_t limit;
        uint64_t drawn;
    } cases[] = {{0, 10}, {1, 1}, {3, 3}, {10, 10}, {25, 10}};
    for (const auto& c : cases) {
        const QString pdf = folder.path(QStringLiteral("limit-%1.pdf").arg(c.limit));
        EXPECT_EQ(renderPDF(loader.get(), c.limit, pdf), c.drawn) << c.limit;
        // The file is counted too, so a wrong return value cannot hide pages that are missing or
        // too many.
        EXPECT_EQ(uint64_t(pdfPageSizes(pdf).size()), c.drawn) << c.limit;
    }
}

TEST_F(LoaderTest, EachPDFPageHasItsOwnSize)
{
    // Three sizes for the sample's four pages: the fourth comes out as A4 again, which is why four
    // sizes are expected below.
    layout.pageSizes = {kA4, pf::Size{842, 595}, pf::Size{300, 200}};
    auto loader = load(sampleDocumentPath());
    const QString pdf = folder.path(QStringLiteral("sizes.pdf"));
    renderPDF(loader.get(), 0, pdf);
    EXPECT_EQ(pdfPageSizes(pdf), (QStringList{QStringLiteral("595 x 842"), QStringLiteral("842 x 595"),
                                              QStringLiteral("300 x 200"), QStringLiteral("595 x 842")}));
    EXPECT_EQ(loader->firstPageSize(), kA4) << "the first page's, whatever the others";
}

TEST_F(LoaderTest, TheThumbnailPageIsDrawnOnWhiteOverWhateverTheContextHeld)
{
    layout.pageSizes = {pf::Size{200, 100}};
    auto loader = load(sampleDocumentPath());
    auto context = pf::GraphicsContext::createImage(300, 300);
    // Opaque red over the whole image, larger than the page, so that the check can tell what the
    // page covered from what it left alone.
    context->setFillColor(1, 0, 0, 1);
    context->fillRect(pf::Rect{pf::Point{0, 0}, pf::Size{300, 300}});
    ASSERT_TRUE(loader->renderToThumbnailContext(context.get()));
    cairo_surface_t* surface = cairo_get_target(context->cairoContext());
    // Cairo may hold back drawing; the surface must be flushed before its memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so the stride steps from row to row, not width times 4.
    const int stride = cairo_image_surface_get_stride(surface);
    const auto pixel = [&](int x, int rowFromTop) {
        // Each pixel is one 32-bit number in the machine's byte order, with alpha in the top byte,
        // then red, green and blue. Opaque red therefore reads 0xFFFF0000 on any machine.
        return *reinterpret_cast<const uint32_t*>(data + rowFromTop * stride + x * 4);
    };
    // The page stands at the origin, the bottom left: rows 200 to 299 from
    // the top, columns 0 to 199. Its bottom right corner holds no drawing.
    EXPECT_EQ(pixel(195, 295), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(0, 299), 0xFFFFFFFFu);
    // The tests' page draws a bar 28 to 40 points below its top.
    EXPECT_EQ(pixel(100, 200 + 34), 0xFF000000u) << "the page's own drawing, on top";
    EXPECT_EQ(pixel(250, 295), 0xFFFF0000u) << "beside the page";
    EXPECT_EQ(pixel(100, 150), 0xFFFF0000u) << "above the page";
}

TEST_F(LoaderTest, AnswersWhatLayoutAsksOfTheDocument)
{
    const QDateTime before = QDateTime::currentDateTime();
    auto loader = load(sampleDocumentPath());
    const QDateTime after = QDateTime::currentDateTime();
    const QFileInfo file(sampleDocumentPath());
    // Not every file system records a creation time. Where it is missing, the loader falls back to
    // the last modification.
    EXPECT_EQ(loader->creationDate(), file.birthTime().isValid() ? file.birthTime() : file.lastModified());
    // The loader takes the current time when it opens the document, so it must lie between the two
    // clock readings around the load.
    EXPECT_GE(loader->openingDate(), before);
    EXPECT_LE(loader->openingDate(), after);
    EXPECT_EQ(loader->changeCount(), 0u);
    EXPECT_EQ(loader->variableProvider(), loader.get());
    EXPECT_EQ(loader->getVariableStringWithIndex(0), loader->documentInfo()->variableWithIndex(0));
    EXPECT_EQ(loader->autotitleConfiguration(), loader->textModel()->autotitleConfiguration());
    EXPECT_EQ(loader->noteStreamContainer(), loader->textModel()->noteStreamContainer());
    // This must come before the pages are asked for: page numbers are known only once a flow has
    // run, and nothing above starts one.
    EXPECT_EQ(loader->pageNumberStringForOffset(0), QString()) << "no page before the flow";
    auto* pages = loader->plannedPages();
    const auto* last = static_cast<VXPlannedPage*>(pages->objectAtIndex(pages->count() - 1));
    EXPECT_EQ(loader->pageNumberStringForOffset(last->logicalOffset()), QStringLiteral("4"));
    EXPECT_EQ(loader->pageNumberStringForOffset(0), QStringLiteral("1"));
}

// Old binary documents go through the package reading and are laid out
// like any package.
TEST_F(LoaderTest, ReadsOldBinaryDocuments)
{
    for (int version : {4, 5}) {
        SCOPED_TRACE(version);
        const QString path = folder.path(QStringLiteral("Old%1.tarsin").arg(version));
        writeFile(path, oldtextmodelfixture::oldDocumentBytes({}, version));
        EXPECT_EQ(VXDocumentTypeIdentifierForPath(path), VXTarsinBinaryDocumentType);
        auto loader = load(path, VXDocumentTypeIdentifierForPath(path));
        ASSERT_TRUE(loader->hasDocument()) << text(loadingErrorText(loader.get()));
        const pf::AttributedString* main = loader->documentAttributedString();
        EXPECT_TRUE(main->string().startsWith(QStringLiteral("Old text")));
        pf::Range run;
        // The call also fills run with the stretch over which the attribute stays the same. Since
        // that equals the whole text below, a single page style covers it without a gap.
        auto* pageStyle = pf::as<VXPageStyle>(main->attributeAtIndex(kPageStyleKey, 0, &run));
        ASSERT_TRUE(pageStyle);
        // Compares the style's ID, so an equal style that is a separate object would pass too.
        EXPECT_EQ(pageStyle->styleID(), VXPageStyle::defaultPageStyle()->styleID());
        EXPECT_EQ(run, pf::makeRange(0, main->length()));
        EXPECT_EQ(loader->pageMap()->paperSize(), loader->documentSetup()->paperSize());
        EXPECT_EQ(loader->plannedPages()->count(), 1u);
    }
}

// Where the application lays the old text out again by its page models,
// the programs give the whole text the default page style.
TEST(OldTextModelFinishing, TextWithPageModelsTakesTheDefaultPageStyleThroughout)
{
    pf::Ref<pf::Error> error;
    // The finishing function is passed in and applied to the old text while the dictionary is
    // built; the model fetched below is already finished.
    auto dictionary = VXDocumentDictionaryWithOldDataFinishing(oldtextmodelfixture::oldDocumentBytes({}, 4),
                                                              VXFinishOldTextModelWithDefaultPageStyle, &error);
    ASSERT_TRUE(dictionary) << text(error ? error->localizedDescription() : QString());
    auto* model = pf::as<VXTextModel>(dictionary->objectForKey(kDocumentTextModelKey));
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->needToConvertFrom19()) << "the flag stays";
    pf::Range run;
    EXPECT_EQ(model->text()->attributeAtIndex(kPageStyleKey, 0, &run), VXPageStyle::defaultPageStyle());
    EXPECT_EQ(run, pf::makeRange(0, model->text()->length()));
}

// A plain test without the fixture, because the fixture would register the tests' layout. A null
// layout leaves the reading intact but gives no pages, and so the same 100 by 100 size as an
// unreadable document.
TEST(LoaderWithoutLayout, ReadsTheDocumentButPlansNoPage)
{
    // The start-up installs the real layout; take it away for this test.
    testsupport::ScopedRegistrations registrations;
    VXFlowLayout::registerShared(nullptr);
    auto loader = load(sampleDocumentPath());
    EXPECT_TRUE(loader->hasDocument()) << text(loadingErrorText(loader.get()));
    EXPECT_EQ(loader->plannedPages()->count(), 0u);
    EXPECT_EQ(loader->lastFlowPageCount(), 0u);
    EXPECT_EQ(loader->firstPageSize(), (pf::Size{100, 100}));
}

} // namespace

// The count of pages is looked for in the main text as it is read, a piece
// at a time: found wherever the pieces cut it, and only where it stands.
TEST(ByteStringSpotter, FindsTheStringWhereverThePiecesCutIt)
{
    // 21 bytes long, so pieces of 20, 21 and 22 lie just around its length. In the text it starts
    // at byte 27: pieces of 20 cut it at byte 40, pieces of 21 at byte 42, and a piece of 64 holds
    // everything at once.
    const QByteArray wanted = "total-number-of-pages";
    const QByteArray text = "<p>Page <page-number/> of <" + wanted + "/></p>";
    // Both near misses agree with the wanted string for 20 bytes and differ in the last, so a
    // match begun must be given up again.
    const QByteArray near = "<p>total-number-of-page <total-number-of-pagez/></p>";
    for (qsizetype piece : {1, 2, 3, 5, 20, 21, 22, 64}) {
        SCOPED_TRACE(piece);
        for (const auto& [bytes, found] : {std::pair{text, true}, std::pair{near, false}}) {
            // A new spotter for each run, since it carries its state from one piece to the next.
            VXByteStringSpotter spotter(wanted);
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                spotter.look(bytes.constData() + at, std::min(piece, bytes.size() - at));
            EXPECT_EQ(spotter.found(), found) << bytes.constData();
        }
    }
}

namespace {

// What a cut reader makes of the bytes, read in pieces of the size given.
QByteArray readThroughCut(const QByteArray& bytes, uint64_t budget, qsizetype piece, bool* cut)
{
    // The source below captures this position by reference and moves it on, so it has to live as
    // long as the reader.
    qsizetype at = 0;
    VXShownTextCut shown(budget);
    auto reader = shown.reader([&](char* into, int64_t capacity) -> int64_t {
        // The smallest of three limits: the room offered, the piece size under test and what is
        // left. At the end the rest is 0, and returning 0 tells the reader that the input is over.
        const auto count = qsizetype(std::min<int64_t>({capacity, int64_t(piece), int64_t(bytes.size() - at)}));
        std::memcpy(into, bytes.constData() + at, size_t(count));
        at += count;
        return count;
    });
    QByteArray read;
    char buffer[4096];
    for (int64_t count; (count = reader(buffer, sizeof buffer)) > 0;)
        read.append(buffer, qsizetype(count));
    *cut = shown.cut();
    return read;
}

} // namespace

// Cut for the first pages, a main text ends after the first paragraph of a
// section past the budget, whatever the pieces; a paragraph of a note, a
// comment or a quoted '>' never cuts it; what follows the text is kept.
TEST(ShownTextCut, EndsTheMainTextAfterTheParagraphThatPassesTheBudget)
{
    // 88 bytes, of which the first 51 run to the end of the opening document-text tag. The other
    // 37, the page-range and section tags, already count towards the budget.
    const QByteArray head = "<?xml version='1.0'?><archive><root><document-text><page-range style='p'><section s='1'>";
    const QByteArray tail = "</section></page-range></document-text><document-setup>kept</document-setup></root></archive>";
    // 66 bytes with three traps: a '>' inside an attribute, the closing tag of the note's inner
    // paragraph and a "</p>" inside a comment. Only the last closing tag ends the paragraph.
    const QByteArray paragraph = "<p s='>'><c>Words<note><p><c>n</c></p></note><!-- </p> --></c></p>";
    const QByteArray whole = head + paragraph.repeated(10) + tail;
    const QByteArray afterText = whole.mid(whole.indexOf("</document-text>"));
    const struct {
        const char* what;
        QByteArray bytes;
        // Counted in bytes from behind the opening document-text tag. In the first case that is 88
        // - 51 + 3 * 66 + 5 = 240, five bytes into the fourth paragraph, so the text ends after
        // four. With a budget of 1 the tags before the first paragraph already pass it, and one
        // paragraph remains.
        uint64_t budget;
        // After a cut the open section and page-range are closed, so the result stays well formed,
        // and the input resumes at the closing document-text tag. If that tag never comes, only
        // the two closing tags are added.
        QByteArray expected;
        // False means the bytes come through unchanged. That also holds for a tag of 5 MiB, which
        // is too long to hold: the text is then passed on whole, although the budget is exceeded.
        bool cut;
        bool large = false;   // read in large pieces only
    } cases[] = {
        {"past the budget in the fourth paragraph", whole, uint64_t(head.size() - 51 + paragraph.size() * 3 + 5) ,
         head + paragraph.repeated(4) + "</section></page-range>" + afterText, true},
        {"within the budget", whole, 100000, whole, false},
        {"no main text", "<archive><root>" + paragraph + "</root></archive>", 1, "<archive><root>" + paragraph + "</root></archive>", false},
        {"no end of the text after the cut", head + paragraph.repeated(3), 1, head + paragraph + "</section></page-range>", true},
        {"a long tag and a long comment", head + "<p v='" + QByteArray(5000, '>') + "'><c>x<!--" + QByteArray(5000, '-') + " --></c></p>" + paragraph + tail, 1,
         head + "<p v='" + QByteArray(5000, '>') + "'><c>x<!--" + QByteArray(5000, '-') + " --></c></p></section></page-range>" + afterText, true},
        {"a tag too long to hold", head + "<p v='" + QByteArray(5 << 20, 'v') + "'>" + paragraph.mid(9) + paragraph + tail, 1,
         head + "<p v='" + QByteArray(5 << 20, 'v') + "'>" + paragraph.mid(9) + paragraph + tail, false, true},
        {"a paragraph outside a section", QByteArray("<document-text><p>a</p><p>b</p></document-text>x"), 1,
         "<document-text><p>a</p><p>b</p></document-text>x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Pieces of one byte split every tag, quote and comment mark. The tag and comment of 5000
        // bytes exceed even a piece of 4096, so they have to be followed across several reads.
        for (qsizetype piece : {1, 3, 17, 4096, 1 << 20}) {
            // The case with the 5 MiB tag would take millions of reads at one byte each.
            if (c.large && piece < 4096)
                continue;
            SCOPED_TRACE(piece);
            bool cut = false;
            EXPECT_EQ(readThroughCut(c.bytes, c.budget, piece, &cut).toStdString(), c.expected.toStdString());
            EXPECT_EQ(cut, c.cut);
        }
    }
}
