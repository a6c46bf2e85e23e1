#pragma once
// The form that opens in place of a story point's row in the story points
// list: its name, characters and locations as badges (with completion, and
// a new element made where typed), importance, comment, tags and marker;
// its time shows under the name. The form never changes the point: each
// committed edit makes a new story point of the fields, with the same
// runtime identification, which the owner puts in the text in the old
// one's place. A new character or location typed in the form is made in
// the story at once.
//
// The list owns its cells: the controller keeps the form while no cell
// holds it, and a cell asked for anew takes the form over, the field that
// had the keyboard getting it back.

#include "window/fields/VXHooterViewOwner.h"
#include "window/story/VXNamedElementSetEditorOwner.h"

#include "controls/tables/VXNewTableViewCellView.h"

#include "attributes/enums/VXCharacterEnums.h"

#include "pf/Array.h"
#include "pf/ui/View.h"

#include <memory>
#include <optional>

class VXImportanceIndicator;
class VXMarkerSelectorView;
class VXStory;
class VXStoryElementView;
class VXStoryPoint;
class VXStoryPointEditCellController;
class VXTagSetEditor;
namespace pf::ui {
class Slider;
class TextField;
}

class VXStoryPointEditCellControllerOwner {
public:
    virtual ~VXStoryPointEditCellControllerOwner() = default;
    // The controller's storyPoint and marker hold the new values.
    virtual void storyPointModifiedForStoryPointEditCellController(VXStoryPointEditCellController&) = 0;
    virtual void storyPointEditControllerCollapse(VXStoryPointEditCellController&) = 0;
};

class VXStoryPointEditCellController : public VXHooterViewOwner, public VXNamedElementSetEditorOwner {
public:
    static constexpr double kContentHeight = 330;
    static double rowHeight();

    VXStoryPointEditCellController(VXStoryPointEditCellControllerOwner* owner, pf::Ref<VXStoryPoint> storyPoint,
                                   pf::Ref<VXMarkerType> marker, pf::Ref<VXStory> story);
    ~VXStoryPointEditCellController() override;

    VXStoryPoint* storyPoint() const { return storyPoint_.get(); }
    VXMarkerType* marker() const { return marker_.get(); }
    VXStory* story() const { return story_.get(); }

    // The cell for the list: the form in a new cell each time it is asked.
    std::unique_ptr<VXNewTableViewCellView> takeCellView(bool rtl);
    // The form alone, for a host that shows it outside the list (a popover
    // over the point in the page); the controller must go before it.
    std::unique_ptr<pf::ui::View> takeFormView();
    // The text holds another value of the point (an undo, a rename in the
    // row): the form shows it. The same value changes nothing.
    void adoptStoryPointMarker(pf::Ref<VXStoryPoint> storyPoint, pf::Ref<VXMarkerType> marker);
    // The fields from the story point, and back.
    void readStoryPoint();
    void writeStoryPoint();
    // The name field takes the keyboard, its text selected.
    void editName();
    void triggerCollapse();

    pf::ui::TextField* nameField() const { return nameField_; }
    pf::ui::TextField* timeField() const { return timeField_; }
    VXNamedElementSetEditor* charactersField() const { return charactersField_; }
    VXNamedElementSetEditor* locationsField() const { return locationsField_; }
    pf::ui::Slider* importanceSlider() const { return importanceSlider_; }
    VXImportanceIndicator* importanceIndicator() const { return importanceIndicator_; }
    pf::ui::TextField* commentField() const { return commentField_; }
    VXTagSetEditor* tagSetEditor() const { return tagSetEditor_; }

    // ---- VXNamedElementSetEditorOwner ----
    void namedElementSetEditorCreateItemForElement(VXNamedElementSetEditor& editor, VXNamedElement* element) override;
    void namedElementSetEditorChanged(VXNamedElementSetEditor&) override { writeStoryPoint(); }
    // ---- VXHooterViewOwner (the tag field) ----
    void hooterViewDidLoseFocus(VXHooterView& field) override;
    bool hooterViewDoCommandBySelector(VXHooterView& field, const QString& selector) override;

    // The form's cell tells of its going.
    void cellViewWillClose(const VXNewTableViewCellView* cell);
    void formDidMoveIntoWindow();

private:
    void buildForm();
    void detachFields();
    pf::Ref<pf::Array> repertoireOfElements(const pf::Array* elements) const;
    pf::Ref<pf::Array> elementsOfKeys(const pf::Array* keys) const;
    static pf::Ref<pf::Array> keysOfElements(const pf::Array* elements);
    // The time the time field holds: the point's own when the field shows
    // it unchanged or holds no date.
    double typedTime() const;
    // The typed time written, or, when it names no date, a beep and the
    // point's time shown again.
    void commitTime();

    VXStoryPointEditCellControllerOwner* owner_;
    pf::Ref<VXStoryPoint> storyPoint_;
    pf::Ref<VXMarkerType> marker_;
    pf::Ref<VXStory> story_;

    std::unique_ptr<VXStoryElementView> ownedContent_;
    VXStoryElementView* content_ = nullptr;
    VXNewTableViewCellView* cell_ = nullptr;   // the list's
    pf::ui::View* refocus_ = nullptr;
    std::optional<pf::Range> refocusSelection_;

    pf::ui::TextField* nameField_ = nullptr;
    pf::ui::TextField* timeField_ = nullptr;
    VXNamedElementSetEditor* charactersField_ = nullptr;
    VXNamedElementSetEditor* locationsField_ = nullptr;
    pf::ui::Slider* importanceSlider_ = nullptr;
    VXImportanceIndicator* importanceIndicator_ = nullptr;
    pf::ui::TextField* commentField_ = nullptr;
    VXTagSetEditor* tagSetEditor_ = nullptr;
    VXMarkerSelectorView* markerSelector_ = nullptr;
    int64_t reading_ = 0;
};
