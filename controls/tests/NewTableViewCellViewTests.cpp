/*
 * Checks how a table row places its content and its selection, and how it lends that content out.
 * The row owns the content view and lays it out again when its frame, indent or type changes.
 * During a size change it takes the content out of its subviews and draws a picture in its place,
 * and taking the content away for good also ends that state. The tests therefore keep a raw
 * pointer to the content and follow it through these changes.
 */
#include "controls/tables/VXNewTableView.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

using pf::makeRect;

namespace {

std::unique_ptr<VXNewTableViewCellView> rowOfWidth(double width, double height)
{
    // The 10 × 10 frame is only a start; the row gives the content its real place when it gets its
    // own frame.
    auto row = VXNewTableViewCellView::viewWithContentView(std::make_unique<pf::ui::View>(makeRect(0, 0, 10, 10)));
    row->setFrame(makeRect(0, 0, width, height));
    return row;
}

} // namespace

TEST(NewTableViewCellView, TheContentTakesTheIndentTheSeparatorAndTheCollapseStripIntoAccount)
{
    uitest::application();
    struct Case {
        double indent, minContentWidth, separator;
        bool rtl;
        int type;
        pf::Rect content;
        pf::Rect selection;
    };
    // At width 300 a minimum of 280 cuts the indent of 40 to 20, and one of 320 cuts it to 0
    // without widening the content past the row. The selection starts 4 before the content, 20 − 4
    // = 16, but an indent of 2 is kept as it is, and it stops 1 short of the row's end. Right to
    // left mirrors this. Type 1 moves the content by its strip of 12 and the separator of 1, to y
    // 13.
    for (const Case& c : {
             Case{40, 280, 0, false, 0, makeRect(20, 0, 280, 50), makeRect(16, 0, 283, 50)},
             Case{40, 320, 0, false, 0, makeRect(0, 0, 300, 50), makeRect(0, 0, 299, 50)},
             Case{40, 0, 0, true, 0, makeRect(0, 0, 260, 50), makeRect(1, 0, 263, 50)},
             Case{2, 0, 1, false, 0, makeRect(2, 1, 298, 49), makeRect(2, 0, 297, 50)},
             Case{10, 0, 1, false, 1, makeRect(10, 13, 290, 37), makeRect(6, 0, 293, 50)},
         }) {
        auto row = rowOfWidth(300, 50);
        row->setMinContentWidth(c.minContentWidth);
        row->setIsRTL(c.rtl);
        row->setSeparatorWidth(c.separator);
        row->setType(c.type);
        row->setIndent(c.indent);
        EXPECT_EQ(pf::stringFromRect(row->contentView()->frame()), pf::stringFromRect(c.content)) << c.indent;
        EXPECT_EQ(pf::stringFromRect(row->selectionRect()), pf::stringFromRect(c.selection)) << c.indent;
    }
    // Type 1 adds the strip's 12 to the content's height; type 0 adds nothing.
    EXPECT_EQ(VXNewTableViewCellView::cellHeightForContentHeight(50, 1), 62);
    EXPECT_EQ(VXNewTableViewCellView::cellHeightForContentHeight(50, 0), 50);
}

TEST(NewTableViewCellView, AnEditorBoxHasACollapseStripThatCallsItsBlock)
{
    uitest::application();
    auto row = rowOfWidth(300, 62);
    row->setType(1);
    ASSERT_NE(row->collapseButton(), nullptr);
    EXPECT_EQ(pf::stringFromRect(row->collapseButton()->frame()), pf::stringFromRect(makeRect(0, 0, 300, 12)));
    row->collapseButton()->handleClick();  // no block: nothing
    int collapsed = 0;
    // Counts only if the row passed in is this very one, so the 1 below checks the sender too.
    row->setCollapseBlock([&](VXNewTableViewCellView& cell, VXBlockBasedButton&) { collapsed += &cell == row.get(); });
    row->collapseButton()->handleClick();
    EXPECT_EQ(collapsed, 1);
    row->setType(0);
    // Going back to type 0 removes the button, so a pointer to it must not be kept across setType.
    EXPECT_EQ(row->collapseButton(), nullptr);
    EXPECT_EQ(row->contentView()->frame().origin.y, 0);
}

TEST(NewTableViewCellView, ThePictureOfTheContentStandsInForItWhileTheRowChangesSize)
{
    uitest::application();
    auto row = rowOfWidth(300, 50);
    row->setIndent(20);
    pf::ui::View* content = row->contentView();
    row->setSizeTransitionMode(true);
    EXPECT_TRUE(row->sizeTransitionMode());
    EXPECT_EQ(content->superview(), nullptr);
    row->setSizeTransitionMode(true);  // once is enough
    // The picture is drawn by the row itself and is not a subview, so none are left.
    EXPECT_EQ(row->subviews().size(), 0u);
    row->setFrame(makeRect(0, 0, 300, 80));
    row->drawIntoImage();
    row->setSizeTransitionMode(false);
    EXPECT_FALSE(row->sizeTransitionMode());
    EXPECT_EQ(content->superview(), row.get());
    // The content missed the change to 80 while it was out; leaving the mode has to lay it out at
    // the new size, 300 − 20 wide.
    EXPECT_EQ(pf::stringFromRect(content->frame()), pf::stringFromRect(makeRect(20, 0, 280, 80)));
    // A row without content has nothing to stand in for.
    VXNewTableViewCellView empty(makeRect(0, 0, 100, 20));
    empty.setSizeTransitionMode(true);
    EXPECT_FALSE(empty.sizeTransitionMode());
}

TEST(NewTableViewCellView, TakenContentLeavesTheRowAliveEvenWhileItsPictureStandsIn)
{
    uitest::application();
    for (const bool transition : {false, true}) {
        SCOPED_TRACE(transition ? "picture" : "content");
        auto row = rowOfWidth(300, 50);
        pf::ui::View* content = row->contentView();
        row->setSizeTransitionMode(transition);
        // Ownership passes to the caller, also while the content is out of the subviews, and the
        // transition ends with it. A second call finds nothing and gives null.
        std::unique_ptr<pf::ui::View> taken = row->takeContentView();
        EXPECT_EQ(taken.get(), content);
        EXPECT_EQ(content->superview(), nullptr);
        EXPECT_EQ(row->contentView(), nullptr);
        EXPECT_FALSE(row->sizeTransitionMode());
        EXPECT_FALSE(row->takeContentView());
        // The row lays out and draws without it; the content lives on (a
        // destroyed one fails the sanitizer here).
        row->setFrame(makeRect(0, 0, 300, 80));
        row->drawIntoImage();
        taken->setFrame(makeRect(0, 0, 40, 10));
        EXPECT_EQ(taken->frame().size.width, 40);
    }
}
