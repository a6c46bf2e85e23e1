// The track-changes strip: its controls follow the document's tracking,
// display and authors; its pause button switches between tracking and
// paused; its author popup and the author colours decide how the pages
// mark a tracked insertion (read from the drawn pixels).

#include "window/controls/VXAuthorColorPopup.h"
#include "window/controls/VXTrackChangesDisplayModePopup.h"
#include "window/controls/VXTrackChangesStripController.h"
#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/pages/VXPageView.h"
#include "window/views/VXTextDocumentView.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "controls/buttons/VXBlockBasedButton.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/ui/PopUpButton.h"
#include "window/aspect/VXDocumentAspect.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// A document's side of the strip, kept in fields.
struct StripOwnerRecord : VXTrackChangesStripOwner {
    // 0 is off, 1 is tracking and 2 is paused, as the pause button test shows: pauseButton() swaps
    // 1 and 2 and leaves 0 alone.
    int32_t mode = 0;
    // Null until a test or the strip sets a mode, so the first adjust() in the test of the
    // disabled controls runs without a display mode.
    pf::Ref<VXTrackChangesDisplayMode> display;
    pf::Ref<VXChangeAuthorList> authors = VXChangeAuthorList::changeAuthorsList();
    bool paneVisible = false;
    int listRequests = 0;
    // Runs inside trackChangesDisplayMode(), so a test can call back into the strip while the
    // strip is reading its owner. Empty by default, hence the check before the call.
    std::function<void()> whileReadingTheDisplayMode;
    // The argument of each setMarkupVisibleForAuthor() call, in order; a null entry means "All"
    // was chosen.
    std::vector<VXChangeAuthor*> markupChoices;

    int32_t trackChangesMode() override { return mode; }
    void setTrackChangesMode(int32_t m) override { mode = m; }
    void setTrackChangesDisplayMode(const VXTrackChangesDisplayMode* m) override
    {
        display = pf::Ref<VXTrackChangesDisplayMode>(const_cast<VXTrackChangesDisplayMode*>(m));
    }
    const VXTrackChangesDisplayMode* trackChangesDisplayMode() override
    {
        if (whileReadingTheDisplayMode)
            whileReadingTheDisplayMode();
        return display.get();
    }
    pf::Array* changeAuthorsList(bool ensure) override
    {
        listRequests += ensure;
        return authors->authorsList();
    }
    void setMarkupVisibleForAuthor(VXChangeAuthor* author) override
    {
        // Recorded and then passed on to the real list, so a test can check both the argument the
        // strip sent and the visible flags that result.
        markupChoices.push_back(author);
        authors->setMarkupVisibleForAuthor(author);
    }
    bool jupmToNextRevisionOfAuthor(VXChangeAuthor*, bool) override { return false; }
    void setAnnotationsPaneVisible(bool visible) override { paneVisible = visible; }
    bool annotationsPaneVisible() override { return paneVisible; }
};

// Gives an empty string when nothing is selected, so a comparison with an expected title fails
// instead of reading through null.
QString selectedTitle(const pf::ui::PopUpButton& popup)
{
    return popup.selectedItem() ? popup.selectedItem()->title : QString();
}

TEST(TrackChangesStrip, OffDisablesEveryControlAndPausingSwitchesBetweenTrackingAndPaused)
{
    uitest::application();
    StripOwnerRecord owner;
    VXTrackChangesStripController strip(&owner);
    strip.adjust();
    for (VXBlockBasedButton* button : {strip.pauseControl(), strip.prevControl(), strip.nextControl(),
                                       strip.showPaneControl()})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(strip.displayModeControl()->isEnabled());
    EXPECT_FALSE(strip.authorControl()->isEnabled());
    EXPECT_EQ(strip.pauseImageName(), QStringLiteral("track_changes_strip_pause_off"));
    EXPECT_EQ(strip.showPaneImageName(), QStringLiteral("track_changes_strip_pane_off"));
    strip.pauseButton();
    EXPECT_EQ(owner.mode, 0) << "off stays off";

    owner.mode = 1;
    owner.display = VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(3);
    // The fields above were changed behind the strip's back; adjust() makes it read the owner
    // again. The pause button needs no such call: its image is checked straight after the press.
    strip.adjust();
    EXPECT_TRUE(strip.pauseControl()->isEnabled());
    EXPECT_EQ(strip.displayModeControl()->trackChangesDisplayMode(), owner.display.get());
    strip.pauseButton();
    EXPECT_EQ(owner.mode, 2);
    EXPECT_EQ(strip.pauseImageName(), QStringLiteral("track_changes_strip_pause_on"));
    strip.pauseButton();
    EXPECT_EQ(owner.mode, 1);
    EXPECT_EQ(strip.pauseImageName(), QStringLiteral("track_changes_strip_pause_off"));

    strip.showPaneCheckbox();
    EXPECT_TRUE(owner.paneVisible);
    EXPECT_EQ(strip.showPaneImageName(), QStringLiteral("track_changes_strip_pane_on"));

    // The display mode is chosen only while tracking.
    strip.displayModeControl()->selectItemAtIndex(2);
    // Selecting an item is followed by an explicit call of the strip's handler, which hands the
    // choice to the owner. The value goes from 3 to 2, so the check can't pass on the old value.
    strip.displayModePopup();
    EXPECT_EQ(owner.display->value(), 2);
    // No adjust() follows, so the controls still stand as they did while tracking. The handler
    // itself has to turn the choice down, and the value stays 2.
    owner.mode = 0;
    strip.displayModeControl()->selectItemAtIndex(0);
    strip.displayModePopup();
    EXPECT_EQ(owner.display->value(), 2);
}

TEST(TrackChangesStrip, TheAuthorPopupShowsAllTheFirstVisibleAuthorOrTheFirstItem)
{
    uitest::application();
    StripOwnerRecord owner;
    owner.mode = 1;
    for (const char* name : {"Ann", "Ben", "Cleo"})
        owner.authors->addAuthorWithNameColor(QString::fromLatin1(name), nullptr);
    VXTrackChangesStripController strip(&owner);
    strip.adjust();
    // With "All" at 0 and the separator at 1, author i stands at index i + 2.
    ASSERT_EQ(strip.authorControl()->numberOfItems(), 5);   // All, a separator, three authors
    auto author = [&](size_t i) { return static_cast<VXChangeAuthor*>(owner.authors->authorsList()->objectAtIndex(i)); };
    // visible flags of Ann, Ben, Cleo → the popup's title
    const struct {
        bool visible[3];
        const char* shown;
    } cases[] = {
        {{true, true, true}, "All"},
        {{false, true, true}, "Ben"},
        {{false, false, true}, "Cleo"},
        {{false, false, false}, "All"},   // none: the first item, logged
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < 3; ++i)
            author(i)->setMarkupVisible(c.visible[i]);
        // The flags were set on the authors directly, so the title is right only after the strip
        // reads them again.
        strip.adjust();
        EXPECT_EQ(selectedTitle(*strip.authorControl()), QString::fromLatin1(c.shown));
    }
    // Choosing one author shows only that author's markup; "All" everyone's.
    strip.authorControl()->selectItemAtIndex(3);
    // Index 3 is author(1), Ben. The action gets the popup itself as its argument, as for a choice
    // made by the user.
    strip.authorControl()->action(*strip.authorControl());
    EXPECT_EQ(owner.markupChoices.back(), author(1));
    EXPECT_FALSE(author(0)->markupVisible());
    // The last case left all three flags false, for which adjust() shows "All". The title "Ben"
    // therefore proves that the choice turned Ben's flag on.
    strip.adjust();
    EXPECT_EQ(selectedTitle(*strip.authorControl()), QStringLiteral("Ben"));
    strip.authorControl()->selectItemAtIndex(0);
    strip.authorControl()->action(*strip.authorControl());
    EXPECT_EQ(owner.markupChoices.back(), nullptr);
}

TEST(TrackChangesStrip, AnAuthorListChangeReportedFromInsideTheAdjustmentDoesNotRebuildAgain)
{
    uitest::application();
    StripOwnerRecord owner;
    owner.mode = 1;
    owner.authors->addAuthorWithNameColor(QStringLiteral("Ann"), nullptr);
    VXTrackChangesStripController strip(&owner);
    int reentered = 0;
    // The nested call arrives while the outer authorListChanged() is still reading the display
    // mode. If it started an adjustment of its own, it would read the mode again, run this hook
    // again and recurse without end; a count of 1 shows that it doesn't.
    owner.whileReadingTheDisplayMode = [&] {
        ++reentered;
        strip.authorListChanged();
    };
    strip.authorListChanged();
    EXPECT_EQ(reentered, 1);
    EXPECT_FALSE(strip.needToRebuildAuthorsPopup());
    // Authors added while tracking is off appear once it is on again.
    owner.whileReadingTheDisplayMode = nullptr;
    owner.mode = 0;
    owner.authors->addAuthorWithNameColor(QStringLiteral("Ben"), nullptr);
    strip.authorListChanged();
    // "All", the separator and Ann: Ben is in the list but not yet in the popup, because tracking
    // is off.
    EXPECT_EQ(strip.authorControl()->numberOfItems(), 3);
    owner.mode = 1;
    strip.adjust();
    // No second authorListChanged() was sent, so the strip must have remembered the pending
    // rebuild until adjust() found tracking on.
    EXPECT_EQ(strip.authorControl()->numberOfItems(), 4);
}

// How many pixels of the drawing lie between the paper's white and the
// colour, at least halfway to the colour: letters drawn in it.
int pixelsOfColour(const pf::GraphicsContext& image, VXFColor colour)
{
    double rgba[4];
    EXPECT_TRUE(VXFColorGetRGBA(colour, rgba));
    cairo_surface_t* surface = cairo_get_target(const_cast<pf::GraphicsContext&>(image).cairoContext());
    // Cairo may hold back drawing; the flush must come before the pixel data is read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    // Rows may be padded, so each row is found by the stride and not by width times four.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const double target[3] = {rgba[0] * 255, rgba[1] * 255, rgba[2] * 255};
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A pixel is one native-endian 32-bit word with red in bits 16 to 23, green in 8 to 15
            // and blue in 0 to 7. The top byte is ignored.
            const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            const double got[3] = {double((p >> 16) & 0xFF), double((p >> 8) & 0xFF), double(p & 0xFF)};
            // The share of the colour over white, from the channel that
            // differs most from white.
            int far = 0;
            for (int c = 1; c < 3; ++c)
                if (255 - target[c] > 255 - target[far])
                    far = c;
            // A colour within 40 steps of white can't be told from paper, and pure white would
            // divide by zero below. The -1 fails both kinds of check the tests make, "more than
            // 30" and "exactly 0".
            if (255 - target[far] < 40)
                return -1;
            // For pure red the green channel is used: a pixel (255, 64, 64) gives t = 191 / 255,
            // about 0.75, and counts, while (255, 128, 128) gives just under 0.5 and is skipped.
            const double t = (255 - got[far]) / (255 - target[far]);
            if (t < 0.5 || t > 1.05)
                continue;
            bool onTheLine = true;
            // One channel isn't enough: against red, black text also gives t = 1. Here its red
            // channel is 0 where 255 is expected, far outside the tolerance of 14, so it is
            // rejected.
            for (int c = 0; c < 3; ++c)
                onTheLine = onTheLine && std::abs(255 - t * (255 - target[c]) - got[c]) < 14;
            count += onTheLine;
        }
    return count;
}

class StripInWindow : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        document_ = open(doctest::samplePath());
        ASSERT_TRUE(document_);
        fixture_ = std::make_unique<PaneWindowFixture>(document_);
        fixture_->model()->setTrackChangesDisplayMode(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
        fixture_->model()->setTrackChangesMode(1);
        uitest::settle();
        pf::MutableArray* authors = fixture_->model()->changeAuthorsList()->authorsList();
        ASSERT_GE(authors->count(), 1u);
        // Borrowed from the model's list, not owned; the tests use it while the document is open.
        sampleAuthor_ = static_cast<VXChangeAuthor*>(authors->objectAtIndex(0));
    }
    // The window goes here, while document_ still holds the document.
    void TearDown() override { fixture_.reset(); }

    // The sample's second page holds its tracked insertion.
    std::unique_ptr<pf::GraphicsContext> insertionPage()
    {
        VXTextDocumentView* view = fixture_->pane(0).documentView();
        // Page indexes start at 0. The page is scrolled to and settled before its view is asked
        // for and drawn.
        view->scrollToPage(1);
        uitest::settle();
        VXPageView* page = view->getPageViewWithIndex(1);
        EXPECT_TRUE(page);
        return page ? page->drawIntoImage() : nullptr;
    }
    VXTrackChangesStripController& strip() { return *fixture_->window().trackChangesStrip(); }
    void choose(pf::ui::PopUpButton& popup, int index)
    {
        // Selection first, then the action, which reads the selected item; settling last lets the
        // window take up the change before a page is drawn.
        popup.selectItemAtIndex(index);
        popup.action(popup);
        uitest::settle();
    }

    pf::Ref<VXTarsinDocument> document_;
    std::unique_ptr<PaneWindowFixture> fixture_;
    VXChangeAuthor* sampleAuthor_ = nullptr;
};

TEST_F(StripInWindow, TheStripShowsWhileTrackingAndItsAuthorChoiceDecidesWhoseInsertionIsColoured)
{
    EXPECT_TRUE(fixture_->window().documentSplit()->trackChangesStripVisible());
    const VXFColor colour = VXAuthorColorPopup::colorOfAuthorColor(sampleAuthor_->color());
    EXPECT_GT(pixelsOfColour(*insertionPage(), colour), 30);

    // Another author, chosen alone: the sample author's insertion is drawn
    // without its colour; "All" gives it back.
    fixture_->model()->changeAuthorsList()->addAuthorWithNameColor(QStringLiteral("Other"), nullptr);
    // The author was added straight to the model's list, so the strip is told by hand.
    strip().authorListChanged();
    // "All", the separator, the sample's one author and "Other", which puts "Other" at index 3.
    ASSERT_EQ(strip().authorControl()->numberOfItems(), 4);
    choose(*strip().authorControl(), 3);
    EXPECT_EQ(pixelsOfColour(*insertionPage(), colour), 0);
    choose(*strip().authorControl(), 0);
    EXPECT_GT(pixelsOfColour(*insertionPage(), colour), 30);

    fixture_->model()->setTrackChangesMode(0);
    uitest::settle();
    EXPECT_FALSE(fixture_->window().documentSplit()->trackChangesStripVisible());
}

TEST_F(StripInWindow, AColourChosenInTheAuthorColourPopupIsTheColourTheInsertionIsDrawnIn)
{
    VXAuthorColorPopup popup(pf::makeRect(0, 0, 120, 20));
    ASSERT_EQ(popup.numberOfItems(), 6);
    const VXFColor before = VXAuthorColorPopup::colorOfAuthorColor(sampleAuthor_->color());
    // Selects the item of the author's present colour, so that the index read next tells which one
    // to avoid: 0 leads to 1, and anything else leads to 0.
    popup.setAuthorColor(sampleAuthor_->color());
    // The first colour that is not the sample author's.
    const int other = popup.indexOfSelectedItem() == 0 ? 1 : 0;
    // The cast holds because choose() passes the popup itself to its action. The null author makes
    // everyone's markup visible, so the insertion is drawn in its author's colour.
    popup.action = [this](pf::ui::PopUpButton& chosen) {
        sampleAuthor_->setColor(static_cast<VXAuthorColorPopup&>(chosen).authorColor());
        fixture_->model()->setMarkupVisibleForAuthor(nullptr);
    };
    choose(popup, other);
    const VXFColor after = VXAuthorColorPopup::colorOfAuthorColor(popup.authorColor());
    // Drawn once and counted twice, so both checks speak of the same drawing: the new colour is
    // there and the old one is gone.
    const std::unique_ptr<pf::GraphicsContext> page = insertionPage();
    EXPECT_GT(pixelsOfColour(*page, after), 30) << popup.selectedItem()->title.toStdString();
    EXPECT_EQ(pixelsOfColour(*page, before), 0);
}

} // namespace
