#pragma once
// The sheet an outline export asks first: whether each heading's remark
// follows it, and whether the outline is saved to a file of its own or only
// opened as a new untitled document. Export keeps both choices for the next
// time; Cancel keeps nothing.

#include <QString>

#include <functional>
#include <memory>

class VXCheckboxButton;
namespace pf::ui {
class Window;
}

inline const QString VXOutlineExportIncludeRemarksKey = QStringLiteral("outline-export-include-remarks");
inline const QString VXOutlineExportSaveExportedOutlineKey = QStringLiteral("outline-export-save-exported-outline");

class VXOutlineExportOptionsPanel {
public:
    VXOutlineExportOptionsPanel();
    ~VXOutlineExportOptionsPanel();

    // Runs the sheet over the parent; the completion gets whether Export
    // was chosen and the two choices.
    using Completion = std::function<void(bool exported, bool includeRemarks, bool saveExportedOutline)>;
    static void presentSheetWithOverWindow(pf::ui::Window* parent, const Completion& completion);
    // What runs the sheet once it is filled (tests drive it; the modal run
    // when unset): it ends by one of the two buttons' actions.
    using Runner = std::function<void(VXOutlineExportOptionsPanel&)>;
    static void setRunner(Runner runner);

    pf::ui::Window* sheetWindow() const { return window_.get(); }
    bool includeRemarks() const;
    bool saveExportedOutline() const;
    VXCheckboxButton* includeRemarksCheckbox() const { return includeRemarksCheckbox_; }
    VXCheckboxButton* saveExportedOutlineCheckbox() const { return saveExportedOutlineCheckbox_; }

    void exportButtonAction() { dismissSheetWithResult(1); }
    void cancelButtonAction() { dismissSheetWithResult(0); }

private:
    void loadWindow();
    void saveLastOptions() const;
    void dismissSheetWithResult(int result);

    std::unique_ptr<pf::ui::Window> window_;
    VXCheckboxButton* includeRemarksCheckbox_ = nullptr;
    VXCheckboxButton* saveExportedOutlineCheckbox_ = nullptr;
    int result_ = 0;
};
