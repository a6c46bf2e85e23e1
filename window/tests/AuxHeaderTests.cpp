// The side pane's header of tabs: where the tabs stand in either interface
// direction, what the layout gives up as the pane narrows, how selecting
// moves the panes' views and tells the delegate, and a press that is only a
// click when it is released over the tab it began on.

#include "window/controls/VXDocumentAuxHeader.h"

#include "platform-ui/testing/UiTestApplication.h"

#include "pf/ui/Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct HeaderDelegateLog : VXDocumentAuxHeaderDelegate {
    int willChange = 0;
    int changed = 0;
    void selectedItemWillChangeForDocumentAuxHeader(VXDocumentAuxHeader&) override { ++willChange; }
    void selectedItemChangedForDocumentAuxHeader(VXDocumentAuxHeader&) override { ++changed; }
};

// A 16-point icon, as the window's tabs have.
std::shared_ptr<const VXControlImage> squareIcon()
{
    return std::make_shared<VXControlImage>(pf::Size{16, 16}, [](pf::GraphicsContext& c, const pf::Rect& r) {
        c.setFillColor(0, 0, 0, 1);
        c.fillRect(r);
    });
}

std::unique_ptr<VXDocumentAuxHeader> makeHeader(double width, bool rtl, pf::ui::View* pane = nullptr,
                                                const std::vector<const char*>& names = {"Outline", "Story", "Index"})
{
    uitest::application();
    auto header = std::make_unique<VXDocumentAuxHeader>(pf::makeRect(0, 0, width, 25), rtl);
    header->setContentPane(pane);
    std::vector<std::unique_ptr<VXDocumentAuxHeaderItem>> items;
    for (const char* name : names)
        items.push_back(VXDocumentAuxHeaderItem::auxHeaderItemWithIdentificationViewLocalizedNameIcon(
            QString::fromLatin1(name).toLower(), std::make_unique<pf::ui::View>(), QString::fromLatin1(name),
            squareIcon()));
    header->setItems(std::move(items));
    return header;
}

TEST(AuxHeader, TabsShareTheWidthTheLastTakesTheRemainderAndRightToLeftMirrorsThem)
{
    // width, right to left, item → x, width
    const struct {
        double width;
        bool rtl;
        uint64_t item;
        double x, w;
    } cases[] = {
        {200, false, 0, 0, 66}, {200, false, 1, 66, 66}, {200, false, 2, 132, 68},
        {200, true, 0, 132, 68}, {200, true, 2, 0, 66},
    };
    for (const auto& c : cases) {
        auto header = makeHeader(c.width, c.rtl);
        const pf::Rect r = header->rectForItemIndex(c.item);
        EXPECT_EQ(r.origin.x, c.x) << c.item << (c.rtl ? " rtl" : "");
        EXPECT_EQ(r.size.width, c.w) << c.item << (c.rtl ? " rtl" : "");
        EXPECT_EQ(header->hitTestItem({c.x + 1, 10}), int64_t(c.item));
    }
    auto header = makeHeader(200, false);
    EXPECT_EQ(header->hitTestItem({100, 40}), VXDocumentAuxHeader::kNoItem);
    EXPECT_EQ(header->minWidthForView(), 62u);
}

TEST(AuxHeader, ANarrowingPaneGivesUpPaddingThenGapThenFontSizeThenTheLabels)
{
    auto header = makeHeader(600, false);
    const VXDocumentAuxHeaderItem* widest = header->maxWidthItem();
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->localizedName(), QStringLiteral("Outline"));
    const VXAuxHeaderItemMetrics start;
    const double natural = VXDocumentAuxHeader::itemWidth(*widest, start);
    // The slot of three tabs in a header of width w is floor(w / 3).
    auto metricsAt = [&](double slot) {
        header->setFrame(pf::makeRect(0, 0, slot * 3, 25));
        return header->effectiveItemMetrics();
    };

    VXAuxHeaderItemMetrics m = metricsAt(std::ceil(natural));
    EXPECT_EQ(m.leadingPadding, 12);
    EXPECT_EQ(m.trailingPadding, 12);
    EXPECT_EQ(m.fontSize, 13);

    // 9 points too wide: 4 off the leading padding, 5 off the trailing one.
    m = metricsAt(natural - 9);
    EXPECT_EQ(m.leadingPadding, 8);
    EXPECT_EQ(m.trailingPadding, 7);
    EXPECT_EQ(m.gap, 4);
    EXPECT_EQ(m.fontSize, 13);

    // Past 20 points: both paddings 2, then the gap shrinks until it fits.
    m = metricsAt(natural - 21);
    EXPECT_EQ(m.leadingPadding, 2);
    EXPECT_EQ(m.trailingPadding, 2);
    EXPECT_EQ(m.fontSize, 13);
    EXPECT_LE(VXDocumentAuxHeader::itemWidth(*widest, m), natural - 21);

    // Then half points of font size, the label lift following.
    m = metricsAt(natural - 30);
    EXPECT_EQ(m.gap, 2);
    EXPECT_LT(m.fontSize, 13);
    EXPECT_GT(m.fontSize, 10);
    EXPECT_EQ(std::fmod(m.fontSize, 0.5), 0);
    EXPECT_NEAR(m.labelLift, 2 - (13 - m.fontSize) / 0.5 * 0.3, 1e-9);
    EXPECT_LE(VXDocumentAuxHeader::itemWidth(*widest, m), natural - 30);

    // Too narrow even at 10 points: icons alone.
    m = metricsAt(30);
    EXPECT_EQ(m.fontSize, 0);
}

TEST(AuxHeader, SelectingMovesThePanesViewsAndOnlyAClickTellsTheChange)
{
    uitest::application();
    pf::ui::View pane(pf::makeRect(0, 0, 200, 300));
    auto header = makeHeader(200, false, &pane);
    HeaderDelegateLog log;
    header->setDelegate(&log);
    EXPECT_EQ(header->selectedItemID(), QString());

    header->selectItemWithID(QStringLiteral("story"));
    EXPECT_EQ(header->selectedItemIndex(), 1);
    ASSERT_EQ(pane.subviews().size(), 1u);
    EXPECT_EQ(pane.subviews()[0].get(), header->itemAtIndex(1)->view());
    EXPECT_EQ(pane.subviews()[0]->frame().size.height, 300);

    // An unknown identifier selects the first tab; the view of the story
    // tab leaves the pane area.
    header->selectItemWithID(QStringLiteral("nothing"));
    EXPECT_EQ(header->selectedItemID(), QStringLiteral("outline"));
    ASSERT_EQ(pane.subviews().size(), 1u);
    EXPECT_EQ(pane.subviews()[0].get(), header->itemAtIndex(0)->view());
    EXPECT_EQ(header->itemAtIndex(1)->view()->superview(), nullptr);

    // The same index again is no change at all.
    header->setSelectedItemIndex(0);
    EXPECT_EQ(log.willChange, 2);
    EXPECT_EQ(log.changed, 0);
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

TEST(AuxHeader, APressReleasedOffItsTabChangesNothingAndOneDraggedBackSelectsIt)
{
    uitest::application();
    pf::ui::Window window(pf::makeRect(0, 0, 210, 60), pf::ui::Window::Titled);
    auto* pane = window.contentView()->addSubview(std::make_unique<pf::ui::View>(pf::makeRect(0, 0, 210, 30)));
    auto* header = static_cast<VXDocumentAuxHeader*>(window.contentView()->addSubview(makeHeader(210, false, pane)));
    header->setFrame(pf::makeRect(0, 30, 210, 25));
    HeaderDelegateLog log;
    header->setDelegate(&log);
    header->setSelectedItemIndex(0);
    window.show();
    uitest::settle();
    QWidget* w = header->nativeWidget();
    // Widget pixels run from the top: the header's tabs are 70 wide.
    const QPoint story(105, 12), index(175, 12);
    for (bool dragBack : {false, true}) {
        QTimer::singleShot(20, w, [w, index] { sendMouse(w, QEvent::MouseMove, index); });
        QTimer::singleShot(40, w, [w, story, index, dragBack] {
            if (dragBack)
                sendMouse(w, QEvent::MouseMove, story);
            sendMouse(w, QEvent::MouseButtonRelease, dragBack ? story : index);
        });
        sendMouse(w, QEvent::MouseButtonPress, story);
        uitest::settle(0.1);
        EXPECT_EQ(header->selectedItemIndex(), dragBack ? 1 : 0) << dragBack;
        EXPECT_EQ(header->hilightedItemIndex(), VXDocumentAuxHeader::kNoItem);
        EXPECT_EQ(log.changed, dragBack ? 1 : 0);
    }
}

} // namespace
