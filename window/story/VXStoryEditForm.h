#pragma once
// What the story lists' forms share: the form view that lays its fields
// out in rows from the top, each under a drawn caption (mirrored in a
// right-to-left list), and the cell of an open row, which tells the form's
// controller when the list lets it go and when it stands in a window again.

#include "controls/tables/VXNewTableViewCellView.h"

#include "pf/Dictionary.h"
#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class VXStoryElementView;

class VXStoryEditForm : public pf::ui::View {
public:
    static constexpr double kMargin = 6;
    static constexpr double kCaptionHeight = 15;
    static constexpr double kFieldHeight = 22;
    static constexpr double kRowGap = 3;
    static constexpr double kIndicatorWidth = 28;

    struct Row {
        QString caption;
        pf::ui::View* field = nullptr;
        pf::ui::View* trailing = nullptr;   // beside the field (a badge)
        double height = kFieldHeight;
        QString text;                       // drawn in place of a field
    };

    std::vector<Row> rows;
    bool rtl = false;

    void frameDidChange() override;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    pf::Rect mirrored(pf::Rect r) const;
    static pf::Ref<pf::Dictionary> captionAttributes();
};

class VXStoryEditCellView : public VXNewTableViewCellView {
public:
    explicit VXStoryEditCellView(double height);
    ~VXStoryEditCellView() override;
    std::function<void(const VXNewTableViewCellView*)> willClose;
    // Once after setRefocuses(true), as the cell stands in a window.
    std::function<void()> didMoveIntoWindow;
    void forgetController()
    {
        willClose = nullptr;
        didMoveIntoWindow = nullptr;
    }
    void setRefocuses(bool refocus) { refocuses_ = refocus; }
    void frameDidChange() override;

    // What an open row's controller gives the cell that shows its form.
    struct Calls {
        std::function<void(const VXNewTableViewCellView*)> willClose;
        std::function<void()> didMoveIntoWindow;
        std::function<void()> collapse;
    };
    // A cell of the given height holding the form, laid out for the list's
    // direction; `refocuses` gives the keyboard back once it is in a window.
    static std::unique_ptr<VXStoryEditCellView> holding(std::unique_ptr<VXStoryElementView> form, double height,
                                                        bool rtl, bool refocuses, Calls calls);
    // The form taken back out of a cell the list still has, which stops
    // calling its controller (the form moves on to the next cell).
    static std::unique_ptr<VXStoryElementView> takeForm(VXNewTableViewCellView& cell);

private:
    bool refocuses_ = false;
};
