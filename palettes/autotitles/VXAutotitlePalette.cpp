/*
 * Lists the streams of the front client's autotitle configuration and passes insertions, level
 * changes and configuration requests on to that client. adjust() stores the client's streams and
 * permissions in fields, from which the list and the buttons are set. Clients come and go through
 * registerFrontClient() and resignFrontClient(), and their refresh calls count only while they are
 * in front. The surface is built on first request; until then a refresh changes the fields alone.
 * While auto-indent applies, inserting a heading sets the current paragraph's level instead.
 */
#include "palettes/autotitles/VXAutotitlePalette.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/interface/VXLocalization.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "controls/buttons/VXSquareButton.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/images/VXControlImage.h"
#include "controls/panels/VXPanelParts.h"
#include "palettes/framework/VXTPaletteHeap.h"

#include "pf/ui/Application.h"
#include "pf/ui/Menu.h"

namespace {

constexpr double atpInset = 10;
constexpr double atpButtonHeight = 24;
constexpr double atpButtonGap = 6;
constexpr double atpLevelButtonSide = 22;
// The pane is 30 high and its buttons sit at its top, from y 8 upwards, which leaves 8 free
// between them and the list.
constexpr double atpLevelPaneHeight = atpLevelButtonSide + 8;
// Captions are drawn in the interface's secondary list colour.
constexpr int32_t atpCaptionColorRole = 17;

// The surface is not flipped: a frame measured from its top.
pf::Rect atpRectFromTop(double x, double top, double width, double height)
{
    // A frame 24 high that starts 10 below the top gets y = SurfaceHeight - 34.
    return pf::makeRect(x, VXTPaletteHeap::SurfaceHeight - top - height, width, height);
}

// The row pictures when the named images are missing: lines of text for a
// heading, a tag for a caption.
std::shared_ptr<const VXControlImage> atpDrawnRowImage(bool structure)
{
    return std::make_shared<VXControlImage>(pf::Size{11, 11}, [structure](pf::GraphicsContext& c, const pf::Rect& r) {
        c.setFillColor(0, 0, 0, 1);
        if (structure) {
            // In the 11 point square the bars start at 1, 5 and 9 and are 2 thick, so the last one
            // ends on the edge. The first is 11 wide, the others 7.7.
            for (int line = 0; line < 3; ++line)
                c.fillRect(pf::makeRect(r.origin.x, r.origin.y + 1 + line * 4, line == 0 ? r.size.width : r.size.width * 0.7, 2));
            return;
        }
        // A five-cornered shape with 2 points free above and below: its slanted sides begin at x
        // 6.6 and meet at the right edge, at half the height.
        c.moveTo({r.origin.x, r.origin.y + 2});
        c.lineTo({r.origin.x + r.size.width * 0.6, r.origin.y + 2});
        c.lineTo({r.origin.x + r.size.width, r.origin.y + r.size.height / 2});
        c.lineTo({r.origin.x + r.size.width * 0.6, r.origin.y + r.size.height - 2});
        c.lineTo({r.origin.x, r.origin.y + r.size.height - 2});
        c.fillPath();
    });
}

std::shared_ptr<const VXControlImage> atpRowImage(bool structure)
{
    // The names are looked up once per process. A picture missing then stays missing, and a drawn
    // one is made on each call, so the answer is never null.
    static const std::shared_ptr<const VXControlImage> images[2] = {
        VXControlImage::named(QStringLiteral("autotitle_palette_table_icon_tag")),
        VXControlImage::named(QStringLiteral("autotitle_palette_table_icon_structure"))};
    const std::shared_ptr<const VXControlImage>& named = images[structure ? 1 : 0];
    return named ? named : atpDrawnRowImage(structure);
}

// The picture in white, for a selected row.
std::shared_ptr<const VXControlImage> atpWhite(std::shared_ptr<const VXControlImage> image)
{
    // Needs a non-null image, which atpRowImage() provides. The block holds a shared pointer
    // because it draws after this function has returned.
    const pf::Size size = image->size();
    return std::make_shared<VXControlImage>(size, [image](pf::GraphicsContext& c, const pf::Rect& r) {
        image->drawTintedWithFColorInRect(c, VXFColorMakeGray(1, 1), r);
    });
}

bool atpInHooter(const VXDocumentTextRange* location)
{
    // A missing location or part counts as lying outside headers and footers.
    return location && location->documentPart() && location->documentPart()->isHooterType();
}

} // namespace

VXAutotitlePalette& VXAutotitlePalette::sharedPalette()
{
    // Never destroyed: its surface may stand in a palette window until the
    // process ends.
    static VXAutotitlePalette* palette = new VXAutotitlePalette;
    return *palette;
}

VXAutotitlePalette::VXAutotitlePalette() = default;
VXAutotitlePalette::~VXAutotitlePalette() = default;

// ---- the front client ----

void VXAutotitlePalette::registerFrontClient(VXAutotitlePaletteClient* client)
{
    // Registering the same client again refreshes nothing; that is what adjustForClient() is for.
    if (client == frontClient_)
        return;
    // The leaving client's row is stored before adjust() reloads the list with the next client's
    // streams. With no client in front, storeSelectionForClient() stores nothing.
    if (list_)
        storeSelectionForClient(list_->selectedRow(), frontClient_);
    frontClient_ = client;
    adjust();
    // The answer is -1 both for a client not remembered and for one stored without a selected row;
    // either way the list's selection is left as the reload left it.
    const int64_t row = selectionForClient(client);
    if (list_ && row >= 0) {
        list_->setSelectedRow(row);
        list_->scrollToShowSelection();
        adjustInsertButtonsForRow(list_->selectedRow());
    }
}

void VXAutotitlePalette::resignFrontClient(VXAutotitlePaletteClient* client)
{
    // Only the client in front may clear the place. If A is registered and then B, a late call
    // from A must not take B away.
    if (client && client == frontClient_)
        registerFrontClient(nullptr);
}

void VXAutotitlePalette::adjustForClient(VXAutotitlePaletteClient* client)
{
    if (client && client == frontClient_)
        adjust();
}

void VXAutotitlePalette::smallAdjustForClient(VXAutotitlePaletteClient* client)
{
    // A lighter refresh than adjust(): it keeps the stored streams and permissions and renews the
    // level buttons, if the status changed, and the checkmarks. The start or end of auto-indent
    // shows only through adjust().
    if (!client || client != frontClient_)
        return;
    if (autoIndent_) {
        const uint32_t status = client->autoindentStatus();
        if (status != autoindentStatus_)
            adjustToAutoindentStatus(status);
    }
    adjustSelectedStreams(true);
}

void VXAutotitlePalette::storeSelectionForClient(int64_t row, VXAutotitlePaletteClient* client)
{
    if (!client)
        return;
    // A known client is updated where it stands and does not become the newest. So when all places
    // are taken, the client stored first gives way, even if it was in front a moment ago. The
    // pointer is only compared here, never followed.
    for (RememberedSelection& entry : remembered_)
        if (entry.valid && entry.client == client) {
            entry.row = row;
            return;
        }
    for (RememberedSelection& entry : remembered_)
        if (!entry.valid) {
            entry = {true, client, row};
            return;
        }
    // All taken: the oldest is forgotten.
    for (uint64_t i = 0; i + 1 < RememberedClients; ++i)
        remembered_[i] = remembered_[i + 1];
    remembered_[RememberedClients - 1] = {true, client, row};
}

int64_t VXAutotitlePalette::selectionForClient(VXAutotitlePaletteClient* client) const
{
    if (!client)
        return -1;
    for (const RememberedSelection& entry : remembered_)
        if (entry.valid && entry.client == client)
            return entry.row;
    return -1;
}

// ---- refreshing ----

void VXAutotitlePalette::setPaletteEnabled(bool enabled)
{
    if (enabled == paletteEnabled_)
        return;
    paletteEnabled_ = enabled;
    adjust();
}

// Renews everything taken from the front client. The set of selected rows is dropped together with
// the streams, because its row numbers mean something only for that one array.
void VXAutotitlePalette::adjust()
{
    streams_ = nullptr;
    selectedStreams_.clear();
    if (!frontClient_) {
        // Without a client every permission is withdrawn, and as streams_ is null the reloaded
        // list has no rows.
        canInsertStructureAutotitles_ = canInsertCaptionAutotitles_ = canBatchInsert_ = canEdit_ = false;
        setAutoIndent(false);
        if (surface_) {
            insert_->setEnabled(false);
            batchInsert_->setEnabled(false);
            configure_->setEnabled(false);
            list_->setEnabled(false);
            reloadList();
        }
        return;
    }
    const uint32_t status = frontClient_->autoindentStatus();
    // Settled before the list is reloaded, since autoIndent_ decides how far down reloadList()
    // places it.
    setAutoIndent((status & VXAutoindentApplies) != 0);
    const VXAutotitleConfiguration* configuration = frontClient_->autotitleConfiguration();
    streams_ = configuration ? configuration->streams() : nullptr;
    canInsertStructureAutotitles_ = frontClient_->canInsertStructureAutotitles();
    canInsertCaptionAutotitles_ = frontClient_->canInsertCaptionAutotitles();
    canBatchInsert_ = frontClient_->canBatchInsertAutotitles();
    canEdit_ = frontClient_->canEditAutotitleConfiguration();
    // Asks for no reload, because the list is reloaded just below with the marks already in place.
    adjustSelectedStreams(false);
    if (surface_) {
        list_->setEnabled(paletteEnabled_);
        reloadList();
        // Follows the permissions and the reload, as the button states depend on the stored
        // permissions and on the list's selected row.
        adjustInsertButtonsForRow(list_->selectedRow());
        configure_->setEnabled(canEdit_ && paletteEnabled_);
    }
    if (autoIndent_)
        adjustToAutoindentStatus(status);
}

void VXAutotitlePalette::adjustSelectedStreams(bool reload)
{
    selectedStreams_.clear();
    if (frontClient_ && streams_) {
        // Rows are found by identification, so a selected stream that the configuration does not
        // contain marks nothing.
        const QStringList selected = frontClient_->selectedAutotitleStreams();
        for (uint64_t row = 0; row < streams_->count(); ++row)
            if (selected.contains(streamForRow(int64_t(row))->identification()))
                selectedStreams_.insert(int64_t(row));
    }
    if (reload && list_)
        reloadList();
}

bool VXAutotitlePalette::mayInsertStream(const VXAutotitleStream* stream) const
{
    // Headings and captions have separate permissions. A null stream answers false, so the result
    // of streamForRow() can be passed in untested, as tableViewRowEnabled() does.
    return stream && (stream->isStructure() ? canInsertStructureAutotitles_ : canInsertCaptionAutotitles_);
}

void VXAutotitlePalette::adjustInsertButtonsForRow(int64_t row)
{
    if (!surface_)
        return;
    const VXAutotitleStream* stream = streamForRow(row);
    insert_->setEnabled(stream && paletteEnabled_ && mayInsertStream(stream));
    // Batch insertion has a permission of its own and is for headings only: on a caption's row the
    // button stays off even if canBatchInsert_ is true.
    batchInsert_->setEnabled(stream && paletteEnabled_ && stream->isStructure() && canBatchInsert_);
}

VXAutotitleStream* VXAutotitlePalette::streamForRow(int64_t row) const
{
    // The sign is tested before the cast; a row of -1 would otherwise turn into a huge unsigned
    // index.
    if (!streams_ || row < 0 || uint64_t(row) >= streams_->count())
        return nullptr;
    return pf::as<VXAutotitleStream>(streams_->objectAtIndex(uint64_t(row)));
}

VXAutotitleStream* VXAutotitlePalette::selectedStream() const
{
    // There is no list before the surface is built, so actions that start from the selected stream
    // do nothing until then.
    return list_ ? streamForRow(list_->selectedRow()) : nullptr;
}

// ---- the auto-indent pane ----

void VXAutotitlePalette::setAutoIndent(bool autoIndent)
{
    // Stored ahead of the early return, because placeList() needs the value when the surface is
    // built later. If isHidden() differs from autoIndent, the pane already stands as wanted and
    // the list need not move.
    autoIndent_ = autoIndent;
    if (!surface_ || autoIndentPane_->isHidden() != autoIndent)
        return;
    autoIndentPane_->setHidden(!autoIndent);
    placeList();
}

void VXAutotitlePalette::placeList()
{
    // The list takes the height of its rows (when it reloads); its top
    // stays below the level buttons, or the inset without them.
    const double top = atpInset + (autoIndent_ ? atpLevelPaneHeight : 0);
    // The list's top lies 10 below the surface's top, or 40 with the level buttons. As y is
    // counted from the bottom, it depends on the list's height too.
    list_->setFrame(atpRectFromTop(atpInset, top, VXTPaletteHeap::SurfaceWidth - 2 * atpInset, list_->frame().size.height));
}

void VXAutotitlePalette::reloadList()
{
    // The reload comes first because it changes the list's height, from which placeList() computes
    // y. In the other order the top edge would be placed for the old number of rows.
    list_->reloadData();
    placeList();
}

void VXAutotitlePalette::adjustToAutoindentStatus(uint32_t status)
{
    // Kept even without a surface, since the level actions read it and can be called from a menu.
    autoindentStatus_ = status;
    if (!surface_)
        return;
    const bool rtl = (status & VXAutoindentRightToLeft) != 0;
    for (VXSquareButton* button : {autoIndentLeft_, autoIndentRight_, autoIndentReset_, autoIndentKeepSameLevel_})
        button->setIsRTL(rtl);
    // The overrides bit counts only together with the continuation bit.
    // autoIndentKeepSameLevelAction() tests the same pair, so the plus picture appears exactly
    // when a click opens the menu.
    const bool overrides = (status & VXAutoindentContinuation) && (status & VXAutoindentContinuationOverrides);
    autoIndentKeepSameLevel_->setImageBaseName(overrides ? QStringLiteral("button_24_autoindent_stay_same_level_plus")
                                                         : QStringLiteral("button_24_autoindent_stay_same_level"));
    // The buttons keep their places and swap their meaning: in right-to-left text the left one
    // indents. autoIndentLeftAction() and autoIndentRightAction() must agree with these texts.
    autoIndentLeft_->setToolTip(VXLocalizedString(rtl ? "Indent Level" : "Outdent Level"));
    autoIndentRight_->setToolTip(VXLocalizedString(rtl ? "Outdent Level" : "Indent Level"));
    autoIndentReset_->setToolTip(VXLocalizedString("Clear Level"));
    autoIndentKeepSameLevel_->setToolTip(VXLocalizedString("Toggle Continue"));
}

// ---- the surface ----

pf::ui::View* VXAutotitlePalette::paletteSurface()
{
    // adjust() touches widgets only once surface_ is set, so it runs after the building and brings
    // in the state of a client registered earlier.
    if (!surface_) {
        buildSurface();
        adjust();
    }
    return surface_.get();
}

void VXAutotitlePalette::buildSurface()
{
    surface_ = std::make_unique<pf::ui::View>(
        pf::makeRect(0, 0, VXTPaletteHeap::SurfaceWidth, VXTPaletteHeap::SurfaceHeight));
    const double width = VXTPaletteHeap::SurfaceWidth - 2 * atpInset;

    autoIndentPane_ = surface_->addSubview(
        std::make_unique<pf::ui::View>(atpRectFromTop(atpInset, atpInset, width, atpLevelPaneHeight)));
    // The buttons stand 26 apart, 22 for the side and 4 for the gap, so index 3 starts at x 78.
    auto levelButton = [&](int index, const char* image, std::function<void()> action) {
        auto* button = static_cast<VXSquareButton*>(autoIndentPane_->addSubview(std::make_unique<VXSquareButton>(
            pf::makeRect(index * (atpLevelButtonSide + 4), atpLevelPaneHeight - atpLevelButtonSide, atpLevelButtonSide,
                         atpLevelButtonSide))));
        button->setImageBaseName(QString::fromLatin1(image));
        button->setDirectionEnabled(true);
        // The closure holds its own copy of the action, as the parameter ends with this helper
        // while the button lives on.
        button->setAction([action](VXBlockBasedButton&) { action(); });
        return button;
    };
    autoIndentLeft_ = levelButton(0, "button_24_autoindent_move_left", [this] { autoIndentLeftAction(); });
    autoIndentRight_ = levelButton(1, "button_24_autoindent_move_right", [this] { autoIndentRightAction(); });
    autoIndentReset_ = levelButton(2, "button_24_autoindent_reset", [this] { autoIndentResetAction(); });
    autoIndentKeepSameLevel_ =
        levelButton(3, "button_24_autoindent_stay_same_level", [this] { autoIndentKeepSameLevelAction(); });
    // Hidden at first to match a palette without auto-indent; setAutoIndent() compares with this
    // state and shows the pane when adjust() asks for it.
    autoIndentPane_->setHidden(true);

    list_ = static_cast<VXTableView*>(surface_->addSubview(std::make_unique<VXTableView>(pf::makeRect(0, 0, width, 0))));
    list_->setRowHeight(RowHeight);
    list_->setDataSource(this);
    list_->setDrawsCheckmarks(true);
    list_->setDrawsImages(true);
    list_->setDrawsIndented(true);
    placeList();

    const double buttonWidth = (width - atpButtonGap) / 2;
    // Counted from the top: two rows of 24, the gap of 6 and the inset of 10 put the first row at
    // SurfaceHeight - 64. The second starts at SurfaceHeight - 34 and ends 10 above the bottom.
    const double firstRow = VXTPaletteHeap::SurfaceHeight - atpInset - 2 * atpButtonHeight - atpButtonGap;
    auto button = [&](double x, double top, double w, const char* title, std::function<void()> action) {
        return static_cast<VXBlockBasedButton*>(surface_->addSubview(
            VXMakePanelButton(atpRectFromTop(x, top, w, atpButtonHeight), VXLocalizedString(title), false, std::move(action))));
    };
    insert_ = button(atpInset, firstRow, buttonWidth, "Insert", [this] { insertAction(); });
    batchInsert_ = button(atpInset + buttonWidth + atpButtonGap, firstRow, buttonWidth, "Batch Insert",
                          [this] { batchInsertAction(); });
    configure_ = button(atpInset, firstRow + atpButtonHeight + atpButtonGap, width, "Configure Auto-Titles",
                        [this] { configureAction(); });
}

// ---- the actions ----

void VXAutotitlePalette::insertAction() { insertStream(selectedStream()); }

void VXAutotitlePalette::buildInsertAutotitleMenuInMenu(pf::ui::Menu& menu)
{
    // Emptied before the tests below, so a menu used again does not keep the items of an earlier
    // client.
    menu.removeAllItems();
    // The configuration is asked for anew, while the permissions that enable the items are those
    // stored by the last adjust().
    const VXAutotitleConfiguration* configuration = frontClient_ ? frontClient_->autotitleConfiguration() : nullptr;
    const pf::Ref<pf::Array> streams = configuration ? configuration->streams() : nullptr;
    if (!streams)
        return;
    for (const pf::Ref<pf::Object>& member : *streams) {
        auto* stream = pf::as<VXAutotitleStream>(member);
        if (!stream)
            continue;
        // The item keeps the identification and not the stream's pointer, because the
        // configuration can be replaced between opening the menu and the delayed call.
        const QString identification = stream->identification();
        pf::ui::MenuItem* item = menu.addItemWithTitle(stream->name(), [this, identification](pf::ui::MenuItem&) {
            // The title's prompt runs a loop of its own: it starts once the
            // menu has closed, with the stream the client has then.
            pf::ui::Application::shared()->performLater([this, identification] {
                const VXAutotitleConfiguration* now = frontClient_ ? frontClient_->autotitleConfiguration() : nullptr;
                const pf::Ref<pf::Array> current = now ? now->streams() : nullptr;
                if (!current)
                    return;
                // The first stream with the identification is inserted; if it has gone in the
                // meantime, nothing happens.
                for (const pf::Ref<pf::Object>& candidate : *current)
                    if (auto* found = pf::as<VXAutotitleStream>(candidate); found && found->identification() == identification) {
                        insertStream(found);
                        return;
                    }
            });
        });
        // Under auto-indent a heading is enabled even where headings may not be inserted, because
        // insertStream() then only sets a level. Captions need their permission in either case.
        item->enabled = paletteEnabled_ && ((autoIndent_ && stream->isStructure()) || mayInsertStream(stream));
    }
}

void VXAutotitlePalette::insertStream(VXAutotitleStream* stream)
{
    if (!frontClient_ || !stream)
        return;
    // Tested ahead of the permission, since changing the paragraph's level inserts nothing and
    // must work where insertion is not allowed.
    if (autoIndent_ && stream->isStructure()) {
        // The current paragraph takes the heading's level.
        frontClient_->applyAutotitleLevelManipulationTypeStreamIdentification(VXAutotitleLevelOfStream,
                                                                             stream->identification());
        return;
    }
    // A double click and the row's menu arrive here without passing the Insert button's enabled
    // state, so the permission is tested again.
    if (!mayInsertStream(stream)) {
        VXInterfaceServices::shared().beep();
        return;
    }
    frontClient_->insertAutotitleForStreamIdentification(stream->identification());
}

void VXAutotitlePalette::batchInsertAction()
{
    if (VXAutotitleStream* stream = selectedStream(); frontClient_ && stream)
        frontClient_->batchInsertAutotitlesForStream(stream->identification());
}

void VXAutotitlePalette::configureAction()
{
    if (frontClient_)
        frontClient_->editAutotitleConfiguration();
}

void VXAutotitlePalette::configureFormattingAction()
{
    if (VXAutotitleStream* stream = selectedStream(); frontClient_ && stream)
        frontClient_->configureFormattingForStreamWithIDMention(stream->identification(), false);
}

void VXAutotitlePalette::editSelectedAutotitleAction()
{
    if (frontClient_)
        frontClient_->editSelectedAutotitleForAutotitlePalette();
}

void VXAutotitlePalette::sendLevelManipulation(int32_t type)
{
    if (frontClient_)
        frontClient_->applyAutotitleLevelManipulationType(type);
}

void VXAutotitlePalette::autoIndentLeftAction()
{
    // Reads the stored status that also set the tooltips, so the button does what its tooltip
    // says.
    if (autoindentStatus_ & VXAutoindentRightToLeft)
        increaseLevelAction();
    else
        decreaseLevelAction();
}

void VXAutotitlePalette::autoIndentRightAction()
{
    if (autoindentStatus_ & VXAutoindentRightToLeft)
        decreaseLevelAction();
    else
        increaseLevelAction();
}

void VXAutotitlePalette::autoIndentKeepSameLevelAction()
{
    const bool overrides =
        (autoindentStatus_ & VXAutoindentContinuation) && (autoindentStatus_ & VXAutoindentContinuationOverrides);
    // Without overrides a click toggles at once. With them the click opens a menu, which also
    // offers to save them to the configuration.
    if (!overrides) {
        toggleContinuationAction();
        return;
    }
    // Reached from the menu too, before the palette was ever shown: the
    // button is made first.
    VXSquareButton* button = autoIndentKeepSameLevelButton();
    std::unique_ptr<pf::ui::Menu> menu = keepSameLevelMenu();
    const pf::Rect bounds = button->bounds();
    menu->popUp(*button, {pf::midX(bounds), bounds.size.height + 4});
}

std::unique_ptr<pf::ui::Menu> VXAutotitlePalette::keepSameLevelMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    menu->addItemWithTitle(VXLocalizedString("Save Changes to Auto-Title Configuration"), [this](pf::ui::MenuItem&) {
        // The client is looked up when the item is chosen, as the one present when the menu was
        // made may have resigned.
        if (frontClient_)
            frontClient_->applyContinuationOverridesOnSetup();
    });
    menu->addItemWithTitle(VXLocalizedString("Toggle Continue"),
                           [this](pf::ui::MenuItem&) { toggleContinuationAction(); });
    return menu;
}

std::unique_ptr<pf::ui::Menu> VXAutotitlePalette::objectSelectionContextualMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    // A false answer comes before any item is added, so the menu dropped here for null is an empty
    // one.
    return addObjectSelectionContextualItems(*menu) ? std::move(menu) : nullptr;
}

bool VXAutotitlePalette::addObjectSelectionContextualItems(pf::ui::Menu& into)
{
    if (!frontClient_)
        return false;
    const pf::Ref<VXAutotitle> autotitle = frontClient_->selectedAutoTitleForAutotitlePalette();
    const VXAutotitleConfiguration* configuration = frontClient_->autotitleConfiguration();
    if (!autotitle || !configuration)
        return false;
    // Inside a header or footer the edit item is left out, the submenu is limited to headings, and
    // the formatting call receives true for its ID mention.
    const bool inHooter = atpInHooter(frontClient_->selectedAutoTitleLocationForAutotitlePalette().get());
    pf::ui::Menu* menu = &into;
    if (!inHooter)
        menu->addItemWithTitle(VXLocalizedString("Edit Auto-Title"),
                               [this](pf::ui::MenuItem&) { editSelectedAutotitleAction(); });

    // The streams it may move to; in a header or footer only headings.
    auto streams = std::make_unique<pf::ui::Menu>();
    const pf::Ref<pf::Array> all = configuration->streams();
    for (uint64_t i = 0; all && i < all->count(); ++i) {
        auto* stream = pf::as<VXAutotitleStream>(all->objectAtIndex(i));
        if (!stream || (inHooter && !stream->isStructure()))
            continue;
        const QString identification = stream->identification();
        // The choice goes straight to the client and not through insertStream(), so neither
        // auto-indent nor the stored insert permissions have a say here. Two spaces per level
        // indent the name.
        pf::ui::MenuItem* item = streams->addItemWithTitle(
            QString(int(stream->level()) * 2, QLatin1Char(' ')) + stream->name(), [this, identification](pf::ui::MenuItem&) {
                if (frontClient_)
                    frontClient_->insertAutotitleForStreamIdentification(identification);
            });
        item->state = identification == autotitle->streamIdentification() ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
    }
    // If no stream qualifies, the holder item is left out rather than shown with an empty submenu.
    if (!streams->items().empty()) {
        auto holder = std::make_unique<pf::ui::MenuItem>(VXLocalizedString("Auto-Title Stream"));
        holder->submenu = std::move(streams);
        menu->addItem(std::move(holder));
    }

    // May be null when the configuration lacks the autotitle's stream; the item then shows the
    // bare identification, and the formatting call works with that identification in either case.
    const VXAutotitleStream* own = configuration->streamWithIdentification(autotitle->streamIdentification());
    const QString streamID = autotitle->streamIdentification();
    menu->addItemWithTitle(VXLocalizedString("Configure Formatting for \"%@\"")
                               .replace(QStringLiteral("%@"), own ? own->name() : streamID),
                           [this, streamID, inHooter](pf::ui::MenuItem&) {
                               if (frontClient_)
                                   frontClient_->configureFormattingForStreamWithIDMention(streamID, inHooter);
                           });
    if (!autotitle->xRefTargetID().isEmpty()) {
        // Copied for the closure, because the local reference to the autotitle ends with this
        // method, before the item is chosen.
        const QString target = autotitle->xRefTargetID();
        menu->addSeparator();
        menu->addItemWithTitle(VXLocalizedString("Jump to Reference"), [this, target](pf::ui::MenuItem&) {
            if (frontClient_)
                frontClient_->jumpToXRefReferenceForAutotitlePalette(target);
        });
    }
    return true;
}

// ---- the list's data ----

uint64_t VXAutotitlePalette::numberOfRowsForVXTableView(VXTableView&) { return streams_ ? streams_->count() : 0; }

QString VXAutotitlePalette::stringForRowTableView(int64_t row, VXTableView&)
{
    const VXAutotitleStream* stream = streamForRow(row);
    return stream ? stream->name() : QString();
}

int VXAutotitlePalette::cellStateForRowTableView(int64_t row, VXTableView&)
{
    // Unmarked rows answer 0. If only row 2 is marked it answers 1; if rows 1 and 3 are marked,
    // both answer -1.
    if (!selectedStreams_.count(row))
        return 0;
    return selectedStreams_.size() == 1 ? 1 : -1;
}

void VXAutotitlePalette::tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent&)
{
    insertStream(streamForRow(row));
}

// Follows the insert permissions alone; auto-indent, which enables headings in the insert menu,
// has no effect on the rows.
bool VXAutotitlePalette::tableViewRowEnabled(VXTableView&, int64_t row) { return mayInsertStream(streamForRow(row)); }

uint64_t VXAutotitlePalette::indentForRowTableView(int64_t row, VXTableView&)
{
    const VXAutotitleStream* stream = streamForRow(row);
    // Levels below 1 give no indent; the test also keeps a negative level from wrapping round in
    // the cast to unsigned.
    return stream && stream->level() > 0 ? uint64_t(stream->level()) : 0;
}

std::optional<VXFColor> VXAutotitlePalette::tableViewColorForRowDarkMode(VXTableView&, int64_t row, bool dark)
{
    const VXAutotitleStream* stream = streamForRow(row);
    // Only captions get a colour of their own; for a heading or a row without a stream, no value
    // leaves the choice to the table.
    if (!stream || stream->isStructure())
        return std::nullopt;
    return VXFColor_InterfaceColor(atpCaptionColorRole, dark ? uint32_t(VXInterfaceColorDark) : 0u);
}

std::shared_ptr<const VXControlImage> VXAutotitlePalette::tableViewImageForRowSelected(VXTableView&, int64_t row,
                                                                                      bool selected)
{
    const VXAutotitleStream* stream = streamForRow(row);
    if (!stream)
        return nullptr;
    std::shared_ptr<const VXControlImage> image = atpRowImage(stream->isStructure());
    return selected ? atpWhite(std::move(image)) : image;
}

std::unique_ptr<pf::ui::Menu> VXAutotitlePalette::tableViewMenuForRow(VXTableView& table, int64_t row)
{
    // The row is selected first because the items reuse the actions that work on the selected
    // stream. Reading the stream back through the selection ties the title below to the same
    // stream, and without one there is no menu.
    table.setSelectedRow(row);
    const VXAutotitleStream* stream = selectedStream();
    if (!stream)
        return nullptr;
    auto menu = std::make_unique<pf::ui::Menu>();
    menu->addItemWithTitle(VXLocalizedString("Insert Auto-title"), [this](pf::ui::MenuItem&) { insertAction(); });
    menu->addItemWithTitle(VXLocalizedString("Batch Insert"), [this](pf::ui::MenuItem&) { batchInsertAction(); });
    menu->addItemWithTitle(VXLocalizedString("Configure Formatting for \"%@\"").replace(QStringLiteral("%@"), stream->name()),
                           [this](pf::ui::MenuItem&) { configureFormattingAction(); });
    return menu;
}
