/*
 * Edits one list style level by level, on a working copy kept beside the original. Single-level
 * changes, from the controls or the list palette, go through changeSelectedLevel, which builds new
 * attributes from the old ones, stores them in the copy and has adjustToCurrentStyle bring the
 * window and palette back in line. Copying to all levels writes to the copy directly, and the
 * direction button affects the preview alone. The selected level lives in the levels view, counted
 * from 0 there and from 1 in the style. The controls exist only after loadWindow, so methods that
 * may run earlier test window_ or levelsView_.
 */
#include "window/styles/VXListStyleEditor.h"

#include "window/styles/VXStyleEditorSupport.h"

#include "libraries/stylesets/VXStyleSetEditor.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXDirectionButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/views/VXLabelView.h"
#include "palettes/character/VXCharacterAttributesButton.h"
#include "palettes/lists/VXListPalette.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/values/VXFloat.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"

#include <cmath>

namespace {

constexpr double ListEditorWidth = 600;
constexpr double ListEditorHeight = 480;
// The levels on the leading side, the level's controls beside them.
constexpr double LevelsX = 20;
constexpr double LevelsY = 56;
constexpr double LevelsWidth = 330;
constexpr double LevelsHeight = 370;
constexpr double ControlsX = 370;
// Comes to 210, which leaves a margin of 20 at the far edge, the same as the levels have on their
// side.
constexpr double ControlsWidth = ListEditorWidth - ControlsX - 20;
constexpr double RowHeight = 22;

// A frame in the window's left-to-right layout, mirrored when the interface
// runs right to left.
pf::Rect placed(double x, double y, double width, double height)
{
    // Keeps the distance, now measured from the other edge: the levels at x 20, 330 wide, move to
    // 600 - 20 - 330 = 250.
    if (pf::ui::Appearance::interfaceIsRTL())
        x = ListEditorWidth - x - width;
    return pf::makeRect(x, y, width, height);
}

// Rows of the controls counted from the top of the levels.
double rowY(int row) { return LevelsY + LevelsHeight - RowHeight - row * 30; }

} // namespace

// The style must not be null, as editStyle copies it at once. The set may be null; there is then
// no style environment for the symbol attributes button.
VXListStyleEditor::VXListStyleEditor(VXListStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner)
    : VXWindowedStyleEditor(VXStyleKind::List, styleSet, owner),
      environment_(styleSet ? VXDocumentStyleEnvironment::initWithStyleSet(styleSet) : nullptr),
      formatter_(VXMeasureUnitFormatter::create())
{
    registerDefaults();
    // The block holds a bare pointer to this editor, so the destructor has to remove the observer.
    unitsObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXMeasureUnitsChangedNotification, nullptr, [this](const pf::Notification&) { measureUnitsChanged(); });
    editStyle(style);
}

VXListStyleEditor::~VXListStyleEditor()
{
    pf::NotificationCenter::defaultCenter().removeObserver(unitsObserver_);
    // The palette is a shared object that outlives the editor, so the editor resigns as its client
    // before it goes.
    VXListPalette::sharedPalette().resignFrontListAttributesUIClient(this);
}

void VXListStyleEditor::registerWithStyleSetEditor()
{
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::List,
                                          [](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) -> pf::Ref<VXStyleEditor> {
                                              // The maker is handed a general style. Checking its
                                              // type here is what lets editStyle use a plain
                                              // static_cast later; any other kind of style gets no
                                              // editor.
                                              auto* list = dynamic_cast<VXListStyle*>(style);
                                              if (!list)
                                                  return nullptr;
                                              return pf::make<VXListStyleEditor>(list, set, owner);
                                          });
}

void VXListStyleEditor::registerDefaults()
{
    // The static makes the registration run once, however many editors are created.
    static const bool registered = [] {
        pf::UserDefaults::standard()->registerDefaults(
            pf::Dictionary::withStringKeys({{VXListStylePreviewDirectionKey, pf::Number::withBool(false)}}).get());
        return true;
    }();
    (void)registered;
}

void VXListStyleEditor::editStyle(VXStyle* style)
{
    original_ = pf::Ref<VXListStyle>(static_cast<VXListStyle*>(style));
    // The edits go into this copy and original_ stays as it is meanwhile. Calling editStyle again
    // drops the previous copy with its changes, which is why madeChanges_ starts over.
    working_ = pf::Ref<VXListStyle>(static_cast<VXListStyle*>(original_->copyStyle(false).get()));
    madeChanges_ = false;
    // In the constructor there is no window yet and this is skipped; loadWindow fills the name in
    // later. With a window open, the controls must be moved to the new copy.
    if (window_) {
        nameField_->setStringValue(working_->styleName());
        adjustToCurrentStyle();
    }
}

// ---- the window ----

void VXListStyleEditor::loadWindow()
{
    // A second call keeps the window and its controls as they are.
    if (window_)
        return;
    pf::ui::View* content = makeWindow(ListEditorWidth, ListEditorHeight);
    addNameRow(content, ListEditorWidth, ListEditorHeight, 50);
    nameField_->setAccessibleName(VXLocalizedString("Name:"));

    // The content view takes ownership of what is added; the pointers kept here and below are for
    // access only.
    levelsView_ = static_cast<VXListAttributesEditorView*>(content->addSubview(
        std::make_unique<VXListAttributesEditorView>(placed(LevelsX, LevelsY, LevelsWidth, LevelsHeight))));
    levelsView_->setAccessibleName(VXLocalizedString("Levels"));

    auto label = [&](int row, double x, double width, const QString& text) {
        return static_cast<VXLabelView*>(
            content->addSubview(std::make_unique<VXLabelView>(placed(x, rowY(row) + 3, width, 18), text, 11, false)));
    };
    // Row 0 stands at y 404 and each further row 30 lower, so row 10 is at 104, still above the
    // foot of the levels at 56.
    levelLabel_ = label(0, ControlsX, ControlsWidth, QString());
    // The order has to match the values of PositionField: the index is cast to it below, and
    // positions_ and shownPositions_ are looked up by the same number.
    const char* positionNames[3] = {"Margin", "Indent", "Symbol"};
    for (int i = 0; i < 3; ++i) {
        label(i + 1, ControlsX, 70, VXLocalizedString(positionNames[i]));
        auto* field = static_cast<pf::ui::TextField*>(content->addSubview(
            std::make_unique<pf::ui::TextField>(placed(ControlsX + 80, rowY(i + 1), ControlsWidth - 80, RowHeight))));
        field->setAccessibleName(VXLocalizedString(positionNames[i]));
        const auto which = PositionField(i);
        // Return ends the editing too: one signal, so one change per entry.
        field->didEndEditing = [this, which] { positionAction(which); };
        positions_[i] = field;
    }
    label(4, ControlsX, 80, VXLocalizedString("Numbering"));
    symbolType_ = static_cast<VXNumericNotationTypePopup*>(content->addSubview(
        std::make_unique<VXNumericNotationTypePopupFull>(placed(ControlsX + 80, rowY(4), ControlsWidth - 80, RowHeight))));
    symbolType_->setAccessibleName(VXLocalizedString("Numbering"));
    symbolType_->action = [this](pf::ui::PopUpButton&) { symbolTypeAction(); };
    label(5, ControlsX, 80, VXLocalizedString("Format"));
    symbolFormat_ = static_cast<VXListSymbolFormatTypePopup*>(content->addSubview(
        std::make_unique<VXListSymbolFormatTypePopup>(placed(ControlsX + 80, rowY(5), ControlsWidth - 80, RowHeight))));
    symbolFormat_->setAccessibleName(VXLocalizedString("Format"));
    symbolFormat_->action = [this](pf::ui::PopUpButton&) { symbolFormatAction(); };
    label(6, ControlsX, ControlsWidth, VXLocalizedString("Symbol attributes"));
    symbolAttributes_ = static_cast<VXCharacterAttributesButton*>(content->addSubview(
        std::make_unique<VXCharacterAttributesButton>(placed(ControlsX, rowY(7), ControlsWidth, 24))));
    symbolAttributes_->setAccessibleName(VXLocalizedString("Symbol attributes"));
    symbolAttributes_->setAction([this](VXAttributesButton&) { symbolCharacterAttributesAction(); });
    // addButton takes a plain x instead of a frame, so only the mirrored x is taken from placed().
    replicate_ = addButton(content, placed(ControlsX, rowY(9), ControlsWidth, 24).origin.x, rowY(9), ControlsWidth,
                           VXLocalizedString("Copy to All Levels"), false, [this] { replicateToAll(); });
    replicate_->setAccessibleName(VXLocalizedString("Copy to All Levels"));
    label(10, ControlsX, 110, VXLocalizedString("Display direction"));
    direction_ = static_cast<VXDirectionButton*>(
        content->addSubview(std::make_unique<VXDirectionButton>(placed(ControlsX + 120, rowY(10), 24, 22))));
    direction_->setButtonAppearance(1);
    direction_->setAccessibleName(VXLocalizedString("Display direction"));
    direction_->setAction([this](VXBlockBasedButton&) { paragraphDirectionAction(); });

    addBottomRow(content, {20, 55, 30, ListEditorWidth - 200, ListEditorWidth - 105});
    nameField_->setStringValue(working_->styleName());
    // Read before awakeFromNib, which lays the levels out straight away and asks
    // paragraphDirection() for this value. In the other order the first layout would ignore the
    // remembered direction.
    isRTL_ = pf::UserDefaults::standard()->boolForKey(VXListStylePreviewDirectionKey);
    levelsView_->awakeFromNib(this);
    showJumpButtonsForOwner();
    VXCentreWindowOnMainScreen(*window_);
}

void VXListStyleEditor::registerWithPalettes() { VXListPalette::sharedPalette().registerFrontListAttributesUIClient(this); }

void VXListStyleEditor::storeSampleSettings()
{
    // Remembers the preview direction under the key that loadWindow reads, so the next editor
    // window starts with it.
    pf::UserDefaults::standard()->setBoolForKey(isRTL_, VXListStylePreviewDirectionKey);
}

// ---- changes ----

int VXListStyleEditor::selectedLevelNumber() const { return levelsView_ ? int(levelsView_->selectedLevel()) + 1 : 1; }

VXParagraphDirection* VXListStyleEditor::paragraphDirection() { return VXParagraphDirection::paragraphDirectionWithIsRTL(isRTL_); }

// Runs `change` on the selected level's attributes and stores the result in the working copy.
// `change` is called before this returns, so callers may capture their locals by reference;
// returning null from it means no change.
void VXListStyleEditor::changeSelectedLevel(
    const std::function<pf::Ref<VXListLevelAttributes>(const VXListLevelAttributes&)>& change)
{
    // The control already shows what the person picked, so after the alert the adjustment puts the
    // held value back.
    if (styleBelongsToLockedSet()) {
        VXShowLockedStyleAlert();
        adjustToCurrentStyle();
        return;
    }
    const int level = selectedLevelNumber();
    VXListLevelAttributes* old = working_->listLevelAttributesForLevel(level);
    if (!old)
        return;
    pf::Ref<VXListLevelAttributes> changed = change(*old);
    // An equal result is not stored and does not count as a change, so picking the value a level
    // already has leaves madeChanges_ alone.
    if (changed && !changed->isEqual(old)) {
        working_->setListLevelAttributesForLevel(changed.get(), level);
        madeChanges_ = true;
    }
    // Runs for an unchanged level too: a position typed in another form but equal in value goes
    // back to the formatter's own writing.
    adjustToCurrentStyle();
}

void VXListStyleEditor::positionAction(PositionField which)
{
    pf::ui::TextField* field = positions_[int(which)];
    // Leaving a field without typing in it changes nothing.
    if (!field || field->stringValue() == shownPositions_[int(which)])
        return;
    QString refusal;
    const std::optional<double> typed = formatter_->pointsForTypedMeasure(field->stringValue().trimmed(), &refusal);
    // Text that reads as a number but is infinite or not a number is refused in the same way as
    // unreadable text.
    if (!typed || !std::isfinite(*typed)) {
        // Unreadable text changes nothing: the level's value comes back.
        pf::ui::Application::beep();
        adjustToCurrentLevel();
        return;
    }
    // The positions are kept in single precision.
    const double points = double(float(*typed));
    // Only the field that was edited gives a new value. For Indent, the margin and symbol
    // positions are passed on from the old attributes, along with the type, format and symbol
    // attributes.
    changeSelectedLevel([&](const VXListLevelAttributes& old) {
        return VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
            which == PositionField::Margin ? points : old.marginPosition(),
            which == PositionField::Indent ? points : old.indentPosition(),
            which == PositionField::Symbol ? points : old.symbolPosition(), old.symbolType(), old.symbolFormat(),
            old.symbolCharacterAttributes());
    });
}

void VXListStyleEditor::symbolTypeAction()
{
    // With no type chosen in the popup there is nothing to store, and the level keeps its own.
    VXNumericNotationType* type = symbolType_->numbericNotationType();
    if (!type)
        return;
    changeSelectedLevel([&](const VXListLevelAttributes& old) {
        return VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
            old.marginPosition(), old.indentPosition(), old.symbolPosition(), type->value(), old.symbolFormat(),
            old.symbolCharacterAttributes());
    });
}

void VXListStyleEditor::symbolFormatAction()
{
    VXListSymbolFormatType* format = symbolFormat_->listSymbolFormatType();
    if (!format)
        return;
    changeSelectedLevel([&](const VXListLevelAttributes& old) {
        return VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
            old.marginPosition(), old.indentPosition(), old.symbolPosition(), old.symbolType(), format->value(),
            old.symbolCharacterAttributes());
    });
}

void VXListStyleEditor::symbolCharacterAttributesAction()
{
    // Taken from the button before changeSelectedLevel runs, because its final adjustment sets the
    // button's attributes again.
    const pf::Ref<pf::Dictionary> attributes = symbolAttributes_->attributes();
    changeSelectedLevel([&](const VXListLevelAttributes& old) {
        return old.listLevelAttributesWithSymbolCharacterAttributes(attributes.get());
    });
}

void VXListStyleEditor::replicateToAll()
{
    // A value being typed counts.
    window_->contentView()->makeFirstResponder();
    const int n = selectedLevelNumber();
    // Must be read after the focus has moved: that ends the typing, and positionAction may then
    // replace this level's attributes with new ones.
    pf::Ref<VXListLevelAttributes> source(working_->listLevelAttributesForLevel(n));
    if (!source)
        return;
    // Save stays off for a locked set all the same.
    for (int level = 1; level <= int(VXListAttributesEditorView::LevelCount); ++level) {
        VXListLevelAttributes* old = working_->listLevelAttributesForLevel(level);
        if (level == n || !old)
            continue;
        // Positions and symbol attributes come from the selected level, while the numbering type
        // and format stay those of the level written to. Copying from level 2 gives level 5 the
        // margin of level 2 but leaves its own kind of numbering.
        working_->setListLevelAttributesForLevel(
            VXListLevelAttributes::initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
                source->marginPosition(), source->indentPosition(), source->symbolPosition(), old->symbolType(),
                old->symbolFormat(), source->symbolCharacterAttributes())
                .get(),
            level);
    }
    madeChanges_ = true;
    adjustToCurrentStyle();
}

void VXListStyleEditor::paragraphDirectionAction()
{
    // No direction on the button counts as left to right. madeChanges_ is not touched, since the
    // direction belongs to the preview and not to the style.
    isRTL_ = direction_->direction() && direction_->direction()->isRTL();
    adjustToCurrentStyle();
}

void VXListStyleEditor::measureUnitsChanged()
{
    if (!window_)
        return;
    // Ends any typing while the old formatter is still in place. A 2 typed under the old unit is
    // thus read in that unit; with the formatter replaced first it would be read in the new one.
    window_->contentView()->makeFirstResponder();
    formatter_ = VXMeasureUnitFormatter::create();
    // A value the new unit writes the same would not redraw; this one never is.
    for (pf::ui::TextField* field : positions_)
        field->setStringValue(QStringLiteral("55555"));
    adjustToCurrentStyle();
}

// ---- the list palette ----

pf::Ref<VXListLevelAttributes> VXListStyleEditor::getCurrentListLevelAttributesAndStartAtIndexIsRTL(int64_t* startAt,
                                                                                                  bool* isRTL) const
{
    // Both results are optional, and null skips them. The start is given as 0, as the sample
    // levels continue no earlier list.
    if (startAt)
        *startAt = 0;
    if (isRTL)
        *isRTL = isRTL_;
    return pf::Ref<VXListLevelAttributes>(working_->listLevelAttributesForLevel(selectedLevelNumber()));
}

void VXListStyleEditor::setCurrentListLevelOverride(VXListLevelAttributesOverride* levelOverride)
{
    if (!levelOverride)
        return;
    const int level = selectedLevelNumber();
    // The override is resolved against the working copy, so it builds on edits not yet saved.
    // Going through changeSelectedLevel gives palette changes the same locked-set alert and
    // equality test as the window's own controls.
    changeSelectedLevel([&](const VXListLevelAttributes&) {
        return levelOverride->resolveListLevelAttributesWithStyleListLevel(working_.get(), level);
    });
}

void VXListStyleEditor::incrementListLevel()
{
    // Does nothing until the window is loaded. At level nine the view refuses the step, and at
    // level one the step of decrementListLevel.
    if (levelsView_)
        levelsView_->incrementListLevel();
}

void VXListStyleEditor::decrementListLevel()
{
    if (levelsView_)
        levelsView_->decrementListLevel();
}

// ---- showing ----

void VXListStyleEditor::showPosition(pf::ui::TextField* field, double points)
{
    // The text is remembered as well as shown, because positionAction compares against it. If the
    // formatter writes fewer digits than the value has, leaving the field untouched would
    // otherwise read the shorter number back and alter the level.
    const QString text = formatter_->stringForObjectValue(VXFloat::floatWithNumber(points).get());
    field->setStringValue(text);
    for (int i = 0; i < 3; ++i)
        if (positions_[i] == field)
            shownPositions_[i] = text;
}

void VXListStyleEditor::adjustToCurrentLevel()
{
    if (!window_)
        return;
    const int n = selectedLevelNumber();
    // levelNames() starts at index 0, so level 3 takes the name at index 2.
    levelLabel_->setText(VXLocalizedString("Selected: %1").arg(VXListAttributesEditorView::levelNames()[n - 1]));
    VXListLevelAttributes* level = working_->listLevelAttributesForLevel(n);
    if (level) {
        showPosition(positions_[int(PositionField::Margin)], level->marginPosition());
        showPosition(positions_[int(PositionField::Indent)], level->indentPosition());
        showPosition(positions_[int(PositionField::Symbol)], level->symbolPosition());
        symbolType_->setNumbericNotationType(VXNumericNotationType::numericNotationTypeWithValue(level->symbolType()));
        symbolFormat_->setListSymbolFormatType(VXListSymbolFormatType::listSymbolFormatTypeWithValue(level->symbolFormat()));
        symbolAttributes_->setStyleEnvironment(environment_.get());
        symbolAttributes_->setAttributes(level->symbolCharacterAttributes());
    }
    // Told last, and also when the level has no attributes, so the palette follows every change of
    // level or value shown here.
    VXListPalette::sharedPalette().adjustForListAttributesUIClient(this);
}

void VXListStyleEditor::adjustToCurrentStyle()
{
    if (!window_)
        return;
    window_->setTitle(VXLocalizedString("List Style: %1").arg(working_->styleName()));
    // A name field the person has emptied is left empty; filling it here would bring the old name
    // back in the middle of retyping, at the next change of any control.
    if (nameField_->stringValue() != working_->styleName() && !nameField_->stringValue().isEmpty())
        nameField_->setStringValue(working_->styleName());
    // The whole stack is laid out again even for a change to one level, since refresh() has no
    // smaller step. It also picks up a new working copy or direction, which the view asks for
    // afresh each time.
    levelsView_->refresh();
    adjustToCurrentLevel();
    direction_->setDirection(VXParagraphDirection::paragraphDirectionWithIsRTL(isRTL_));
    adjustBottomRow();
}
