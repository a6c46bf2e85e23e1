/*
 * Builds the inspector's controls, fills them from the page attributes at the target editor's
 * selection and turns each user action into one key and value. Reading runs from adjust through
 * currentPageAttributes to adjustToAttributes, which does nothing until surface has built the
 * controls. Writing runs from an action through send, which drops the change while editing is off.
 * The three tab controllers and the margins panel report to this object, so their changes take the
 * same path out. The text last shown in a field is remembered, so that leaving it untouched sends
 * nothing.
 */
#include "palettes/page/VXPageAttributesUIController.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/values/VXFloat.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/images/VXControlImage.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "palettes/framework/VXTPaletteHeap.h"
#include "palettes/page/VXPageNumberTypePopup.h"
#include "palettes/page/VXPageStartOnPopup.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/TextField.h"

#include <QLocale>

#include <functional>
#include <limits>

namespace {

// Rows are 22 high at a step of 30, which leaves a gap of 8. A label of width 85 starting at 8
// ends at 93, just before the value column at 96.
constexpr double papRowHeight = 22;
constexpr double papRowStep = 30;
constexpr double papInset = 8;
constexpr double papValueX = 96;
// The tabs take the rows from the third to the middle of the eighth: their buttons
// and the controls of one kind of page.
constexpr double papTabRow = 2;
constexpr double papTabButtonsHeight = 25;
constexpr double papTabHeight = VXSpreadPartAttributesUIController::ViewHeight + papTabButtonsHeight;
constexpr double papAfterTabs = 7.5;

// These identifiers tie the tabs to their page types: setupTabView assigns them, and the lookups
// and pageTypeWithTabIdentification compare against them.
const QString papFirstTab = QStringLiteral("firstTab");
const QString papOddTab = QStringLiteral("oddTab");
const QString papEvenTab = QStringLiteral("evenTab");

// Rows counted from the top of the surface, whose coordinates grow upwards.
pf::Rect papRowRect(double row, double x, double width, double height = papRowHeight)
{
    // Row 1 starts 8 + 1 * 30 = 38 below the top edge, so a control 22 high gets its y at
    // SurfaceHeight - 60. Fractional rows work too: row 7.5 starts at 233.
    const double top = papInset + row * papRowStep;
    return pf::makeRect(x, VXTPaletteHeap::SurfaceHeight - top - height, width, height);
}

// Reads a whole number, or a decimal cut towards zero: "12" gives 12, "3.7" gives 3 and "1e3"
// gives 1000. Empty text fails both conversions and gives nothing.
std::optional<int64_t> papTypedInteger(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (ok)
        return value;
    // Whole numbers were tried first because a double cannot hold every large integer exactly. The
    // bounds keep the value within what int64_t can represent, since converting a double beyond
    // that is undefined; a NaN fails the comparisons as well.
    const double number = text.trimmed().toDouble(&ok);
    if (ok && number >= -9.2e18 && number <= 9.2e18)
        return int64_t(number);
    return std::nullopt;
}

pf::Ref<pf::Object> papBool(bool on) { return pf::Ref<pf::Object>(VXBool::boolWithValue(on ? 1 : 0)); }

} // namespace

VXPageAttributesUIController::VXPageAttributesUIController() = default;

// While the surface is still in a superview, it is taken out and the ownership that comes back is
// given up with release, because keptSurface_ holds the same view and deletes it with the other
// members.
VXPageAttributesUIController::~VXPageAttributesUIController()
{
    // A surface lent to a palette's heap is the heap's to remove; ours stays ours.
    if (surface_ && surface_->superview())
        surface_->removeFromSuperview().release();
}

// A repeated value returns early, so the controls are not read again for nothing. Before the
// surface exists only the flag is stored, and the first adjust picks it up.
void VXPageAttributesUIController::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    adjust();
}

// ---- the surface ----

pf::ui::View* VXPageAttributesUIController::surface()
{
    if (!surface_) {
        buildSurface();
        // This must follow buildSurface, since adjust returns at once while surface_ is null.
        adjust();
    }
    return surface_;
}

// Runs once, from surface. The views own the controls and the members are plain pointers into
// them, so none may be used before this has run. The callbacks capture this object and must not be
// called after it is gone.
void VXPageAttributesUIController::buildSurface()
{
    keptSurface_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, VXTPaletteHeap::SurfaceWidth, VXTPaletteHeap::SurfaceHeight));
    surface_ = keptSurface_.get();
    auto label = [this](double row, double x, double width, const char* text) {
        surface_->addSubview(std::make_unique<VXLabelView>(papRowRect(row, x, width), VXLocalizedString(text), 11, false));
    };
    auto field = [this](double row, double x, double width, std::function<void()> action) {
        auto* made = static_cast<pf::ui::TextField*>(
            surface_->addSubview(std::make_unique<pf::ui::TextField>(papRowRect(row, x, width))));
        // Return ends the editing too: one signal, so one step per entry.
        made->didEndEditing = std::move(action);
        return made;
    };
    auto checkbox = [this](double row, double x, double width, const char* title, std::function<void()> action) {
        auto* made = static_cast<VXCheckboxButton*>(surface_->addSubview(
            std::make_unique<VXCheckboxButton>(papRowRect(row, x, width), VXLocalizedString(title))));
        made->setAction([action = std::move(action)](VXBlockBasedButton&) { action(); });
        made->setAccessibleName(VXLocalizedString(title));
        return made;
    };

    differentFirst_ = checkbox(0, papInset, 219, "Different first page", [this] { differentFirstPageAction(); });
    differentOddEven_ = checkbox(1, papInset, 219, "Different odd and even pages", [this] { differentOddAndEvenAction(); });
    tabView_ = static_cast<VXTabView*>(
        surface_->addSubview(std::make_unique<VXTabView>(papRowRect(papTabRow, papInset, 219, papTabHeight))));
    setupTabView();

    // The rows below the tabs are 7.5 to 10.5. The last one starts at 8 + 10.5 * 30 = 323 from the
    // top, and its button, 24 high, ends at 347.
    const double row = papAfterTabs;
    label(row, papInset, 85, "Numbering");
    numberType_ = static_cast<VXPageNumberTypePopup*>(
        surface_->addSubview(std::make_unique<VXPageNumberTypePopup>(papRowRect(row, papValueX, 130))));
    numberType_->action = [this](pf::ui::PopUpButton&) { numberTypeAction(); };
    numberType_->setAccessibleName(VXLocalizedString("Numbering"));
    restart_ = checkbox(row + 1, papInset, 130, "Restart at", [this] { restartCountingAction(); });
    // From 171 with a width of 56 the field ends at 227, the same right edge as the full-width
    // controls (8 + 219).
    origin_ = field(row + 1, 171, 56, [this] { countingOriginAction(); });
    label(row + 2, papInset, 85, "Starts on");
    rangeStarts_ = static_cast<VXPageStartOnPopup*>(
        surface_->addSubview(std::make_unique<VXPageStartOnPopup>(papRowRect(row + 2, papValueX, 130))));
    rangeStarts_->action = [this](pf::ui::PopUpButton&) { pageRangeStartsAction(); };
    rangeStarts_->setAccessibleName(VXLocalizedString("Starts on"));
    origin_->setAccessibleName(VXLocalizedString("Restart at page number"));

    marginsButton_ = static_cast<VXBlockBasedButton*>(surface_->addSubview(VXMakePanelButton(papRowRect(row + 3, papInset, 219, 24),
                                                            VXLocalizedString("Margins and Orientation..."), false,
                                                            [this] { marginsAndOrientationAction(); })));
    marginsButton_->setAccessibleName(VXLocalizedString("Margins and Orientation..."));
}

void VXPageAttributesUIController::setupTabView()
{
    tabView_->setDelegate(this);
    tabView_->addTabWithView(first_.takeView(), papFirstTab, QString(), VXControlImage::named("page_palette_first_page"));
    tabView_->addTabWithView(odd_.takeView(), papOddTab, QString(), VXControlImage::named("page_palette_odd_page"));
    tabView_->addTabWithView(even_.takeView(), papEvenTab, QString(), VXControlImage::named("page_palette_even_page"));
    // The page type decides which attribute a tab's change is sent under, so each controller needs
    // its own before the user can edit in it.
    odd_.setPageType(VXPageTypeOdd);
    even_.setPageType(VXPageTypeEven);
    first_.setPageType(VXPageTypeFirst);
}

// ---- showing ----

pf::Ref<VXEffectivePageAttributes> VXPageAttributesUIController::currentPageAttributes() const
{
    if (targetEditor_)
        if (pf::Ref<VXEffectivePageAttributes> attributes = targetEditor_->getCurrentPageAttributes())
            return attributes;
    // Reached without an editor and also when the editor has no attributes to give. A dictionary
    // holding just the default page style then stands in, so the controls have values to show.
    pf::Ref<pf::MutableDictionary> defaults = pf::MutableDictionary::create();
    defaults->setObjectForKey(pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle()), kPageStyleKey);
    return VXEffectivePageAttributes::effectivePageAttributesWithDictionary(defaults.get());
}

void VXPageAttributesUIController::adjust()
{
    if (!surface_)
        return;
    pf::Ref<VXEffectivePageAttributes> attributes = currentPageAttributes();
    adjustToAttributes(attributes.get(), isEnabled());
    // This comes last because the tabs have by now been shown or hidden to match the attributes,
    // so the selection is made among the current tabs.
    if (targetEditor_ && targetEditor_->shouldReadDisplayedPageType())
        adjustToPageType(targetEditor_->displayedPageType());
}

// Copies the attributes into the controls. The enable argument covers every control here, but
// those that belong to a page range need more than that to be switched on.
void VXPageAttributesUIController::adjustToAttributes(const VXEffectivePageAttributes* a, bool enable)
{
    adjustSpreadPartTabs(a->differentFirstPage(), a->differentOddAndEven());
    differentFirst_->setEnabled(enable);
    differentFirst_->setOn(a->differentFirstPage());
    // A hidden tab is not filled and keeps its old contents; it is filled in the same pass that
    // makes it visible again. The odd tab is never hidden, so it is filled each time.
    if (a->differentFirstPage())
        first_.setSpreadPartAttributesSeparateOddEvenEnable(a->firstAttributes(), false, enable);
    differentOddEven_->setEnabled(enable);
    differentOddEven_->setOn(a->differentOddAndEven());
    if (a->differentOddAndEven())
        even_.setSpreadPartAttributesSeparateOddEvenEnable(a->evenAttributes(), true, enable);
    odd_.setSpreadPartAttributesSeparateOddEvenEnable(a->oddAttributes(), a->differentOddAndEven(), enable);

    numberType_->setEnabled(enable);
    numberType_->setPageNumberType(VXPageNumberType::pageNumberTypeWithValue(a->pageNumberType()));
    // Restarting, the start number and the starting page belong to a page range. When a page style
    // is edited they stay off, while the number type, the tabs and the margins button remain
    // usable.
    const bool range = enable && !editsPageStyle();
    restart_->setEnabled(range);
    restart_->setOn(a->pageNumberingRestartOn());
    // The start number means something only while counting restarts.
    origin_->setEditable(range && a->pageNumberingRestartOn());
    // Goes through showText rather than setting the field directly, so that countingOriginAction
    // can tell an edit from this value.
    showText(origin_, QString::number(a->pageNumberingRestartOrigin()));
    rangeStarts_->setEnumValue(VXPageRangeStartOn::pageRangeStartOnWidthValue(a->pageRangeStartOn()));
    rangeStarts_->setEnabled(range);
    tabView_->setEnabled(enable);
    marginsButton_->setEnabled(enable);
    // The panel exists only once it has been opened; from then on it follows each adjust.
    if (marginsPanel_)
        marginsPanel_->adjust();
}

void VXPageAttributesUIController::adjustSpreadPartTabs(bool differentFirstPage, bool differentOddEven)
{
    tabView_->itemWithIdentifier(papFirstTab)->setVisible(differentFirstPage);
    tabView_->itemWithIdentifier(papEvenTab)->setVisible(differentOddEven);
    // Alone, the odd tab stands for every page.
    tabView_->itemWithIdentifier(papOddTab)
        ->setIcon(VXControlImage::named(differentOddEven ? "page_palette_odd_page" : "page_palette_all_pages"));
}

void VXPageAttributesUIController::adjustToPageType(int32_t pageType)
{
    // The page type is used as an index into the three tabs below: 0 first, 1 odd, 2 even. A value
    // such as -1 or 3 leaves the selection alone instead of reading outside the array.
    if (!surface_ || pageType < 0 || pageType > VXPageTypeEven)
        return;
    static const QString tabs[] = {papFirstTab, papOddTab, papEvenTab};
    tabView_->selectItemWithIdentifier(tabs[pageType]);
}

int32_t VXPageAttributesUIController::pageTypeWithTabIdentification(const QString& identifier)
{
    if (identifier == papFirstTab)
        return VXPageTypeFirst;
    if (identifier == papOddTab)
        return VXPageTypeOdd;
    // Any identifier other than the first two counts as even, so a further tab would need a branch
    // of its own.
    return VXPageTypeEven;
}

int32_t VXPageAttributesUIController::currentPageType() const
{
    VXTabViewItem* selected = tabView_ ? tabView_->selectedItem() : nullptr;
    // With no tab view yet, or nothing selected in it, the answer is the odd type, whose tab also
    // serves for all pages.
    return selected ? pageTypeWithTabIdentification(selected->identifier()) : VXPageTypeOdd;
}

void VXPageAttributesUIController::showText(pf::ui::TextField* field, const QString& text)
{
    field->setStringValue(text);
    shownText_[field] = text;
}

// Compares text, not numbers: if "5" was shown, leaving the field as it is counts as unchanged,
// while "05" counts as an edit. A field that showText never filled is always taken as changed.
bool VXPageAttributesUIController::isUnchanged(const pf::ui::TextField* field) const
{
    const auto it = shownText_.find(field);
    return it != shownText_.end() && it->second == field->stringValue();
}

// ---- the actions ----

void VXPageAttributesUIController::send(const QString& key, const pf::Ref<pf::Object>& value)
{
    // isEnabled is false without a target editor, so this test also keeps the pointer below from
    // being used when null.
    if (isEnabled())
        targetEditor_->setCurrentPageAttribute(key, value);
}

void VXPageAttributesUIController::differentFirstPageAction()
{
    send(kDifferentFirstPageOverride, papBool(differentFirst_->isOn()));
}

void VXPageAttributesUIController::differentOddAndEvenAction()
{
    send(kDifferentOddAndEvenPagesOverride, papBool(differentOddEven_->isOn()));
}

void VXPageAttributesUIController::numberTypeAction()
{
    // There is no type when nothing is selected or the item carries none; then nothing is sent.
    if (VXPageNumberType* type = numberType_->pageNumberType())
        send(kPageNumberTypeOverride, pf::Ref<pf::Object>(type));
}

void VXPageAttributesUIController::restartCountingAction()
{
    // The restart is a setting of the page range, so it is not sent to an editor that edits a page
    // style, even if this is called directly.
    if (editsPageStyle())
        return;
    send(kPageNumberingRestartOn, papBool(restart_->isOn()));
}

void VXPageAttributesUIController::countingOriginAction()
{
    // The field signals every end of editing, even without typing, hence the test for unchanged
    // text. Testing isEnabled here, ahead of send, also avoids a beep and a refusal for an entry
    // that could not be applied anyway.
    if (!isEnabled() || editsPageStyle() || isUnchanged(origin_))
        return;
    const QString text = origin_->stringValue().trimmed();
    const std::optional<int64_t> typed = papTypedInteger(text);
    // Page numbers count from 0 up; what is not one comes back as it was,
    // with the reason under the field.
    QString reason;
    if (!typed)
        reason = pf::stringWithFormat(VXLocalizedString("\u201c%@\u201d is not a number."), text);
    else if (*typed < 0)
        reason = VXLocalizedString("A page number cannot be negative.");
    else if (*typed > std::numeric_limits<int>::max())
        reason = pf::stringWithFormat(VXLocalizedString("Too large: at most %@."),
                                      QLocale().toString(std::numeric_limits<int>::max()));
    // "abc" is refused as no number, "-3" as negative and "3000000000" as larger than 2147483647;
    // "12" leaves the reason empty and is sent.
    if (!reason.isEmpty()) {
        VXInterfaceServices::shared().beep();
        // adjust puts the current number back into the field before the refusal is shown. The
        // reason was composed earlier, so it can still quote what was typed.
        adjust();
        origin_->showRefusal(reason);
        return;
    }
    // The checks above have limited the value to 0 through 2147483647, so the narrowing cast loses
    // nothing.
    send(kPageNumberingRestartOrigin, pf::num(int32_t(*typed)));
}

void VXPageAttributesUIController::pageRangeStartsAction()
{
    if (editsPageStyle())
        return;
    if (VXEnum* start = rangeStarts_->enumValue())
        send(kPageSectionStartOn, pf::Ref<pf::Object>(start));
}

void VXPageAttributesUIController::marginsAndOrientationAction() { showMarginsAndOrientationPanel(); }

void VXPageAttributesUIController::showMarginsAndOrientationPanel()
{
    // The panel is made once with this controller as its owner and kept, so later calls show the
    // same one again.
    if (!marginsPanel_)
        marginsPanel_ = std::make_unique<VXMarginsAndOrientationPanel>(*this);
    marginsPanel_->showPanel();
}

pf::Ref<VXPageMarginsAndOrientation> VXPageAttributesUIController::getCurrentMarginsAndOrientation()
{
    pf::Ref<VXEffectivePageAttributes> attributes = currentPageAttributes();
    // Attributes without margins fall back to the default ones.
    if (VXPageMarginsAndOrientation* margins = attributes->marginsAndOrientation())
        return pf::Ref<VXPageMarginsAndOrientation>(margins);
    return VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
}

void VXPageAttributesUIController::setCurrentMarginsAndOrientation(const pf::Ref<VXPageMarginsAndOrientation>& value)
{
    send(kMarginsAndOrientationOverride, value);
}

void VXPageAttributesUIController::tabViewDidSelectTabViewItem(VXTabView&, VXTabViewItem&)
{
    // The page type is read from the tab view's selection, not from the arguments. Without an
    // editor, choosing a tab changes only what the inspector shows.
    if (targetEditor_)
        targetEditor_->setDisplayedPageType(currentPageType());
}

void VXPageAttributesUIController::setCurrentPageAttributeValueForSpreadPartAttributesUIController(
    const QString& key, const pf::Ref<pf::Object>& value, VXSpreadPartAttributesUIController& controller)
{
    // The three tabs use the same kind of controller and the same keys; the page type of the
    // calling controller turns the key into the one for first, odd or even pages.
    send(stringByConvertingSpreadPartAttributeToPageType(key, controller.pageType()), value);
}
