// What a page does for its owner beyond drawing its text: the bars of
// tracked changes beside header, main text and notes (drawn, then cleared),
// the owner told of each part of the document as it is drawn, the box of
// text showing a location with the transform to it, the box before a box,
// the main text's boxes, the dots of index marks and the view's zones.
//
// The page: 300 × 400 at (5, 7), its text area (50, 60) 200 × 280; header
// 20 high at the top, footer 20 high at the foot, one flachta of two
// 95-point columns under the header (20 to 260 of the text area). The first
// column holds main text and footnote 7 at its foot, the second main text
// only.

#include "rendering/page/VXRenderedPageImp.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "rendering/tests/PagePixels.h"

#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "strikes/graphics/VXGraphicObjectRendering.h"
#include "strikes/placed/VXFloatingElementRendering.h"
#include "strikes/features/VXGhostInlineIndicator.h"
#include "layout/testing/ProviderTestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace rendered_page_passes_tests {

using namespace page_pixels;

constexpr pf::Point kPageOrigin{5, 7};
// This origin is relative to the page, so the text area's lower left corner lies at 5 + 50 = 55
// and 7 + 60 = 67 in the drawn image.
constexpr pf::Point kContentOrigin{50, 60};
constexpr uint64_t kNoteID = 7;

pf::Ref<VXStrike> textStrikes(const QString& text, double width)
{
    auto attributed = pf::AttributedString::create(text, linetest::paragraphAttributes({}));
    return VXPlacedRenderingMaker::shared().layoutTextInFrameWidth(attributed.get(), width);
}

// If layout answers no strikes, the height is 0 and no null pointer is read.
double heightOf(const VXStrike* strikes) { return strikes ? strikes->advance().height : 0; }

pf::Ref<pf::Array> arrayOf(std::initializer_list<pf::Ref<pf::Object>> objects)
{
    auto array = pf::MutableArray::create();
    for (const auto& object : objects)
        array->addObject(object);
    return array;
}

// What the delegate is told, part by part and box by box.
class PartRecorder : public VXRenderingDelegate {
public:
    // Parts and boxes go into one list, so their nesting can be read from the order, as in "will
    // main", "box", "did main".
    void willRenderDocumentPart(VXDocumentPart* part) override { calls << QStringLiteral("will ") + name(part); }
    void didRenderDocumentPart(VXDocumentPart* part) override { calls << QStringLiteral("did ") + name(part); }
    // Range and correction are dropped. The entry says only that a box of text is about to be
    // drawn, and its place in the list tells in which part.
    void willRenderContainerWithRangeContainerOffsetCorrection(pf::Range, int64_t) override { calls << "box"; }
    void addViewFeatureZonesForObjectViewTranslation(pf::MutableArray*, pf::Object* object,
                                                     pf::Point translation) override
    {
        // Objects of other types are passed over, so the list holds text boxes and floating
        // elements in the order they were offered. The pointers are not owned and hold only as
        // long as the page's objects do.
        if (dynamic_cast<VXStrikeBox*>(object) || dynamic_cast<VXFloatingElementRendering*>(object))
            zones.push_back({object, translation});
    }
    static QString name(VXDocumentPart* part)
    {
        // Notes and floating elements carry their ID, so two of them on a page can be told apart.
        // A type without a case of its own appears as its number. ChangesProvider uses the same
        // names for its questions.
        switch (part->type()) {
        case kDP_MainColumn: return QStringLiteral("main");
        case kDP_Header: return QStringLiteral("header");
        case kDP_Footer: return QStringLiteral("footer");
        case kDP_Note: return QStringLiteral("note %1").arg(part->notePointer().runtimeID);
        case kDP_FloatingElement: return QStringLiteral("floating ") + part->uniqueID();
        default: return QString::number(part->type());
        }
    }
    QStringList calls;
    std::vector<std::pair<pf::Object*, pf::Point>> zones;
};

// Answers a strong change over the first four characters of every box but
// the footer's, and remembers what it was asked.
class ChangesProvider : public VXRevisionMarksInfoProvider {
public:
    std::vector<VXStrikeRevisionMarkRange> revisionMarksRangesForDocumentTextRange(const VXDocumentTextRange* range) override
    {
        // The asked range is in the offsets of the part's text, which for the second column's main
        // text begin at 100. The change answered there covers 100 to 104, not 0 to 4.
        const pf::Range asked = VXTextLocationRangeGetRange(range->range());
        questions << QStringLiteral("%1 %2+%3")
                         .arg(PartRecorder::name(range->documentPart()))
                         .arg(asked.location)
                         .arg(asked.length);
        // The question is already noted at this point, so the footer appears in the list although
        // it gets no change.
        if (range->documentPart()->type() == kDP_Footer)
            return {};
        return {{VXTextLocationRangeMakeFromNSRange({asked.location, 4}), true}};
    }
    QStringList questions;
};

// The page is built anew for each test, so a test may take out main frames or set marks without
// touching the next one. The handles kept here are the objects the page itself works with, which
// lets tests compare answers by pointer and read the boxes after placing.
class RenderedPagePasses : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }

    void SetUp() override
    {
        header_ = hooter(QStringLiteral("Head line"));
        footer_ = hooter(QStringLiteral("Foot line"));
        pf::Ref<VXStrike> mainText = textStrikes(QStringLiteral("Main text of the first column"), 95);
        main0_ = VXMainColumnStrikeBox::initWithBoxStrikesFlags(pf::makeRect(0, 0, 95, heightOf(mainText.get())),
                                                                mainText, 0);
        pf::Ref<VXStrike> noteText = textStrikes(QStringLiteral("Note"), 95);
        // This is not a first frame and it has no prefix, so line offsets and note offsets agree
        // and the first character is plain text, not a symbol.
        note_ = VXRenderedNoteFrame::initWithBoxStrikesNotePointerIsFirstFramePrefixLength(
            pf::makeRect(0, 0, 95, heightOf(noteText.get())), noteText,
            VXNotePointerMake(kNoteID, VXTextLocationMakePlain(0)), false, 0);
        pf::Ref<VXStrike> secondText = textStrikes(QStringLiteral("Second"), 95);
        main1_ = VXMainColumnStrikeBox::initWithBoxStrikesFlags(pf::makeRect(0, 0, 95, heightOf(secondText.get())),
                                                                secondText, 0);
        column0_ = VXRenderedColumn::initWithBoundsFlagsBackgroundColorMainFrameNoteFrames(
            pf::makeRect(0, 0, 95, 240), 0, nullptr, main0_, VXColumnNoteFrames{.footnoteFrames = arrayOf({note_})}, 0);
        // Each text was set by itself and counts from 0; the main text range gives the column its
        // place in the document. The first text has 29 characters and the second starts at 100, so
        // an offset such as 90 belongs to neither column.
        column0_->setMainTextRange({0, main0_->logicalLength()});
        column1_ = VXRenderedColumn::initWithBoundsFlagsBackgroundColorMainFrameNoteFrames(
            pf::makeRect(0, 0, 95, 240), 0, nullptr, main1_, VXColumnNoteFrames{}, 0);
        column1_->setMainTextRange({100, main1_->logicalLength()});
        // 95 + 10 + 95 fills the 200 exactly, so the second column stands at 105. The flachta is
        // made at y 0 and is moved between header and footer when the page places its parts.
        flachta_ = VXRenderedFlachta::initWithColumnsBoundsColumnOrderGutterWidthGutterLine(
            arrayOf({column0_, column1_}), pf::makeRect(0, 0, 200, 240), 0, 10, {});
        // The origin is in the page's space, not the text area's, so the box covers 15 to 35
        // across and 17 to 27 up in the image.
        floating_ = VXFloatingElementRendering::initWithGraphicObjectRenderingIdentificationOrigin(
            redBox(), QStringLiteral("F1"), {10, 10});
        page_ = VXRenderedPageImp::initWithPageBoundsContentBoundsBackgroundColorPlaceHeaderFooterFlachtasFloatingElements(
            pf::makeRect(0, 0, 300, 400), pf::makeRect(kContentOrigin.x, kContentOrigin.y, 200, 280), nullptr, {},
            header_, footer_, arrayOf({flachta_}), arrayOf({floating_}));
        page_->positionSubContainers();
        // Header, flachta and columns are placed inside the page, so moving the page afterwards
        // needs no second placing.
        page_->setPageBoundsOrigin(kPageOrigin);
    }

    static pf::Ref<VXRenderedHooterColumn> hooter(const QString& text)
    {
        pf::Ref<VXStrike> strikes = textStrikes(text, 200);
        // The box is 20 high whatever its text needs. Two of them leave 280 - 40 = 240 of the text
        // area, the height given to the flachta and its columns.
        return VXRenderedHooterColumn::initWithBoxStrikesFlags(pf::makeRect(0, 0, 200, 20), strikes, 0);
    }

    static pf::Ref<VXGraphicObjectRendering> redBox()
    {
        // The graphic has no text, so it is drawn and gets a zone, but a text location inside it
        // finds no box.
        return VXGraphicObjectRendering::
            initWithFrameSizeFrameStrokeTypeFrameLineWidthFrameCornerRadiusFrameLineColorFillTypeFillColorAdjustLineToFitVerticalPositionAlphaRuntimeID(
                VXGraphicObjectRendering::Frame{.size = {20, 10},
                                                .strokeType = VXStrokeType::strokeTypeWithValue(0),
                                                .fillType = VXFillType::fillTypeWithValue(1),
                                                .fillColor = VXColor::initWithSRGBRedGreenBlueAlpha(1, 0, 0, 1),
                                                .runtimeID = 9});
    }

    // The page drawn on white into an image as large as the page's space.
    std::unique_ptr<pf::GraphicsContext> drawn(uint32_t options, VXRenderingDelegate* delegate = nullptr)
    {
        // The image holds the page of 300 by 400 moved by 5 and 7, with a few points to spare.
        // Each call makes a new image, so nothing from an earlier drawing shows in a later one.
        auto image = pf::GraphicsContext::createImage(310, 410);
        image->setFillColor(1, 1, 1, 1);
        image->fillRect(pf::makeRect(0, 0, 310, 410));
        page_->renderInRectContextRenderOptionsRenderingDelegate(pf::makeRect(0, 0, 310, 410), image.get(), options,
                                                                 delegate);
        return image;
    }

    // Where a box's space starts in the image.
    pf::Point imageOrigin(const VXStrikeBox* box, const VXRenderedColumn* column) const
    {
        // Header and footer stand directly in the text area and come with a null column, so the
        // flachta's origin is left out for them. For the second column's text x is 5 + 50 + 105 =
        // 160. The sum is right only after the page has placed its parts.
        pf::Point p{kPageOrigin.x + kContentOrigin.x + box->box().origin.x,
                    kPageOrigin.y + kContentOrigin.y + box->box().origin.y};
        if (column) {
            p.x += flachta_->bounds().origin.x + column->bounds().origin.x;
            p.y += flachta_->bounds().origin.y + column->bounds().origin.y;
        }
        return p;
    }

    pf::Ref<VXRenderedHooterColumn> header_, footer_;
    pf::Ref<VXMainColumnStrikeBox> main0_, main1_;
    pf::Ref<VXRenderedNoteFrame> note_;
    pf::Ref<VXRenderedColumn> column0_, column1_;
    pf::Ref<VXRenderedFlachta> flachta_;
    pf::Ref<VXFloatingElementRendering> floating_;
    pf::Ref<VXRenderedPageImp> page_;
};

RGBA colourOf(VXFColor color)
{
    // The colour is drawn and read back as a pixel, so it has gone through the same conversion as
    // the bar in the page's image and the two can be compared closely.
    auto swatch = pf::GraphicsContext::createImage(1, 1);
    VXFColorSetFillIn(swatch.get(), color);
    swatch->fillRect({{0, 0}, {1, 1}});
    return surfacePixel(*swatch, 0, 0);
}

TEST_F(RenderedPagePasses, RevisionBarsStandBesideEachBoxWithChangesUntilCleared)
{
    ChangesProvider provider;
    // This call asks the provider and leaves the answers in the boxes; the bars appear only in a
    // later drawing. The second column asks from 100, its place in the document, while header,
    // note and footer count from 0.
    page_->renderRevisionMarks(&provider);
    // Header, each column's main text and notes in order, then the footer,
    // each asked for the text its box shows.
    EXPECT_EQ(provider.questions,
              (QStringList{QStringLiteral("header 0+%1").arg(header_->logicalLength()),
                           QStringLiteral("main 0+%1").arg(main0_->logicalLength()),
                           QStringLiteral("note 7 0+%1").arg(note_->logicalLength()),
                           QStringLiteral("main 100+%1").arg(main1_->logicalLength()),
                           QStringLiteral("footer 0+%1").arg(footer_->logicalLength())}));

    // The value differs from the 0x5 used further down by one option, the one that shows the bars.
    constexpr uint32_t kPrintWithBars = 0x105;
    const RGBA bar = colourOf(VXFColor_RevisionMarksColorWithStrong(true, kPrintWithBars));
    const RGBA white = rgbaOf(1, 1, 1);
    struct Place {
        const char* name;
        const VXStrikeBox* box;
        const VXRenderedColumn* column;
        bool marked;
    };
    // The footer is the opposite case: it was given no change, so the place where its bar would
    // stand has to be white.
    const Place places[] = {
        {"header", header_.get(), nullptr, true},
        {"first column", main0_.get(), column0_.get(), true},
        {"footnote", note_.get(), column0_.get(), true},
        {"footer", footer_.get(), nullptr, false},
    };
    // A bar is 2 wide, 7 to 5 left of its box, over the first line less 3
    // at its top and 1 at its bottom: its middle is 6 left of the box, 1
    // below the middle of the first line.
    auto barMiddle = [&](const Place& p) {
        const pf::Point origin = imageOrigin(p.box, p.column);
        // An empty range at 0 still gives a rectangle as high as its line, which is what the bar's
        // ends are measured from.
        auto rects = p.box->getSelectionRectsForRangeLeadingEdgeUnifyHeight({0, 0}, true, true);
        // The lambda returns a value, where ASSERT can't be used, so the check goes on after a
        // failure. The empty rectangle below then keeps back() from being called on an empty list.
        EXPECT_TRUE(rects && !rects->empty());
        const pf::Rect line = rects && !rects->empty() ? rects->back() : pf::Rect{};
        // Counting upward, a line from 0 to 16 has its bar from 1 to 13; the bar's middle is 7, 1
        // under the line's middle at 8.
        return std::pair<int, int>{int(origin.x - 6), int(origin.y + (pf::minY(line) + pf::maxY(line)) / 2 - 1)};
    };
    auto image = drawn(kPrintWithBars);
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        auto [x, y] = barMiddle(p);
        EXPECT_TRUE(near(surfacePixel(*image, x, y), p.marked ? bar : white, 3));
        // This point is 9 left of the box, 2 beyond the bar's left edge at 7.
        EXPECT_TRUE(near(surfacePixel(*image, x - 3, y), white));   // the bar's left is clear
    }
    // Without the option the bars are kept but not drawn.
    auto plain = drawn(0x5);
    // The header showed a bar at this very point in the drawing before. The marks are still
    // stored, so white here comes from the option alone.
    auto [hx, hy] = barMiddle(places[0]);
    EXPECT_TRUE(near(surfacePixel(*plain, hx, hy), white));

    page_->clearRevisionMarks();
    EXPECT_TRUE(header_->revisionMarkRanges().empty());
    EXPECT_TRUE(note_->revisionMarkRanges().empty());
    // The option is set again, so this time white comes from the clearing.
    auto cleared = drawn(kPrintWithBars);
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        auto [x, y] = barMiddle(p);
        EXPECT_TRUE(near(surfacePixel(*cleared, x, y), white));
    }
}

TEST_F(RenderedPagePasses, TheOwnerIsToldOfEachPartAroundItsDrawingInPageOrder)
{
    PartRecorder delegate;
    // Only the calls are of interest, so the image is dropped at once.
    drawn(0x5, &delegate);
    // The flachtas (main text, then the notes, column by column), header,
    // footer, floating elements; each box of text drawn inside its part.
    EXPECT_EQ(delegate.calls, (QStringList{"will main", "box", "did main", "will note 7", "box", "did note 7",
                                           "will main", "box", "did main", "will header", "box", "did header",
                                           "will footer", "box", "did footer", "will floating F1", "did floating F1"}));

    // A column without main text still tells of it; floating elements are
    // not drawn without content or decorations.
    column1_->setMainFrame(nullptr);
    // A new recorder is used, so its list holds the calls of this drawing alone.
    PartRecorder backgroundsOnly;
    drawn(0x1, &backgroundsOnly);
    // The four entries are will and did for the first column and the same pair for the second,
    // which has no main frame any more.
    EXPECT_EQ(backgroundsOnly.calls.filter(QStringLiteral("main")).size(), 4);
    EXPECT_FALSE(backgroundsOnly.calls.join(' ').contains(QStringLiteral("floating")));
}

TEST_F(RenderedPagePasses, ALocationNamesTheBoxShowingItWithTheTransformToTheCallersSpace)
{
    auto inPart = [](pf::Ref<VXDocumentPart> part, uint64_t offset) {
        // The range has length 0 and marks a single place. Its offset counts in the part's own
        // text, and for main text through the whole document, not from the start of a column.
        return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            std::move(part), VXTextLocationRangeMake(VXTextLocationMakePlain(offset), 0));
    };
    auto headerPart = VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, 0, 0);
    auto footerPart = VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(0, 0, 0);
    auto notePart = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(kNoteID, VXTextLocationMakePlain(0)));
    // This part has the same type as the one before but names note 8, which the page does not
    // hold. The search has to go by the note's runtime ID, not by the type alone.
    auto otherNote = VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(8, VXTextLocationMakePlain(0)));
    auto floatingPart = VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(0, QStringLiteral("F1"));
    struct Case {
        const char* name;
        pf::Ref<VXDocumentTextRange> location;
        const VXStrikeBox* box;
        const VXRenderedColumn* column;
    };
    // Main text is found by the columns' ranges: 101 lies in the second, which starts at 100, and
    // 90 in neither. The header's text has 9 characters, so 40 is past its end and gives no box,
    // not the nearest one.
    const Case cases[] = {
        {"main text, first column", inPart(VXDocumentPart::mainColumnPart(), 2), main0_.get(), column0_.get()},
        {"main text, second column", inPart(VXDocumentPart::mainColumnPart(), 101), main1_.get(), column1_.get()},
        {"main text between the columns", inPart(VXDocumentPart::mainColumnPart(), 90), nullptr, nullptr},
        {"the note", inPart(notePart, 1), note_.get(), column0_.get()},
        {"a note not on the page", inPart(otherNote, 1), nullptr, nullptr},
        {"header", inPart(headerPart, 3), header_.get(), nullptr},
        {"past the header's text", inPart(headerPart, 40), nullptr, nullptr},
        {"footer", inPart(footerPart, 0), footer_.get(), nullptr},
        {"a floating element without text", inPart(floatingPart, 0), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VXAffineTransform transform;
        VXStrikeContainer* found = page_->strikeContainerForDocumentTextLocationTransform(c.location.get(), &transform);
        // The page answers with the container base class, so the box is converted before the
        // pointers are compared. A null box stays null and stands for finding nothing.
        EXPECT_EQ(found, static_cast<const VXStrikeContainer*>(c.box));
        // The transform is optional, and without it the same box has to be found.
        EXPECT_EQ(page_->strikeContainerForDocumentTextLocationTransform(c.location.get(), nullptr), found);
        if (!c.box || !found)
            continue;
        const pf::Point origin = imageOrigin(c.box, c.column);
        // The transform takes the box's space to the one the page itself is placed in, so it
        // includes the page's origin of 5, 7.
        EXPECT_DOUBLE_EQ(transform.tx, origin.x);
        EXPECT_DOUBLE_EQ(transform.ty, origin.y);
    }

    // The box before a box: the main text of the column before, passing
    // over the given box itself; without passing over, the page's last.
    struct Before {
        const char* name;
        const VXStrikeContainer* given;
        bool passOver;
        const VXStrikeBox* box;
        const VXRenderedColumn* column;
    };
    // Main text is followed through the main frames, a note through frames of the same note.
    // Without passing over, the given box only picks which row of boxes is meant: the first
    // column's text leads to the second's, the last on the page, and the note's only frame to
    // itself. With passing over, the first box of a row has nothing before it and the answer is
    // null.
    const Before befores[] = {
        {"before the second column's text", main1_.get(), true, main0_.get(), column0_.get()},
        {"the last main text", main0_.get(), false, main1_.get(), column1_.get()},
        {"before the first column's text", main0_.get(), true, nullptr, nullptr},
        {"the note has no frame before it", note_.get(), true, nullptr, nullptr},
        {"the last frame of the note", note_.get(), false, note_.get(), column0_.get()},
        {"a header has no such box", header_.get(), false, nullptr, nullptr},
    };
    for (const Before& b : befores) {
        SCOPED_TRACE(b.name);
        VXAffineTransform transform;
        VXStrikeContainer* found =
            page_->strikeContainerPreceedingStrikeContainerTransformShouldContainStrikeContainer(b.given, &transform,
                                                                                                 b.passOver);
        EXPECT_EQ(found, static_cast<const VXStrikeContainer*>(b.box));
        if (!b.box || !found)
            continue;
        const pf::Point origin = imageOrigin(b.box, b.column);
        EXPECT_DOUBLE_EQ(transform.tx, origin.x);
        EXPECT_DOUBLE_EQ(transform.ty, origin.y);
    }
}

TEST_F(RenderedPagePasses, MainTextBoxesZonesAndIndexMarkDotsComeFromEveryPartOfThePage)
{
    pf::Ref<pf::Array> flow = page_->mainFlowContainers();
    ASSERT_TRUE(flow);
    ASSERT_EQ(flow->count(), 2u);
    // The boxes themselves come back, in the order of their columns.
    EXPECT_EQ(flow->objectAtIndex(0), main0_.get());
    EXPECT_EQ(flow->objectAtIndex(1), main1_.get());
    column0_->setMainFrame(nullptr);
    column1_->setMainFrame(nullptr);
    // Without main frames the answer is null and not an empty array, so a caller has to test it
    // before counting.
    EXPECT_FALSE(page_->mainFlowContainers());
    EXPECT_FALSE(flachta_->mainFlowContainers());
    // The frames are put back because the lengths and zones checked below include them.
    column0_->setMainFrame(main0_);
    column1_->setMainFrame(main1_);
    EXPECT_EQ(page_->logicalOffset(), 0u);
    // The length adds up the characters shown. The gap before offset 100 is not counted, so offset
    // plus length is not where the page's text ends in the document.
    EXPECT_EQ(page_->logicalLength(), main0_->logicalLength() + main1_->logicalLength());

    // Zones: footer, header, the flachta's boxes, then floating elements,
    // each in the view's space.
    PartRecorder delegate;
    auto zones = pf::MutableArray::create();
    const pf::Point view{1000, 2000};
    page_->addViewFeatureZonesViewTranslationRenderingDelegate(zones.get(), view, &delegate);
    const std::vector<std::pair<const pf::Object*, const VXRenderedColumn*>> expected = {
        {footer_.get(), nullptr}, {header_.get(), nullptr},  {main0_.get(), column0_.get()},
        {note_.get(), column0_.get()}, {main1_.get(), column1_.get()}, {floating_.get(), nullptr}};
    // The counts must agree before the loop uses one index for both lists.
    ASSERT_EQ(delegate.zones.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(delegate.zones[i].first, expected[i].first);
        pf::Point at;
        if (auto* box = dynamic_cast<const VXStrikeBox*>(expected[i].first))
            at = imageOrigin(box, expected[i].second);
        else
            at = kPageOrigin;   // floating elements are placed in the page's space
        // The translation is the view's plus the place in the image: 1055, 2067 for the footer and
        // 1005, 2007 for the floating element, whose own origin of 10, 10 is not added.
        EXPECT_DOUBLE_EQ(delegate.zones[i].second.x, view.x + at.x);
        EXPECT_DOUBLE_EQ(delegate.zones[i].second.y, view.y + at.y);
    }

    // Text without index marks leaves no dots.
    page_->renderGhostInlineIndicators();
    // The page then keeps null and not an empty array.
    EXPECT_FALSE(page_->indexMarkIndicators());

    // Dots given are copied, kept in the page's space and drawn on screen only.
    auto dots = pf::MutableArray::create();
    dots->addObject(VXGhostInlineIndicator::initWithFrameDocumentTextRange(
        pf::makeRect(20, 30, 8, 8), VXDocumentTextRange::plainRange(pf::makeRange(0, 1))));
    page_->setIndexMarkIndicators(dots.get());
    // This dot goes into the caller's array after the page was given it. The count of 1 and the
    // white pixel at the end show that the page does not see it.
    dots->addObject(VXGhostInlineIndicator::initWithFrameDocumentTextRange(
        pf::makeRect(60, 30, 8, 8), VXDocumentTextRange::plainRange(pf::makeRange(0, 1))));
    ASSERT_TRUE(page_->indexMarkIndicators());
    EXPECT_EQ(page_->indexMarkIndicators()->count(), 1u);
    // The first dot covers 20 to 28 by 30 to 38 of the page, so its middle is 24, 34 and lies at
    // 29, 41 in the image.
    const int dotX = int(kPageOrigin.x + 24), dotY = int(kPageOrigin.y + 34);
    const RGBA white = rgbaOf(1, 1, 1);
    // The dot only has to differ clearly from white; the test does not settle its colour.
    EXPECT_FALSE(near(surfacePixel(*drawn(0x41), dotX, dotY), white, 10));
    EXPECT_TRUE(near(surfacePixel(*drawn(0x5), dotX, dotY), white));
    // The second dot would have its middle at 64, 34 of the page, 40 to the right of the first.
    EXPECT_TRUE(near(surfacePixel(*drawn(0x41), dotX + 40, dotY), white));   // the dot added after setting
}

} // namespace rendered_page_passes_tests
