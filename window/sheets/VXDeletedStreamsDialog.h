#pragma once
// Asked when a change of the note streams deletes streams that still hold
// notes: do those notes go, or move to one of the remaining streams? Row 0
// of the choice deletes them; the other row moves them to the stream chosen
// in the pop-up, which is enabled only then.

#include "pf/Array.h"
#include "pf/ui/Window.h"

#include <memory>

class VXCheckboxButton;
class VXNoteStream;

namespace pf::ui {
class PopUpButton;
}

class VXDeletedStreamsDialog {
public:
    // The streams the notes may move to.
    explicit VXDeletedStreamsDialog(const pf::Array* availableStreams);
    ~VXDeletedStreamsDialog();

    // Runs the dialog as a sheet of the window; answers 1 for OK, 0 for Cancel.
    int runSheetForWindow(pf::ui::Window* parent);

    // The controls' actions.
    void adjust();
    void optionRadio(int row);
    void streamPopup() {}
    void ok();
    void cancel();
    void terminateSheet(int code);

    // The stream the notes move to; none to delete them (or after Cancel).
    VXNoteStream* selectedStream() const { return selectedStream_; }
    int selectedOptionRow() const { return row_; }
    pf::ui::PopUpButton* popup() const { return popup_; }
    pf::ui::Window* window() const { return window_.get(); }

private:
    pf::Ref<pf::Array> availableStreams_;
    std::unique_ptr<pf::ui::Window> window_;
    VXCheckboxButton* deleteRow_ = nullptr;
    VXCheckboxButton* moveRow_ = nullptr;
    pf::ui::PopUpButton* popup_ = nullptr;
    VXNoteStream* selectedStream_ = nullptr;
    int row_ = 0;
    int code_ = 0;
};
