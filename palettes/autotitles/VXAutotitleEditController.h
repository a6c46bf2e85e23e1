#pragma once
// The editor of one autotitle: its title, its target ID (typed, or one of
// the IDs only references use, chosen in a popup), its comment, the
// marker of its place and its stream, in a small form. A write builds the
// edited autotitle (the same identifications, so that the maps and the
// outline still know it) and never takes a target ID that another target of
// the document uses: it keeps the old one and records the rejected one. The
// controller never writes into the document; its host compares what it
// handed in with `autotitle` and `marker` and stores them.
//
// The title is edited as plain text: an unchanged title keeps its runs, a
// changed one takes the character attributes of the old title's start.
// The tags are kept as they came.
//
// VXAutotitleEditPopover is that form in a popover over the autotitle, with
// a Delete button that hands the host no autotitle at all.

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "controls/popovers/VXPopover.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <memory>

class VXAssignVirtualTargetPopup;
class VXAutotitleFormView;
class VXLabelView;
class VXMarkerSelectorView;
namespace pf::ui {
class PopUpButton;
class TextField;
class View;
}

inline const QString VXAutotitleEditControllerDidModifyTags = QStringLiteral("VXAutotitleEditControllerDidModifyTags");

class VXAutotitleEditController : public pf::Object {
public:
    static pf::Ref<VXAutotitleEditController> create() { return pf::make<VXAutotitleEditController>(); }
    ~VXAutotitleEditController() override;

    // ---- what the host gives before showing ----
    // After a write: the edited autotitle, or none when it is to go.
    VXAutotitle* autotitle() const { return autotitle_.get(); }
    void setAutotitle(pf::Ref<VXAutotitle> autotitle) { autotitle_ = std::move(autotitle); }
    VXMarkerType* marker() const { return marker_.get(); }
    void setMarker(pf::Ref<VXMarkerType> marker) { marker_ = std::move(marker); }
    // The stream's main format, which gives the title its model length.
    VXAutotitleFormat* mainFormat() const { return mainFormat_.get(); }
    void setMainFormat(pf::Ref<VXAutotitleFormat> format) { mainFormat_ = std::move(format); }
    // The text attributes where the autotitle stands.
    void setSurroundingAttributes(pf::Ref<pf::Dictionary> attributes) { surroundingAttributes_ = std::move(attributes); }
    VXXRefMap* xrefMap() const { return xrefMap_.get(); }
    void setXrefMap(pf::Ref<VXXRefMap> map) { xrefMap_ = std::move(map); }
    const VXAutotitleConfiguration* autotitleConfiguration() const { return configuration_.get(); }
    void setAutotitleConfiguration(pf::Ref<VXAutotitleConfiguration> configuration)
    {
        configuration_ = std::move(configuration);
    }

    // ---- what the host reads afterwards ----
    bool targetIDNotUniqueFlag() const { return targetIDNotUniqueFlag_; }
    const QString& offendingTargetID() const { return offendingTargetID_; }

    // ---- what the form holds; its fields show and edit these ----
    const QString& titleText() const { return titleText_; }
    void setTitleText(const QString& text) { titleText_ = text; }
    const QString& targetIDText() const { return targetIDText_; }
    void setTargetIDText(const QString& text);
    const QString& commentText() const { return commentText_; }
    void setCommentText(const QString& text);
    bool duplicateWarningShown() const { return duplicateWarningShown_; }
    // The title in the paragraph's direction.
    bool titleIsRTL() const { return titleIsRTL_; }

    // The form filled from the autotitle and marker.
    virtual void readAutotitle();
    // The edited autotitle and marker built from the form.
    virtual void writeAutotitle();
    // Return in the target ID field: a target ID another target uses beeps,
    // selects the text and shows the warning; the form is written either way.
    void targetIDFieldDidEndWithReturn();
    // A virtual target chosen in the popup becomes the target ID and is
    // written at once; the popup's title item does nothing.
    void assignVirtualTargetPopupAction();
    // The marker chosen in the strip; the form is written.
    void chooseMarker(VXMarkerType* marker);
    // Another stream: the autotitle is formatted anew in that stream's main
    // format, its title, target, comment and tags kept.
    void chooseStream(const QString& streamIdentification);

    // ---- the form's view, made anew on each request ----
    std::unique_ptr<pf::ui::View> makeEditorView(const pf::Rect& frame);
    // The fields are gone with their form.
    void formDidClose(const pf::ui::View* form);
    pf::ui::TextField* titleField() const { return titleField_; }
    pf::ui::TextField* targetIDField() const { return targetIDField_; }
    pf::ui::TextField* commentField() const { return commentField_; }
    VXMarkerSelectorView* markerSelector() const { return markerSelector_; }
    VXAssignVirtualTargetPopup* assignVirtualTargetPopup() const { return assignVirtualTargetPopup_; }
    pf::ui::PopUpButton* streamPopup() const { return streamPopup_; }
    // The stream identifications of the popup's items, in order (empty for
    // the separator).
    const QStringList& streamPopupIdentifications() const { return streamPopupIdentifications_; }

    const char* className() const override { return "VXAutotitleEditController"; }

protected:
    // Return ended the editing of a field: the form takes the keyboard.
    void endEditing();

private:
    void setDuplicateWarningShown(bool shown);
    void fillStreamPopup();
    pf::Ref<pf::AttributedString> editedTitle() const;

    pf::Ref<VXAutotitle> autotitle_;
    pf::Ref<VXMarkerType> marker_;
    pf::Ref<VXAutotitleFormat> mainFormat_;
    pf::Ref<pf::Dictionary> surroundingAttributes_;
    pf::Ref<VXXRefMap> xrefMap_;
    pf::Ref<VXAutotitleConfiguration> configuration_;
    bool targetIDNotUniqueFlag_ = false;
    QString offendingTargetID_;

    QString titleText_;
    QString targetIDText_;
    QString commentText_;
    bool duplicateWarningShown_ = false;
    bool titleIsRTL_ = false;
    QStringList streamPopupIdentifications_;

    VXAutotitleFormView* form_ = nullptr;
    pf::ui::TextField* titleField_ = nullptr;
    pf::ui::TextField* targetIDField_ = nullptr;
    pf::ui::TextField* commentField_ = nullptr;
    VXLabelView* warningLabel_ = nullptr;
    VXMarkerSelectorView* markerSelector_ = nullptr;
    VXAssignVirtualTargetPopup* assignVirtualTargetPopup_ = nullptr;
    pf::ui::PopUpButton* streamPopup_ = nullptr;
};

class VXAutotitleEditPopover : public VXAutotitleEditController, public VXPopoverController {
public:
    static constexpr double FormWidth = 280;
    static constexpr double FormHeight = 300;
    static pf::Ref<VXAutotitleEditPopover> create() { return pf::make<VXAutotitleEditPopover>(); }

    // Once only; the form is read and the title's text selected.
    void showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect);
    // Closes the popover, keeping what the form holds.
    void abort() { dismiss(); }
    // Closes the popover; the host is handed no autotitle.
    void deleteAction();
    bool doDelete() const { return doDelete_; }

    const char* className() const override { return "VXAutotitleEditPopover"; }

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    void didShowPopover() override;
    void willCallCompletion() override;

private:
    pf::Rect rectInParent_{};
    bool doDelete_ = false;
};
