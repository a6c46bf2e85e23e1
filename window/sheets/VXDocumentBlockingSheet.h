#pragma once
// Covers a document window with a message and a spinning bar while a job
// outside the document works on it. Overlapping jobs keep one sheet up: the
// sheet counts begun and ended blocks. Cancel hides the sheet at once; the
// job goes on, and its later end finds nothing to hide.

#include "pf/ui/ProgressWindow.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace pf::ui {
class Window;
}

class VXDocumentBlockingSheet {
public:
    explicit VXDocumentBlockingSheet(pf::ui::Window* parentWindow);
    ~VXDocumentBlockingSheet();

    // Answers whether this block put the sheet up (no other was running).
    bool beginBlocking(const QString& message);
    // Answers whether this ended the outermost block (the sheet went down).
    bool endBlocking();
    void showSheet(const QString& message);
    void hideSheet();
    void cancelButton() { hideSheet(); }

    bool isShowingSheet() const { return showing_; }
    int64_t blockNesting() const { return nesting_; }
    pf::ui::ProgressWindow* sheetWindow() const { return window_.get(); }

private:
    pf::ui::Window* parentWindow_;
    std::unique_ptr<pf::ui::ProgressWindow> window_;
    int64_t nesting_ = 0;
    bool showing_ = false;
};
