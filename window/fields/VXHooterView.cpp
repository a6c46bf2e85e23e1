// The field's set-up, its text and what it answers its editor and the
// layout; the flow and the placement of the box are in
// VXHooterViewLayout.cpp, the drawing in VXHooterViewDrawing.cpp.

#include "window/fields/VXHooterView.h"

#include "palettes/objects/VXGraphicObjectEditPopover.h"
#include "window/controls/VXValuePopupBox.h"
#include "window/fields/VXHooterViewAccessibility.h"
#include "window/fields/VXHooterViewCellSelection.h"
#include "window/fields/VXHooterViewCellText.h"
#include "window/fields/VXHooterViewObjectEditing.h"
#include "window/fields/VXHooterViewTextBoxText.h"
#include "window/fields/VXHooterViewTrackerFeedback.h"
#include "window/pages/VXPageEditorView.h"

#include "document/setup/VXTarsinDocumentInfo.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/logging/VXLog.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguageManager.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/Dictionary.h"
#include "pf/ui/Timer.h"

#include <algorithm>

// The order matters: the styles and direction must stand before freshTextAttributes reads them,
// the undo manager before the text that takes it, and the text and the three editors before
// adjustToFlags, which works on them.
VXHooterView::VXHooterView(const pf::Rect& frame) : pf::ui::View(frame)
{
    accessibility_ = std::make_unique<VXHooterViewAccessibility>(*this);
    paragraphStyle_ = pf::Ref<VXParagraphStyle>(VXParagraphStyle::systemParagraphStyle());
    paragraphDirection_ = VXParagraphDirection::leftToRight();
    characterStyle_ = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(VXDefaultFontFamily,
                                                                           QStringLiteral("Regular"), 12.0,
                                                                           VXColor::blackColor());
    undoManager_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(this, true);
    // The starting string is not empty: it holds the one character U+0003, so that the attributes
    // have a character to stand on.
    pf::Ref<pf::AttributedString> empty = pf::AttributedString::create(QStringLiteral("\u0003"), freshTextAttributes());
    text_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(empty.get(), undoManager_.get(), false,
                                                                               false);
    text_->registerClient(this);
    editorView_ = pf::make<VXPageEditorView>(this);
    editor_ = VXTextEditor::initWithOwner(this);
    cellEditor_ = VXTextEditor::initWithOwner(this);
    boxEditor_ = VXTextEditor::initWithOwner(this);
    cellSelection_ = std::make_unique<VXHooterViewCellSelection>(*this);
    // The first flow waits for the owner's first trigger.
    disableTriggers();
    adjustToFlags();
    // Dropping the request inside the bracket is what holds the flow back; cleared after
    // enableTriggers, it would come too late. Until a flow has run, strikeBox_ is none and
    // textHeight() is 0.
    textFlowPending_ = false;
    enableTriggers();
    observeNotifications();
    registerForDraggedTypes(draggedTypes());
    setTracksMouseMoves(true);
}

// What could still call into the field goes first (the link timer, the value box, the notification
// observers), then the editors, then the texts they work on.
VXHooterView::~VXHooterView()
{
    cancelFollowingHyperlink();
    killValuePopupBox();
    for (pf::NotificationCenter::Token token : observers_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
    // Each editor is stopped only when it works, but lets go of its clients in either case; only
    // then is the nested text it edited released.
    if (editor_->isWorking())
        editor_->stopWorking(true);
    editor_->resignClients();
    if (cellEditor_->isWorking())
        cellEditor_->stopWorking(true);
    cellEditor_->resignClients();
    cellText_ = nullptr;
    if (boxEditor_->isWorking())
        boxEditor_->stopWorking(true);
    boxEditor_->resignClients();
    boxText_ = nullptr;
    // Reset by hand because it is declared before the editors and the text: left to the member
    // order, it would be destroyed after them.
    cellSelection_.reset();
    // The text is reference counted and may outlive the field, so it must not keep the field as
    // its client.
    text_->unregisterClient(this);
    editorView_->detach();
}

// A new text's attributes: the field's own styles, since a field's text
// belongs to no document's style set, in the user's default language.
pf::Ref<pf::Dictionary> VXHooterView::freshTextAttributes() const
{
    // Also called by the constructor, so it may read only members set before that call.
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(characterStyle_.get()), kCharacterStyleKey);
    attributes->setObjectForKey(pf::Ref<pf::Object>(paragraphStyle_.get()), xml_paragraph_style);
    attributes->setObjectForKey(pf::Ref<pf::Object>(paragraphDirection_), xml_direction);
    // Without a language manager or a default language the key is left out rather than set to
    // null.
    if (VXTextLanguageManager* languages = VXTextLanguageManager::sharedManager())
        if (VXTextLanguage* language = languages->defaultLanguage())
            attributes->setObjectForKey(pf::Ref<pf::Object>(language), kTextLanguageKey);
    return attributes;
}

// ---- configuration

void VXHooterView::setSingleLine(bool singleLine)
{
    // An unchanged value costs no layout.
    if (flags_.singleLine == singleLine)
        return;
    flags_.singleLine = singleLine;
    triggerTextFlow();
}

// Values are not compared with the old ones, so each call asks for a flow; callers setting several
// things can bracket them with disableTriggers and enableTriggers.
void VXHooterView::setHorizontalMarginVerticalMargin(double horizontal, double vertical)
{
    horizontalMargin_ = horizontal;
    verticalMargin_ = vertical;
    triggerTextFlow();
}

void VXHooterView::setEnclosingFormat(const pf::AttributedString* format)
{
    // The field keeps a copy, so later changes to the caller's string do not show; null removes
    // the format.
    enclosingFormat_ = format ? pf::Ref<pf::AttributedString>(format->mutableCopy()) : nullptr;
}

// Asks for no flow, so the font shows only from the next one; null lifts it.
void VXHooterView::setForcedFont(VXCharacterFont* font) { forcedFont_ = pf::Ref<VXCharacterFont>(font); }

// ---- the editor's questions

VXEditorView* VXHooterView::encloserView() const { return editorView_.get(); }

// The answer is the whole text the editor works on, counted from that text's own start: for a cell
// of 5 characters the range is 0 to 5, wherever the cell stands in the field. A null editor, or a
// nested one with no text open, gets the field's own text.
pf::Ref<VXDocumentTextRange> VXHooterView::documentTextRangeForTextEditor(VXTextEditor* editor)
{
    // The cell editor's text is the cell's.
    if (editor && editor == cellEditor_.get() && cellText_)
        return cellText_->cellLocation()->locationBySettingFineRange(pf::makeRange(0, editor->textLength()));
    // The text-box editor's, the box's.
    if (editor && editor == boxEditor_.get() && boxText_)
        return boxText_->location()->locationBySettingFineRange(pf::makeRange(0, editor->textLength()));
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                           pf::makeRange(0, text_->length()));
}

pf::Ref<VXTextFrameAccessorProvider> VXHooterView::textFrameAccessorProviderForTextEditor(VXTextEditor* editor)
{
    // Before the first flow there is no box to ask about positions, so callers must be ready for
    // none.
    if (!strikeBox_)
        return nullptr;
    pf::Ref<VXDocumentTextRange> at = documentTextRangeForTextEditor(editor);
    return VXTextFrameAccessorProviderImp::initWithSingleViewLocation(this, at.get());
}

// ---- the layout's questions: a field stands on no page of a document

QDateTime VXHooterView::creationDate() const { return QDateTime::currentDateTime(); }
// Like the creation date, the clock is read anew at each call, so a later layout can show a later
// time.
QDateTime VXHooterView::openingDate() const { return QDateTime::currentDateTime(); }

QString VXHooterView::getVariableStringWithIndex(uint64_t index) const
{
    const QStringList values = VXTarsinDocumentInfo::defaultDocumentVariableValues();
    // Past the end the answer is an empty string: with 3 values, index 2 gives the last and index
    // 3 nothing. The comparison is unsigned and comes before the narrowing cast, so a huge index
    // cannot turn negative.
    return index < uint64_t(values.size()) ? values.at(qsizetype(index)) : QString();
}

QString VXHooterView::pageNumberString() const { return VXLocalizedString("#"); }
QString VXHooterView::totalPageNumberString() const { return VXLocalizedString("#"); }

// ---- extra drawing

void VXHooterView::setExtraDrawingHandler(VXExtraDrawingHandler* handler)
{
    // Adds to the handlers rather than replacing one, at the end, since their order is the drawing
    // order; null and a handler already present are passed over. The list does not own them, so a
    // handler must be removed before it is destroyed.
    if (handler && std::find(extraDrawingHandlers_.begin(), extraDrawingHandlers_.end(), handler)
                       == extraDrawingHandlers_.end())
        extraDrawingHandlers_.push_back(handler);
    setNeedsDisplay();
}

void VXHooterView::removeExtraDrwingHandler(VXExtraDrawingHandler* handler)
{
    const auto found = std::find(extraDrawingHandlers_.begin(), extraDrawingHandlers_.end(), handler);
    // An unknown handler is logged and changes nothing, not even the display.
    if (found == extraDrawingHandlers_.end()) {
        VXLog_imp(1, "removeExtraDrwingHandle: handler didn't register");
        return;
    }
    extraDrawingHandlers_.erase(found);
    setNeedsDisplay();
}
