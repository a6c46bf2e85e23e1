#pragma once
// The citation inspector: the document's citations alphabetically on the
// left; for the one chosen, its reference as the person's library holds it
// (its fields), and the notes and annotations the library file keeps for it
// ("note", "annote"), each shown whole when chosen and copied on request. The reference's address
// is opened only through the document's link policy (the opener given).

#include "controls/tables/VXTableView.h"

#include "libraries/references/VXReferenceLibrary.h"
#include "structures/citations/VXCitationList.h"

#include "pf/ui/Window.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class VXBlockBasedButton;
class VXLabelView;
namespace pf::ui {
class TextField;
}

class VXCitationInspector : public VXTableViewDataSource {
public:
    // The library (none with the reason), the document's citations in the
    // order of the text and the member to show first (its temporary
    // citation; the first one when empty or not among them).
    VXCitationInspector(pf::Ref<VXReferenceLibrary> library, const QString& libraryProblem,
                        std::vector<const VXExternalCitation*> citations, const QString& shown);
    ~VXCitationInspector() override;

    // Opens an address as the document's links open.
    std::function<void(const QString& address)> openAddress;

    void runForWindow(pf::ui::Window* parent);
    void showCitation(int64_t row);
    void showNote(int64_t row);
    // The note shown, on the clipboard as text (Copy, Return).
    void copyNote();
    void close();

    const VXCitationList& citationList() const { return list_; }
    // The reference shown; none when the citation names none in the library.
    const VXReferenceRecord* shownReference() const { return reference_; }
    const QStringList& notes() const { return notes_; }

    uint64_t numberOfRowsForVXTableView(VXTableView& table) override;
    QString stringForRowTableView(int64_t row, VXTableView& table) override;
    int cellStateForRowTableView(int64_t, VXTableView&) override { return 0; }
    void tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t, const pf::ui::MouseEvent&) override {}
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView& table, int64_t row) override;
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return true; }
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }

private:
    pf::Ref<VXReferenceLibrary> library_;
    QString libraryProblem_;
    std::vector<const VXExternalCitation*> citations_;
    VXCitationList list_;
    const VXReferenceRecord* reference_ = nullptr;
    QStringList notes_;
    QString address_;
    bool running_ = false;
    std::unique_ptr<pf::ui::Window> window_;
    VXTableView* citationsTable_ = nullptr;
    VXTableView* notesTable_ = nullptr;
    VXLabelView* status_ = nullptr;
    std::vector<std::pair<VXLabelView*, VXLabelView*>> fields_;
    VXLabelView* notesStatus_ = nullptr;
    pf::ui::TextField* note_ = nullptr;
    VXBlockBasedButton* openLink_ = nullptr;
};

// The library record a member of a citation names ("Smith, 2001 #smith2001",
// "smith2001", "Smith, 2001"); none when none or several match.
const VXReferenceRecord* VXReferenceForCitationMember(const VXReferenceLibrary* library, const QString& member);
