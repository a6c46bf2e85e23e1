/*
 * Places controls in a view by row number and records each label, check box, pop-up, field and
 * list as it is added. Taking the view uses those records to give accessible names to controls
 * that have none. Frames are measured from the bottom edge, so cutting rows off the pane means
 * moving its controls down. Either take call hands the view away, so it has to be the last use of
 * the builder.
 */
#include "app/preferences/VXPreferencesPaneBuilder.h"

#include <algorithm>

#include "app/preferences/VXPreferencesEditableList.h"
#include "libraries/languages/VXPopupMenuModel.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/views/VXLabelView.h"

#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

// The 24 is a margin of 12 above the first row and 12 below the last: 5 rows make 5 * 28 + 24 =
// 164.
VXPreferencesPaneBuilder::VXPreferencesPaneBuilder(double width, int rows, bool rightToLeft)
    : width_(width), height_(rows * kRowHeight + 24), rtl_(rightToLeft)
{
    view_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, width_, height_));
}

std::unique_ptr<pf::ui::View> VXPreferencesPaneBuilder::takeView()
{
    nameUnnamedControls();
    return std::move(view_);
}

// Runs when the view is taken, once the whole row is known, so a control may be added before the
// label that names it. A name already set on a control is kept.
void VXPreferencesPaneBuilder::nameUnnamedControls()
{
    // Turns a caption into a name by dropping closing colons and ellipses: "Play sound: " becomes
    // "Play sound".
    auto plain = [](QString title) {
        title = title.trimmed();
        while (title.endsWith(u':') || title.endsWith(QChar(0x2026)))
            title.chop(1);
        return title.trimmed();
    };
    for (const Unnamed& control : unnamed_) {
        if (!control.view->accessibleName().isEmpty())
            continue;
        // The nearest check box before the control in its row, else the
        // row's label.
        const RowTitle* found = nullptr;
        // Both x values count from the end of the label column, so they compare directly. With
        // boxes at 0 and 200, a pop-up at 250 is named by the one at 200.
        for (const RowTitle& box : checkboxes_)
            if (box.row == control.row && box.x < control.x && (!found || box.x > found->x))
                found = &box;
        // Without a break, the last label added to the row is the one kept.
        if (!found)
            for (const RowTitle& label : labels_)
                if (label.row == control.row)
                    found = &label;
        const QString name = found ? plain(found->title) : QString();
        if (name.isEmpty())
            continue;
        if (control.field)
            control.field->setAccessibleName(name);
        else
            control.view->setAccessibleName(name);
    }
    unnamed_.clear();
    for (const NamedList& list : lists_) {
        const auto found = std::find_if(labels_.begin(), labels_.end(), [&](const RowTitle& label) { return label.row == list.row; });
        if (found != labels_.end())
            list.list->setRowsAccessibleName(plain(found->title));
    }
    lists_.clear();
}

std::unique_ptr<pf::ui::View> VXPreferencesPaneBuilder::takeViewOfRows(int rows)
{
    const double fitted = std::min(height_, rows * kRowHeight + 24);
    nameUnnamedControls();
    // Keeps the distance from the top: a pane made for 10 rows (304) and cut to 4 (136) moves each
    // control down by 168.
    const double drop = height_ - fitted;
    for (const std::unique_ptr<pf::ui::View>& control : view_->subviews())
        control->setFrame(pf::offsetRect(control->frame(), 0, -drop));
    view_->setFrame(pf::makeRect(0, 0, width_, fitted));
    height_ = fitted;
    return std::move(view_);
}

// Here x counts from the side margin, so callers placing a control beside the labels add
// kLabelWidth. The control is centred in its row: one 24 high in row 0 of a pane 164 high has its
// top 14 below the pane's, so y is 126.
pf::Rect VXPreferencesPaneBuilder::frameInRow(int row, double x, double width, double height) const
{
    const double leading = kSideMargin + x;
    const double top = 12 + row * kRowHeight + (kRowHeight - height) / 2;
    return pf::makeRect(rtl_ ? width_ - leading - width : leading, height_ - top - height, width, height);
}

VXLabelView* VXPreferencesPaneBuilder::label(int row, const QString& text)
{
    labels_.push_back({row, 0, text});
    // The label stops 10 short of the column's end, which leaves a gap before the controls.
    return note(row, 0, kLabelWidth - 10, text);
}

VXLabelView* VXPreferencesPaneBuilder::note(int row, double x, double width, const QString& text)
{
    return static_cast<VXLabelView*>(view_->addSubview(std::make_unique<VXLabelView>(frameInRow(row, x, width, 18), text, 12, false)));
}

VXCheckboxButton* VXPreferencesPaneBuilder::checkbox(int row, double x, double width, const QString& title,
                                                     std::function<void()> action)
{
    auto* box = static_cast<VXCheckboxButton*>(
        view_->addSubview(std::make_unique<VXCheckboxButton>(frameInRow(row, kLabelWidth + x, width, 22), title)));
    // The action must be callable, since the wrapper calls it without a check and an empty
    // std::function throws.
    box->setAction([action = std::move(action)](VXBlockBasedButton&) { action(); });
    checkboxes_.push_back({row, x, title});
    return box;
}

VXCheckboxButton* VXPreferencesPaneBuilder::radio(int row, double x, double width, const QString& title,
                                                  std::function<void()> action)
{
    // The empty action is only a placeholder, replaced below before the box is handed out.
    VXCheckboxButton* box = checkbox(row, x, width, title, {});
    box->setRadio(true);
    // The box is turned on before the action runs, so the action finds it on even if it was on
    // before the click.
    box->setAction([action = std::move(action)](VXBlockBasedButton& sender) {
        static_cast<VXCheckboxButton&>(sender).setOn(true);
        action();
    });
    return box;
}

pf::ui::PopUpButton* VXPreferencesPaneBuilder::popup(int row, double x, double width, std::function<void()> action)
{
    return popupOf<pf::ui::PopUpButton>(row, x, width, std::move(action));
}

pf::ui::PopUpButton* VXPreferencesPaneBuilder::addPopup(std::unique_ptr<pf::ui::PopUpButton> made, std::function<void()> action)
{
    pf::Rect frame = made->frame();
    // popupOf makes the frame without the label column, so the shift is added here, leftwards when
    // mirrored. In a pane 500 wide, a mirrored pop-up 100 wide at x 0 goes from 380 to 210, where
    // frameInRow would put it with the column included.
    frame.origin.x = rtl_ ? frame.origin.x - kLabelWidth : frame.origin.x + kLabelWidth;
    made->setFrame(frame);
    auto* button = static_cast<pf::ui::PopUpButton*>(view_->addSubview(std::move(made)));
    button->action = [action = std::move(action)](pf::ui::PopUpButton&) { action(); };
    return button;
}

pf::ui::TextField* VXPreferencesPaneBuilder::field(int row, double x, double width, std::function<void()> action)
{
    auto* text = static_cast<pf::ui::TextField*>(
        view_->addSubview(std::make_unique<pf::ui::TextField>(frameInRow(row, kLabelWidth + x, width, 24))));
    text->setRightToLeft(rtl_);
    text->didEndEditing = std::move(action);
    unnamed_.push_back({row, x, text, text});
    return text;
}

VXPreferencesEditableList* VXPreferencesPaneBuilder::list(int row, double x, double width, int rows)
{
    const double height = rows * kRowHeight;
    const pf::Rect top = frameInRow(row, kLabelWidth + x, width, kRowHeight);
    // Keeps the top edge of the first row and extends downwards: 4 rows are 112 high, so the
    // origin lies 84 below that row's own.
    const pf::Rect frame = pf::makeRect(top.origin.x, top.origin.y + kRowHeight - height, width, height);
    auto* made = static_cast<VXPreferencesEditableList*>(
        view_->addSubview(std::make_unique<VXPreferencesEditableList>(frame, rtl_)));
    lists_.push_back({row, made});
    return made;
}

void VXPreferencesPaneBuilder::showMenuModel(pf::ui::PopUpButton* popup, const VXPopupMenuModel& model)
{
    popup->removeAllItems();
    // Entries are added one for one, separators included, so that the model's selected index fits
    // the pop-up's.
    for (const VXPopupMenuModel::Item& item : model.items()) {
        if (item.separator) {
            popup->menu().addSeparator();
            continue;
        }
        pf::ui::MenuItem* made = popup->menu().addItemWithTitle(item.title);
        made->representedObject = item.value;
        made->enabled = item.enabled;
    }
    popup->selectItemAtIndex(model.selectedIndex());
}
