#pragma once
// The strip above the panes while changes are tracked or tracking is
// paused: pause and resume, the way changes are shown, whose changes are
// marked, the previous and next change of that author, and the annotations
// pane beside the pages. The controller keeps the controls in line with
// the document it is told about through its owner.

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/colors/VXFColor.h"

#include "pf/Array.h"
#include "pf/ui/View.h"

#include <QString>

#include <cstdint>
#include <memory>

class VXBlockBasedButton;
class VXChangeAuthor;
class VXCheckboxButton;
class VXSimpleColorView;
class VXTrackChangesDisplayModePopup;
namespace pf::ui {
class PopUpButton;
}

// Tracking: 0 off, 1 on, 2 paused.
class VXTrackChangesStripOwner {
public:
    virtual ~VXTrackChangesStripOwner() = default;
    virtual int32_t trackChangesMode() = 0;
    virtual void setTrackChangesMode(int32_t mode) = 0;
    virtual void setTrackChangesDisplayMode(const VXTrackChangesDisplayMode* mode) = 0;
    virtual const VXTrackChangesDisplayMode* trackChangesDisplayMode() = 0;
    // The document's authors; `ensure` makes the one typing now first.
    virtual pf::Array* changeAuthorsList(bool ensure) = 0;
    // None: every author's.
    virtual void setMarkupVisibleForAuthor(VXChangeAuthor* author) = 0;
    // False when there is no further change.
    virtual bool jupmToNextRevisionOfAuthor(VXChangeAuthor* author, bool forward) = 0;
    virtual void setAnnotationsPaneVisible(bool visible) = 0;
    virtual bool annotationsPaneVisible() = 0;
};

class VXTrackChangesStripController {
public:
    static constexpr double kStripHeight = 28;
    static constexpr int kAllAuthorsTag = 1;

    explicit VXTrackChangesStripController(VXTrackChangesStripOwner* owner);
    ~VXTrackChangesStripController();

    // The strip, to give to the window container once.
    std::unique_ptr<pf::ui::View> takeView();
    VXSimpleColorView* view() const { return view_; }

    // The controls follow the document.
    void adjust();
    // The document's authors changed.
    void authorListChanged();
    // None for "All".
    VXChangeAuthor* selectedAuthor() const;

    // ---- the controls' actions ----
    void pauseButton();
    void displayModePopup();
    void authorPopup();
    void prevButton() { jump(false); }
    void nextButton() { jump(true); }
    void showPaneCheckbox();

    // What the controls show now.
    VXBlockBasedButton* pauseControl() const { return pause_; }
    QString pauseImageName() const { return pauseImage_; }
    QString showPaneImageName() const { return showPaneImage_; }
    VXTrackChangesDisplayModePopup* displayModeControl() const { return displayMode_; }
    pf::ui::PopUpButton* authorControl() const { return author_; }
    VXBlockBasedButton* prevControl() const { return prev_; }
    VXBlockBasedButton* nextControl() const { return next_; }
    VXBlockBasedButton* showPaneControl() const { return showPane_; }
    bool needToRebuildAuthorsPopup() const { return needToRebuildAuthorsPopup_; }

    // A 20 × 8 swatch of the colour framed in black.
    static std::shared_ptr<pf::GraphicsContext> imageForAuthorColor(VXFColor color);

private:
    void buildControls();
    void rebuildAuthorsPopup();
    void adjustAuthorsPopup();
    void adjustShowPaneButton();
    void adjustPauseButton();
    void jump(bool forward);

    VXTrackChangesStripOwner* owner_;
    bool needToRebuildAuthorsPopup_ = true;
    int64_t blockAuthorListUpdate_ = 0;
    std::unique_ptr<VXSimpleColorView> keptView_;
    VXSimpleColorView* view_ = nullptr;
    VXBlockBasedButton* pause_ = nullptr;
    VXTrackChangesDisplayModePopup* displayMode_ = nullptr;
    pf::ui::PopUpButton* author_ = nullptr;
    VXBlockBasedButton* prev_ = nullptr;
    VXBlockBasedButton* next_ = nullptr;
    VXBlockBasedButton* showPane_ = nullptr;
    QString pauseImage_;
    QString showPaneImage_;
};
