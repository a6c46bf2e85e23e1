#pragma once
// The application's one autotitle surface: the streams of the front
// client's autotitle configuration in a list (headings indented by their
// level, captions in their own colour), with buttons that insert the
// selected stream's autotitle, turn every paragraph in the selection's
// character style into headings of it, and open the configuration. While
// the configuration indents automatically and the selection is in the main
// text, a row of level buttons stands above the list, and inserting a
// heading gives the current paragraph that heading's level instead.
//
// The list marks the streams of the autotitles in the client's selection: a
// check for one stream, a dash on each of several. The palette remembers
// the selected row of the last five clients, so coming back to a pane
// shows the row chosen there.

#include "palettes/autotitles/VXAutotitlePaletteClient.h"

#include "controls/tables/VXTableView.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <array>
#include <memory>
#include <set>

class VXAutotitleStream;
class VXBlockBasedButton;
class VXSquareButton;
namespace pf::ui {
class Menu;
class View;
}

class VXAutotitlePalette : public VXTableViewDataSource {
public:
    static constexpr uint64_t RememberedClients = 5;
    static constexpr unsigned RowHeight = 17;

    static VXAutotitlePalette& sharedPalette();
    VXAutotitlePalette();
    ~VXAutotitlePalette() override;
    VXAutotitlePalette(const VXAutotitlePalette&) = delete;
    VXAutotitlePalette& operator=(const VXAutotitlePalette&) = delete;

    // ---- the front client ----
    VXAutotitlePaletteClient* frontClient() const { return frontClient_; }
    // The list's row is remembered for the client leaving and restored for
    // the one coming.
    void registerFrontClient(VXAutotitlePaletteClient* client);
    void resignFrontClient(VXAutotitlePaletteClient* client);
    // A full refresh, for the front client only.
    void adjustForClient(VXAutotitlePaletteClient* client);
    // The selection moved: the marks and the level buttons follow it.
    void smallAdjustForClient(VXAutotitlePaletteClient* client);
    void storeSelectionForClient(int64_t row, VXAutotitlePaletteClient* client);
    // −1 when none is remembered.
    int64_t selectionForClient(VXAutotitlePaletteClient* client) const;

    // ---- refreshing ----
    void adjust();
    void setPaletteEnabled(bool enabled);
    bool isPaletteEnabled() const { return paletteEnabled_; }
    bool autoIndent() const { return autoIndent_; }
    uint32_t shownAutoindentStatus() const { return autoindentStatus_; }

    // ---- the surface (made on the first request) ----
    pf::ui::View* paletteSurface();
    VXTableView* listView() { return paletteSurface(), list_; }
    VXBlockBasedButton* insertButton() { return paletteSurface(), insert_; }
    VXBlockBasedButton* batchInsertButton() { return paletteSurface(), batchInsert_; }
    VXBlockBasedButton* configureButton() { return paletteSurface(), configure_; }
    pf::ui::View* autoIndentPane() { return paletteSurface(), autoIndentPane_; }
    VXSquareButton* autoIndentLeftButton() { return paletteSurface(), autoIndentLeft_; }
    VXSquareButton* autoIndentRightButton() { return paletteSurface(), autoIndentRight_; }
    VXSquareButton* autoIndentResetButton() { return paletteSurface(), autoIndentReset_; }
    VXSquareButton* autoIndentKeepSameLevelButton() { return paletteSurface(), autoIndentKeepSameLevel_; }
    // The stream of the selected row, or none.
    VXAutotitleStream* selectedStream() const;
    VXAutotitleStream* streamForRow(int64_t row) const;

    // ---- the actions ----
    void insertAction();
    void batchInsertAction();
    void configureAction();
    void configureFormattingAction();
    void editSelectedAutotitleAction();
    void increaseLevelAction() { sendLevelManipulation(VXAutotitleLevelDeeper); }
    void decreaseLevelAction() { sendLevelManipulation(VXAutotitleLevelHigher); }
    void autoIndentResetAction() { sendLevelManipulation(VXAutotitleLevelClear); }
    void toggleContinuationAction() { sendLevelManipulation(VXAutotitleLevelToggleContinuation); }
    // The buttons name the sides of the page: left moves out of a
    // left-to-right paragraph and in to a right-to-left one.
    void autoIndentLeftAction();
    void autoIndentRightAction();
    // With a continuation paragraph that has its own indent or margin, a
    // menu offers saving them into the configuration beside the toggle.
    void autoIndentKeepSameLevelAction();
    std::unique_ptr<pf::ui::Menu> keepSameLevelMenu();

    // The items for a selected autotitle in the text's contextual menu,
    // added to the menu; false (nothing added) without one.
    bool addObjectSelectionContextualItems(pf::ui::Menu& menu);
    // The same items in a menu of their own; none without them.
    std::unique_ptr<pf::ui::Menu> objectSelectionContextualMenu();
    // The front client's streams, each inserting as the palette's Insert
    // button does and on where the button would be.
    void buildInsertAutotitleMenuInMenu(pf::ui::Menu& menu);

    // ---- the list's data ----
    uint64_t numberOfRowsForVXTableView(VXTableView& table) override;
    QString stringForRowTableView(int64_t row, VXTableView& table) override;
    int cellStateForRowTableView(int64_t row, VXTableView& table) override;
    void tableViewDoubleClickInRowIndexEvent(VXTableView& table, int64_t row, const pf::ui::MouseEvent& event) override;
    void tableViewWriteToDragPasboardForRowIndex(VXTableView&, pf::ui::Pasteboard&, int64_t) override {}
    bool tableViewCanDragItems(VXTableView&) override { return false; }
    void tableViewSelectedRowIndex(VXTableView&, int64_t row) override { adjustInsertButtonsForRow(row); }
    bool tableViewCanSelectRow(VXTableView&, int64_t) override { return frontClient_ != nullptr; }
    bool tableViewRowEnabled(VXTableView&, int64_t row) override;
    uint64_t indentForRowTableView(int64_t row, VXTableView&) override;
    std::optional<VXFColor> tableViewColorForRowDarkMode(VXTableView&, int64_t row, bool dark) override;
    bool implementsImageForRow() const override { return true; }
    std::shared_ptr<const VXControlImage> tableViewImageForRowSelected(VXTableView& table, int64_t row,
                                                                       bool selected) override;
    std::unique_ptr<pf::ui::Menu> tableViewMenuForRow(VXTableView& table, int64_t row) override;

private:
    struct RememberedSelection {
        bool valid = false;
        VXAutotitlePaletteClient* client = nullptr;   // not owned
        int64_t row = -1;
    };

    void buildSurface();
    void adjustSelectedStreams(bool reload);
    void adjustInsertButtonsForRow(int64_t row);
    bool mayInsertStream(const VXAutotitleStream* stream) const;
    void setAutoIndent(bool autoIndent);
    void adjustToAutoindentStatus(uint32_t status);
    void placeList();
    // A stream the client does not take beeps.
    void insertStream(VXAutotitleStream* stream);
    void reloadList();
    void sendLevelManipulation(int32_t type);

    VXAutotitlePaletteClient* frontClient_ = nullptr;   // not owned
    pf::Ref<pf::Array> streams_;
    std::set<int64_t> selectedStreams_;
    bool canInsertStructureAutotitles_ = false;
    bool canInsertCaptionAutotitles_ = false;
    bool canBatchInsert_ = false;
    bool canEdit_ = false;
    bool paletteEnabled_ = true;
    std::array<RememberedSelection, RememberedClients> remembered_{};
    bool autoIndent_ = false;
    uint32_t autoindentStatus_ = 0;

    std::unique_ptr<pf::ui::View> surface_;
    VXTableView* list_ = nullptr;
    VXBlockBasedButton* insert_ = nullptr;
    VXBlockBasedButton* batchInsert_ = nullptr;
    VXBlockBasedButton* configure_ = nullptr;
    pf::ui::View* autoIndentPane_ = nullptr;
    VXSquareButton* autoIndentLeft_ = nullptr;
    VXSquareButton* autoIndentRight_ = nullptr;
    VXSquareButton* autoIndentReset_ = nullptr;
    VXSquareButton* autoIndentKeepSameLevel_ = nullptr;
};
