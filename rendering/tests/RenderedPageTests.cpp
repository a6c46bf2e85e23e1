// Pages flowed by the layout engine and drawn: the text pdftotext reads off
// each PDF page is that page's planned text in reading order, each word
// stands where the planned lines put it, and every character's centre on a
// page finds the character (main text, header, footer, a footnote and its
// symbol). Hand-made pages
// cover where the page puts header, footer and flachtas, the edges that
// belong to none, and bad input.

#include "layout/testing/EngineFlowTestSupport.h"
#include "layout/testing/NoteLayoutTestSupport.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/page/VXRenderedPageImp.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "rendering/tests/PagePixels.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "strikes/images/VXImageRendererImp.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "foundation/testing/LogCapture.h"
#include "layout/engine/VXNewLayoutEngine.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/pages/VXColumnProviderImp.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/wrap/VXWrappableInlinesContainer.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "layout/testing/PageModelTestSupport.h"
#include "layout/wrap/VXPlannedFloatingElement.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/objects/VXImageCodecImp.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXTextBox.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "strikes/placed/VXFloatingElementRendering.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace rendered_page_tests {

using namespace pagetest;

// Render options for every PDF drawing here and for every image drawing except those of the
// revision bar test, which has a value of its own.
constexpr uint32_t kPDFExport = 0x5;

// One word as read back from a finished PDF. The page's own rectangles count y upwards, so a
// comparison has to flip: on a page of height H the middle of the word stands at H - (yMin + yMax)
// / 2.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;   // top-down, as pdftotext gives them
};

// pdftotext's words of one page with their boxes.
std::vector<PdfWord> pdfWords(const QString& pdf, int page)
{
    // The same 1-based number for -f and -l limits the tool to one page, and the final "-" sends
    // the result to standard output. If the tool can't start or runs longer than 30 seconds, the
    // output is empty or cut short; the function then returns few or no words, and it is the
    // callers' checks on the words that fail.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                QStringLiteral("-l"), QString::number(page), pdf,
                                                QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // Captures 1 to 4 are the box and capture 5 is the text, which is why the text is taken first
    // below but numbered last. The text is used as the HTML has it, with no entities decoded, so a
    // test text with an ampersand or an angle bracket would not compare equal.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

// The usual path of a test: makeText builds attributed paragraphs, flow lays them out into planned
// pages, and rendered turns one planned page into the page that is drawn and asked for locations.
// A test with notes has to fill noteStreams_ before it calls flow, because flow hands the streams
// to both the text model and the engine.
class RenderedPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override
    {
        // Both settings are shared by the whole process, not held by the fixture, so each SetUp
        // needs the matching TearDown.
        VXEditGlobalDelegateManager::setDelegate(&delegate_);
        VXPlacedRenderingMaker::installShared();
    }
    void TearDown() override
    {
        // Taken back in the reverse order of SetUp. The delegate is a member of the fixture, so
        // the manager would keep a pointer to a destroyed object if it were not reset here.
        VXPlacedRenderingMaker::uninstallShared();
        VXEditGlobalDelegateManager::setDelegate(nullptr);
    }

    // Odd, even and first pages get the same header and footer, so a test need not care which kind
    // of page it looks at. boxesOf repeats the two texts word for word; a change here has to be
    // made there too.
    static StyleSpec headerAndFooter()
    {
        StyleSpec style;
        style.odd.header = {"Running head", 20};
        style.odd.footer = {"Running foot", 20};
        style.even = style.odd;
        style.first = style.odd;
        return style;
    }

    // The paragraphs in one page range with a header and footer, in one
    // column; a paragraph that starts in a right-to-left script runs right
    // to left.
    static pf::Ref<pf::MutableAttributedString> makeText(const std::vector<QString>& paragraphs)
    {
        // The carriage return that ends each paragraph is a character of the text and counts in
        // all offsets. The tests step over it because it is white space, both for QChar::isSpace
        // and for the pattern in wordsOf.
        auto text = pf::MutableAttributedString::create();
        for (const QString& p : paragraphs)
            text->appendAttributedString(pf::AttributedString::create(p + QChar(u'\r'), paragraphAttributes(p)).get());
        return text;
    }

    static pf::Ref<pf::MutableDictionary> paragraphAttributes(const QString& p)
    {
        linetest::ParagraphSpec paragraph;
        // The first character alone decides, and anything that is not strongly left to right makes
        // the paragraph run right to left. That includes a digit or a punctuation mark, so a
        // left-to-right test paragraph should start with a letter. An empty paragraph stays left
        // to right.
        paragraph.rtl = !p.isEmpty() && p.at(0).direction() != QChar::DirL;
        auto attributes = rangeAttributes(headerAndFooter());
        attributes->addEntriesFromDictionary(linetest::paragraphAttributes(paragraph).get());
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);
        return attributes;
    }

    // Lays the text out into an array of planned pages. The text model goes into a member instead
    // of a local variable, so it lives on while the test works with the pages; a second call in
    // the same test replaces it.
    pf::Ref<pf::Array> flow(const pf::AttributedString* text)
    {
        model_ = VXEditableTextModel::initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text, noteStreams_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        // The flow is given bare pointers, so the text and the fixture's members have to stay
        // alive while it runs. The note streams are null in the tests without notes.
        layouttest::EngineFlow flow;
        flow.text = text;
        flow.textModel = model_.get();
        flow.pageMap = map_.get();
        flow.noteStreams = noteStreams_.get();
        return layouttest::flowThroughEngine(flow);
    }

    // Makes the rendered page through whichever maker is in service, which is the fixture's maker_
    // unless a test covers it. The result is null when no page is made or when it is of another
    // class, so callers assert it before use. The index is not checked here.
    static pf::Ref<VXRenderedPageImp> rendered(const pf::Array* pages, uint64_t index)
    {
        auto* planned = static_cast<VXPlannedPage*>(pages->objectAtIndex(index));
        pf::Ref<VXRenderedPage> page = planned->makeRenderedPageForLayoutOwner(nullptr, nullptr);
        return pf::Ref<VXRenderedPageImp>(dynamic_cast<VXRenderedPageImp*>(page.get()));
    }

    // Keeps the real page maker in service for the life of the fixture. A test can open an inner
    // scope over it, which has to end first.
    VXServiceScope<VXRenderedPageMaking> maker_{&VXRenderedPageMaker::shared()};
    // A4 paper bound left to right for every flow of the fixture. Positions written as plain
    // numbers in the tests, such as the origin of the floating box, depend on this size.
    pf::Ref<VXPageMapImp> map_ = [] {
        auto map = VXPageMapImp::create();
        map->setPaperSizeBindingDirection(kA4, VXParagraphDirection::leftToRight());
        return map;
    }();
    structurestest::TextModelEditDelegate delegate_;
    pf::Ref<VXNoteStreamContainer> noteStreams_;
    pf::Ref<VXEditableTextModel> model_;
};

TEST_F(RenderedPage, PlannedPagesWithoutAMakerMakeNone)
{
    auto text = makeText({QStringLiteral("Only a line")});
    auto pages = flow(text.get());
    ASSERT_GE(pages->count(), 1u);
    // Opened after the flow, so the planned page exists and just the step to a rendered page lacks
    // its maker. The scope is local to the test and therefore ends before the fixture's own
    // maker_, which keeps the two properly nested.
    VXServiceScope<VXRenderedPageMaking> none(nullptr);
    EXPECT_FALSE(static_cast<VXPlannedPage*>(pages->objectAtIndex(0))->makeRenderedPageForLayoutOwner(nullptr, nullptr));
}

// A strike box of the page with the translation from its box-local space to
// the page's, and the text it shows.
struct PlacedBox {
    // Borrowed from the rendered page, which has to outlive this struct.
    VXStrikeBox* box;
    pf::Point toPage;
    // For the main text this is the text of the whole document, not of the page, because the boxes
    // of the main text count their characters from the document's start. Header and footer have
    // their own short texts, counted from 0.
    QString text;
    int32_t partType;
};

// Where the planned page puts the boxes (one column to a flachta): the
// header's band at the top of the text area, the footer's at its foot, the
// main text from under the header and the space above the columns. Lines
// hang from their box's top.
void placeAsPlanned(std::vector<PlacedBox>& boxes, const VXPlannedPageImp* planned)
{
    // The positions come from the page model and the planned flachtas; the rendered boxes supply
    // nothing but their heights. The PDF test thus compares the drawing with the plan and not with
    // the rendered containers' own origins.
    VXNewPageModel* model = planned->pageModel();
    const pf::Rect content = model->calcContentBounds();
    double headerHeight = 0, footerHeight = 0;
    model->getHasHeaderAdjustedHeaderHeightHasFooterAdjustedFooterHeight(nullptr, &headerHeight, nullptr,
                                                                        &footerHeight);
    const double contentTop = content.origin.y + content.size.height;
    // The running upper edge of the next flachta, with y counted upwards. For example, a text area
    // that ends at y 770 with a header of 20 starts the first flachta at 750; with a space above
    // of 10 and a box 300 high, the box's origin lies at 750 - 10 - 300 = 440.
    double flachtaTop = contentTop - headerHeight;
    uint64_t flachta = 0;
    for (PlacedBox& placed : boxes) {
        const double height = placed.box->box().size.height;
        if (placed.partType == kDP_Header) {
            placed.toPage = {content.origin.x, contentTop - headerHeight};
        } else if (placed.partType == kDP_Footer) {
            placed.toPage = {content.origin.x, content.origin.y};
        } else {
            // The counter moves once for each main text box, so the boxes have to come in the
            // order of the flachtas with exactly one box per flachta. A flachta that gives no box
            // would shift all later ones onto the wrong plan.
            const VXPlannedFlachta* f = planned->flachtaAtIndex(flachta++);
            placed.toPage = {content.origin.x, flachtaTop - f->spaceAboveColumn() - height};
            flachtaTop -= f->boundingSize().height;
        }
    }
}

// Lists the boxes in reading order: header, columns of each flachta, footer. The PDF test builds
// its expected words in this order, and other tests count on three boxes for a plain page. Without
// a planned page the positions are summed from the rendered containers; with one they are replaced
// by placeAsPlanned.
std::vector<PlacedBox> boxesOf(const VXRenderedPageImp* page, const QString& mainText,
                               const VXPlannedPageImp* planned = nullptr)
{
    std::vector<PlacedBox> boxes;
    const pf::Point content = page->contentBounds().origin;
    // Each origin is relative to its container, so a box's place on the page is the sum of all the
    // origins around it. For the main text these are the text area, the flachta, the column and
    // the box itself; header and footer hang directly in the text area.
    auto at = [&](VXStrikeBox* box, pf::Point owner) {
        return pf::Point{owner.x + box->box().origin.x, owner.y + box->box().origin.y};
    };
    if (VXRenderedHooterColumn* header = page->headerFrame())
        boxes.push_back({header, at(header, content), QStringLiteral("Running head"), kDP_Header});
    for (uint64_t f = 0; f < page->flachtas()->count(); ++f) {
        VXRenderedFlachta* flachta = page->flachtaAtIndex(f);
        for (uint64_t c = 0; c < flachta->columnCount(); ++c) {
            VXRenderedColumn* column = flachta->columnAtIndex(c);
            if (!column->mainFrame())
                continue;
            const pf::Point owner = {content.x + flachta->bounds().origin.x + column->bounds().origin.x,
                                     content.y + flachta->bounds().origin.y + column->bounds().origin.y};
            boxes.push_back({column->mainFrame(), at(column->mainFrame(), owner), mainText, kDP_MainColumn});
        }
    }
    if (VXRenderedHooterColumn* footer = page->footerFrame())
        boxes.push_back({footer, at(footer, content), QStringLiteral("Running foot"), kDP_Footer});
    if (planned)
        placeAsPlanned(boxes, planned);
    return boxes;
}

// Words of the box's text within its range, with their character ranges.
struct TextWord {
    QString text;
    pf::Range range;
};

// The ranges returned are offsets into the full text, not into the part cut out of it. A word of 4
// letters found at 5 in a range that starts at 100 comes back as {105, 4}. A word that the range's
// end cuts through is returned as the piece inside the range.
std::vector<TextWord> wordsOf(const QString& text, pf::Range range)
{
    std::vector<TextWord> words;
    static const QRegularExpression word(QStringLiteral(R"(\S+)"));
    const QString part = text.mid(int(range.location), int(range.length));
    for (auto it = word.globalMatch(part); it.hasNext();) {
        auto m = it.next();
        words.push_back({m.captured(), {range.location + uint64_t(m.capturedStart()), uint64_t(m.capturedLength())}});
    }
    return words;
}

// The page's box rectangles of the characters, in the page's space (y up).
pf::Rect charactersRect(const PlacedBox& placed, pf::Range range)
{
    // The box answers in its own space, and characters that run in both directions can give more
    // than one rectangle. They are joined into one and then moved by toPage. If the box gives
    // none, the result is an empty rectangle at the box's origin.
    auto rects = placed.box->getSelectionRectsForRangeLeadingEdgeUnifyHeight(range, true, false);
    pf::Rect all{};
    bool first = true;
    for (const pf::Rect& r : rects.value_or(std::vector<pf::Rect>{})) {
        // The first rectangle replaces the zero one outright. Joining it with the zero rectangle
        // could stretch the result to the box's origin.
        all = first ? r : pf::rectUnion(all, r);
        first = false;
    }
    all.origin = {all.origin.x + placed.toPage.x, all.origin.y + placed.toPage.y};
    return all;
}

// pdftotext marks direction with controls, and it writes the two letters of
// a lam-alef ligature (one glyph of right-to-left text) in drawing order:
// controls aside and a lam-alef's letters taken in either order, its words
// are the text's, ligatures and Arabic letters as the text has them.
QString comparable(const QString& word)
{
    // Each lam followed by an alef is turned round to alef, lam. A word that already has them in
    // that order doesn't match and stays as it is, so both spellings end up equal. This works only
    // if both sides of a comparison go through this function.
    QString out = word;
    static const QRegularExpression controls(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
    static const QRegularExpression lamAlef(QStringLiteral("\\x{0644}([\\x{0622}\\x{0623}\\x{0625}\\x{0627}])"));
    return out.remove(controls).replace(lamAlef, QStringLiteral("\\1") + QChar(0x0644));
}

// The reading-order words of one page as plain pdftotext gives them.
QStringList pdfReadingOrder(const QString& pdf, int page)
{
    // Without -bbox the tool gives plain text in reading order, so this is the check on the order
    // of words, while pdfWords gives the check on their places.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                QString::number(page), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    // Splitting at any white space also drops line ends and the form feed that pdftotext writes
    // after a page, so the list holds words alone. The controls go first, since otherwise they
    // would stick to the words.
    return comparable(QString::fromUtf8(process.readAllStandardOutput())).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// -bbox lists right-to-left words in drawing order: their letters, in any order.
QString letters(const QString& word)
{
    // Sorting hides a wrong order of letters inside a word. That is left to the comparison with
    // pdfReadingOrder, which keeps the order.
    QString out = comparable(word);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(RenderedPage, PdfPagesGiveEachPagesTextInOrderWhereItsLinesStand)
{
    std::vector<QString> paragraphs;
    const QString mixed[] = {
        QStringLiteral("English words run from the left and fill every line"),
        QStringLiteral("שלום עולם והנה עוד מילים בעברית שממלאות את השורה"),
        QStringLiteral("مرحبا بالعالم وهذه كلمات عربية تملأ السطر كله"),
    };
    // Enough lines to fill more than one page, with the three scripts taking turns so that every
    // page mixes directions. The number at the end tells the repeated paragraphs apart: 0 is
    // English, 1 Hebrew, 2 Arabic, 3 English again.
    for (int i = 0; i < 70; ++i)
        paragraphs.push_back(mixed[i % 3] + QStringLiteral(" %1").arg(i));
    auto text = makeText(paragraphs);
    const QString mainText = text->string();
    auto pages = flow(text.get());
    ASSERT_GE(pages->count(), 2u);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    // The drawn pages are kept, because the checks further down take their expected rectangles
    // from the boxes of these same pages.
    std::vector<pf::Ref<VXRenderedPageImp>> rendereds;
    {
        // The context lives in a block of its own, finished and gone before any of the tools opens
        // the file.
        auto pdf = pf::GraphicsContext::createPDF(path, kA4.width, kA4.height);
        for (uint64_t i = 0; i < pages->count(); ++i) {
            rendereds.push_back(rendered(pages.get(), i));
            ASSERT_TRUE(rendereds.back());
            // Each page sets its size before it is drawn and is closed after it. Planned page i
            // therefore becomes page i + 1 of the PDF, the number the checks below pass to
            // pdftotext.
            const pf::Size size = rendereds.back()->bounds().size;
            pdf->setPageSize(size.width, size.height);
            rendereds.back()->renderInRectContextRenderOptionsRenderingDelegate(pf::Rect{{0, 0}, size}, pdf.get(),
                                                                                kPDFExport, nullptr);
            pdf->endPage();
        }
        ASSERT_TRUE(pdf->finish());
    }

    // A sound file whose fonts are embedded as subsets.
    QProcess check;
    // qpdf --check exits with 0 only if it finds neither errors nor warnings. Its report is added
    // to the message when the expectation fails.
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    check.waitForFinished(30000);
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {path});
    fonts.waitForFinished(30000);
    const QStringList fontLines = QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdffonts prints two heading lines before the first font. More than two lines thus means that
    // at least one font is listed, and the loop starts after the headings.
    ASSERT_GT(fontLines.size(), 2);
    for (const QString& line : fontLines.mid(2)) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The name of a subset font begins with a tag of six capitals and a plus sign.
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")))) << qPrintable(line);
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\byes\\s+yes\\s+")))) << qPrintable(line);   // embedded, subset
    }

    // Declared outside the loop over the pages, so the distance found on the first page also binds
    // all later ones.
    std::map<QChar::Script, double> riseOfScript;
    for (uint64_t p = 0; p < rendereds.size(); ++p) {
        SCOPED_TRACE(testing::Message() << "page " << p + 1);
        const VXRenderedPageImp* page = rendereds[p].get();
        // The planned words, box by box, each with where the box shows it.
        struct Expected {
            QString text;
            pf::Rect rect;
        };
        std::vector<Expected> expected;
        const auto* planned = static_cast<const VXPlannedPageImp*>(pages->objectAtIndex(p));
        for (const PlacedBox& placed : boxesOf(page, mainText, planned)) {
            // A main text box shows just this page's slice of the document, so the words are cut
            // from there. A page that starts at offset 1200 and holds 900 characters gives the
            // range {1200, 900}. Header and footer are read from 0 to their end.
            pf::Range range = placed.partType == kDP_MainColumn
                                  ? pf::Range{page->logicalOffset(), page->logicalLength()}
                                  : pf::Range{0, uint64_t(placed.text.size())};
            for (const TextWord& word : wordsOf(placed.text, range))
                expected.push_back({word.text, charactersRect(placed, word.range)});
        }
        QStringList plannedWords;
        for (const Expected& e : expected)
            plannedWords << comparable(e.text);
        // Compares the whole list at once, so a missing, extra or misplaced word shows up here
        // even if each word by itself would be found below.
        EXPECT_EQ(pdfReadingOrder(path, int(p + 1)), plannedWords);

        // Each planned word is drawn where its characters stand: x as laid
        // out; pdftotext's boxes take the font's height, so their middle
        // must lie on the line's band.
        const std::vector<PdfWord> read = pdfWords(path, int(p + 1));
        // Expected and not asserted, so a difference in number still lets the loop name the words
        // that have no drawn counterpart.
        EXPECT_EQ(read.size(), expected.size());
        const double pageHeight = page->bounds().size.height;
        for (const Expected& e : expected) {
            // A match needs the left edge within half a point and the middle of the drawn box
            // strictly inside the line's band. On a page 842 high, a word from yMin 90 to yMax 104
            // has its middle at 842 - 97 = 745, which lies on a line from 738 to 750.
            auto drawn = std::find_if(read.begin(), read.end(), [&](const PdfWord& w) {
                const double middle = pageHeight - (w.yMin + w.yMax) / 2;
                return std::abs(w.xMin - e.rect.origin.x) <= 0.5 && middle > e.rect.origin.y &&
                       middle < e.rect.origin.y + e.rect.size.height;
            });
            ASSERT_NE(drawn, read.end()) << "no word drawn at " << e.rect.origin.x << "," << e.rect.origin.y
                                         << " for " << qPrintable(e.text);
            EXPECT_EQ(letters(drawn->text), letters(e.text));
            // Between the font's box and the line's the distance is the
            // same for every word of one script (one font) on every page.
            const double rise = (pageHeight - (drawn->yMin + drawn->yMax) / 2) - (e.rect.origin.y + e.rect.size.height / 2);
            // The first word of a script stores its distance and is then compared with itself;
            // later words don't overwrite it. The first character names the script, so the numbers
            // at the ends of the paragraphs are kept under the common script, apart from the
            // letters.
            auto [known, added] = riseOfScript.try_emplace(e.text.at(0).script(), rise);
            EXPECT_NEAR(rise, known->second, 0.5) << qPrintable(e.text);
            EXPECT_NEAR(drawn->xMax, e.rect.origin.x + e.rect.size.width, 0.5) << qPrintable(e.text);
        }
    }
}

TEST_F(RenderedPage, EveryCharacterCentreFindsItsCharacterInHeaderTextAndFooter)
{
    std::vector<QString> paragraphs;
    // Every second paragraph mixes Hebrew, Arabic and English in one line, so that a character's
    // place from left to right differs from its offset. Eight short paragraphs stay on one page,
    // which the test asserts.
    for (int i = 0; i < 8; ++i)
        paragraphs.push_back(i % 2 ? QStringLiteral("שלום עולם and مرحبا بالعالم in one line %1").arg(i)
                                   : QStringLiteral("Plain words of the main text %1").arg(i));
    auto text = makeText(paragraphs);
    const QString mainText = text->string();
    auto pages = flow(text.get());
    ASSERT_EQ(pages->count(), 1u);
    auto page = rendered(pages.get(), 0);
    ASSERT_TRUE(page);
    page->setPageBoundsOrigin({30, 40});   // a caller's space other than the page's
    const std::vector<PlacedBox> boxes = boxesOf(page.get(), mainText);
    ASSERT_EQ(boxes.size(), 3u);
    for (const PlacedBox& placed : boxes) {
        const uint64_t length = placed.partType == kDP_MainColumn ? page->logicalLength() : uint64_t(placed.text.size());
        // This is the document's first page, so its main text starts at offset 0 and the page's
        // length can serve as the end for the loop. On a later page the offsets would have to
        // start at logicalOffset().
        for (uint64_t offset = 0; offset < length; ++offset) {
            if (placed.text.at(int(offset)).isSpace())
                continue;
            const pf::Rect r = charactersRect(placed, {offset, 1});
            // charactersRect answers in the page's space, while the page now expects points moved
            // by (30, 40). A character at x 100 that is 6 wide is therefore asked for at 30 + 100
            // + 3 = 133.
            const pf::Point centre = {30 + r.origin.x + r.size.width / 2, 40 + r.origin.y + r.size.height / 2};
            auto range = page->documentLocationAtPoint(centre);
            ASSERT_TRUE(range) << "part " << placed.partType << " offset " << offset;
            EXPECT_EQ(range->documentPart()->type(), placed.partType) << "offset " << offset;
            // A hit names the nearer side of a character. On the leading edge the location is the
            // character's own offset; on the trailing edge it is the offset after it. Character 5
            // is thus reported as 5 with a leading edge or as 6 without, and both come out as 5.
            const uint64_t character =
                range->leadingEdge() ? range->location().rootOffset : range->location().rootOffset - 1;
            EXPECT_EQ(character, offset) << "part " << placed.partType;
        }
    }
}

// A footnote set by the real flow: the centre of each of its characters
// names that character of the note's own text, and the symbol's names the
// note's reference.
TEST_F(RenderedPage, AFootnotesCharactersAndItsSymbolAreFoundWhereTheyStand)
{
    VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());   // draws the symbol, as programs do
    auto foot = notelayouttest::noteStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn, 0, 2);
    // Has to be in place before flow is called, which passes the streams on to the model and the
    // engine.
    noteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({foot}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(), nullptr,
        nullptr);
    const QString noteWords = QStringLiteral("Words of the footnote");
    // The runtime ID 7 is how the test finds this note again, first as a frame in the column and
    // later in the document part of each hit. The text has one character more than noteWords, the
    // 0x03 at its end.
    auto note = VXNoteLayoutImp::initWithTextStreamRuntimeID(
        pf::AttributedString::create(noteWords + QChar(0x03), linetest::paragraphAttributes({})).get(), foot.get(), 7);
    const QString mainWords = QStringLiteral("Main text with a note");
    auto attributes = paragraphAttributes(mainWords);
    // The note is tied to one character of the main text through its attributes. The copy keeps
    // the note off the words before it and the paragraph end after it, which use the attributes as
    // they were.
    auto withNote = attributes->mutableCopy();
    withNote->setObjectForKey(pf::Ref<pf::Object>(note), kInlineNoteKey);
    auto text = pf::MutableAttributedString::create();
    text->appendAttributedString(pf::AttributedString::create(mainWords, attributes).get());
    text->appendAttributedString(pf::AttributedString::create(QString(QChar(0xF600)), withNote).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("\r"), attributes).get());
    auto pages = flow(text.get());
    ASSERT_EQ(pages->count(), 1u);
    auto page = rendered(pages.get(), 0);
    ASSERT_TRUE(page);

    VXRenderedFlachta* flachta = page->flachtaAtIndex(0);
    VXRenderedColumn* column = flachta->columnAtIndex(0);
    VXRenderedNoteFrame* frame = column->noteFrameForNoteRuntimeID(7);
    ASSERT_TRUE(frame);
    // The note's lines count the symbol's characters before the note's own text. Line offset r
    // therefore stands for character r - 2 of the note: offset 5 is character 3, the "d" of
    // "Words". The fixed 2 is asserted so that a change in the prefix fails here and not in the
    // loop.
    const uint64_t prefix = note->prefixCharacterCount();
    ASSERT_EQ(prefix, 2u);
    const pf::Point content = page->contentBounds().origin;
    const pf::Point owner = {content.x + flachta->bounds().origin.x + column->bounds().origin.x + frame->box().origin.x,
                             content.y + flachta->bounds().origin.y + column->bounds().origin.y + frame->box().origin.y};
    int symbolHits = 0, textHits = 0;
    // The qualified name calls the base class's method and bypasses any override in the note
    // frame, so the range counts the symbol as well.
    const pf::Range lines = frame->VXStrikeBox::logicalRange();
    for (uint64_t r = lines.location; r < lines.location + lines.length; ++r) {
        // All offsets of the prefix are tried. After it, spaces are left out, and so is whatever
        // follows the last letter of noteWords, since it is not among the words to be found.
        if (r >= prefix && (r - prefix >= uint64_t(noteWords.size()) || noteWords.at(int(r - prefix)).isSpace()))
            continue;
        // Box-local rectangles of the lines' own offsets, the symbol counted.
        auto rects = frame->VXStrikeBox::getSelectionRectsForRangeLeadingEdgeUnifyHeight({r, 1}, true, false);
        ASSERT_TRUE(rects && !rects->empty()) << "offset " << r;
        const pf::Rect c = rects->front();
        if (c.size.width < 1)
            continue;   // the suffix's space
        const pf::Point centre = {owner.x + c.origin.x + c.size.width / 2, owner.y + c.origin.y + c.size.height / 2};
        SCOPED_TRACE(testing::Message() << "line offset " << r);
        auto range = page->documentLocationAtPoint(centre);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->documentPart()->notePointer().runtimeID, 7u);
        // A hit on the symbol is checked for its part type and the note's ID only. The offsets
        // compared below belong to the note's own text, in which the symbol has no place.
        if (r < prefix) {
            EXPECT_EQ(range->documentPart()->type(), kDP_NoteSymbol);
            ++symbolHits;
            continue;
        }
        EXPECT_EQ(range->documentPart()->type(), kDP_Note);
        const uint64_t character = range->leadingEdge() ? range->location().rootOffset : range->location().rootOffset - 1;
        EXPECT_EQ(character, r - prefix);
        ++textHits;
    }
    // One hit is enough for the symbol, because a prefix character narrower than 1 is skipped in
    // the loop.
    EXPECT_GE(symbolHits, 1);
    // The count is exact, so no letter can drop out through the width test unnoticed. "Words of
    // the footnote" has 21 characters with 3 spaces, which leaves 18 hits.
    EXPECT_EQ(textHits, int(noteWords.size() - noteWords.count(QLatin1Char(' '))));
    VXInlineGlypherMaker::registerMaker(nullptr);
}

// Three footnotes on a page, drawn into a PDF and into pixels: the
// separator's line stands between the main text and the first note, and the
// notes follow each other at even steps (the separator's room is above the
// first, not after it).
TEST_F(RenderedPage, TheFootnoteSeparatorStandsAboveTheFirstNoteAndTheNotesAreEvenlySpaced)
{
    VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    auto foot = notelayouttest::noteStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn, 0, 2);
    // A stream with no divider height would leave no room for the line that this test looks for.
    ASSERT_GT(foot->dividerHeight(), 0);
    noteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({foot}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(), nullptr,
        nullptr);
    const QString noteWords[] = {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")};
    auto attributes = paragraphAttributes(QStringLiteral("Main"));
    auto text = pf::MutableAttributedString::create();
    // One paragraph with three references, each on a character of its own and with a note of its
    // own, numbered 10, 11 and 12. Each note is a single distinct word, so it can be recognised
    // among the words of the PDF.
    for (int i = 0; i < 3; ++i) {
        auto note = VXNoteLayoutImp::initWithTextStreamRuntimeID(
            pf::AttributedString::create(noteWords[i] + QChar(0x03), linetest::paragraphAttributes({})).get(), foot.get(),
            uint64_t(10 + i));
        auto withNote = attributes->mutableCopy();
        withNote->setObjectForKey(pf::Ref<pf::Object>(note), kInlineNoteKey);
        text->appendAttributedString(pf::AttributedString::create(QStringLiteral("Main words "), attributes).get());
        text->appendAttributedString(pf::AttributedString::create(QString(QChar(0xF600)), withNote).get());
    }
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("\r"), attributes).get());
    auto pages = flow(text.get());
    ASSERT_EQ(pages->count(), 1u);
    auto page = rendered(pages.get(), 0);
    ASSERT_TRUE(page);
    const pf::Size size = page->bounds().size;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.pdf"));
    {
        auto pdf = pf::GraphicsContext::createPDF(path, size.width, size.height);
        page->renderInRectContextRenderOptionsRenderingDelegate(pf::Rect{{0, 0}, size}, pdf.get(), kPDFExport, nullptr);
        ASSERT_TRUE(pdf->finish());
    }
    double mainBottom = 0;
    std::vector<double> noteTops;
    for (const PdfWord& word : pdfWords(path, 1)) {
        // Word boxes count downwards, so the largest yMax is the lowest edge of the main text,
        // even if its words take more than one line.
        if (word.text == QStringLiteral("Main"))
            mainBottom = std::max(mainBottom, word.yMax);
        for (const QString& noteWord : noteWords)
            if (word.text == noteWord)
                noteTops.push_back(word.yMin);
    }
    ASSERT_EQ(noteTops.size(), 3u);
    ASSERT_LT(mainBottom, noteTops[0]);
    // Tops at 700, 712 and 724 pass, two steps of 12. If the separator's room were put after the
    // first note, the first step alone would grow and the two would differ.
    EXPECT_NEAR(noteTops[2] - noteTops[1], noteTops[1] - noteTops[0], 0.5);

    // The separator: a row of dark pixels across the start of the column,
    // between the main text and the first note (the image is y-up).
    auto image = pf::GraphicsContext::createImage(int(size.width), int(size.height));
    page->renderInRectContextRenderOptionsRenderingDelegate(pf::Rect{{0, 0}, size}, image.get(), kPDFExport, nullptr);
    const int left = int(page->contentBounds().origin.x);
    int separatorRow = -1;
    // Looks at the rows strictly between the lowest main text and the top of the first note. A row
    // counts when all 28 pixels from left + 2 to left + 29 are dark, and the inner loop stops at
    // the first that is not. If several rows qualify, the lowest is kept, and any one of them is
    // enough.
    for (int top = int(mainBottom) + 1; top < int(noteTops[0]); ++top) {
        // Turns a row counted from the top into the image's upward y. In an image 841 high, row
        // 700 is y 841 - 1 - 700 = 140.
        const int y = int(size.height) - 1 - top;
        bool dark = true;
        for (int x = left + 2; x < left + 30 && dark; ++x)
            dark = page_pixels::surfacePixel(*image, x, y)[3] > 128;
        if (dark)
            separatorRow = top;
    }
    EXPECT_GE(separatorRow, 0) << "no separator line between the main text and the first note";
    VXInlineGlypherMaker::registerMaker(nullptr);
}

// Answers a strong change over the first four characters of each box's
// text, and remembers the main text's question.
class FirstWordsChanged : public VXRevisionMarksInfoProvider {
public:
    std::vector<VXStrikeRevisionMarkRange> revisionMarksRangesForDocumentTextRange(const VXDocumentTextRange* range) override
    {
        // The answer starts where the question starts. On a second page the change therefore falls
        // on the first characters of that page and not on those of the document.
        const pf::Range asked = VXTextLocationRangeGetRange(range->range());
        // Questions about the header and the footer arrive here too. Storing them would overwrite
        // the range that the test wants to compare.
        if (range->documentPart()->type() == kDP_MainColumn)
            mainAsked = asked;
        return {{VXTextLocationRangeMakeFromNSRange({asked.location, 4}), true}};
    }
    pf::Range mainAsked{};
};

TEST_F(RenderedPage, RevisionBarsOfASecondPageStandBesideItsFirstLinesUntilCleared)
{
    std::vector<QString> paragraphs;
    for (int i = 0; i < 90; ++i)
        paragraphs.push_back(QStringLiteral("Paragraph %1 of the main text").arg(i));
    auto text = makeText(paragraphs);
    auto pages = flow(text.get());
    ASSERT_GE(pages->count(), 2u);
    auto page = rendered(pages.get(), 1);
    ASSERT_TRUE(page);
    FirstWordsChanged provider;
    // The marks are fetched once here and stay with the page for later drawings, until
    // clearRevisionMarks. The provider takes no part in the drawing itself.
    page->renderRevisionMarks(&provider);
    // The main text is asked for in the whole text's offsets.
    EXPECT_EQ(provider.mainAsked.location, page->logicalOffset());
    EXPECT_EQ(provider.mainAsked.length, page->logicalLength());
    // Gives the check on the location its force: on a page that starts at 0, offsets within the
    // page and offsets within the document would look the same.
    EXPECT_GT(page->logicalOffset(), 0u);

    constexpr uint32_t kPrintWithBars = 0x105;
    // One pixel painted in the bars' colour with the same options as the page. The expected value
    // thus goes through the same colour handling as the drawn bar, and the test holds no colour of
    // its own.
    auto swatch = pf::GraphicsContext::createImage(1, 1);
    VXFColorSetFillIn(swatch.get(), VXFColor_RevisionMarksColorWithStrong(true, kPrintWithBars));
    swatch->fillRect({{0, 0}, {1, 1}});
    const page_pixels::RGBA bar = page_pixels::surfacePixel(*swatch, 0, 0);
    const page_pixels::RGBA white = page_pixels::rgbaOf(1, 1, 1);
    // Paints the paper white first, so a margin without a bar reads as white. 596 by 842 is A4 in
    // points rounded up to whole pixels.
    auto draw = [&] {
        auto image = pf::GraphicsContext::createImage(596, 842);
        image->setFillColor(1, 1, 1, 1);
        image->fillRect({{0, 0}, {596, 842}});
        page->renderInRectContextRenderOptionsRenderingDelegate({{0, 0}, {596, 842}}, image.get(), kPrintWithBars,
                                                                nullptr);
        return image;
    };
    // Each bar's middle: 6 left of its box, 1 below the middle of the
    // box's first line.
    const std::vector<PlacedBox> boxes = boxesOf(page.get(), text->string());
    ASSERT_EQ(boxes.size(), 3u);
    auto barMiddle = [&](const PlacedBox& placed) {
        const uint64_t start = placed.partType == kDP_MainColumn ? page->logicalOffset() : 0;
        // An empty range at the start of the box's text stands for its first line, with the height
        // unified to that of the line. For a box placed at y 100 with a first line from 600 to
        // 614, the pixel row is 100 + 607 - 1 = 706.
        auto rects = placed.box->getSelectionRectsForRangeLeadingEdgeUnifyHeight({start, 0}, true, true);
        EXPECT_TRUE(rects && !rects->empty());
        const pf::Rect line = rects && !rects->empty() ? rects->back() : pf::Rect{};
        return std::pair<int, int>{int(placed.toPage.x - 6),
                                   int(placed.toPage.y + (pf::minY(line) + pf::maxY(line)) / 2 - 1)};
    };
    auto marked = draw();
    for (const PlacedBox& placed : boxes) {
        SCOPED_TRACE(placed.partType);
        auto [x, y] = barMiddle(placed);
        EXPECT_TRUE(page_pixels::near(page_pixels::surfacePixel(*marked, x, y), bar, 3));
        // Only the changed first line of the main text is marked: two
        // lines lower the margin is clear.
        if (placed.partType == kDP_MainColumn) {
            // The line's own height is measured, so the second probe lands two lines below the bar
            // whatever the font. The height is checked first, because a height of 0 would put the
            // probe back on the bar.
            auto rects = placed.box->getSelectionRectsForRangeLeadingEdgeUnifyHeight({page->logicalOffset(), 0},
                                                                                     true, true);
            const double lineHeight = rects && !rects->empty() ? rects->back().size.height : 0;
            EXPECT_GT(lineHeight, 5);
            EXPECT_TRUE(page_pixels::near(page_pixels::surfacePixel(*marked, x, int(y - 2 * lineHeight)), white));
        }
    }
    page->clearRevisionMarks();
    // The same page is drawn again and probed at the same spots, so the call to clearRevisionMarks
    // is all that can have made the difference.
    auto cleared = draw();
    for (const PlacedBox& placed : boxes) {
        auto [x, y] = barMiddle(placed);
        EXPECT_TRUE(page_pixels::near(page_pixels::surfacePixel(*cleared, x, y), white));
    }
}

TEST_F(RenderedPage, AFloatingTextBoxIsDrawnOverTheTextAndTakesTheClicksOnIt)
{
    auto text = makeText({QStringLiteral("Main text under the box")});
    auto pages = flow(text.get());
    ASSERT_EQ(pages->count(), 1u);
    auto* planned = static_cast<VXPlannedPageImp*>(pages->objectAtIndex(0));
    auto boxText = pf::AttributedString::create(QStringLiteral("Boxed"), linetest::paragraphAttributes({}));
    auto textBox = VXTextBox::initWithTextFrameSize(boxText.get(), pf::Size{100, 40});
    // Over the first line of the text area (its top is at 841.89 − 72 − 20).
    auto element = VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        textBox, QStringLiteral("FE-1"), 0, {72, 720});
    auto elements = pf::MutableArray::create();
    elements->addObject(VXPlannedFloatingElement::initWithFloatingElementKimboaInfo(element, nullptr));
    // The element is added to the page model before rendered() is called, because the rendered
    // page is built from the planned one. The planned page is changed by hand here, since the flow
    // was given no floating elements.
    planned->pageModel()->setPlannedFloatingElements(elements.get());

    auto page = rendered(pages.get(), 0);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->floatingElements()->count(), 1u);
    ASSERT_TRUE(page->floatingElementWithID(QStringLiteral("FE-1")));
    // The centre of the box: 72 + 100 / 2 = 122 and 720 + 40 / 2 = 740. The box reaches from y 720
    // to 760 and the first line's top is near 749.89, so there is main text under this point as
    // well.
    auto range = page->documentLocationAtPoint({122, 740});
    ASSERT_TRUE(range);
    EXPECT_EQ(range->documentPart()->type(), kDP_FloatingElement);
    EXPECT_EQ(range->documentPart()->uniqueID(), QStringLiteral("FE-1"));
    EXPECT_EQ(range->location().inlineLocationType, kILT_TextBox);
    // Beside the box the text below answers.
    range = page->documentLocationIgnoringFloatersAtPoint({122, 740});
    ASSERT_TRUE(range);
    EXPECT_EQ(range->documentPart()->type(), kDP_MainColumn);
    EXPECT_EQ(page->collectTextRanges()->count(), 4u);   // header, main text, footer, the box
    // A location in the box names the box's text, with the transform from
    // its space to the page's through the element's origin.
    VXFloatingElementRendering* placed = page->floatingElementWithID(QStringLiteral("FE-1"));
    // The location is nested: offset 0 in the box's text, wrapped in an inline location of the
    // text box kind. The part names the box by its ID, so the page has to find the element first
    // and then the text inside it.
    auto inBox = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, QStringLiteral("FE-1")),
        VXTextLocationRangeMake(VXTextLocationMakeByMakingInline(kILT_TextBox, 1, VXTextLocationMakePlain(0)), 0));
    VXAffineTransform toPage;
    VXStrikeContainer* shown = page->strikeContainerForDocumentTextLocationTransform(inBox.get(), &toPage);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, dynamic_cast<VXStrikeContainer*>(placed->graphicObjectRendering()));
    // The translation has two steps that add up: from the text to the box's rendering, then from
    // there to the page through the element's origin.
    EXPECT_DOUBLE_EQ(toPage.tx, placed->origin().x + shown->contentTransform().tx);
    EXPECT_DOUBLE_EQ(toPage.ty, placed->origin().y + shown->contentTransform().ty);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("box.pdf"));
    {
        auto pdf = pf::GraphicsContext::createPDF(path, kA4.width, kA4.height);
        page->renderInRectContextRenderOptionsRenderingDelegate(pf::Rect{{0, 0}, page->bounds().size}, pdf.get(),
                                                                kPDFExport, nullptr);
        pdf->endPage();
        ASSERT_TRUE(pdf->finish());
    }
    EXPECT_TRUE(pdfReadingOrder(path, 1).contains(QStringLiteral("Boxed")));
}

// A page of 300 × 400 with its text area at (50, 60), 200 × 280: a header of
// 20 at its top, a footer of 20 at its foot, and one flachta of one column,
// 100 high, under the header.
// A PNG of one colour, a pixel a point.
pf::Ref<VXImageData> solidImage(int width, int height, uint32_t argb)
{
    // One pixel to a point, so a picture framed at its own size is drawn unscaled. The shared
    // image codec has to be registered before this is called, as it encodes the bitmap to PNG.
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(width, height, {double(width), double(height)});
    auto* pixels = reinterpret_cast<uint32_t*>(bitmap->bitmapData());
    // Fills width * height values in one run, which relies on 32-bit pixels and on rows that
    // follow each other without padding.
    std::fill(pixels, pixels + width * height, argb);
    return VXImageData::initWithDataExtensionOriginalFileName(
        VXImageCodec::shared()->dataWithBitmapFormatQuality(bitmap.get(), QStringLiteral("png"), 1),
        QStringLiteral("png"), QStringLiteral("solid"));
}

// Where a picture of one colour is drawn: the bounds of its pixels in the
// image's rows from the top (none found: an empty rectangle).
pf::Rect inkOfColour(pf::GraphicsContext& image, int width, int height, const page_pixels::RGBA& colour)
{
    // The bounds start inside out, so the first matching pixel sets all four of them. If right is
    // still -1 at the end, nothing matched.
    int left = width, right = -1, top = height, bottom = -1;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            if (page_pixels::near(page_pixels::surfacePixel(image, x, height - 1 - row), colour, 8)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, row), bottom = std::max(bottom, row);
            }
    if (right < 0)
        return {};
    // Both ends are included, hence the 1 that is added: columns 10 to 69 make a width of 60.
    return {{double(left), double(top)}, {double(right - left + 1), double(bottom - top + 1)}};
}

// The image gets as many pixels as the frame has points, so the size of its ink on the page can be
// compared directly with the size passed in.
pf::Ref<VXInlineImage> wrappedPicture(uint32_t argb, pf::Size size, int32_t wrap)
{
    auto picture = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        solidImage(int(size.width), int(size.height), argb), size, 0);
    picture->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(wrap));
    return picture;
}

// A red picture wrapped to the right of a body paragraph, a text box wrapped
// to the left of the next, and a blue picture wrapped in a footnote: each is
// drawn on the page, the pictures' pixels filling the frames the column and
// the note placed them in, the box's frame and its text inside it.
TEST_F(RenderedPage, WrappedPicturesAndTextBoxesAreDrawnWhereTheColumnAndTheNotePlacedThem)
{
    // The codec has to be registered before the first wrappedPicture below, which encodes a PNG.
    // The renderer and the glypher maker have to be there before the page is made and drawn.
    VXImageCodecImp::registerShared();
    VXImageRendererImp::registerAsConcreteRenderer();
    VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    auto foot = notelayouttest::noteStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn, 0, 2);
    noteStreams_ = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({foot}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(), nullptr,
        nullptr);
    const page_pixels::RGBA red = page_pixels::rgbaOf(1, 0, 0), blue = page_pixels::rgbaOf(0, 0, 1);
    const pf::Size redSize{60, 40}, blueSize{40, 30}, boxSize{100, 40};

    // Makes the single character that carries an object in its attributes. A note goes on 0xF600,
    // any other object on U+FFFC, Unicode's object replacement character. The attributes are
    // copied each time, so no object leaks into the words around it.
    const auto withObject = [](const pf::Dictionary* attributes, pf::Object* object, const QString& key) {
        auto with = attributes->mutableCopy();
        with->setObjectForKey(pf::Ref<pf::Object>(object), key);
        return pf::AttributedString::create(QString(QChar(key == kInlineNoteKey ? 0xF600 : 0xFFFC)), with);
    };
    auto noteText = pf::MutableAttributedString::create();
    const auto plain = linetest::paragraphAttributes({});
    noteText->appendAttributedString(pf::AttributedString::create(QStringLiteral("A note with a picture "), plain).get());
    noteText->appendAttributedString(withObject(plain.get(), wrappedPicture(0xFF0000FFu, blueSize, 2).get(), kInlineElementObjectKey).get());
    noteText->appendAttributedString(pf::AttributedString::create(QStringLiteral(" beside its words.\u0003"), plain).get());
    auto note = VXNoteLayoutImp::initWithTextStreamRuntimeID(noteText.get(), foot.get(), 21);

    auto attributes = paragraphAttributes(QStringLiteral("Words"));
    auto box = VXTextBox::initWithTextFrameSize(pf::AttributedString::create(QStringLiteral("Boxed"), plain).get(), boxSize);
    box->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(1));
    const QString words = QStringLiteral("Words that flow beside the object and go on for a while, line after line, ");
    auto text = pf::MutableAttributedString::create();
    // The picture opens the first paragraph and the box opens the second. The column's list of
    // wrapped objects is read in this order further down.
    text->appendAttributedString(withObject(attributes.get(), wrappedPicture(0xFFFF0000u, redSize, 2).get(), kInlineElementObjectKey).get());
    text->appendAttributedString(pf::AttributedString::create(words + words, attributes).get());
    text->appendAttributedString(withObject(attributes.get(), note.get(), kInlineNoteKey).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("\r"), attributes).get());
    text->appendAttributedString(withObject(attributes.get(), box.get(), kInlineElementObjectKey).get());
    text->appendAttributedString(pf::AttributedString::create(words + words + QStringLiteral("\r"), attributes).get());
    auto pages = flow(text.get());
    ASSERT_EQ(pages->count(), 1u);
    auto page = rendered(pages.get(), 0);
    ASSERT_TRUE(page);
    const pf::Size size = page->bounds().size;
    const int width = int(size.width), height = int(size.height);
    auto image = pf::GraphicsContext::createImage(width, height);
    page->renderInRectContextRenderOptionsRenderingDelegate(pf::Rect{{0, 0}, size}, image.get(), kPDFExport, nullptr);

    // Where the column placed its objects, from the column's top.
    auto* planned = static_cast<VXPlannedPageImp*>(pages->objectAtIndex(0));
    VXPlannedColumn* plannedColumn = planned->flachtaAtIndex(0)->columnAtIndex(0);
    ASSERT_TRUE(plannedColumn->wrappableInlines());
    const pf::Array* inlines = plannedColumn->wrappableInlines()->inlines();
    // Just the objects of the main text, the red picture and the text box. The blue picture
    // belongs to the note and is not in the column's list.
    ASSERT_EQ(inlines->count(), 2u);
    const pf::Rect redPlaced = dynamic_cast<VXWrapableInlineElement*>(inlines->objectAtIndex(0))->flippedFrame();
    const pf::Rect boxPlaced = dynamic_cast<VXWrapableInlineElement*>(inlines->objectAtIndex(1))->flippedFrame();
    VXRenderedFlachta* flachta = page->flachtaAtIndex(0);
    VXRenderedColumn* column = flachta->columnAtIndex(0);
    const pf::Point content = page->contentBounds().origin;
    const pf::Rect mainBox = column->mainFrame()->box();
    const double columnLeft = content.x + flachta->bounds().origin.x + column->bounds().origin.x + mainBox.origin.x;
    // The objects' frames count downwards from the column's top, so the top is turned into a
    // distance from the page's top. On a page 842 high, a main box whose origin is at 100 and
    // whose height is 600 has its top at 842 - 700 = 142.
    const double columnTop = size.height - (content.y + flachta->bounds().origin.y + column->bounds().origin.y
                                            + mainBox.origin.y + mainBox.size.height);

    const pf::Rect redInk = inkOfColour(*image, width, height, red);
    EXPECT_NEAR(redInk.size.width, redSize.width, 1.5);
    EXPECT_NEAR(redInk.size.height, redSize.height, 1.5);
    EXPECT_NEAR(redInk.origin.x, columnLeft + redPlaced.origin.x, 1.5);
    EXPECT_NEAR(redInk.origin.y, columnTop + redPlaced.origin.y, 1.5);

    // The text box: its frame line across its top, its text inside.
    const double boxLeft = columnLeft + boxPlaced.origin.x, boxTop = columnTop + boxPlaced.origin.y;
    int framed = 0;
    // Leaves out 5 points at each corner and looks at three rows, since the line may fall on
    // either side of the edge after rounding. A box 100 wide leaves 90 columns, and at least 90
    // dark pixels are wanted, one for each column.
    for (int x = int(boxLeft) + 5; x < int(boxLeft + boxSize.width) - 5; ++x)
        for (int row = int(boxTop) - 1; row <= int(boxTop) + 1; ++row)
            framed += page_pixels::surfacePixel(*image, x, height - 1 - row)[3] > 128 ? 1 : 0;
    EXPECT_GE(framed, int(boxSize.width) - 10) << "no frame line along the text box's top";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wrapped.pdf"));
    {
        auto pdf = pf::GraphicsContext::createPDF(path, size.width, size.height);
        page->renderInRectContextRenderOptionsRenderingDelegate(pf::Rect{{0, 0}, size}, pdf.get(), kPDFExport, nullptr);
        ASSERT_TRUE(pdf->finish());
    }
    bool boxedInside = false;
    // "Boxed" occurs once in the whole document, so the single match decides. The word's box and
    // boxLeft and boxTop both count from the page's top left and need no flip.
    for (const PdfWord& word : pdfWords(path, 1))
        if (word.text == QStringLiteral("Boxed"))
            boxedInside = word.xMin >= boxLeft && word.xMax <= boxLeft + boxSize.width && word.yMin >= boxTop
                          && word.yMax <= boxTop + boxSize.height;
    EXPECT_TRUE(boxedInside) << "the text box's text is not drawn inside its frame";

    // The note's picture, inside the note's frame.
    VXRenderedNoteFrame* frame = column->noteFrameForNoteRuntimeID(21);
    ASSERT_TRUE(frame);
    const double frameLeft = content.x + flachta->bounds().origin.x + column->bounds().origin.x + frame->box().origin.x;
    const double frameTop = size.height - (content.y + flachta->bounds().origin.y + column->bounds().origin.y
                                           + frame->box().origin.y + frame->box().size.height);
    const pf::Rect blueInk = inkOfColour(*image, width, height, blue);
    EXPECT_NEAR(blueInk.size.width, blueSize.width, 1.5);
    EXPECT_NEAR(blueInk.size.height, blueSize.height, 1.5);
    // The picture's exact place within the note is not compared, just that its ink stays inside
    // the note's frame. The half point allows for ink measured in whole pixels.
    EXPECT_GE(blueInk.origin.x, frameLeft - 0.5);
    EXPECT_LE(blueInk.origin.x + blueInk.size.width, frameLeft + frame->box().size.width + 0.5);
    EXPECT_GE(blueInk.origin.y, frameTop - 0.5);
    EXPECT_LE(blueInk.origin.y + blueInk.size.height, frameTop + frame->box().size.height + 0.5);
    VXInlineGlypherMaker::registerMaker(nullptr);
}

TEST_F(RenderedPage, ThePageStylesColourAndImageAndTheSectionsColumnColourStandBehindTheText)
{
    VXImageCodecImp::registerShared();
    VXImageRendererImp::registerAsConcreteRenderer();
    // Every page of the style pale yellow with a red picture at its bottom
    // left; the section's columns pale blue.
    VXSpreadPartAttributes::Values values = VXSpreadPartAttributes::create()->values();
    // Without a header the column begins right at the top of the text area, where the column's
    // colour is probed below.
    values.hasHeader = pf::Ref<VXBool>(VXBool::no());
    values.hasFooter = pf::Ref<VXBool>(VXBool::no());
    values.backgroundColor = VXColor::initWithSRGBRedGreenBlueAlpha(1, 1, 0.8, 1);
    values.backgroundImage = VXPageBackgroundImage::initWithImageNameImageDataPositioningAlpha(
        QStringLiteral("solid"), solidImage(40, 20, 0xFFFF0000u),
        VXBackgroundImagePositioning::backgroundImagePositioningWithValue(6), 1);
    auto spread = VXSpreadPartAttributes::initWithValues(std::move(values));
    auto style = pageStyle({});
    // All three kinds of page share one set of attributes, so the colours don't depend on which
    // kind the single page is.
    style->setOddAttributes(spread.get());
    style->setEvenAttributes(spread.get());
    style->setFirstAttributes(spread.get());
    linetest::ParagraphSpec paragraph;
    auto attributes = linetest::paragraphAttributes(paragraph)->mutableCopy();
    attributes->setObjectForKey(pf::Ref<pf::Object>(style), kPageStyleKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);
    // The column colour is set as an attribute of the text, next to a default section style that
    // the test leaves unchanged.
    attributes->setObjectForKey(
        pf::Ref<pf::Object>(VXBackgroundColor::backgroundColorWithColor(VXColor::initWithSRGBRedGreenBlueAlpha(0.8, 0.9, 1, 1))),
        kColumnBackColorOverride);
    auto text = pf::AttributedString::create(QStringLiteral("Short\r"), attributes);
    auto pages = flow(text.get());
    ASSERT_EQ(pages->count(), 1u);
    auto page = rendered(pages.get(), 0);
    ASSERT_TRUE(page);
    // A4 is not a whole number of points, so one pixel more in each direction holds the last
    // fraction.
    auto image = pf::GraphicsContext::createImage(int(kA4.width) + 1, int(kA4.height) + 1);
    page->renderInRectContextRenderOptionsRenderingDelegate(pf::Rect{{0, 0}, kA4}, image.get(), kPDFExport, nullptr);
    using namespace page_pixels;
    // The column stands in the text area, from its top down; the margins
    // show the page's colour, the picture its bottom left corner.
    const pf::Rect content = page->contentBounds();
    // Two pixels below the text area's upper edge, inside the column. The probe for its colour is
    // taken 3 from the right edge, far beyond the end of the one word "Short", so it can't hit a
    // letter.
    const int top = int(content.origin.y + content.size.height) - 2;
    EXPECT_TRUE(near(surfacePixel(*image, int(content.origin.x + content.size.width) - 3, top), rgbaOf(0.8, 0.9, 1)));
    EXPECT_TRUE(near(surfacePixel(*image, 30, top), rgbaOf(1, 1, 0.8)));
    EXPECT_TRUE(near(surfacePixel(*image, 300, 830), rgbaOf(1, 1, 0.8)));
    // The picture is 40 by 20 in the lower left corner, and y counts upwards. (5, 5) and (38, 18)
    // lie near its opposite corners, and (42, 5) is just to the right of it, where the page's
    // colour shows again.
    EXPECT_TRUE(near(surfacePixel(*image, 5, 5), rgbaOf(1, 0, 0)));
    EXPECT_TRUE(near(surfacePixel(*image, 38, 18), rgbaOf(1, 0, 0)));
    EXPECT_TRUE(near(surfacePixel(*image, 42, 5), rgbaOf(1, 1, 0.8)));
}

// The flachta is held separately so that a test can read where the page has put it. It is null if
// the page was made without one.
struct HandMadePage {
    pf::Ref<VXRenderedPageImp> page;
    pf::Ref<VXRenderedFlachta> flachta;
};

pf::Ref<pf::Array> arrayOfOne(pf::Ref<pf::Object> object)
{
    auto array = pf::MutableArray::create();
    array->addObject(object);
    return array;
}

HandMadePage handMadePage(bool withFlachta = true)
{
    // Header, footer and main text are boxes without strikes. They are enough for the choice of a
    // part by position, which needs bounds and no text.
    auto header = VXRenderedHooterColumn::initWithBoxStrikesFlags(pf::makeRect(0, 0, 200, 20), nullptr, 0);
    auto footer = VXRenderedHooterColumn::initWithBoxStrikesFlags(pf::makeRect(0, 0, 200, 20), nullptr, 0);
    auto flachtas = pf::MutableArray::create();
    HandMadePage made;
    if (withFlachta) {
        auto main = VXMainColumnStrikeBox::initWithBoxStrikesFlags(pf::makeRect(0, 0, 200, 50), nullptr, 0);
        auto column = VXRenderedColumn::initWithBoundsFlagsBackgroundColorMainFrameNoteFrames(
            pf::makeRect(0, 0, 200, 100), 0, nullptr, main, VXColumnNoteFrames{}, 0);
        made.flachta = VXRenderedFlachta::initWithColumnsBoundsColumnOrderGutterWidthGutterLine(
            arrayOfOne(column), pf::makeRect(0, 0, 200, 100), 0, 0, {});
        flachtas->addObject(made.flachta);
    }
    made.page = VXRenderedPageImp::initWithPageBoundsContentBoundsBackgroundColorPlaceHeaderFooterFlachtasFloatingElements(
        pf::makeRect(0, 0, 300, 400), pf::makeRect(50, 60, 200, 280), nullptr, {}, header, footer, flachtas, nullptr);
    // All the parts were made at the origin (0, 0). This call stacks them within the text area;
    // without it header, flachta and footer would all lie at the area's foot.
    made.page->positionSubContainers();
    return made;
}

TEST_F(RenderedPage, OnlyYChoosesAmongHeaderFooterAndFlachtasAndTheirEdgesBelongToNone)
{
    HandMadePage made = handMadePage();
    // Header box 320..340 of the text area, flachta 220..320, footer 0..20.
    EXPECT_DOUBLE_EQ(made.page->headerFrame()->box().origin.y, 260);
    EXPECT_DOUBLE_EQ(made.flachta->bounds().origin.y, 160);
    EXPECT_DOUBLE_EQ(made.page->footerFrame()->box().origin.y, 0);
    struct Case {
        double y;   // in the page's space; x is 100 throughout
        int32_t partType;   // 0: nothing
    };
    // The text area starts at y 60 of the page, so 60 + n is a point n above its foot. The edge
    // values 260 and 160 find nothing, since a point has to lie strictly inside a part, while the
    // gap between flachta and footer goes to the last flachta.
    const Case cases[] = {
        {60 + 270, kDP_Header},
        {60 + 260, 0},              // the header's lower edge, the flachta's upper one
        {60 + 200, kDP_MainColumn},
        {60 + 160, 0},              // the flachta's lower edge
        {60 + 100, kDP_MainColumn}, // below the last flachta
        {60 + 10, kDP_Footer},
        {30, kDP_MainColumn},       // below the text area: still the last flachta
        {60 + 290, 0},              // above the header
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y);
        auto range = made.page->documentLocationAtPoint({100, c.y});
        if (!c.partType) {
            EXPECT_FALSE(range);
            continue;
        }
        ASSERT_TRUE(range);
        EXPECT_EQ(range->documentPart()->type(), c.partType);
    }
    // y 150 is 90 above the area's foot, between footer and header. With a flachta on the page
    // such a point would go to the last one; here there is none to take it.
    EXPECT_FALSE(handMadePage(false).page->documentLocationAtPoint({100, 150}));
}

TEST_F(RenderedPage, BadPagesAndContextsDrawNothingAndSaySo)
{
    HandMadePage made = handMadePage();
    {
        // Each case has its own capture in its own block, so a message from one case can't satisfy
        // the check of the next.
        LogCapture log;
        made.page->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 300, 400), nullptr,
                                                                     kPDFExport, nullptr);
        EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QLatin1String("no drawing context")));
    }
    {
        // A context that an unbalanced restore has put in its error state.
        LogCapture log;
        auto broken = pf::GraphicsContext::createImage(300, 400);
        // A restore without a matching save puts a cairo context into an error state that it
        // doesn't leave again. That makes a context which exists but can't be drawn to.
        cairo_restore(broken->cairoContext());
        ASSERT_FALSE(broken->ok());
        made.page->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 300, 400), broken.get(),
                                                                     kPDFExport, nullptr);
        EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QLatin1String("reports an error")));
    }
    {
        LogCapture log;
        // The message about the missing area is already logged when the page is made, before
        // anything is drawn. The later calls then have to cope with a page that has neither
        // header, footer nor flachtas: no location is found and the length is 0.
        auto flat = VXRenderedPageImp::initWithPageBoundsContentBoundsBackgroundColorPlaceHeaderFooterFlachtasFloatingElements(
            pf::makeRect(0, 0, 0, 0), pf::makeRect(0, 0, 0, 0), nullptr, {}, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QLatin1String("no area")));
        flat->positionSubContainers();
        auto image = pf::GraphicsContext::createImage(10, 10);
        flat->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 10, 10), image.get(), kPDFExport,
                                                                nullptr);
        EXPECT_FALSE(flat->documentLocationAtPoint({0, 0}));
        EXPECT_EQ(flat->logicalLength(), 0u);
    }
    // A page with nothing on it draws its white paper only.
    auto empty = handMadePage(false).page;
    auto image = pf::GraphicsContext::createImage(300, 400);
    empty->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 300, 400), image.get(), kPDFExport,
                                                             nullptr);
    EXPECT_TRUE(image->ok());
    // A header and a footer each give a range even when their boxes hold no strikes, and the main
    // text gives none without a flachta.
    EXPECT_EQ(empty->collectTextRanges()->count(), 2u);   // header and footer
}

} // namespace rendered_page_tests
