#include "window/index/VXEditIndexMarkPopover.h"

#include "attributes/enums/VXIndexEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popovers/VXPopoverWindow.h"
#include "controls/views/VXLabelView.h"
#include "structures/soup/VXIndexRecordContainer.h"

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
constexpr int32_t impParagraphScope = 1;
constexpr int32_t impLastType = 11;
constexpr int32_t impLastScope = 4;

QString impRecordName(const VXIndexRecord* record)
{
    pf::Ref<pf::AttributedString> name = record ? record->name() : nullptr;
    return name ? name->string().remove(QChar(0x0003)) : QString();
}

} // namespace

void VXEditIndexMarkPopover::showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect)
{
    if (popover())
        return;
    rectInParent_ = rect;
    deleted_ = cancelled_ = apply_ = false;
    result_ = nullptr;
    adjustToMark();
    setFocusRectGetterBlock([this](VXPopoverController&) { return rectInParent_; });
    showInParent(parent);
}

void VXEditIndexMarkPopover::adjustToMark()
{
    records_.clear();
    recordTitles_.clear();
    picked_ = -1;
    const QString wanted = indexMark_ ? indexMark_->recordID() : QString();
    for (uint64_t i = 0; documentIndexes_ && i < documentIndexes_->count(); ++i) {
        auto* index = dynamic_cast<VXIndex*>(documentIndexes_->objectAtIndex(i));
        if (!index)
            continue;
        index->walkStructureWithIndentBlock(-1, [&](int64_t indent, VXIndexRecordContainer* container, bool* stop) {
            auto* record = dynamic_cast<VXIndexRecord*>(container);
            if (!record)
                return;
            const bool own = record->soupKey() == wanted;
            if (records_.size() >= MaximumRecords && !own) {
                // Past the bound only the mark's own record is still looked for.
                if (picked_ >= 0)
                    *stop = true;
                return;
            }
            if (own && picked_ < 0)
                picked_ = int64_t(records_.size());
            records_.push_back(pf::Ref<VXIndexRecord>(record));
            recordTitles_.push_back(QString(int(std::min<int64_t>(indent, 8)) * 3, QChar(' ')) + impRecordName(record));
        });
    }
    type_ = indexMark_ && indexMark_->type() ? indexMark_->type()->value() : 0;
    scope_ = indexMark_ && indexMark_->scope() ? indexMark_->scope()->value() : 0;
    scopeSize_ = indexMark_ ? indexMark_->scopeSize() : 0;
    prefix_ = indexMark_ ? indexMark_->prefix() : QString();
    suffix_ = indexMark_ ? indexMark_->suffix() : QString();
    showControls();
}

void VXEditIndexMarkPopover::pickRecordAtIndex(int64_t index)
{
    picked_ = index >= 0 && uint64_t(index) < records_.size() ? index : -1;
}

void VXEditIndexMarkPopover::setMarkScope(int32_t scope)
{
    scope_ = std::clamp(scope, 0, impLastScope);
    if (scope_ == impParagraphScope)
        scopeSize_ = std::max<uint64_t>(scopeSize_, 1);
    else
        scopeSize_ = 0;
    showControls();
}

void VXEditIndexMarkPopover::setScopeSize(int64_t size)
{
    scopeSize_ = uint64_t(std::max<int64_t>(size, 1));
    showControls();
}

pf::Ref<VXIndexMark> VXEditIndexMarkPopover::markFromUI() const
{
    if (picked_ < 0 || uint64_t(picked_) >= records_.size())
        return nullptr;
    return VXIndexMark::initWithRecordIDUniqueIdentificationTypeScopeScopeSizePrefixSuffix(
        records_[size_t(picked_)]->soupKey(), indexMark_ ? indexMark_->uniqueIdentification() : QString(),
        VXIndexMarkType::indexMarkTypeWithValue(std::clamp(type_, 0, impLastType)),
        VXIndexMarkScope::indexMarkScopeWithValue(scope_), scope_ == impParagraphScope ? scopeSize_ : 0, prefix_,
        suffix_);
}

void VXEditIndexMarkPopover::deleteAction()
{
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
    apply_ = !cancelled_;
    result_ = deleted_ || cancelled_ ? nullptr : markFromUI();
}

void VXEditIndexMarkPopover::showControls()
{
    if (recordPopup_) {
        recordPopup_->removeAllItems();
        for (const QString& title : recordTitles_)
            recordPopup_->menu().addItemWithTitle(title);
        recordPopup_->selectItemAtIndex(int(picked_));
    }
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
    auto rowRect = [&](int row, double x, double width) {
        return pf::makeRect(x, Height - impMargin - (row + 1) * impRow, width, 22);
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
    caption(0, "Record:");
    recordPopup_ = popup(0, fieldWidth);
    recordPopup_->action = [this](pf::ui::PopUpButton& button) { pickRecordAtIndex(button.indexOfSelectedItem()); };
    caption(1, "Type:");
    typePopup_ = popup(1, fieldWidth);
    const VXEnumClass& types = VXIndexMarkType::enumClassInfo();
    for (int32_t value = 0; value <= impLastType; ++value)
        typePopup_->menu().addItemWithTitle(types.displayNameOfValue(value));
    typePopup_->action = [this](pf::ui::PopUpButton& button) { setMarkType(std::max(0, button.indexOfSelectedItem())); };
    caption(2, "Scope:");
    scopePopup_ = popup(2, fieldWidth - 50);
    const VXEnumClass& scopes = VXIndexMarkScope::enumClassInfo();
    for (int32_t value = 0; value <= impLastScope; ++value)
        scopePopup_->menu().addItemWithTitle(scopes.displayNameOfValue(value));
    scopePopup_->action = [this](pf::ui::PopUpButton& button) { setMarkScope(std::max(0, button.indexOfSelectedItem())); };
    countField_ = static_cast<pf::ui::TextField*>(content->addSubview(std::make_unique<pf::ui::TextField>(
        rowRect(2, Width - impMargin - 44, 44), QString())));
    countField_->didEndEditing = [this] { setScopeSize(countField_->stringValue().toLongLong()); };
    caption(3, "Prefix:");
    prefixField_ = field(3, fieldWidth);
    prefixField_->textDidChange = [this] { prefix_ = prefixField_->stringValue(); };
    caption(4, "Suffix:");
    suffixField_ = field(4, fieldWidth);
    suffixField_->textDidChange = [this] { suffix_ = suffixField_->stringValue(); };
    content->addSubview(VXMakePanelButton(pf::makeRect(impMargin, impMargin, 90, 24), VXLocalizedString("Delete"), false,
                                          [this] { deleteAction(); }));
    return content;
}

void VXEditIndexMarkPopover::didShowPopover()
{
    showControls();
    VXPopoverWindow* window = popover() ? popover()->popoverWindow() : nullptr;
    if (!window)
        return;
    auto closing = window->window().keyEquivalent;
    window->window().keyEquivalent = [this, closing](const pf::ui::KeyEvent& event) {
        return handleKey(event) || (closing && closing(event));
    };
}
