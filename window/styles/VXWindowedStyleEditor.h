#pragma once
// What the character, paragraph and section style editors share: a window
// with the name row at the top and the step, Cancel, Save and Create
// buttons at the bottom, the modal session around it, and the rules of a
// locked set. The subclass edits a private copy of its style
// (workingStyle) that goes into the style only on Save, lays out its own
// controls and registers with the palettes it needs while it runs.

#include "window/styles/VXModalStyleEditor.h"

#include "attributes/styles/VXStyleKind.h"

#include "pf/Geometry.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QString>

#include <functional>
#include <memory>

class VXBlockBasedButton;
class VXStyleSet;

namespace pf::ui {
class View;
}

class VXWindowedStyleEditor : public VXModalStyleEditor {
public:
    // Applies the working copy when anything changed.
    void saveChanges() override;
    bool didMakeChanges() const override { return madeChanges_; }
    bool runEditingSession(bool create) override;

    // The window's actions.
    void styleName();
    void saveButton();
    void cancelButton();
    void previousStyle();
    void nextStyle();

    bool styleBelongsToLockedSet() const;
    virtual void adjustToCurrentStyle() = 0;

    // ---- for the window's layout and the tests ----
    pf::ui::Window* window() const { return window_.get(); }
    pf::ui::TextField* nameField() const { return nameField_; }
    bool saveEnabled() const;
    bool createShown() const;
    bool jumpButtonsShown() const;

protected:
    // The style is edited within the set of that kind's styles (not
    // retained); the owner is told when the editor closes (none: nobody is).
    VXWindowedStyleEditor(VXStyleKind kind, VXStyleSet* styleSet, VXStyleEditorOwner* owner);

    // The copy the editor changes.
    virtual VXStyle* workingStyle() const = 0;
    // Makes the window once; the subclass builds it with the parts below.
    virtual void loadWindow() = 0;
    // The palettes the editor is the client of while its session runs.
    virtual void registerWithPalettes() = 0;
    // When the session ends: a palette the editor registered with lets go.
    virtual void resignFromPalettes() {}
    // What Save keeps beside the style (a sample's settings).
    virtual void storeSampleSettings() {}
    // The tests' step once the window is up.
    virtual bool hasDidShow() const = 0;
    virtual void runDidShow() = 0;

    // The window and its background view; answers the content view.
    pf::ui::View* makeWindow(double width, double height);
    // "Name:" and the name field along the top of the content.
    void addNameRow(pf::ui::View* content, double width, double height, double labelWidth);
    // A panel button of the editor's height (24).
    VXBlockBasedButton* addButton(pf::ui::View* content, double x, double y, double width, const QString& title,
                                  bool isDefault, std::function<void()> action);
    // The step buttons, then Cancel, Save and Create (85 wide) along the
    // bottom; Escape and the close box cancel.
    struct BottomRow {
        double previousX;
        double nextX;
        double stepWidth;
        double cancelX;
        double saveX;
    };
    void addBottomRow(pf::ui::View* content, const BottomRow& row);
    // The step buttons show only where the owner steps through its styles.
    void showJumpButtonsForOwner();
    // Save and Create follow the changes; the step buttons what the owner
    // can step to.
    void adjustBottomRow();

    VXStyleSet* styleSet_;
    VXStyleEditorOwner* owner_;
    bool madeChanges_ = false;
    bool finishedOK_ = false;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* nameField_ = nullptr;
    VXBlockBasedButton* saveButton_ = nullptr;
    VXBlockBasedButton* createButton_ = nullptr;
    VXBlockBasedButton* previousButton_ = nullptr;
    VXBlockBasedButton* nextButton_ = nullptr;

private:
    VXStyleKind kind_;
};
