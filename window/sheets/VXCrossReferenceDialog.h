#pragma once
// Asked when a cross-reference is inserted: which target it points at (a
// heading or caption of the text, or a bookmark) and what it shows of it
// (its number, its number and title, its page, its number and page). A
// heading without a target identifier is offered all the same: the caller
// gives it the identifier the dialog proposes.

#include "controls/tables/VXTableView.h"

#include "structures/objects/VXReferenceFormat.h"

#include "pf/AttributedString.h"
#include "pf/ui/Window.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class VXAutotitleConfiguration;
class VXCheckboxButton;

class VXCrossReferenceDialog : public VXTableViewDataSource {
public:
    struct Target {
        bool isAutotitle = false;
        uint64_t offset = 0;   // of the autotitle's or bookmark's run in the main text
        QString targetID;      // empty for an autotitle that has none yet
        QString label;
    };
    // The targets of the main text, in its order; `isFree` says whether an
    // identifier no target has yet.
    VXCrossReferenceDialog(const pf::AttributedString* mainText, const VXAutotitleConfiguration* configuration,
                           std::function<bool(const QString&)> isFree);
    ~VXCrossReferenceDialog() override;

    // The formats offered for a heading (all four) and for a bookmark (its
    // page only), by their titles; the page is the third of a heading's.
    static constexpr int kPageFormat = 2;
    static std::vector<pf::Ref<VXReferenceFormat>> formatsForAutotitles(bool autotitle);

    // Runs the dialog over the parent; true for OK with a target chosen.
    bool runSheetForWindow(pf::ui::Window* parent);
    void ok();
    void cancel();
    void selectTarget(int64_t row);
    void chooseFormat(int index);

    const std::vector<Target>& targets() const { return targets_; }
    // After OK: the chosen target, its identifier (the one proposed when it
    // had none) and the format.
    const Target* chosenTarget() const;
    QString chosenTargetID() const;
    pf::Ref<VXReferenceFormat> chosenFormat() const;
    pf::ui::Window* window() const { return window_.get(); }

    uint64_t numberOfRowsForVXTableView(VXTableView&) override { return targets_.size(); }
    QString stringForRowTableView(int64_t row, VXTableView&) override;
    int cellStateForRowTableView(int64_t, VXTableView&) override { return 0; }
    void tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent&) override;
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView&, int64_t row) override { selectTarget(row); }
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return true; }
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }

private:
    void rebuildFormats();
    void finish(bool ok);

    std::vector<Target> targets_;
    std::function<bool(const QString&)> isFree_;
    int64_t row_ = -1;
    int format_ = 0;
    bool ok_ = false;
    bool running_ = false;
    std::unique_ptr<pf::ui::Window> window_;
    VXTableView* list_ = nullptr;
    std::vector<VXCheckboxButton*> formatChoices_;
};
