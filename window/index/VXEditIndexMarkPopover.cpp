/*
 * Edits an index mark in a popover with a record picker and controls for type, scope, prefix and
 * suffix. The members hold the working state: adjustToMark loads them from the mark, the controls'
 * callbacks change them, showControls writes them back to the controls, and markFromUI builds a
 * new mark from them and the picked record. willCallCompletion settles apply_ and result_ from the
 * flags that Escape and Delete set, and showing the popover again resets all of these.
 */
#include "window/index/VXEditIndexMarkPopover.h"

#include "attributes/enums/VXIndexEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popovers/VXPopoverWindow.h"
#include "controls/views/VXLabelView.h"

#include "pf/AttributedString.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <algorithm>

namespace {

constexpr double impMargin = 8;
constexpr double impRow = 26;
constexpr double impCaptionWidth = 70;
constexpr double impPickerHeight = 210;
// The one scope with a size; a mark built with another scope gets 0.
constexpr int32_t impParagraphScope = 1;
// The menus are filled from 0 up to these last values, so an item's index is also its enum value.
constexpr int32_t impLastType = 11;
constexpr int32_t impLastScope = 4;

} // namespace

VXEditIndexMarkPopover::VXEditIndexMarkPopover() { picker_->setOwner(this); }

// The picker was given a pointer to this object, which is taken back before it dangles.
VXEditIndexMarkPopover::~VXEditIndexMarkPopover() { picker_->setOwner(nullptr); }

void VXEditIndexMarkPopover::showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect)
{
    // A call while the popover is open changes nothing, so the edit in progress is kept.
    if (popover())
        return;
    rectInParent_ = rect;
    deleted_ = cancelled_ = apply_ = false;
    result_ = nullptr;
    adjustToMark();
    setFocusRectGetterBlock([this](VXPopoverController&) { return rectInParent_; });
    showInParent(parent);
}

// The picker starts on the index that holds the mark's record, with that
// record selected; a record no index holds leaves nothing selected.
void VXEditIndexMarkPopover::adjustToMark()
{
    picker_->setDocumentIndexes(documentIndexes_);
    // Index and target are emptied before the reload, so a mark without a record does not inherit
    // an earlier selection.
    picker_->setDocumentIndex(nullptr);
    picker_->setTargetRecord(nullptr);
    picker_->reload();
    if (indexMark_ && !indexMark_->recordID().isEmpty())
        picker_->selectRecordWithID(indexMark_->recordID());
    type_ = indexMark_ && indexMark_->type() ? indexMark_->type()->value() : 0;
    scope_ = indexMark_ && indexMark_->scope() ? indexMark_->scope()->value() : 0;
    scopeSize_ = indexMark_ ? indexMark_->scopeSize() : 0;
    prefix_ = indexMark_ ? indexMark_->prefix() : QString();
    suffix_ = indexMark_ ? indexMark_->suffix() : QString();
    showControls();
}

void VXEditIndexMarkPopover::setMarkScope(int32_t scope)
{
    // A scope out of range is pulled in, 9 becoming 4. The size follows the scope: entering
    // paragraph scope with 0 gives 1, and leaving it with 3 gives 0, so coming back starts at 1
    // again.
    scope_ = std::clamp(scope, 0, impLastScope);
    if (scope_ == impParagraphScope)
        scopeSize_ = std::max<uint64_t>(scopeSize_, 1);
    else
        scopeSize_ = 0;
    showControls();
}

void VXEditIndexMarkPopover::setScopeSize(int64_t size)
{
    // Field text that is no number arrives as 0 and becomes 1, as -5 does.
    scopeSize_ = uint64_t(std::max<int64_t>(size, 1));
    showControls();
}

pf::Ref<VXIndexMark> VXEditIndexMarkPopover::markFromUI() const
{
    VXIndexRecord* picked = pickedRecord();
    if (!picked)
        return nullptr;
    // An edited mark keeps its unique identification; without one it is empty. The size is checked
    // against the scope once more because Return calls setScopeSize under any scope, which leaves
    // scopeSize_ at 1 or more.
    return VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        picked->soupKey(), indexMark_ ? indexMark_->uniqueIdentification() : QString(),
        VXIndexMarkType::indexMarkTypeWithValue(std::clamp(type_, 0, impLastType)),
        VXIndexMarkScope::indexMarkScopeWithValue(scope_), scope_ == impParagraphScope ? scopeSize_ : 0, prefix_,
        suffix_);
}

void VXEditIndexMarkPopover::deleteAction()
{
    // Set before dismissing, so that it is in place when willCallCompletion reads it.
    deleted_ = true;
    dismiss();
}

bool VXEditIndexMarkPopover::handleKey(const pf::ui::KeyEvent& event)
{
    if (event.key == pf::ui::Key::Escape) {
        cancelled_ = true;
        dismiss();
        return true;
    }
    // Prefix and suffix follow each change of their text, but the count is taken over only when
    // its editing ends, so Return has to fetch it before closing.
    if (event.key == pf::ui::Key::Return || event.key == pf::ui::Key::Enter) {
        // What is typed in a field counts as it stands.
        if (countField_)
            setScopeSize(countField_->stringValue().toLongLong());
        dismiss();
        return true;
    }
    return false;
}

void VXEditIndexMarkPopover::willCallCompletion()
{
    // Escape gives false and null, Delete true and null, Return true and the edited mark. True
    // with null also results when no record is picked, and deleted_ tells the two apart. Closing
    // with neither flag set counts as applying.
    apply_ = !cancelled_;
    result_ = deleted_ || cancelled_ ? nullptr : markFromUI();
}

void VXEditIndexMarkPopover::showControls()
{
    // Each control is tested first because adjustToMark also runs before popoverContentView has
    // made them.
    if (typePopup_)
        typePopup_->selectItemAtIndex(type_);
    if (scopePopup_)
        scopePopup_->selectItemAtIndex(scope_);
    if (countField_) {
        countField_->setStringValue(QString::number(scopeSize_));
        countField_->setEditable(scope_ == impParagraphScope);
    }
    if (prefixField_ && prefixField_->stringValue() != prefix_)
        prefixField_->setStringValue(prefix_);
    if (suffixField_ && suffixField_->stringValue() != suffix_)
        suffixField_->setStringValue(suffix_);
}

std::unique_ptr<pf::ui::View> VXEditIndexMarkPopover::popoverContentView()
{
    auto content = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, Width, Height));
    const double fieldX = impMargin + impCaptionWidth;
    const double fieldWidth = Width - fieldX - impMargin;
    const double rowsTop = Height - impMargin - impPickerHeight - 4;
    // Rows count downward from below the picker while y grows upward: row 0 lies at rowsTop - 26
    // and row 3 at rowsTop - 104, each 22 high with a gap of 4.
    auto rowRect = [&](int row, double x, double width) {
        return pf::makeRect(x, rowsTop - (row + 1) * impRow, width, 22);
    };
    auto caption = [&](int row, const char* text) {
        content->addSubview(std::make_unique<VXLabelView>(rowRect(row, impMargin, impCaptionWidth - 4),
                                                          VXLocalizedString(text), 11, true));
    };
    auto popup = [&](int row, double width) {
        return static_cast<pf::ui::PopUpButton*>(
            content->addSubview(std::make_unique<pf::ui::PopUpButton>(rowRect(row, fieldX, width))));
    };
    auto field = [&](int row, double width) {
        return static_cast<pf::ui::TextField*>(
            content->addSubview(std::make_unique<pf::ui::TextField>(rowRect(row, fieldX, width), QString())));
    };
    content->addSubview(picker_->makeView(
        pf::makeRect(impMargin, Height - impMargin - impPickerHeight, Width - 2 * impMargin, impPickerHeight)));
    caption(0, "Type:");
    typePopup_ = popup(0, fieldWidth);
    const VXEnumClass& types = VXIndexMarkType::enumClassInfo();
    for (int32_t value = 0; value <= impLastType; ++value)
        typePopup_->menu().addItemWithTitle(types.displayNameOfValue(value));
    typePopup_->action = [this](pf::ui::PopUpButton& button) { setMarkType(std::max(0, button.indexOfSelectedItem())); };
    typePopup_->setAccessibleName(VXLocalizedString("Type"));
    caption(1, "Scope:");
    // Narrowed by 50 to make room for the count: the pop-up runs from 78 to Width - 58, and the
    // count field starts at Width - 52.
    scopePopup_ = popup(1, fieldWidth - 50);
    const VXEnumClass& scopes = VXIndexMarkScope::enumClassInfo();
    for (int32_t value = 0; value <= impLastScope; ++value)
        scopePopup_->menu().addItemWithTitle(scopes.displayNameOfValue(value));
    scopePopup_->action = [this](pf::ui::PopUpButton& button) { setMarkScope(std::max(0, button.indexOfSelectedItem())); };
    countField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::make_unique<pf::ui::TextField>(
        rowRect(1, Width - impMargin - 44, 44), QString())));
    scopePopup_->setAccessibleName(VXLocalizedString("Scope"));
    countField_->setAccessibleName(VXLocalizedString("Paragraphs"));
    countField_->didEndEditing = [this] { setScopeSize(countField_->stringValue().toLongLong()); };
    caption(2, "Prefix:");
    prefixField_ = field(2, fieldWidth);
    prefixField_->setAccessibleName(VXLocalizedString("Prefix"));
    prefixField_->textDidChange = [this] { prefix_ = prefixField_->stringValue(); };
    caption(3, "Suffix:");
    suffixField_ = field(3, fieldWidth);
    suffixField_->setAccessibleName(VXLocalizedString("Suffix"));
    suffixField_->textDidChange = [this] { suffix_ = suffixField_->stringValue(); };
    content->addSubview(VXMakePanelButton(pf::makeRect(impMargin, impMargin, 90, 24), VXLocalizedString("Delete"), false,
                                          [this] { deleteAction(); }));
    // The picker's controls exist now: fill them and select the record.
    adjustToMark();
    return content;
}

void VXEditIndexMarkPopover::didShowPopover()
{
    showControls();
    if (picker_->textFilterField())
        picker_->textFilterField()->makeFirstResponder();
    VXPopoverWindow* window = popover() ? popover()->popoverWindow() : nullptr;
    if (!window)
        return;
    // The window's earlier key handler is kept and asked only about keys that handleKey declines.
    auto closing = window->window().keyEquivalent;
    window->window().keyEquivalent = [this, closing](const pf::ui::KeyEvent& event) {
        return handleKey(event) || (closing && closing(event));
    };
}
