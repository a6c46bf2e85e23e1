#pragma once
// The bibliography window: the person's reference library searched (the
// search starts from the text selected in the document), a reference chosen
// and inserted at the caret as a citation; below, the document's citations,
// alphabetically or in order of appearance, a row selecting its citation in
// the text. It answers what the person chose to do; the document does it.

#include "controls/tables/VXTableView.h"

#include "libraries/references/VXReferenceLibrary.h"
#include "structures/citations/VXCitationList.h"

#include "pf/Geometry.h"
#include "pf/ui/Window.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXCheckboxButton;
class VXLabelView;
namespace pf::ui {
class TextField;
}

// The settings key of the list's order: true for order of appearance.
inline const QString VXBibliographySortByAppearanceDefault = QStringLiteral("bibliography-palette-sort-by-appearance");
// The most of the selection that goes into the search.
inline constexpr qsizetype VXBibliographySearchMaximumLength = 2000;

namespace pf {
class AttributedString;
}
// The search a selection of the text starts the window with: its first
// characters (no more than the maximum are read, however long the
// selection), without controls and the characters that stand for objects,
// white space simplified.
QString VXBibliographySearchFromSelection(const pf::AttributedString* text, pf::Range selection);

class VXBibliographyPalette : public VXTableViewDataSource {
public:
    enum class Choice { None, Insert, InspectReference, InspectCitation, EditCitation };

    // The library (none with the reason it could not be read), the search to
    // start from and the document's citations in the order of the text.
    VXBibliographyPalette(pf::Ref<VXReferenceLibrary> library, const QString& libraryProblem, const QString& search,
                          std::vector<const VXExternalCitation*> citations);
    ~VXBibliographyPalette() override;

    // Sent when a row of the citations is chosen: the citation's place in
    // the text's list.
    std::function<void(uint64_t mapLocation)> selectCitation;

    // Runs the window over the parent; answers what the person chose.
    Choice runForWindow(pf::ui::Window* parent);

    // The references the search matches, in the library's order.
    const std::vector<const VXReferenceRecord*>& matches() const { return matches_; }
    const VXCitationList& citationList() const { return *list_; }
    void setSearch(const QString& search);
    void setSortAlphabetically(bool alphabetically);
    // After Insert or Inspect Reference: the reference chosen.
    const VXReferenceRecord* chosenReference() const;
    // After Inspect or Edit Citation: the citation's member chosen.
    const VXCitationListItem* chosenCitation() const;

    uint64_t numberOfRowsForVXTableView(VXTableView& table) override;
    QString stringForRowTableView(int64_t row, VXTableView& table) override;
    int cellStateForRowTableView(int64_t, VXTableView&) override { return 0; }
    void tableViewDoubleClickInRowIndexEvent(VXTableView& table, int64_t row, const pf::ui::MouseEvent&) override;
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView& table, int64_t row) override;
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return true; }
    bool tableViewRowEnabled(VXTableView&, int64_t) override { return true; }

private:
    void finish(Choice choice);
    void moveMatch(int64_t by);
    void adjust();

    pf::Ref<VXReferenceLibrary> library_;
    std::vector<const VXExternalCitation*> citations_;
    std::vector<const VXReferenceRecord*> matches_;
    std::unique_ptr<VXCitationList> list_;
    int64_t match_ = -1;
    int64_t citation_ = -1;
    Choice choice_ = Choice::None;
    bool running_ = false;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* search_ = nullptr;
    VXTableView* results_ = nullptr;
    VXTableView* citationsTable_ = nullptr;
    VXLabelView* status_ = nullptr;
    VXCheckboxButton* alphabetical_ = nullptr;
    VXCheckboxButton* appearance_ = nullptr;
};
