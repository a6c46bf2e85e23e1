/*
 * Builds a document model around its text model and turns edits, undo steps and notifications into
 * text flows and messages to an optional owner. A request for a reflow ends in triggerTextFlow,
 * which flows at once at nesting level zero and otherwise leaves textFlowTrigger_ set for the
 * enableTriggers call that closes the outermost bracket. Undo, redo and autotitle style changes
 * work inside such a bracket, so their many edits share one flow. The owner may be null
 * throughout, and each call to it is guarded. Notification handlers hold a bare pointer to the
 * model, which ties their registration to its lifetime.
 */
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXCitationMap.h"
#include "document/flow/VXPageMap.h"
#include "document/maps/VXStoryPointMap.h"
#include "document/flow/VXFlowLayout.h"
#include "document/model/VXDocumentSpellingCheck.h"
#include "document/model/VXXRefMapImp.h"

#include "document/adaptors/VXAnnotationAdapter.h"
#include "document/settings/VXAspectConfiguration.h"
#include "document/adaptors/VXHooterAdaptor.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStreamChanges.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "attributes/colors/VXColor.h"
#include "text/locations/VXDocumentTextRange.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXPrintSettings.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "attributes/language/VXTextLanguage.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "attributes/styles/set/VXBibliographySetup.h"

// Leaves the model without a text model, maps or undo manager. initWithText puts them in place, so
// a model made directly is not ready for use.
VXTarsinDocumentModel::VXTarsinDocumentModel() = default;

// The order of the steps matters: the undo manager exists before the text model is connected to
// it, the document setup before the page map that reads its paper size, and the notifications are
// observed only once the parts their handlers use are there.
pf::Ref<VXTarsinDocumentModel> VXTarsinDocumentModel::initWithText(const pf::AttributedString* text,
                                                                   const VXDocumentServices& services,
                                                                   VXStyleSet* styleSet)
{
    auto model = pf::make<VXTarsinDocumentModel>();
    VXTarsinDocumentModel* self = model.get();
    // Active before anything is made: the maps come from the document's layout.
    self->services_ = services;
    self->servicesActivation_ = std::make_unique<VXDocumentServicesActivation>(services);

    self->undoManager_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(self, true);
    auto noIndexes = pf::Array::create();
    // The arguments follow the order of the long name: there is no note container, autotitle
    // configuration, bibliography setup or story yet, the soup is new and the index list empty.
    // The encoded version is -1 cast to unsigned, which is 18446744073709551615.
    self->textModel_ = VXEditableTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text, nullptr, nullptr, styleSet, nullptr, VXSoup::create(), noIndexes.get(), nullptr,
            static_cast<uint64_t>(-1));
    // Makes this model the controller, so the text model's reports arrive at the controller
    // methods below. The destructor takes the connection back by setting a null controller.
    self->textModel_->setControllerUndoManager(self, self->undoManager_.get());

    self->documentSetup_ = VXTarsinDocumentSetup::create();
    self->documentInfo_ = VXTarsinDocumentInfo::create();
    self->autotitleMap_ = VXAutotitleMap::create();
    // The layout's own map renders references before any flow (as unknown
    // marks); without a layout the plain map leaves them unresolved.
    const VXFlowLayout* layout = self->services_.flowLayout;
    self->xrefMap_ = layout ? layout->makeXRefMap(pf::Dictionary::create().get(), self, 0)
                            : pf::Ref<VXXRefMap>(VXXRefMapImp::create());
    self->pageMap_ = VXPageMap::create();
    // The map starts with the setup's paper size and binding, so these can be read before any flow
    // has run.
    self->pageMap_->setPaperSizeBindingDirection(self->documentSetup_->paperSize(),
                                                 self->documentSetup_->bindingDirection());
    self->citationMap_ = VXCitationMap::create();
    self->storyPointsMap_ = VXStoryPointMap::create();
    self->plannedPages_ = pf::MutableArray::create();
    self->stringToIndexRecordAssociationDictionary_ = pf::MutableDictionary::create();

    self->bib_shouldGenerteBibliography_ = true;
    self->fullscreenWindowViewOptions_ = 0;
    self->documentViewOptions_ = kDefaultDocumentViewOptions;
    self->normalWindowViewOptions_ = kDefaultNormalWindowViewOptions;
    self->compactViewMode_ = false;

    self->resetAspectConfigurations();
    const VXParagraphDirection* binding = self->documentSetup_->bindingDirection();
    // A missing binding direction counts as left to right: only a direction whose value is 1 makes
    // this true.
    self->autotitleSheetRTL_ = binding && binding->value() == 1;
    self->changeAuthorsList_ = VXChangeAuthorList::changeAuthorsList();

    // Comes after the text model is in place because a handler may run at any post from here on,
    // and stylesChangedRendering uses textModel_ without testing it.
    self->observeNotifications();
    // Building the model leaves nothing to undo.
    self->undoManager_->reset();
    self->outlineViewWidth_ = kDefaultOutlineViewWidth;
    return model;
}

VXTarsinDocumentModel::~VXTarsinDocumentModel()
{
    // The registered handlers capture this, so each token must be given back before the members
    // go. A post arriving later would otherwise call into a destroyed model.
    auto& center = pf::NotificationCenter::defaultCenter();
    for (auto token : observations_)
        center.removeObserver(token);
    // The text model and its parts outlive nothing that points back here.
    if (textModel_)
        textModel_->setControllerUndoManager(nullptr, undoManager_.get());
}

// The observers name no sender, so posts from other documents arrive too and the handlers sort
// them out: undo and redo by the undo manager, autotitle styles by identity, stories by soup key.
// Style and language changes are not filtered and always lead to a redraw. Undo and redo share one
// pair of handlers because both need the same bracket.
void VXTarsinDocumentModel::observeNotifications()
{
    auto& center = pf::NotificationCenter::defaultCenter();
    auto observe = [&](const QString& name, void (VXTarsinDocumentModel::*handler)(const pf::Notification&)) {
        observations_.push_back(
            center.addObserver(name, nullptr, [this, handler](const pf::Notification& n) { (this->*handler)(n); }));
    };
    observe(VXUndoManagerWillRedoChangeNotification, &VXTarsinDocumentModel::undoRedoStart);
    observe(VXUndoManagerWillUndoChangeNotification, &VXTarsinDocumentModel::undoRedoStart);
    observe(VXUndoManagerDidRedoChangeNotification, &VXTarsinDocumentModel::undoRedoEnd);
    observe(VXUndoManagerDidUndoChangeNotification, &VXTarsinDocumentModel::undoRedoEnd);
    observe(VXStylesHasBeenModifiedNotification, &VXTarsinDocumentModel::stylesOrLanguageChangedRenderingNotification);
    observe(VXTextLanguageDidChangeRenderingNotification,
            &VXTarsinDocumentModel::stylesOrLanguageChangedRenderingNotification);
    observe(VXAutotitleStyleChangedNotification, &VXTarsinDocumentModel::autotitleStyleChanged);
    observe(VXStory::soupModelClass()->changeNotificationName(), &VXTarsinDocumentModel::storyObjectChanged);
}

void VXTarsinDocumentModel::resetAspectConfigurations()
{
    // Starts a new array rather than emptying the old one, and leaves exactly one default
    // configuration in it.
    aspectConfigurations_ = pf::MutableArray::create();
    aspectConfigurations_->addObject(VXAspectConfiguration::aspectConfiguration());
}

void VXTarsinDocumentModel::tellOwner(int32_t change)
{
    // A model without an owner simply drops the change code, so callers need no test of their own.
    if (owner_)
        owner_->changeMadeForDocumentModel(change, this);
}

// ---- controller ----

void VXTarsinDocumentModel::noteStreamContainerChanged() { tellOwner(kDMC_NoteStreamContainerChanged); }
void VXTarsinDocumentModel::autotitleConfigurationChanged() { tellOwner(kDMC_AutotitleConfigurationChanged); }
// Goes through the trigger rather than flowing directly, so a request made inside a
// disableTriggers bracket waits for its end.
void VXTarsinDocumentModel::textNeedsReflow() { triggerTextFlow(); }
void VXTarsinDocumentModel::styleSetChanged() { tellOwner(kDMC_StyleSetChanged); }
void VXTarsinDocumentModel::documentIndexesChanged() { tellOwner(kDMC_DocumentIndexesChanged); }

void VXTarsinDocumentModel::underlyingDocumentTextChanged()
{
    // The editor clients hear of the change before the owner does. The list is null until the
    // first client registers.
    if (documentEditorClients_)
        for (VXDocumentEditorClient* client : documentEditorClients_->allObjects())
            client->documentEditorUnderlyingDocumentStringChanged(this, true);
    tellOwner(kDMC_UnderlyingTextChanged);
}

void VXTarsinDocumentModel::snapshotEditingState(VXPlatformUndoManager* undoManager)
{
    if (owner_)
        owner_->snapshotEditingStateForDocumentModel(undoManager, this);
}

// The header and the comment being edited are copies; an edit reaches the
// text that keeps them in the step that made it, so one undo takes back
// both.
void VXTarsinDocumentModel::undoManagerWillCloseStep()
{
    applyHooterChanges();
    applyAnnotationOverrideChanges();
}

// ---- triggers ----

void VXTarsinDocumentModel::disableTriggers()
{
    // Brackets nest, and each call needs its own enableTriggers. With two brackets open, three
    // reflow requests only set the flag; the first enableTriggers lowers the level from 2 to 1 and
    // does nothing more, and the second reaches 0 and flows once.
    ++triggerNestingLevel_;
    if (owner_)
        owner_->triggerNestingChangedForDocumentModelDelta(this, +1);
}

void VXTarsinDocumentModel::enableTriggers()
{
    // The test sees the level before it is lowered: 1 passes silently and becomes 0, while 0 means
    // no bracket was open and is logged.
    if (triggerNestingLevel_-- <= 0)
        VXLog_imp(1, "VXTarsinDocumentModel: Illigal disabling level");
    // The waiting flow runs before the owner is told of the -1, so the owner still counts the
    // bracket as open while the text flows.
    if (triggerNestingLevel_ == 0 && textFlowTrigger_)
        triggerTextFlow();
    if (owner_)
        owner_->triggerNestingChangedForDocumentModelDelta(this, -1);
}

void VXTarsinDocumentModel::triggerTextFlow()
{
    // Set before the level is tested, because this flag is the only record of the request when the
    // method returns early inside a bracket.
    textFlowTrigger_ = true;
    if (triggerNestingLevel_ != 0)
        return;
    flowTextAndUpdateXrefs();
    // Reported after the flow, so the owner finds the cross-references already updated. The flag
    // is cleared first; a further flow set off by the owner's reaction then does not report the
    // same change again.
    if (citationsChanged_) {
        citationsChanged_ = false;
        tellOwner(kDMC_CitationsChanged);
    }
    textFlowTrigger_ = false;
}

// ---- document-editor clients ----

void VXTarsinDocumentModel::registerDocumentEditorClient(VXDocumentEditorClient* client)
{
    // The list is made on first use, which is why the other methods test it for null. As its type
    // says, it does not retain its clients, so a client must resign before it is destroyed.
    if (!documentEditorClients_)
        documentEditorClients_ = VXMutableNonRetainingArray<VXDocumentEditorClient>::create();
    documentEditorClients_->addObject(client);
}

void VXTarsinDocumentModel::resignDocumentEditorClient(VXDocumentEditorClient* client)
{
    if (!documentEditorClients_)
        return;
    // Resigning a client that was never registered does nothing. One call removes at most one
    // entry.
    const uint64_t index = documentEditorClients_->indexOfObject(client);
    if (index != pf::NotFound)
        documentEditorClients_->removeObjectAtIndex(index);
}

void VXTarsinDocumentModel::notifyDocumentEditorClientsOnChangeInRangeDelta(VXDocumentTextRange* range, int64_t delta)
{
    if (!documentEditorClients_)
        return;
    for (VXDocumentEditorClient* client : documentEditorClients_->allObjects())
        client->documentEditorChangedInRangeDelta(this, range, delta);
}

// ---- undo and redo ----

bool VXTarsinDocumentModel::isOwnUndoManager(const pf::Object* sender) const
{
    // Notifications carry the platform undo manager as their sender, so the comparison is with the
    // object inside undoManager_, not with the wrapper itself. A null sender never matches.
    return sender && undoManager_ && sender == undoManager_->undoManager();
}

void VXTarsinDocumentModel::undoRedoStart(const pf::Notification& notification)
{
    if (!isOwnUndoManager(notification.object))
        return;
    // Opens a bracket that undoRedoEnd closes once the step has been replayed. Both handlers apply
    // the same sender test, which keeps the two calls paired; filtering only one of them would
    // leave the nesting level off by one.
    disableTriggers();
    if (owner_)
        owner_->resetMarkedTextForDocumentModel(this);
}

void VXTarsinDocumentModel::undoRedoEnd(const pf::Notification& notification)
{
    if (!isOwnUndoManager(notification.object))
        return;
    enableTriggers();
}

// ---- styles and story ----

void VXTarsinDocumentModel::stylesOrLanguageChangedRenderingNotification(const pf::Notification&)
{
    stylesChangedRendering();
}

void VXTarsinDocumentModel::stylesChangedRendering()
{
    textModel_->stylesChangedRendering(styleChangesInUndoStep_);
}

void VXTarsinDocumentModel::autotitleStyleChanged(const pf::Notification& notification)
{
    // While the inhibiting flag is set, changes to the style are passed over entirely; they are
    // not remembered for later.
    if (autotitleStyleChangesApplicationInhibited_)
        return;
    // Only the very style object of this document's configuration counts. An equal style belonging
    // to another document is a different object and is ignored.
    VXAutotitleConfiguration* configuration = textModel_->autotitleConfiguration();
    if (configuration && notification.object && notification.object == configuration->autotitleStyle())
        applyAutotitleStyleChanges();
}

void VXTarsinDocumentModel::applyAutotitleStyleChanges()
{
    VXAutotitleConfiguration* configuration = textModel_->autotitleConfiguration();
    if (!configuration)
        return;
    // Only streams that really occur in the text need their autotitles rewritten, so this set
    // decides between the cheap path below and the full replacement.
    auto used = collectUsedAutotitleStreams(documentAttributedString());
    if (!used || used->count() == 0) {
        // Nothing in the text shows the style; numbering is redrawn from
        // the configuration alone.
        configuration->bustCache();
        return;
    }
    auto copy = pf::dynamicCast<VXAutotitleConfiguration>(configuration->copy());
    // The owner asks the person where the autotitles of streams the style
    // lost go; alone, the model deletes them.
    pf::Ref<pf::Dictionary> changes;
    // The owner's answer is used only if it returns true and also fills in the changes. In every
    // other case they are worked out here, with null for the reassignments, so no stream's
    // autotitles are moved to another stream.
    if (!owner_ || !owner_->autotitleChangesForNewConfigurationForDocumentModel(configuration, copy.get(), &changes, this)
        || !changes)
        changes = VXAutotitleStreamChangeDescription::
            changesDictionaryWithOldConfigurationNewConfigurationUsedAutotitleStreamsDeletedStreamReassignmentDictionary(
                configuration, copy.get(), used.get(), nullptr);
    // The dictionary is keyed by stream, but the text model takes a plain list, so only the
    // descriptions are kept.
    auto descriptions = pf::MutableArray::create();
    for (const auto& [stream, description] : changes->entries())
        descriptions->addObject(description);
    // The tables of contents follow the headings (found by what they list
    // under the configuration as it was).
    const TOCListing listing = currentTOCListing();
    // The autotitles are re-rendered in one bracket, so the text flows once;
    // the panes' selections follow the changed lengths.
    disableTriggers();
    textModel_->setAutotitleConfigurationChangesLengthChangeClient(
        copy.get(), descriptions.get(), owner_ ? owner_->lengthChangeClientForDocumentModel(this) : nullptr);
    enableTriggers();
    // Runs after the bracket is closed, so if that was the outermost one, the flow it held back
    // has already taken place.
    refreshTOCsListing(listing);
}

void VXTarsinDocumentModel::storyObjectChanged(const pf::Notification& notification)
{
    VXStory* story = textModel_->story();
    auto* changed = pf::as<VXSoupModelObject>(notification.object);
    // The story is matched by soup key, not by pointer, so a different object standing for the
    // same story still counts. A missing story or a sender of another type ends the handler here.
    if (!story || !changed || changed->soupKey() != story->soupKey())
        return;
    // Of all the changes a story can report, only a switch in whether story points are expanded
    // inline asks for a new flow.
    if (story->expandStoryPointsInline() != lastExpandStoryPointsInline_) {
        lastExpandStoryPointsInline_valid_ = false;
        textModel_->flowAllText(true);
    }
}

// ---- variables ----

QDateTime VXTarsinDocumentModel::creationDate() const
{
    // Without an owner the answer is an invalid QDateTime, which callers can test with isValid().
    // The cast is needed because this method is const while the owner's interface takes a mutable
    // model.
    return owner_ ? owner_->documentCreationDateForDocumentModel(const_cast<VXTarsinDocumentModel*>(this)) : QDateTime();
}

QDateTime VXTarsinDocumentModel::openingDate() const
{
    return owner_ ? owner_->documentOpeningDateForDocumentModel(const_cast<VXTarsinDocumentModel*>(this)) : QDateTime();
}

QString VXTarsinDocumentModel::getVariableStringWithIndex(uint64_t index) const
{
    return documentInfo_->variableWithIndex(index);
}

uint64_t VXTarsinDocumentModel::changeCount() const { return documentInfo_->changeCount(); }

// ---- accessors ----

VXString* VXTarsinDocumentModel::textWrapper() const { return textModel_->textWrapper(); }
pf::MutableAttributedString* VXTarsinDocumentModel::documentAttributedString() const { return textModel_->text(); }
VXNoteStreamContainer* VXTarsinDocumentModel::noteStreamContainer() const { return textModel_->noteStreamContainer(); }

VXColor* VXTarsinDocumentModel::screenBackgroundColor() const
{
    // Both conditions must hold: a stored colour that is switched off, or a switch without a
    // colour, gives white.
    if (documentSetup_->backgroundColorOn() && documentSetup_->backgroundColor())
        return documentSetup_->backgroundColor();
    return VXColor::whiteColor();
}

void VXTarsinDocumentModel::setChangeAuthorsList(pf::Ref<VXChangeAuthorList> list)
{
    changeAuthorsList_ = std::move(list);
    // The current author belongs to the list it was found in.
    currentChangeAuthor_ = nullptr;
}

void VXTarsinDocumentModel::setLastFailedXrefSearchDocumentTextRange(pf::Ref<VXDocumentTextRange> range)
{
    lastFailedXrefSearchDocumentTextRange_ = std::move(range);
}

void VXTarsinDocumentModel::setStoredOutlineStateDictionary(const pf::Dictionary* dictionary)
{
    // Keeps a copy, so entries the caller later adds to or removes from its own dictionary do not
    // show here. Null clears the stored state.
    storedOutlineStateDictionary_ = dictionary ? pf::dynamicCast<pf::Dictionary>(dictionary->copy()) : nullptr;
}

// The cast only fits the pointer to the member's non-const type; nothing here alters the settings.
// Null drops the stored ones.
void VXTarsinDocumentModel::setStoredPrintInfo(const VXPrintSettings* printInfo)
{
    // Print settings never change once made, so holding them is a copy.
    storedPrintInfo_ = const_cast<VXPrintSettings*>(printInfo);
}
