/*
 * Lets a header or footer be edited as a separate text and stores the result as page attributes on
 * the main text. The factory asks the registered resolver for the text and height in effect and
 * listens to the copy it makes. Text edits, heights set by the user and heights set by layout are
 * counted apart, because applyChanges treats them differently: it resolves the stored state again,
 * compares, and writes only what differs. A height from layout alone is not stored, but goes along
 * when changed text is written.
 */
#include "document/adaptors/VXHooterAdaptor.h"

#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "text/parts/VXDocumentPart.h"
#include "structures/ranges/VXDocumentTextRangeAccess.h"
#include "attributes/values/VXFloat.h"
#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "foundation/undo/VXPlatformUndoManager.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/MutableAttributedString.h"

namespace {

// The header or footer text in effect for the part, read from the main text
// by layout's resolver; none without a resolver.
pf::Ref<pf::AttributedString> resolvedHooterText(const VXString* documentString, const VXDocumentPart* part,
                                                 double* height, bool* autoHeight)
{
    VXHooterTextResolver* resolver = VXHooterTextResolver::registeredResolver();
    if (!resolver)
        return nullptr;
    return resolver->resolveHooterStringForHooterDocumentPartHeightAutoHeight(documentString->attributedString(), part,
                                                                              height, autoHeight);
}

bool hooterRangeStartExists(const VXString* documentString, const VXDocumentPart* part)
{
    // Page attributes need a character to sit on. In a text of 50 characters a start of 49 passes
    // and 50 does not; an empty text has no valid start.
    return part->pageRangeStart() < documentString->length();
}

} // namespace

VXHooterAdaptor::VXHooterAdaptor(VXString* documentString, pf::Ref<VXDocumentPart> documentPart,
                                 VXUndoManager* undoManager, VXHooterAdaptorOwner* owner)
    : owner_(owner), documentString_(documentString), documentPart_(std::move(documentPart)), undoManager_(undoManager)
{
}

VXHooterAdaptor::~VXHooterAdaptor()
{
    if (textWrapper_)
        textWrapper_->unregisterClient(this);
}

pf::Ref<VXHooterAdaptor> VXHooterAdaptor::initWithDocumentStringDocumentPartUndoManagerOwner(
    VXString* documentString, pf::Ref<VXDocumentPart> documentPart, VXUndoManager* undoManager,
    VXHooterAdaptorOwner* owner)
{
    if (!documentString || !documentPart || !documentPart->isHooterType()) {
        VXLog_imp(1, "VXHooterAdaptor: not a header or footer part");
        return nullptr;
    }
    if (!hooterRangeStartExists(documentString, documentPart.get())) {
        VXLog_imp(1, "VXHooterAdaptor: page range start %llu lies past the main text",
                  static_cast<unsigned long long>(documentPart->pageRangeStart()));
        return nullptr;
    }
    // The part is moved into the adaptor here, so checks that read documentPart have to come
    // before this line.
    auto adaptor = pf::make<VXHooterAdaptor>(documentString, std::move(documentPart), undoManager, owner);
    // Fills the height fields directly instead of through the setters, so opening a header
    // registers no undo step and raises no counter.
    pf::Ref<pf::AttributedString> text = adaptor->resolveHooterText(&adaptor->hooterHeight_, &adaptor->autoHeight_);
    if (!text) {
        VXLog_imp(1, "VXHooterAdaptor: no header or footer text in effect for the part");
        return nullptr;
    }
    adaptor->textWrapper_ =
        VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(text.get(), undoManager, false, false);
    adaptor->textWrapper_->registerClient(adaptor.get());
    return adaptor;
}

pf::Ref<pf::AttributedString> VXHooterAdaptor::resolveHooterText(double* height, bool* autoHeight) const
{
    return resolvedHooterText(documentString_.get(), documentPart_.get(), height, autoHeight);
}

VXChangeAuthor* VXHooterAdaptor::writeBackAuthor() const
{
    VXTrackChangesInfoProvider* provider = owner_ ? owner_->trackChangesInfoProvider() : nullptr;
    return provider ? provider->changeAuthor() : nullptr;
}

bool VXHooterAdaptor::isHeader() const
{
    return documentPart_->type() == kDP_Header;
}

void VXHooterAdaptor::setUndoManager(VXUndoManager* undoManager)
{
    undoManager_ = undoManager;
    // The text gets the same manager, so that typing and height changes are undone in one
    // sequence. textWrapper_ must exist, as it does in an adaptor the factory returned.
    textWrapper_->setUndoManager(undoManager);
}

void VXHooterAdaptor::changeDocumentPart(pf::Ref<VXDocumentPart> part)
{
    // Registered before the assignment, while the old part is still in place. Undoing calls this
    // method again, which registers the redo in turn; the captured reference keeps the adaptor
    // alive as long as the step exists.
    if (undoManager_)
        if (VXPlatformUndoManager* undo = undoManager_->willChange())
            undo->registerUndoWithTarget(this, [self = pf::Ref<VXHooterAdaptor>(this), old = documentPart_] {
                self->changeDocumentPart(old);
            });
    documentPart_ = std::move(part);
}

void VXHooterAdaptor::setHooterHeightAutoHeight(double height, bool autoHeight)
{
    if (undoManager_)
        if (VXPlatformUndoManager* undo = undoManager_->willChange())
            undo->registerUndoWithTarget(this, [self = pf::Ref<VXHooterAdaptor>(this), oldHeight = hooterHeight_,
                                                oldAuto = autoHeight_] { self->setHooterHeightAutoHeight(oldHeight, oldAuto); });
    hooterHeight_ = height;
    autoHeight_ = autoHeight;
    // Raised on undo and redo too, since they come through here, so the restored height also
    // reaches applyChanges. The write itself is not started here, even in immediate mode.
    ++userHeightChangeCount_;
    if (owner_)
        owner_->hooterAdapterDidChange(this);
}

// Takes a height measured by layout, with no undo step and no call to the owner. With a user
// height of 40, a measured 30 is refused and 55 is taken; 55 makes the height automatic, so a
// later 30 is then accepted.
bool VXHooterAdaptor::setAutoHooterHeight(double height)
{
    if (height == hooterHeight_)
        return false;
    // A smaller height never replaces one the user set: the user may want
    // room the text does not fill yet.
    if (height < hooterHeight_ && !autoHeight_)
        return false;
    hooterHeight_ = height;
    autoHeight_ = true;
    ++layoutHeightChangeCount_;
    return true;
}

bool VXHooterAdaptor::applyChanges()
{
    if (!isDirty())
        return false;
    // Kept aside because the counters are cleared before the comparison that needs them.
    const bool textChanged = textChangeCount_ != 0;
    const bool userHeightChanged = userHeightChangeCount_ != 0;
    textChangeCount_ = 0;
    userHeightChangeCount_ = 0;
    layoutHeightChangeCount_ = 0;
    if (!hooterRangeStartExists(documentString_.get(), documentPart_.get())) {
        VXLog_imp(1, "VXHooterAdaptor applyChanges: page range start %llu lies past the main text; nothing written",
                  static_cast<unsigned long long>(documentPart_->pageRangeStart()));
        return false;
    }

    // An empty range at the start grows to the page style range around it, so the attributes cover
    // that whole range.
    const pf::Range range =
        documentString_->extendRangeToPageStyleRangeBounderies(pf::makeRange(documentPart_->pageRangeStart(), 0));
    const int pageType = documentPart_->pageType();
    double storedHeight = 0;
    bool storedAutoHeight = false;
    // Resolved again rather than remembered from the start, so the comparison is with what the
    // document holds now. With no result, changed text is written without comparing.
    pf::Ref<pf::AttributedString> resolved = resolveHooterText(&storedHeight, &storedAutoHeight);
    pf::Ref<pf::MutableAttributedString> edited;
    bool writeText = false;
    if (textChanged) {
        edited = textWrapper_->attributedString()->mutableCopy();
        const pf::Range whole = pf::makeRange(0, edited->length());
        // Done on a copy before comparing, so neither kind of attribute gets into the stored
        // header or footer.
        removeSpellingMarksInRange(edited.get(), whole);
        removePageAttributesInRange(edited.get(), whole);
        writeText = !resolved || !VXAttributedStringsDeeplyEqual(resolved.get(), edited.get(), false);
    }
    // Both values must agree: a stored automatic 40 and a user's fixed 40 still differ.
    const bool heightMatchesStored = resolved && storedHeight == hooterHeight_ && storedAutoHeight == autoHeight_;
    // If only layout moved the height from 40 to 55, nothing is written and the pages are just
    // redrawn. If the text changed as well, 55 is stored with it.
    const bool writeHeight = !heightMatchesStored && (userHeightChanged || writeText);
    // Asked for only when something is written: taking the author may list
    // it in the document, an undoable change, which here, after an undo of
    // the header's last edit, would make a step of its own and drop the redo.
    VXChangeAuthor* author = writeText || writeHeight ? writeBackAuthor() : nullptr;
    // Paired with endModification below; a return in between would leave the modification open.
    documentString_->startModification();
    if (writeText)
        applyPageAttributeValueRangeChangeAuthor(documentString_.get(),
                                                 hooterTextOverrideKeyForPageTypeHeader(pageType, isHeader()),
                                                 edited->copy(), range, author);
    if (writeHeight) {
        applyPageAttributeValueRangeChangeAuthor(documentString_.get(),
                                                 hooterHeightOverrideKeyForPageTypeHeader(pageType, isHeader()),
                                                 VXFloat::floatWithNumber(hooterHeight_), range, author);
        applyPageAttributeValueRangeChangeAuthor(documentString_.get(),
                                                 hooterAutoHeightOverrideKeyForPageTypeHeader(pageType, isHeader()),
                                                 pf::Ref<pf::Object>(VXBool::boolWithValue(autoHeight_ ? 1 : 0)), range,
                                                 author);
    }
    if (!writeText && !writeHeight) {
        // Typed and undone back to what is stored, or an undo or redo that
        // changed both: record no change, but let the pages that show it
        // redraw.
        documentString_->applyRawDamageDelta(range, 0);
    }
    documentString_->endModification();
    // True also after the redraw-only branch, so it does not mean that an attribute was written.
    return true;
}

void VXHooterAdaptor::vxStringClientStringChangedDemage(VXString*, VXTextModelDemage)
{
    // Must come before applyChanges, which would otherwise see no text change. The owner is told
    // last, after an immediate write has been tried.
    ++textChangeCount_;
    if (immediateMode_)
        applyChanges();
    if (owner_)
        owner_->hooterAdapterDidChange(this);
}
