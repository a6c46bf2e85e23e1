/*
 * Edits a private copy of one page style and keeps three views of it in step: the picture of the
 * page, the embedded page controls and the page palette. A change from any of them is written into
 * the copy under an attribute key, unless the style set is locked, and adjustToCurrentStyle then
 * shows the copy again everywhere. The views therefore hold no values of their own that matter,
 * and a refused change simply snaps back. The kind of page shown decides which key a header,
 * footer or background change goes to.
 */
#include "window/styles/VXPageStyleEditor.h"

#include "window/styles/VXStyleEditorSupport.h"

#include "libraries/stylesets/VXStyleSetEditor.h"
#include "controls/panels/VXPanelParts.h"
#include "palettes/page/VXPageAttributesUIController.h"
#include "palettes/page/VXPagePalette.h"

#include "document/setup/VXDefaultPaperSize.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/values/VXFloat.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/Dictionary.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"

#include <algorithm>

namespace {

constexpr double kPseWidth = 640;
constexpr double kPseHeight = 480;
// The picture on the leading side, the page controls beside it.
constexpr double kPsePictureX = 20;
constexpr double kPsePictureY = 56;
constexpr double kPsePictureWidth = 350;
constexpr double kPsePictureHeight = 370;
// The picture ends at 20 + 350 = 370, so the controls start 15 points beyond it.
constexpr double kPseControlsX = 385;

// A frame in the window's left-to-right layout, mirrored when the interface
// runs right to left.
pf::Rect psePlaced(double x, double y, double width, double height)
{
    // The frame keeps its distance from the leading edge: the picture at x 20 with width 350 moves
    // to 640 - 350 - 20 = 270.
    if (pf::ui::Appearance::interfaceIsRTL())
        x = kPseWidth - x - width;
    return pf::makeRect(x, y, width, height);
}

} // namespace

VXPageStyleEditor::VXPageStyleEditor(VXPageStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner)
    : VXWindowedStyleEditor(VXStyleKind::Page, styleSet, owner), paper_(VXDefaultPaperSize())
{
    // No window exists yet, so this only takes the copy; the controls are filled once loadWindow
    // has built them.
    editStyle(style);
}

VXPageStyleEditor::~VXPageStyleEditor()
{
    // The palette is told first, so that it does not go on using a client that is being destroyed.
    VXPagePalette::sharedPalette().resignFrontPageAttributesUIClient(this);
    if (attributeWidgets_) {
        attributeWidgets_->setTargetEditor(nullptr);
        // The view tree hands back ownership of the controls' view and release drops it without
        // deleting, because the controller deletes that view itself. Without this the view would
        // be deleted twice, once by the window and once by the controller.
        if (window_)
            attributeWidgets_->surface()->removeFromSuperview().release();
    }
}

void VXPageStyleEditor::registerWithStyleSetEditor()
{
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Page,
                                          [](VXStyle* style, VXStyleSet* set, VXStyleSetEditor* owner) -> pf::Ref<VXStyleEditor> {
                                              // A style of another class gives no editor rather
                                              // than a wrong cast; editStyle relies on this check,
                                              // as it casts without one.
                                              auto* page = dynamic_cast<VXPageStyle*>(style);
                                              if (!page)
                                                  return nullptr;
                                              return pf::make<VXPageStyleEditor>(page, set, owner);
                                          });
}

void VXPageStyleEditor::editStyle(VXStyle* style)
{
    // The original must be set before the copy is taken from it. Changes go to the copy alone, and
    // the change flag starts again from false.
    original_ = pf::Ref<VXPageStyle>(static_cast<VXPageStyle*>(style));
    working_ = pf::Ref<VXPageStyle>(static_cast<VXPageStyle*>(original_->copyStyle(false).get()));
    madeChanges_ = false;
    if (window_) {
        nameField_->setStringValue(working_->styleName());
        adjustToCurrentStyle();
    }
}

void VXPageStyleEditor::setPaperSize(pf::Size paper)
{
    // Written as a negated comparison so that a NaN side is refused along with zero and negative
    // ones. Which side is the longer does not matter, since the readers of the paper size sort the
    // two sides.
    if (!(paper.width > 0) || !(paper.height > 0))
        return;
    paper_ = paper;
    adjustPageWidget();
}

// ---- the window ----

void VXPageStyleEditor::loadWindow()
{
    // A second call keeps the window and controls that are there.
    if (window_)
        return;
    pf::ui::View* content = makeWindow(kPseWidth, kPseHeight);
    addNameRow(content, kPseWidth, kPseHeight, 50);
    nameField_->setAccessibleName(VXLocalizedString("Name:"));

    // The content view owns the picture; pageWidget_ is only a pointer to it and is valid as long
    // as the window's views are.
    pageWidget_ = static_cast<VXPageWidget*>(
        content->addSubview(std::make_unique<VXPageWidget>(psePlaced(kPsePictureX, kPsePictureY, kPsePictureWidth, kPsePictureHeight))));
    pageWidget_->setOwner(this);
    pageWidget_->setAccessibleName(VXLocalizedString("Page"));

    // The controller owns its controls: the window only lends them a place
    // (given back when the editor goes).
    attributeWidgets_ = std::make_unique<VXPageAttributesUIController>();
    pf::ui::View* controls = attributeWidgets_->surface();
    const pf::Size size = controls->frame().size;
    // The controls keep their own size and line up with the top of the picture at 56 + 370 = 426:
    // a surface 300 high is placed at y 126.
    controls->setFrame(psePlaced(kPseControlsX, kPsePictureY + kPsePictureHeight - size.height, size.width, size.height));
    content->addSubview(std::unique_ptr<pf::ui::View>(controls));
    attributeWidgets_->setTargetEditor(this);

    addBottomRow(content, {20, 55, 30, kPseWidth - 200, kPseWidth - 105});
    nameField_->setStringValue(working_->styleName());
    showJumpButtonsForOwner();
    VXCentreWindowOnMainScreen(*window_);
}

// The destructor undoes this registration.
void VXPageStyleEditor::registerWithPalettes() { VXPagePalette::sharedPalette().registerFrontPageAttributesUIClient(this); }

// ---- changes ----

pf::Ref<VXEffectivePageAttributes> VXPageStyleEditor::getCurrentPageAttributes()
{
    // Built anew at each call with the working copy as its one entry, so the answer follows the
    // latest change and holds nothing from a paragraph or page range.
    return VXEffectivePageAttributes::effectivePageAttributesWithDictionary(
        pf::Dictionary::withStringKeys({{kPageStyleKey, pf::Ref<pf::Object>(working_)}}).get());
}

void VXPageStyleEditor::setCurrentPageAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    // A null value changes nothing, but the views are still refreshed below. The refresh also
    // follows a refusal, so that a control the user has just moved goes back to what the style
    // says.
    if (styleBelongsToLockedSet()) {
        VXShowLockedStyleAlert();
    } else if (value) {
        working_->setAttributeForKey(value.get(), key);
        // A height the user gives is the height: the layout reads a stored
        // height only while the automatic one is off.
        if (const std::optional<QString> automatic = hooterAutoHeightOverrideKeyForHeightKey(key))
            working_->setAttributeForKey(VXBool::no(), *automatic);
        madeChanges_ = true;
    }
    adjustToCurrentStyle();
}

void VXPageStyleEditor::setDisplayedPageType(int32_t pageType)
{
    if (pageType < VXPageTypeFirst || pageType > VXPageTypeEven)
        return;
    // The chosen tab is stored as it is, even when the style does not tell that kind of page
    // apart; shownPageType sorts that out at each use. The selection goes, because the line or
    // image it marked belonged to the page shown before.
    displayedPageType_ = pageType;
    if (pageWidget_)
        pageWidget_->resetSelection();
    adjustPageWidget();
}

pf::Ref<VXPageMarginsAndOrientation> VXPageStyleEditor::currentMarginsAndOrientation() const
{
    // A style that sets no margins of its own shows and edits the default ones; they enter the
    // copy only when a change is made.
    if (VXPageMarginsAndOrientation* margins = working_->marginsAndOrientation())
        return pf::Ref<VXPageMarginsAndOrientation>(margins);
    return VXPageMarginsAndOrientation::defaultMarginsAndOrientation();
}

std::optional<pf::Size> VXPageStyleEditor::currentPageSize()
{
    // Sorting the sides makes the orientation depend on the style alone: paper given as 842 by 595
    // still yields 595 by 842 for a portrait style.
    const double shorter = std::min(paper_.width, paper_.height), longer = std::max(paper_.width, paper_.height);
    return currentMarginsAndOrientation()->landscapeOrientation() ? pf::Size{longer, shorter} : pf::Size{shorter, longer};
}

void VXPageStyleEditor::setMarginsForPageWidget(const VXPageMargins& margins, VXPageWidget&)
{
    // The margins are stored as one new object made from the current one, through the common
    // entry, so the locked-set check holds here too.
    setCurrentPageAttribute(kMarginsAndOrientationOverride,
                            currentMarginsAndOrientation()->marginsAndOrierntationBySettingPageMargins(margins));
}

void VXPageStyleEditor::setHooterHeightForPageWidget(bool header, double height, bool autoHeight, VXPageWidget&)
{
    if (styleBelongsToLockedSet()) {
        VXShowLockedStyleAlert();
    } else {
        // Both keys are written here and not through setCurrentPageAttribute, which switches the
        // automatic height off whenever it stores a height. A double click on a band's edge sends
        // a height together with automatic on, and that pair has to survive.
        const int32_t type = shownPageType();
        working_->setAttributeForKey(VXFloat::floatWithNumber(height).get(), hooterHeightOverrideKeyForPageTypeHeader(type, header));
        working_->setAttributeForKey(VXBool::boolWithValue(autoHeight ? 1 : 0),
                                     hooterAutoHeightOverrideKeyForPageTypeHeader(type, header));
        madeChanges_ = true;
    }
    adjustToCurrentStyle();
}

void VXPageStyleEditor::setBackgroundImageForPageWidget(VXPageBackgroundImage* image, VXPageWidget&)
{
    // The odd page's key is turned into the key of the page shown. A null pointer is ignored; an
    // image is removed by passing the null image object instead.
    if (image)
        setCurrentPageAttribute(stringByConvertingSpreadPartAttributeToPageType(
                                    spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::BackgroundImage), shownPageType()),
                                pf::Ref<pf::Object>(image));
}

void VXPageStyleEditor::setBackgroundColorForPageWidget(VXColor* color, VXPageWidget&)
{
    // The kind of page the picture shows, as the controls beside it set it.
    if (color)
        setCurrentPageAttribute(stringByConvertingSpreadPartAttributeToPageType(
                                    spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::BackgroundColor), shownPageType()),
                                pf::Ref<pf::Object>(color));
    // A refused change leaves the well showing the colour the page has.
    adjustPageWidget();
}

// ---- showing ----

int32_t VXPageStyleEditor::shownPageType()
{
    // With the first-page tab chosen and no different first page in the style, the answer is the
    // odd page, which stands for all pages. Changes made in the picture then go to that page as
    // well.
    pf::Ref<VXEffectivePageAttributes> attributes = getCurrentPageAttributes();
    // A kind of page the style does not tell apart shows as all pages.
    if ((displayedPageType_ == VXPageTypeFirst && !attributes->differentFirstPage()) ||
        (displayedPageType_ == VXPageTypeEven && !attributes->differentOddAndEven()))
        return VXPageTypeOdd;
    return displayedPageType_;
}

void VXPageStyleEditor::adjustPageWidget()
{
    if (!pageWidget_)
        return;
    pf::Ref<VXEffectivePageAttributes> attributes = getCurrentPageAttributes();
    const int32_t type = shownPageType();
    // The part is a bare pointer obtained from the attributes, so the reference above must live
    // until the picture has read it.
    VXSpreadPartAttributes* part = type == VXPageTypeFirst  ? attributes->firstAttributes()
                                   : type == VXPageTypeEven ? attributes->evenAttributes()
                                                            : attributes->oddAttributes();
    pf::Ref<VXPageMarginsAndOrientation> margins = currentMarginsAndOrientation();
    // Facing pages put the inner margin of an even page on its right.
    const bool innerOnLeft = !(margins->facingPages() && type == VXPageTypeEven);
    // The page size has to go in before the margins, because the picture limits the margins
    // against the size it holds at that moment. In the other order, margins that fit a landscape
    // page could be cut down to the old portrait one.
    pageWidget_->setPageSizeLandscapeInnerSideOnLeft(paper_, margins->landscapeOrientation(), innerOnLeft);
    pageWidget_->setSpreadPartAttributesPageMargins(part, margins->pageMargins());
}

void VXPageStyleEditor::adjustToCurrentStyle()
{
    // Before the window is loaded there is nothing to show; changes are already in the working
    // copy.
    if (!window_)
        return;
    window_->setTitle(VXLocalizedString("Page Style: %1").arg(working_->styleName()));
    // An emptied name field is left empty, so that a refresh does not put the old name back while
    // the user is about to type a new one.
    if (nameField_->stringValue() != working_->styleName() && !nameField_->stringValue().isEmpty())
        nameField_->setStringValue(working_->styleName());
    attributeWidgets_->adjust();
    VXPagePalette::sharedPalette().adjustForPageAttributesUIClient(this);
    adjustPageWidget();
    adjustBottomRow();
}
