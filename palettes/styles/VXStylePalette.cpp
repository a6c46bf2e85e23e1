/*
 * Drives the list and buttons the style palettes share, turning a row number into a style and a
 * button press into a call on the front client or the style set. Reads go through caches filled on
 * demand (styleSet, globalStyles, localStyles, selection); clearCache drops them together and the
 * next redraw fills them again. The actions take their target from the list's selected row, not
 * from an argument. The client hooks are called only after hasClient() has said yes. The views are
 * built on the first palette_surface() call, so code that can run earlier tests surface_.
 */
#include "palettes/styles/VXStylePalette.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/panels/VXPanelParts.h"
#include "palettes/framework/VXTPaletteHeap.h"

#include "foundation/strings/VXStringAdditions.h"
#include "libraries/stylesets/VXStyleSetManager.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"

#include "pf/Format.h"
#include "pf/Geometry.h"
#include "pf/Null.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Menu.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/View.h"

#include <QGuiApplication>

#include <algorithm>

namespace {

constexpr double stpInset = 10;
constexpr double stpButtonHeight = 24;
constexpr double stpButtonGap = 6;

// The surface is not flipped: a frame measured from its top.
pf::Rect stpRectFromTop(double x, double top, double width, double height)
{
    // The y axis runs upwards, so y is what remains below the frame: on a surface 400 high, top 10
    // and height 24 give y = 366.
    return pf::makeRect(x, VXTPaletteHeap::SurfaceHeight - top - height, width, height);
}

pf::Ref<pf::Array> stpImmutableCopy(const pf::Array* array)
{
    // A null array becomes an empty one, so the caches hold a list even when the client answers
    // with nothing, and later changes to the client's array leave the cached copy as it was.
    return array ? pf::Array::withVector(array->objects()) : pf::Array::create();
}

bool stpSameArray(const pf::Array* a, const pf::Array* b)
{
    if (!a || !b)
        return !a == !b;
    return a->isEqual(b);
}

// Alt stands for the other system's Option key: held, a style is applied
// plainly rather than smartly.
bool stpOptionKeyHeld() { return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; }

} // namespace

bool VXStylePalette::Selection::operator==(const Selection& other) const
{
    return stpSameArray(selected.get(), other.selected.get()) && stpSameArray(overridden.get(), other.overridden.get()) &&
           stpSameArray(variations.get(), other.variations.get()) && language.get() == other.language.get();
}

VXStylePalette::VXStylePalette(const Kind& kind) : kind_(kind)
{
    // A style set's change of the kind's membership, relayed by the store,
    // reaches every palette of the kind.
    containmentObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXStyleSetManager::changedStyleContainmentNotificationName(kind.kind), nullptr, [this](const pf::Notification&) {
            // Rows shift when styles come or go, so the old selected row could point at another
            // style; it is cleared after the rebuild.
            rebuildStyleList();
            frontClientChanged();
        });
}

// The observer's lambda holds a bare pointer to this palette, so it has to be gone before the
// palette is.
VXStylePalette::~VXStylePalette() { pf::NotificationCenter::defaultCenter().removeObserver(containmentObserver_); }

bool VXStylePalette::confirmDeletingStyleNamedFromSetNamed(const QString& styleName, const QString& setName)
{
    pf::ui::Alert alert;
    alert.messageText = pf::stringWithFormat(VXLocalizedString("Delete the style \"%@\" from the style set \"%@\"?"),
                                             styleName, setName);
    alert.informativeText = VXLocalizedString(
        "This cannot be undone. Other documents that use this style set may be affected.");
    alert.buttons = {VXLocalizedString("Delete"), VXLocalizedString("Cancel")};
    // runModal answers with the index of the pressed button and Delete is at index 0, so swapping
    // the two titles would turn Cancel into a deletion.
    return alert.runModal() == 0;
}

void VXStylePalette::showLockedStyleSetAlert()
{
    pf::ui::Alert alert;
    alert.messageText = VXLocalizedString("This style set is locked, you cannot modify a locked set");
    alert.runModal();
}

// ---- the surface ----

pf::ui::View* VXStylePalette::palette_surface()
{
    if (!surface_) {
        buildSurface();
        // As when the interface file has loaded.
        styleList_->setDrawsCheckmarks(true);
        adjust();
    }
    return surface_.get();
}

void VXStylePalette::buildSurface()
{
    surface_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, VXTPaletteHeap::SurfaceWidth, VXTPaletteHeap::SurfaceHeight));
    const double width = VXTPaletteHeap::SurfaceWidth - 2 * stpInset;
    // Worked from the bottom up: two rows of 24, the 6 between them and the inset of 10 put
    // buttonsTop at the surface's height minus 64. With no extra controls the list gets the height
    // minus 80; extra controls 30 high take 30 and one more gap, leaving the height minus 116.
    const double buttonsTop = VXTPaletteHeap::SurfaceHeight - stpInset - 2 * stpButtonHeight - stpButtonGap;
    const double extrasTop = buttonsTop - extraControlsHeight() - (extraControlsHeight() > 0 ? stpButtonGap : 0);
    const double listHeight = extrasTop - stpButtonGap - stpInset;

    auto* scroll = static_cast<pf::ui::ScrollView*>(
        surface_->addSubview(std::make_unique<pf::ui::ScrollView>(stpRectFromTop(stpInset, stpInset, width, listHeight))));
    // The surface owns the scroll view, the table and the buttons; the members are borrowed
    // pointers that die with surface_.
    styleList_ = static_cast<VXTableView*>(scroll->setDocumentView(std::make_unique<VXTableView>(pf::makeRect(0, 0, width, 0))));
    styleList_->setRowHeight(RowHeight);
    styleList_->setDataSource(this);
    styleList_->awakeFromNib();

    if (extraControlsHeight() > 0)
        buildExtraControls(*surface_, extrasTop, width);

    // Three buttons share two gaps and two buttons share one: a width of 240 gives thirds of 76
    // and halves of 117.
    const double third = (width - 2 * stpButtonGap) / 3;
    const double half = (width - stpButtonGap) / 2;
    auto button = [&](double x, double top, double w, const char* title, void (VXStylePalette::*action)()) {
        // The action is called through a member pointer, which still dispatches virtually, so a
        // subclass's own createNewStyleAction runs from the New button.
        return static_cast<VXBlockBasedButton*>(surface_->addSubview(VXMakePanelButton(
            stpRectFromTop(x, top, w, stpButtonHeight), VXLocalizedString(title), false, [this, action] { (this->*action)(); })));
    };
    apply_ = button(stpInset, buttonsTop, third, "Apply", &VXStylePalette::applyStyleAction);
    edit_ = button(stpInset + third + stpButtonGap, buttonsTop, third, "Edit", &VXStylePalette::editStyleAction);
    new_ = button(stpInset + 2 * (third + stpButtonGap), buttonsTop, third, "New", &VXStylePalette::createNewStyleAction);
    const double secondRow = buttonsTop + stpButtonHeight + stpButtonGap;
    save_ = button(stpInset, secondRow, half, "Save Changes", &VXStylePalette::saveChangesToStyleAction);
    delete_ = button(stpInset + half + stpButtonGap, secondRow, half, "Delete", &VXStylePalette::deleteStyleAction);
}

// ---- state ----

void VXStylePalette::setPaletteEnabled(bool enabled)
{
    if (enabled == paletteEnabled_)
        return;
    paletteEnabled_ = enabled;
    adjust();
}

void VXStylePalette::setActivated(bool activated)
{
    if (activated == activated_)
        return;
    // The flag is set before anything is redrawn because rowCount reads it: once it is false the
    // list reloads to no rows. adjust returns at once for an inactive palette, hence the direct
    // reloadData. The buttons keep their last state, and the actions test activated_ themselves.
    activated_ = activated;
    clearCache();
    if (activated_)
        adjust();
    else if (surface_)
        styleList_->reloadData();
}

void VXStylePalette::rebuildStyleList()
{
    // An inactive palette can skip this, as setActivated clears the caches when it is turned on
    // again.
    if (!activated_)
        return;
    clearCache();
    adjust();
}

void VXStylePalette::frontClientChanged()
{
    if (activated_ && surface_)
        styleList_->setSelectedRow(-1);
}

void VXStylePalette::adjustStyleList(bool checkPrivateStyles)
{
    if (!activated_)
        return;
    if (checkPrivateStyles) {
        // With a cached local list, the client's present answer and style set are compared with
        // the cached ones; a difference in either drops every cache, because the set's rows and
        // the flags may be out of date too. With no cached list there is nothing to compare, so
        // the list is just redrawn.
        if (localStyles_) {
            const pf::Ref<pf::Array> now = hasClient() ? clientPrivateStyles() : nullptr;
            VXDocumentStyleEnvironment* environment = hasClient() ? clientStyleEnvironment() : nullptr;
            VXStyleSet* set = environment ? environment->styleSet() : VXStyleSetManager::sharedManager()->getDefaultStyleSet();
            if (!stpSameArray(stpImmutableCopy(now.get()).get(), localStyles_.get()) || set != styleSet_.get()) {
                rebuildStyleList();
                return;
            }
        } else {
            adjust();
        }
    }
    if (!selection_) {
        adjust();
        return;
    }
    Selection now = hasClient() ? clientSelection() : Selection{};
    if (now == *selection_)
        return;
    selection_ = Selection{stpImmutableCopy(now.selected.get()), stpImmutableCopy(now.overridden.get()),
                           stpImmutableCopy(now.variations.get()), now.language};
    adjust();
}

void VXStylePalette::adjust()
{
    if (!activated_ || !surface_)
        return;
    const bool client = hasClient();
    styleList_->reloadData();
    // Without a client the list still shows the default set's styles, but disabled.
    styleList_->setEnabled(client && paletteEnabled_);
    adjustButtons(client);
    adjustExtraControls(client);
}

void VXStylePalette::clearCache()
{
    // All five go together: flags() dereferences flags_ on the strength of globalStyles_ being
    // filled, so dropping only flags_ would leave it reading an empty optional.
    flags_.reset();
    globalStyles_ = nullptr;
    localStyles_ = nullptr;
    selection_.reset();
    styleSet_ = nullptr;
}

// ---- caches ----

const VXStylePalette::ClientFlags& VXStylePalette::flags()
{
    // globalStyles() fills flags_ along with the list; the call is made for that side effect.
    globalStyles();
    return *flags_;
}

VXStyleSet* VXStylePalette::styleSet()
{
    if (!styleSet_) {
        VXDocumentStyleEnvironment* environment = hasClient() ? clientStyleEnvironment() : nullptr;
        styleSet_ = pf::Ref<VXStyleSet>(environment ? environment->styleSet()
                                                    : VXStyleSetManager::sharedManager()->getDefaultStyleSet());
    }
    return styleSet_.get();
}

VXStyleSetStyleArray* VXStylePalette::shownArray()
{
    VXStyleSet* set = styleSet();
    return set ? set->styleArrayForKind(kind_.kind) : nullptr;
}

pf::Array* VXStylePalette::globalStyles()
{
    if (!globalStyles_) {
        flags_ = hasClient() ? clientFlags() : ClientFlags{};
        VXStyleSetStyleArray* array = shownArray();
        globalStyles_ = stpImmutableCopy(array ? array->styles() : nullptr);
    }
    return globalStyles_.get();
}

pf::Array* VXStylePalette::localStyles()
{
    if (!localStyles_)
        localStyles_ = stpImmutableCopy(hasClient() ? clientPrivateStyles().get() : nullptr);
    return localStyles_.get();
}

const VXStylePalette::Selection& VXStylePalette::selection()
{
    // The three lists and the language are fetched as one answer, so they
    // always belong to the same selection.
    if (!selection_) {
        Selection now = hasClient() ? clientSelection() : Selection{};
        selection_ = Selection{stpImmutableCopy(now.selected.get()), stpImmutableCopy(now.overridden.get()),
                               stpImmutableCopy(now.variations.get()), now.language};
    }
    return *selection_;
}

// ---- rows ----

bool VXStylePalette::showsNoStyleRows() { return kind_.hasNoStyleRow && flags().canHaveNullStyle; }

uint64_t VXStylePalette::rowCount()
{
    if (!activated_ || !flags().hasStyles)
        return 0;
    const uint64_t local = localStyles()->count();
    // The 2 are the no-style row and the separator under it, the 1 a separator before the local
    // styles. With 5 set styles, 2 local ones and the no-style row there are 5 + 2 + 3 = 10 rows:
    // 0 no style, 1 separator, 2 to 6 set styles, 7 separator, 8 and 9 local.
    return globalStyles()->count() + (showsNoStyleRows() ? 2 : 0) + (local ? local + 1 : 0);
}

pf::Object* VXStylePalette::styleForRow(int64_t row, bool* local, bool* overridden)
{
    if (local)
        *local = false;
    if (overridden)
        *overridden = false;
    if (row < 0 || !activated_ || uint64_t(row) >= rowCount())
        return nullptr;
    if (showsNoStyleRows()) {
        if (row == 0)
            return pf::Null::null();
        if (row == 1)
            return nullptr;
        row -= 2;
    }
    // The row now counts from the first set style. In the example at rowCount, row 8 becomes 6,
    // which lies past the 5 set styles, so it is local style 6 - 5 - 1 = 0. Row 7 becomes 5, equal
    // to globals, and passes both branches as the separator.
    const int64_t globals = int64_t(globalStyles()->count());
    pf::Object* style = nullptr;
    if (row < globals) {
        style = globalStyles()->objectAtIndex(size_t(row));
    } else if (row > globals) {
        style = localStyles()->objectAtIndex(size_t(row - globals - 1));
        if (local)
            *local = true;
    }
    if (style && overridden)
        *overridden = selection().overridden->containsObject(style);
    return style;
}

int64_t VXStylePalette::rowForStyle(const pf::Object* style)
{
    if (!style || !activated_)
        return -1;
    const int64_t offset = showsNoStyleRows() ? 2 : 0;
    if (pf::isNull(style))
        return offset ? 0 : -1;
    // Styles are matched by identity, so an equal copy of a style has no row. The sums undo those
    // of styleForRow: local style 0 of the same example gives 5 + 1 + 0 + 2 = 8.
    if (const uint64_t index = globalStyles()->indexOfObjectIdenticalTo(style); index != pf::NotFound)
        return int64_t(index) + offset;
    if (const uint64_t index = localStyles()->indexOfObjectIdenticalTo(style); index != pf::NotFound)
        return int64_t(globalStyles()->count() + 1 + index) + offset;
    return -1;
}

void VXStylePalette::selectStyle(const pf::Object* style)
{
    const int64_t row = rowForStyle(style);
    if (row < 0 || !surface_)
        return;
    styleList_->setSelectedRow(row);
    styleList_->scrollToShowSelection();
}

pf::Object* VXStylePalette::selectedRowObject(bool* local, bool* overridden)
{
    return styleForRow(surface_ ? styleList_->selectedRow() : -1, local, overridden);
}

bool VXStylePalette::isSingleSelectedStyle(const pf::Object* style)
{
    const pf::Array* selected = selection().selected.get();
    return selected->count() == 1 && selected->objectAtIndex(0) == style;
}

QString VXStylePalette::stringForRowTableView(int64_t row, VXTableView&)
{
    bool local = false;
    bool overridden = false;
    pf::Object* object = styleForRow(row, &local, &overridden);
    if (!object)
        return QString();
    if (pf::isNull(object))
        return flags().nullStyleName;
    const QString& name = static_cast<VXStyle*>(object)->styleName();
    // A style named "-" acts as a separator inside the set and shows blank. Otherwise a local,
    // overridden style called Body reads as the diamond, a space and "Body+".
    if (name == QStringLiteral("-"))
        return QString();
    QString title = local ? blackDiamondString() + QLatin1Char(' ') + name : name;
    return overridden ? title + QLatin1Char('+') : title;
}

int VXStylePalette::cellStateForRowTableView(int64_t row, VXTableView&)
{
    pf::Object* object = styleForRow(row);
    if (!object)
        return 0;
    const pf::Array* selected = selection().selected.get();
    if (!selected->containsObject(object))
        return 0;
    // 1 marks the only style of the selection, -1 one of several: with text in styles A and B both
    // rows get -1.
    return selected->count() == 1 ? 1 : -1;
}

bool VXStylePalette::tableViewCanSelectRow(VXTableView&, int64_t row)
{
    pf::Object* object = styleForRow(row);
    if (!object)
        return false;
    return pf::isNull(object) || static_cast<VXStyle*>(object)->styleName() != QStringLiteral("-");
}

void VXStylePalette::tableViewDoubleClickInRowIndexEvent(VXTableView&, int64_t row, const pf::ui::MouseEvent& event)
{
    if (!activated_ || !hasClient() || !styleForRow(row))
        return;
    if (event.modifiers & pf::ui::ModifierOption) {
        if (!pf::isNull(styleForRow(row)))
            editStyleAction();
        return;
    }
    // The smart flag is passed whatever the kind's appliesSmartly says; the section and page
    // overrides ignore it.
    clientApplyStyle(styleForRow(row), true);
}

std::unique_ptr<pf::ui::Menu> VXStylePalette::tableViewMenuForRow(VXTableView& table, int64_t row)
{
    if (!activated_)
        return nullptr;
    // Selected first, because the menu's actions read the selected row when they run.
    table.setSelectedRow(row);
    bool local = false;
    bool overridden = false;
    pf::Object* object = styleForRow(row, &local, &overridden);
    if (!object || pf::isNull(object) || !tableViewCanSelectRow(table, row))
        return nullptr;
    const QString name = static_cast<VXStyle*>(object)->styleName();
    auto menu = std::make_unique<pf::ui::Menu>();
    auto item = [&](const char* format, void (VXStylePalette::*action)()) {
        return menu->addItemWithTitle(pf::stringWithFormat(VXLocalizedString(format), name),
                                      [this, action](pf::ui::MenuItem&) { (this->*action)(); });
    };
    item("Apply \"%@\"", &VXStylePalette::applyStyleAction);
    menu->addItem(pf::ui::MenuItem::separator());
    item("Edit \"%@\"", &VXStylePalette::editStyleAction)->enabled = kind_.hasStyleEditor;
    if (overridden && isSingleSelectedStyle(object))
        item("Save Changes to \"%@\"", &VXStylePalette::saveChangesToStyleAction);
    if (local) {
        item("Add \"%@\" to Style Set", &VXStylePalette::createNewStyleAction);
    } else {
        item("Duplicate \"%@\"", &VXStylePalette::createNewStyleAction);
        menu->addItem(pf::ui::MenuItem::separator());
        item("Delete \"%@\" from Style Set", &VXStylePalette::deleteStyleAction);
    }
    return menu;
}

// ---- buttons ----

void VXStylePalette::setAllButtonsEnabled(bool enabled)
{
    for (VXBlockBasedButton* button : {edit_, delete_, apply_, new_, save_})
        button->setEnabled(enabled);
}

void VXStylePalette::adjustButtons(bool client)
{
    if (!surface_)
        return;
    if (!activated_)
        return;
    adjustBeforeButtons(client);
    if (!client || !paletteEnabled_ || (kind_.buttons == ButtonRule::Character && !flags().hasStyles)) {
        setAllButtonsEnabled(false);
        return;
    }
    bool local = false;
    bool overridden = false;
    pf::Object* object = selectedRowObject(&local, &overridden);
    const bool newAllowed = kind_.buttons != ButtonRule::Paragraph || flags().canEditStyles;
    if (!object) {
        setAllButtonsEnabled(false);
        // Without a row New can still work from the selection, except under the List rule.
        new_->setEnabled(kind_.buttons != ButtonRule::List && newAllowed);
        return;
    }
    // Under the Paragraph rule with canEditStyles false, a style's row leaves just Apply enabled,
    // as editable and newAllowed are both false. On the no-style row editable is false whatever
    // the kind.
    const bool clientEdits = kind_.buttons == ButtonRule::Character || kind_.buttons == ButtonRule::Paragraph;
    const bool editable = (clientEdits ? flags().canEditStyles : true) && !pf::isNull(object);
    edit_->setEnabled(editable && kind_.hasStyleEditor);
    delete_->setEnabled(editable && !local);
    apply_->setEnabled(true);
    save_->setEnabled(editable && overridden && isSingleSelectedStyle(object));
    new_->setEnabled(newAllowed);
}

// ---- the actions ----

void VXStylePalette::applyStyleAction()
{
    if (!activated_ || !hasClient())
        return;
    if (pf::Object* object = selectedRowObject())
        clientApplyStyle(object, kind_.appliesSmartly && !stpOptionKeyHeld());
}

void VXStylePalette::editStyleAction()
{
    if (!activated_)
        return;
    pf::Object* object = selectedRowObject();
    if (!object || pf::isNull(object) || !hasClient() || !kind_.hasStyleEditor)
        return;
    auto* style = static_cast<VXStyle*>(object);
    // The editor opens on the variation of the selection when the selection
    // is in this style.
    const Selection now = clientSelection();
    // The answer above comes straight from the client, not from the cache, so its arrays may be
    // null and are tested before use.
    const pf::Object* variation = nullptr;
    if (now.selected && now.selected->count() && now.selected->objectAtIndex(0) == style && now.variations &&
        now.variations->count())
        variation = now.variations->objectAtIndex(0);
    runStyleEditor(style, variation, false);
}

void VXStylePalette::deleteStyleAction()
{
    if (!activated_ || !hasClient())
        return;
    VXStyleSet* set = styleSet();
    if (!set)
        return;
    if (set->isLocked()) {
        clientShowLockedStyleSetAlert();
        return;
    }
    VXStyleSetStyleArray* array = shownArray();
    // The cast yields null for no row and for the no-style row; a local style stops at
    // containsStyle, as the set does not hold it.
    auto* style = dynamic_cast<VXStyle*>(selectedRowObject());
    if (!array || !style || !array->containsStyle(style))
        return;
    if (!confirmDeletingStyleNamedFromSetNamed(style->styleName(), set->name()))
        return;
    // The set stays alive through its own announcement, which rebuilds this list.
    pf::Ref<VXStyleSet> held(set);
    pf::Ref<VXStyle> deleted(style);
    held->startModification();
    array->deleteStyleAtIndex(size_t(array->styles()->indexOfObjectIdenticalTo(deleted.get())));
    held->endModification();
    rebuildStyleList();
    if (surface_ && styleList_->selectedRow() >= 0)
        selectSelectableRowAtOrAbove(styleList_->selectedRow());
}

void VXStylePalette::selectSelectableRowAtOrAbove(int64_t row)
{
    // Clamped to the last row, then upwards past separators. With set styles at rows 2 to 6 and
    // local ones below, removing the style at row 6 leaves a separator there, so row 5 is
    // selected. An empty list starts at -1, skips the loop and clears the selection.
    for (int64_t r = std::min(row, int64_t(rowCount()) - 1); r >= 0; --r) {
        if (tableViewCanSelectRow(*styleList_, r)) {
            styleList_->setSelectedRow(r);
            return;
        }
    }
    styleList_->setSelectedRow(-1);
}

void VXStylePalette::createNewStyleAction()
{
    if (!activated_ || !hasClient())
        return;
    VXStyleSet* set = styleSet();
    if (set && set->isLocked()) {
        clientShowLockedStyleSetAlert();
        return;
    }
    pf::Object* object = selectedRowObject();
    if (!surface_ || styleList_->selectedRow() < 0) {
        createNewFromSelection(nullptr);
        return;
    }
    if (!object || pf::isNull(object))
        return;
    auto* style = static_cast<VXStyle*>(object);
    // When the row's style is the whole selection, New takes the selection as its source; any
    // other row's style is duplicated instead.
    if (isSingleSelectedStyle(style)) {
        createNewFromSelection(kind_.newFromSelectionTakesStyle ? style : nullptr);
        return;
    }
    duplicateIntoSet(style);
}

void VXStylePalette::createNewFromSelection(VXStyle* style)
{
    const pf::Ref<VXStyle> made = clientCreateNewStyle(style);
    selectStyle(made.get());
}

pf::Ref<VXStyle> VXStylePalette::duplicateStyle(VXStyle* style) { return style->copyStyle(true); }

void VXStylePalette::duplicateIntoSet(VXStyle* style)
{
    // Held by a reference through the editor and the modification, since a rebuild in between lets
    // go of styleSet_.
    pf::Ref<VXStyleSet> set(styleSet());
    VXStyleSetStyleArray* array = shownArray();
    if (!set || !array)
        return;
    const bool global = array->containsStyle(style);
    pf::Ref<VXStyle> copy = duplicateStyle(style);
    // Only the copy of a set style gets the suffix; a local style joins the set itself, so no
    // second style needs telling apart.
    if (global)
        copy->setStyleName(pf::stringWithFormat(VXLocalizedString("%@ copy"), copy->styleName()));
    // The editor worked on the copy, so a false answer leaves the set and the original style as
    // they were.
    if (!runStyleEditor(copy.get(), nullptr, true))
        return;
    // A local style joins the set as itself, so that the text that uses it
    // now uses a style of the set.
    pf::Ref<VXStyle> added = copy;
    if (!global) {
        style->applyStyle(copy.get());
        added = pf::Ref<VXStyle>(style);
    }
    set->startModification();
    array->addStyle(added.get());
    set->endModification();
    // This comes after endModification; if the caches do not list the style yet, rowForStyle
    // answers -1 and the selected row stays as it is.
    selectStyle(added.get());
}

void VXStylePalette::saveChangesToStyleAction()
{
    if (!activated_ || !hasClient())
        return;
    bool overridden = false;
    pf::Object* object = selectedRowObject(nullptr, &overridden);
    if (object && !pf::isNull(object) && overridden && isSingleSelectedStyle(object))
        clientSaveStyleChanges();
}
