#include "window/sheets/VXCrossReferenceDialog.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/objects/VXBookmark.h"

#include "pf/ui/Application.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/ScrollView.h"

#include <algorithm>

namespace {
constexpr double kCrossReferenceWidth = 480;
constexpr double kCrossReferenceHeight = 380;
// A title shows this much of itself in its row.
constexpr qsizetype kCrossReferenceLabelLength = 80;

using Element = VXReferenceFormatElement;

QString plainTitle(const pf::AttributedString* title)
{
    QString text = title ? title->string() : QString();
    // The end of text and the object characters are no part of the words.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0xF000 && c.unicode() <= 0xF8FF); });
    text = text.simplified();
    return text.size() > kCrossReferenceLabelLength ? text.left(kCrossReferenceLabelLength) + QChar(0x2026) : text;
}
} // namespace

std::vector<pf::Ref<VXReferenceFormat>> VXCrossReferenceDialog::formatsForAutotitles(bool autotitle)
{
    std::vector<pf::Ref<VXReferenceFormat>> formats;
    if (autotitle) {
        // The heading as its stream's reference format shows it (the
        // writer's headings: number and title), and its title alone.
        formats.push_back(VXReferenceFormat::initWithFormatElementsFormatName({Element::autotitleFormatElement()},
                                                                              VXLocalizedString("Reference")));
        formats.push_back(VXReferenceFormat::initWithFormatElementsFormatName({Element::autotitleTitleElement()},
                                                                              VXLocalizedString("Title")));
    }
    formats.push_back(VXReferenceFormat::initWithFormatElementsFormatName({Element::pageNumberElement()}, VXLocalizedString("Page")));
    if (autotitle)
        formats.push_back(VXReferenceFormat::initWithFormatElementsFormatName(
            {Element::autotitleFormatElement(), Element::freeTextElementWithText(VXLocalizedString(" on page ")),
             Element::pageNumberElement()},
            VXLocalizedString("Reference on Page")));
    return formats;
}

VXCrossReferenceDialog::VXCrossReferenceDialog(const pf::AttributedString* mainText, const VXAutotitleConfiguration* configuration,
                                               std::function<bool(const QString&)> isFree)
    : isFree_(std::move(isFree))
{
    for (uint64_t i = 0; mainText && i < mainText->length();) {
        pf::Range run;
        pf::Dictionary* attributes = mainText->attributesAtIndexLongestEffectiveRangeInRange(i, &run, pf::makeRange(0, mainText->length()));
        if (auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey))) {
            VXAutotitleStream* stream = configuration ? configuration->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
            const QString kind = stream && !stream->identification().isEmpty() ? stream->name() : VXLocalizedString("Auto-Title");
            targets_.push_back({true, i, autotitle->xRefTargetID(), kind + QStringLiteral(": ") + plainTitle(autotitle->attributedTitle().get())});
        } else if (auto* bookmark = pf::as<VXBookmark>(attributes->objectForKey(kInlineBookmarkKey))) {
            if (!bookmark->xRefTargetID().isEmpty())
                targets_.push_back({false, i, bookmark->xRefTargetID(), VXLocalizedString("Bookmark") + QStringLiteral(": ") + bookmark->xRefTargetID().left(kCrossReferenceLabelLength)});
        }
        i = std::max(i + 1, pf::maxRange(run));
    }

    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kCrossReferenceWidth, kCrossReferenceHeight), pf::ui::Window::Titled);
    window_->setTitle(VXLocalizedString("Cross-Reference"));
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const auto place = [rtl](double x, double y, double w, double h) { return pf::makeRect(rtl ? kCrossReferenceWidth - x - w : x, y, w, h); };
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, kCrossReferenceWidth, kCrossReferenceHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(place(20, 344, 440, 20), VXLocalizedString("Refer to:"), 12, true));
    auto* scroll = static_cast<pf::ui::ScrollView*>(content->addSubview(std::make_unique<pf::ui::ScrollView>(place(20, 100, 440, 240))));
    auto list = std::make_unique<VXTableView>(pf::makeRect(0, 0, 440, 10));
    list->setDataSource(this);
    list->setRowHeight(18);
    list_ = static_cast<VXTableView*>(scroll->setDocumentView(std::move(list)));
    list_->awakeFromNib();
    content->addSubview(std::make_unique<VXLabelView>(place(20, 72, 60, 20), VXLocalizedString("Show:"), 12, false));
    // One choice per format a heading offers; a bookmark offers its page.
    const std::vector<pf::Ref<VXReferenceFormat>> all = formatsForAutotitles(true);
    for (size_t i = 0; i < all.size(); ++i) {
        auto radio = std::make_unique<VXCheckboxButton>(place(80 + double(i % 2) * 190, 70 - double(i / 2) * 24, 185, 22),
                                                        all[i]->formatName());
        radio->setRadio(true);
        radio->setAction([this, i](VXBlockBasedButton&) { chooseFormat(int(i)); });
        formatChoices_.push_back(static_cast<VXCheckboxButton*>(content->addSubview(std::move(radio))));
    }
    content->addSubview(VXMakePanelButton(place(kCrossReferenceWidth - 130, 14, 110, 24), VXLocalizedString("Insert"), true, [this] { ok(); }));
    content->addSubview(VXMakePanelButton(place(kCrossReferenceWidth - 250, 14, 110, 24), VXLocalizedString("Cancel"), false, [this] { cancel(); }));
    VXAnswerReturnAndEscape(*window_, [this] { ok(); }, [this] { cancel(); });
    list_->reloadData();
    selectTarget(targets_.empty() ? -1 : 0);
}

VXCrossReferenceDialog::~VXCrossReferenceDialog() = default;

QString VXCrossReferenceDialog::stringForRowTableView(int64_t row, VXTableView&)
{
    return row >= 0 && uint64_t(row) < targets_.size() ? targets_[size_t(row)].label : QString();
}

void VXCrossReferenceDialog::tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent&)
{
    selectTarget(row);
    ok();
}

void VXCrossReferenceDialog::selectTarget(int64_t row)
{
    row_ = row >= 0 && uint64_t(row) < targets_.size() ? row : -1;
    if (list_->selectedRow() != row_)
        list_->setSelectedRowNotify(row_, false);
    rebuildFormats();
}

void VXCrossReferenceDialog::rebuildFormats()
{
    // The formats are those of a heading; a bookmark has only its page.
    const bool autotitle = row_ < 0 || targets_[size_t(row_)].isAutotitle;
    if (!autotitle)
        format_ = kPageFormat;
    for (size_t i = 0; i < formatChoices_.size(); ++i) {
        formatChoices_[i]->setEnabled(row_ >= 0 && (autotitle || int(i) == kPageFormat));
        formatChoices_[i]->setOn(int(i) == format_);
    }
}

void VXCrossReferenceDialog::chooseFormat(int index)
{
    const bool autotitle = row_ < 0 || targets_[size_t(row_)].isAutotitle;
    format_ = autotitle ? std::clamp<int>(index, 0, int(formatChoices_.size()) - 1) : kPageFormat;
    rebuildFormats();
}

const VXCrossReferenceDialog::Target* VXCrossReferenceDialog::chosenTarget() const
{
    return ok_ && row_ >= 0 ? &targets_[size_t(row_)] : nullptr;
}

QString VXCrossReferenceDialog::chosenTargetID() const
{
    const Target* target = chosenTarget();
    if (!target)
        return QString();
    if (!target->targetID.isEmpty())
        return target->targetID;
    // A new identifier for the heading, free in the document.
    const QString base = QStringLiteral("heading");
    if (!isFree_ || isFree_(base))
        return base;
    for (uint64_t counter = 1;; ++counter)
        if (const QString candidate = base + QLatin1Char('-') + QString::number(counter); isFree_(candidate))
            return candidate;
}

pf::Ref<VXReferenceFormat> VXCrossReferenceDialog::chosenFormat() const
{
    const Target* target = chosenTarget();
    if (!target)
        return nullptr;
    const std::vector<pf::Ref<VXReferenceFormat>> formats = formatsForAutotitles(true);
    return formats[size_t(std::clamp<int>(target->isAutotitle ? format_ : kPageFormat, 0, int(formats.size()) - 1))];
}

bool VXCrossReferenceDialog::runSheetForWindow(pf::ui::Window* parent)
{
    window_->setParentWindow(parent);
    VXCentreWindowOnMainScreen(*window_);
    running_ = true;
    pf::ui::Application::shared()->runModalForWindow(*window_);
    running_ = false;
    return ok_;
}

void VXCrossReferenceDialog::ok()
{
    // Nothing to refer to: the dialog stays.
    if (row_ < 0) {
        pf::ui::Application::beep();
        return;
    }
    finish(true);
}

void VXCrossReferenceDialog::cancel() { finish(false); }

void VXCrossReferenceDialog::finish(bool ok)
{
    ok_ = ok;
    window_->orderOut();
    if (pf::ui::Application* application = pf::ui::Application::shared(); running_ && application && application->isRunningModal())
        application->stopModal(ok ? 1 : 0);
}
