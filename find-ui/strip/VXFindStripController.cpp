// The strip's two content views, their controls and layout, the switch
// between them, and what the controls show.

#include "find-ui/strip/VXFindStripController.h"

#include "find-ui/regex-editor/VXTarsinRegexField.h"
#include "find-ui/strip/VXFindStripOptionsPopup.h"
#include "find-ui/strip/VXMatchLocationPopup.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXFlatPopupButton.h"
#include "controls/buttons/VXIconButton.h"
#include "controls/buttons/VXRolloverTextButton.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXTarsinFieldFrameView.h"

#include "libraries/findsets/VXFindActionManager.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/interface/VXLocalization.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/GraphicsContext.h"
#include "pf/Number.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Events.h"

#include <algorithm>
#include <vector>

namespace {

// The band of the options pop-up and the text buttons along the top.
constexpr double kTopBandHeight = 23;
// Distance that takes the find row's centre half a row below the top band. The replace row then
// sits kRowHeight - 2 = 26 below the find row, so two fields 24 high keep a gap of 2.
constexpr double kRowHeight = 28;
constexpr double kMargin = 8;
constexpr double kCheckboxHeight = 18;
// Shared by the separators and the lines that drawSimpleColorViewInContextRect fills, so a change
// recolours both.
constexpr int32_t kStripLineColorRole = 4;

// In this code the two expand names work as a flag: drawExpandButton compares the name to decide
// on the plus and draws the shapes itself.
const QString kExpandImage = QStringLiteral("find_strip_expand");
const QString kExpandPlusImage = QStringLiteral("find_strip_expand_plus");
const QString kRemoveFormattingImage = QStringLiteral("icon_16_remove_formatting");

// The strip's host: Escape that nothing inside took closes the strip.
class VXFindStripHostView : public pf::ui::View {
public:
    // An empty function is allowed for escape; keyDown then passes Escape on like other keys.
    VXFindStripHostView(const pf::Rect& frame, std::function<void()> escape) : View(frame), escape_(std::move(escape)) {}
    void keyDown(const pf::ui::KeyEvent& event) override
    {
        // Returns right after the callback, because escape_ runs the controller's closeButton, and
        // the container may take the strip down in it. Nothing of this view should be touched
        // afterwards.
        if (event.key == pf::ui::Key::Escape && escape_) {
            escape_();
            return;
        }
        View::keyDown(event);
    }
    // The content view of the mode shown takes the host's whole width.
    void frameDidChange() override
    {
        // Only the content view in place is resized here. The one in keeping has no superview and
        // gets the current width from setMode when it comes back.
        for (const auto& content : subviews())
            content->setFrame(bounds());
    }

private:
    std::function<void()> escape_;
};

// A one-point upright line between two buttons of the top band.
std::unique_ptr<VXSimpleColorView> makeSeparator()
{
    // Only the size matters, as placeFromTrailingEdge sets the origin. bandItems tells separators
    // from buttons by this width of 1, so a wider separator would get a gap of its own.
    auto separator = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, 1, 14));
    separator->setBackgroundImage(VXControlImage::named(QStringLiteral("find_strip_top_item_seperator")));
    separator->setBackgroundColorType(kStripLineColorRole);
    return separator;
}

// The disclosure triangle that switches modes; a small plus beside it
// tells of settings that only the expanded strip shows.
bool drawExpandButton(const QString* imageName, bool expanded, int state, const pf::Rect& r, pf::GraphicsContext& c)
{
    const bool dark = pf::ui::Appearance::isDark();
    double grey = dark ? 0.85 : 0.3;
    // Pressing moves the grey further from the background: from 0.85 to 1 in dark appearance, from
    // 0.3 to 0.1 in light.
    if (state == VXBlockButtonDrawStatePressed)
        grey = dark ? 1 : 0.1;
    c.setFillColor(grey, grey, grey, 1);
    // The centre is moved 2 to the left to leave room for the plus. In the 20 by 16 button cx is
    // 8, so the collapsed triangle covers x 6 to 11, while the plus covers x 14 to 19.
    const double cx = pf::midX(r) - 2, cy = pf::midY(r);
    c.beginPath();
    if (expanded) {
        c.moveTo({cx - 4, cy + 2});
        c.lineTo({cx + 4, cy + 2});
        c.lineTo({cx, cy - 3});
    } else {
        c.moveTo({cx - 2, cy + 4});
        c.lineTo({cx + 3, cy});
        c.lineTo({cx - 2, cy - 4});
    }
    c.closePath();
    c.fillPath();
    // Two bars that cross: in a 20 by 16 rect the flat one covers x 14 to 19 at y 12, the upright
    // one y 10 to 15 at x 16.
    if (imageName && *imageName == kExpandPlusImage) {
        c.fillRect(pf::makeRect(pf::maxX(r) - 6, pf::maxY(r) - 4, 5, 1));
        c.fillRect(pf::makeRect(pf::maxX(r) - 4, pf::maxY(r) - 6, 1, 5));
    }
    return true;
}

// The top band's items one point apart, the last at the trailing edge.
std::vector<std::pair<pf::ui::View*, double>> bandItems(const std::vector<pf::ui::View*>& band)
{
    // The gap after an item is 1 for a button that has a successor, and 0 for a separator or for
    // the last item. A separator therefore touches the button after it and stands 1 away from the
    // button before it.
    std::vector<std::pair<pf::ui::View*, double>> items;
    for (size_t i = 0; i < band.size(); ++i)
        items.push_back({band[i], i + 1 < band.size() && band[i]->frame().size.width > 1 ? 1.0 : 0.0});
    return items;
}

// Places the views from the trailing edge back, each with the gap after
// it, centred on the line at y; answers the leading edge of the first.
double placeFromTrailingEdge(const std::vector<std::pair<pf::ui::View*, double>>& items, double trailing, double y)
{
    // Walks backwards, because the trailing edge is the fixed one: for each item the gap is taken
    // off first, then the width. With trailing 632 and items of width 100 (gap 8) and 96 (gap 0),
    // the second starts at 536 and the first at 428, which is returned. An empty list returns
    // trailing itself.
    double x = trailing;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        pf::ui::View* item = it->first;
        x -= it->second;
        // The items keep their own sizes, so each must have its final size before layout;
        // addTextButton sees to that with sizeToFit.
        const pf::Size size = item->frame().size;
        x -= size.width;
        item->setFrame(pf::makeRect(x, y - size.height / 2, size.width, size.height));
    }
    return x;
}

} // namespace

// Makes expanded the mode for a user who has no stored choice. It has to run before
// setModeFromDefault reads the key, and repeating it for each controller registers the same value
// again.
void VXFindStripController::initializeClass()
{
    auto defaults = pf::MutableDictionary::create();
    defaults->setObjectForKey(pf::Number::withBool(true), VXFindStripExpandedDefaultKey);
    pf::UserDefaults::standard()->registerDefaults(defaults.get());
}

// The order matters: the host must exist before setMode resizes it and adds to it, and both
// content views must be built before a mode is set, since setMode goes through the fields of both.
VXFindStripController::VXFindStripController(VXFindStripControllerOwner* owner, VXFindStripContainer* container,
                                             VXFindActionManager* actions, VXFindSetManager* sets)
    : owner_(owner), container_(container), actions_(actions), sets_(sets)
{
    initializeClass();
    // keptView_ owns the host until takeView hands it over; view_ is the plain pointer that the
    // controller goes on using after that.
    keptView_ = std::make_unique<VXFindStripHostView>(pf::makeRect(0, 0, 640, kNormalHeight), [this] { closeButton(); });
    view_ = keptView_.get();
    normalExpandImage_ = kExpandImage;
    buildNormalView();
    buildExpandedView();
    setModeFromDefault();
}

VXFindStripController::~VXFindStripController()
{
    // The content view shown stays with the host; nothing in it may call
    // back once the controller has gone.
    for (VXSimpleColorView* content : {normalView_, expandedView_})
        content->setDelegate(nullptr);
    // The fields of both modes are cut off, whichever is shown, because each has this controller
    // as its delegate.
    for (VXTarsinRegexField* field : {normalFindField_, expandedFindField_, expandedReplaceField_})
        field->setDelegate(nullptr);
}

// Gives ownership to the caller, so a second call returns null. setMode still works through view_,
// and the destructor reaches into the content view shown, so the new owner must keep the host
// alive as long as the controller.
std::unique_ptr<pf::ui::View> VXFindStripController::takeView() { return std::move(keptView_); }

VXFindActionManager* VXFindStripController::actions() const
{
    // A controller made without a manager uses the shared one, looked up at each call.
    return actions_ ? actions_ : VXFindActionManager::sharedManager();
}

// ---- building ----

VXRolloverTextButton* VXFindStripController::addTextButton(pf::ui::View& row, const QString& title,
                                                           std::function<void()> action)
{
    // The width of 10 is a placeholder that sizeToFit replaces with the width of the localized
    // title. The row owns the button; the pointer returned is for later layout and updates.
    auto button = std::make_unique<VXRolloverTextButton>(pf::makeRect(0, 0, 10, 20));
    button->setTitle(VXLocalizedString(title));
    button->setTitleTextAttributes(VXInterfaceTextAttributes(12));
    pf::TextLabel::Run over = VXInterfaceTextAttributes(12);
    VXSetTextColor(over, VXFColorMakeSRGB(0, 0.4, 0.9, 1));
    button->setMouseOverTextAttributes(over);
    button->setPressedTextAttributes(VXInterfaceTextAttributes(12, true));
    button->setAlignment(VXRolloverTextButton::Centre);
    button->setAction([action](VXRolloverButton&) { action(); });
    button->sizeToFit();
    return static_cast<VXRolloverTextButton*>(row.addSubview(std::move(button)));
}

void VXFindStripController::setUpField(VXTarsinRegexField* field, int32_t type, bool singleLine, bool insertPopup,
                                       std::function<void()> removeAttributes)
{
    // Kind, insert pop-up and auxiliary button are chosen before embed, and the buttons are asked
    // for only after it. Both are tested for null, since a field may lack them: the normal strip's
    // field is set up without an insert pop-up.
    field->setSingleLine(singleLine);
    field->setRegexFieldType(type);
    field->setHasInsertPopup(insertPopup);
    field->setHasAuxiliaryButton(true);
    field->embed();
    field->setDelegate(this);
    // The field and its buttons read by what they are for.
    const bool find = type == VXRegexFieldTypeFind;
    field->setAccessibleName(VXLocalizedString(find ? "Find" : "Replace"));
    if (VXIconButton* aux = field->auxiliaryButton()) {
        aux->setImageName(kRemoveFormattingImage);
        aux->setAction([removeAttributes](VXBlockBasedButton&) { removeAttributes(); });
        aux->setAccessibleName(VXLocalizedString(find ? "Remove Find Attributes" : "Remove Replace Attributes"));
    }
    if (VXFlatPopupButton* insert = field->popupButton())
        insert->setAccessibleName(VXLocalizedString(find ? "Insert in Find" : "Insert in Replace"));
}

void VXFindStripController::buildNormalView()
{
    // keptNormalView_ owns the view only while it is not shown; normalView_ stays valid in both
    // states and is the pointer to use elsewhere.
    keptNormalView_ = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, 640, kNormalHeight));
    normalView_ = keptNormalView_.get();
    VXSimpleColorView& row = *normalView_;
    auto separator = [&row] { return row.addSubview(makeSeparator()); };
    normalOptions_ = static_cast<VXFindStripOptionsPopup*>(
        row.addSubview(std::make_unique<VXFindStripOptionsPopup>(pf::makeRect(0, 0, 32, 20), actions_)));
    normalOptions_->setOptionAction([this](VXFindStripOptionsPopup& popup) { optionsPopup(popup); });
    normalOptions_->setAccessibleName(VXLocalizedString("Find Options"));
    // The order of the pushes into normalBand_ is the order on screen from left to right. The
    // options pop-up and Go On stay out of it, because layOutNormalView places them from the
    // leading edge.
    normalBand_.push_back(separator());
    normalPrevious_ = addTextButton(row, QStringLiteral("Previous"), [this] { findPrevious(); });
    normalBand_.push_back(normalPrevious_);
    normalBand_.push_back(separator());
    normalNext_ = addTextButton(row, QStringLiteral("Next"), [this] { normalFindNext(); });
    normalBand_.push_back(normalNext_);
    normalClose_ = addTextButton(row, QStringLiteral("Done"), [this] { closeButton(); });
    normalBand_.push_back(normalClose_);
    // Made hidden; adjustNormalView shows it whenever offersGoOn answers true.
    normalGoOn_ = addTextButton(row, QStringLiteral("Go On"), [this] { goOn(); });
    normalGoOn_->setHidden(true);
    auto expand = std::make_unique<VXBlockBasedButton>(pf::makeRect(0, 0, 20, 16));
    // The block gets the address of the member, not a copy of the name, so adjustNormalView only
    // has to change normalExpandImage_ and ask for a redraw.
    expand->setDrawBlock([this](int state, const pf::Rect& r, pf::GraphicsContext& c) {
        return drawExpandButton(&normalExpandImage_, false, state, r, c);
    });
    expand->setAction([this](VXBlockBasedButton&) { expandButton(); });
    expand->setAccessibleName(VXLocalizedString("Show Replace"));
    normalExpand_ = static_cast<VXBlockBasedButton*>(row.addSubview(std::move(expand)));
    normalFindField_ = static_cast<VXTarsinRegexField*>(
        row.addSubview(std::make_unique<VXTarsinRegexField>(pf::makeRect(30, 4, 300, 22))));
    setUpField(normalFindField_, VXRegexFieldTypeFind, true, false, [this] { findRemoveAttributes(); });
    // Ties a checkbox to one bit of the match options. The action gets the box as well as the
    // flag, so that optionCheckbox can serve the boxes of both strips; the box is owned by the
    // row.
    auto checkbox = [this, &row](const QString& title, double width, VXMatchOptions flag) {
        auto made = std::make_unique<VXCheckboxButton>(pf::makeRect(0, 0, width, kCheckboxHeight), VXLocalizedString(title));
        VXCheckboxButton* box = static_cast<VXCheckboxButton*>(row.addSubview(std::move(made)));
        box->setAction([this, flag, box](VXBlockBasedButton&) { optionCheckbox(flag, *box); });
        return box;
    };
    normalWholeWords_ = checkbox(QStringLiteral("Whole Words"), 100, VXMatchWholeWords);
    normalIgnoreCase_ = checkbox(QStringLiteral("Ignore Case"), 96, VXMatchIgnoreCase);
    // The row gets its delegate only once its controls exist: a resize goes to layOutNormalView,
    // which follows the pointers to them without a test. The call after it gives the first layout.
    row.setDelegate(this);
    layOutNormalView();
}

void VXFindStripController::buildExpandedView()
{
    keptExpandedView_ = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, 640, kExpandedHeight));
    expandedView_ = keptExpandedView_.get();
    VXSimpleColorView& row = *expandedView_;
    // Adds a separator and then the button, so the calls below fill expandedBand_ in order from
    // left to right. Done is added without this helper and so has no separator before it.
    auto button = [this, &row](const QString& title, std::function<void()> action) {
        expandedBand_.push_back(row.addSubview(makeSeparator()));
        VXRolloverTextButton* made = addTextButton(row, title, std::move(action));
        expandedBand_.push_back(made);
        return made;
    };
    expandedOptions_ = static_cast<VXFindStripOptionsPopup*>(
        row.addSubview(std::make_unique<VXFindStripOptionsPopup>(pf::makeRect(0, 0, 32, 20), actions_)));
    // Only this strip's pop-up has the save options; adjustExpandedView supplies it with the name
    // of the find action they concern.
    expandedOptions_->setHasSaveOptions(true);
    expandedOptions_->setOptionAction([this](VXFindStripOptionsPopup& popup) { optionsPopup(popup); });
    expandedOptions_->setAccessibleName(VXLocalizedString("Find Options"));
    // The width is provisional: layOutExpandedView gives the label whatever is left between the
    // options pop-up and Go On.
    expandedStatus_ = static_cast<VXLabelView*>(
        row.addSubview(std::make_unique<VXLabelView>(pf::makeRect(0, 0, 100, 16), QString(), 11, false)));
    expandedReplaceAll_ = button(QStringLiteral("Replace All"), [this] { replaceAll(); });
    expandedReplaceAndFind_ = button(QStringLiteral("Replace & Find"), [this] { replaceAndFind(); });
    expandedReplace_ = button(QStringLiteral("Replace"), [this] { replace(); });
    expandedPrevious_ = button(QStringLiteral("Previous"), [this] { findPrevious(); });
    expandedNext_ = button(QStringLiteral("Next"), [this] { expandedFindNext(); });
    expandedClose_ = addTextButton(row, QStringLiteral("Done"), [this] { closeButton(); });
    expandedBand_.push_back(expandedClose_);
    expandedGoOn_ = addTextButton(row, QStringLiteral("Go On"), [this] { goOn(); });
    expandedGoOn_->setHidden(true);
    auto expand = std::make_unique<VXBlockBasedButton>(pf::makeRect(0, 0, 20, 16));
    // No name is passed, so the plus never appears here: this strip shows the settings it would
    // tell of.
    expand->setDrawBlock([](int state, const pf::Rect& r, pf::GraphicsContext& c) {
        return drawExpandButton(nullptr, true, state, r, c);
    });
    expand->setAction([this](VXBlockBasedButton&) { expandButton(); });
    expand->setAccessibleName(VXLocalizedString("Hide Replace"));
    expandedExpand_ = static_cast<VXBlockBasedButton*>(row.addSubview(std::move(expand)));
    expandedFindField_ = static_cast<VXTarsinRegexField*>(
        row.addSubview(std::make_unique<VXTarsinRegexField>(pf::makeRect(30, 30, 300, 24))));
    // Both fields of this strip take several lines and have an insert pop-up, unlike the normal
    // strip's single-line field.
    setUpField(expandedFindField_, VXRegexFieldTypeFind, false, true, [this] { findRemoveAttributes(); });
    expandedReplaceField_ = static_cast<VXTarsinRegexField*>(
        row.addSubview(std::make_unique<VXTarsinRegexField>(pf::makeRect(30, 2, 300, 24))));
    setUpField(expandedReplaceField_, VXRegexFieldTypeReplace, false, true, [this] { replaceRemoveAttributes(); });
    expandedScope_ = static_cast<VXMatchLocationPopup*>(
        row.addSubview(std::make_unique<VXMatchLocationPopup>(pf::makeRect(0, 0, 140, 20))));
    expandedScope_->action = [this](pf::ui::PopUpButton&) { findScopePopup(); };
    expandedScope_->setAccessibleName(VXLocalizedString("Find In"));
    auto checkbox = [this, &row](const QString& title, double width, VXMatchOptions flag) {
        auto made = std::make_unique<VXCheckboxButton>(pf::makeRect(0, 0, width, kCheckboxHeight), VXLocalizedString(title));
        VXCheckboxButton* box = static_cast<VXCheckboxButton*>(row.addSubview(std::move(made)));
        box->setAction([this, flag, box](VXBlockBasedButton&) { optionCheckbox(flag, *box); });
        return box;
    };
    expandedFromBegining_ = checkbox(QStringLiteral("From Beginning"), 112, VXMatchSearchFromTop);
    expandedWholeWords_ = checkbox(QStringLiteral("Whole Words"), 100, VXMatchWholeWords);
    expandedIgnoreCase_ = checkbox(QStringLiteral("Ignore Case"), 96, VXMatchIgnoreCase);
    expandedIgnoreDiactirics_ = checkbox(QStringLiteral("Ignore Diacritics"), 120, VXMatchIgnoreDiacritics);
    // As in buildNormalView, the delegate comes after the last control, since layOutExpandedView
    // uses them all.
    row.setDelegate(this);
    layOutExpandedView();
}

// ---- layout ----
// The top band: the options pop-up at the leading edge, the text buttons
// at the trailing edge with a separator before each but the last. Below
// it the rows of fields, each field as wide as the checkboxes leave it.

void VXFindStripController::layOutNormalView()
{
    VXSimpleColorView& row = *normalView_;
    const pf::Rect b = row.bounds();
    // Coordinates grow upwards, so the band's centre is measured down from the view's height: at a
    // height of 60 it lies at 48.5.
    const double band = b.size.height - kTopBandHeight / 2;
    normalOptions_->setFrame(pf::makeRect(kMargin, band - 10, 32, 20));
    placeFromTrailingEdge(bandItems(normalBand_), b.size.width - kMargin, band);
    // The offer to go on after a stopped find, where the expanded strip
    // shows its status.
    const pf::Size goOn = normalGoOn_->frame().size;
    // Starts at 48, just past the options pop-up, which ends at 40.
    normalGoOn_->setFrame(pf::makeRect(kMargin + 40, band - goOn.height / 2, goOn.width, goOn.height));
    // Centre of the space below the top band; the triangle, the field and the checkboxes all line
    // up on it.
    const double y = (b.size.height - kTopBandHeight) / 2;
    normalExpand_->setFrame(pf::makeRect(kMargin, y - 8, 20, 16));
    // At a width of 640, with the boxes as wide as they were built, this gives 428. The field then
    // runs from 32 to 416, 12 short of the boxes.
    const double boxes =
        placeFromTrailingEdge({{normalWholeWords_, 8}, {normalIgnoreCase_, 0}}, b.size.width - kMargin, y);
    const double left = kMargin + 24;
    // The frame view is placed, not the field in it. The minimum of 40 keeps the width from
    // turning negative in a narrow window; the field may then run under the checkboxes.
    if (VXTarsinFieldFrameView* frame = normalFindField_->frameView())
        frame->setFrame(pf::makeRect(left, y - 11, std::max(40.0, boxes - 12 - left), 22));
}

void VXFindStripController::layOutExpandedView()
{
    VXSimpleColorView& row = *expandedView_;
    const pf::Rect b = row.bounds();
    const double band = b.size.height - kTopBandHeight / 2;
    expandedOptions_->setFrame(pf::makeRect(kMargin, band - 10, 32, 20));
    // Leading edge of the text buttons, from which Go On and then the status are placed towards
    // the left.
    const double buttons = placeFromTrailingEdge(bandItems(expandedBand_), b.size.width - kMargin, band);
    // The status, then the offer to go on after a stopped find.
    const pf::Size goOn = expandedGoOn_->frame().size;
    // Room for Go On is kept even while it is hidden, so the status does not change its width when
    // the offer appears. With buttons at 300 and Go On 50 wide, Go On starts at 242 and the status
    // is 242 - 8 - 48 = 186 wide.
    const double goOnLeft = buttons - 8 - goOn.width;
    expandedGoOn_->setFrame(pf::makeRect(goOnLeft, band - goOn.height / 2, goOn.width, goOn.height));
    const double statusLeft = kMargin + 40;
    expandedStatus_->setFrame(pf::makeRect(statusLeft, band - 8, std::max(0.0, goOnLeft - 8 - statusLeft), 16));
    // Centre of the find row. Its field covers 12 to either side and the replace field's centre is
    // 26 lower, so the two fields stand 2 apart.
    const double findY = b.size.height - kTopBandHeight - kRowHeight / 2;
    const double replaceY = findY - kRowHeight + 2;
    expandedExpand_->setFrame(pf::makeRect(kMargin, findY - 8, 20, 16));
    const double findBoxes = placeFromTrailingEdge(
        {{expandedScope_, 8}, {expandedFromBegining_, 8}, {expandedWholeWords_, 0}}, b.size.width - kMargin, findY);
    const double replaceBoxes = placeFromTrailingEdge({{expandedIgnoreCase_, 8}, {expandedIgnoreDiactirics_, 0}},
                                                      b.size.width - kMargin, replaceY);
    const double left = kMargin + 24;
    // Both fields end at the same edge, set by the wider group of controls. At a width of 640 and
    // with the widths as built, the find row's begin at 264 and the replace row's at 408, so the
    // fields run from 32 to 252.
    const double right = std::min(findBoxes, replaceBoxes) - 12;
    if (VXTarsinFieldFrameView* frame = expandedFindField_->frameView())
        frame->setFrame(pf::makeRect(left, findY - 12, std::max(40.0, right - left), 24));
    if (VXTarsinFieldFrameView* frame = expandedReplaceField_->frameView())
        frame->setFrame(pf::makeRect(left, replaceY - 12, std::max(40.0, right - left), 24));
}

bool VXFindStripController::simpleColorViewResizeSubviewsWithOldSize(VXSimpleColorView& view, pf::Size)
{
    // Each content view is resized on its own, so only the layout of the view that changed is run.
    if (&view == normalView())
        layOutNormalView();
    else if (&view == expandedView())
        layOutExpandedView();
    return true;
}

void VXFindStripController::drawSimpleColorViewInContextRect(VXSimpleColorView&, pf::GraphicsContext& context,
                                                             const pf::Rect& rect)
{
    // The appearance is read at each drawing, so the lines follow a switch between light and dark
    // at the next redraw.
    const uint32_t flags = pf::ui::Appearance::isDark() ? uint32_t(VXInterfaceColorDark) : 0u;
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(kStripLineColorRole, flags));
    // Lines along the top and the lower edge of the top band, both measured from the top of rect,
    // which therefore has to reach the view's top edge. For a height of 60 they lie at y 59 and
    // 37.
    context.fillRect(pf::makeRect(rect.origin.x, pf::maxY(rect) - 1, rect.size.width, 1));
    context.fillRect(pf::makeRect(rect.origin.x, pf::maxY(rect) - kTopBandHeight, rect.size.width, 1));
}

// ---- modes ----

void VXFindStripController::setModeFromDefault()
{
    // Reads the choice that expandButton stored, or else the value registered by initializeClass.
    setMode(pf::UserDefaults::standard()->boolForKey(VXFindStripExpandedDefaultKey) ? ModeExpanded : ModeNormal);
}

void VXFindStripController::setExpanded(bool) { setMode(ModeExpanded); }

VXTarsinRegexField* VXFindStripController::currentFindField() const
{
    // Answers null while no mode is set, so callers have to test the result.
    if (mode_ == ModeNormal)
        return normalFindField_;
    if (mode_ == ModeExpanded)
        return expandedFindField_;
    return nullptr;
}

// Swaps the content view in the host. Ownership moves with it: the view that leaves goes back to
// its kept pointer, and the one that enters leaves its kept pointer null. Setting the current mode
// again does nothing, which also keeps the code from moving a view out of an empty pointer.
void VXFindStripController::setMode(int32_t mode)
{
    if (mode == mode_ || (mode != ModeNormal && mode != ModeExpanded))
        return;
    // Focus is given up while the field is still in the host, and remembered so that it can be set
    // again at the end. The replace field counts too, but the focus then goes to the new mode's
    // find field.
    bool hadFocus = false;
    for (VXTarsinRegexField* field : {normalFindField_, expandedFindField_, expandedReplaceField_})
        if (field->isFirstResponder()) {
            hadFocus = true;
            field->resignFirstResponder();
        }
    // The content view shown goes back into keeping.
    if (mode_ == ModeNormal)
        keptNormalView_.reset(static_cast<VXSimpleColorView*>(normalView_->removeFromSuperview().release()));
    else if (mode_ == ModeExpanded)
        keptExpandedView_.reset(static_cast<VXSimpleColorView*>(expandedView_->removeFromSuperview().release()));
    // Kept because mode_ changes before the container is called; a container that asks the
    // controller during that call meets the new mode.
    const int32_t previous = mode_;
    mode_ = mode;
    std::unique_ptr<VXSimpleColorView>& content = mode == ModeNormal ? keptNormalView_ : keptExpandedView_;
    const double height = mode == ModeNormal ? kNormalHeight : kExpandedHeight;
    // The container hears of the new height before the host takes it. The first mode, set in the
    // constructor, is not announced: the strip is only being built then.
    if (previous != ModeNone && container_)
        container_->findStripWillChangeHeight(*this, height);
    // Read after the container's call, so any move or change of width made there is kept; only the
    // height is replaced.
    const pf::Rect host = view_->frame();
    view_->setFrame(pf::makeRect(host.origin.x, host.origin.y, host.size.width, height));
    // The host has no content view at this point, so its frameDidChange cannot size this one.
    content->setFrame(pf::makeRect(0, 0, host.size.width, height));
    // Works on the mode just set and brings over whatever changed while this view was in keeping,
    // before it is shown.
    adjust();
    view_->addSubview(std::move(content));
    // Comes last, because the field can take the focus only once its view is in the host again.
    if (hadFocus)
        focusOnFindField(true);
}

void VXFindStripController::expandButton()
{
    // The only switch here that stores the mode, so a strip made later opens as the user last left
    // it. Calls to setMode from elsewhere leave the stored choice alone.
    setMode(mode_ == ModeNormal ? ModeExpanded : ModeNormal);
    pf::UserDefaults::standard()->setBoolForKey(mode_ == ModeExpanded, VXFindStripExpandedDefaultKey);
}

void VXFindStripController::focusOnFindField(bool selectAll)
{
    VXTarsinRegexField* field = currentFindField();
    if (!field)
        return;
    field->makeFirstResponder();
    if (selectAll)
        field->selectAll();
}

void VXFindStripController::closeButton()
{
    // The focus is taken off the fields of both modes before the container removes the strip, so
    // no field keeps it while off screen.
    for (VXTarsinRegexField* field : {normalFindField_, expandedFindField_, expandedReplaceField_})
        if (field->isFirstResponder())
            field->resignFirstResponder();
    // The container closes the strip first and the owner is told afterwards. owner_ is read after
    // the container's call, so the controller has to survive that call.
    if (container_)
        container_->findStripWantsToClose(*this, true);
    if (owner_)
        owner_->findStripDidClose(*this);
}

// ---- what the controls show ----

void VXFindStripController::adjust()
{
    if (mode_ == ModeNormal)
        adjustNormalView();
    else if (mode_ == ModeExpanded)
        adjustExpandedView();
}

// Copies the search state into the controls. Both strips show the same state, and only the current
// one is brought up to date; the other catches up through setMode.
void VXFindStripController::adjustNormalView()
{
    normalFindField_->setRegex(findRegex());
    normalFindField_->setCharacterAttributes(findCharacterAttributes());
    if (VXIconButton* aux = normalFindField_->auxiliaryButton())
        aux->setEnabled(hasNonNullCharacterAttributes(findCharacterAttributes()));
    normalWholeWords_->setOn(matchOptions_ & VXMatchWholeWords);
    normalIgnoreCase_->setOn(matchOptions_ & VXMatchIgnoreCase);
    // Only the expression counts: character attributes alone leave Next and Previous disabled.
    // findRegex must not answer null here.
    const bool canFind = !findRegex()->isEmpty();
    normalNext_->setEnabled(canFind);
    normalPrevious_->setEnabled(canFind);
    normalGoOn_->setHidden(!offersGoOn());
    // Settings only the expanded strip shows are in force.
    const bool hidden = matchLocation_ != VXMatchLocationAll || (matchOptions_ & 0xFFF6) != 0;
    normalExpandImage_ = hidden ? kExpandPlusImage : kExpandImage;
    normalExpand_->setNeedsDisplay();
}

void VXFindStripController::adjustExpandedView()
{
    expandedFindField_->setRegex(findRegex());
    expandedFindField_->setCharacterAttributes(findCharacterAttributes());
    expandedReplaceField_->setRegex(replaceRegex());
    expandedReplaceField_->setCharacterAttributes(replaceCharacterAttributes());
    if (VXIconButton* aux = expandedFindField_->auxiliaryButton())
        aux->setEnabled(hasNonNullCharacterAttributes(findCharacterAttributes()));
    if (VXIconButton* aux = expandedReplaceField_->auxiliaryButton())
        aux->setEnabled(hasNonNullCharacterAttributes(replaceCharacterAttributes()));
    expandedScope_->setMatchLocationOption(matchLocation_);
    expandedFromBegining_->setOn(matchOptions_ & VXMatchSearchFromTop);
    expandedWholeWords_->setOn(matchOptions_ & VXMatchWholeWords);
    expandedIgnoreCase_->setOn(matchOptions_ & VXMatchIgnoreCase);
    expandedIgnoreDiactirics_->setOn(matchOptions_ & VXMatchIgnoreDiacritics);
    expandedStatus_->setText(lastOperationStatus_);
    // The name is looked up from the ID at each adjustment, and an empty name is passed when no
    // find action is current.
    expandedOptions_->setSaveFindActionName(findActionID_.isEmpty() ? QString()
                                                                    : actions()->findActionNameWithID(findActionID_));
    // The replace buttons also depend on the find expression alone, so an empty replacement, which
    // deletes the matches, leaves them enabled.
    const bool canFind = !findRegex()->isEmpty();
    for (VXRolloverTextButton* button :
         {expandedNext_, expandedPrevious_, expandedReplace_, expandedReplaceAndFind_, expandedReplaceAll_})
        button->setEnabled(canFind);
    expandedGoOn_->setHidden(!offersGoOn());
}

// ---- the expression fields ----

bool VXFindStripController::isFindField(const VXRegexEditor* editor) const
{
    // Tells the two find fields from the replace field by address. Both edit the same expression,
    // so the delegate methods treat them alike.
    return editor == normalFindField_ || editor == expandedFindField_;
}

void VXFindStripController::regexEditorRegexChanged(VXRegexEditor* sender, const pf::Ref<VXRegexGroup>& regex)
{
    // The edit goes into the shared state and to the pasteboard, not into the other strip's field,
    // which gets it from adjust when its mode is next shown.
    if (isFindField(sender))
        setFindRegexWriteToPasteboard(regex, true);
    else if (sender == expandedReplaceField_)
        setReplaceRegexWriteToPasteboard(regex, true);
}

void VXFindStripController::regexEditorAttributesChanged(VXRegexEditor* sender, bool)
{
    // The new attributes are read from the sender, as the call itself does not carry them.
    if (isFindField(sender))
        setFindCharacterAttributesWriteToPasteboard(sender->characterAttributes(), true);
    else if (sender == expandedReplaceField_)
        setReplaceCharacterAttributesWriteToPasteboard(sender->characterAttributes(), true);
}

pf::Ref<VXRegexGroup> VXFindStripController::regexEditorFilterPastedRegexGroupOffset(VXRegexEditor* sender,
                                                                                    const pf::Ref<VXRegexGroup>& group,
                                                                                    int64_t offset)
{
    if (!group)
        return nullptr;
    // A pasted expression is converted to suit the field it lands in. Only the conversion for the
    // replace field depends on the offset; the find fields ignore it.
    if (sender == expandedReplaceField_)
        return group->regexGroupByConvertingToReplaceExpression(offset);
    return group->regexGroupByConvertingToSearchExpression();
}

bool VXFindStripController::regexEditorInsertTab(VXRegexEditor* sender)
{
    // In the expanded strip Tab goes back and forth between the two fields and selects the whole
    // text of the one it reaches. The normal strip has a single field, so there the owner is asked
    // to move the focus on; without an owner it stays.
    if (sender == expandedFindField_) {
        expandedReplaceField_->makeFirstResponder();
        expandedReplaceField_->selectAll();
    } else if (sender == expandedReplaceField_) {
        expandedFindField_->makeFirstResponder();
        expandedFindField_->selectAll();
    } else if (owner_) {
        owner_->findStripWantsToPassFocus(*this);
    }
    return true;
}

bool VXFindStripController::regexEditorInsertNewline(VXRegexEditor*)
{
    // The sender is not looked at, so Return in the replace field also finds the next match and
    // replaces nothing.
    findNext(true);
    return true;
}

VXAutotitleConfiguration* VXFindStripController::autotitleConfigurationForRegexEditor(VXRegexEditor*)
{
    // The owner knows the document, so the request is passed on to it; without an owner the editor
    // gets null.
    return owner_ ? owner_->autotitleConfigurationForFindStripController(*this) : nullptr;
}

VXNoteStreamContainer* VXFindStripController::noteStreamContainerForRegexEditor(VXRegexEditor*)
{
    return owner_ ? owner_->noteStreamContainerForFindStripController(*this) : nullptr;
}
