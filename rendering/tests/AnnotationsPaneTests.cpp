// Comment and tracked-change bubbles beside a page: their heights, buttons
// and hit tests, how the pane stacks them without overlap and pages them,
// and a flowed page whose three comments and two changes by two authors are
// placed at their text, drawn in their authors' colours (light and dark) and
// joined to the text by their lines, checked pixel by pixel at points worked
// out from the bubbles' geometry.

#include "layout/testing/EngineFlowTestSupport.h"
#include "rendering/annotations/VXAnnotationsPane.h"
#include "rendering/page/VXRenderedPageImp.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "rendering/tests/PagePixels.h"
#include "strikes/features/VXViewFeatureZone.h"

#include "layout/engine/VXNewLayoutEngine.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/pages/VXColumnProviderImp.h"
#include "layout/pages/VXPageMapImp.h"
#include "layout/testing/PageModelTestSupport.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace annotations_pane_tests {

using namespace page_pixels;

// kOnScreen holds both bits of kExport and 0xC2 besides. The tests expect the pane background,
// gradients and mouse-over buttons with kOnScreen and none of them with kExport.
constexpr uint32_t kOnScreen = 0xC7;
constexpr uint32_t kAuthorColours = 0x1000;
constexpr uint32_t kDark = 0x400;
constexpr uint32_t kExport = 0x5;

// The ID is the colour value plus one, so authors made with different colours also have different
// IDs: colour 0 gives 1, colour 5 gives 6.
pf::Ref<VXChangeAuthor> author(const char* name, int colour)
{
    return VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(
        QString::fromLatin1(name), VXAuthorColor::authorColorWithValue(colour), uint64_t(colour) + 1, true);
}

pf::Ref<VXDocumentTextRange> mainRange(uint64_t offset, uint64_t length)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(offset), length));
}

// The commented text is 4 characters long from the offset. The selection tests depend on this: a
// comment at 10 covers 10 to 14.
pf::Ref<VXAnnotationLocation> comment(VXChangeAuthor* who, uint64_t offset, const QString& words, uint64_t id)
{
    auto text = pf::AttributedString::create(words, linetest::paragraphAttributes({}));
    return VXAnnotationLocation::annotationAnnotationLocationWithDocumentTextRangeChangeAuthorTimeStampAnnotationTextAnnotationUniqueID(
        mainRange(offset, 4), who, 800000000, text.get(), id);
}

// Covers 4 characters like comment(), but carries a description instead of an attributed text and
// an ID. The revision type is 0 throughout these tests, and the change is not hidden.
pf::Ref<VXAnnotationLocation> revision(VXChangeAuthor* who, uint64_t offset, const QString& description)
{
    return VXAnnotationLocation::revisionAnnotaionLocationWithTypeDocumentTextRangeChangeAuthorTimeStampRevisionDescriptionIsHidden(
        0, mainRange(offset, 4), who, 800000000, description, false);
}

// A location already placed at a height of its page.
pf::Ref<VXAnnotationLocation> placedAt(pf::Ref<VXAnnotationLocation> location, double y, double descent = 0)
{
    // The location is changed in place and the same object is returned, so the call can be wrapped
    // around a constructor inside addObject.
    location->setLocationInPageDescentHeight({100, y}, descent);
    return location;
}

RGBA hex(uint32_t rgb, int alpha = 255)
{
    return {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF), alpha};
}

// Returns the tool's standard output, read after a wait of at most 30 seconds. If the process
// crashed, the exit code is reported as -1 instead of a number that would mean nothing.
QString runTool(const QString& tool, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Plays the pane's owner: the test sets the selection the pane will read, and the pane's requests
// to redraw are recorded, separately for a rectangle and for the whole view. The counts let a test
// show that an action without effect causes no redraw.
class RecordingPaneOwner : public VXAnnotationsPaneOwner {
public:
    pf::Ref<VXDocumentTextRange> currentDocumentTextRange() override { return selection; }
    void refreshRectForAnnotationsPaneRect(pf::Rect rect) override { refreshedRects.push_back(rect); }
    void refreshViewForAnnotationPane() override { ++wholeRefreshes; }
    uint64_t pageIndexForAnnotaionsPane() override { return 0; }

    pf::Ref<VXDocumentTextRange> selection;
    std::vector<pf::Rect> refreshedRects;
    int wholeRefreshes = 0;
};

// Ann has colour 0 and Ben colour 5. The colour values expected further down belong to these two,
// so changing a number here means changing those tables too.
class AnnotationBubbles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    pf::Ref<VXChangeAuthor> ann_ = author("Ann", 0);
    pf::Ref<VXChangeAuthor> ben_ = author("Ben", 5);
};

// ---- the bubble

TEST_F(AnnotationBubbles, HeightsFollowTitleLinesAndText)
{
    // Too long for one line of the bubble, so that the second case measures a description that
    // wraps.
    const QString longDescription = QStringLiteral(
        "Paragraph attributes changed: alignment, margins, space before and after, keeping with the next one");
    struct Case {
        pf::Ref<VXAnnotationLocation> location;
        bool name, date;
        double height;
    } cases[] = {
        {revision(ann_.get(), 0, QStringLiteral("Inserted")), true, false, 27},
        {revision(ann_.get(), 0, longDescription), true, true, 49},
        {comment(ann_.get(), 0, QString(), 1), false, false, 20},
    };
    // The heights fit title lines of 11, description lines of 11 and 5 more: 11 + 11 + 5 = 27 for
    // a name and one line, 22 + 22 + 5 = 49 for name, date and two lines. An empty comment without
    // a title is still 20 high.
    for (const Case& c : cases) {
        auto bubble = VXAnnotationBubble::initWithLocationDrawUserNameDrawDate(c.location, c.name, c.date);
        EXPECT_EQ(bubble->frame(), (pf::Rect{{0, 0}, {168, c.height}})) << c.location->description().toStdString();
        EXPECT_FALSE(bubble->annotationTextStrike(false));
    }

    // A comment's text is laid out 158 wide and hangs 11n + 2 below the top.
    auto bubble = VXAnnotationBubble::initWithLocationDrawUserNameDrawDate(
        comment(ann_.get(), 0, QStringLiteral("A remark long enough to need a second line in the bubble's text"), 1),
        true, true);
    pf::Ref<VXStrike> text = bubble->annotationTextStrike(true);
    ASSERT_TRUE(text);
    const double textHeight = text->bounds().size.height;
    EXPECT_GT(textHeight, 20) << "two lines";
    EXPECT_LE(text->bounds().size.width, 158);
    // Two title lines take 22 and the margins 5, and the sum is rounded up. A text 26.4 high gives
    // 53.4, hence a frame of 54; the text's top is then at 54 - 24 = 30 and its foot at 3.6, so
    // the rounding slack ends up under the text.
    EXPECT_EQ(bubble->frame().size.height, std::ceil(22 + textHeight + 5));
    EXPECT_EQ(text->bounds().origin.x, 5);
    EXPECT_NEAR(pf::maxY(text->bounds()), bubble->frame().size.height - 24, 1e-9);
    EXPECT_EQ(bubble->annotationTextStrike(false).get(), text.get()) << "kept";
    // 63 is the number of characters in the remark. The range counts the comment's own text, not
    // the 4 characters of the document it is attached to.
    EXPECT_EQ(bubble->logicalRange(), (pf::Range{0, 63}));
    EXPECT_EQ(bubble->textContentRect(), (pf::Rect{{5, 3}, {158, bubble->frame().size.height - 27}}));
}

// Hit testing goes by geometry alone. The mouse is not over the bubble here, and a comment draws
// no accept button, yet both button places answer for comments and revisions alike.
TEST_F(AnnotationBubbles, PointsNameButtonsWhetherShownOrNot)
{
    for (bool isComment : {false, true}) {
        auto location = isComment ? comment(ann_.get(), 0, QStringLiteral("Hm"), 1)
                                  : revision(ann_.get(), 0, QStringLiteral("Inserted"));
        auto bubble = VXAnnotationBubble::initWithLocationDrawUserNameDrawDate(location, true, true);
        // The frame is moved off the origin so that a hit test which ignored the frame's position
        // would fail. It spans y 100 to 140; the lower points check that 99 is outside and that
        // the top edge, 140, no longer belongs to the bubble.
        bubble->setFrame({{0, 100}, {168, 40}});
        struct Case {
            pf::Point point;
            VXAnnotationsPaneElementType type;
        } cases[] = {
            {{84, 99}, VXAnnotationsPaneElementNone},     {{84, 140}, VXAnnotationsPaneElementNone},
            {{84, 120}, VXAnnotationsPaneElementBubble},  {{158.5, 130.5}, VXAnnotationsPaneElementReject},
            {{141.5, 130.5}, VXAnnotationsPaneElementAccept}, {{134, 130.5}, VXAnnotationsPaneElementBubble},
        };
        for (const Case& c : cases)
            EXPECT_EQ(bubble->hitTestPoint(c.point), c.type) << isComment << " " << c.point.x << "," << c.point.y;
        // The buttons are 13 square and hang 3 below the top: 140 - 3 - 13 = 124. Reject ends 3
        // from the right edge, 168 - 3 - 13 = 152, and accept stands 17 further left at 135. The
        // points tested above at x 158.5 and 141.5 are their middles.
        EXPECT_EQ(bubble->rectForElementType(VXAnnotationsPaneElementReject), (pf::Rect{{152, 124}, {13, 13}}));
        EXPECT_EQ(bubble->setHilightForElementType(true, VXAnnotationsPaneElementAccept),
                  (pf::Rect{{135, 124}, {13, 13}}));
        EXPECT_TRUE(bubble->hilightForElementType(VXAnnotationsPaneElementAccept));
        EXPECT_FALSE(bubble->hilightForElementType(VXAnnotationsPaneElementReject));
        // The bubble's body has no highlight rectangle of its own, so there is nothing to redraw
        // and the result is the zero rectangle.
        EXPECT_EQ(bubble->setHilightForElementType(true, VXAnnotationsPaneElementBubble), pf::ZeroRect);
        // The result tells whether the state changed, which is why the same call returns false the
        // second time.
        EXPECT_TRUE(bubble->setBubbleMouseOver(true));
        EXPECT_FALSE(bubble->setBubbleMouseOver(true));
    }
}

// A button needs both the on-screen options and the mouse over the bubble. The third case has the
// mouse but export options, the second the options but no mouse, and neither shows a button.
TEST_F(AnnotationBubbles, ButtonsShowOnlyOnScreenUnderTheMouse)
{
    // Ben's orange revision: the reject and accept buttons in his colour
    // (tint 5, the base colour); a comment shows no accept button.
    struct Case {
        bool isComment, mouseOver;
        uint32_t options;
        bool reject, accept;
    } cases[] = {
        {false, true, kOnScreen, true, true},
        {false, false, kOnScreen, false, false},
        {false, true, kExport, false, false},
        {true, true, kOnScreen | kAuthorColours, true, false},
    };
    for (const Case& c : cases) {
        auto location = c.isComment ? comment(ben_.get(), 0, QStringLiteral("Hm"), 1)
                                    : revision(ben_.get(), 0, QStringLiteral("Inserted"));
        auto bubble = VXAnnotationBubble::initWithLocationDrawUserNameDrawDate(location, true, true);
        bubble->setBubbleMouseOver(c.mouseOver);
        // The frame still starts at the origin, so the button rectangles can be used directly as
        // places in the image.
        const pf::Rect frame = bubble->frame();
        auto image = pf::GraphicsContext::createImage(168, int(frame.size.height));
        bubble->renderInRectContextRenderOptionsRenderingDelegate(frame, image.get(), c.options, nullptr);
        for (auto [button, shown] : {std::pair{bubble->rejectButtonRect(), c.reject},
                                     std::pair{bubble->acceptButtonRect(), c.accept}}) {
            // Beside the mark in the button's middle, inside its circle.
            const RGBA pixel = surfacePixel(*image, int(pf::midX(button) + 4), int(pf::midY(button)));
            // The colour must match where a button is shown and must differ where it is not, so
            // one comparison against the flag covers both outcomes. The value is Ben's base
            // colour.
            EXPECT_EQ(near(pixel, hex(0xDF753A), 3), shown)
                << c.isComment << c.mouseOver << " " << c.options << " at " << button.origin.x;
        }
    }
}

// ---- stacking and paging

TEST_F(AnnotationBubbles, BubblesOnOneLineShareTheOverlapAndTouch)
{
    // Two 27-high bubbles want the same place: the second sinks by 14, the
    // first rises by 13.
    auto page = VXAnnotationBubblePage::initWithFrame({{0, 20}, {168, 500}});
    // Both bubbles get the same text position, 300, and the same height, so their wanted places
    // coincide exactly and the overlap is the full 27.
    for (int i = 0; i < 2; ++i)
        page->addBubble(VXAnnotationBubble::initWithLocationDrawUserNameDrawDate(
            placedAt(revision(ann_.get(), 0, QStringLiteral("Inserted")), 300), true, false));
    page->layoutWithPageOffset(0);
    // Wanted bottom: 300 − 20 − 17 = 263.
    EXPECT_EQ(page->bubbles()[0]->frame(), (pf::Rect{{0, 263 + 13}, {168, 27}}));
    // The 17 in the wanted bottom is the height of 27 less the 10 below the top where the
    // connection line leaves. The overlap of 27 splits into 13 up and 14 down: the first bubble
    // covers 276 to 303 and the second 249 to 276, so they touch without a gap.
    EXPECT_EQ(page->bubbles()[1]->frame(), (pf::Rect{{0, 263 - 14}, {168, 27}}));

    // Against the top: the topmost stops at the page's height, and the
    // newest sinks by all the others could not take, below the page's bottom.
    auto crowded = VXAnnotationBubblePage::initWithFrame({{0, 20}, {168, 60}});
    for (int i = 0; i < 3; ++i)
        crowded->addBubble(VXAnnotationBubble::initWithLocationDrawUserNameDrawDate(
            placedAt(revision(ann_.get(), 0, QStringLiteral("Inserted")), 75), true, false));
    // Three bubbles of 27 need 81, but the page is 60 high. Stacked down from the top they cover
    // 33 to 60, 6 to 33 and -21 to 6, so the last hangs 21 below the page instead of overlapping
    // its neighbour.
    crowded->layoutWithPageOffset(0);
    const auto& b = crowded->bubbles();
    EXPECT_EQ(pf::maxY(b[0]->frame()), 60);
    EXPECT_EQ(pf::maxY(b[1]->frame()), b[0]->frame().origin.y);
    EXPECT_EQ(pf::maxY(b[2]->frame()), b[1]->frame().origin.y);
    EXPECT_LT(b[2]->frame().origin.y, 0);
}

// Follows one small pane through its states. The steps build on each other: paging down leaves the
// last page current, which the selection test needs in order to show that the page is brought
// back, and the mouse test needs page 0 to be current.
TEST_F(AnnotationBubbles, BubblesThatDoNotFitGoToNewPagesAndThePaneFollowsTheSelection)
{
    RecordingPaneOwner owner;
    // Of the pane's height of 80 the paging strip takes the lowest 20, which leaves bubble pages
    // 60 high starting at y 20.
    auto pane = VXAnnotationsPane::initWithSizeOwnerDrawUserNameDrawDate({168, 80}, &owner, true, false);
    const QString tall = QStringLiteral("A comment whose text runs over so many lines that its bubble is taller than "
                                        "the whole bubble page of this small pane, which is only sixty points high");
    auto locations = pf::MutableArray::create();
    locations->addObject(placedAt(comment(ann_.get(), 0, QStringLiteral("First"), 1), 100));
    locations->addObject(placedAt(comment(ann_.get(), 10, tall, 2), 90));
    locations->addObject(placedAt(comment(ben_.get(), 20, QStringLiteral("Last"), 3), 80));
    pane->setAnnotationLocationsPageOffset(locations.get(), 0);

    // The tall comment does not fit on the first page after "First" and fills a page by itself, so
    // "Last" has to open a third. A bubble higher than the page is still placed, at its full
    // height, rather than dropped or cut.
    ASSERT_EQ(pane->bubblePages().size(), 3u);
    EXPECT_GT(pane->getBubble({1, 0})->frame().size.height, 60);
    EXPECT_EQ(pane->bubblePages()[1]->bubbles().size(), 1u) << "the tall one alone";
    EXPECT_EQ(pane->getBubble({2, 0})->location(), locations->objectAtIndex(2));
    EXPECT_EQ(pane->bubblePages()[0]->frame(), (pf::Rect{{0, 20}, {168, 60}}));

    // Paging: the buttons share the strip; a disabled one lets the point through.
    EXPECT_FALSE(pane->pageUpEnabled());
    // The up button has the left half of the strip, x 0 to 84, and the down button the right half.
    // On the first page paging up is disabled, so the point at x 40 hits nothing although it lies
    // in the button.
    EXPECT_EQ(VXAnnotationsPane::buttonRectForPageUpRect(true, pane->nominalRect()), (pf::Rect{{0, 0}, {84, 20}}));
    EXPECT_EQ(pane->hitTestPoint({40, 10}).elementType, VXAnnotationsPaneElementNone);
    const VXAnnotationsPaneElementSpec down = pane->hitTestPoint({120, 10});
    EXPECT_EQ(down.elementType, VXAnnotationsPaneElementPageDown);
    pane->setHilightForElement(true, down);
    EXPECT_TRUE(pane->hilightForElement(down));
    ASSERT_EQ(owner.refreshedRects.size(), 1u);
    // The redrawn area is the down button's rectangle, 84 to 168 by 0 to 20, grown by 1 on each
    // side: x 83, y -1, 86 wide and 22 high.
    EXPECT_EQ(owner.refreshedRects[0], (pf::Rect{{83, -1}, {86, 22}}));
    // The first two calls go from page 0 to 1 and to 2. The third is already at the end and
    // changes nothing, so the owner is asked for two redraws, not three.
    pane->pageDown();
    pane->pageDown();
    pane->pageDown();
    EXPECT_EQ(pane->currentBubblePageIndex(), 2u);
    EXPECT_EQ(owner.wholeRefreshes, 2);
    // An index past the end is brought back to the last page, 2.
    pane->setCurrentBubblePageIndex(9);
    EXPECT_EQ(pane->currentBubblePageIndex(), 2u);

    // A selection meeting one bubble on another page brings that page up;
    // one meeting bubbles on two pages keeps the page.
    owner.selection = mainRange(0, 2);
    // The selection from 0 to 2 meets just the comment over 0 to 4, whose bubble is on page 0, so
    // the pane leaves page 2 for it.
    pane->refreshSelection();
    EXPECT_EQ(pane->currentBubblePageIndex(), 0u);
    EXPECT_TRUE(pane->getBubble({0, 0})->selected());
    // The selection from 12 to 22 meets the comments over 10 to 14 and 20 to 24, which sit on
    // pages 1 and 2. With no single page to choose, page 0 stays up, but both bubbles are marked
    // selected even though they are not on view.
    owner.selection = mainRange(12, 10);
    pane->refreshSelection();
    EXPECT_EQ(pane->currentBubblePageIndex(), 0u);
    EXPECT_TRUE(pane->getBubble({1, 0})->selected());
    EXPECT_TRUE(pane->getBubble({2, 0})->selected());
    EXPECT_FALSE(pane->getBubble({0, 0})->selected());

    // The mouse over the shown page's bubble shows its buttons: the pane is redrawn.
    const pf::Rect shownBubble = pf::offsetRect(pane->getBubble({0, 0})->frame(), 0, 20);
    owner.refreshedRects.clear();
    // Bubble frames are relative to their page, which starts at y 20 of the pane, whereas mouse
    // points are in pane space; hence the offset in shownBubble.
    pane->updateMouseOverForPoint({pf::midX(shownBubble), pf::midY(shownBubble)});
    EXPECT_TRUE(pane->getBubble({0, 0})->mouseOver());
    ASSERT_EQ(owner.refreshedRects.size(), 1u);
    EXPECT_EQ(owner.refreshedRects[0], pane->nominalRect());
    pane->updateMouseOverForPoint({pf::midX(shownBubble), pf::midY(shownBubble)});
    EXPECT_EQ(owner.refreshedRects.size(), 1u) << "nothing changed";

    // A range inside a comment's text finds its bubble, until it runs past the text.
    auto inComment = mainRange(10, 0)->locationByMakingAnnotationWithID(2)->locationBySettingFineOffset(5);
    VXAnnotationBubblePage* where = nullptr;
    // The bubble is found by the comment's ID, 2, and the fine offset then has to lie within that
    // comment's text: 5 does and 500 does not. The page is handed back through the second
    // argument, although it is not the current one.
    EXPECT_EQ(pane->annotationBubbleWithLocationBubblePage(inComment.get(), &where), pane->getBubble({1, 0}));
    EXPECT_EQ(where, pane->bubblePages()[1].get());
    EXPECT_FALSE(pane->annotationBubbleWithLocation(inComment->locationBySettingFineOffset(500).get()));
}

// A null array and an empty one both leave the pane without pages. Everything that would index
// into the pages has to cope with that: the hit test finds nothing, the lookup returns null and
// the page index stays 0.
TEST_F(AnnotationBubbles, NothingToShowDrawsAnEmptyPane)
{
    auto pane = VXAnnotationsPane::initWithSizeOwnerDrawUserNameDrawDate({168, 200}, nullptr, true, true);
    pane->setAnnotationLocationsPageOffset(nullptr, 0);
    pane->setAnnotationLocationsPageOffset(pf::Array::create().get(), 0);
    EXPECT_TRUE(pane->bubblePages().empty());
    EXPECT_EQ(pane->hitTestPoint({84, 100}).elementType, VXAnnotationsPaneElementNone);
    EXPECT_FALSE(pane->getBubble({0, 0}));
    pane->setCurrentBubblePageIndex(3);
    EXPECT_EQ(pane->currentBubblePageIndex(), 0u);
    auto image = pf::GraphicsContext::createImage(168, 200);
    pane->drawInContextRectRenderOptionsRenderingDelegate(image.get(), pane->nominalRect(), kOnScreen, nullptr);
    pane->drawConnectionsInContext(image.get(), {{168, 0}, {100, 200}}, 1, pane->nominalRect(), 1, 50, false,
                                   kOnScreen);
    EXPECT_TRUE(near(surfacePixel(*image, 84, 100), hex(0xEAEAEA)));
    // Drawing into a null context is a call the pane has to accept.
    pane->drawInContextRectRenderOptionsRenderingDelegate(nullptr, pane->nominalRect(), kOnScreen, nullptr);
}

// ---- a flowed page

class AnnotatedPage : public AnnotationBubbles {
protected:
    // The edit delegate and the shared placed-rendering maker are global, so they are set before a
    // test builds its model and page.
    void SetUp() override
    {
        VXEditGlobalDelegateManager::setDelegate(&delegate_);
        VXPlacedRenderingMaker::installShared();
    }
    // Undoes SetUp in reverse order. The global delegate pointer refers to a member of the
    // fixture, so it must be cleared before the fixture is destroyed.
    void TearDown() override
    {
        VXPlacedRenderingMaker::uninstallShared();
        VXEditGlobalDelegateManager::setDelegate(nullptr);
    }

    // One-line paragraphs in one column of an A4 page.
    pf::Ref<VXRenderedPageImp> flowedPage(const std::vector<QString>& paragraphs)
    {
        auto text = pf::MutableAttributedString::create();
        for (const QString& p : paragraphs) {
            auto attributes = pagetest::rangeAttributes({});
            attributes->addEntriesFromDictionary(linetest::paragraphAttributes({}).get());
            attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);
            // The carriage return ends the paragraph, and offsetOfParagraph counts these
            // characters to find where a paragraph starts. Text containing one of its own would
            // shift the offsets.
            text->appendAttributedString(pf::AttributedString::create(p + QChar(u'\r'), attributes).get());
        }
        model_ = VXEditableTextModel::initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        layouttest::EngineFlow flow;
        flow.text = text.get();
        flow.textModel = model_.get();
        flow.pageMap = map_.get();
        const pf::Ref<pf::Array> plannedPages = layouttest::flowThroughEngine(flow);
        // Kept after the flow because offsetOfParagraph searches this text when the test builds
        // its locations.
        text_ = text;
        auto* planned = static_cast<VXPlannedPage*>(plannedPages->objectAtIndex(0));
        pf::Ref<VXRenderedPage> page = planned->makeRenderedPageForLayoutOwner(nullptr, nullptr);
        // Null if the planned page made some other kind of rendered page; the tests check for that
        // before using it.
        return pf::Ref<VXRenderedPageImp>(dynamic_cast<VXRenderedPageImp*>(page.get()));
    }

    uint64_t offsetOfParagraph(int index) const
    {
        const QString s = text_->string();
        int at = 0;
        for (int i = 0; i < index; ++i)
            at = s.indexOf(QChar(u'\r'), at) + 1;
        return uint64_t(at);
    }

    VXServiceScope<VXRenderedPageMaking> maker_{&VXRenderedPageMaker::shared()};
    pf::Ref<VXPageMapImp> map_ = [] {
        auto map = VXPageMapImp::create();
        map->setPaperSizeBindingDirection(pagetest::kA4, VXParagraphDirection::leftToRight());
        return map;
    }();
    structurestest::TextModelEditDelegate delegate_;
    pf::Ref<VXEditableTextModel> model_;
    pf::Ref<pf::MutableAttributedString> text_;
};

// Runs the whole path: the rendered page gives each location its place and drops those it does not
// show, the pane turns the rest into stacked bubbles, and the drawing is then compared with the
// geometry read back from those same bubbles.
TEST_F(AnnotatedPage, CommentsAndChangesOfTwoAuthorsStackInTheirColoursWithTheirLines)
{
    std::vector<QString> paragraphs;
    for (int i = 0; i < 16; ++i)
        paragraphs.push_back(QStringLiteral("Line %1 of the annotated page").arg(i));
    auto page = flowedPage(paragraphs);
    ASSERT_TRUE(page);

    // Three comments on neighbouring lines (their bubbles must make room for
    // each other), two changes further down, and one entry whose text is
    // not on this page.
    auto locations = pf::MutableArray::create();
    // "Line " has 5 characters, so each range starts at the paragraph's number. For the first
    // comment that is 29 + 5 = 34.
    locations->addObject(comment(ann_.get(), offsetOfParagraph(1) + 5, QStringLiteral("Ann's first remark"), 1));
    locations->addObject(comment(ben_.get(), offsetOfParagraph(2) + 5, QStringLiteral("Ben answers"), 2));
    locations->addObject(comment(ann_.get(), offsetOfParagraph(3) + 5, QStringLiteral("Ann again"), 3));
    locations->addObject(revision(ben_.get(), offsetOfParagraph(9) + 5, QStringLiteral("Inserted")));
    locations->addObject(revision(ann_.get(), offsetOfParagraph(13) + 5, QStringLiteral("Deleted")));
    locations->addObject(revision(ann_.get(), 1000000, QStringLiteral("Elsewhere")));
    pf::Ref<pf::Array> shown = page->positionAndFilterAnnotationLocationsExtraLocation(locations.get(), nullptr);
    ASSERT_EQ(shown->count(), 5u);
    EXPECT_EQ(locations->count(), 6u) << "the caller's array is kept";
    // With nothing left to drop, the page returns the very array it was given instead of a copy.
    EXPECT_EQ(page->positionAndFilterAnnotationLocationsExtraLocation(shown.get(), nullptr).get(), shown.get());

    // Each place is the foot of the line at the start of the text: a point
    // just above it, past the descent, names that character.
    for (uint64_t i = 0; i < shown->count(); ++i) {
        auto* location = static_cast<VXAnnotationLocation*>(shown->objectAtIndex(i));
        const pf::Point p = location->locationInPage();
        EXPECT_GT(location->descentHeight(), 0);
        // The location's y is the foot of the line, so the descent and 2 more lift the point into
        // the glyphs, and 1 to the right keeps it inside the first character rather than on its
        // edge.
        auto hit = page->documentLocationIgnoringFloatersAtPoint({p.x + 1, p.y + location->descentHeight() + 2});
        ASSERT_TRUE(hit) << i;
        EXPECT_EQ(hit->location().rootOffset, location->documentTextRange()->location().rootOffset) << i;
    }

    const double pageHeight = page->bounds().size.height;
    const double pageWidth = page->bounds().size.width;
    // The pane is as high as the page and has page offset 0, so heights in the pane and in the
    // page can be compared directly.
    auto pane = VXAnnotationsPane::initWithSizeOwnerDrawUserNameDrawDate({168, pageHeight}, nullptr, true, true);
    pane->setAnnotationLocationsPageOffset(shown.get(), 0);
    ASSERT_EQ(pane->bubblePages().size(), 1u);
    const auto& bubbles = pane->bubblePages()[0]->bubbles();
    ASSERT_EQ(bubbles.size(), 5u);

    // Stacked in order without overlap, each as near its text as it can: the
    // lone changes' lines leave 10 below their tops, level with their text.
    for (size_t i = 1; i < bubbles.size(); ++i)
        EXPECT_LE(pf::maxY(bubbles[i]->frame()), bubbles[i - 1]->frame().origin.y) << i;
    auto leaveAbove = [&](size_t i) {
        // The 20 takes the bubble from its page's space into the pane's, and 10 below the top is
        // where its line leaves. The text's height is rounded first because bubbles are placed at
        // whole positions. Zero means the line leaves level with the text, a positive result that
        // the bubble stands higher.
        return 20 + pf::maxY(bubbles[i]->frame()) - 10 - std::round(bubbles[i]->location()->locationInPage().y);
    };
    EXPECT_EQ(leaveAbove(3), 0);
    EXPECT_EQ(leaveAbove(4), 0);
    // The three comments on neighbouring lines share what they lack: the
    // first rises above its line, the last sinks below its own.
    EXPECT_GT(leaveAbove(0), 0);
    EXPECT_LT(leaveAbove(2), 0);

    // Hit tests at the body and the buttons of each bubble, in pane space.
    for (uint64_t i = 0; i < bubbles.size(); ++i) {
        const pf::Rect f = pf::offsetRect(bubbles[i]->frame(), 0, 20);
        const VXAnnotationsPaneElementSpec body = pane->hitTestPoint({pf::midX(f), pf::midY(f)});
        EXPECT_EQ(body.elementType, VXAnnotationsPaneElementBubble) << i;
        EXPECT_TRUE(VXAnnotationsPaneBubbleSpecsEqual(body.bubbleSpec, {0, i})) << i;
        // The button middles are 9.5 and 26.5 in from the right edge and 9.5 below the top, so
        // these points fall well inside both buttons.
        EXPECT_EQ(pane->hitTestPoint({pf::maxX(f) - 10, pf::maxY(f) - 10}).elementType, VXAnnotationsPaneElementReject);
        EXPECT_EQ(pane->hitTestPoint({pf::maxX(f) - 27, pf::maxY(f) - 10}).elementType, VXAnnotationsPaneElementAccept);
    }

    // Colours of the rendering colour list: the pane, each bubble's outline
    // (its author's base colour), the top and foot of each bubble's gradient
    // (the author's pale and medium tints) and each connection line (base).
    struct Author {
        uint32_t base, pale, medium;
    };
    const Author light[2] = {{0x5891E7, 0xCCD5E7, 0xBACAE7}, {0xDF753A, 0xE9D2C7, 0xE29A77}};
    const Author dark[2] = {{0x4674B8, 0x1A2B44, 0x111D2E}, {0xB25D2E, 0x422211, 0x2C170B}};
    // The author of each bubble, in the order in which the locations were added above: Ann, Ben,
    // Ann, Ben, Ann. It has to change together with that list.
    const int authorOf[5] = {0, 1, 0, 1, 0};
    for (bool isDark : {false, true}) {
        const uint32_t options = kOnScreen | kAuthorColours | (isDark ? kDark : 0);
        const Author* colours = isDark ? dark : light;
        auto image = pf::GraphicsContext::createImage(168, int(pageHeight));
        pane->drawInContextRectRenderOptionsRenderingDelegate(image.get(), pane->nominalRect(), options, nullptr);
        EXPECT_TRUE(near(surfacePixel(*image, 84, 10), hex(isDark ? 0x151515 : 0xEAEAEA))) << isDark;
        for (size_t i = 0; i < bubbles.size(); ++i) {
            const pf::Rect f = pf::offsetRect(bubbles[i]->frame(), 0, 20);
            const Author& a = colours[authorOf[i]];
            EXPECT_TRUE(near(surfacePixel(*image, 0, int(pf::midY(f))), hex(a.base), 3)) << isDark << " " << i;
            // Right of the title lines, clear of the buttons (no mouse) and text.
            EXPECT_TRUE(near(surfacePixel(*image, 150, int(pf::maxY(f)) - 3), hex(a.pale), 10)) << isDark << " " << i;
            EXPECT_TRUE(near(surfacePixel(*image, 150, int(f.origin.y) + 3), hex(a.medium), 10)) << isDark << " " << i;
        }
        // A change's description is written in black (light appearance).
        for (size_t i : {size_t(3), size_t(4)}) {
            if (isDark)
                break;
            // The text rectangle is relative to the bubble, so it needs the bubble's own height in
            // its page as well as the 20 of the strip before it can be looked up in the image.
            const pf::Rect area = pf::offsetRect(bubbles[i]->textContentRect(), 0, 20 + bubbles[i]->frame().origin.y);
            // Where the glyphs fall is not known in advance, so the area is searched for its
            // darkest pixel. Thin strokes may not cover a pixel completely, which is why the match
            // with black is loose.
            RGBA darkest{255, 255, 255, 255};
            for (int y = int(area.origin.y); y < int(pf::maxY(area)); ++y)
                for (int x = int(area.origin.x); x < int(pf::maxX(area)); ++x) {
                    const RGBA p = surfacePixel(*image, x, y);
                    if (p[0] + p[1] + p[2] < darkest[0] + darkest[1] + darkest[2])
                        darkest = p;
                }
            EXPECT_TRUE(near(darkest, hex(0x000000), 40)) << i << ": " << darkest[0] << " " << darkest[1] << " " << darkest[2];
        }

        // The lines, drawn alone over nothing: where a 0.5-wide line covers
        // half a pixel its colour comes back whole, at about half alpha.
        const pf::Rect pageInView{{168, 0}, {pageWidth, pageHeight}};
        const double margin = page->contentBounds().origin.x;
        auto lines = pf::GraphicsContext::createImage(168 + int(pageWidth), int(pageHeight));
        pane->drawConnectionsInContext(lines.get(), pageInView, 1, pane->nominalRect(), 1, margin, false, options);
        const pf::Rect frameInView = pane->bubblePages()[0]->frame();
        for (size_t i = 0; i < bubbles.size(); ++i) {
            const std::vector<pf::Point> points =
                bubbles[i]->connectionPoints(pageInView, 1, frameInView, 1, margin, false);
            // The changes were added after the three comments, so they are the bubbles from index
            // 3 on. Their lines have a fourth point because they run up through the descent to the
            // baseline, while a comment's line ends at the foot of its text.
            const bool isRevision = i >= 3;
            ASSERT_EQ(points.size(), isRevision ? 4u : 3u) << i;
            // The line starts 1 inside the bubble's right edge, 168 - 1 = 167. The elbow then
            // stands halfway across the page's margin; with a margin of 50 it would be at 168 + 25
            // = 193.
            EXPECT_EQ(points[0].x, 167);
            EXPECT_EQ(points[0].y, 20 + pf::maxY(bubbles[i]->frame()) - 10);
            EXPECT_EQ(points[1].x, 168 + margin / 2);
            // Samples the stretch between the elbow and the text, in the middle, away from both
            // joints where another part of the line could add to the coverage.
            const int row = int(std::floor(points[2].y));
            const int column = int(std::floor((points[1].x + points[2].x) / 2));
            RGBA got = surfacePixel(*lines, column, row);
            // The rasteriser's coverage of half a pixel row is about half.
            EXPECT_NEAR(got[3], 128, 16) << isDark << " " << i;
            // The alpha has been checked by itself, so it is made opaque here and the comparison
            // concerns the colour alone.
            got[3] = 255;
            EXPECT_TRUE(near(got, hex(colours[authorOf[i]].base), 3))
                << isDark << " " << i << ": " << got[0] << " " << got[1] << " " << got[2];
            EXPECT_EQ(surfacePixel(*lines, column, row + 2)[3], 0) << "nothing beside the line";
            // In compact view the elbow stands 10 right of the bubble.
            EXPECT_EQ(bubbles[i]->connectionPoints(pageInView, 1, frameInView, 1, margin, true)[1].x, 178);
            if (isRevision) {
                EXPECT_EQ(points[3].x, points[2].x);
                EXPECT_GT(points[3].y, points[2].y) << "up to the baseline";
            }
        }
    }

    // Exported: no pane background, no gradients, only outlines and text.
    auto exported = pf::GraphicsContext::createImage(168, int(pageHeight));
    // The same pane is drawn again with export options. Pixels that carried the background and the
    // pale gradient on screen must now be fully transparent.
    pane->drawInContextRectRenderOptionsRenderingDelegate(exported.get(), pane->nominalRect(), kExport, nullptr);
    EXPECT_EQ(surfacePixel(*exported, 84, 10)[3], 0);
    const pf::Rect first = pf::offsetRect(bubbles[0]->frame(), 0, 20);
    EXPECT_EQ(surfacePixel(*exported, 150, int(pf::maxY(first)) - 3)[3], 0);
    // The comment's outline without author colours: the bubble frame colour.
    EXPECT_TRUE(near(surfacePixel(*exported, 0, int(pf::midY(first))), hex(0xD6C371, 0xAE), 3));
}

// Three entries, each with its own fate: one belongs to another document part, one lies past the
// end of the text, and one can be placed on the page.
TEST_F(AnnotatedPage, EntriesOffThePageOrOfOtherPagesAreLeftOut)
{
    auto page = flowedPage({QStringLiteral("Only a line")});
    ASSERT_TRUE(page);
    // Page indexes count from 0, so index 7 is the eighth page. Offset 0 does exist in the main
    // text as well, so this entry can only be left out by looking at its document part.
    auto header = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(7, 0, 0),
        VXTextLocationRangeMake(VXTextLocationMakePlain(0), 1));
    auto otherPage = revision(ann_.get(), 0, QStringLiteral("Header of page 8"))->annotationLocationWithNewLocation(header);
    auto beyond = revision(ann_.get(), 5000, QStringLiteral("Past the text"));
    auto onPage = comment(ben_.get(), 2, QStringLiteral("Here"), 4);

    auto locations = pf::MutableArray::create();
    for (const auto& l : {otherPage, beyond, onPage})
        locations->addObject(l);
    // "beyond" is also passed as the extra location, which keeps it in the result although it has
    // no place on the page. The order of the input is kept, so it comes before the comment.
    pf::Ref<pf::Array> shown = page->positionAndFilterAnnotationLocationsExtraLocation(locations.get(), beyond.get());
    ASSERT_EQ(shown->count(), 2u) << "the extra entry stays";
    EXPECT_EQ(shown->objectAtIndex(0), beyond.get());
    EXPECT_EQ(beyond->locationInPage(), pf::ZeroPoint) << "left alone";
    EXPECT_EQ(shown->objectAtIndex(1), onPage.get());
    EXPECT_GT(onPage->locationInPage().y, 0);
    EXPECT_FALSE(page->positionAndFilterAnnotationLocationsExtraLocation(nullptr, nullptr));

    // A moved copy starts unplaced; it equals the placed one only when the
    // page position is ignored.
    auto copy = onPage->annotationLocationWithNewLocation(mainRange(2, 4));
    EXPECT_EQ(copy->locationInPage(), pf::ZeroPoint);
    EXPECT_TRUE(copy->isEqualToAnnotaionLocationIgnorePageLocation(onPage.get(), true));
    EXPECT_FALSE(copy->isEqualToAnnotaionLocation(onPage.get()));
    // Changed words make the two unequal even when the page position is ignored.
    auto reworded = onPage->annotationLocationWithNewContents(pf::AttributedString::create(QStringLiteral("There")).get());
    EXPECT_FALSE(reworded->isEqualToAnnotaionLocationIgnorePageLocation(onPage.get(), true));
}

TEST_F(AnnotationBubbles, DamagedEntriesAndPanesOfNoSizeDrawWithoutHarm)
{
    // Has no text range, no author and no text, and gets a position that is not a number. Such
    // values would spread through the stacking arithmetic if they were used as they are.
    auto bare = VXAnnotationLocation::annotationAnnotationLocationWithDocumentTextRangeChangeAuthorTimeStampAnnotationTextAnnotationUniqueID(
        nullptr, nullptr, 0, nullptr, 0);
    bare->setLocationInPageDescentHeight({std::nan(""), std::numeric_limits<double>::infinity()}, std::nan(""));
    // Combines a colour value outside the two that the other tests use with a text position below
    // the page.
    auto unknownColour = placedAt(revision(author("Cy", 9).get(), 0, QStringLiteral("Odd")), -50);
    // The sizes are nothing at all, a height of 10 that cannot even hold the paging strip of 20,
    // negative lengths, and an ordinary pane as a comparison.
    for (pf::Size size : {pf::Size{0, 0}, pf::Size{168, 10}, pf::Size{-5, -40}, pf::Size{168, 400}}) {
        RecordingPaneOwner owner;
        owner.selection = mainRange(0, 10);
        auto pane = VXAnnotationsPane::initWithSizeOwnerDrawUserNameDrawDate(size, &owner, true, true);
        auto locations = pf::MutableArray::create();
        locations->addObject(bare);
        locations->addObject(unknownColour);
        // An object of another class in the array; the pane has to check the type before treating
        // an entry as a location.
        locations->addObject(pf::str("not a location"));
        pane->setAnnotationLocationsPageOffset(locations.get(), 0);
        pane->addBubble(VXAnnotationBubble::initWithLocationDrawUserNameDrawDate(nullptr, true, true));
        pane->refreshSelection();
        ASSERT_FALSE(pane->bubblePages().empty());
        // One infinite or undefined height would upset its neighbours too, since bubbles push each
        // other when stacked. Hence every bubble on every page is checked, not just the damaged
        // ones.
        for (const auto& page : pane->bubblePages())
            for (const auto& bubble : page->bubbles())
                EXPECT_TRUE(std::isfinite(bubble->frame().origin.y)) << size.width << " x " << size.height;
        auto image = pf::GraphicsContext::createImage(200, 400);
        for (uint64_t p = 0; p < pane->bubblePages().size(); ++p) {
            pane->setCurrentBubblePageIndex(p);
            pane->drawInContextRectRenderOptionsRenderingDelegate(image.get(), pane->nominalRect(),
                                                                  kOnScreen | kAuthorColours, nullptr);
            pane->drawConnectionsInContext(image.get(), {{168, 0}, {100, 400}}, 1, pane->nominalRect(), 1, 50, true,
                                           kOnScreen);
            // The results are of no interest; the calls only have to survive pages with damaged
            // bubbles.
            pane->hitTestPoint({84, 30});
            pane->updateMouseOverForPoint({84, 30});
        }
        // Checked once after all pages have been drawn, because a cairo context that has failed
        // stays in its error state.
        EXPECT_TRUE(image->ok());
        EXPECT_FALSE(pane->annotationBubbleWithLocation(nullptr));
    }
}

// Draws the pane into a real PDF and reads it back with two command-line tools, which must be
// installed: qpdf checks the structure of the file and pdftotext extracts the words.
TEST_F(AnnotationBubbles, AnExportedPaneKeepsItsTextsInThePDF)
{
    auto pane = VXAnnotationsPane::initWithSizeOwnerDrawUserNameDrawDate({168, 400}, nullptr, true, false);
    auto locations = pf::MutableArray::create();
    locations->addObject(placedAt(comment(ann_.get(), 0, QStringLiteral("Worth a second look"), 1), 300));
    locations->addObject(placedAt(revision(ben_.get(), 10, QStringLiteral("Deleted: old words")), 200, 3));
    pane->setAnnotationLocationsPageOffset(locations.get(), 0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pane.pdf"));
    {
        auto pdf = pf::GraphicsContext::createPDF(path, 168 + 300, 400);
        ASSERT_TRUE(pdf);
        pane->drawInContextRectRenderOptionsRenderingDelegate(pdf.get(), pane->nominalRect(), kExport, nullptr);
        pane->drawConnectionsInContext(pdf.get(), {{168, 0}, {300, 400}}, 1, pane->nominalRect(), 1, 50, false,
                                       kExport);
        // The page is ended before the document is finished, and the context goes out of scope
        // before the tools open the file.
        pdf->endPage();
        ASSERT_TRUE(pdf->finish());
    }
    int status = -1;
    runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &status);
    EXPECT_EQ(status, 0);
    // simplified() turns line breaks and runs of spaces into single spaces, so a text that wraps
    // in the bubble is still found as one piece.
    const QString text = runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    // Top to bottom: each bubble's title line, then its text.
    const QStringList expected = {QStringLiteral("Ann"), QStringLiteral("Worth a second look"), QStringLiteral("Ben"),
                                  QStringLiteral("Deleted: old words")};
    // Each search starts where the previous piece ended, which checks the order as well as the
    // presence. A missing piece leaves the start where it was, so the later ones are still looked
    // for.
    qsizetype at = 0;
    for (const QString& piece : expected) {
        const qsizetype found = text.indexOf(piece, at);
        EXPECT_GE(found, at) << piece.toStdString() << " in " << text.toStdString();
        at = found < 0 ? at : found + piece.size();
    }
}

// The bubbles are 100 apart, so neither pushes the other. Each adds one zone, in bubble order: a
// tooltip over the whole frame for the change, and a text cursor over just the text area for the
// comment.
TEST_F(AnnotationBubbles, ZonesAndTooltipsOfBubbles)
{
    auto page = VXAnnotationBubblePage::initWithFrame({{0, 20}, {168, 300}});
    page->addBubble(VXAnnotationBubble::initWithLocationDrawUserNameDrawDate(
        placedAt(revision(ann_.get(), 0, QStringLiteral("Inserted")), 200), true, true));
    page->addBubble(VXAnnotationBubble::initWithLocationDrawUserNameDrawDate(
        placedAt(comment(ben_.get(), 0, QStringLiteral("Hm"), 1), 100), true, true));
    page->layoutWithPageOffset(0);
    auto zones = pf::MutableArray::create();
    page->addViewFeatureZonesRenderingDelegate(zones.get(), nullptr);
    ASSERT_EQ(zones->count(), 2u);
    auto* tooltip = dynamic_cast<VXTooltipRect*>(zones->objectAtIndex(0));
    ASSERT_TRUE(tooltip);
    // Zones are in pane space, so the page's own origin of 20 is added to the bubble's frame.
    EXPECT_EQ(tooltip->rect(), pf::offsetRect(page->bubbles()[0]->frame(), 0, 20));
    EXPECT_EQ(page->bubbles()[0]->viewStringForToolTipPointUserData({}, nullptr), QStringLiteral("Inserted"));
    auto* cursor = dynamic_cast<VXCursorRect*>(zones->objectAtIndex(1));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->cursorType(), VXCursorIBeam);
    const pf::Rect commentFrame = page->bubbles()[1]->frame();
    EXPECT_EQ(cursor->rect(), pf::offsetRect(page->bubbles()[1]->textContentRect(), 0, 20 + commentFrame.origin.y));
}

} // namespace annotations_pane_tests
