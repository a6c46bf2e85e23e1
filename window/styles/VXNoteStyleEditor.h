#pragma once
// The modal editor of one note style: where its notes go, how they are
// numbered, the separator line above them and its spaces, the symbols of the
// reference and of the note, on a private copy of the style that goes into
// the style only on Save, with a preview of a stream of the copy. It takes
// over no palette: all its controls are in its own window. A style of a
// locked set shows but does not change.
//
// Typed separator values are kept within what a page can show: the line's
// length from 0 to 100 % of the note area, each space from 0 to 500 points.

#include "window/styles/VXWindowedStyleEditor.h"

#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/set/VXStyleSet.h"

#include <functional>

class VXNoteIndexingTypePopup;
class VXNoteNoteSymbolFormatPopup;
class VXNotePositionPopup;
class VXNoteSeperatorPlacementPopup;
class VXNoteStream;
class VXNoteStreamPreviewView;
class VXNoteSymbolTypePopup;
class VXReferenceNoteSymbolFormatPopup;

class VXNoteStyleEditor : public VXWindowedStyleEditor {
public:
    static constexpr double kMaximumSeparatorSpace = 500;

    // The style is edited within the set (not retained); the owner is told
    // when the editor closes (none: nobody is).
    VXNoteStyleEditor(VXNoteStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner);
    ~VXNoteStyleEditor() override;
    // Makes the style-set session open this editor for note styles.
    static void registerWithStyleSetEditor();

    VXStyle* originalStyle() const override { return original_.get(); }
    void editStyle(VXStyle* style) override;
    void adjustToCurrentStyle() override;

    // ---- what the controls do (refused for a locked set) ----
    void positionChosen();
    void numberingChosen();
    void referenceSymbolTypeChosen();
    void referenceSymbolFormatChosen();
    void noteSymbolFormatChosen();
    void placementChosen();
    // The line's length in percent, the spaces above and below in points,
    // as typed in their fields; text that is not a number changes nothing.
    void separatorValuesTyped();

    // ---- for the tests ----
    VXNoteStyle* workingCopy() const { return working_.get(); }
    VXNoteStreamPreviewView* previewView() const { return previewView_; }
    pf::ui::TextField* coverageField() const { return coverageField_; }
    pf::ui::TextField* spaceAboveField() const { return spaceAboveField_; }
    pf::ui::TextField* spaceBelowField() const { return spaceBelowField_; }
    VXNoteIndexingTypePopup* numberingPopup() const { return numberingPopup_; }
    VXNoteSymbolTypePopup* symbolTypePopup() const { return symbolTypePopup_; }
    // Runs once the window is up, inside the modal loop (tests drive it).
    std::function<void(VXNoteStyleEditor&)> didShow;

    const char* className() const override { return "VXNoteStyleEditor"; }

protected:
    VXStyle* workingStyle() const override { return working_.get(); }
    void loadWindow() override;
    void registerWithPalettes() override {}
    bool hasDidShow() const override { return bool(didShow); }
    void runDidShow() override { didShow(*this); }

private:
    // Runs the change on the working copy unless the set is locked, then
    // shows the copy again.
    void change(const std::function<void(VXNoteStyle&)>& apply);

    pf::Ref<VXNoteStyle> original_;
    pf::Ref<VXNoteStyle> working_;
    // The stream the preview shows: one of the working copy.
    pf::Ref<VXNoteStream> previewStream_;
    VXNotePositionPopup* positionPopup_ = nullptr;
    VXNoteIndexingTypePopup* numberingPopup_ = nullptr;
    VXNoteSymbolTypePopup* symbolTypePopup_ = nullptr;
    VXReferenceNoteSymbolFormatPopup* referenceFormatPopup_ = nullptr;
    VXNoteNoteSymbolFormatPopup* noteFormatPopup_ = nullptr;
    VXNoteSeperatorPlacementPopup* placementPopup_ = nullptr;
    pf::ui::TextField* coverageField_ = nullptr;
    pf::ui::TextField* spaceAboveField_ = nullptr;
    pf::ui::TextField* spaceBelowField_ = nullptr;
    VXNoteStreamPreviewView* previewView_ = nullptr;
};
