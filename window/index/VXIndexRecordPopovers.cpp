#include "window/index/VXIndexRecordPopovers.h"

#include "window/views/VXCommandTable.h"
#include "window/fields/VXHooterViewOwner.h"
#include "window/fields/VXTarsinPartialAttributesTextField.h"
#include "window/fields/VXTarsinTextField.h"

#include "attributes/enums/VXIndexEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popovers/VXPopoverWindow.h"
#include "controls/views/VXLabelView.h"
#include "foundation/strings/VXStringAdditions.h"
#include "structures/indexes/VXIndexRecordValues.h"
#include "text/editing/VXString.h"

#include "pf/MutableAttributedString.h"
#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TrackingLoop.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPopoverMargin = 8;
constexpr int32_t kPopoverLastMarkType = 11;
constexpr double kGripWidth = 14;

// The handle at the start of a manual locator's row: dragged up or down,
// it tells where the row was let go, in the rows view.
class VXManualLocatorGripView : public pf::ui::View {
public:
    VXManualLocatorGripView(const pf::Rect& frame, pf::ui::View* rows, std::function<void(double y)> dropped)
        : pf::ui::View(frame), rows_(rows), dropped_(std::move(dropped))
    {
        setCursor(pf::ui::Cursor::OpenHand);
    }
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        const bool dark = pf::ui::Appearance::isDark();
        context.setFillColor(dark ? 0.7 : 0.45, dark ? 0.7 : 0.45, dark ? 0.7 : 0.45, 1);
        const pf::Rect b = bounds();
        for (int line = -1; line <= 1; ++line)
            context.fillRect(pf::makeRect(b.origin.x + 2, pf::midY(b) + line * 4 - 0.5, b.size.width - 4, 1));
    }
    void mouseDown(const pf::ui::MouseEvent&) override
    {
        pf::ui::TrackingLoop loop(*this, false);
        pf::ui::MouseEvent e = loop.nextEvent();
        bool dragged = false;
        for (; e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent())
            dragged = dragged || e.type == pf::ui::EventType::MouseDragged;
        if (dragged && dropped_)
            dropped_(convertPointToView(e.location, rows_).y);
    }
private:
    pf::ui::View* rows_;
    std::function<void(double)> dropped_;
};

// Hands the field's change and Return to the popover that holds it.
class VXPopoverFieldOwner : public VXHooterViewOwner {
public:
    std::function<void()> changed;
    std::function<bool()> returned;
    void hooterViewTextDidChange(VXHooterView&) override
    {
        if (changed)
            changed();
    }
    bool hooterViewDoCommandBySelector(VXHooterView&, const QString& selector) override
    {
        return VXCommandNamed(selector) == VXCommand::InsertNewline && returned && returned();
    }
};

QString popoverFieldText(const VXHooterView* field)
{
    VXString* text = field ? field->text() : nullptr;
    return text ? stringByDeletingEOTIfNeeded(text->attributedString()->string()) : QString();
}

// The popover window's keys: Return presses Set, Escape closes as usual.
void popoverAnswerReturn(VXPopoverController& controller, std::function<void()> onReturn)
{
    VXPopoverWindow* window = controller.popover() ? controller.popover()->popoverWindow() : nullptr;
    if (!window)
        return;
    auto closing = window->window().keyEquivalent;
    window->window().keyEquivalent = [onReturn, closing](const pf::ui::KeyEvent& event) {
        if (event.key == pf::ui::Key::Return || event.key == pf::ui::Key::Enter) {
            onReturn();
            return true;
        }
        return closing && closing(event);
    };
}

} // namespace

// ---- sort string

VXIndexRecordSortStringEditController::~VXIndexRecordSortStringEditController()
{
    if (customNameField_)
        customNameField_->setOwner(nullptr);
}

void VXIndexRecordSortStringEditController::showForView(pf::ui::View* view, const QString& originalString,
                                                        const std::optional<QString>& overrideString,
                                                        std::function<void(std::optional<QString>)> completion)
{
    if (popover() || !view)
        return;
    anchor_ = view;
    originalString_ = originalString;
    overrideString_ = overrideString && !overrideString->isEmpty() ? overrideString : std::nullopt;
    completion_ = std::move(completion);
    set_ = false;
    setFocusRectGetterBlock([this](VXPopoverController&) { return anchor_->bounds(); });
    setCompletionBlock([this](VXPopoverController&) {
        if (completion_)
            completion_(set_ ? result_ : std::nullopt);
    });
    showInParent(view);
}

void VXIndexRecordSortStringEditController::useRecordNameRadio()
{
    overrideString_.reset();
    adjust();
}

void VXIndexRecordSortStringEditController::useCustomRadio()
{
    if (!overrideString_)
        overrideString_ = originalString_;
    adjust();
    if (customNameField_) {
        customNameField_->makeFirstResponder();
        customNameField_->selectAll();
    }
}

void VXIndexRecordSortStringEditController::customTextDidChange(const QString& text)
{
    if (!overrideString_)
        return;
    overrideString_ = text;
    if (setButton_)
        setButton_->setEnabled(setButtonEnabled());
}

bool VXIndexRecordSortStringEditController::setButtonEnabled() const
{
    return !overrideString_ || !overrideString_->isEmpty();
}

void VXIndexRecordSortStringEditController::setButton()
{
    if (!setButtonEnabled())
        return;
    result_ = overrideString_ ? *overrideString_ : originalString_;
    set_ = true;
    dismiss();
}

void VXIndexRecordSortStringEditController::willCallCompletion()
{
    if (customNameField_)
        customNameField_->setOwner(nullptr);
}

void VXIndexRecordSortStringEditController::adjust()
{
    if (useRecordNameRadio_)
        useRecordNameRadio_->setOn(!overrideString_);
    if (useCustomRadio_)
        useCustomRadio_->setOn(bool(overrideString_));
    if (customNameField_) {
        const QString shown = overrideString_ ? *overrideString_ : QString();
        if (popoverFieldText(customNameField_) != shown)
            customNameField_->setText(pf::AttributedString::create(shown).get());
        customNameField_->setEnabled(bool(overrideString_));
    }
    if (setButton_)
        setButton_->setEnabled(setButtonEnabled());
}

std::unique_ptr<pf::ui::View> VXIndexRecordSortStringEditController::popoverContentView()
{
    auto content = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, Width, Height));
    const double width = Width - 2 * kPopoverMargin;
    auto radio = [&](double y, const char* title, std::function<void()> action) {
        auto button = std::make_unique<VXCheckboxButton>(pf::makeRect(kPopoverMargin, y, width, 20), VXLocalizedString(title));
        button->setRadio(true);
        button->setAction([action](VXBlockBasedButton&) { action(); });
        return static_cast<VXCheckboxButton*>(content->addSubview(std::move(button)));
    };
    useRecordNameRadio_ = radio(Height - kPopoverMargin - 20, "Sort by record name", [this] { useRecordNameRadio(); });
    useCustomRadio_ = radio(Height - kPopoverMargin - 44, "Sort by custom string:", [this] { useCustomRadio(); });
    auto field = std::make_unique<VXTarsinTextField>(pf::makeRect(kPopoverMargin + 18, 44, width - 18, 24));
    VXHooterViewFlags flags = VXTarsinPartialAttributesTextField::defaultFlags();
    flags.allowEditingCharacterAttributes = false;
    flags.partialCharacterAttributes = false;
    field->setFlags(flags);
    field->setAccessibleName(VXLocalizedString("Sort string"));
    customNameField_ = static_cast<VXTarsinTextField*>(content->addSubview(std::move(field)));
    customNameField_->embed();
    auto owner = std::make_shared<VXPopoverFieldOwner>();
    owner->changed = [this] { customTextDidChange(popoverFieldText(customNameField_)); };
    owner->returned = [this] {
        setButton();
        return true;
    };
    fieldOwner_ = owner;
    customNameField_->setOwner(fieldOwner_.get());
    setButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(VXMakePanelButton(
        pf::makeRect(Width - kPopoverMargin - 80, kPopoverMargin, 80, 24), VXLocalizedString("Set"), true, [this] { setButton(); })));
    adjust();
    return content;
}

void VXIndexRecordSortStringEditController::didShowPopover()
{
    adjust();
    popoverAnswerReturn(*this, [this] { setButton(); });
    if (overrideString_ && customNameField_) {
        customNameField_->makeFirstResponder();
        customNameField_->selectAll();
    }
}

// ---- generic reference

VXGenericIndexRecordReferenceEditPopover::~VXGenericIndexRecordReferenceEditPopover()
{
    if (textField_)
        textField_->setOwner(nullptr);
}

void VXGenericIndexRecordReferenceEditPopover::showForView(pf::ui::View* view, const pf::AttributedString* text,
                                                           std::function<void(pf::Ref<pf::AttributedString>)> completion)
{
    if (popover() || !view)
        return;
    anchor_ = view;
    genericText_ = text && text->length() > 0 ? pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text))
                                              : pf::AttributedString::create(QString(QChar(0x0003)));
    completion_ = std::move(completion);
    set_ = false;
    setFocusRectGetterBlock([this](VXPopoverController&) { return anchor_->bounds(); });
    setCompletionBlock([this](VXPopoverController&) {
        if (completion_)
            completion_(set_ ? genericText_ : nullptr);
    });
    showInParent(view);
}

bool VXGenericIndexRecordReferenceEditPopover::setButtonEnabled() const
{
    return genericText_ && genericText_->length() > 1;
}

void VXGenericIndexRecordReferenceEditPopover::setButton()
{
    if (!setButtonEnabled())
        return;
    set_ = true;
    dismiss();
}

void VXGenericIndexRecordReferenceEditPopover::textDidChange()
{
    if (textField_ && textField_->text()) {
        pf::Ref<pf::MutableAttributedString> text = textField_->getText();
        if (!text->string().endsWith(QChar(0x0003)))
            text->appendAttributedString(pf::AttributedString::create(QString(QChar(0x0003))).get());
        genericText_ = pf::dynamicCast<pf::AttributedString>(text->copy());
    }
    if (setButton_)
        setButton_->setEnabled(setButtonEnabled());
}

void VXGenericIndexRecordReferenceEditPopover::willCallCompletion()
{
    if (textField_)
        textField_->setOwner(nullptr);
}

std::unique_ptr<pf::ui::View> VXGenericIndexRecordReferenceEditPopover::popoverContentView()
{
    auto content = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, Width, Height));
    auto field = std::make_unique<VXTarsinPartialAttributesTextField>(
        pf::makeRect(kPopoverMargin, Height - kPopoverMargin - 26, Width - 2 * kPopoverMargin, 24));
    field->setAccessibleName(VXLocalizedString("Reference text"));
    textField_ = static_cast<VXTarsinPartialAttributesTextField*>(content->addSubview(std::move(field)));
    textField_->embed();
    // The field holds the text without its end-of-text character.
    pf::Ref<pf::MutableAttributedString> shown = genericText_->mutableCopy();
    if (shown->string().endsWith(QChar(0x0003)))
        shown->deleteCharactersInRange(pf::makeRange(shown->length() - 1, 1));
    textField_->setText(shown.get());
    auto owner = std::make_shared<VXPopoverFieldOwner>();
    owner->changed = [this] { textDidChange(); };
    owner->returned = [this] {
        setButton();
        return true;
    };
    fieldOwner_ = owner;
    textField_->setOwner(fieldOwner_.get());
    setButton_ = static_cast<VXBlockBasedButton*>(content->addSubview(VXMakePanelButton(
        pf::makeRect(Width - kPopoverMargin - 80, kPopoverMargin, 80, 24), VXLocalizedString("Set"), true, [this] { setButton(); })));
    setButton_->setEnabled(setButtonEnabled());
    return content;
}

void VXGenericIndexRecordReferenceEditPopover::didShowPopover()
{
    popoverAnswerReturn(*this, [this] { setButton(); });
    if (textField_) {
        textField_->makeFirstResponder();
        textField_->selectAll();
    }
}

// ---- manual locators

VXManualLocatorsPopover::~VXManualLocatorsPopover() = default;

void VXManualLocatorsPopover::showForView(pf::ui::View* view, const pf::Rect& rect, const pf::Array* locators,
                                          std::function<void(pf::Ref<pf::Array>)> completion)
{
    if (popover() || !view)
        return;
    anchor_ = view;
    rect_ = rect;
    setLocators(locators);
    completion_ = std::move(completion);
    setFocusRectGetterBlock([this](VXPopoverController&) { return rect_; });
    setCompletionBlock([this](VXPopoverController&) {
        if (completion_)
            completion_(locators_);
    });
    showInParent(view);
}

void VXManualLocatorsPopover::setLocators(const pf::Array* locators)
{
    auto kept = pf::MutableArray::create();
    for (uint64_t i = 0; locators && i < locators->count(); ++i)
        if (pf::as<VXIndexManualLocator>(locators->objectAtIndex(i)))
            kept->addObject(pf::Ref<pf::Object>(locators->objectAtIndex(i)));
    locators_ = kept;
    if (selected_ >= int64_t(locators_->count()))
        selected_ = -1;
    showRows();
}

void VXManualLocatorsPopover::addLocator()
{
    auto list = locators_->mutableCopy();
    list->addObject(VXIndexManualLocator::initWithTypeContent(VXIndexMarkType::indexMarkTypeWithValue(0), QString()));
    locators_ = list;
    selected_ = int64_t(locators_->count()) - 1;
    firstShown_ = locators_->count() > uint64_t(VisibleRows) ? locators_->count() - VisibleRows : 0;
    focusLastRow_ = true;
    showRows();
}

void VXManualLocatorsPopover::deleteLocatorAtRow(uint64_t row)
{
    if (row >= locators_->count())
        return;
    auto list = locators_->mutableCopy();
    list->removeObjectAtIndex(row);
    locators_ = list;
    selected_ = -1;
    firstShown_ = std::min<uint64_t>(firstShown_, locators_->count() > uint64_t(VisibleRows) ? locators_->count() - VisibleRows : 0);
    showRows();
}

void VXManualLocatorsPopover::setTypeAtRow(uint64_t row, int32_t type)
{
    auto* old = row < locators_->count() ? pf::as<VXIndexManualLocator>(locators_->objectAtIndex(row)) : nullptr;
    if (!old)
        return;
    auto list = locators_->mutableCopy();
    list->replaceObjectAtIndexWithObject(row, VXIndexManualLocator::initWithTypeContent(
                                                  VXIndexMarkType::indexMarkTypeWithValue(std::clamp(type, 0, kPopoverLastMarkType)),
                                                  old->content()));
    locators_ = list;
}

void VXManualLocatorsPopover::setContentAtRow(uint64_t row, const QString& content)
{
    auto* old = row < locators_->count() ? pf::as<VXIndexManualLocator>(locators_->objectAtIndex(row)) : nullptr;
    if (!old || old->content() == content)
        return;
    auto list = locators_->mutableCopy();
    list->replaceObjectAtIndexWithObject(row, VXIndexManualLocator::initWithTypeContent(old->type(), content));
    locators_ = list;
}

bool VXManualLocatorsPopover::moveRow(uint64_t row, uint64_t target)
{
    const uint64_t count = locators_->count();
    if (row >= count || target > count || target == row || target == row + 1)
        return false;
    auto list = locators_->mutableCopy();
    pf::Ref<pf::Object> moved(list->objectAtIndex(row));
    list->removeObjectAtIndex(row);
    if (row < target)
        --target;
    list->insertObjectAtIndex(moved, target);
    locators_ = list;
    selected_ = int64_t(target);
    if (uint64_t(selected_) < firstShown_)
        firstShown_ = uint64_t(selected_);
    else if (uint64_t(selected_) >= firstShown_ + VisibleRows)
        firstShown_ = uint64_t(selected_) - VisibleRows + 1;
    showRows();
    return true;
}

void VXManualLocatorsPopover::selectRow(int64_t row)
{
    selected_ = row >= 0 && uint64_t(row) < locators_->count() ? row : -1;
    if (deleteButton_)
        deleteButton_->setEnabled(selected_ >= 0);
    if (upButton_)
        upButton_->setEnabled(selected_ > 0);
    if (downButton_)
        downButton_->setEnabled(selected_ >= 0 && uint64_t(selected_) + 1 < locators_->count());
}

void VXManualLocatorsPopover::showRows()
{
    selectRow(selected_);
    if (!rowsView_)
        return;
    const size_t shown = size_t(std::min<uint64_t>(locators_->count() - std::min(firstShown_, locators_->count()), VisibleRows));
    while (rowViews_.size() > shown)
        removeLastRowViews();
    while (rowViews_.size() < shown)
        addRowViews();
    for (size_t slot = 0; slot < rowViews_.size(); ++slot)
        showLocatorInSlot(slot);
    if (focusLastRow_ && !rowViews_.empty()) {
        focusLastRow_ = false;
        rowViews_.back().field->makeFirstResponder();
        rowViews_.back().field->selectText();
    }
}

// The row's views act on the locator shown in their slot when they are
// used, so a scroll or a move only refills them.
void VXManualLocatorsPopover::addRowViews()
{
    const double rowHeight = 26;
    const double width = rowsView_->bounds().size.width;
    const double top = rowsView_->bounds().size.height;
    const size_t slot = rowViews_.size();
    const double y = top - double(slot + 1) * rowHeight;
    RowViews views;
    // Dragged, the row moves to the gap nearest where it is let go (after
    // the drag, so that the handle is not refilled under its own press).
    views.grip = rowsView_->addSubview(std::make_unique<VXManualLocatorGripView>(
        pf::makeRect(0, y + 2, kGripWidth, 22), rowsView_, [this, slot, top, rowHeight](double at) {
            const uint64_t row = firstShown_ + slot;
            const uint64_t rows = std::min<uint64_t>(locators_->count() - firstShown_, VisibleRows);
            const double gaps = std::clamp(std::round((top - at) / rowHeight), 0.0, double(rows));
            const uint64_t target = firstShown_ + uint64_t(gaps);
            pf::Ref<VXManualLocatorsPopover> held(this);
            pf::ui::Application::shared()->performLater([held, row, target] {
                if (held->popover() && held->locators_)
                    held->moveRow(row, target);
            });
        }));
    if (typeCell_.menu().items().empty())
        typeCell_.setupWithEnumClass(VXIndexMarkType::enumClassInfo());
    views.type = static_cast<pf::ui::PopUpButton*>(
        rowsView_->addSubview(std::make_unique<pf::ui::PopUpButton>(pf::makeRect(kGripWidth + 2, y + 2, 100, 22))));
    typeCell_.showInPopUp(*views.type);
    views.type->setAccessibleName(VXLocalizedString("Locator type"));
    views.type->action = [this, slot](pf::ui::PopUpButton& button) {
        const uint64_t row = firstShown_ + slot;
        selectRow(int64_t(row));
        typeCell_.takeChoiceOf(button);
        if (auto* type = pf::as<VXIndexMarkType>(typeCell_.objectValue()))
            setTypeAtRow(row, type->value());
    };
    views.field = static_cast<pf::ui::TextField*>(rowsView_->addSubview(
        std::make_unique<pf::ui::TextField>(pf::makeRect(kGripWidth + 106, y + 2, width - kGripWidth - 106, 22), QString())));
    views.field->setAccessibleName(VXLocalizedString("Locator"));
    pf::ui::TextField* field = views.field;
    views.field->textDidChange = [this, slot, field] {
        const uint64_t row = firstShown_ + slot;
        selectRow(int64_t(row));
        setContentAtRow(row, field->stringValue());
    };
    rowViews_.push_back(views);
}

void VXManualLocatorsPopover::removeLastRowViews()
{
    const RowViews views = rowViews_.back();
    rowViews_.pop_back();
    views.field->removeFromSuperview();
    views.type->removeFromSuperview();
    views.grip->removeFromSuperview();
}

void VXManualLocatorsPopover::showLocatorInSlot(size_t slot)
{
    const uint64_t row = firstShown_ + slot;
    auto* locator = pf::as<VXIndexManualLocator>(locators_->objectAtIndex(row));
    const RowViews& views = rowViews_[slot];
    const QString gripName = VXLocalizedStringWithFormat("Move locator %@", QString::number(row + 1));
    if (views.grip->accessibleName() != gripName)
        views.grip->setAccessibleName(gripName);
    // A row without a type shows the first, Regular, as a new row has.
    typeCell_.setIndex(0);
    if (locator && locator->type())
        typeCell_.setObjectValue(VXIndexMarkType::indexMarkTypeWithValue(locator->type()->value()));
    if (views.type->indexOfSelectedItem() != typeCell_.index())
        views.type->selectItemAtIndex(typeCell_.index());
    const QString content = locator ? locator->content() : QString();
    if (views.field->stringValue() != content)
        views.field->setStringValue(content);
}

void VXManualLocatorsPopover::willCallCompletion() {}

std::unique_ptr<pf::ui::View> VXManualLocatorsPopover::popoverContentView()
{
    auto content = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, Width, Height));
    // A new rows view starts with no rows of its own.
    rowViews_.clear();
    rowsView_ = content->addSubview(std::make_unique<pf::ui::View>(
        pf::makeRect(kPopoverMargin, 40, Width - 2 * kPopoverMargin, Height - 40 - kPopoverMargin)));
    auto button = [&](double x, double width, const char* title, std::function<void()> action) {
        auto made = VXMakePanelButton(pf::makeRect(x, kPopoverMargin, width, 24), VXLocalizedString(title), false, std::move(action));
        made->setAccessibleName(VXLocalizedString(title));
        return static_cast<VXBlockBasedButton*>(content->addSubview(std::move(made)));
    };
    button(kPopoverMargin, 60, "Add", [this] { addLocator(); });
    deleteButton_ = button(kPopoverMargin + 64, 60, "Delete", [this] {
        if (selected_ >= 0)
            deleteLocatorAtRow(uint64_t(selected_));
    });
    upButton_ = button(Width - kPopoverMargin - 124, 60, "Move Up", [this] {
        if (selected_ > 0)
            moveRow(uint64_t(selected_), uint64_t(selected_ - 1));
    });
    downButton_ = button(Width - kPopoverMargin - 60, 60, "Move Down", [this] {
        if (selected_ >= 0)
            moveRow(uint64_t(selected_), uint64_t(selected_ + 2));
    });
    showRows();
    return content;
}

void VXManualLocatorsPopover::didShowPopover() { showRows(); }
