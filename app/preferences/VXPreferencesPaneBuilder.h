#pragma once
// Places the controls of one preferences pane in rows from its top, a
// label column on the leading side, mirrored in a right-to-left interface.

#include "pf/Geometry.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class VXCheckboxButton;
class VXLabelView;
class VXPopupMenuModel;
class VXPreferencesEditableList;
namespace pf::ui {
class PopUpButton;
class TextField;
class View;
}

class VXPreferencesPaneBuilder {
public:
    static constexpr double kRowHeight = 28;
    static constexpr double kLabelWidth = 170;
    static constexpr double kSideMargin = 20;

    VXPreferencesPaneBuilder(double width, int rows, bool rightToLeft);
    // The pane, each pop-up and field without a name of its own named by
    // what stands before it in its row: a check box's title, else the
    // row's label; each list's rows by the label of its first row.
    std::unique_ptr<pf::ui::View> takeView();
    // The pane cut to the rows its controls took (no more than it was made
    // with), the controls keeping their places from the top.
    std::unique_ptr<pf::ui::View> takeViewOfRows(int rows);
    pf::ui::View& view() { return *view_; }

    // The frame `x` points after the label column in the row (0 the top one).
    pf::Rect frameInRow(int row, double x, double width, double height) const;
    VXLabelView* label(int row, const QString& text);
    VXLabelView* note(int row, double x, double width, const QString& text);
    VXCheckboxButton* checkbox(int row, double x, double width, const QString& title, std::function<void()> action);
    // A checkbox that acts as one of a group of radio buttons: a click
    // leaves it on, and the action sets the others.
    VXCheckboxButton* radio(int row, double x, double width, const QString& title, std::function<void()> action);
    pf::ui::PopUpButton* popup(int row, double x, double width, std::function<void()> action);
    // A popup of a subclass made here.
    template <class Popup>
    Popup* popupOf(int row, double x, double width, std::function<void()> action);
    // The action runs when editing ends (Return or leaving the field).
    pf::ui::TextField* field(int row, double x, double width, std::function<void()> action);
    // A scrolled list of editable rows from the row down over `rows` rows.
    VXPreferencesEditableList* list(int row, double x, double width, int rows);
    // Fills the popup with a menu model's items and selects its selection.
    static void showMenuModel(pf::ui::PopUpButton* popup, const VXPopupMenuModel& model);

private:
    pf::ui::PopUpButton* addPopup(std::unique_ptr<pf::ui::PopUpButton> popup, std::function<void()> action);

    // What names the pop-ups and fields of a row.
    struct RowTitle {
        int row;
        double x;
        QString title;
    };
    struct Unnamed {
        int row;
        double x;
        pf::ui::View* view;
        pf::ui::TextField* field;   // the same view, where it is a field
    };
    // A list's rows are named by the label of the row it starts on.
    struct NamedList {
        int row;
        VXPreferencesEditableList* list;
    };
    void nameUnnamedControls();

    std::unique_ptr<pf::ui::View> view_;
    std::vector<RowTitle> labels_;
    std::vector<RowTitle> checkboxes_;
    std::vector<Unnamed> unnamed_;
    std::vector<NamedList> lists_;
    double width_;
    double height_;
    bool rtl_;
};

template <class Popup>
Popup* VXPreferencesPaneBuilder::popupOf(int row, double x, double width, std::function<void()> action)
{
    auto* made = static_cast<Popup*>(addPopup(std::make_unique<Popup>(frameInRow(row, x, width, 24)), std::move(action)));
    unnamed_.push_back({row, x, made, nullptr});
    return made;
}
