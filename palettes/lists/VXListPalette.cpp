/*
 * Edits the list level at the selection of one front client at a time. adjust reads the level from
 * that client and writes it into the controls; ending an edit or choosing a menu item runs an
 * action, which sends the new value back to the client. The values shown in the fields are also
 * recorded, so that an action can tell typed text from text the palette wrote itself. The controls
 * exist only after the first call of paletteSurface, and until then adjust does nothing.
 */
#include "palettes/lists/VXListPalette.h"

#include "controls/formatters/VXMeasureRefusal.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/values/VXFloat.h"
#include "controls/buttons/VXSquareButton.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/views/VXLabelView.h"
#include "palettes/framework/VXTPaletteHeap.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/TextField.h"

#include <functional>

namespace {

constexpr double lspRowHeight = 22;
constexpr double lspRowStep = 30;
constexpr double lspInset = 8;

// Rows counted from the top of the surface, whose coordinates grow upwards.
pf::Rect lspRowRect(double row, double x, double width)
{
    // Row 2 starts 8 + 2 * 30 = 68 below the top, so its frame's origin lies 68 + 22 = 90 below
    // it.
    const double top = lspInset + row * lspRowStep;
    return pf::makeRect(x, VXTPaletteHeap::SurfaceHeight - top - lspRowHeight, width, lspRowHeight);
}

// The number a text starts with, as an integer; none when it starts with none.
std::optional<int64_t> lspTypedInteger(const QString& text)
{
    // The whole trimmed text has to read as a number: "7" gives 7, "3.9" fails as an integer,
    // reads as a double and is cut to 3, and "7 items" gives none.
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (ok)
        return value;
    const double number = text.trimmed().toDouble(&ok);
    // The bounds keep the cast inside int64_t, where a larger double would be undefined behaviour.
    // Infinity and not-a-number fail the comparison and give none.
    if (ok && number >= -9.2e18 && number <= 9.2e18)
        return int64_t(number);
    return std::nullopt;
}

} // namespace

VXListPalette& VXListPalette::sharedPalette()
{
    static VXListPalette* palette = new VXListPalette;
    return *palette;
}

VXListPalette::VXListPalette()
{
    formatter_ = VXMeasureUnitFormatter::create();
    // The observer captures this palette, so the destructor has to remove it before the object
    // goes.
    unitsObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXMeasureUnitsChangedNotification, nullptr, [this](const pf::Notification&) { measureUnitsChanged(); });
}

VXListPalette::~VXListPalette()
{
    pf::NotificationCenter::defaultCenter().removeObserver(unitsObserver_);
    // A surface lent to a palette's heap is the heap's to remove; ours stays ours.
    if (surface_ && surface_->superview())
        surface_->removeFromSuperview().release();
}

// ---- the front client ----

void VXListPalette::registerFrontListAttributesUIClient(VXListAttributesUIClient* client)
{
    // Registering the front client again reads nothing; a client whose selection has changed calls
    // adjustForListAttributesUIClient instead.
    if (client == frontClient_)
        return;
    frontClient_ = client;
    adjust();
}

void VXListPalette::resignFrontListAttributesUIClient(VXListAttributesUIClient* client)
{
    // Only the client in front can resign. When B registers before A resigns, A's late call finds
    // B in front and leaves it there.
    if (!client || client != frontClient_)
        return;
    frontClient_ = nullptr;
    adjust();
}

void VXListPalette::adjustForListAttributesUIClient(VXListAttributesUIClient* client)
{
    if (client && client == frontClient_)
        adjust();
}

void VXListPalette::setPaletteEnabled(bool enabled)
{
    if (enabled == paletteEnabled_)
        return;
    paletteEnabled_ = enabled;
    adjust();
}

// ---- the surface ----

pf::ui::View* VXListPalette::paletteSurface()
{
    // Building comes first because adjust returns at once while surface_ is null. The fresh
    // controls would otherwise stay empty until the next change.
    if (!surface_) {
        buildSurface();
        adjust();
    }
    return surface_;
}

pf::ui::TextField* VXListPalette::positionField(PositionField field)
{
    paletteSurface();
    return positions_[int(field)];
}

void VXListPalette::buildSurface()
{
    keptSurface_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, VXTPaletteHeap::SurfaceWidth, VXTPaletteHeap::SurfaceHeight));
    // surface_ is the plain pointer the other methods test and use; keptSurface_ goes on owning
    // the same view. That is why the destructor releases the pointer it gets from
    // removeFromSuperview: deleting it there would delete the view twice.
    surface_ = keptSurface_.get();
    auto label = [this](double row, double x, double width, const char* text) {
        surface_->addSubview(std::make_unique<VXLabelView>(lspRowRect(row, x, width), VXLocalizedString(text), 11, false));
    };
    auto field = [this](double row, double x, double width, std::function<void()> action) {
        // addSubview takes the new view over, and the cast only goes back to the type made in this
        // statement.
        auto* made = static_cast<pf::ui::TextField*>(
            surface_->addSubview(std::make_unique<pf::ui::TextField>(lspRowRect(row, x, width))));
        // Return ends the editing too: one signal, so one step per entry.
        made->didEndEditing = action;
        return made;
    };
    auto levelButton = [this](double x, const char* tip, const char* image, std::function<void()> action) {
        auto* made = static_cast<VXSquareButton*>(
            surface_->addSubview(std::make_unique<VXSquareButton>(lspRowRect(0, x, lspRowHeight))));
        made->setImageBaseName(QString::fromLatin1(image));
        made->setDirectionEnabled(true);
        made->setToolTip(VXLocalizedString(tip));
        made->setAction([action](VXBlockBasedButton&) { action(); });
        return made;
    };

    label(0, lspInset, 50, "Level");
    levelLeft_ = levelButton(60, "Decrease", "list_level_left", [this] { levelLeftAction(); });
    levelRight_ = levelButton(86, "Increase", "list_level_right", [this] { levelRightAction(); });
    levelReset_ = levelButton(112, "Reset", "list_level_reset", [this] { levelResetAction(); });

    label(1, lspInset, 70, "Margin");
    label(1, 83, 70, "Indent");
    label(1, 158, 70, "Symbol");
    // The enumerator's value is the index into positions_, so a further position needs a longer
    // array as well as a field here.
    positions_[int(PositionField::Margin)] = field(2, lspInset, 70, [this] { positionAction(PositionField::Margin); });
    positions_[int(PositionField::Indent)] = field(2, 83, 70, [this] { positionAction(PositionField::Indent); });
    positions_[int(PositionField::Symbol)] = field(2, 158, 70, [this] { positionAction(PositionField::Symbol); });

    label(3, lspInset, 70, "Numbering");
    // A level is numbered or bulleted: the menu lists every notation and bullet.
    symbolType_ = static_cast<VXNumericNotationTypePopup*>(
        surface_->addSubview(std::make_unique<VXNumericNotationTypePopupFull>(lspRowRect(3, 83, 145))));
    symbolType_->action = [this](pf::ui::PopUpButton&) { symbolTypeAction(); };
    label(4, lspInset, 70, "Format");
    symbolFormat_ = static_cast<VXListSymbolFormatTypePopup*>(
        surface_->addSubview(std::make_unique<VXListSymbolFormatTypePopup>(lspRowRect(4, 83, 145))));
    symbolFormat_->action = [this](pf::ui::PopUpButton&) { symbolFormatAction(); };

    label(5, lspInset, 70, "Start at");
    startAt_ = field(5, 83, 70, [this] { startAtAction(); });
}

// ---- showing ----

void VXListPalette::adjust() { adjustForClient(frontClient_); }

void VXListPalette::adjustForClient(VXListAttributesUIClient* client)
{
    if (!surface_)
        return;
    // The direction is left as it was here, since there is no paragraph to take it from; the
    // buttons keep their last tooltips.
    if (!client || !paletteEnabled_) {
        levelRight_->setEnabled(false);
        levelLeft_->setEnabled(false);
        levelReset_->setEnabled(false);
        setLevelControlsEnabled(false);
        startAt_->setEditable(false);
        showNeutralValues();
        return;
    }

    const bool styleEditor = client->isStyleEditorWindow();
    // These values stand if the client sets neither: a list that starts at 1, left to right.
    int64_t startAt = 1;
    bool rtl = false;
    pf::Ref<VXListLevelAttributes> level = client->getCurrentListLevelAttributesAndStartAtIndexIsRTL(&startAt, &rtl);
    adjustToDirection(rtl);
    // Both buttons are on whenever there is a client, even when the selection has no list level;
    // the rest of the controls need a level.
    levelRight_->setEnabled(true);
    levelLeft_->setEnabled(true);
    // A style editor's levels are all shown at once: there is no paragraph
    // whose level could go back to the first.
    levelReset_->setEnabled(!styleEditor);
    if (!level) {
        setLevelControlsEnabled(false);
        startAt_->setEditable(false);
        showNeutralValues();
        return;
    }
    setLevelControlsEnabled(true);
    // A style's levels belong to every list that uses it: it has no start of its own.
    startAt_->setEditable(!styleEditor);
    showPosition(positions_[int(PositionField::Margin)], level->marginPosition());
    showPosition(positions_[int(PositionField::Indent)], level->indentPosition());
    showPosition(positions_[int(PositionField::Symbol)], level->symbolPosition());
    symbolType_->setNumbericNotationType(VXNumericNotationType::numericNotationTypeWithValue(level->symbolType()));
    symbolFormat_->setListSymbolFormatType(VXListSymbolFormatType::listSymbolFormatTypeWithValue(level->symbolFormat()));
    showText(startAt_, QString::number(styleEditor ? 1 : startAt));
}

void VXListPalette::setLevelControlsEnabled(bool enabled)
{
    for (pf::ui::TextField* field : positions_)
        field->setEditable(enabled);
    symbolType_->setEnabled(enabled);
    symbolFormat_->setEnabled(enabled);
}

void VXListPalette::showNeutralValues()
{
    // Zero goes through the formatter like any other position, so it is written in the user's
    // unit. Neutral texts are recorded too, and leaving such a field later does not count as an
    // edit.
    for (pf::ui::TextField* field : positions_)
        showPosition(field, 0);
    symbolType_->setNumbericNotationType(VXNumericNotationType::numericNotationTypeWithValue(0));
    symbolFormat_->setListSymbolFormatType(VXListSymbolFormatType::listSymbolFormatTypeWithValue(0));
    showText(startAt_, QStringLiteral("1"));
}

void VXListPalette::showPosition(pf::ui::TextField* field, double points)
{
    // The number made here lives until the end of the statement, which covers the formatter's use
    // of it.
    showText(field, formatter_->stringForObjectValue(VXFloat::floatWithNumber(points).get()));
}

void VXListPalette::showText(pf::ui::TextField* field, const QString& text)
{
    // The field and the record must change together. A text set in the field alone would look
    // typed, and the next end of editing would send it to the client.
    field->setStringValue(text);
    shownText_[field] = text;
}

bool VXListPalette::isUnchanged(const pf::ui::TextField* field) const
{
    // Texts are compared, not values: "01" typed over "1" counts as an edit, while "1" typed over
    // "1" does not. A field the palette has never written to counts as changed.
    const auto it = shownText_.find(field);
    return it != shownText_.end() && it->second == field->stringValue();
}

void VXListPalette::adjustToDirection(bool rtl)
{
    // The buttons are built for left to right, which matches the initial isRTL_, so there is work
    // to do only when the direction changes.
    if (rtl == isRTL_)
        return;
    isRTL_ = rtl;
    if (!surface_)
        return;
    for (VXSquareButton* button : {levelRight_, levelLeft_, levelReset_})
        button->setIsRTL(rtl);
    // The button that points into the text moves the paragraph in.
    levelRight_->setToolTip(VXLocalizedString(rtl ? "Decrease" : "Increase"));
    levelLeft_->setToolTip(VXLocalizedString(rtl ? "Increase" : "Decrease"));
}

void VXListPalette::measureUnitsChanged()
{
    if (!surface_)
        return;
    // A value the new unit writes the same would not redraw; this one never is.
    for (pf::ui::TextField* field : positions_)
        field->setStringValue(QStringLiteral("55555"));
    // Each path through adjust writes all three positions again, so the placeholder never stays in
    // a field. Text still being typed is replaced as well.
    adjust();
}

// ---- the actions ----

void VXListPalette::levelRightAction()
{
    if (!frontClient_)
        return;
    // The button stays on its side and its meaning turns with the paragraph. This test has to
    // agree with the tooltips set in adjustToDirection.
    if (isRTL_)
        frontClient_->decrementListLevel();
    else
        frontClient_->incrementListLevel();
}

void VXListPalette::levelLeftAction()
{
    if (!frontClient_)
        return;
    if (isRTL_)
        frontClient_->incrementListLevel();
    else
        frontClient_->decrementListLevel();
}

void VXListPalette::levelResetAction()
{
    // The same conditions that turn the button off are tested again, because the action is public
    // and can be called without the button.
    if (frontClient_ && paletteEnabled_ && !frontClient_->isStyleEditorWindow())
        frontClient_->resetListLevelToLevelZero();
}

std::optional<double> VXListPalette::typedPosition(pf::ui::TextField* field) const
{
    // The strict check runs before the formatter reads the text, and a reason that is not empty
    // ends the attempt. Either refusal is shown at the field here, so the caller only has to
    // restore the value.
    if (const QString why = VXStrictMeasureRefusal(*formatter_, field->stringValue()); !why.isEmpty()) {
        VXRefuseTypedMeasure(*field, why);
        return std::nullopt;
    }
    pf::Ref<pf::Object> value;
    QString error;
    // A reading that succeeds but leaves no object is refused like a failed one, which keeps the
    // code below from using null.
    if (!formatter_->getObjectValueForStringErrorDescription(&value, field->stringValue(), &error) || !value) {
        VXRefuseTypedMeasure(*field, VXMeasureReadingRefusal(*formatter_, field->stringValue()));
        return std::nullopt;
    }
    if (auto* number = pf::as<VXFloat>(value.get()))
        return number->number();
    return pf::doubleValue(value.get(), 0);
}

void VXListPalette::positionAction(PositionField which)
{
    // Leaving a field without typing in it changes nothing.
    if (!frontClient_ || !paletteEnabled_ || isUnchanged(positions_[int(which)]))
        return;
    const std::optional<double> points = typedPosition(positions_[int(which)]);
    if (!points) {
        // Unreadable text changes nothing: the level's value comes back.
        adjust();
        return;
    }
    // Starting from the empty override keeps the level's other values out of the change. Built on
    // the current level, a new margin would also send the indent, the symbol and the rest.
    VXListLevelAttributesOverride* empty = VXListLevelAttributesOverride::emptyOverride();
    switch (which) {
    case PositionField::Margin: sendOverride(empty->listLevelAttributesOverrideByAddingMarginPosition(*points)); break;
    case PositionField::Indent: sendOverride(empty->listLevelAttributesOverrideByAddingIndentPosition(*points)); break;
    case PositionField::Symbol: sendOverride(empty->listLevelAttributesOverrideByAddingSymbolPosition(*points)); break;
    }
}

void VXListPalette::symbolTypeAction()
{
    // The popup may have no notation to give; then nothing is sent.
    VXNumericNotationType* type = symbolType_->numbericNotationType();
    if (frontClient_ && paletteEnabled_ && type)
        sendOverride(VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingSymbolType(type->value()));
}

void VXListPalette::symbolFormatAction()
{
    VXListSymbolFormatType* format = symbolFormat_->listSymbolFormatType();
    if (frontClient_ && paletteEnabled_ && format)
        sendOverride(
            VXListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingSymbolFormat(format->value()));
}

void VXListPalette::startAtAction()
{
    // A style's level has no start of its own, so the action stops here even if the field is
    // reached in a style editor.
    if (!frontClient_ || !paletteEnabled_ || frontClient_->isStyleEditorWindow() || isUnchanged(startAt_))
        return;
    const std::optional<int64_t> start = lspTypedInteger(startAt_->stringValue());
    if (!start) {
        adjust();
        return;
    }
    frontClient_->setCurrentListStartAtIndex(*start);
}

void VXListPalette::sendOverride(const pf::Ref<VXListLevelAttributesOverride>& levelOverride)
{
    // The client is not tested here: the three actions that call this have already done so, and a
    // new caller must too. The controls are not redrawn either; they follow at the next adjust.
    if (levelOverride)
        frontClient_->setCurrentListLevelOverride(levelOverride.get());
}
