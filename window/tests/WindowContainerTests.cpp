/*
 * Checks how a document window divides its room and which links it passes to the desktop. The
 * split tests drive a real split through its setters and compare the resulting frames, with the
 * minimum widths supplied by a delegate that the test can alter between calls. Heights are counted
 * from the bottom, so strips shown at the foot push the panes' origin up. The link tests first
 * sort addresses into open, ask or refuse, then run an opener with recording callbacks to see
 * which addresses reach each one.
 */
#include "window/aspect/VXHyperlinkOpening.h"
#include "window/container/VXSplitView.h"
#include "window/container/VXTarsinDocumentSplit.h"
#include "window/container/VXTarsinDocumentWindow.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <tuple>

using pf::makeRect;

namespace {

// The split asks for these minimums when it constrains a width, so a test may change aux and doc
// and see the effect on the next call.
struct MinimumWidths : VXTarsinDocumentSplitDelegate {
    uint64_t aux = 150;
    uint64_t doc = 455;
    int resized = 0;
    uint64_t minAuxViewWidthForDocumentSplit(VXTarsinDocumentSplit&) override { return aux; }
    uint64_t minDocViewWidthForDocumentSplit(VXTarsinDocumentSplit&) override { return doc; }
    void splitDidResizeViews(VXTarsinDocumentSplit&) override { ++resized; }
};

// The height is what counts: the split stretches a strip to its own width, as the find strip's
// 1000 points show.
std::unique_ptr<pf::ui::View> viewOfHeight(double height)
{
    return std::make_unique<pf::ui::View>(makeRect(0, 0, 10, height));
}

// The side pane and strips are handed over at once, but appear when they are made visible. The
// split gets a bare pointer to the delegate, so the tests declare the delegate first and it
// outlives the split.
std::unique_ptr<VXTarsinDocumentSplit> makeSplit(bool rtl, MinimumWidths* delegate)
{
    uitest::application();
    VXTarsinDocumentSplit::Parts parts;
    parts.auxView = viewOfHeight(700);
    parts.trackChangesStrip = viewOfHeight(30);
    parts.findStrip = viewOfHeight(40);
    parts.documentBottomBar = viewOfHeight(22);
    auto split = std::make_unique<VXTarsinDocumentSplit>(makeRect(0, 0, 1000, 700), std::move(parts), rtl);
    split->setDelegate(delegate);
    return split;
}

TEST(DocumentSplit, TheSidePaneWidthKeepsTheDocumentAreaAtItsMinimumUnlessTheSidePaneCannot)
{
    MinimumWidths widths;
    auto split = makeSplit(false, &widths);
    // requested, bounds width, minimum side pane, minimum document area → width
    const std::tuple<int64_t, int64_t, uint64_t, uint64_t, int64_t> cases[] = {
        {200, 1000, 150, 455, 200},  // fits
        {600, 1000, 150, 455, 544},  // the largest that leaves the document area 455
        {200, 500, 150, 455, 150},   // not even the side pane's minimum fits: it keeps it
        {100, 1000, 150, 455, 150},  // raised to the side pane's minimum
        {300, 1000, 0, 0, 300},      // the delegate's 0 is the default of 100 each
    };
    for (const auto& [requested, bounds, aux, doc, expected] : cases) {
        widths.aux = aux;
        widths.doc = doc;
        EXPECT_EQ(split->constrainAuxWidth(requested, bounds), expected) << requested << " in " << bounds;
    }
}

TEST(DocumentSplit, TheSidePaneStandsLeftOrRightAndTheDividerBetween)
{
    for (bool rtl : {false, true}) {
        MinimumWidths widths;
        auto split = makeSplit(rtl, &widths);
        // Setting the width while hidden must leave the document view at the full 1000 points; the
        // 200 is used once the pane is shown.
        split->setAuxWidth(200);   // hidden: stored, constrained, not laid out
        EXPECT_EQ(split->auxWidth(), 200);
        EXPECT_EQ(split->auxView(), nullptr);
        EXPECT_EQ(split->documentView()->frame(), makeRect(0, 0, 1000, 700));
        split->setAuxVisible(true);
        ASSERT_NE(split->auxView(), nullptr);
        EXPECT_EQ(split->auxView()->frame(), rtl ? makeRect(800, 0, 200, 700) : makeRect(0, 0, 200, 700)) << rtl;
        // 1000 - 200 - 1 leaves 799 for the document. Right to left swaps the two sides and puts
        // the divider at 799.
        EXPECT_EQ(split->documentView()->frame(), rtl ? makeRect(0, 0, 799, 700) : makeRect(201, 0, 799, 700)) << rtl;
        EXPECT_EQ(split->dividerRect(), rtl ? makeRect(799, 0, 1, 700) : makeRect(200, 0, 1, 700)) << rtl;
        EXPECT_EQ(split->minWidth(), 455 + 1 + 150);
        split->toggleAuxDisplay();
        // Hiding takes the view out, so the accessor answers null again and does not return a view
        // of no width.
        EXPECT_EQ(split->auxView(), nullptr);
    }
}

TEST(DocumentSplit, StripsStackFromTheBottomBarUpAndComeAndGoOnce)
{
    MinimumWidths widths;
    auto split = makeSplit(false, &widths);
    pf::ui::View* panes = split->aspectContainerView();
    split->setFindStripVisible(true);
    // The find strip's 40 points come off the bottom: the origin rises to 40 and the height falls
    // to 660.
    EXPECT_EQ(panes->frame(), makeRect(0, 40, 1000, 660));
    split->setBottomBarVisible(true);
    // 40 and the bar's 22 make 62.
    EXPECT_EQ(panes->frame(), makeRect(0, 62, 1000, 638));
    split->setTrackChangesStripVisible(true);
    // The origin stays at 62 and the height loses 30, so this strip lies above the panes, not
    // below them.
    EXPECT_EQ(panes->frame(), makeRect(0, 62, 1000, 608));
    // Showing again changes nothing.
    split->setFindStripVisible(true);
    split->setBottomBarVisible(true);
    EXPECT_EQ(panes->frame(), makeRect(0, 62, 1000, 608));
    // The find strip sits right above the bottom bar; hiding the bar moves it down.
    const auto findStrip = [&] {
        // The strip is known by its height of 40, which no other view given to the split has.
        for (const auto& view : split->documentView()->subviews())
            if (view->frame().size.height == 40)
                return view->frame();
        return pf::ZeroRect;
    };
    EXPECT_EQ(findStrip(), makeRect(0, 22, 1000, 40));
    split->setBottomBarVisible(false);
    EXPECT_EQ(findStrip(), makeRect(0, 0, 1000, 40));
    split->setFindStripVisible(false);
    split->setTrackChangesStripVisible(false);
    split->setTrackChangesStripVisible(false);
    EXPECT_EQ(panes->frame(), makeRect(0, 0, 1000, 700));
}

TEST(PaneSplit, TwoPaneWidthsFitTheirTotalWithNeitherBelowEightyPoints)
{
    // a, b, total → a, b
    const std::tuple<double, double, double, double, double> cases[] = {
        {20, 480, 500, 80, 420},    // the narrow pane stops at 80; the larger gives way
        {300, 200, 500, 300, 200},  // already fitting
        {300, 300, 500, 300, 200},  // too large together: the second gives way on a tie
        {100, 200, 400, 200, 200},  // too small together: the smaller (first) grows
        {10, 10, 100, 80, 20},      // a total too small for both minimums
    };
    for (const auto& [a, b, total, wantA, wantB] : cases) {
        double first = a, second = b;
        // The total comes first, and the two widths are changed in place. For 300 and 300 in 500
        // the excess of 100 comes off the second; for 100 and 200 in 400 the missing 100 goes to
        // the first.
        VXTarsinDocumentWindow::limitSplitWithTotal(total, first, second);
        EXPECT_EQ(first, wantA) << a << "," << b << " in " << total;
        EXPECT_EQ(second, wantB) << a << "," << b << " in " << total;
    }
}

TEST(PaneSplit, PanesShareTheRoomAndKeepTheirSharesAsTheViewResizes)
{
    uitest::application();
    // 409 is 400 for the panes and 9 for the divider, so two equal panes get 200 each.
    VXSplitView split(makeRect(0, 0, 600, 409), false);
    pf::ui::View* top = split.addPane(std::make_unique<pf::ui::View>());
    pf::ui::View* bottom = split.addPane(std::make_unique<pf::ui::View>());
    EXPECT_EQ(split.dividerThickness(), 9);
    EXPECT_EQ(top->frame(), makeRect(0, 209, 600, 200));
    EXPECT_EQ(bottom->frame(), makeRect(0, 0, 600, 200));
    EXPECT_EQ(split.dividerRect(0), makeRect(0, 200, 600, 9));
    // The position is the first pane's height: 100 of the 400 to be shared.
    split.setPositionOfDivider(100);
    split.setFrame(makeRect(0, 0, 600, 809));
    EXPECT_EQ(top->frame().size.height, 200);   // a quarter of 800, as of 400 before
    EXPECT_EQ(bottom->frame().size.height, 600);
    // Turning the split starts again with equal shares: (600 - 9) / 2 is 295.5, cut to 295. The
    // quarter held before would have given about 148.
    split.setVertical(true);
    EXPECT_EQ(top->frame(), makeRect(0, 0, 295, 809));
    EXPECT_EQ(split.dividerRect(0), makeRect(295, 0, 9, 809));
}

TEST(FollowedLinks, OnlyWebAndMailAddressesGoStraightToTheDesktop)
{
    // The scheme is compared without regard to case. A web address also needs a host, and a mail
    // address needs something after the colon, though a query without a recipient is enough. Text
    // without a scheme is refused outright, a plain file path included.
    const std::pair<const char*, VXLinkDisposition> cases[] = {
        {"https://example.org/a?b=c", VXLinkDisposition::OpenWithDesktop},
        {"HTTP://example.org", VXLinkDisposition::OpenWithDesktop},
        {"mailto:someone@example.org", VXLinkDisposition::OpenWithDesktop},
        {"file:///etc/passwd", VXLinkDisposition::AskFirst},
        {"file:///usr/share/applications/evil.desktop", VXLinkDisposition::AskFirst},
        {"ssh://host", VXLinkDisposition::AskFirst},
        {"custom-app:run?x", VXLinkDisposition::AskFirst},
        {"javascript:alert(1)", VXLinkDisposition::AskFirst},
        {"http:///no-host", VXLinkDisposition::AskFirst},
        {"mailto:", VXLinkDisposition::AskFirst},
        {"mailto:?subject=Hello&body=World", VXLinkDisposition::OpenWithDesktop},
        {"", VXLinkDisposition::Refuse},
        {"   ", VXLinkDisposition::Refuse},
        {"no scheme at all", VXLinkDisposition::Refuse},
        {"/home/someone/file.desktop", VXLinkDisposition::Refuse},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(VXLinkDispositionForAddress(QString::fromUtf8(address)), expected) << address;
}

TEST(FollowedLinks, OtherAddressesOpenOnlyWhenThePersonAgrees)
{
    QStringList opened, asked;
    VXHyperlinkOpener opener;
    // Records the address in place of opening it, and reports success, so a false from openAddress
    // means this was never reached.
    opener.open = [&](const QString& address) {
        opened << address;
        return true;
    };
    // No one to ask: refused.
    EXPECT_FALSE(opener.openAddress(QStringLiteral("file:///tmp/x.desktop")));
    bool agree = false;
    // agree is captured by reference, so the assignment further down changes the answer without a
    // new callback.
    opener.confirm = [&](const QString& address, const QString& scheme) {
        asked << address + QLatin1Char(' ') + scheme;
        return agree;
    };
    // The spaces around the address are trimmed, as the list of opened addresses shows.
    EXPECT_TRUE(opener.openAddress(QStringLiteral(" https://example.org ")));
    EXPECT_FALSE(opener.openAddress(QStringLiteral("file:///tmp/x.desktop")));
    EXPECT_FALSE(opener.openAddress(QStringLiteral("")));
    agree = true;
    EXPECT_TRUE(opener.openAddress(QStringLiteral("custom-app:run")));
    EXPECT_EQ(opened, QStringList({QStringLiteral("https://example.org"), QStringLiteral("custom-app:run")}));
    // Neither the web address nor the empty one is in the list: the first needs no question and
    // the second is refused before one is put.
    EXPECT_EQ(asked, QStringList({QStringLiteral("file:///tmp/x.desktop file"), QStringLiteral("custom-app:run custom-app")}));
}

} // namespace
