/*
 * Builds the paragraph inspector's controls and carries values both ways between them and a
 * client, the target editor. adjust() reads the client's attributes, resolves them through the
 * paragraph's style and rewrites the controls; an action reads its control, limits the value where
 * needed and hands a whole attribute to send(). The paragraph's values stay with the client and
 * are read again whenever they are needed. What is kept here is the enabled state and the text
 * last shown in each field, by which typedMeasure() tells typing from a mere loss of focus. The
 * controls are made at the first call of surface().
 */
#include "palettes/paragraph/VXParagraphAttributesUIController.h"

#include "controls/formatters/VXMeasureRefusal.h"

#include "palettes/paragraph/VXHyphenationDictionaryPopup.h"
#include "palettes/paragraph/VXLineSpacingMethodPopup.h"
#include "palettes/character/VXCharacterStylePopups.h"
#include "controls/views/VXParagraphStepper.h"

#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/tabs/VXMutableTabGroup.h"
#include "attributes/tabs/VXTabGroup.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/styles/VXStyleContext.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXOptional.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXDirectionButton.h"
#include "controls/buttons/VXParagraphAlignmentButton.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/views/VXLabelView.h"
#include "palettes/framework/VXTPaletteHeap.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"

#include <algorithm>

namespace {

// The most space a paragraph takes before or after it, typed or stepped.
constexpr double MostParagraphSpace = 500;

// A number stored as a VXFloat or a plain number; `otherwise` for anything else.
double insppNumberOf(const pf::Object* object, double otherwise)
{
    if (auto* value = pf::as<VXFloat>(object))
        return value->number();
    return pf::doubleValue(object, otherwise);
}

// On is a value other than 0, whether it comes as a VXBool or as a plain integer; an object that
// is neither counts as off.
bool insppIsOn(const pf::Object* object)
{
    if (auto* value = pf::as<VXBool>(object))
        return value->value() != 0;
    return pf::integerValue(object, 0) != 0;
}

// 0 stands for a missing value as well as for the enum's own 0, and callers cannot tell the two
// apart: a paragraph without an alignment shows as alignment 0.
int32_t insppEnumValue(const pf::Object* object)
{
    auto* value = dynamic_cast<const VXEnum*>(object);
    return value ? value->value() : 0;
}

// Sixteen rows fill the surface's height.
constexpr double insppRowHeight = 20;
// A step is the row height of 20 and a gap of 2. Row 15, the last one, starts at 4 + 15 * 22 = 334
// from the top and ends at 354.
constexpr double insppRowStep = 22;
constexpr double insppInset = 4;

// Rows counted from the top of the surface, whose coordinates grow upwards.
pf::Rect insppRowRect(double row, double x, double width)
{
    // Row 2 begins 4 + 2 * 22 = 48 below the surface's upper edge; since a rect's origin is its
    // lower edge here, its y is SurfaceHeight - 68.
    const double top = insppInset + row * insppRowStep;
    return pf::makeRect(x, VXTPaletteHeap::SurfaceHeight - top - insppRowHeight, width, insppRowHeight);
}

} // namespace

// Makes only the formatters and the observer; the controls wait for surface(). measureFormatter_
// serves the margin, tab position and space fields, pointsFormatter_ the line spacing and the
// hyphenation zone.
VXParagraphAttributesUIController::VXParagraphAttributesUIController()
{
    measureFormatter_ = VXMeasureUnitFormatter::create();
    pointsFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(
        0, true, false, 3, false);
    // The block holds a bare `this`, so the destructor has to take the observer away again. A
    // change of units that comes before the controls exist is ignored by measureUnitsChanged().
    unitsObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXMeasureUnitsChangedNotification, nullptr, [this](const pf::Notification&) { measureUnitsChanged(); });
}

// The observer goes first, as its block points at this controller. The pointer returned by
// removeFromSuperview() is released so that it does not delete the view: keptSurface_ owns it, and
// a second owner would delete it twice.
VXParagraphAttributesUIController::~VXParagraphAttributesUIController()
{
    pf::NotificationCenter::defaultCenter().removeObserver(unitsObserver_);
    // A surface lent to a palette's heap is the heap's to remove; ours stays ours.
    if (surface_ && surface_->superview())
        surface_->removeFromSuperview().release();
}

// surface_ is set by buildSurface() before adjust() runs, which would return at once without it.
// Later calls hand back the same view and do not refresh it.
pf::ui::View* VXParagraphAttributesUIController::surface()
{
    // The controls are made when first shown, and show the client at once.
    if (!surface_) {
        buildSurface();
        adjust();
    }
    return surface_;
}

// Makes rows 0 to 15 from the top down and wires each control to its action as it is made. The
// surface owns the controls as its subviews; the members are bare pointers to them and last only
// as long as the surface does. The paragraph's values are not shown yet: that is left to the
// adjust() which follows in surface().
void VXParagraphAttributesUIController::buildSurface()
{
    keptSurface_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, VXTPaletteHeap::SurfaceWidth, VXTPaletteHeap::SurfaceHeight));
    surface_ = keptSurface_.get();
    auto label = [this](double row, double x, double width, const char* text) {
        surface_->addSubview(std::make_unique<VXLabelView>(insppRowRect(row, x, width), VXLocalizedString(text), 11, false));
    };
    // The inspector's text fields are all made through this block, which also gives each its entry
    // in shownText_. A field without an entry would never count as unchanged, and merely leaving
    // it would send its text.
    auto field = [this](double row, double x, double width, std::function<void()> action) {
        auto* made = static_cast<pf::ui::TextField*>(
            surface_->addSubview(std::make_unique<pf::ui::TextField>(insppRowRect(row, x, width))));
        // Return ends the editing as well: the value is sent once, when the
        // editing ends, so that it makes one step of the editor's undo.
        made->didEndEditing = action;
        shownText_[made] = QString();
        return made;
    };
    auto checkbox = [this](double row, double x, double width, const char* title, std::function<void()> action) {
        auto* made = static_cast<VXCheckboxButton*>(surface_->addSubview(
            std::make_unique<VXCheckboxButton>(insppRowRect(row, x, width), VXLocalizedString(title))));
        made->setAction([action](VXBlockBasedButton&) { action(); });
        return made;
    };

    direction_ = static_cast<VXDirectionButton*>(
        surface_->addSubview(std::make_unique<VXDirectionButton>(insppRowRect(0, insppInset, 30))));
    direction_->setAction([this](VXBlockBasedButton&) { alignDirectionAction(); });
    alignment_ = static_cast<VXParagraphAlignmentButton*>(surface_->addSubview(std::make_unique<VXParagraphAlignmentButton>(
        insppRowRect(0, 46, VXParagraphAlignmentButton::Width))));
    alignment_->setAction([this](VXParagraphAlignmentButton&) { alignAlignAction(); });

    label(1, insppInset, 70, "Start");
    label(1, 83, 70, "End");
    label(1, 158, 70, "Indent");
    marginStart_ = field(2, insppInset, 70, [this] { marginAction(MarginField::Start); });
    marginEnd_ = field(2, 83, 70, [this] { marginAction(MarginField::End); });
    marginIndent_ = field(2, 158, 70, [this] { marginAction(MarginField::Indent); });

    // The tab stop selected on the ruler.
    label(3, insppInset, 30, "Tab");
    tabPosition_ = field(3, 38, 62, [this] { marginTabPositionAction(); });
    tabLeader_ = static_cast<VXTabLeadertTypePopup*>(
        surface_->addSubview(std::make_unique<VXTabLeadertTypePopup>(insppRowRect(3, 104, 86))));
    tabLeader_->action = [this](pf::ui::PopUpButton&) { marginTabLeaderTypeAction(); };
    tabAlignmentCharacter_ = field(3, 194, 34, [this] { marginTabAlignmentCharacterAction(); });

    // Starts with the range of the space before and after, 0 to 500 in steps of 1. The compression
    // stepper gets its own range below, the line spacing stepper in adjustLineSpacingToValue().
    auto stepper = [this](double row, double x, std::function<void()> action) {
        auto* made = static_cast<VXParagraphStepper*>(
            surface_->addSubview(std::make_unique<VXParagraphStepper>(insppRowRect(row, x, VXParagraphStepper::Width))));
        made->setMinimumMaximumIncrement(0, MostParagraphSpace, 1);
        made->action = action;
        return made;
    };
    label(4, insppInset, 90, "Line Spacing");
    lineMethod_ = static_cast<VXLineSpacingMethodPopup*>(
        surface_->addSubview(std::make_unique<VXLineSpacingMethodPopup>(insppRowRect(4, 98, 70))));
    lineMethod_->action = [this](pf::ui::PopUpButton&) { spaceLineMethodAction(); };
    lineNumber_ = field(4, 173, 42, [this] { spaceLineNumberAction(); });
    // Its range follows the method (lines or points).
    lineNumberStepper_ = stepper(4, 215, [this] { spaceLineNumberStepperAction(); });

    label(5, insppInset, 50, "Before");
    spaceAbove_ = field(5, 58, 42, [this] { spaceAboveNumberAction(); });
    spaceAboveStepper_ = stepper(5, 101, [this] { spaceAboveStepperAction(); });
    label(5, 120, 50, "After");
    spaceBelow_ = field(5, 170, 44, [this] { spaceBelowNumberAction(); });
    spaceBelowStepper_ = stepper(5, 215, [this] { spaceBelowStepperAction(); });
    spaceAboveTop_ = checkbox(6, insppInset, 220, "Space before at top of column", [this] { spaceAboveAtColumnTopAction(); });

    label(7, insppInset, 160, "Whitespace compression %");
    compression_ = field(7, 173, 42, [this] { whitespaceCompressionAction(); });
    compressionStepper_ = stepper(7, 215, [this] { whitespaceCompressionStepperAction(); });
    compressionStepper_->setMinimumMaximumIncrement(0, 100, 1);

    label(8, insppInset, 90, "Character style");
    associatedStyle_ = static_cast<VXCharacterStylePopup*>(
        surface_->addSubview(std::make_unique<VXCharacterStylePopup>(insppRowRect(8, 98, 130))));
    associatedStyle_->setShowsNoneItemItemString(true, QString());
    associatedStyle_->action = [this](pf::ui::PopUpButton&) { associatedCharacterStyleAction(); };
    label(9, insppInset, 90, "Next style");
    nextStyle_ = static_cast<pf::ui::PopUpButton*>(
        surface_->addSubview(std::make_unique<pf::ui::PopUpButton>(insppRowRect(9, 98, 130))));
    nextStyle_->action = [this](pf::ui::PopUpButton&) { nextParagraphStyleAction(); };

    keepTogether_ = checkbox(10, insppInset, 110, "Keep lines", [this] { keepLinesTogetherAction(); });
    keepType_ = static_cast<pf::ui::PopUpButton*>(
        surface_->addSubview(std::make_unique<pf::ui::PopUpButton>(insppRowRect(10, 118, 110))));
    // The order of the two items carries their meaning: adjust() selects index 1 for the type
    // value 1 and index 0 otherwise, and keepLinesTogetherTypeAction() turns the index back into
    // the value. An item put before them would shift both.
    keepType_->removeAllItems();
    keepType_->menu().addItemWithTitle(VXLocalizedString("Keep entire paragraph together"));
    keepType_->menu().addItemWithTitle(VXLocalizedString("Separate Start and End"));
    keepType_->selectItemAtIndex(0);
    keepType_->action = [this](pf::ui::PopUpButton&) { keepLinesTogetherTypeAction(); };

    // Fields are stored under the enum's number, so the numbers of CountField have to fit counts_.
    // `which` is captured by value because the action outlives this call, while `field` is needed
    // only during it.
    auto count = [this, &field](CountField which, double row, double x, double width) {
        counts_[int(which)] = field(row, x, width, [this, which] { countFieldAction(which); });
    };
    label(11, insppInset, 40, "First");
    count(CountField::KeepFirstLines, 11, 45, 30);
    label(11, 80, 35, "Last");
    count(CountField::KeepLastLines, 11, 115, 30);
    label(11, 150, 45, "With");
    count(CountField::KeepNextLines, 11, 195, 33);

    hyphenOn_ = checkbox(12, insppInset, 100, "Hyphenate", [this] { hyphenOnAction(); });
    hyphenDictionary_ = static_cast<VXHyphenationDictionaryPopup*>(
        surface_->addSubview(std::make_unique<VXHyphenationDictionaryPopup>(insppRowRect(12, 118, 110))));
    hyphenDictionary_->action = [this](pf::ui::PopUpButton&) { hyphenDictionaryAction(); };
    hyphenCustomize_ = checkbox(13, insppInset, 220, "Custom limits", [this] { hyphenCustomizeOnAction(); });
    label(14, insppInset, 40, "Word");
    count(CountField::MinWordLength, 14, 45, 30);
    label(14, 80, 35, "Before");
    count(CountField::MinBeforeHyphen, 14, 115, 30);
    label(14, 150, 45, "After");
    count(CountField::MinAfterHyphen, 14, 195, 33);
    label(15, insppInset, 40, "Zone");
    hyphenZone_ = field(15, 45, 65, [this] { hyphenZoneAction(); });
    label(15, 118, 70, "Max in a row");
    count(CountField::HyphenationLimit, 15, 195, 33);

    // The names screen readers read, as the labels beside them say.
    const auto name = [](auto* control, const char* text) { control->setAccessibleName(VXLocalizedString(text)); };
    name(direction_, "Paragraph Direction");
    name(alignment_, "Alignment");
    name(marginStart_, "Start margin");
    name(marginEnd_, "End margin");
    name(marginIndent_, "Indent");
    name(tabPosition_, "Tab position");
    name(tabLeader_, "Tab leader");
    name(tabAlignmentCharacter_, "Tab alignment character");
    name(lineMethod_, "Line Spacing");
    name(lineNumber_, "Line spacing");
    name(lineNumberStepper_, "Line spacing stepper");
    name(spaceAbove_, "Space before");
    name(spaceAboveStepper_, "Space before stepper");
    name(spaceBelow_, "Space after");
    name(spaceBelowStepper_, "Space after stepper");
    name(compression_, "Whitespace compression %");
    name(compressionStepper_, "Whitespace compression stepper");
    name(associatedStyle_, "Character style");
    name(nextStyle_, "Next style");
    name(keepType_, "Keep lines as");
    name(hyphenDictionary_, "Hyphenation dictionary");
    name(hyphenZone_, "Hyphenation zone");
    // The index is the CountField number, the same as in counts_. A further count field needs a
    // name at its place here and a higher bound in the loop.
    const char* const countNames[] = {"First lines kept", "Last lines kept", "Lines kept with next",
                                      "Shortest hyphenated word", "Letters before hyphen", "Letters after hyphen",
                                      "Hyphens in a row"};
    for (int i = 0; i < 7; ++i)
        name(counts_[i], countNames[i]);
}

// Builds the surface if need be, so that a caller gets the field even before the inspector has
// been shown.
pf::ui::TextField* VXParagraphAttributesUIController::marginField(MarginField field)
{
    surface();
    switch (field) {
    case MarginField::Start: return marginStart_;
    case MarginField::End: return marginEnd_;
    case MarginField::Indent: return marginIndent_;
    }
    return nullptr;
}

pf::ui::TextField* VXParagraphAttributesUIController::countField(CountField field)
{
    surface();
    return counts_[int(field)];
}

// A field that setFieldEnabled() has not seen yet counts as disabled.
bool VXParagraphAttributesUIController::isFieldEnabled(const pf::ui::TextField* field) const
{
    const auto it = fieldsEnabled_.find(field);
    return it != fieldsEnabled_.end() && it->second;
}

// What is switched is editing. The state is noted beside it because isFieldEnabled() answers from
// the map and not from the field, so setEditable() must not be called past this method.
void VXParagraphAttributesUIController::setFieldEnabled(pf::ui::TextField* field, bool enabled)
{
    field->setEditable(enabled);
    fieldsEnabled_[field] = enabled;
}

// Repeating the present state does nothing. A change goes through adjust(), which joins enabled_
// with each control's own condition: the hyphenation zone, for example, needs both an enabled
// inspector and hyphenation turned on. Before the surface exists only the flag is kept.
void VXParagraphAttributesUIController::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    adjust();
}

// ---- reading the client ----

pf::Ref<pf::Dictionary> VXParagraphAttributesUIController::currentAttributes() const
{
    // Asked afresh at each call, so that a read after send() sees what the client made of the
    // change. When the result is null, for want of a client or of attributes, adjust() shows
    // default values with the controls disabled.
    return targetEditor_ ? targetEditor_->paragraphAttributes() : nullptr;
}

pf::Object* VXParagraphAttributesUIController::resolved(const QString& key) const
{
    pf::Ref<pf::Dictionary> attributes = currentAttributes();
    return attributes ? resolveParagraphAttribute(attributes.get(), key) : nullptr;
}

// The width in which margins and tab stops have to fit. A missing client, a missing accessor and a
// width of 0 all lead to FallbackFrameWidth, as happens with the attributes popover, whose
// accessor is null.
double VXParagraphAttributesUIController::frameWidth() const
{
    pf::Ref<VXTextFrameAccessor> accessor = targetEditor_ ? targetEditor_->getParagraphTextFrameAccessor() : nullptr;
    const double width = accessor ? accessor->textFrameSize().width : 0;
    return width > 0 ? width : FallbackFrameWidth;
}

// The one way out to the client. A null value is dropped, so a choice of "none" has to travel as
// an empty VXOptional to arrive at all. The controls are not refreshed here: that takes an
// adjust() from outside, such as the popover's adjustAttributesController().
void VXParagraphAttributesUIController::send(const QString& key, const pf::Ref<pf::Object>& value)
{
    if (targetEditor_ && value)
        targetEditor_->setCurrentParagraphAttribute(key, value);
}

// Reads a field in four steps, each of which can end without a value: the text is unchanged, the
// strict check refuses it, the formatter cannot read it, or the points lie outside `least` to
// `most`. The last three go through VXRefuseTypedMeasure(). In all four cases the callers run
// adjust(), which brings the old value back. With limits of 0 and 500, a typed 501 points is
// refused and not cut to 500.
std::optional<double> VXParagraphAttributesUIController::typedMeasure(pf::ui::TextField* field, double least, double most) const
{
    // Leaving a field without typing in it changes nothing: a refused value
    // shows the old one again, and the editing ending once more as the focus
    // leaves must not make that the paragraph's own.
    if (isUnchanged(field))
        return std::nullopt;
    if (const QString why = VXStrictMeasureRefusal(*measureFormatter_, field->stringValue()); !why.isEmpty()) {
        VXRefuseTypedMeasure(*field, why);
        return std::nullopt;
    }
    pf::Ref<pf::Object> value;
    QString error;
    if (!measureFormatter_->getObjectValueForStringErrorDescription(&value, field->stringValue(), &error) || !value) {
        VXRefuseTypedMeasure(*field, VXMeasureReadingRefusal(*measureFormatter_, field->stringValue()));
        return std::nullopt;
    }
    const double points = insppNumberOf(value.get(), 0);
    if (const QString outside = VXMeasureRangeRefusal(*measureFormatter_, points, least, most); !outside.isEmpty()) {
        VXRefuseTypedMeasure(*field, outside);
        return std::nullopt;
    }
    return points;
}

void VXParagraphAttributesUIController::showMeasure(pf::ui::TextField* field, double points, bool enabled)
{
    field->setStringValue(measureFormatter_->stringForObjectValue(VXFloat::floatWithNumber(points).get()));
    setFieldEnabled(field, enabled);
}

void VXParagraphAttributesUIController::showPoints(pf::ui::TextField* field, double points, bool enabled)
{
    field->setStringValue(pointsFormatter_->stringForObjectValue(VXFloat::floatWithNumber(points).get()));
    setFieldEnabled(field, enabled);
}

// ---- showing ----

void VXParagraphAttributesUIController::adjust()
{
    // Rewrites all the controls, whatever has changed, so it can be called at any time and
    // repeatedly; without a surface there is nothing to write to. For fields and pop-ups the value
    // goes in first and the mixed look after it, since showing the value would otherwise cover the
    // empty field or the missing choice.
    if (!surface_)
        return;
    // `p` keeps the dictionary alive for the whole pass, while value() hands out bare pointers
    // resolved from it. `f` below is the condition the controls share: there are attributes, and
    // the inspector is enabled.
    pf::Ref<pf::Dictionary> p = currentAttributes();
    const bool f = p && enabled_;
    auto value = [&](const QString& key) -> pf::Object* { return p ? resolveParagraphAttribute(p.get(), key) : nullptr; };
    // The further paragraphs of the selection: a value that differs among
    // them shows mixed (an empty field, no item chosen, a dash).
    const pf::Ref<pf::Array> others = p && targetEditor_ ? targetEditor_->otherSelectedParagraphsAttributes() : nullptr;
    // Compares the first paragraph's value with each further one and stops at the first
    // difference. Both sides are resolved through their styles, so a space of 6 set on one
    // paragraph and a 6 coming from another's style are not mixed. Without further paragraphs
    // nothing is mixed.
    auto mixedBy = [&](const QString& key, const std::function<bool(pf::Object*, pf::Object*)>& same) {
        if (!others)
            return false;
        pf::Object* first = value(key);
        for (size_t i = 0; i < others->count(); ++i) {
            auto* attributes = pf::as<pf::Dictionary>(others->objectAtIndex(i));
            if (attributes && !same(first, resolveParagraphAttribute(attributes, key)))
                return true;
        }
        return false;
    };
    auto mixed = [&](const QString& key) { return mixedBy(key, [](pf::Object* a, pf::Object* b) { return pf::isEqual(a, b); }); };
    // The three margins are stored as one object but shown apart, so each part is compared alone.
    // With start, end and indent of 10, 0, 0 and 10, 5, 0 only the end field is emptied. A
    // paragraph without margins counts with those of VXParagraphMargins::margins(), the same ones
    // the fields fall back on below.
    auto mixedMargin = [&](double (VXParagraphMargins::*part)() const) {
        return mixedBy(xml_margins, [part](pf::Object* a, pf::Object* b) {
            pf::Ref<VXParagraphMargins> x(pf::as<VXParagraphMargins>(a)), y(pf::as<VXParagraphMargins>(b));
            if (!x)
                x = VXParagraphMargins::margins();
            if (!y)
                y = VXParagraphMargins::margins();
            return ((*x).*part)() == ((*y).*part)();
        });
    };
    auto blankIf = [](bool blank, pf::ui::TextField* field) {
        if (blank)
            field->setStringValue(QString());
    };
    auto noItemIf = [](bool none, pf::ui::PopUpButton* popup) {
        if (none)
            popup->selectItemAtIndex(pf::ui::PopUpButton::NoSelection);
    };

    auto* direction = pf::as<VXParagraphDirection>(value(xml_direction));
    direction_->setEnabled(f);
    direction_->setDirection(direction ? direction : VXParagraphDirection::leftToRight());
    alignment_->setEnabled(f);
    alignment_->setParagraphDirection(insppEnumValue(direction));
    const int32_t alignmentValue = insppEnumValue(value(xml_alignment));
    // -1 stands for a mixed alignment. It is passed to the button alone: alignmentValue remains
    // the first paragraph's, because the compression controls further down are enabled by it.
    alignment_->setParagraphAlignment(mixed(xml_alignment) ? -1 : alignmentValue);

    pf::Ref<VXParagraphMargins> margins(pf::as<VXParagraphMargins>(value(xml_margins)));
    if (!margins)
        margins = VXParagraphMargins::margins();
    showMeasure(marginStart_, margins->start(), f);
    showMeasure(marginEnd_, margins->end(), f);
    showMeasure(marginIndent_, margins->indent(), f);
    blankIf(mixedMargin(&VXParagraphMargins::start), marginStart_);
    blankIf(mixedMargin(&VXParagraphMargins::end), marginEnd_);
    blankIf(mixedMargin(&VXParagraphMargins::indent), marginIndent_);

    auto* tabs = pf::as<VXTabGroup>(value(xml_tab_stops));
    // targetEditor_ needs no check of its own, as currentAttributes() gives a non-null `p` only
    // when there is a client. A selection that matches no stop in the group gives a null tab, and
    // the tab controls are then disabled.
    adjustCurrentTabWidgetsToTab(p && tabs ? tabs->tabWithIdentification(targetEditor_->getSelectedTab()) : nullptr);

    pf::Ref<VXLineSpacing> spacing(pf::as<VXLineSpacing>(value(xml_line_spacing)));
    // A paragraph with no line spacing, neither its own nor its style's, shows the default one.
    // The mixed look has to follow this call, which writes both the method and the number.
    adjustLineSpacingToValue(spacing ? *spacing : *VXLineSpacing::defaultLineSpacing(), f);
    if (mixed(xml_line_spacing)) {
        noItemIf(true, lineMethod_);
        blankIf(true, lineNumber_);
    }

    const double above = insppNumberOf(value(xml_space_above), 0);
    const double below = insppNumberOf(value(xml_space_below), 0);
    showMeasure(spaceAbove_, above, f);
    showMeasure(spaceBelow_, below, f);
    blankIf(mixed(xml_space_above), spaceAbove_);
    blankIf(mixed(xml_space_below), spaceBelow_);
    // The steppers keep the first paragraph's value even when the field beside them is emptied as
    // mixed. With 6 and 12 points selected, one step up starts from the 6 and sends 7.
    spaceAboveStepper_->setDoubleValue(above);
    spaceAboveStepper_->setEnabled(f);
    spaceBelowStepper_->setDoubleValue(below);
    spaceBelowStepper_->setEnabled(f);
    spaceAboveTop_->setEnabled(f);
    spaceAboveTop_->setOn(insppIsOn(value(xml_space_above_top)));
    spaceAboveTop_->setMixed(mixed(xml_space_above_top));

    // Compression only applies to justified lines.
    const bool justified = p && alignmentValue == 3;
    // The stored limit is shown only for a justified paragraph, with 100 when it has none. For
    // other alignments the controls stand at 100, disabled, and the stored limit is left as it is.
    const double compression = justified ? insppNumberOf(value(xml_whitespace_compression_limit), 100) : 100;
    compression_->setFloatValue(float(compression));
    setFieldEnabled(compression_, justified && f);
    compressionStepper_->setDoubleValue(compression);
    compressionStepper_->setEnabled(justified && f);

    // The style pop-ups list the client's styles; a client with none has
    // nothing to offer.
    VXStyleSet* styleSet = clientStyleSet();
    const bool styles = f && styleSet;
    associatedStyle_->setEnabled(styles);
    associatedStyle_->setStyleSet(styleSet);
    pf::Object* associated = value(xml_x_associated_character_style);
    // The attribute wraps the style in a VXOptional, which may be empty. The pop-up wants what is
    // inside, so the wrapper comes off first; the next style's name below is treated the same way.
    if (auto* optional = pf::as<VXOptional>(associated))
        associated = optional->object();
    associatedStyle_->setCharacterStyle(associated);
    noItemIf(mixed(xml_x_associated_character_style), associatedStyle_);
    nextStyle_->setEnabled(styles);
    pf::Object* next = value(xml_x_next_style_name);
    if (auto* optional = pf::as<VXOptional>(next))
        next = optional->object();
    // The style is taken from the dictionary itself and not resolved, because setupNextStyleMenu()
    // recognises the paragraph's own style by its pointer.
    adjustNextParagraphStyleToName(pf::stringValue(next), p ? p->objectForKey(xml_paragraph_style) : nullptr);
    noItemIf(mixed(xml_x_next_style_name), nextStyle_);

    const bool keep = insppIsOn(value(xml_keep_lines_together));
    keepTogether_->setEnabled(f);
    keepTogether_->setOn(keep);
    keepTogether_->setMixed(mixed(xml_keep_lines_together));
    keepType_->setEnabled(keep && f);
    // The type matters only while lines are kept: the first and last counts open when `keep` is on
    // and the type is 1. The lines kept with the next paragraph depend on neither.
    const bool separate = insppEnumValue(value(xml_keep_line_together_type)) == 1;
    keepType_->selectItemAtIndex(separate ? 1 : 0);
    noItemIf(mixed(xml_keep_line_together_type), keepType_);
    const bool hyphenate = insppIsOn(value(xml_hyphenate));
    const bool custom = insppIsOn(value(xml_use_custom_min_values));
    // One path for the count fields: the stored number, or 0 when there is none, then the empty
    // text if the paragraphs differ, then whether the field can be edited.
    auto showCount = [&](CountField which, bool on) {
        pf::ui::TextField* field = counts_[int(which)];
        field->setStringValue(QString::number(pf::integerValue(value(keyOfCountField(which)), 0)));
        blankIf(mixed(keyOfCountField(which)), field);
        setFieldEnabled(field, on);
    };
    showCount(CountField::KeepFirstLines, separate && keep && f);
    showCount(CountField::KeepLastLines, separate && keep && f);
    showCount(CountField::KeepNextLines, f);

    hyphenOn_->setEnabled(f);
    hyphenOn_->setOn(hyphenate);
    hyphenOn_->setMixed(mixed(xml_hyphenate));
    hyphenDictionary_->setEnabled(hyphenate && f);
    hyphenDictionary_->setHyphenationDictionaryName(pf::stringValue(value(xml_hyphenation_dictionary_name)));
    noItemIf(mixed(xml_hyphenation_dictionary_name), hyphenDictionary_);
    hyphenCustomize_->setEnabled(hyphenate && f);
    hyphenCustomize_->setOn(custom);
    hyphenCustomize_->setMixed(mixed(xml_use_custom_min_values));
    // The three limits depend on two switches, hyphenation and custom limits. They show their
    // stored numbers even while disabled, so the reader sees what turning the switches on would
    // bring into use.
    showCount(CountField::MinWordLength, custom && hyphenate && f);
    showCount(CountField::MinBeforeHyphen, custom && hyphenate && f);
    showCount(CountField::MinAfterHyphen, custom && hyphenate && f);
    showPoints(hyphenZone_, insppNumberOf(value(xml_hyphenation_zone), 0), hyphenate && f);
    showCount(CountField::HyphenationLimit, hyphenate && f);
    // Has to come last, as it notes what the fields finally show, emptied mixed ones included. If
    // a measure field were written after this, it would look typed in, and leaving it would send
    // its text as a new value.
    rememberShownText();
}

// The text is read back from each field and not taken from the formatter, so that the later
// comparison is made with what the field itself holds.
void VXParagraphAttributesUIController::rememberShownText()
{
    for (auto& [field, text] : shownText_)
        text = field->stringValue();
}

// Compares texts and not numbers: "36.0" typed over "36" counts as a change and is read anew. A
// field without an entry counts as changed.
bool VXParagraphAttributesUIController::isUnchanged(const pf::ui::TextField* field) const
{
    const auto it = shownText_.find(field);
    return it != shownText_.end() && it->second == field->stringValue();
}

// Null when there is no client, no style environment or no set; the next style menu then has only
// "Same Style", and both style pop-ups are disabled.
VXStyleSet* VXParagraphAttributesUIController::clientStyleSet() const
{
    VXStyleEnvironment* environment = targetEditor_ ? targetEditor_->styleEnvironment() : nullptr;
    return environment ? environment->styleSet() : nullptr;
}

// Rebuilt at each adjust(), since the client's styles and the paragraph's own style may differ
// from the last time. Each style item carries its name as the represented object, by which the
// item is later found and sent; "Same Style" is given none. A style named "-" becomes a separator.
// For the styles A, -, B and the own style A, the menu reads "Same Style", separator, separator,
// B.
void VXParagraphAttributesUIController::setupNextStyleMenu(const pf::Object* ownStyle)
{
    nextStyle_->removeAllItems();
    nextStyle_->menu().addItemWithTitle(VXLocalizedString("Same Style"));
    nextStyle_->menu().addSeparator();
    VXStyleSet* set = clientStyleSet();
    VXStyleSetStyleArray* array = set ? set->paragraphStylesArray() : nullptr;
    for (size_t i = 0; array && i < array->count(); ++i) {
        VXStyle* style = array->styleAtIndex(i);
        // The paragraph's own style goes without saying: "Same Style".
        if (style == ownStyle)
            continue;
        if (style->styleName() == QLatin1String("-")) {
            nextStyle_->menu().addSeparator();
            continue;
        }
        nextStyle_->menu().addItemWithTitle(style->styleName())->representedObject = pf::str(style->styleName());
    }
}

// The menu is rebuilt first, so that the index found belongs to the new items. An empty name, a
// name the set does not hold, and the name of the own style, which the menu leaves out, all end at
// index 0, "Same Style".
void VXParagraphAttributesUIController::adjustNextParagraphStyleToName(const QString& name, const pf::Object* ownStyle)
{
    setupNextStyleMenu(ownStyle);
    int selected = 0;
    // Items are found by their represented name and not by their place in the style array:
    // separators and the left-out own style shift the indices.
    for (int i = 0; !name.isEmpty() && i < nextStyle_->numberOfItems(); ++i)
        if (nextStyle_->itemAtIndex(i)->representedObject
            && pf::stringValue(nextStyle_->itemAtIndex(i)->representedObject.get()) == name) {
            selected = i;
            break;
        }
    nextStyle_->selectItemAtIndex(selected);
}

// Method 0 counts lines and the others points, which decides both how the number is written and
// how the stepper moves: 1.5 lines are stepped by 0.5, 18 points by 1.
void VXParagraphAttributesUIController::adjustLineSpacingToValue(const VXLineSpacing& spacing, bool enabled)
{
    lineMethod_->setLineSpacingMethod(spacing.method());
    lineMethod_->setEnabled(enabled);
    if (spacing.method() == 0)
        lineNumber_->setStringValue(QString::number(spacing.number()));
    else
        lineNumber_->setStringValue(pointsFormatter_->stringForObjectValue(VXFloat::floatWithNumber(spacing.number()).get()));
    setFieldEnabled(lineNumber_, enabled);
    // The range goes in before the value, since the two belong together: 18 points would lie
    // outside the 0.5 to 7 of the lines. spaceLineNumberAction() and
    // lineSpacingConvertedToMethod() clamp to the same ends, so a changed limit has to be changed
    // in all three.
    if (spacing.method() == 0)
        lineNumberStepper_->setMinimumMaximumIncrement(0.5, 7, 0.5);
    else
        lineNumberStepper_->setMinimumMaximumIncrement(1, 255, 1);
    lineNumberStepper_->setDoubleValue(spacing.number());
    lineNumberStepper_->setEnabled(enabled);
}

void VXParagraphAttributesUIController::adjustCurrentTabWidgetsToTab(const VXTab* tab)
{
    // Without a tab the controls are reset as well as disabled, so that they do not go on showing
    // the stop selected before: leader type 0, position 0 and no alignment character.
    if (!tab) {
        tabLeader_->setEnabled(false);
        tabLeader_->setTabLeaderType(VXTabLeaderType::tabLeaderTypeWithValue(0));
        showMeasure(tabPosition_, 0, false);
        tabAlignmentCharacter_->setStringValue(QString());
        setFieldEnabled(tabAlignmentCharacter_, false);
        return;
    }
    tabLeader_->setEnabled(enabled_);
    tabLeader_->setTabLeaderType(tab->leaderType());
    showMeasure(tabPosition_, tab->position(), enabled_);
    // Only a tab that aligns on a character has one to show; its field
    // follows the tab alone.
    const bool onCharacter = tab->type() && tab->type()->value() == 6;
    tabAlignmentCharacter_->setStringValue(onCharacter ? QString(QChar(tab->alignmentCharacter())) : QString());
    setFieldEnabled(tabAlignmentCharacter_, onCharacter);
}

// New units change how a measure is written but not its number. So these seven fields are first
// given a passing value, which adjust() then replaces; as adjust() writes all seven and notes
// their texts at its end, the passing value neither stays on show nor counts as typed. A field
// added to the measures belongs in this list too.
void VXParagraphAttributesUIController::measureUnitsChanged()
{
    if (!surface_)
        return;
    // A field given the value it already shows would not be written again.
    for (pf::ui::TextField* field : {marginStart_, marginEnd_, marginIndent_, spaceAbove_, spaceBelow_, tabPosition_, hyphenZone_})
        field->setFloatValue(55555);
    adjust();
}

// ---- limits ----

pf::Ref<VXParagraphMargins> VXParagraphAttributesUIController::marginsForTypedValue(
    MarginField field, double value, double frameWidth, const VXParagraphMargins& current,
    std::optional<double> firstTabPosition)
{
    // Only the margin named by `field` changes; the other two start from `current`. A value that
    // is too large is not refused but cut to 0.01 short of its limit, so that a margin never quite
    // meets the stop or the margin opposite.
    double start = current.start(), end = current.end(), indent = current.indent();
    // Start and indent stay before the first tab stop, or short of the end margin.
    auto limitLeading = [&](double typed) {
        // With a first tab at 72, a typed 100 becomes 71.99, and the end margin plays no part.
        // Without tabs, in a width of 468 with an end margin of 36, a typed 500 becomes 431.99.
        if (firstTabPosition)
            return typed + 0.01 > *firstTabPosition ? *firstTabPosition - 0.01 : typed;
        return typed + 0.01 > frameWidth - end ? frameWidth - end - 0.01 : typed;
    };
    switch (field) {
    case MarginField::Start: start = limitLeading(value); break;
    case MarginField::Indent: indent = limitLeading(value); break;
    case MarginField::End: {
        // The end margin must leave room for the larger of start and indent. In a width of 468, a
        // start of 36 and an indent of 54 leave 414, so a typed 420 becomes 413.99.
        const double room = frameWidth - std::max(start, indent);
        end = room < value + 0.01 ? room - 0.01 : value;
        break;
    }
    }
    // The cuts above can go below 0: a first tab at 0 makes a typed start -0.01. Negative values,
    // typed or computed, end as 0 here.
    return VXParagraphMargins::marginsWithStartEndIndent(std::max(start, 0.0), std::max(end, 0.0), std::max(indent, 0.0));
}

pf::Ref<VXLineSpacing> VXParagraphAttributesUIController::lineSpacingConvertedToMethod(const VXLineSpacing& current,
                                                                                      int32_t method,
                                                                                      double averageTextHeight)
{
    // The average text height links lines and points. At a height of 14, 1.5 lines become 21
    // points, and 21 points become 1.5 lines again.
    const double n = current.number();
    if (method == 0) {
        // A height of 0, which the client gives when it has no font metrics, cannot be divided by,
        // and 1 line is taken instead. The clamp can lose the exact size: 140 points at a height
        // of 14 are 10 lines, kept as 7.
        const double lines = averageTextHeight > 0 ? n / averageTextHeight : 1;
        return VXLineSpacing::initWithMethodNumber(0, std::clamp(lines, 0.5, 7.0));
    }
    return VXLineSpacing::initWithMethodNumber(method, std::clamp(averageTextHeight * n, 1.0, 255.0));
}

// Pairs each count field with its attribute, both for showing and for sending, so that a field
// cannot read one attribute and write another. The empty string is reached only with a value
// outside the enum.
QString VXParagraphAttributesUIController::keyOfCountField(CountField field)
{
    switch (field) {
    case CountField::KeepFirstLines: return xml_keep_first_lines_count;
    case CountField::KeepLastLines: return xml_keep_last_lines_count;
    case CountField::KeepNextLines: return xml_keep_next_lines_count;
    case CountField::MinWordLength: return xml_custom_min_word_length;
    case CountField::MinBeforeHyphen: return xml_custom_min_before_hyphen;
    case CountField::MinAfterHyphen: return xml_custom_min_after_hyphen;
    case CountField::HyphenationLimit: return xml_hyphenation_limit;
    }
    return QString();
}

// The limits for a typed count, both ends included. A value outside the enum leaves the two
// numbers untouched, so the caller has to set them beforehand.
void VXParagraphAttributesUIController::rangeOfCountField(CountField field, int64_t* minimum, int64_t* maximum)
{
    switch (field) {
    case CountField::KeepFirstLines:
    case CountField::KeepLastLines: *minimum = 1, *maximum = 50; return;
    case CountField::KeepNextLines: *minimum = 0, *maximum = 10; return;
    case CountField::MinWordLength:
    case CountField::MinBeforeHyphen:
    case CountField::MinAfterHyphen: *minimum = 0, *maximum = 15; return;
    case CountField::HyphenationLimit: *minimum = 1, *maximum = 25; return;
    }
}

// ---- actions ----

void VXParagraphAttributesUIController::alignDirectionAction()
{
    send(xml_direction, pf::Ref<pf::Object>(direction_->direction()));
}

void VXParagraphAttributesUIController::alignAlignAction()
{
    send(xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(alignment_->paragraphAlignment())));
}

// One field changes, but the margins are sent as a whole, so the other two parts come from the
// resolved margins. That way margins that came from the style are carried into the new value. A
// refused or untouched field sends nothing and only gets its old text back.
void VXParagraphAttributesUIController::marginAction(MarginField field)
{
    if (!targetEditor_ || !currentAttributes())
        return;
    const std::optional<double> typed = typedMeasure(marginField(field));
    if (!typed) {
        adjust();
        return;
    }
    pf::Ref<VXParagraphMargins> current(pf::as<VXParagraphMargins>(resolved(xml_margins)));
    if (!current)
        current = VXParagraphMargins::margins();
    std::optional<double> firstTab;
    auto* tabs = pf::as<VXTabGroup>(resolved(xml_tab_stops));
    // Only the front tab is passed on as the limit for start and indent, which relies on tabs()
    // giving the nearest stop first. With no tabs firstTab stays empty, and the end margin becomes
    // the limit.
    if (tabs && !tabs->tabs().empty())
        firstTab = tabs->tabs().front()->position();
    send(xml_margins, marginsForTypedValue(field, *typed, frameWidth(), *current, firstTab));
}

// The shared path of the three tab controls: a mutable group is made from the current one, changed
// by the caller's block and sent back whole in its immutable form. A selection of 0 means no tab;
// then, or when the selected stop is not in the group, nothing is sent. With the attributes
// popover, which reports 0, the tab controls therefore change nothing. The block runs before this
// method returns, so it may capture the caller's locals by reference.
void VXParagraphAttributesUIController::sendSelectedTabChange(
    const std::function<void(VXMutableTabGroup&, uint64_t tab)>& change)
{
    if (!targetEditor_)
        return;
    auto* tabs = pf::as<VXTabGroup>(resolved(xml_tab_stops));
    const uint64_t selected = targetEditor_->getSelectedTab();
    if (!tabs || !selected || !tabs->tabWithIdentification(selected))
        return;
    pf::Ref<VXMutableTabGroup> group = VXMutableTabGroup::initWithTabGroup(*tabs);
    change(*group, selected);
    send(xml_tab_stops, group->immutableTabGroup());
}

void VXParagraphAttributesUIController::marginTabLeaderTypeAction()
{
    sendSelectedTabChange(
        [this](VXMutableTabGroup& group, uint64_t tab) { group.setTabLeaderType(tab, tabLeader_->tabLeaderType()); });
}

void VXParagraphAttributesUIController::marginTabPositionAction()
{
    const std::optional<double> typed = typedMeasure(tabPosition_);
    if (!typed) {
        adjust();
        return;
    }
    pf::Ref<VXParagraphMargins> margins(pf::as<VXParagraphMargins>(resolved(xml_margins)));
    if (!margins)
        margins = VXParagraphMargins::margins();
    const double width = frameWidth();
    sendSelectedTabChange([&](VXMutableTabGroup& group, uint64_t tab) {
        double startLimit = 0, endLimit = 0;
        group.getTabMovementRangeStartLimitEndLimit(tab, &startLimit, &endLimit);
        // A limit of -1 means that no later stop bounds the move; the end margin then does.
        if (endLimit == -1)
            endLimit = width - margins->end();
        // Past the start margin and indent, inside the stops around it.
        const double lower = std::max(std::max(margins->start(), margins->indent()) + 0.01, startLimit);
        // With a start of 36, an indent of 18, a start limit of 0 and an end limit of 468, a typed
        // 20 becomes 36.01 and a typed 500 becomes 468. The end limit is applied last, so it wins
        // should the two cross.
        group.setTabPosition(tab, std::min(std::max(*typed, lower), endLimit));
    });
}

// An emptied field names no character: with a tab selected it beeps and shows the old character
// again, without one it does nothing. Of a longer text only the first UTF-16 unit is used, so "ab"
// sets "a".
void VXParagraphAttributesUIController::marginTabAlignmentCharacterAction()
{
    const QString text = tabAlignmentCharacter_->stringValue();
    if (text.isEmpty()) {
        if (targetEditor_ && targetEditor_->getSelectedTab()) {
            VXInterfaceServices::shared().beep();
            adjust();
        }
        return;
    }
    sendSelectedTabChange([&](VXMutableTabGroup& group, uint64_t tab) {
        group.setTabAlignmentCharacter(tab, char16_t(text.at(0).unicode()));
    });
}

// Going from lines to points or back converts the number by the average text height, so that the
// spacing stays about the same: 1 line at a height of 14 becomes 14 points. Choosing the present
// method again has to stop early, as the conversion would change the number although nothing was
// chosen.
void VXParagraphAttributesUIController::spaceLineMethodAction()
{
    if (!targetEditor_)
        return;
    pf::Ref<VXLineSpacing> current(pf::as<VXLineSpacing>(resolved(xml_line_spacing)));
    if (!current)
        current = VXLineSpacing::defaultLineSpacing();
    const int32_t method = lineMethod_->lineSpacingMethod();
    if (method == current->method())
        return;
    send(xml_line_spacing, lineSpacingConvertedToMethod(*current, method, targetEditor_->getAverageTextHeight()));
}

// The method comes from the paragraph's attribute, with lines assumed when there is none, and
// decides the range. A typed 9 is cut to 7 when it means lines and stays 9 when it means points.
void VXParagraphAttributesUIController::spaceLineNumberAction()
{
    pf::Ref<VXLineSpacing> current(pf::as<VXLineSpacing>(resolved(xml_line_spacing)));
    const int32_t method = current ? current->method() : 0;
    const double number = lineNumber_->floatValue();
    const double limited = method == 0 ? std::clamp(number, 0.5, 7.0) : std::clamp(number, 1.0, 255.0);
    send(xml_line_spacing, VXLineSpacing::initWithMethodNumber(method, limited));
}

// The number needs no clamp here, because adjustLineSpacingToValue() has given the stepper the
// range that goes with the method shown.
void VXParagraphAttributesUIController::spaceLineNumberStepperAction()
{
    send(xml_line_spacing, VXLineSpacing::initWithMethodNumber(lineMethod_->lineSpacingMethod(),
                                                               lineNumberStepper_->doubleValue()));
}

// A space outside 0 to 500 is refused and the old one shown again, unlike a line spacing, which is
// cut to fit. The space below follows the same rule.
void VXParagraphAttributesUIController::spaceAboveNumberAction()
{
    if (const std::optional<double> typed = typedMeasure(spaceAbove_, 0, MostParagraphSpace))
        send(xml_space_above, VXFloat::floatWithNumber(*typed));
    else
        adjust();
}

void VXParagraphAttributesUIController::spaceBelowNumberAction()
{
    if (const std::optional<double> typed = typedMeasure(spaceBelow_, 0, MostParagraphSpace))
        send(xml_space_below, VXFloat::floatWithNumber(*typed));
    else
        adjust();
}

// The stepper's own range, set when it was made, is the limit here. It uses the same
// MostParagraphSpace as the typed value, so both ways reach the same greatest space.
void VXParagraphAttributesUIController::spaceAboveStepperAction()
{
    send(xml_space_above, VXFloat::floatWithNumber(spaceAboveStepper_->doubleValue()));
}

void VXParagraphAttributesUIController::spaceBelowStepperAction()
{
    send(xml_space_below, VXFloat::floatWithNumber(spaceBelowStepper_->doubleValue()));
}

void VXParagraphAttributesUIController::spaceAboveAtColumnTopAction()
{
    send(xml_space_above_top, pf::Ref<pf::Object>(VXBool::boolWithValue(spaceAboveTop_->isOn() ? 1 : 0)));
}

void VXParagraphAttributesUIController::whitespaceCompressionAction()
{
    send(xml_whitespace_compression_limit, VXFloat::floatWithNumber(compression_->floatValue()));
}

// The stepper was given 0 to 100 when it was made, so its value goes out as it stands.
void VXParagraphAttributesUIController::whitespaceCompressionStepperAction()
{
    send(xml_whitespace_compression_limit, VXFloat::floatWithNumber(compressionStepper_->doubleValue()));
}

// Only the switch is sent. The type and the first and last counts keep their stored values and
// open or close at the next adjust().
void VXParagraphAttributesUIController::keepLinesTogetherAction()
{
    send(xml_keep_lines_together, pf::Ref<pf::Object>(VXBool::boolWithValue(keepTogether_->isOn() ? 1 : 0)));
}

void VXParagraphAttributesUIController::keepLinesTogetherTypeAction()
{
    send(xml_keep_line_together_type,
         pf::Ref<pf::Object>(VXKeepLinesType::keepLinesTypeWithValue(keepType_->indexOfSelectedItem() != 0 ? 1 : 0)));
}

void VXParagraphAttributesUIController::countFieldAction(CountField field)
{
    int64_t minimum = 0, maximum = 0;
    rangeOfCountField(field, &minimum, &maximum);
    // A field left empty (a mixed value untouched) changes nothing.
    if (counts_[int(field)]->stringValue().trimmed().isEmpty())
        return;
    // The fraction is dropped before the limit is applied: 3.9 becomes 3. The number then goes to
    // VXLimitInteger() with the field's own range, 1 to 50 for a typed 60 first lines. The cast to
    // int32_t relies on the number having been brought into that range.
    const int64_t typed = int64_t(counts_[int(field)]->floatValue());
    send(keyOfCountField(field), pf::num(int32_t(VXLimitInteger(typed, minimum, maximum, true))));
}

// A choice of no style is still a change, but send() drops a null value. The VXOptional around it
// lets the empty choice reach the client, and adjust() takes the wrapper off again.
void VXParagraphAttributesUIController::associatedCharacterStyleAction()
{
    send(xml_x_associated_character_style,
         VXOptional::optionalWithObjectOrNil(pf::Ref<pf::Object>(associatedStyle_->characterStyle())));
}

// Items for styles carry the style's name. "Same Style" carries nothing and goes out as an empty
// VXOptional, which adjust() reads as an empty name and shows as "Same Style" again.
void VXParagraphAttributesUIController::nextParagraphStyleAction()
{
    const pf::ui::MenuItem* item = nextStyle_->selectedItem();
    pf::Object* name = item ? pf::as<pf::String>(item->representedObject.get()) : nullptr;
    send(xml_x_next_style_name, VXOptional::optionalWithObjectOrNil(pf::Ref<pf::Object>(name)));
}

void VXParagraphAttributesUIController::hyphenDictionaryAction()
{
    send(xml_hyphenation_dictionary_name, pf::str(hyphenDictionary_->hyphenationDictionaryName()));
}

// Turning hyphenation off sends just that and leaves the dictionary chosen. Turning it on may send
// two changes: the switch, and then the default dictionary if none is set, so that hyphenation has
// one to work with. The name is read after the first change has gone out, and one that comes from
// the style counts as set.
void VXParagraphAttributesUIController::hyphenOnAction()
{
    if (!hyphenOn_->isOn()) {
        send(xml_hyphenate, pf::Ref<pf::Object>(VXBool::no()));
        return;
    }
    send(xml_hyphenate, pf::Ref<pf::Object>(VXBool::yes()));
    if (pf::stringValue(resolved(xml_hyphenation_dictionary_name)).isEmpty())
        send(xml_hyphenation_dictionary_name,
             pf::str(VXHyphenationManager::sharedManager()->defaultHyphenationDictionaryName()));
}

// The three limits are not sent along: they keep their stored values and become editable at the
// next adjust().
void VXParagraphAttributesUIController::hyphenCustomizeOnAction()
{
    send(xml_use_custom_min_values, pf::Ref<pf::Object>(VXBool::boolWithValue(hyphenCustomize_->isOn() ? 1 : 0)));
}

// The zone is kept in whole points: a typed 36.7 becomes 36 before VXLimitFloat() gets it with the
// bounds 0 and 3000.
void VXParagraphAttributesUIController::hyphenZoneAction()
{
    const double typed = double(int64_t(hyphenZone_->floatValue()));
    send(xml_hyphenation_zone, VXFloat::floatWithNumber(VXLimitFloat(typed, 0, 3000, true)));
}
