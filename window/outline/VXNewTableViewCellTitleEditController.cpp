/*
 * Lets the title in a list row be edited in place. setCellContentView takes the row view with its
 * field, cellView wraps it in a cell on first need, and takeCellView hands that cell to the list,
 * which then owns it; the controller keeps bare pointers that the cell's destructor has cleared.
 * The field reports typing, keys and loss of focus here, and these are passed to the owner if
 * there is one. modifiedTitle gives the result both while the field exists and after its cell is
 * gone.
 */
#include "window/outline/VXNewTableViewCellTitleEditController.h"

#include "text-editing/typing/VXTextEditor.h"
#include "window/fields/VXHooterView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structure-operations/revisions/VXTrackChangesDisplayAdjustment.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "pf/ui/ScrollView.h"
#include "pf/ui/View.h"

#include <algorithm>
#include <cmath>

namespace {

// Only the title itself changes: nothing nested in it is brought along.
pf::Ref<pf::AttributedString> titleInDisplayMode(const pf::AttributedString* title, const VXTrackChangesDisplayMode* mode)
{
    // Without a title or a mode the same object comes back, not a copy, so the result must not be
    // changed in place.
    if (!title || !mode)
        return pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(title));
    VXTrackChangesDisplayAdjusting adjusting;
    adjusting.text = title;
    adjusting.mode = mode;
    adjusting.digInAutotitles = false;
    adjusting.digInHooters = false;
    adjusting.digInFloatingTextBoxes = false;
    return attributedStringByAdjustingToTrackChangesDisplayModeLengthNotificationClientBaseTextLocationPossibleBreakCharactersDocumentPartAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxes(
        adjusting);
}

// The field shows insertions and deletions alike.
const VXTrackChangesDisplayMode* showChangesMode() { return VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1); }

// The edited row's cell; it tells the controller when it goes, so that the
// controller never points at a row view the list has destroyed.
class VXTitleEditCellView : public VXNewTableViewCellView {
public:
    VXTitleEditCellView(const pf::Rect& frame, VXNewTableViewCellTitleEditController* controller)
        : VXNewTableViewCellView(frame), controller_(controller)
    {
    }
    ~VXTitleEditCellView() override
    {
        // Runs before the base class destroys the content view, so cellViewWillClose can still
        // read the typed text from the field.
        if (controller_)
            controller_->cellViewWillClose(this);
    }
    // For a cell that is replaced or may outlive the controller: its destructor then calls nobody.
    void forgetController() { controller_ = nullptr; }
    // The field had the keyboard before it moved here: it takes it back
    // once the list has put this cell in its window.
    void setRefocusesField(bool refocus) { refocusesField_ = refocus; }
    void frameDidChange() override
    {
        VXNewTableViewCellView::frameDidChange();
        if (!refocusesField_ || !window() || !controller_)
            return;
        // Cleared first, so that a further frame change set off by taking the focus does not start
        // this again.
        refocusesField_ = false;
        controller_->fieldDidMoveIntoWindow();
    }

private:
    VXNewTableViewCellTitleEditController* controller_;
    bool refocusesField_ = false;
};

// The least scroll of the nearest scroll view around the view that shows
// all of it.
void scrollViewIntoSight(pf::ui::View& view)
{
    for (pf::ui::View* up = view.superview(); up; up = up->superview()) {
        auto* scroll = dynamic_cast<pf::ui::ScrollView*>(up);
        if (!scroll || !scroll->documentView())
            continue;
        // Two opposite corners are converted and then sorted, because the document view's y axis
        // may run the other way. Corners at (10, 50) and (110, 30) give the origin (10, 30) and
        // the size 100 by 20.
        const pf::Rect b = view.bounds();
        const pf::Point from = view.convertPointToView(b.origin, scroll->documentView());
        const pf::Point to = view.convertPointToView(pf::Point{b.origin.x + b.size.width, b.origin.y + b.size.height},
                                                     scroll->documentView());
        scroll->scrollRectToVisible(pf::Rect{pf::Point{std::min(from.x, to.x), std::min(from.y, to.y)},
                                             pf::Size{std::abs(to.x - from.x), std::abs(to.y - from.y)}});
        return;
    }
}

} // namespace

VXNewTableViewCellTitleEditController::VXNewTableViewCellTitleEditController() = default;

VXNewTableViewCellTitleEditController::~VXNewTableViewCellTitleEditController()
{
    if (VXHooterView* field = editField()) {
        // The row view may live on in the list. Its field loses its owner first, so that nothing
        // set off by disabling it calls back into this object.
        field->setOwner(nullptr);
        field->setEnabled(false);
    }
    if (cell_)
        static_cast<VXTitleEditCellView*>(cell_)->forgetController();
}

// The view is taken over in either case: one of the wrong kind is destroyed and false returned,
// with the present row view left in use.
bool VXNewTableViewCellTitleEditController::setCellContentView(std::unique_ptr<pf::ui::View> view)
{
    auto* content = dynamic_cast<VXNewTableViewCellTitleEditControllerContentView*>(view.get());
    if (!content)
        return false;
    // Must come before content_ changes, since the old field is found through it.
    detachField();
    // A row view handed over earlier goes with the cell that held it.
    if (cell_) {
        // The cell forgets the controller before ownedCell_ is reset, or its destructor would call
        // back in the middle of the exchange.
        static_cast<VXTitleEditCellView*>(cell_)->forgetController();
        cell_ = nullptr;
    }
    ownedCell_.reset();
    content_ = content;
    ownedContent_ = std::move(view);
    titleAfterField_ = nullptr;
    // No measured height equals -1, so the first change of text is compared with the field's frame
    // alone.
    lastTextHeight_ = -1;
    VXHooterView* field = content_->editField();
    if (!field)
        return true;
    field->setOwner(this);
    // The field gets the title with its changes shown, whatever mode the document is in;
    // modifiedTitle applies the document's mode when the text is read.
    pf::Ref<pf::AttributedString> shown = titleInDisplayMode(title_.get(), showChangesMode());
    field->setText(shown.get());
    if (enclosingFormat_) {
        field->setEnclosingFormat(enclosingFormat_.get());
        field->setEnclosingFormatOffset(enclosingFormatOffset_);
        field->refreshRendering();
    }
    return true;
}

VXHooterView* VXNewTableViewCellTitleEditController::editField() const
{
    return content_ ? content_->editField() : nullptr;
}

void VXNewTableViewCellTitleEditController::detachField()
{
    if (VXHooterView* field = editField())
        field->setOwner(nullptr);
}

std::unique_ptr<VXNewTableViewCellView> VXNewTableViewCellTitleEditController::makeCell()
{
    auto cell = std::make_unique<VXTitleEditCellView>(pf::makeRect(0, 0, 100, 20), this);
    cell->setMinContentWidth(content_ ? content_->minWidth() : 0);
    return cell;
}

VXNewTableViewCellView* VXNewTableViewCellTitleEditController::cellView()
{
    // While content_ is set and cell_ is not, ownedContent_ still holds the row view. It moves
    // into the cell here, and content_ goes on pointing at it. Once a cell in the list was
    // destroyed both pointers are null, and the result is null until setCellContentView brings a
    // new row view.
    if (!cell_ && content_) {
        ownedCell_ = makeCell();
        cell_ = ownedCell_.get();
        cell_->setContentView(std::move(ownedContent_));
    }
    return cell_;
}

std::unique_ptr<VXNewTableViewCellView> VXNewTableViewCellTitleEditController::takeCellView()
{
    if (!cellView())
        return nullptr;
    // On the first request ownership goes to the caller, while cell_ keeps pointing at the cell.
    if (ownedCell_)
        return std::move(ownedCell_);
    // The list has the cell and asks again: a new cell takes the row view
    // over, and the field gets back the keyboard it had once the new cell
    // stands in the window.
    VXHooterView* field = editField();
    const bool focused = field && field->isFirstResponder();
    if (focused && field->editor())
        selectionBeforeMove_ = field->editor()->selectedRange();
    // While this is set, hooterViewDidLoseFocus does not reach the owner; otherwise the move alone
    // could make the owner flush the edit halfway through.
    movingContent_ = true;
    std::unique_ptr<pf::ui::View> content = cell_->takeContentView();
    static_cast<VXTitleEditCellView*>(cell_)->forgetController();
    auto cell = std::make_unique<VXTitleEditCellView>(pf::makeRect(0, 0, 100, 20), this);
    cell->setMinContentWidth(content_->minWidth());
    // The refocus flag and cell_ are set before the row view goes in, so a frame change during
    // setContentView finds the new cell ready.
    cell->setRefocusesField(focused);
    cell_ = cell.get();
    cell_->setContentView(std::move(content));
    movingContent_ = false;
    return cell;
}

void VXNewTableViewCellTitleEditController::fieldDidMoveIntoWindow()
{
    VXHooterView* field = editField();
    if (!field)
        return;
    field->makeFirstResponder();
    // Taking the keyboard again must not lose where the user was typing.
    if (selectionBeforeMove_ && field->editor())
        field->editor()->setSelectedRange(*selectionBeforeMove_);
    selectionBeforeMove_.reset();
}

void VXNewTableViewCellTitleEditController::cellViewWillClose(const VXNewTableViewCellView* cell)
{
    if (cell != cell_)
        return;
    // The row view goes with the cell (its row left the list's sight): what
    // was typed stays for the owner to read.
    titleAfterField_ = modifiedTitle();
    // Cleared only after modifiedTitle has run, as that reaches the field through content_.
    cell_ = nullptr;
    content_ = nullptr;
}

double VXNewTableViewCellTitleEditController::rowHeightForWidth(double width)
{
    cellView();
    return content_ ? content_->rowHeightForWidth(width) : 20;
}

void VXNewTableViewCellTitleEditController::startEditing()
{
    VXHooterView* field = editField();
    if (!field)
        return;
    // Without an owner the title runs left to right.
    const bool rtl = owner_ && owner_->paragraphDirectionIsRTLForCellTitleEditController(*this);
    field->setParagraphDirection(VXParagraphDirection::paragraphDirectionWithIsRTL(rtl));
    field->selectAll();
    field->makeFirstResponder();
    scrollViewIntoSight(*field);
}

void VXNewTableViewCellTitleEditController::moveToTitleEnd()
{
    VXHooterView* field = editField();
    if (!field || !field->editor() || !field->text())
        return;
    // Puts the caret before the last character: a length of 6 gives position 5. An empty text
    // gives 0, where the unsigned subtraction would otherwise wrap round.
    const uint64_t length = field->text()->length();
    field->editor()->setSelectedRange(pf::makeRange(length > 0 ? length - 1 : 0, 0));
    field->editor()->triggerScrollToSelection(1);
}

pf::Ref<pf::AttributedString> VXNewTableViewCellTitleEditController::modifiedTitle() const
{
    // The live field comes first, then the text kept when its cell went, then the title as it was
    // set. Only the field's text is converted below; the kept text went through the same
    // conversion when it was saved.
    VXHooterView* field = editField();
    if (!field)
        return titleAfterField_ ? titleAfterField_ : title_;
    pf::Ref<pf::MutableAttributedString> text = field->getText();
    VXTarsinDocumentModel* model = documentModel();
    return titleInDisplayMode(text.get(), model ? model->trackChangesDisplayMode() : nullptr);
}

VXTarsinDocumentModel* VXNewTableViewCellTitleEditController::documentModel() const
{
    // The owner's call takes a non-const controller, while modifiedTitle, which needs the model,
    // is const.
    auto* self = const_cast<VXNewTableViewCellTitleEditController*>(this);
    return owner_ ? owner_->trackChangesInfoProviderForCellTitleEditController(*self) : nullptr;
}

// ---- the field's owner ----

VXDocumentStyleEnvironment* VXNewTableViewCellTitleEditController::hooterViewStyleEnvironment(VXHooterView&)
{
    return owner_ ? owner_->styleEnvironmentForCellTitleEditController(*this) : nullptr;
}

bool VXNewTableViewCellTitleEditController::hooterViewDoCommandBySelector(VXHooterView&, const QString& selector)
{
    return owner_ && owner_->cellTitleEditControllerDoCommandBySelector(*this, selector);
}

bool VXNewTableViewCellTitleEditController::hooterViewPerformKeyEquivalent(VXHooterView&, const pf::ui::KeyEvent& event)
{
    return owner_ && owner_->cellTitleEditControllerPerformKeyEquivalent(*this, event);
}

void VXNewTableViewCellTitleEditController::hooterViewTextDidChange(VXHooterView& field)
{
    const double needed = field.textHeightForWidth(field.frame().size.width);
    // Example: the field is 17 high and its text now needs 34. The owner is asked once and 34 is
    // remembered, so more typing at that height asks nothing, even if the row has not been resized
    // yet. Once the field is 34 high, text that shrinks back to 17 asks again.
    if (needed == field.frame().size.height || needed == lastTextHeight_)
        return;
    lastTextHeight_ = needed;
    if (owner_)
        owner_->adjustHeightForCellTitleEditController(*this);
}

void VXNewTableViewCellTitleEditController::hooterViewDidLoseFocus(VXHooterView&)
{
    if (!movingContent_ && owner_)
        owner_->flushEditingForCellTitleEditController(*this);
}

std::optional<int> VXNewTableViewCellTitleEditController::authorColorForChangeAuthorIDForHooterView(uint64_t authorID,
                                                                                                    VXHooterView&)
{
    VXTarsinDocumentModel* model = documentModel();
    VXChangeAuthor* author = model ? model->changeAuthorForID(authorID) : nullptr;
    // No value is returned for an unknown author, for one without a colour and for the blocked
    // author.
    if (!author || author == blockedChangeAuthor_ || !author->color())
        return std::nullopt;
    return author->color()->value();
}

VXSnippetExpander* VXNewTableViewCellTitleEditController::snippetExpanderForHooterView(VXHooterView&)
{
    return owner_ ? owner_->snippetExpanderForCellTitleEditController(*this) : nullptr;
}

VXChangeAuthor* VXNewTableViewCellTitleEditController::changeAuthor()
{
    VXTarsinDocumentModel* model = documentModel();
    VXChangeAuthor* author = model ? model->changeAuthor() : nullptr;
    // The blocked author counts as no author, as in the colour lookup. With neither set, two nulls
    // are compared and the result is null as well.
    return author == blockedChangeAuthor_ ? nullptr : author;
}
