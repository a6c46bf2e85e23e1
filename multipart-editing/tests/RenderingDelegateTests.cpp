// A pane's page drawn with its rendering delegate against the same page
// drawn without one: the selection, the marked text, the tracked change and
// the comment appear where their text is, in the authors' colours, and
// nowhere else; the preview's drawing shows none of them.

#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/rendering/VXRenderingDelegateImp.h"
#include "multipart-editing/tests/MultipartTestSupport.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/typing/VXTextEditor.h"

#include "foundation/undo/VXUndoManager.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/objects/VXAnnotation.h"
#include "extensions/sample/SampleDocument.h"

#include "pf/GraphicsContext.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using namespace multiparttest;
using RGBA = std::array<int, 4>;

constexpr uint32_t kPaneOptions = 0xC7 | 0x1000;   // a page view's, with author colours
constexpr uint32_t kPreviewOptions = 0x5;
// The English page, with the comment and the tracked change.
constexpr uint64_t kPage = 1;

// What the drawing asks of a document beside the pane's marks: its view
// options (marks of invisible characters and the like).
class ViewOptionsOnly : public VXRenderingDelegate {
public:
    explicit ViewOptionsOnly(VXTarsinDocumentModel* model) : model_(model) {}
    uint32_t documentViewOptions() override { return model_->documentViewOptions(); }

private:
    VXTarsinDocumentModel* model_;
};

class Pane : public VXEditorControllerOwner {
public:
    explicit Pane(OpenedDocument* document) : document_(document) {}
    void beNotifiedOfChangeOfTypeObjectEditorController(int32_t, pf::Object*, VXEditorController*) override {}
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForEditorController(
        const VXDocumentTextRange* range, VXEditorController*) override
    {
        return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(
            document_->documentView.get(), document_->model.get(), range);
    }

private:
    OpenedDocument* document_;
};

struct Drawing {
    std::unique_ptr<pf::GraphicsContext> image;
    int width = 0;
    int height = 0;

    // y grows upwards, one pixel a point.
    RGBA at(int x, int y) const
    {
        cairo_surface_t* surface = cairo_get_target(image->cairoContext());
        cairo_surface_flush(surface);
        const unsigned char* p = cairo_image_surface_get_data(surface)
                                 + (height - 1 - y) * cairo_image_surface_get_stride(surface) + x * 4;
        return {p[2], p[1], p[0], p[3]};
    }
};

bool differs(const RGBA& a, const RGBA& b)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > 2)
            return true;
    return false;
}

bool isWhite(const RGBA& c)
{
    return !differs(c, RGBA{255, 255, 255, 255});
}

class RenderingDelegate : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = openAndFlow(committedSamplePath());
        ASSERT_TRUE(doc.model);
        pane = std::make_unique<Pane>(&doc);
        controller = VXEditorController::initWithOwnerDocumentModel(pane.get(), doc.model.get());
        editor()->mainFlowEditor()->startWorking();
        delegate = VXRenderingDelegateImp::initWithDocumentModelEditor(doc.model.get(), editor());
        ASSERT_TRUE(firstPage());
    }
    // Asked again at each use: a change of the display mode flows the
    // document and makes new pages.
    VXRenderedPageImp* firstPage() const
    {
        auto* view = static_cast<editingtest::HeadlessPageView*>(doc.documentView->documentPageForIndex(kPage));
        VXRenderedPageImp* page = view ? view->renderedPage() : nullptr;
        pageHeight = page ? page->bounds().size.height : 0;
        return page;
    }
    void TearDown() override { controller = nullptr; }
    VXMultipartEditor* editor() const { return controller->editor(); }

    Drawing draw(uint32_t options, VXRenderingDelegate* with) const
    {
        VXRenderedPageImp* page = firstPage();
        Drawing drawing;
        drawing.width = int(std::ceil(page->bounds().size.width));
        drawing.height = int(std::ceil(pageHeight));
        drawing.image = pf::GraphicsContext::createImage(drawing.width, drawing.height);
        const pf::Rect rect{pf::Point{0, 0}, page->bounds().size};
        drawing.image->setFillColor(1, 1, 1, 1);
        drawing.image->fillRect(rect);
        page->renderInRectContextRenderOptionsRenderingDelegate(rect, drawing.image.get(), options, with);
        return drawing;
    }
    // Where the words of the main text stand on the page, two points wider
    // each way for the edges of what is drawn around them (fills of unified
    // line heights, underlines, partly covered pixels).
    pf::Rect wordsOnPage(const QString& words) const
    {
        firstPage();
        const qsizetype at = doc.model->mainTextString()->string().indexOf(words);
        EXPECT_GE(at, 0) << words.toStdString();
        pf::Ref<VXDocumentTextRange> range = VXDocumentTextRange::plainRange(pf::makeRange(uint64_t(at), 0));
        pf::Ref<VXTextFrameAccessorProviderImp> provider = VXTextFrameAccessorProviderImp::
            initWithDocumentViewDocumentModelLocation(doc.documentView.get(), doc.model.get(), range.get());
        pf::Ref<VXTextFrameAccessorImp> frame = provider->textFrameAccessorAtOffset(uint64_t(at));
        EXPECT_TRUE(frame && frame->enclosingRenderedPage()
                    && frame->enclosingRenderedPage()->textPageIndex() == kPage)
            << words.toStdString();
        const pf::Rect inView = provider->boundsForEdgedRangeInView(
            VXEdgedRangeMake(uint64_t(at), uint64_t(words.size()), true), doc.documentView->view());
        // Page i stands at (10, -(i + 1)(height + 20)) in the view.
        return pf::Rect{pf::Point{inView.origin.x - 10 - 2, inView.origin.y + double(kPage + 1) * (pageHeight + 20) - 2},
                        pf::Size{inView.size.width + 4, inView.size.height + 4}};
    }
    void selectWords(const QString& words)
    {
        const qsizetype at = doc.model->mainTextString()->string().indexOf(words);
        ASSERT_GE(at, 0);
        ASSERT_TRUE(controller->selectDocumentTextRangeScrollMakeFirstResponder(
            VXDocumentTextRange::plainRange(pf::makeRange(uint64_t(at), uint64_t(words.size()))).get(), 0, false));
    }
    void markWords(const QString& words)
    {
        const qsizetype at = doc.model->mainTextString()->string().indexOf(words);
        ASSERT_GE(at, 0);
        editor()->mainFlowEditor()->markedText()->setRangeIsReplace(pf::makeRange(uint64_t(at), uint64_t(words.size())),
                                                                     false);
    }
    // Pixels of the region that differ between two drawings, and the
    // differing pixels of the whole page outside every region given.
    static int differingIn(const Drawing& a, const Drawing& b, pf::Rect region)
    {
        int count = 0;
        for (int y = std::max(0, int(region.origin.y)); y < std::min(a.height, int(pf::maxY(region)) + 1); ++y)
            for (int x = std::max(0, int(region.origin.x)); x < std::min(a.width, int(pf::maxX(region)) + 1); ++x)
                count += differs(a.at(x, y), b.at(x, y));
        return count;
    }
    static int differingOutside(const Drawing& a, const Drawing& b, const std::vector<pf::Rect>& explained)
    {
        int count = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const pf::Point p{x + 0.5, y + 0.5};
                bool inside = false;
                for (const pf::Rect& r : explained)
                    inside = inside || pf::rectContainsPoint(r, p);
                if (!inside)
                    count += differs(a.at(x, y), b.at(x, y));
            }
        return count;
    }
    // The first pixel of the region that is white without the delegate and
    // coloured with it: a fill behind the text, not a glyph.
    static std::optional<RGBA> fillIn(const Drawing& with, const Drawing& without, pf::Rect region)
    {
        for (int y = int(region.origin.y) + 1; y < int(pf::maxY(region)); ++y)
            for (int x = int(region.origin.x) + 1; x < int(pf::maxX(region)); ++x)
                if (isWhite(without.at(x, y)) && !isWhite(with.at(x, y)))
                    return with.at(x, y);
        return std::nullopt;
    }

    OpenedDocument doc;
    std::unique_ptr<Pane> pane;
    pf::Ref<VXEditorController> controller;
    pf::Ref<VXRenderingDelegateImp> delegate;
    mutable double pageHeight = 0;
};

TEST_F(RenderingDelegate, ThePanesMarksAppearWhereTheirTextIsAndNowhereElse)
{
    doc.model->setTrackChangesDisplayModeMakeUndoable(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1),
                                                      false);
    const QString selected = QStringLiteral("a footnote");
    const QString marked = QStringLiteral("It holds");
    selectWords(selected);
    markWords(marked);
    const pf::Rect selection = wordsOnPage(selected);
    const pf::Rect composition = wordsOnPage(marked);
    const pf::Rect tracked = wordsOnPage(sample::kTrackedInsertion.trimmed());
    const pf::Rect comment = wordsOnPage(sample::kCommentedWords);

    const Drawing pane = draw(kPaneOptions, delegate.get());
    ViewOptionsOnly viewOptions(doc.model.get());
    const Drawing plain = draw(kPaneOptions, &viewOptions);
    const Drawing preview = draw(kPreviewOptions, nullptr);

    for (const auto& [name, region] : {std::pair{"selection", selection}, std::pair{"marked text", composition},
                                       std::pair{"tracked change", tracked}, std::pair{"comment", comment}}) {
        SCOPED_TRACE(name);
        EXPECT_GT(differingIn(pane, plain, region), 20);
        EXPECT_GT(differingIn(pane, preview, region), 20);
    }
    // The selection and the comment are fills behind the text.
    EXPECT_GT(differingIn(pane, plain, selection), int(selection.size.width * selection.size.height) / 3);
    EXPECT_TRUE(fillIn(pane, plain, comment));
    // Everything else is the same drawing.
    EXPECT_EQ(differingOutside(pane, plain, {selection, composition, tracked, comment}), 0);
}

TEST_F(RenderingDelegate, AuthorColoursFollowTheDisplayModeAndTheAuthorsMarkup)
{
    VXChangeAuthor* author = doc.model->currentChangeAuthor();
    ASSERT_TRUE(author);
    ASSERT_TRUE(author->markupVisible());
    const std::vector<std::pair<int, bool>> modes = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const auto& [mode, coloured] : modes) {
        SCOPED_TRACE(mode);
        doc.model->setTrackChangesDisplayModeMakeUndoable(
            VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(mode), false);
        EXPECT_EQ(delegate->authorColorForChangeAuthorID(author->authorID()).has_value(), coloured);
    }
    // Drawn: the tracked sentence changes colour between modes 0 and 1.
    const pf::Rect tracked = wordsOnPage(sample::kTrackedInsertion.trimmed());
    auto drawInMode = [&](int mode) {
        doc.model->setTrackChangesDisplayModeMakeUndoable(
            VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(mode), false);
        return draw(kPaneOptions, delegate.get());
    };
    EXPECT_GT(differingIn(drawInMode(1), drawInMode(0), tracked), 20);

    // An author whose markup is hidden gets no colour; nor does an unknown
    // author.
    author->setMarkupVisible(false);
    EXPECT_FALSE(delegate->authorColorForChangeAuthorID(author->authorID()));
    author->setMarkupVisible(true);
    EXPECT_FALSE(delegate->authorColorForChangeAuthorID(author->authorID() + 1000));

    // The comment's fill follows its author's colour.
    const pf::Rect comment = wordsOnPage(sample::kCommentedWords);
    const std::optional<RGBA> before = fillIn(draw(kPaneOptions, delegate.get()), draw(kPaneOptions, nullptr), comment);
    author->setColor(VXAuthorColor::authorColorWithValue(author->color()->value() == 3 ? 4 : 3));
    const std::optional<RGBA> after = fillIn(draw(kPaneOptions, delegate.get()), draw(kPaneOptions, nullptr), comment);
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(differs(*before, *after));
}

TEST_F(RenderingDelegate, TheStateFollowsTheDrawingAndComposesCellRanges)
{
    // A table in a note frame whose box hides 3 characters before its text.
    pf::Ref<VXDocumentPart> note = VXDocumentPart::mainColumnPart();
    delegate->willRenderDocumentPart(note.get());
    delegate->willRenderContainerWithRangeContainerOffsetCorrection(pf::makeRange(100, 40), 3);
    delegate->willRenderTableAtOffset(10);
    EXPECT_EQ(delegate->renderingDelegateState().tableOffset, 7u);
    delegate->willRenderTableCellOfIndex(2);
    // A cell's box: its range counts in the cell; the outer box's range stays.
    delegate->willRenderContainerWithRangeContainerOffsetCorrection(pf::makeRange(5, 20), 9);
    EXPECT_EQ(delegate->renderingDelegateState().containerRange, pf::makeRange(100, 40));
    EXPECT_EQ(delegate->renderingDelegateState().containerOffsetCorrection, 3);
    EXPECT_EQ(delegate->renderingDelegateState().tableCellRange, pf::makeRange(5, 20));
    delegate->didRenderTable();
    EXPECT_FALSE(delegate->renderingDelegateState().inTable);
    delegate->didRenderDocumentPart(note.get());
    EXPECT_FALSE(delegate->renderingDelegateState().documentPart);
    EXPECT_EQ(delegate->renderingDelegateState().containerRange, pf::makeRange(0, 0));

    // Only a header or footer part: no comments to mark up.
    delegate->willRenderDocumentPart(VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 1, 0).get());
    delegate->willRenderContainerWithRangeContainerOffsetCorrection(pf::makeRange(0, 30), 0);
    EXPECT_TRUE(delegate->annotationLevelsForObject(nullptr).empty());
    delegate->didRenderDocumentPart(nullptr);

    EXPECT_EQ(delegate->documentPrintOptions(), 2u);
    doc.model->setPrintPrintMarkers(true);
    EXPECT_EQ(delegate->documentPrintOptions(), 3u);
}

} // namespace
