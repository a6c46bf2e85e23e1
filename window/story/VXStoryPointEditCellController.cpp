/*
 * Builds the form that edits one story point inside its list row and turns what is typed into new
 * story points. readStoryPoint fills the fields from the point; writeStoryPoint builds a whole new
 * point from the fields, keeps it and tells the owner; the counter reading_ stops the first from
 * setting off the second. The form is held in ownedContent_ until takeCellView or takeFormView
 * hands it out, and from then on the field members are plain pointers into a view owned elsewhere.
 * When the list closes the cell, a new form is built, so the controller can outlast its cells.
 */
#include "window/story/VXStoryPointEditCellController.h"
#include "window/story/VXNamedElementSetEditor.h"

#include "window/fields/VXTagSetEditor.h"
#include "window/story/VXStoryEditForm.h"
#include "window/story/VXStoryElementView.h"
#include "window/story/VXStoryPointDetailsView.h"
#include "window/views/VXCommandTable.h"

#include "controls/markers/VXMarkerSelectorView.h"
#include "text-editing/typing/VXTextEditor.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/values/VXTagSet.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"

#include "pf/String.h"
#include "pf/ui/Slider.h"
#include "pf/ui/Application.h"
#include "pf/ui/TextField.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFieldHeight = VXStoryEditForm::kFieldHeight;
constexpr double kCaptionHeight = VXStoryEditForm::kCaptionHeight;

} // namespace

double VXStoryPointEditCellController::rowHeight()
{
    return VXNewTableViewCellView::cellHeightForContentHeight(kContentHeight, 1);
}

VXStoryPointEditCellController::VXStoryPointEditCellController(VXStoryPointEditCellControllerOwner* owner,
                                                               pf::Ref<VXStoryPoint> storyPoint,
                                                               pf::Ref<VXMarkerType> marker, pf::Ref<VXStory> story)
    : owner_(owner), storyPoint_(std::move(storyPoint)), marker_(std::move(marker)), story_(std::move(story))
{
    // The form comes first, because readStoryPoint goes through the field pointers that buildForm
    // sets. The owner is a plain pointer and may be null; both calls to it check.
    buildForm();
    readStoryPoint();
}

VXStoryPointEditCellController::~VXStoryPointEditCellController()
{
    // The cell holds callbacks that capture this controller, and so do the fields inside it. Both
    // ties are cut here, since a cell still in the list outlives the controller.
    if (cell_)
        static_cast<VXStoryEditCellView*>(cell_)->forgetController();
    detachFields();
}

// Undoes the owners and callbacks set in buildForm, so a control added there with either needs its
// line here too. The indicator has none and is left out.
void VXStoryPointEditCellController::detachFields()
{
    // Fields that outlive the controller inside a cell the list keeps, or
    // that tell of their end while they go, must not call it.
    if (charactersField_)
        charactersField_->setElementOwner(nullptr);
    if (locationsField_)
        locationsField_->setElementOwner(nullptr);
    if (tagSetEditor_)
        tagSetEditor_->setOwner(nullptr);
    for (pf::ui::TextField* field : {nameField_, timeField_, commentField_})
        if (field) {
            field->action = nullptr;
            field->didEndEditing = nullptr;
        }
    if (importanceSlider_)
        importanceSlider_->action = nullptr;
    if (markerSelector_)
        markerSelector_->setAction(nullptr);
}

// Each control is handed to the form, which owns it, and the member keeps the plain pointer that
// addSubview gives back. The order of creation and the order of the rows at the end are separate:
// the rows decide where a control stands and which caption it gets.
void VXStoryPointEditCellController::buildForm()
{
    auto content = std::make_unique<VXStoryElementView>();
    content->type = VXStoryElementView::Compact;
    content->iconVerticalOffset = 21;
    content->setFrame(pf::makeRect(0, 0, 260, kContentHeight));
    auto form = std::make_unique<VXStoryEditForm>();
    form->setFrame(pf::makeRect(0, 0, 236, kContentHeight));
    VXStoryEditForm* f = form.get();

    auto name = std::make_unique<pf::ui::TextField>(pf::makeRect(0, 0, 100, kFieldHeight));
    name->setAccessibleName(VXLocalizedString("Story point name"));
    nameField_ = static_cast<pf::ui::TextField*>(f->addSubview(std::move(name)));
    // Both callbacks run the same write. If both fire for one edit, the second finds a point equal
    // to the kept one and returns, so the owner hears of it once.
    nameField_->action = [this] { writeStoryPoint(); };
    nameField_->didEndEditing = [this] { writeStoryPoint(); };

    const auto setField = [this, f](bool characters) {
        auto field = std::make_unique<VXNamedElementSetEditor>(pf::makeRect(0, 0, 100, kFieldHeight));
        field->setElementOwner(this);
        field->setPopupHost(f);
        // The form lays the field out; its text never resizes it.
        field->setUsesFixedFrame(true);
        field->setEnabled(true);
        field->setAccessibleName(characters ? VXLocalizedString("Characters") : VXLocalizedString("Locations"));
        return static_cast<VXNamedElementSetEditor*>(f->addSubview(std::move(field)));
    };
    charactersField_ = setField(true);
    locationsField_ = setField(false);

    // The time, typed as a date: a date that does not read goes back to
    // the time the point had. Made after the element fields, so that Tab
    // goes from the name to the characters as before; it stands under the
    // name.
    auto time = std::make_unique<pf::ui::TextField>(pf::makeRect(0, 0, 100, kFieldHeight));
    time->setAccessibleName(VXLocalizedString("Time"));
    timeField_ = static_cast<pf::ui::TextField*>(f->addSubview(std::move(time)));
    // Goes through commitTime and not straight to the write, because a text that is no date has to
    // be refused and put back.
    timeField_->action = [this] { commitTime(); };
    timeField_->didEndEditing = [this] { commitTime(); };

    auto slider = std::make_unique<pf::ui::Slider>(pf::makeRect(0, 0, 100, kFieldHeight));
    slider->setMinValueMaxValue(0, 10);
    slider->setAccessibleName(VXLocalizedString("Importance"));
    importanceSlider_ = static_cast<pf::ui::Slider*>(f->addSubview(std::move(slider)));
    importanceSlider_->action = [this] {
        if (reading_ > 0)
            return;
        // Whole values only: the badge shows what is written.
        const double value = std::clamp(std::round(importanceSlider_->doubleValue()), 0.0, 10.0);
        // The indicator is set before the write, because writeStoryPoint takes the importance from
        // it and not from the slider. A slider at 6.6 gives 7.
        importanceIndicator_->setImportance(uint64_t(value));
        writeStoryPoint();
    };
    importanceIndicator_ =
        static_cast<VXImportanceIndicator*>(f->addSubview(std::make_unique<VXImportanceIndicator>(pf::makeRect(0, 0, 28, 22))));

    auto comment = std::make_unique<pf::ui::TextField>(pf::makeRect(0, 0, 100, kFieldHeight));
    comment->setAccessibleName(VXLocalizedString("Comment"));
    commentField_ = static_cast<pf::ui::TextField*>(f->addSubview(std::move(comment)));
    commentField_->action = [this] { writeStoryPoint(); };
    commentField_->didEndEditing = [this] { writeStoryPoint(); };

    auto tags = std::make_unique<VXTagSetEditor>(pf::makeRect(0, 0, 100, kFieldHeight));
    tags->setOwner(this);
    tags->setUsesFixedFrame(true);
    tags->setEnabled(true);
    tags->setAccessibleName(VXLocalizedString("Tags"));
    tagSetEditor_ = static_cast<VXTagSetEditor*>(f->addSubview(std::move(tags)));

    auto marker = std::make_unique<VXMarkerSelectorView>(pf::makeRect(0, 0, 150, 17));
    marker->setAccessibleName(VXLocalizedString("Marker"));
    markerSelector_ = static_cast<VXMarkerSelectorView*>(f->addSubview(std::move(marker)));
    markerSelector_->setAction([this](VXMarkerSelectorView&) { writeStoryPoint(); });

    f->rows = {{VXLocalizedString("Name"), nameField_, nullptr, kFieldHeight, {}},
               {VXLocalizedString("Time"), timeField_, nullptr, kFieldHeight, {}},
               {VXLocalizedString("Characters"), charactersField_, nullptr, kFieldHeight, {}},
               {VXLocalizedString("Locations"), locationsField_, nullptr, kFieldHeight, {}},
               {VXLocalizedString("Importance"), importanceSlider_, importanceIndicator_, kFieldHeight, {}},
               {VXLocalizedString("Comment"), commentField_, nullptr, kFieldHeight, {}},
               {VXLocalizedString("Tags"), tagSetEditor_, nullptr, kFieldHeight, {}},
               {VXLocalizedString("Marker"), markerSelector_, nullptr, 17, {}}};
    // The form got its frame while it had no rows yet, so it is told again now that there is
    // something to lay out.
    f->frameDidChange();
    content->setContentView(std::move(form));
    // Stays valid when ownedContent_ is moved into a cell, since the move hands over ownership and
    // leaves the view where it is.
    content_ = content.get();
    ownedContent_ = std::move(content);
}

// Wraps the story's elements for a field to offer. Each wrapper carries its element as the
// represented object, which is how keysOfElements later finds the key.
pf::Ref<pf::Array> VXStoryPointEditCellController::repertoireOfElements(const pf::Array* elements) const
{
    auto repertoire = pf::MutableArray::create();
    for (uint64_t i = 0; elements && i < elements->count(); ++i)
        if (auto* element = dynamic_cast<VXStoryElement*>(elements->objectAtIndex(i)))
            repertoire->addObject(VXNamedElement::namedElementWithNameRepresentedObject(element->name(), pf::Ref<pf::Object>(element)));
    return repertoire;
}

// The way back from keysOfElements: looks each key up in the soup and wraps what it finds, in the
// keys' order.
pf::Ref<pf::Array> VXStoryPointEditCellController::elementsOfKeys(const pf::Array* keys) const
{
    auto elements = pf::MutableArray::create();
    VXSoup* soup = story_ ? story_->soup() : nullptr;
    for (uint64_t i = 0; soup && keys && i < keys->count(); ++i) {
        const auto* key = dynamic_cast<const pf::String*>(keys->objectAtIndex(i));
        pf::Ref<VXSoupModelObject> object = key ? soup->modelObjectForKey(key->value()) : nullptr;
        // A key whose element was deleted shows nothing and is left out on
        // the next write.
        if (auto* element = dynamic_cast<VXStoryElement*>(object.get()))
            elements->addObject(VXNamedElement::namedElementWithNameRepresentedObject(element->name(), object));
    }
    return elements;
}

pf::Ref<pf::Array> VXStoryPointEditCellController::keysOfElements(const pf::Array* elements)
{
    auto keys = pf::MutableArray::create();
    for (uint64_t i = 0; elements && i < elements->count(); ++i) {
        // The cast is unchecked, so the array must hold named elements only. One that was merely
        // typed has no soup object behind it and gives no key;
        // namedElementSetEditorCreateItemForElement exists to give it one.
        auto* element = static_cast<VXNamedElement*>(elements->objectAtIndex(i));
        if (auto* object = dynamic_cast<VXSoupModelObject*>(element->representedObject()))
            keys->addObject(pf::String::make(object->soupKey()));
    }
    return keys;
}

void VXStoryPointEditCellController::readStoryPoint()
{
    if (!storyPoint_)
        return;
    // Setting a field may run its callback while the other fields still hold old values; a write
    // at that moment would mix two points. Each way out after this line must lower the counter
    // again, or the form would stop writing.
    ++reading_;
    nameField_->setStringValue(storyPoint_->name());
    charactersField_->setElementRepertoire(repertoireOfElements(story_ ? story_->characters().get() : nullptr));
    charactersField_->setElementSet(elementsOfKeys(storyPoint_->storyCharacters()).get());
    locationsField_->setElementRepertoire(repertoireOfElements(story_ ? story_->locations().get() : nullptr));
    locationsField_->setElementSet(elementsOfKeys(storyPoint_->storyLocations()).get());
    // The slider ends at 10, so an importance of 14 is shown as 10 in both controls.
    const uint64_t importance = std::min<uint64_t>(storyPoint_->importance(), 10);
    importanceSlider_->setDoubleValue(double(importance));
    importanceIndicator_->setImportance(importance);
    commentField_->setStringValue(storyPoint_->comment() ? storyPoint_->comment()->content() : QString());
    tagSetEditor_->setTagSet(storyPoint_->tags());
    // No marker is shown as the type with value 0, which matches how markers are compared
    // elsewhere in this class.
    markerSelector_->setMarker(marker_ ? marker_.get() : VXMarkerType::markerTypeWithValue(0));
    timeField_->setStringValue(VXStoryPointTimeFieldString(storyPoint_->time()));
    content_->tagIcon = VXStoryPointIcon(storyPoint_.get());
    content_->setNeedsDisplay();
    --reading_;
}

// Takes in a point changed outside the form, without telling the owner. Reading it refills all
// fields and replaces text still being typed, so a point and marker equal to the kept ones are
// ignored; that also covers the owner handing back what this form has just written.
void VXStoryPointEditCellController::adoptStoryPointMarker(pf::Ref<VXStoryPoint> storyPoint, pf::Ref<VXMarkerType> marker)
{
    const bool sameMarker = (marker ? marker->value() : 0) == (marker_ ? marker_->value() : 0);
    if (!storyPoint || (storyPoint->isEqual(storyPoint_.get()) && sameMarker))
        return;
    storyPoint_ = std::move(storyPoint);
    marker_ = std::move(marker);
    if (nameField_)
        readStoryPoint();
}

// The one place where edits become a point. It reads all the fields each time, whichever of them
// changed.
void VXStoryPointEditCellController::writeStoryPoint()
{
    if (reading_ > 0 || !storyPoint_)
        return;
    // The new point gets just these values and the old runtime identification, so a value left out
    // here would be lost at the first edit.
    VXStoryPoint::Values values;
    values.name = nameField_->stringValue();
    values.storyCharacters = keysOfElements(charactersField_->elementSet().get());
    values.storyLocations = keysOfElements(locationsField_->elementSet().get());
    values.time = typedTime();
    values.importance = importanceIndicator_->importance();
    values.comment = VXMetadataComment::metadataCommentWithContent(commentField_->stringValue());
    values.tags = tagSetEditor_->tagSet();
    pf::Ref<VXStoryPoint> point =
        VXStoryPoint::initWithValuesRuntimeIdentification(std::move(values), storyPoint_->runtimeIdentification());
    pf::Ref<VXMarkerType> marker(markerSelector_->marker());
    // A missing marker and one with value 0 count as the same, so writing the form of a point
    // without a marker does not look like a change.
    const bool sameMarker = (marker ? marker->value() : 0) == (marker_ ? marker_->value() : 0);
    if (point->isEqual(storyPoint_.get()) && sameMarker)
        return;
    // The new state is kept before the owner is called, so an owner that answers with
    // adoptStoryPointMarker and the same point changes nothing.
    storyPoint_ = point;
    marker_ = marker;
    content_->tagIcon = VXStoryPointIcon(storyPoint_.get());
    content_->setNeedsDisplay();
    if (owner_)
        owner_->storyPointModifiedForStoryPointEditCellController(*this);
}

double VXStoryPointEditCellController::typedTime() const
{
    // The field shows minutes: unchanged, it keeps the point's seconds.
    const QString typed = timeField_->stringValue();
    // A point at 90 seconds shows as 00:01 where local time is UTC; reading that text back would
    // give 60. Comparing texts keeps the 90 when another field caused the write.
    if (typed == VXStoryPointTimeFieldString(storyPoint_->time()))
        return storyPoint_->time();
    // Another field can cause a write while the date is half typed; the point's own time is used
    // then.
    return VXStoryPointTimeFromFieldString(typed).value_or(storyPoint_->time());
}

void VXStoryPointEditCellController::commitTime()
{
    if (reading_ > 0 || !storyPoint_)
        return;
    // This check has to come before the write, since typedTime quietly falls back to the old time
    // for a text that does not read.
    if (!VXStoryPointTimeFromFieldString(timeField_->stringValue())) {
        pf::ui::Application::beep();
        timeField_->setStringValue(VXStoryPointTimeFieldString(storyPoint_->time()));
        return;
    }
    writeStoryPoint();
    // Shows the time in its full form: a typed "2027-01-03" becomes "2027-01-03 00:00".
    timeField_->setStringValue(VXStoryPointTimeFieldString(storyPoint_->time()));
}

// Makes a real character or location in the story for a name typed into one of the two element
// fields, then swaps it in for the typed element. Without the swap the name would show in the
// field but have no key to be written to the point.
void VXStoryPointEditCellController::namedElementSetEditorCreateItemForElement(VXNamedElementSetEditor& editor,
                                                                               VXNamedElement* element)
{
    if (!story_ || !story_->soup() || !element)
        return;
    // The field tells the kind: an editor other than the characters field is taken as the one for
    // locations.
    const bool characters = &editor == charactersField_;
    pf::Ref<VXStoryElement> made;
    if (characters)
        made = VXStoryCharacter::storyCharacterWithSoup(story_->soup());
    else
        made = VXStoryLocation::storyLocationWithSoup(story_->soup());
    made->setName(element->name());
    if (characters)
        story_->addCharacter(made.get());
    else
        story_->addLocation(made.get());
    // The typed badge becomes the new element's, where it stood.
    pf::Ref<pf::MutableArray> elements = editor.elementSet()->mutableCopy();
    // Works on a copy of the field's set. If the typed element is no longer in it, the new one
    // goes to the end.
    const uint64_t index = elements->indexOfObject(element);
    pf::Ref<VXNamedElement> real = VXNamedElement::namedElementWithNameRepresentedObject(element->name(), pf::Ref<pf::Object>(made));
    if (index != pf::NotFound)
        elements->replaceObjectAtIndexWithObject(index, real);
    else
        elements->addObject(real);
    // Read from the story again after the addition, so that the new element is among those
    // offered.
    editor.setElementRepertoire(repertoireOfElements(characters ? story_->characters().get() : story_->locations().get()));
    editor.setElementSet(elements.get());
}

void VXStoryPointEditCellController::hooterViewDidLoseFocus(VXHooterView& field)
{
    if (&field != tagSetEditor_)
        return;
    pf::Ref<VXTagSet> tags = tagSetEditor_->tagSet();
    // Leaving the tags as they were writes nothing. The comparison takes a point without tags, or
    // no point at all, as null.
    if (!VXObjectsOrNilsEqual(tags.get(), storyPoint_ ? storyPoint_->tags() : nullptr))
        writeStoryPoint();
}

bool VXStoryPointEditCellController::hooterViewDoCommandBySelector(VXHooterView& field, const QString& selector)
{
    // Return in the tag field writes at once, without waiting for the focus to leave. The result
    // is false in this case as well, so the caller is not told that the command was used up.
    if (&field != tagSetEditor_ || VXCommandNamed(selector) != VXCommand::InsertNewline)
        return false;
    writeStoryPoint();
    return false;
}

std::unique_ptr<VXNewTableViewCellView> VXStoryPointEditCellController::takeCellView(bool rtl)
{
    // The form leaves the cell the list had, keeping the keyboard.
    bool focused = false;
    // Forgets a focus noted for an earlier cell that may never have reached a window.
    refocus_ = nullptr;
    refocusSelection_.reset();
    if (cell_) {
        // Must run while the form is still in the old cell, because taking it out can cost the
        // field its focus. For the element and tag fields the selection is noted too.
        for (pf::ui::View* field : {static_cast<pf::ui::View*>(nameField_), static_cast<pf::ui::View*>(timeField_),
                                    static_cast<pf::ui::View*>(charactersField_),
                                    static_cast<pf::ui::View*>(locationsField_), static_cast<pf::ui::View*>(commentField_),
                                    static_cast<pf::ui::View*>(tagSetEditor_)})
            if (field->isFirstResponder()) {
                focused = true;
                refocus_ = field;
                if (auto* hooter = dynamic_cast<VXHooterView*>(field); hooter && hooter->editor())
                    refocusSelection_ = hooter->editor()->selectedRange();
            }
        ownedContent_ = VXStoryEditCellView::takeForm(*cell_);
        // Cleared before the new cell is made, so that a late close of the old cell no longer
        // matches in cellViewWillClose and cannot throw away the form.
        cell_ = nullptr;
    }
    // The form is gone if takeFormView gave it out; there is then nothing to put in a cell.
    if (!ownedContent_)
        return nullptr;
    // The callbacks tie the cell to this controller: its closing, the form's arrival in a window,
    // and the wish to collapse the row.
    auto cell = VXStoryEditCellView::holding(std::move(ownedContent_), rowHeight(), rtl, focused,
                                             {[this](const VXNewTableViewCellView* closing) { cellViewWillClose(closing); },
                                              [this] { formDidMoveIntoWindow(); }, [this] { triggerCollapse(); }});
    cell_ = cell.get();
    return cell;
}

// Hands out the form without a cell, once: it gives null when the form sits in a cell or was
// already taken. The controller goes on using its field pointers, also in its destructor, so the
// new holder must keep the form alive as long as the controller.
std::unique_ptr<pf::ui::View> VXStoryPointEditCellController::takeFormView()
{
    if (cell_ || !ownedContent_)
        return nullptr;
    return std::move(ownedContent_);
}

void VXStoryPointEditCellController::cellViewWillClose(const VXNewTableViewCellView* cell)
{
    // A cell that gave its form to a newer one may close later, and its closing must not touch the
    // form now in use.
    if (cell != cell_)
        return;
    // The list dropped the cell with the form in it.
    detachFields();
    // The pointers are cleared only after detachFields, which skips null ones and would otherwise
    // leave the callbacks in place. They must not outlive the form that goes with the cell.
    cell_ = nullptr;
    content_ = nullptr;
    nameField_ = nullptr;
    charactersField_ = nullptr;
    locationsField_ = nullptr;
    importanceSlider_ = nullptr;
    importanceIndicator_ = nullptr;
    commentField_ = nullptr;
    tagSetEditor_ = nullptr;
    markerSelector_ = nullptr;
    // A new form for the next request, from the values written so far.
    buildForm();
    // Needed after buildForm, whose fields start without the point's values. Text that was never
    // written is not carried over.
    readStoryPoint();
}

// Gives the keyboard back to the field that had it when takeCellView moved the form; this waits
// for the window because a view cannot be first responder without one.
void VXStoryPointEditCellController::formDidMoveIntoWindow()
{
    if (!refocus_)
        return;
    refocus_->makeFirstResponder();
    // The selection comes after the focus, so that taking the focus cannot overwrite it.
    if (auto* hooter = dynamic_cast<VXHooterView*>(refocus_); hooter && hooter->editor() && refocusSelection_)
        hooter->editor()->setSelectedRange(*refocusSelection_);
    // Cleared after one use, so that a later move into a window does not pull the focus back here.
    refocus_ = nullptr;
    refocusSelection_.reset();
}

void VXStoryPointEditCellController::editName()
{
    if (!nameField_)
        return;
    // The whole name is selected, so typing replaces it.
    nameField_->makeFirstResponder();
    nameField_->selectText();
}

void VXStoryPointEditCellController::triggerCollapse()
{
    // Nothing here uses the controller after the call, as the owner may let go of it when the row
    // collapses.
    if (owner_)
        owner_->storyPointEditControllerCollapse(*this);
}
