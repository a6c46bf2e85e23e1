/*
 * Edits a working copy of a note style in a window of popups and number fields, with a live
 * preview below them. Each control handler turns its choice into a small function and passes it to
 * change(), which refuses it for a locked set or applies it to the copy. Either way
 * adjustToCurrentStyle() then writes the copy's values back to the controls and gives the preview
 * a new stream. The controls therefore hold no state of their own, and editStyle() can switch to
 * another style by replacing the copy and showing it.
 */
#include "window/styles/VXNoteStyleEditor.h"

#include "window/styles/VXNoteStreamPreviewView.h"
#include "window/styles/VXStyleEditorSupport.h"

#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"
#include "libraries/stylesets/VXStyleSetEditor.h"
#include "palettes/notes/VXNotePopups.h"

#include "attributes/enums/VXNoteEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/values/VXFloat.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteSymbolFormatAndSuffix.h"

#include "pf/ui/PopUpButton.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr double kNoteEditorWidth = 520;
constexpr double kNoteEditorHeight = 500;
constexpr double kNoteEditorLabelWidth = 150;
// Left margin 20, label 150 and gap 6 put the controls at x = 176.
constexpr double kNoteEditorControlX = 20 + kNoteEditorLabelWidth + 6;
constexpr double kNoteEditorRowHeight = 30;
// What a typed field may hold before it is read: a number, not a book.
constexpr qsizetype kNoteEditorTypedLength = 32;

// The typed number, limited to the range; none for text that is no number.
bool noteEditorTypedNumber(pf::ui::TextField* field, double low, double high, double* value)
{
    const QString typed = field ? field->stringValue().trimmed() : QString();
    if (typed.isEmpty() || typed.length() > kNoteEditorTypedLength)
        return false;
    bool read = false;
    const double number = typed.toDouble(&read);
    // Text such as "inf" or "nan" can be read as a number. A NaN would pass through std::clamp()
    // unchanged, as its comparisons are all false.
    if (!read || !std::isfinite(number))
        return false;
    *value = std::clamp(number, low, high);
    return true;
}

} // namespace

VXNoteStyleEditor::VXNoteStyleEditor(VXNoteStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner)
    : VXWindowedStyleEditor(VXStyleKind::Note, styleSet, owner)
{
    // The window is not loaded yet, so this call sets up only the copies and the preview stream;
    // loadWindow() relies on working_ being there.
    editStyle(style);
}

VXNoteStyleEditor::~VXNoteStyleEditor() = default;

void VXNoteStyleEditor::registerWithStyleSetEditor()
{
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Note,
                                          [](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) -> pf::Ref<VXStyleEditor> {
                                              // The set editor hands over plain styles, so the
                                              // kind is tested before the constructor, which casts
                                              // without a check.
                                              auto* note = dynamic_cast<VXNoteStyle*>(style);
                                              if (!note)
                                                  return nullptr;
                                              return pf::make<VXNoteStyleEditor>(note, set, owner);
                                          });
}

void VXNoteStyleEditor::editStyle(VXStyle* style)
{
    // The style must be a note style and not null: the cast is unchecked, and original_ is
    // dereferenced on the next line.
    original_ = pf::Ref<VXNoteStyle>(static_cast<VXNoteStyle*>(style));
    working_ = pf::Ref<VXNoteStyle>(static_cast<VXNoteStyle*>(original_->copyStyle(false).get()));
    madeChanges_ = false;
    // A new stream for the new copy.
    previewStream_ = VXNoteStream::initWithNameNoteStyle(working_->styleName(), working_.get());
    // Makes the view let go of the stream built on the previous copy. With a loaded window,
    // adjustToCurrentStyle() hands it a new one below.
    if (previewView_)
        previewView_->setNoteStream(nullptr);
    if (window_) {
        // Set here directly because adjustToCurrentStyle() leaves an empty name field empty, which
        // would hide the name of the newly chosen style.
        nameField_->setStringValue(working_->styleName());
        adjustToCurrentStyle();
    }
}

// ---- the window ----

void VXNoteStyleEditor::loadWindow()
{
    // A second call must not build the controls again, since the members point into the first
    // window.
    if (window_)
        return;
    pf::ui::View* content = makeWindow(kNoteEditorWidth, kNoteEditorHeight);
    addNameRow(content, kNoteEditorWidth, kNoteEditorHeight, 60);
    // 520 - 20 - 176 leaves 324 for the popups.
    const double controlWidth = kNoteEditorWidth - 20 - kNoteEditorControlX;
    double y = kNoteEditorHeight - 80;
    // Puts a label and its control on the current row, then moves y down one row: the first stands
    // at 420, the second at 390. The content view takes ownership, so the pointer returned is only
    // borrowed and is valid as long as the view keeps the control. The control's own size is kept
    // and just its origin changes.
    const auto row = [&](const char* label, std::unique_ptr<pf::ui::View> control) {
        content->addSubview(std::make_unique<VXLabelView>(pf::makeRect(20, y + 4, kNoteEditorLabelWidth, 20), VXLocalizedString(label), 11, false));
        const pf::Size size = control->frame().size;
        control->setFrame(pf::makeRect(kNoteEditorControlX, y, size.width, size.height));
        pf::ui::View* added = content->addSubview(std::move(control));
        y -= kNoteEditorRowHeight;
        return added;
    };
    const pf::Rect popupFrame = pf::makeRect(0, 0, controlWidth, 26);
    const pf::Rect fieldFrame = pf::makeRect(0, 0, 90, 24);
    // The cast is sound because row() returns the very control it was given. The same holds for
    // the other rows.
    positionPopup_ = static_cast<VXNotePositionPopup*>(row("Position:", std::make_unique<VXNotePositionPopup>(popupFrame)));
    positionPopup_->action = [this](pf::ui::PopUpButton&) { positionChosen(); };
    numberingPopup_ = static_cast<VXNoteIndexingTypePopup*>(row("Numbering:", std::make_unique<VXNoteIndexingTypePopup>(popupFrame)));
    numberingPopup_->action = [this](pf::ui::PopUpButton&) { numberingChosen(); };
    symbolTypePopup_ = static_cast<VXNoteSymbolTypePopup*>(row("Symbols:", std::make_unique<VXNoteSymbolTypePopup>(popupFrame)));
    symbolTypePopup_->action = [this](pf::ui::PopUpButton&) { referenceSymbolTypeChosen(); };
    referenceFormatPopup_ = static_cast<VXReferenceNoteSymbolFormatPopup*>(
        row("Reference:", std::make_unique<VXReferenceNoteSymbolFormatPopup>(popupFrame)));
    referenceFormatPopup_->action = [this](pf::ui::PopUpButton&) { referenceSymbolFormatChosen(); };
    noteFormatPopup_ = static_cast<VXNoteNoteSymbolFormatPopup*>(row("In the note:", std::make_unique<VXNoteNoteSymbolFormatPopup>(popupFrame)));
    noteFormatPopup_->action = [this](pf::ui::PopUpButton&) { noteSymbolFormatChosen(); };
    placementPopup_ = static_cast<VXNoteSeperatorPlacementPopup*>(
        row("Separator:", std::make_unique<VXNoteSeperatorPlacementPopup>(popupFrame)));
    placementPopup_->action = [this](pf::ui::PopUpButton&) { placementChosen(); };
    coverageField_ = static_cast<pf::ui::TextField*>(row("Line length (%):", std::make_unique<pf::ui::TextField>(fieldFrame)));
    spaceAboveField_ = static_cast<pf::ui::TextField*>(row("Space above (pt):", std::make_unique<pf::ui::TextField>(fieldFrame)));
    spaceBelowField_ = static_cast<pf::ui::TextField*>(row("Space below (pt):", std::make_unique<pf::ui::TextField>(fieldFrame)));
    // The three fields share one handler, which reads them all. It runs both on the field's action
    // and at the end of editing, so leaving a field by another way than its action still takes the
    // value.
    for (pf::ui::TextField* field : {coverageField_, spaceAboveField_, spaceBelowField_}) {
        field->action = [this] { separatorValuesTyped(); };
        field->didEndEditing = [this] { separatorValuesTyped(); };
    }

    // After nine rows y is 420 - 270 = 150, so the frame is 118 high and ends at 170, 10 below the
    // last row at 180. The preview inside gets 468 by 110.
    auto frame = std::make_unique<VXSimpleColorView>(pf::makeRect(20, 52, kNoteEditorWidth - 40, y - 52 + 20));
    frame->setBackgroundColorType(38);
    pf::ui::View* framed = content->addSubview(std::move(frame));
    previewView_ = static_cast<VXNoteStreamPreviewView*>(framed->addSubview(
        std::make_unique<VXNoteStreamPreviewView>(pf::makeRect(6, 4, framed->frame().size.width - 12, framed->frame().size.height - 8))));

    addBottomRow(content, {10, 40, 26, kNoteEditorWidth - 190, kNoteEditorWidth - 100});
    // The name is filled in before anything can call adjustToCurrentStyle() on the new window, for
    // the same reason as in editStyle().
    nameField_->setStringValue(working_->styleName());
    showJumpButtonsForOwner();
    VXCentreWindowOnMainScreen(*window_);
}

// ---- changes ----

void VXNoteStyleEditor::change(const std::function<void(VXNoteStyle&)>& apply)
{
    // The lock is tested at each change and not once on loading, so every handler that goes
    // through here is covered. The function is called before this method returns, which lets
    // callers capture raw pointers and local variables.
    if (styleBelongsToLockedSet()) {
        VXShowLockedStyleAlert();
    } else {
        apply(*working_);
        madeChanges_ = true;
    }
    // Needed after a refusal too: the popup already shows the user's choice, and this puts it back
    // to the value still in the copy.
    adjustToCurrentStyle();
}

void VXNoteStyleEditor::positionChosen()
{
    // A popup without a current choice gives null, which counts as no change. The handlers below
    // follow the same rule.
    if (VXNotePosition* position = positionPopup_->notePosition())
        change([position](VXNoteStyle& style) { style.setNotePosition(position); });
}

void VXNoteStyleEditor::numberingChosen()
{
    if (VXNoteIndexingType* type = numberingPopup_->indexingType())
        change([type](VXNoteStyle& style) { style.setIndexingType(type); });
}

void VXNoteStyleEditor::referenceSymbolTypeChosen()
{
    VXNoteSymbolType* type = symbolTypePopup_->noteSymbolType();
    if (!type)
        return;
    // The note's symbol takes the same type.
    change([type](VXNoteStyle& style) {
        // The two sides are handled separately, so one without symbol attributes is skipped and
        // the other still takes the type.
        if (VXNoteSymbolAttributes* reference = style.referenceSymbolAttributes())
            style.setReferenceSymbolAttributes(reference->noteSymbolAttributesWithSymbolType(type).get());
        if (VXNoteSymbolAttributes* note = style.noteSymbolAttributes())
            style.setNoteSymbolAttributes(note->noteSymbolAttributesWithSymbolType(type).get());
    });
}

void VXNoteStyleEditor::referenceSymbolFormatChosen()
{
    VXNoteSymbolFormat* format = referenceFormatPopup_->noteSymbolFormat();
    if (!format)
        return;
    change([format](VXNoteStyle& style) {
        // Attributes are replaced by a derived object and not altered in place, so the style
        // learns of the change through its setter.
        if (VXNoteSymbolAttributes* reference = style.referenceSymbolAttributes())
            style.setReferenceSymbolAttributes(reference->noteSymbolAttributesWithSymbolFormat(format).get());
    });
}

void VXNoteStyleEditor::noteSymbolFormatChosen()
{
    VXNoteSymbolFormatAndSuffix* chosen = noteFormatPopup_->noteSymbolFormatAndSuffix();
    if (!chosen)
        return;
    // Holds the pair while the function runs, as its suffix is still read after the format has
    // been set on the style.
    const pf::Ref<VXNoteSymbolFormatAndSuffix> held(chosen);
    change([held](VXNoteStyle& style) {
        if (VXNoteSymbolAttributes* note = style.noteSymbolAttributes())
            style.setNoteSymbolAttributes(note->noteSymbolAttributesWithSymbolFormat(held->symbolFormat()).get());
        // A pair without a suffix leaves the style's present suffix in place.
        if (held->suffix())
            style.setNoteSymbolSuffix(held->suffix());
    });
}

void VXNoteStyleEditor::placementChosen()
{
    if (VXNoteSeperatorPlacement* placement = placementPopup_->noteSeperatorPlacement())
        change([placement](VXNoteStyle& style) { style.setSeperatorPlacment(placement); });
}

void VXNoteStyleEditor::separatorValuesTyped()
{
    double coverage = 0, above = 0, below = 0;
    // Values outside the range are limited and not refused: 130 becomes 100 and -5 becomes 0. Each
    // field is judged alone, so unreadable text in one does not stop the others.
    const bool hasCoverage = noteEditorTypedNumber(coverageField_, 0, 100, &coverage);
    const bool hasAbove = noteEditorTypedNumber(spaceAboveField_, 0, kMaximumSeparatorSpace, &above);
    const bool hasBelow = noteEditorTypedNumber(spaceBelowField_, 0, kMaximumSeparatorSpace, &below);
    // A value the style does not have yet counts as different, so the first number typed is
    // stored.
    const auto differs = [](VXFloat* now, double wanted) { return !now || now->floatValue() != wanted; };
    // One entry can arrive twice, by the action and by the end of editing. Without this comparison
    // the second call would mark a change again, or show the alert again for a locked set.
    const bool changed = (hasCoverage && differs(working_->seperatorCoverage(), coverage))
                         || (hasAbove && differs(working_->spaceAboveSeperator(), above))
                         || (hasBelow && differs(working_->spaceBelowSeperator(), below));
    if (!changed) {
        // Rewrites the fields even though nothing changed, so "abc", or 130 where 100 is stored,
        // gives way to the stored value.
        adjustToCurrentStyle();
        return;
    }
    // Fields without a readable number are skipped, which keeps the style's own value for them.
    change([&](VXNoteStyle& style) {
        if (hasCoverage)
            style.setSeperatorCoverage(VXFloat::floatWithNumber(coverage).get());
        if (hasAbove)
            style.setSpaceAboveSeperator(VXFloat::floatWithNumber(above).get());
        if (hasBelow)
            style.setSpaceBelowSeperator(VXFloat::floatWithNumber(below).get());
    });
}

// ---- showing ----

void VXNoteStyleEditor::adjustToCurrentStyle()
{
    // The controls exist only once the window is loaded; before that the copy alone holds the
    // state.
    if (!window_)
        return;
    window_->setTitle(VXLocalizedString("Note Style: %1").arg(working_->styleName()));
    // A field the user has emptied is left empty, so a refresh from another control does not bring
    // the old name back.
    if (nameField_->stringValue() != working_->styleName() && !nameField_->stringValue().isEmpty())
        nameField_->setStringValue(working_->styleName());
    positionPopup_->setNotePosition(working_->notePosition());
    numberingPopup_->setIndexingType(working_->indexingType());
    VXNoteSymbolAttributes* reference = working_->referenceSymbolAttributes();
    // The one type popup shows the reference side's type, though a choice in it is written to both
    // sides.
    symbolTypePopup_->setNoteSymbolType(reference ? reference->symbolType() : nullptr);
    referenceFormatPopup_->setNoteSymbolFormat(reference ? reference->symbolFormat() : nullptr);
    VXNoteSymbolAttributes* note = working_->noteSymbolAttributes();
    // The style stores format and suffix separately while the popup offers them as one entry, so
    // they are joined again here. The temporary pair lives until the call has returned.
    noteFormatPopup_->setNoteSymbolFormatAndSuffix(
        note ? VXNoteSymbolFormatAndSuffix::formatAndSuffixWithFormatSuffix(note->symbolFormat(), working_->noteSymbolSuffix()).get()
             : nullptr);
    placementPopup_->setNoteSeperatorPlacement(working_->seperatorPlacment());
    const auto show = [](pf::ui::TextField* field, VXFloat* value) {
        // A missing value shows as an empty field, which separatorValuesTyped() reads as no
        // number, so leaving it untouched does not create one.
        field->setStringValue(value ? QString::number(value->floatValue()) : QString());
    };
    show(coverageField_, working_->seperatorCoverage());
    show(spaceAboveField_, working_->spaceAboveSeperator());
    show(spaceBelowField_, working_->spaceBelowSeperator());
    // The stream of the copy is made anew for every change: its resolved
    // values are cached against its own changes, not the style's.
    previewStream_ = VXNoteStream::initWithNameNoteStyle(working_->styleName(), working_.get());
    // The view still holds the previous stream, so the new one has another address and
    // setNoteStream() does not skip the layout.
    previewView_->setNoteStream(previewStream_.get());
    adjustBottomRow();
}
