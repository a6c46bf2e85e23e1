#pragma once
// The sheet that asks which date to insert into the text (the document's
// creation date, its opening date or today's) and in which of the locale's
// formats (long date, short date, time). The last choice is kept in the
// user defaults, the format as which of the three it was, so that a change
// of the locale's formats applies to the next insertion.

#include "controls/buttons/VXCheckboxButton.h"

#include "pf/UserDefaults.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/Window.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class VXInsertDateSheet {
public:
    static const QString DefaultDateTypeKey;
    static const QString DefaultDateFormatKey;
    // What the defaults hold for format items 0, 1 and 2.
    static const std::array<QString, 3> FormatPlaceholders;

    explicit VXInsertDateSheet(pf::UserDefaults* defaults = pf::UserDefaults::standard());
    ~VXInsertDateSheet();

    // Shows the sheet modally; true after Insert, false after Cancel.
    bool run();
    // The format items titled with `now` in each format, and the remembered
    // choice selected.
    void prepareForShow(const QDateTime& now = QDateTime::currentDateTime());
    // The inline date type of the selected row; -1 with none.
    int32_t getDateType() const;
    // The selected item's format pattern (not its placeholder).
    QString getDateFormat() const;
    void rememberSettings();

    void insert();
    void cancel();
    void selectDateTypeRow(int row);

    pf::ui::Window* window() const { return window_.get(); }
    pf::ui::PopUpButton* dateFormatPopup() const { return dateFormat_; }
    VXCheckboxButton* dateTypeButton(int row) const { return dateType_[size_t(row)]; }
    // Called once the sheet is up, inside its modal run (tests).
    std::function<void(VXInsertDateSheet&)> didShow;

private:
    void loadWindow();

    pf::Ref<pf::UserDefaults> defaults_;
    std::unique_ptr<pf::ui::Window> window_;
    std::array<VXCheckboxButton*, 3> dateType_{};
    pf::ui::PopUpButton* dateFormat_ = nullptr;
    bool inserted_ = false;
};
