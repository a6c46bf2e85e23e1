// Construction, configuration, the deferred triggers, the null style, focus
// and working state, and the services the editor gives its selection.

#include "text-editing/typing/VXTextEditor.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/attributes/VXEditUIProvider.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/Exception.h"

// Sets up a text editor around its selection and marked text, switches it between working, focused
// and idle, and spreads news of changes to the attribute facets and the owner. Requests such as
// scrolling, palette registration and status adjustment go through trigger methods, which act at
// once or, between disableEditorTriggers and enableEditorTriggers, leave a flag that the outermost
// enable runs. The text is reached through the string model provider, and the character attributes
// picked up from it are kept as the null style, stamped with the model's generation so that a
// stale copy can be noticed. A provider has to be set before there is text, and startWorking has
// to come before setIsFocused, which ignores calls while the editor is not working.
pf::Ref<VXTextEditor> VXTextEditor::initWithOwner(VXTextEditorOwner* owner) { return pf::make<VXTextEditor>(owner); }

VXTextEditor::VXTextEditor(VXTextEditorOwner* owner)
    : owner_(owner), nullStyle_(pf::MutableDictionary::create())
{
    registerDefaults();
    selection_ = VXSelection::initWithOwner(this);
    markedText_ = VXMarkedText::initWithOwner(this);
    setNullStyleFromIndex(0);
    // The callback captures this, so the destructor has to remove the observer by the token kept
    // here.
    settingsObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXTextEditorSettingsDidChangeNotification, nullptr, [this](const pf::Notification&) { userDefaultsChanged(); });
}

VXTextEditor::~VXTextEditor()
{
    // The facets resign first, while the map still holds them. The selection then loses its owner
    // pointer, so it cannot call back into an editor that is gone.
    resignClients();
    selection_->killBlinker();
    selection_->setOwner(nullptr);
    pf::NotificationCenter::defaultCenter().removeObserver(settingsObserver_);
}

// ---- configuration ----

void VXTextEditor::setAttributeEditorForKey(pf::Ref<VXAttributesEditor> facet, const QString& key)
{
    // A null facet removes the entry instead of storing null, so a lookup of that key returns null
    // just as for a key that was never set.
    if (facet)
        attributeEditors_[key] = std::move(facet);
    else
        attributeEditors_.erase(key);
}

VXAttributesEditor* VXTextEditor::attributesEditorForKey(const QString& key) const
{
    auto found = attributeEditors_.find(key);
    return found == attributeEditors_.end() ? nullptr : found->second.get();
}

// Points the editor at another text and states what may go into it. The provider has to be stored
// before the null style is read, because setNullStyleFromIndex reaches the text through it; the
// style then comes from the first character, wherever the selection stands.
void VXTextEditor::setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
    VXStringModelProvider* provider, bool allowNormalInlines, bool allowCustomInlines, bool allowParagraphs,
    bool pageAndSectionAttributes)
{
    checkpointAutoText_ = pf::NotFound;
    stringModelProvider_ = provider;
    allowNormalInlines_ = allowNormalInlines;
    allowCustomInlines_ = allowCustomInlines;
    allowParagraphs_ = allowParagraphs;
    pageAndSectionAttributes_ = pageAndSectionAttributes;
    allowSpellingMarks_ = true;
    userDefaultsChanged();
    clearTypingSequance();
    setNullStyleFromIndex(0);
}

VXString* VXTextEditor::stringModel() const
{
    // The provider takes a non-const requester, hence the cast. Without a provider there is no
    // string, and callers have to check for null.
    return stringModelProvider_ ? stringModelProvider_->provideStringModelForObject(const_cast<VXTextEditor*>(this))
                                : nullptr;
}

// Used when the string itself was replaced. The selection is reset before the null style is picked
// up, so that the style comes from the new caret and not from an offset in the old text. The style
// pickup, the model news and the status adjustment are triggers, so inside a disabled bracket they
// wait for its end.
void VXTextEditor::adaptToNewString(bool resetSelection)
{
    checkpointAutoText_ = pf::NotFound;
    if (resetSelection)
        selection_->reset();
    markedText_->reset();
    triggerPickupNullStyleFromCaret();
    triggerStringModelChanged();
    clearTypingSequance();
    triggerStatusAdjust();
}

void VXTextEditor::setSelection(const VXSelection* selection)
{
    selection_->setFromSelection(selection);
    // Picked directly and not through the trigger, so the null style follows even while triggers
    // are disabled or the editor is not working.
    pickNullStyleFromCaret();
    clearTypingSequance();
}

uint64_t VXTextEditor::textLength() const
{
    VXString* string = stringModel();
    return string ? string->length() : 0;
}

QString VXTextEditor::getStringOfRange(pf::Range range) const
{
    VXString* string = stringModel();
    // A range may end exactly at the text's end: with 10 characters, location 8 and length 2 is
    // read, while length 3 gives an empty string.
    if (!string || range.location + range.length > string->length())
        return QString();
    return string->substringWithRange(range);
}

// ---- triggers ----

void VXTextEditor::forEachFacet(void (VXAttributesEditor::*operation)(const QString&))
{
    // A facet may change the map while it is told: walk a copy.
    const std::map<QString, pf::Ref<VXAttributesEditor>> facets = attributeEditors_;
    for (const auto& [key, facet] : facets)
        (facet.get()->*operation)(key);
}

// Brackets nest and each disable needs its own enable. The selection and the marked text are
// suspended once per call, in step with the level counted here.
void VXTextEditor::disableEditorTriggers()
{
    selection_->disableRendering();
    markedText_->disableRendering();
    ++triggerNestingLevel_;
}

void VXTextEditor::enableEditorTriggers()
{
    if (triggerNestingLevel_ < 1) {
        // No disable came before: the selection and the marked text were not
        // suspended either, and passing the enable on would leave their own
        // levels below 0, where they never refresh again. The level stays 0,
        // so the next bracket works.
        VXLog_imp(1, "%s", "VXTextEditor: Illigal disabling level");
        triggerNestingLevel_ = 0;
        return;
    }
    // Only the outermost enable runs what is pending: after two disables the level goes from 2 to
    // 1, then to 0. The pending work runs before the two enables below, so this bracket still
    // suspends the selection's and the marked text's rendering while it is done.
    if (--triggerNestingLevel_ == 0)
        runPendingTriggers();
    selection_->enableRendering();
    markedText_->enableRendering();
}

// Calls each flagged trigger again; with the level at 0 it now does its work and clears its flag.
// Many requests in one bracket thus become one run. The null style is refreshed before the facets
// hear of the new text, and palettes are registered before the status is adjusted.
void VXTextEditor::runPendingTriggers()
{
    if (pickupNullStyleFromCaret_)
        triggerPickupNullStyleFromCaret();
    if (triggerStringModelChanged_)
        triggerStringModelChanged();
    if (scrollToShowSelection_)
        triggerScrollToSelection(scrollToShowBehaviour_);
    if (scrollToShowCharacterEdge_)
        triggerScrollToShowCharacterEdge(lastCharacterEdgeToScrollTo_);
    if (palettesRegistration_)
        triggerPaletteRegistration();
    if (statusAdjust_)
        triggerStatusAdjust();
    if (spellingMarksUpdate_)
        triggerSpellingMarksUpdate();
}

void VXTextEditor::triggerPickupNullStyleFromCaret()
{
    pickupNullStyleFromCaret_ = true;
    if (triggerNestingLevel_ != 0)
        return;
    // If the editor is not working when the trigger runs, the request is dropped, not kept for a
    // later startWorking.
    if (working_)
        pickNullStyleFromCaret();
    pickupNullStyleFromCaret_ = false;
}

void VXTextEditor::triggerStringModelChanged()
{
    triggerStringModelChanged_ = true;
    if (triggerNestingLevel_ != 0)
        return;
    if (working_)
        forEachFacet(&VXAttributesEditor::stringModelChanged);
    triggerStringModelChanged_ = false;
}

void VXTextEditor::triggerScrollToSelection(int32_t behaviour)
{
    scrollToShowSelection_ = true;
    // A later request in the same bracket replaces the behaviour. The edge to show is read from
    // the selection only when the scroll runs, so it is where the selection ended up.
    scrollToShowBehaviour_ = behaviour;
    if (triggerNestingLevel_ != 0)
        return;
    if (working_)
        scrollToShowCharacterEdgeBehaviour(
            VXAnchoredSelectionSpecGetStartCharacterEdge(selection_->anchoredSelectionSpec()), scrollToShowBehaviour_);
    scrollToShowSelection_ = false;
}

void VXTextEditor::triggerScrollToShowCharacterEdge(VXCharacterEdge edge)
{
    scrollToShowCharacterEdge_ = true;
    // Here the edge is fixed at the time of the request, and the last one asked for in a bracket
    // wins.
    lastCharacterEdgeToScrollTo_ = edge;
    if (triggerNestingLevel_ != 0)
        return;
    if (working_)
        scrollToShowCharacterEdgeBehaviour(lastCharacterEdgeToScrollTo_, 1);
    scrollToShowCharacterEdge_ = false;
}

void VXTextEditor::triggerPaletteRegistration()
{
    palettesRegistration_ = true;
    if (triggerNestingLevel_ != 0)
        return;
    // Cleared before the facets are told: a facet that opens and closes a trigger bracket while
    // registering would otherwise find the flag still set and start the registration again.
    palettesRegistration_ = false;
    if (!working_)
        return;
    forEachFacet(&VXAttributesEditor::registerWithManagers);
    // The table palette's front client is the table-cell editor's to set;
    // any other editor taking the palettes leaves it without one.
    if (disableTablePalette_ && owner_)
        if (VXEditUIProvider* provider = owner_->editUIProviderForTextEditor(this))
            if (VXTableUI* tables = provider->tableUI())
                tables->registerFrontTableUIClient(nullptr);
}

void VXTextEditor::triggerStatusAdjust()
{
    // Checked before the flag is set, so a request made while not working leaves nothing pending,
    // even inside a bracket. The other triggers note the request first and look at working_ when
    // they run.
    if (!working_)
        return;
    statusAdjust_ = true;
    if (triggerNestingLevel_ != 0)
        return;
    forEachFacet(&VXAttributesEditor::statusAdjust);
    if (owner_)
        owner_->adjustStatusForTextEditor(this);
    statusAdjust_ = false;
}

void VXTextEditor::triggerSpellingMarksUpdate()
{
    spellingMarksUpdate_ = true;
    if (triggerNestingLevel_ != 0)
        return;
    if (working_)
        updateSpellingMarksAroundSelection();
    spellingMarksUpdate_ = false;
}

// ---- rendering and scrolling ----

void VXTextEditor::refreshRenderingInEdgedRange(VXEdgedRange range)
{
    if (!working_ || !owner_)
        return;
    pf::Ref<VXTextFrameAccessorProvider> provider = owner_->textFrameAccessorProviderForTextEditor(this);
    if (!provider)
        return;
    if (range.length == 0) {
        // A caret on a trailing edge belongs to the character before it: location 5 looks up the
        // frame of offset 4, while a leading edge at 5 looks up 5. Location 0 has nothing before
        // it and stays 0.
        const uint64_t at = !range.leadingEdge && range.location > 0 ? range.location - 1 : range.location;
        if (pf::Ref<VXTextFrameAccessorImp> accessor = provider->textFrameAccessorAtOffset(at))
            accessor->refreshRenderingOfEdgedRange(range);
        return;
    }
    const uint64_t end = range.location + range.length;
    // Refreshes frame by frame, since a range may cross several. For offsets 10 to 30 with a first
    // frame ending at 20, the first piece is 10 to 20 and the next lookup starts at 20. Where no
    // frame is found, the rest of the range is left alone.
    for (uint64_t offset = range.location; offset < end;) {
        pf::Ref<VXTextFrameAccessorImp> accessor = provider->textFrameAccessorAtOffset(offset);
        if (!accessor)
            break;
        const pf::Range piece = pf::intersectionRange(pf::makeRange(offset, end - offset), accessor->logicalRange());
        // An empty piece would not move the offset forward, and the loop would never end.
        if (piece.length == 0)
            break;
        accessor->refreshRenderingOfEdgedRange(VXEdgedRangeMake(piece.location, piece.length, true));
        offset = piece.location + piece.length;
    }
}

void VXTextEditor::scrollToShowCharacterEdgeBehaviour(VXCharacterEdge edge, int32_t behaviour)
{
    // Behaviour 0 means no scrolling at all.
    if (behaviour == 0 || !owner_)
        return;
    pf::Ref<VXTextFrameAccessorProvider> provider = owner_->textFrameAccessorProviderForTextEditor(this);
    // The frame is looked up by the edge's real offset, but the accessor is handed the edge
    // itself, as an empty range that keeps its leading or trailing side.
    if (pf::Ref<VXTextFrameAccessorImp> accessor =
            provider ? provider->textFrameAccessorAtOffset(VXCharacterEdgeGetRealOffset(edge)) : nullptr)
        accessor->scrollToShowEdgedRangeBehavior(VXEdgedRangeMake(edge.offset, 0, edge.leadingEdge), behaviour);
}

pf::Rect VXTextEditor::selectionBoundsInView(const VXEditorView* view)
{
    pf::Ref<VXTextFrameAccessorProvider> provider = owner_ ? owner_->textFrameAccessorProviderForTextEditor(this) : nullptr;
    return provider ? provider->boundsForEdgedRangeInView(selection_->asEdgedRange(), view) : pf::ZeroRect;
}

pf::Ref<VXTextFrameAccessor> VXTextEditor::textFrameAccessorAtOffset(uint64_t offset)
{
    // Frames are handed out only while working; otherwise the call is logged and gives null, which
    // callers have to expect.
    if (!working_) {
        VXLog_imp(1, "%s called while not working", "-[VXTextEditor textFrameAccessorAtOffset:]");
        return nullptr;
    }
    pf::Ref<VXTextFrameAccessorProvider> provider = owner_ ? owner_->textFrameAccessorProviderForTextEditor(this) : nullptr;
    return provider ? pf::Ref<VXTextFrameAccessor>(provider->textFrameAccessorAtOffset(offset)) : nullptr;
}

VXTextFrameAccessor* VXTextEditor::textFrameAccessorForSelection(VXSelection* selection)
{
    // The selection uses the accessor at once, while it draws; the provider
    // keeps no accessor, so the editor holds the last one asked for.
    selectionAccessor_ = textFrameAccessorAtOffset(selection->anchore());
    // Callers can count on this pointer only until the next call, which replaces the accessor held
    // here.
    return selectionAccessor_.get();
}

VXSpellChecker* VXTextEditor::spellCheckerForSelection(VXSelection*)
{
    return owner_ ? owner_->spellCheckerForTextEditor(this) : nullptr;
}

void VXTextEditor::renderingWillBegin()
{
    if (working_)
        selection_->willRenderText();
}

void VXTextEditor::renderingFinished()
{
    if (working_)
        selection_->didRenderText();
    // Needs no check of its own, because the trigger does nothing while the editor is not working.
    triggerStatusAdjust();
}

// ---- focus and working ----

void VXTextEditor::startWorking()
{
    if (working_)
        return;
    // Set before the selection and the marked text are told, so whatever they call back here
    // already finds the editor working.
    working_ = true;
    clearTypingSequance();
    selection_->setIsWorking(true);
    markedText_->setIsWorking(true);
}

void VXTextEditor::stopWorking(bool leaving)
{
    if (!working_)
        return;
    // Leaving work has to come while working_ is still true, since methods here such as
    // refreshRenderingInEdgedRange do nothing afterwards.
    if (leaving) {
        updateSpellingMarksBeforeLeavingEditor();
        selection_->invalidate();
    }
    working_ = false;
    // Focus is dropped by hand: setIsFocused(false) would return at once now that working_ is
    // false. It would also update the spelling marks, which is meant to happen here only when
    // leaving.
    if (focused_) {
        focused_ = false;
        selection_->setIsFocused(false);
    }
    resignClients();
    selection_->setIsWorking(false);
    markedText_->setIsWorking(false);
}

void VXTextEditor::setIsFocused(bool focused)
{
    if (!working_ || focused == focused_)
        return;
    focused_ = focused;
    if (focused) {
        selection_->setIsFocused(true);
        triggerPaletteRegistration();
        triggerStatusAdjust();
        clearTypingSequance();
        triggerSpellingMarksUpdate();
    } else {
        // Losing focus does not make the facets resign from their managers; that waits for
        // stopWorking or the destructor.
        selection_->setIsFocused(false);
        updateSpellingMarksBeforeLeavingEditor();
    }
}

void VXTextEditor::resignClients() { forEachFacet(&VXAttributesEditor::resignWithManagers); }

// ---- null style ----

pf::Ref<pf::Dictionary> VXTextEditor::characterAttributesAtIndex(uint64_t index) const
{
    auto attributes = pf::MutableDictionary::create();
    VXString* string = stringModel();
    // An index at or past the end gives an empty dictionary, not the last character's attributes.
    // What is found is copied into a new dictionary, so the removals below do not touch the text.
    if (string && index < string->length())
        attributes->addEntriesFromDictionary(string->attributesAtIndex(index));
    removeNonCharacterAttributes(attributes.get(), false);
    removeTrackChangesAttributes(attributes.get());
    return attributes;
}

void VXTextEditor::setNullStyleFromIndex(uint64_t index)
{
    // The dictionary is emptied and refilled in place, so a pointer obtained from mutableNullStyle
    // sees the new contents.
    nullStyle_->removeAllObjects();
    nullStyle_->addEntriesFromDictionary(characterAttributesAtIndex(index).get());
    nullStyleGenerationID_ = stringModelProvider_ ? stringModelProvider_->stringModelGeneration() : 0;
}

pf::MutableDictionary* VXTextEditor::mutableNullStyle()
{
    VXString* string = stringModel();
    // If the text has changed since the style was read, it is read again, which discards changes
    // made to the old one. The offset is held inside the text: a selection starting at 12 in a
    // text of 10 characters reads index 9. With an empty text the style stays as it was.
    if (stringModelProvider_ && stringModelProvider_->stringModelGeneration() != nullStyleGenerationID_ && string &&
        string->length() > 0)
        setNullStyleFromIndex(std::min(selection_->lowerOffset(), string->length() - 1));
    return nullStyle_.get();
}

void VXTextEditor::pickNullStyleFromCaret()
{
    const uint64_t lower = selection_->lowerOffset();
    if (lower == 0)
        setNullStyleFromIndex(0);
    else
        setNullStyleFromIndex(selection_->leadingEdge() ? lower : lower - 1);
}

void VXTextEditor::setNullStyleLanguage(VXTextLanguage* language)
{
    // A null language leaves the style alone, and so does one that the style already resolves to.
    if (!language || resolveTextLanguage(nullStyle_.get()) == language)
        return;
    nullStyle_->setObjectForKey(pf::Ref<pf::Object>(language), kTextLanguageKey);
}

// ---- selection access ----

void VXTextEditor::_setSelectedRange(pf::Range range)
{
    // Location 3 with length 4 becomes a selection anchored from 3 to 7; an empty range becomes a
    // caret on the leading edge. Nothing is announced here, so callers that need it add the will
    // and did calls.
    if (range.length > 0)
        selection_->setAnchoredSelectionSpec(
            VXAnchoredSelectionSpecMake(range.location, range.location + range.length, true));
    else
        selection_->setCaretLeadingEdge(range.location, true);
}

void VXTextEditor::setSelectedRange(pf::Range range)
{
    willChangeSelection();
    _setSelectedRange(range);
    // Only a caret picks up the null style; a range leaves it as it was. It happens before
    // didChangeSelection, so whoever that reaches finds the style already matching the caret.
    if (selection_->isCaret())
        pickNullStyleFromCaret();
    didChangeSelection();
}


void VXTextEditor::selectAll()
{
    selection_->selectAll();
    clearTypingSequance();
}

void VXTextEditor::selectEnd()
{
    selection_->selectEnd();
    clearTypingSequance();
}

void VXTextEditor::selectionOwnerSelectionRangeChanged()
{
    // The facets are told at once, even inside a disabled bracket; only the status adjustment is
    // deferred. The owner hears last.
    forEachFacet(&VXAttributesEditor::selectionChanged);
    triggerStatusAdjust();
    if (owner_)
        owner_->selectionChangedForTextEditor(this);
}

// ---- length changes ----

void VXTextEditor::elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta)
{
    pf::Ref<VXDocumentTextRange> reference = owner_ ? owner_->documentTextRangeForTextEditor(this) : nullptr;
    if (!reference)
        return;
    // The shift is worked out on a copy, because setLengthChangeReferencePointRange compares the
    // result with the owner's own range.
    pf::Ref<VXDocumentTextRange> moved = pf::as<VXDocumentTextRange>(reference->copy());
    moved->elementLengthChangedAtTextLocationRangeDelta(range, delta);
    setLengthChangeReferencePointRange(moved.get());
}

void VXTextEditor::setLengthChangeReferencePointRange(const VXDocumentTextRange* range)
{
    pf::Ref<VXDocumentTextRange> current = owner_ ? owner_->documentTextRangeForTextEditor(this) : nullptr;
    if (!range || !current || range->isEqualToDocumentTextRange(current.get()))
        return;
    if (!VXObjectsOrNilsEqual(range->documentPart(), current->documentPart()))
        throw pf::Exception(QStringLiteral("NSInternalInconsistencyException"),
                            QStringLiteral("VXTextEditor:setLengthChangeReferencePointRange cannot handle changing "
                                           "document parts"));
    // Both fine offsets are set to 0 before comparing, so only a move within the same base
    // location passes: a range going from fine offset 10 to 13 is accepted, one in another base
    // location throws.
    if (!VXTextLocationsEqual(VXTextLocationMakeByChangingFineOffset(0, range->location()),
                              VXTextLocationMakeByChangingFineOffset(0, current->location())))
        throw pf::Exception(QStringLiteral("NSInternalInconsistencyException"),
                            QStringLiteral("VXTextEditor:setLengthChangeReferencePointRange cannot handle changing "
                                           "base text location"));
    if (VXTextLocationRangesEqual(range->range(), current->range()))
        return;
    if (range->length() > 0) {
        const pf::Range r = VXTextLocationRangeGetRange(range->range());
        // The smart flag is read first and handed back in, so a selection made smart, as by a
        // double click, stays smart when text before it grows or shrinks.
        const bool smart = selection_->isSmart();
        selection_->adaptToRangePositionSmart(r, smart);
    } else {
        // An empty range leaves no selection to adapt, so the caret is simply placed at the new
        // fine offset.
        selection_->setCaretLeadingEdge(VXTextLocationGetFineOffset(range->location()), true);
    }
}
