/*
 * Builds and runs a pane with a filter strip, a list and a bottom bar, and carries out the
 * renaming of a row in place. The views are created on the first call to view(), then viewDidLoad
 * lets the subclass add its buttons. Filter and sorting choices go out through the subclass's
 * textFilterChanged, markerFilterChanged and sortingTypeChosen. A name edit runs from
 * beginNameEditing to either finishNameEditing, which hands a changed name to commitEditedName, or
 * cancelNameEditing, and both end in dropNameEditController. Callbacks that may run late check the
 * shared alive_ flag.
 */
#include "window/story/VXStorySubpaneViewController.h"
#include "window/views/VXCommandTable.h"

#include "window/controls/VXSidePaneList.h"
#include "window/story/VXStoryElementView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "libraries/tags/VXTagManager.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXIndexEnums.h"
#include "paragraph/drawing/VXStringDrawing.h"
#include "controls/buttons/VXFlatPopupButton.h"
#include "controls/markers/VXMarkerFilter.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "pf/AttributedString.h"

#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TextField.h"

#include <algorithm>

namespace {

constexpr double kStoryFilterStripHeight = 28;
constexpr double kStoryFilterButtonWidth = 28;
constexpr double kStoryBottomBarHeight = 22;
constexpr double kStoryBottomButtonWidth = 30;

// The filter strip (field, then the tag and marker filters at its trailing
// end) over the list, the bottom bar under it.
class VXStorySubpaneRootView : public pf::ui::View {
public:
    // The four view pointers are filled in by loadView and used without a check, so they must be
    // set before the first frameDidChange.
    explicit VXStorySubpaneRootView(const pf::Rect& frame) : View(frame) {}
    pf::ui::View* filterField = nullptr;
    pf::ui::View* tagFilter = nullptr;
    pf::ui::View* markerFilter = nullptr;
    pf::ui::View* browserPane = nullptr;
    std::vector<VXDocumentBottomBarButton*> buttons;
    void frameDidChange() override
    {
        // The origin is at the bottom. At 200 by 400, left to right, the field is 200 - 12 - 56 =
        // 132 wide at x 4, the tag filter stands at 140, the marker filter at 168, and all three
        // at y 375. Right to left, the marker filter is at 4, the tag filter at 32 and the field
        // at 64.
        const pf::Size size = bounds().size;
        const bool rtl = pf::ui::Appearance::interfaceIsRTL();
        const double strip = std::min(kStoryFilterStripHeight, size.height);
        const double y = size.height - strip + 3;
        const double filters = 2 * kStoryFilterButtonWidth;
        const double fieldWidth = std::max(0.0, size.width - 12 - filters);
        filterField->setFrame(pf::makeRect(rtl ? 8 + filters : 4, y, fieldWidth, strip - 6));
        const double filtersX = rtl ? 4 : std::max(4.0, size.width - 4 - filters);
        // The marker filter stands outermost.
        tagFilter->setFrame(pf::makeRect(filtersX + (rtl ? kStoryFilterButtonWidth : 0), y, kStoryFilterButtonWidth, strip - 6));
        markerFilter->setFrame(pf::makeRect(filtersX + (rtl ? 0 : kStoryFilterButtonWidth), y, kStoryFilterButtonWidth, strip - 6));
        // When height runs short the strip is served first, then the bar, and the list takes what
        // is left. At height 40 the strip has 28, the bar 12 and the list 0.
        const double bar = std::min(kStoryBottomBarHeight, std::max(0.0, size.height - strip));
        browserPane->setFrame(pf::makeRect(0, bar, size.width, std::max(0.0, size.height - strip - bar)));
        for (size_t i = 0; i < buttons.size(); ++i) {
            const double x = double(i) * kStoryBottomButtonWidth;
            buttons[i]->setFrame(pf::makeRect(rtl ? std::max(0.0, size.width - x - kStoryBottomButtonWidth) : x, 0,
                                              kStoryBottomButtonWidth, bar));
        }
    }
};

} // namespace


// releaseView may have given the views to someone else, so they can outlive this object. Each link
// that leads back here is therefore cut by hand; a new callback that captures this needs the same
// treatment.
VXStorySubpaneViewController::~VXStorySubpaneViewController()
{
    *alive_ = false;
    if (tagObserver_)
        pf::NotificationCenter::defaultCenter().removeObserver(tagObserver_);
    if (nameEditController_)
        nameEditController_->setOwner(nullptr);
    if (table_)
        table_->setDataSource(nullptr);
    if (tagFilter_)
        tagFilter_->setOwner(nullptr);
    if (markerFilter_)
        markerFilter_->setAction({});
    if (textFilterField_)
        textFilterField_->textDidChange = {};
    for (VXDocumentBottomBarButton* button : bottomBarButtons_)
        button->setDelegate(nullptr);
    // The popup is the pane's: its menu must not call a list that is gone.
    if (VXFlatPopupButton* popup = sortingPopup())
        popup->setPopupMenu(nullptr);
}

pf::ui::View* VXStorySubpaneViewController::view()
{
    if (!view_)
        loadView();
    return view_;
}

// The caller becomes the owner, while view_ goes on pointing at the same view. A second call
// returns null, because the views are not built again.
std::unique_ptr<pf::ui::View> VXStorySubpaneViewController::releaseView()
{
    view();
    return std::move(ownedView_);
}

pf::ui::View* VXStorySubpaneViewController::browserBlockView() const { return list_.captionView(); }

void VXStorySubpaneViewController::loadView()
{
    // The observer is registered together with the views, so a pane that was never shown has none
    // to remove.
    tagObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXTagManager::tagListChangedNotificationName(), nullptr, [this](const pf::Notification&) { tagInfoChanged(); });
    auto root = std::make_unique<VXStorySubpaneRootView>(pf::makeRect(0, 0, 200, 400));
    auto* field = static_cast<pf::ui::TextField*>(
        root->addSubview(std::make_unique<pf::ui::TextField>(pf::makeRect(4, 375, 132, 22))));
    field->textDidChange = [this, field] { textFilterChanged(field->stringValue()); };
    textFilterField_ = field;
    tagFilter_ = static_cast<VXTagFilter*>(root->addSubview(std::make_unique<VXTagFilter>(pf::makeRect(140, 375, 28, 22))));
    tagFilter_->setOwner(this);
    markerFilter_ =
        static_cast<VXMarkerFilter*>(root->addSubview(std::make_unique<VXMarkerFilter>(pf::makeRect(168, 375, 28, 22))));
    markerFilter_->setAction([this](VXMarkerFilter& filter) { markerFilterChanged(filter); });
    // The callback configures the table it is handed, since table_ is assigned when install
    // returns. The starting frame reaches from 22 to 372, which leaves the 28 points of the filter
    // strip above it.
    table_ = list_.install(*root, pf::makeRect(0, kStoryBottomBarHeight, 200, 372 - kStoryBottomBarHeight),
                           [this](VXNewTableView& table) {
                               table.setIsRTL(isRTL_);
                               table.setLeadingCellMargin(8);
                               table.setIndentLevelWidth(VXStoryElementView::indentForCollapsedView());
                               table.setAllowMultipleSelection(true);
                               table.setDataSource(this);
                           });
    root->filterField = field;
    root->tagFilter = tagFilter_;
    root->markerFilter = markerFilter_;
    root->browserPane = list_.holder();
    // view_ must be set before viewDidLoad, because addBottomBarButton puts its buttons into it.
    view_ = root.get();
    ownedView_ = std::move(root);
    viewDidLoad();
    // The root lays out a copy of the button list taken here, so buttons have to be added during
    // viewDidLoad to get their place. The explicit layout call follows because the buttons were
    // not known to the root earlier.
    static_cast<VXStorySubpaneRootView*>(view_)->buttons = bottomBarButtons_;
    view_->frameDidChange();
}

VXDocumentBottomBarButton* VXStorySubpaneViewController::addBottomBarButton(const QString& imageName,
                                                                            const QString& toolTip)
{
    // The order of the calls sets the order in the bar: the third button stands at x 60, or at 200
    // - 60 - 30 = 110 in a right-to-left pane 200 wide. The view owns the button;
    // bottomBarButtons_ keeps a plain pointer.
    auto button = std::make_unique<VXDocumentBottomBarButton>(pf::makeRect(0, 0, kStoryBottomButtonWidth, kStoryBottomBarHeight));
    button->setType(VXDocumentBottomBarButton::PushButton);
    if (!imageName.isEmpty())
        button->setImageName(imageName);
    button->setToolTip(toolTip);
    button->setDelegate(this);
    // The edge that meets the next button is drawn by that button.
    if (pf::ui::Appearance::interfaceIsRTL())
        button->setDrawsLeftEdge(false);
    else
        button->setDrawsRightEdge(false);
    auto* added = static_cast<VXDocumentBottomBarButton*>(view_->addSubview(std::move(button)));
    bottomBarButtons_.push_back(added);
    return added;
}

void VXStorySubpaneViewController::showFilters(const QString& text, VXTagSet* tags, const pf::Set* markers)
{
    // Before the views are loaded there is nothing to show; loadView does not fetch the filters
    // itself, so they have to be shown again afterwards.
    if (!textFilterField_)
        return;
    // A field that already shows this text is not written again, which leaves it alone while the
    // user is typing the filter.
    if (textFilterField_->stringValue() != text)
        textFilterField_->setStringValue(text);
    tagFilter_->setTagSet(pf::Ref<VXTagSet>(tags));
    // The control keeps the order of choice; the browser's set has none, so
    // a set that matches already is left as it stands.
    auto current = markerFilter_->markerSet() ? pf::Set::withArray(markerFilter_->markerSet()) : nullptr;
    // No set and an empty set mean the same here, so going from one to the other does not touch
    // the control.
    const bool bothEmpty = (!markers || markers->count() == 0) && (!current || current->count() == 0);
    if (!bothEmpty && !(current && markers && current->isEqual(markers)))
        markerFilter_->setMarkerSet(markers ? markers->allObjects() : nullptr);
}

void VXStorySubpaneViewController::installSortingMenu(int32_t lastValue)
{
    VXFlatPopupButton* popup = sortingPopup();
    if (!popup)
        return;
    auto menu = std::make_unique<pf::ui::Menu>();
    menu->addItemWithTitle(QString());
    // lastValue is included: with 2 the menu gets three sorting types after the untitled first
    // item, which has neither an action nor a type.
    for (int32_t value = 0; value <= lastValue; ++value) {
        VXStorySortingType* type = VXStorySortingType::storySortingTypeWithValue(value);
        // The action holds its own share of the alive_ flag, so it can still read the flag when
        // the pane is gone and then does nothing.
        pf::ui::MenuItem* item =
            menu->addItemWithTitle(type->stringDescription(), [this, alive = alive_](pf::ui::MenuItem& chosen) {
                if (*alive)
                    sortingTypeChosen(static_cast<VXStorySortingType*>(chosen.representedObject.get()));
            });
        item->representedObject = pf::Ref<pf::Object>(type);
        if (std::shared_ptr<const VXControlImage> icon = VXStorySortingTypeIcon(type))
            item->image = icon->bitmapAtScale(1);
    }
    popup->setPopupMenu(std::move(menu));
}

void VXStorySubpaneViewController::updateSortingPopup(const VXStorySortingType* current)
{
    VXFlatPopupButton* popup = sortingPopup();
    if (!popup || !popup->popupMenu())
        return;
    // Types are compared by address, so current must be the very object storySortingTypeWithValue
    // gave the menu. The untitled first item has no type and stays off.
    for (const auto& item : popup->popupMenu()->items())
        item->state = item->representedObject && current && item->representedObject.get() == current
                          ? pf::ui::ItemState::On
                          : pf::ui::ItemState::Off;
    popup->setImage(VXStorySortingTypeIcon(current));
    popup->setNeedsDisplay();
}

void VXStorySubpaneViewController::setIsRTL(bool rtl)
{
    if (rtl == isRTL_)
        return;
    // Before the views exist the flag is just kept, and loadView passes it to the table. The
    // filter strip and the bottom bar do not follow it; they ask Appearance::interfaceIsRTL.
    isRTL_ = rtl;
    if (table_) {
        table_->setIsRTL(rtl);
        table_->reloadData();
    }
}

QString VXStorySubpaneViewController::browserBlockingCaption() const
{
    return list_.blockingCaption();
}

void VXStorySubpaneViewController::setBrowserBlockedWithCaption(bool blocked, const QString& caption)
{
    if (!table_)
        return;
    if (blocked)
        list_.setCaption(caption);
    list_.setBlocked(blocked);
}

void VXStorySubpaneViewController::tagInfoChanged()
{
    // Edits under way are committed before the reload, while the fields that hold them are still
    // there.
    flushChanges();
    if (table_)
        table_->reloadData();
}

void VXStorySubpaneViewController::beep() { pf::ui::Application::beep(); }

// ---- renaming a row in place ----

void VXStorySubpaneViewController::beginNameEditing(std::unique_ptr<VXNewTableViewCellTitleEditController> editor,
                                                    uint64_t row)
{
    // An edit under way gives way without being committed.
    if (nameEditController_)
        nameEditController_->setOwner(nullptr);
    nameEditController_ = std::move(editor);
    // The serial tells one edit from the next, so that an ending queued for an earlier edit cannot
    // close this one.
    ++nameEditSerial_;
    // The controller is in place by now, so cells made in this reload can take the edit field from
    // nameEditCell.
    table_->reloadData();
    // The row comes into sight first: the list keeps cells for the rows in
    // sight only.
    table_->scrollToShowRowAtIndex(row);
    nameEditController_->startEditing();
}

std::unique_ptr<VXNewTableViewCellView> VXStorySubpaneViewController::nameEditCell()
{
    // The cell passes to the caller. The result is null when no name is being edited.
    std::unique_ptr<VXNewTableViewCellView> cell = nameEditController_ ? nameEditController_->takeCellView() : nullptr;
    if (cell)
        cell->setIsRTL(isRTL_);
    return cell;
}

void VXStorySubpaneViewController::dropNameEditController()
{
    if (!nameEditController_)
        return;
    // The editor goes after the rows no longer show its cell.
    std::unique_ptr<VXNewTableViewCellTitleEditController> editor = std::move(nameEditController_);
    editor->setOwner(nullptr);
    nameEditingDidEnd();
    if (table_)
        table_->reloadData();
}

void VXStorySubpaneViewController::finishNameEditing()
{
    // Committing changes the model and may lead back here, for example through flushChanges; the
    // counter makes such a nested call return at once instead of committing twice.
    if (!nameEditController_ || finishingNameEdit_ > 0)
        return;
    ++finishingNameEdit_;
    // No modified title means the name was not touched, and nothing is committed.
    if (pf::Ref<pf::AttributedString> edited = nameEditController_->modifiedTitle()) {
        QString name = edited->string();
        if (name.endsWith(QChar(0x0003)))
            name.chop(1);
        commitEditedName(name);
    }
    // Comes after the commit, because nameEditingDidEnd makes the subclass forget which item was
    // edited.
    dropNameEditController();
    if (table_ && !table_->selection().empty())
        table_->scrollToShowRowAtIndex(*table_->selection().begin());
    --finishingNameEdit_;
}

void VXStorySubpaneViewController::cancelNameEditing()
{
    if (!nameEditController_)
        return;
    // The counter is raised here as well, so that a field losing the keyboard during the reload
    // cannot turn the cancel into a commit.
    ++finishingNameEdit_;
    dropNameEditController();
    if (table_)
        table_->makeFirstResponder();
    --finishingNameEdit_;
}

bool VXStorySubpaneViewController::eventHitsTitleOfRow(uint64_t row, const pf::ui::MouseEvent& event) const
{
    // A row without a cell at the moment, or one whose content is not a VXStoryElementView, counts
    // as not hit. The location is converted from the table to the element view before the test.
    VXNewTableViewCellView* cell = table_ ? table_->cellForRowIndex(row) : nullptr;
    auto* view = cell ? dynamic_cast<VXStoryElementView*>(cell->contentView()) : nullptr;
    return view && view->hitTestTitle(table_->convertPointToView(event.location, view), false);
}

VXDocumentStyleEnvironment* VXStorySubpaneViewController::styleEnvironmentForCellTitleEditController(
    VXNewTableViewCellTitleEditController&)
{
    VXTarsinDocumentModel* model = documentModel();
    return model ? model->styleEnvironment() : nullptr;
}

void VXStorySubpaneViewController::flushEditingForCellTitleEditController(VXNewTableViewCellTitleEditController&)
{
    // The field may lose the keyboard while the list lays its rows out: the
    // edit ends once that is over, unless something ended it before.
    pf::ui::Application* application = pf::ui::Application::shared();
    // Without an application object there is no later turn to wait for, so the edit ends right
    // away.
    if (!application) {
        finishNameEditing();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // If this is edit 4 and edit 5 has begun by the time the block runs, the numbers differ and
    // nothing happens. If edit 4 has ended with no successor, finishNameEditing finds no
    // controller and returns.
    const uint64_t edit = nameEditSerial_;
    application->performLater([this, alive, edit] {
        if (auto living = alive.lock(); living && *living && nameEditSerial_ == edit)
            finishNameEditing();
    });
}

VXSnippetExpander* VXStorySubpaneViewController::snippetExpanderForCellTitleEditController(
    VXNewTableViewCellTitleEditController&)
{
    VXEditorController* controller = owner_ ? owner_->editorControllerForStorySubpane(*this) : nullptr;
    return controller ? controller->snippetExpanderForMultipartEditor(nullptr) : nullptr;
}

bool VXStorySubpaneViewController::cellTitleEditControllerDoCommandBySelector(VXNewTableViewCellTitleEditController&,
                                                                             const QString& selector)
{
    // A selector that names no command gives an empty optional, which equals neither case below,
    // so it is reported as not handled.
    const std::optional<VXCommand> command = VXCommandNamed(selector);
    if (command == VXCommand::InsertNewline) {
        finishNameEditing();
        // The keyboard goes back to the list, so that arrows and other list commands work again
        // straight after the edit.
        if (table_)
            table_->makeFirstResponder();
        return true;
    }
    if (command == VXCommand::CancelOperation) {
        cancelNameEditing();
        return true;
    }
    return false;
}
