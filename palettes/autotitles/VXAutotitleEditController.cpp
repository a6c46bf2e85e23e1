/*
 * Edits one autotitle through plain-text copies of its title, target ID and comment, which work
 * with or without a form on screen. readAutotitle() fills the copies and any widgets, the widgets'
 * callbacks change the copies, and writeAutotitle() puts a newly built autotitle in place of the
 * old one. The widgets belong to the form, and the controller's bare pointers to them are cleared
 * by formDidClose() when the form is destroyed. The popover reads before it shows, sends Return to
 * the field with the focus, and at its end writes the autotitle or drops it.
 */
#include "palettes/autotitles/VXAutotitleEditController.h"
#include "controls/popovers/VXPopoverWindow.h"

#include "foundation/strings/VXStringAdditions.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/values/VXTagSet.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/markers/VXMarkerSelectorView.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popups/VXAssignVirtualTargetPopup.h"
#include "controls/views/VXLabelView.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

constexpr double aecFieldHeight = 22;
constexpr double aecLabelHeight = 16;
constexpr double aecMargin = 8;
constexpr double aecVirtualTargetPopupWidth = 150;

} // namespace

// The form; it tells its controller when it goes, so the controller never
// points at a field that no longer exists. It does not keep the controller:
// the popover's controller owns its form, and the controller tells the form
// when it goes first.
class VXAutotitleFormView : public pf::ui::View {
public:
    VXAutotitleFormView(const pf::Rect& frame, VXAutotitleEditController* controller)
        : View(frame), controller_(controller)
    {
    }
    ~VXAutotitleFormView() override
    {
        // Null when the controller went first or a newer form took this one's place; in both cases
        // nobody is to be told.
        if (controller_)
            controller_->formDidClose(this);
    }
    void forgetController() { controller_ = nullptr; }

private:
    VXAutotitleEditController* controller_;
};

namespace {

QString aecPlainTitle(const pf::AttributedString* title)
{
    if (!title)
        return QString();
    QString text = title->string();
    // A stored title closes with eotString(), which the field does not show and editedTitle()
    // appends again. A title without it passes unchanged.
    if (text.endsWith(eotString()))
        text.chop(1);
    return text;
}

bool aecWidgetHasFocus(const pf::ui::View* view)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* widget = view ? view->nativeWidget() : nullptr;
    // The focus may sit on a widget inside the field's native one, so an ancestor of the focus
    // counts as well. isAncestorOf() is false for the widget itself, hence the separate
    // comparison.
    return focus && widget && (widget == focus || widget->isAncestorOf(focus));
}

} // namespace

VXAutotitleEditController::~VXAutotitleEditController()
{
    // The form can outlive the controller; its destructor would then call formDidClose() on an
    // object that is gone.
    if (form_)
        form_->forgetController();
}

void VXAutotitleEditController::setTargetIDText(const QString& text)
{
    targetIDText_ = text;
    // The warning speaks of the text that was refused, so a new text takes it back.
    setDuplicateWarningShown(false);
}

void VXAutotitleEditController::setCommentText(const QString& text)
{
    commentText_ = text;
    // An edited comment hides the warning too, while setTitleText() leaves it standing.
    setDuplicateWarningShown(false);
}

void VXAutotitleEditController::setDuplicateWarningShown(bool shown)
{
    duplicateWarningShown_ = shown;
    if (warningLabel_)
        warningLabel_->setHidden(!shown);
}

// Sets the copies first and then pushes them into whichever widgets exist. So it can run before
// there is a form, as when the popover opens, and again on an open form, as in chooseStream().
// Without an autotitle the texts become empty rather than keep their last values.
void VXAutotitleEditController::readAutotitle()
{
    titleText_ = autotitle_ ? aecPlainTitle(autotitle_->attributedTitle().get()) : QString();
    targetIDText_ = autotitle_ ? autotitle_->xRefTargetID() : QString();
    commentText_ = autotitle_ && autotitle_->comment() ? autotitle_->comment()->content() : QString();
    // A marker the host did not set becomes the type of value 0, and the host finds it in marker()
    // afterwards.
    if (!marker_)
        marker_ = VXMarkerType::markerTypeWithValue(0);
    const auto* direction = surroundingAttributes_ ? pf::as<VXParagraphDirection>(
                                                         surroundingAttributes_->objectForKey(xml_direction))
                                                   : nullptr;
    // Without surrounding attributes, or without a direction among them, the title runs left to
    // right.
    titleIsRTL_ = direction && direction->isRTL();
    setDuplicateWarningShown(false);
    if (titleField_) {
        titleField_->setStringValue(titleText_);
        titleField_->setRightToLeft(titleIsRTL_);
    }
    if (targetIDField_)
        targetIDField_->setStringValue(targetIDText_);
    if (commentField_)
        commentField_->setStringValue(commentText_);
    if (markerSelector_)
        markerSelector_->setMarker(marker_.get());
    if (assignVirtualTargetPopup_)
        assignVirtualTargetPopup_->setupWithXRefMap(xrefMap_.get());
    fillStreamPopup();
}

void VXAutotitleEditController::assignVirtualTargetPopupAction()
{
    const QString targetID = assignVirtualTargetPopup_ ? assignVirtualTargetPopup_->targetID() : QString();
    // An empty ID means that nothing was chosen, and the typed ID stays.
    if (targetID.isEmpty())
        return;
    // The copy is set directly, because writeAutotitle() reads the copy and not the field, and
    // there may be no field at all.
    setTargetIDText(targetID);
    if (targetIDField_)
        targetIDField_->setStringValue(targetID);
    writeAutotitle();
}

// Builds the popup's items and streamPopupIdentifications_ in step, since the popup's action turns
// an item's index into an identification. For streams A and B and an autotitle of a lost stream X
// the list is X, an empty entry for the separator, A, B, and index 0 is selected.
void VXAutotitleEditController::fillStreamPopup()
{
    streamPopupIdentifications_.clear();
    const QString own = autotitle_ ? autotitle_->streamIdentification() : QString();
    const pf::Ref<pf::Array> streams = configuration_ ? configuration_->streams() : nullptr;
    // Without a configuration the autotitle's own stream counts as unknown and becomes the only
    // entry.
    const bool known = configuration_ && configuration_->hasStreamWithIdentification(own);
    if (streamPopup_)
        streamPopup_->removeAllItems();
    auto add = [this](const QString& title, const QString& identification) {
        streamPopupIdentifications_ << identification;
        if (streamPopup_)
            streamPopup_->menu().addItemWithTitle(title);
    };
    // A stream gone from the configuration stays the autotitle's.
    if (!known && autotitle_) {
        add(VXLocalizedString("<unknown stream> (%@)").replace(QStringLiteral("%@"), own), own);
        if (streams && streams->count() > 0) {
            streamPopupIdentifications_ << QString();
            if (streamPopup_)
                streamPopup_->menu().addSeparator();
        }
    }
    // Each level indents by two spaces: level 2 gives four, and a negative level counts as 0. A
    // member that is not a stream gets neither an item nor an entry, so the indexes still agree.
    for (uint64_t i = 0; streams && i < streams->count(); ++i)
        if (auto* stream = pf::as<VXAutotitleStream>(streams->objectAtIndex(i)))
            add(QString(int(std::max<int64_t>(stream->level(), 0)) * 2, QLatin1Char(' ')) + stream->name(),
                stream->identification());
    if (streamPopup_)
        streamPopup_->selectItemAtIndex(int(streamPopupIdentifications_.indexOf(own)));
}

// Needs a non-null autotitle_, which writeAutotitle() checks before the call. Plain text is
// compared with plain text, so the closing mark does not make an untouched title look changed.
// "Intro" typed over as "Intros" gives a single run over "Intros" and the closing mark.
pf::Ref<pf::AttributedString> VXAutotitleEditController::editedTitle() const
{
    const pf::Ref<pf::AttributedString> old = autotitle_->attributedTitle();
    if (old && aecPlainTitle(old.get()) == titleText_)
        return old;
    // New words take the look of the title's start (of the place, for an
    // empty title).
    pf::Ref<pf::Dictionary> attributes;
    if (old && old->length() > 0)
        attributes = pf::Ref<pf::Dictionary>(old->attributesAtIndex(0, nullptr));
    return pf::AttributedString::create(titleText_ + eotString(), attributes);
}

// Builds a new autotitle and makes it the base of the next write, so a later call compares target
// IDs with what this one stored. Without an autotitle it returns before the marker is taken over.
void VXAutotitleEditController::writeAutotitle()
{
    if (!autotitle_)
        return;
    const QString current = autotitle_->xRefTargetID();
    QString targetID = targetIDText_;
    // An empty ID, or any ID when there is no map, is taken unchecked. If "fig1" is stored and
    // "fig2" is refused, "fig1" goes into the new autotitle, while targetIDText_ and the field
    // still hold "fig2". The flag and the refused ID stay for the host even if a later write is
    // accepted.
    if (!targetID.isEmpty() && xrefMap_ && !xrefMap_->verifyNewTargetIDUniqunessOriginalTargetID(targetID, current)) {
        targetIDNotUniqueFlag_ = true;
        offendingTargetID_ = targetID;
        targetID = current;
    }
    VXAutotitle::Values values;
    values.streamIdentification = autotitle_->streamIdentification();
    values.attributedTitle = editedTitle();
    values.xRefTargetID = targetID;
    values.comment = VXMetadataComment::metadataCommentWithContent(commentText_);
    values.tags = pf::Ref<VXTagSet>(autotitle_->tags());
    values.identification = autotitle_->identification();
    values.uniqueIdentification = autotitle_->uniqueIdentification();
    // The length must fit the title just built, so it is computed from the new values. Without a
    // main format the old length is carried over.
    values.modelStringLength = mainFormat_ ? mainFormat_->modelStringLengthWithTitle(values.attributedTitle.get())
                                           : autotitle_->modelStringLength();
    autotitle_ = VXAutotitle::initWithValues(std::move(values));
    // The selector decides while a form stands; without one, the marker set by the host or by
    // chooseMarker() stays.
    if (markerSelector_ && markerSelector_->marker())
        marker_ = pf::Ref<VXMarkerType>(markerSelector_->marker());
}

// Tests the ID before writing, because writeAutotitle() would quietly keep the old one. On a clash
// this method returns without a write and without endEditing(), so the keyboard stays in the field
// for a correction.
void VXAutotitleEditController::targetIDFieldDidEndWithReturn()
{
    const QString original = autotitle_ ? autotitle_->xRefTargetID() : QString();
    if (!targetIDText_.isEmpty() && xrefMap_
        && !xrefMap_->verifyNewTargetIDUniqunessOriginalTargetID(targetIDText_, original)) {
        VXInterfaceServices::shared().beep();
        if (targetIDField_)
            targetIDField_->selectText();
        setDuplicateWarningShown(true);
        return;
    }
    writeAutotitle();
    endEditing();
}

void VXAutotitleEditController::chooseMarker(VXMarkerType* marker)
{
    if (!marker)
        return;
    marker_ = pf::Ref<VXMarkerType>(marker);
    writeAutotitle();
}

void VXAutotitleEditController::chooseStream(const QString& streamIdentification)
{
    // Besides the stream the autotitle already has, this drops the empty identification that
    // stands for the popup's separator.
    if (!autotitle_ || !configuration_ || streamIdentification.isEmpty()
        || streamIdentification == autotitle_->streamIdentification())
        return;
    if (!configuration_->hasStreamWithIdentification(streamIdentification))
        return;
    const VXAutotitleStream* stream = configuration_->streamWithIdentification(streamIdentification);
    // Text still waiting in the form goes into the autotitle first. The length and the reformatted
    // autotitle are made from it, and readAutotitle() below would otherwise overwrite the edits
    // with the old texts.
    writeAutotitle();
    pf::Ref<VXAutotitleFormat> newFormat(stream->mainFormat());
    const uint64_t length = newFormat ? newFormat->modelStringLengthWithTitle(autotitle_->attributedTitle().get())
                                      : autotitle_->modelStringLength();
    autotitle_ = autotitle_->autotitleByReplacingStreamIdentificationSurroundingAttributesNewFormatOldFormatModelStringLength(
        streamIdentification, surroundingAttributes_.get(), newFormat.get(), mainFormat_.get(), length);
    // Replaced only now, since the call above needs the old format as well. The closing write then
    // measures the title with the new one.
    mainFormat_ = newFormat;
    // Reloads the form from the reformatted autotitle; a target ID refused by the first write
    // gives way here to the one that was kept.
    readAutotitle();
    writeAutotitle();
}

// ---- the form ----

std::unique_ptr<pf::ui::View> VXAutotitleEditController::makeEditorView(const pf::Rect& frame)
{
    auto form = std::make_unique<VXAutotitleFormView>(frame, this);
    const double width = frame.size.width - 2 * aecMargin;
    double top = frame.size.height - aecMargin;
    // Hands out rows from the top down, with y growing upwards and a gap of 4 after each. In a
    // frame 300 high, top starts at 292, the first label stands at y 276 and the field under it at
    // y 250.
    auto place = [&](double height) {
        top -= height;
        const pf::Rect rect = pf::makeRect(aecMargin, top, width, height);
        top -= 4;
        return rect;
    };
    auto label = [&](const char* text) {
        form->addSubview(std::make_unique<VXLabelView>(place(aecLabelHeight), VXLocalizedString(text), 11, true));
    };
    // The form takes ownership of the field; the returned pointer is only borrowed.
    auto field = [&](const QString& text) {
        return static_cast<pf::ui::TextField*>(
            form->addSubview(std::make_unique<pf::ui::TextField>(place(aecFieldHeight), text)));
    };
    label("Title");
    titleField_ = field(titleText_);
    titleField_->setRightToLeft(titleIsRTL_);
    label("Target ID");
    targetIDField_ = field(targetIDText_);
    // The virtual targets' popup shares the ID field's row.
    const pf::Rect idRow = targetIDField_->frame();
    // In the popover's form, 280 wide, the row is 264 wide: the field keeps 110 from x 8, and the
    // popup takes 150 from x 122. A row narrower than 154 leaves the field no width.
    targetIDField_->setFrame(pf::makeRect(idRow.origin.x, idRow.origin.y,
                                          std::max(0.0, idRow.size.width - aecVirtualTargetPopupWidth - 4), idRow.size.height));
    assignVirtualTargetPopup_ = static_cast<VXAssignVirtualTargetPopup*>(form->addSubview(std::make_unique<VXAssignVirtualTargetPopup>(
        pf::makeRect(pf::maxX(idRow) - aecVirtualTargetPopupWidth, idRow.origin.y, aecVirtualTargetPopupWidth, idRow.size.height))));
    assignVirtualTargetPopup_->setupWithXRefMap(xrefMap_.get());
    warningLabel_ = static_cast<VXLabelView*>(form->addSubview(
        std::make_unique<VXLabelView>(place(aecLabelHeight), VXLocalizedString("Target ID already Used"), 11, false)));
    // A form made while the warning stands shows it from the start.
    warningLabel_->setHidden(!duplicateWarningShown_);
    label("Comment");
    commentField_ = field(commentText_);
    label("Marker");
    markerSelector_ = static_cast<VXMarkerSelectorView*>(
        form->addSubview(std::make_unique<VXMarkerSelectorView>(place(VXMarkerSelectorView::MarkerBitSide + 6))));
    markerSelector_->setMarker(marker_.get());
    label("Stream");
    streamPopup_ = static_cast<pf::ui::PopUpButton*>(
        form->addSubview(std::make_unique<pf::ui::PopUpButton>(place(aecFieldHeight))));
    // An older form no longer tells this controller anything.
    if (form_)
        form_->forgetController();
    form_ = form.get();
    // Needs streamPopup_ to be set. The popup's action is attached only further down, so this
    // first filling cannot run chooseStream().
    fillStreamPopup();

    // The callbacks hold their own field rather than read the member, because the members point at
    // a newer form's fields as soon as one is made.
    pf::ui::TextField* title = titleField_;
    pf::ui::TextField* target = targetIDField_;
    pf::ui::TextField* comment = commentField_;
    title->textDidChange = [this, title] { setTitleText(title->stringValue()); };
    target->textDidChange = [this, target] { setTargetIDText(target->stringValue()); };
    comment->textDidChange = [this, comment] { setCommentText(comment->stringValue()); };
    // Leaving a field writes the form.
    for (pf::ui::TextField* each : {title, target, comment})
        each->didEndEditing = [this] { writeAutotitle(); };
    markerSelector_->setAction([this](VXMarkerSelectorView& sender) { chooseMarker(sender.marker()); });
    assignVirtualTargetPopup_->action = [this](pf::ui::PopUpButton&) { assignVirtualTargetPopupAction(); };
    streamPopup_->action = [this](pf::ui::PopUpButton& popup) {
        const int index = popup.indexOfSelectedItem();
        // Guards the lookup against an index of -1 and against one beyond the list.
        if (index >= 0 && index < int(streamPopupIdentifications_.size()))
            chooseStream(streamPopupIdentifications_.at(index));
    };
    return form;
}

void VXAutotitleEditController::endEditing()
{
    // The form itself takes the keyboard, which ends the field's editing;
    // the window stays key, so its controls go on taking clicks.
    if (QWidget* widget = form_ ? form_->nativeWidget() : nullptr)
        widget->setFocus(Qt::OtherFocusReason);
}

void VXAutotitleEditController::formDidClose(const pf::ui::View* form)
{
    // Only the current form may clear the pointers; a call for another form would wipe those of
    // the one on screen.
    if (!form_ || form != form_)
        return;
    form_ = nullptr;
    titleField_ = nullptr;
    targetIDField_ = nullptr;
    commentField_ = nullptr;
    warningLabel_ = nullptr;
    assignVirtualTargetPopup_ = nullptr;
    markerSelector_ = nullptr;
    streamPopup_ = nullptr;
}

// ---- the popover ----

void VXAutotitleEditPopover::showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect)
{
    // While the popover is open a second call neither moves it nor reads the autotitle again, so
    // edits in progress survive.
    if (popover())
        return;
    rectInParent_ = rect;
    doDelete_ = false;
    // Comes before showing, because makeEditorView() creates the fields from the copies.
    readAutotitle();
    setFocusRectGetterBlock([this](VXPopoverController&) { return rectInParent_; });
    showInParent(parent);
}

void VXAutotitleEditPopover::deleteAction()
{
    // Set before dismiss(), since willCallCompletion() reads it to choose between dropping and
    // writing.
    doDelete_ = true;
    dismiss();
}

std::unique_ptr<pf::ui::View> VXAutotitleEditPopover::popoverContentView()
{
    constexpr double buttonHeight = 24;
    // The form stands on a strip 40 high, 24 for the button and 8 above and below it, which makes
    // the content 280 by 340.
    auto content = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, FormWidth, FormHeight + buttonHeight + 2 * aecMargin));
    content->addSubview(makeEditorView(pf::makeRect(0, buttonHeight + 2 * aecMargin, FormWidth, FormHeight)));
    content->addSubview(VXMakePanelButton(pf::makeRect(aecMargin, aecMargin, 90, buttonHeight),
                                          VXLocalizedString("Delete"), false, [this] { deleteAction(); }));
    return content;
}

void VXAutotitleEditPopover::didShowPopover()
{
    if (titleField())
        titleField()->selectText();
    VXPopoverWindow* window = popover() ? popover()->popoverWindow() : nullptr;
    if (!window)
        return;
    // The popover window closes on Return; a field being edited takes it
    // first and ends its editing.
    auto closing = window->window().keyEquivalent;
    // Return in one of the three fields answers true, so the earlier handler, which would close
    // the window, does not run. The target ID field goes its own way because a clash must keep its
    // editing open. All other keys, and Return elsewhere, go on to the earlier handler.
    window->window().keyEquivalent = [this, closing](const pf::ui::KeyEvent& event) {
        const bool isReturn = event.key == pf::ui::Key::Return || event.key == pf::ui::Key::Enter;
        if (isReturn && aecWidgetHasFocus(targetIDField())) {
            targetIDFieldDidEndWithReturn();
            return true;
        }
        if (isReturn && (aecWidgetHasFocus(titleField()) || aecWidgetHasFocus(commentField()))) {
            writeAutotitle();
            endEditing();
            return true;
        }
        return closing ? closing(event) : false;
    };
}

void VXAutotitleEditPopover::willCallCompletion()
{
    // A null autotitle tells the host of the deletion. In the other case, abort() included, a last
    // write takes in what the copies hold, even if no field has ended its editing.
    if (doDelete_)
        setAutotitle(nullptr);
    else
        writeAutotitle();
}
