/*
 * Makes a text model editable: the main text is wrapped in a VXString, edits gather as damage, and
 * the controller is asked for a reflow when the outermost modification bracket closes. The
 * constructor fills in missing parts from the style set and makes the model client of the wrapper
 * and owner of the note streams, whose callbacks come back as damage or controller notices.
 * Undoable setters register their inverse before they change a field. A change of style set writes
 * the content into an archive, reads it back under the new set and installs the results in one
 * bracket.
 */
#include "structures/textmodel/VXEditableTextModel.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStreamChanges.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"

#include "structures/noteediting/VXNewNoteEnumerator.h"
#include "structures/notes/VXNote.h"
#include "structures/noteediting/VXNoteStreamProxy.h"
#include "structures/textmodel/VXOverrideCleanup.h"
#include "structures/noteediting/VXStreamChangeSession.h"

#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/values/VXFloat.h"
#include "attributes/interface/VXLocalization.h"
#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/FileWrapper.h"

#include <atomic>

namespace {

// New text in a style set: one empty paragraph in the given direction and
// language, with page and section.
pf::Ref<pf::AttributedString> editableModelEmptyText(const VXStyleSet* styleSet, VXParagraphDirection* direction,
                                                     VXTextLanguage* language)
{
    return tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
        QString(), styleSet, direction, language, true, true);
}

// The set's default autotitle style; the built-in one for a set without
// autotitle styles.
pf::Ref<VXAutotitleStyle> editableModelDefaultAutotitleStyle(const VXStyleSet* styleSet)
{
    // A null set, a set without the array and a default that is not an autotitle style all end in
    // the built-in style.
    VXStyleSetStyleArray* styles = styleSet ? styleSet->autotitleStylesArray() : nullptr;
    if (auto* style = styles ? dynamic_cast<VXAutotitleStyle*>(styles->defaultStyle()) : nullptr)
        return pf::Ref<VXAutotitleStyle>(style);
    return VXAutotitleStyle::defaultAutotitleStyle();
}

// One function for the whole process, shared by all models. While it is null, changes of
// autotitles are not applied and the text is flowed afresh instead.
std::atomic<VXEditableTextModel::AutotitleChangeApplier> autotitleChangeApplier{nullptr};

// The names of the content carried through a change of style set.
const QString kStyleSetSwitchText = QStringLiteral("document-text");
const QString kStyleSetSwitchConfiguration = QStringLiteral("auto-title-configuration");
const QString kStyleSetSwitchNoteStreams = QStringLiteral("note-streams");
const QString kStyleSetSwitchSoup = QStringLiteral("soup");
const QString kStyleSetSwitchBibliography = QStringLiteral("bibliography-setup");

// Writes the content into an archive in memory and reads it back with the
// environment installed as the style context, so that every style it refers
// to is matched to the environment's set in the mode. None when it cannot be
// read back, with the reason.
pf::Ref<pf::Object> readBackUnderStyleSet(const pf::Dictionary* content, const pf::Ref<VXXMLObjectBuilding>& reader,
                                          VXDocumentStyleEnvironment* environment, int32_t mode,
                                          VXChangeAuthorList* changeAuthorsList, pf::Ref<pf::Error>* outError)
{
    // The slots are cleared also when reading throws.
    environment->installAsContext(mode);
    if (changeAuthorsList)
        changeAuthorsList->unarchiveWrapperStart();
    // The destructor undoes the steps above in reverse order, the author list first and the style
    // context last. Both pointers are borrowed from the caller.
    struct Restore {
        VXDocumentStyleEnvironment* environment;
        VXChangeAuthorList* authors;
        ~Restore()
        {
            if (authors)
                authors->unarchiveWrapperEnd();
            environment->uninstallAsContext();
        }
    } restore{environment, changeAuthorsList};
    const VXDocumentFormat& format = VXDocumentFormat::shared();
    // A package, not a single file: only a package carries the text's
    // pictures and other binary data to the reading side.
    const pf::Ref<pf::FileWrapper> archive = format.archivedFileWrapperWithRootObject(content, false);
    // The call needs a place for this value; nothing here reads it afterwards.
    int64_t versionDelta = 0;
    // The result is complete before the destructor of restore runs, so the whole reading takes
    // place with the context still installed.
    return format.unarchivedRootObject(archive.get(), reader, nullptr, &versionDelta, false, outError);
}

// The language new text of a set takes: its default character style's, or
// the global default where that is none.
pf::Ref<VXTextLanguage> editableModelNewTextLanguage(const VXStyleSet* styleSet)
{
    // A null at any link of this chain, from the set to the style's language, leads to the global
    // default. That fallback throws when no delegate is installed.
    VXStyleSetStyleArray* characters = styleSet ? styleSet->characterStylesArray() : nullptr;
    auto* style = characters ? dynamic_cast<VXCharacterStyle*>(characters->defaultStyle()) : nullptr;
    VXTextLanguage* language = style ? style->textLanguageInVariation(0) : nullptr;
    if (!language || language->isNone())
        return VXEditGlobalDelegateManager::delegate()->defaultLanguage();
    return pf::Ref<VXTextLanguage>(language);
}

} // namespace

VXEditableTextModel::VXEditableTextModel(const pf::AttributedString* text,
                                         pf::Ref<VXNoteStreamContainer> noteStreamContainer,
                                         pf::Ref<VXAutotitleConfiguration> autotitleConfiguration,
                                         pf::Ref<VXDocumentStyleEnvironment> styleEnvironment,
                                         pf::Ref<VXBibliographySetup> bibliographySetup, pf::Ref<VXSoup> soup,
                                         const pf::Array* documentIndexes, pf::Ref<VXStory> story,
                                         uint64_t encodedVersion)
    : VXTextModel(text, std::move(noteStreamContainer), std::move(autotitleConfiguration), nullptr,
                  std::move(bibliographySetup), std::move(soup), documentIndexes, std::move(story), encodedVersion),
      textDemage_(VXTextDemage::create())
{
    // The environment comes first because the defaults below are derived from its style set.
    // Without one, the delegate's default set is used.
    styleEnvironment_ = styleEnvironment
                            ? std::move(styleEnvironment)
                            : VXDocumentStyleEnvironment::initWithStyleSet(
                                  VXEditGlobalDelegateManager::delegate()->getDefaultStyleSet().get());
    VXStyleSet* set = styleSet();
    if (!bibliographySetup_)
        bibliographySetup_ = VXBibliographySetup::setupWithStyleSet(set);
    // Made without an undo manager; setControllerUndoManager hands one over later.
    if (!noteStreamContainer_)
        noteStreamContainer_ = defaultStreamContainerStyleSet(nullptr, set);
    // Also done for a container passed in by the caller, which thereby changes its owner to this
    // model.
    noteStreamContainer_->setOwnerUndoManager(this, nullptr);
    if (!autotitleConfiguration_)
        autotitleConfiguration_ = VXAutotitleConfiguration::initWithAutotitleStyle(editableModelDefaultAutotitleStyle(set).get());
    // The soup has to exist before the story, since a default story is made over it.
    if (!soup_)
        soup_ = VXSoup::create();
    if (!story_)
        story_ = VXStory::storyWithSoup(soup_.get());

    // The wrapper is made over an empty text and then given the main text
    // itself, so that edits through it change the model's text in place.
    pf::Ref<VXTextLanguage> language = VXEditGlobalDelegateManager::delegate()->defaultLanguage();
    textWrapper_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(
        editableModelEmptyText(set, VXParagraphDirection::leftToRight(), language.get()).get(), nullptr, true, false);
    textWrapper_->attachMutableAttributedString(text_.get());
    // Registered after the text is attached, so the attachment itself sends no callback to a model
    // still under construction.
    textWrapper_->registerClient(this);

    // The first flow lays out everything.
    textDemage_->clear();
    textDemage_->changeInRange(pf::Range{0, textWrapper_->length()});
}

// The wrapper and the container can outlive the model, so neither may keep a pointer to it.
VXEditableTextModel::~VXEditableTextModel()
{
    if (textWrapper_)
        textWrapper_->unregisterClient(this);
    // A second editable model over the same container has made itself the owner in the meantime.
    // The check keeps this destructor from taking the container away from it.
    if (noteStreamContainer_ && noteStreamContainer_->owner() == this)
        noteStreamContainer_->setOwnerUndoManager(nullptr, nullptr);
}

// Replaces the environment without an undo step, damage or a notice to the controller;
// _setStyleEnvironment is the variant that registers undo and tells the controller.
void VXEditableTextModel::setStyleEnvironment(pf::Ref<VXDocumentStyleEnvironment> environment)
{
    styleEnvironment_ = std::move(environment);
}

pf::Ref<VXNoteStreamContainer> VXEditableTextModel::defaultStreamContainerStyleSet(VXUndoManager* undoManager,
                                                                                  const VXStyleSet* styleSet)
{
    // The stream is made twice: first from the style set, which supplies name, identification,
    // attributes and starting index, then again from these values with a shortcut added.
    const pf::Ref<VXNoteStream> made = VXNoteStream::initWithNameStyleSet(VXLocalizedString("Footnote"), styleSet);
    const pf::Ref<VXNoteStream> footnotes = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex(
        made->name(), made->identification(), made->attributes(), QStringLiteral("N"), made->startingIndex());
    // Endnotes gather at the end of the document; Control+Alt+M beside the
    // footnotes' Control+Alt+N.
    const pf::Ref<VXNoteStream> madeEnd = VXNoteStream::initWithNameStyleSet(VXLocalizedString("Endnote"), styleSet);
    const pf::Ref<VXNoteStream> endnotes = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex(
        madeEnd->name(), madeEnd->identification(), madeEnd->attributes(), QStringLiteral("M"), madeEnd->startingIndex());
    // Set on the endnotes alone, so the footnotes keep the position that comes from the style set.
    endnotes->setAttributeForKey(pf::Ref<pf::Object>(VXNotePosition::notePositionWithValue(2)), kNotePositionTypeOverride);
    // The footnotes come first in the list. The container has no owner yet; the model that takes
    // it makes itself the owner.
    return VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({footnotes, endnotes}).get(), VXFloat::floatWithNumber(kDefaultNoteHeightLimit).get(),
        VXBool::no(), VXBool::no(), nullptr, undoManager);
}

pf::Ref<VXEditableTextModel> VXEditableTextModel::
    initWithTextNoteStreamContainerAutotitleConfigurationStyleEnvironmentBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
        const pf::AttributedString* text, pf::Ref<VXNoteStreamContainer> noteStreamContainer,
        pf::Ref<VXAutotitleConfiguration> autotitleConfiguration, pf::Ref<VXDocumentStyleEnvironment> styleEnvironment,
        pf::Ref<VXBibliographySetup> bibliographySetup, pf::Ref<VXSoup> soup, const pf::Array* documentIndexes,
        pf::Ref<VXStory> story, uint64_t encodedVersion)
{
    return pf::make<VXEditableTextModel>(text, std::move(noteStreamContainer), std::move(autotitleConfiguration),
                                         std::move(styleEnvironment), std::move(bibliographySetup), std::move(soup),
                                         documentIndexes, std::move(story), encodedVersion);
}

// Takes a bare style set and wraps it in a new environment. With a null set the environment stays
// null too, and the constructor falls back to the delegate's default set.
pf::Ref<VXEditableTextModel> VXEditableTextModel::
    initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
        const pf::AttributedString* text, pf::Ref<VXNoteStreamContainer> noteStreamContainer,
        pf::Ref<VXAutotitleConfiguration> autotitleConfiguration, VXStyleSet* styleSet,
        pf::Ref<VXBibliographySetup> bibliographySetup, pf::Ref<VXSoup> soup, const pf::Array* documentIndexes,
        pf::Ref<VXStory> story, uint64_t encodedVersion)
{
    pf::Ref<VXDocumentStyleEnvironment> environment =
        styleSet ? VXDocumentStyleEnvironment::initWithStyleSet(styleSet) : nullptr;
    if (styleSet && !bibliographySetup)
        bibliographySetup = VXBibliographySetup::setupWithStyleSet(styleSet);
    return pf::make<VXEditableTextModel>(text, std::move(noteStreamContainer), std::move(autotitleConfiguration),
                                         std::move(environment), std::move(bibliographySetup), std::move(soup),
                                         documentIndexes, std::move(story), encodedVersion);
}

// The parts of the source model are passed on as references and not copied here. As a result the
// note stream container belongs to the new model afterwards. The style set gets a new environment
// of its own.
pf::Ref<VXEditableTextModel> VXEditableTextModel::initWithTextModel(const VXTextModel* model)
{
    auto editable =
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            model->text(), pf::Ref<VXNoteStreamContainer>(model->noteStreamContainer()),
            pf::Ref<VXAutotitleConfiguration>(model->autotitleConfiguration()), model->styleSet(),
            pf::Ref<VXBibliographySetup>(model->bibliographySetup()), pf::Ref<VXSoup>(model->soup()),
            model->documentIndexes(), pf::Ref<VXStory>(model->story()), model->encodedVersion());
    // The constructor has no parameters for these two values, so they are carried over by hand.
    editable->needToConvertFrom19_ = model->needToConvertFrom19();
    editable->oldPageModels_ = pf::Ref<pf::Array>(model->oldPageModels());
    return editable;
}

// Hands the undo manager on to the wrapper, the note streams and the soup, so that edits made
// through any of them can be undone together. The model's own uses of controller and undo manager
// allow for null: without them it changes silently and without undo.
void VXEditableTextModel::setControllerUndoManager(VXTextModelController* controller, VXUndoManager* undoManager)
{
    controller_ = controller;
    undoManager_ = undoManager;
    textWrapper_->setUndoManager(undoManager);
    noteStreamContainer_->setOwnerUndoManager(this, undoManager);
    soup_->setUndoManager(undoManager);
}

// Null when no environment is set.
VXStyleSet* VXEditableTextModel::styleSet() const
{
    return styleEnvironment_ ? styleEnvironment_->styleSet() : nullptr;
}

// ---- the modification bracket ----

void VXEditableTextModel::startModification()
{
    // Brackets nest, and each start needs its own end. Damage reported in between gathers without
    // a request for reflow.
    ++modificationNestingLevel_;
}

void VXEditableTextModel::endModification()
{
    if (modificationNestingLevel_ <= 0) {
        // Left below 0 the level would never come back to 0 at the end of a
        // later bracket, and no reflow would be asked for again.
        VXLog_imp(0, "Ilegal modification nesting");
        modificationNestingLevel_ = 0;
        return;
    }
    // With two nested brackets the level goes from 2 to 1 without a word and from 1 to 0 with one
    // request. Without a controller nothing is asked for, but the damage stays recorded.
    if (--modificationNestingLevel_ == 0 && controller_)
        controller_->textNeedsReflow();
}

// ---- damage ----

VXTextModelDemage VXEditableTextModel::getDemageAndClear()
{
    if (!textDemage_)
        return VXTextModelDemage{};
    // Taken as a value before the clearing; in the other order the damage would be lost. After
    // this call the caller is the one who knows what has to be laid out.
    const VXTextModelDemage demage = textDemage_->getDemage();
    textDemage_->clear();
    return demage;
}

bool VXEditableTextModel::hasDemage() const
{
    return textDemage_ && !textDemage_->isClear();
}

void VXEditableTextModel::refreshRenderingInRange(VXTextModelDemage demage)
{
    // The bracket is what brings about the reflow: adding damage alone records it but asks for
    // nothing.
    inModificationBracket([&] { textDemage_->addDemage(demage); });
}

// Records the damage without opening a bracket, so callers do this inside one of their own.
void VXEditableTextModel::damageWholeText()
{
    textDemage_->changeInRange(pf::Range{0, textWrapper_->length()});
}

void VXEditableTextModel::flowAllText(bool clearRenderingCaches)
{
    // Without clearing caches, marking the text as damaged is enough. Otherwise the damage arrives
    // through the wrapper's client callback during the cleanup. Passing false there leaves
    // redundant overrides in the text, so the content does not change.
    inModificationBracket([&] {
        if (!clearRenderingCaches) {
            damageWholeText();
            return;
        }
        cleanupWrapperRemovingRedundantOverrides(false);
    });
}

void VXEditableTextModel::cleanupWrapperRemovingRedundantOverrides(bool removeRedundantOverrides)
{
    // The wrapper's change of the whole text reaches the model as its
    // client, like every other change of the text.
    textWrapper_->startModification();
    // The rendering caches are cleared in either case; the parameter decides only about the
    // redundant overrides.
    cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(
        textWrapper_->attributedString(), removeRedundantOverrides, true, true, nullptr);
    // The cleanup works directly on the attributed string behind the wrapper, so the changed range
    // has to be reported by hand, over the full length.
    textWrapper_->_demageRange(pf::Range{0, textWrapper_->length()});
    textWrapper_->endModification();
}

void VXEditableTextModel::stylesChangedRendering(bool inUndoStep)
{
    inModificationBracket([&] {
        styleEnvironment_->stylesChangedRendering();
        // Null when the caller wants no undo step or the model has no undo manager. In both cases
        // the copy of the text below is spared as well.
        VXPlatformUndoManager* undo = inUndoStep ? undoTarget() : nullptr;
        // Copied before the cleanup, because overrides that were removed cannot be worked out
        // again from the cleaned text.
        const pf::Ref<pf::AttributedString> before =
            undo ? pf::dynamicCast<pf::AttributedString>(textWrapper_->attributedString()->copy()) : nullptr;
        cleanupWrapperRemovingRedundantOverrides(true);
        // The step keeps the wrapper and the old text alive and puts back the text as a whole, not
        // single overrides.
        if (before)
            undo->registerUndoWithTarget(textWrapper_.get(), [wrapper = textWrapper_, before] {
                wrapper->setStringWithUndo(before.get());
            });
    });
}

void VXEditableTextModel::refreshDocumentRendering()
{
    // Like the cleanup after a change of styles, this removes redundant overrides, but it
    // registers no undo step of its own. The caches of the notes are flushed first, as a separate
    // walk over the text.
    inModificationBracket([&] {
        clearNotesCache();
        cleanupWrapperRemovingRedundantOverrides(true);
    });
}

void VXEditableTextModel::reflowAllText()
{
    // An empty range at 0 marks a change at the start without naming a character, in contrast to
    // damageWholeText, which covers the full length.
    inModificationBracket([&] { textDemage_->changeInRange(pf::Range{0, 0}); });
}

void VXEditableTextModel::adaptToNewPageSize()
{
    // Flushes the caches of the notes and damages the text, but leaves overrides and the other
    // rendering caches alone, unlike refreshDocumentRendering.
    inModificationBracket([&] {
        clearNotesCache();
        damageWholeText();
    });
}

void VXEditableTextModel::clearNotesCache()
{
    // Walks the notes of text_, the same string that the wrapper edits.
    const pf::Ref<VXNewNoteEnumerator> notes = VXNewNoteEnumerator::noteEmumeratorWithString(text_.get());
    while (VXNote* note = notes->nextNote())
        note->flushCaches();
}

// ---- notes ----

bool VXEditableTextModel::hasNotesOfStreams(const pf::Array* streams) const
{
    // Null and empty lists are answered before the text is walked.
    if (!streams || streams->count() == 0)
        return false;
    const pf::Ref<VXNewNoteEnumerator> notes = VXNewNoteEnumerator::noteEmumeratorWithString(text_.get());
    while (VXNote* note = notes->nextNote()) {
        const pf::Ref<VXNoteStream> stream = note->stream();
        // Streams are compared by identity, so an equal copy of a stream does not match. A note
        // without a stream matches nothing.
        for (const auto& candidate : *streams)
            if (stream && candidate.get() == stream.get())
                return true;
    }
    return false;
}

void VXEditableTextModel::applyStreamChangesFromSession(const VXStreamChangeSession* session)
{
    if (!session)
        return;
    // One bracket around all the steps, so that the changes to streams, height limit and marks end
    // in a single request for reflow.
    inModificationBracket([&] {
        auto streams = pf::MutableArray::create();
        for (const auto& entry : *session->streamList()) {
            auto* proxy = pf::as<VXNoteStreamProxy>(entry);
            // An entry that is not a proxy, or that lacks the original or the edited stream, is
            // left out of the list handed to the container.
            if (!proxy || !proxy->originalStream() || !proxy->stream())
                continue;
            VXNoteStream* edited = proxy->stream();
            // The edited values are copied into the original stream, which stays the same object.
            // Notes that refer to it keep their stream, and lookups by identity go on working.
            proxy->originalStream()->setNoteStreamNameShortcutAttributesStartingIndex(
                edited->name(), edited->shortcut(), edited->attributes(), edited->startingIndex());
            streams->addObject(pf::Ref<pf::Object>(proxy->originalStream()));
        }
        // The list follows the order of the session, so reordering there reorders the container's
        // streams.
        noteStreamContainer_->setStreamsWithUndo(streams.get());
        noteStreamContainer_->setHeightLimitWithUndo(session->heightLimit());
        noteStreamContainer_->setMarkNotesOnScreenWithUndo(session->markNotesOnScreen());
        noteStreamContainer_->setMarkNotesOnPrintWithUndo(session->markNotesOnPrint());
    });
}

// ---- undoable setters ----

VXPlatformUndoManager* VXEditableTextModel::undoTarget() const
{
    // The setters ask for this before they change anything. Null means that there is no undo
    // manager, and the change is then made without an undo step.
    return undoManager_ ? undoManager_->willChange() : nullptr;
}

void VXEditableTextModel::_setAutotitleConfigurationWithUndo(const pf::Ref<VXAutotitleConfiguration>& configuration)
{
    // The old value is captured before the assignment. The step calls this same setter, so undoing
    // registers the way back again as redo. The reference held in self keeps the model alive as
    // long as the step exists.
    if (VXPlatformUndoManager* undo = undoTarget())
        undo->registerUndoWithTarget(this, [self = pf::Ref<VXEditableTextModel>(this), old = autotitleConfiguration_] {
            self->_setAutotitleConfigurationWithUndo(old);
        });
    autotitleConfiguration_ = configuration;
    // The field is already changed when the bracket opens, so a reflow asked for at its end works
    // with the new configuration. The controller hears of the new configuration before that
    // request.
    inModificationBracket([&] {
        damageWholeText();
        if (controller_)
            controller_->autotitleConfigurationChanged();
    });
}

// Undo works as for the autotitle configuration, but this setter neither damages the text nor
// tells the controller. A caller that needs a new layout has to see to it.
void VXEditableTextModel::setBibliographySetup(const pf::Ref<VXBibliographySetup>& setup)
{
    if (VXPlatformUndoManager* undo = undoTarget())
        undo->registerUndoWithTarget(this, [self = pf::Ref<VXEditableTextModel>(this), old = bibliographySetup_] {
            self->setBibliographySetup(old);
        });
    bibliographySetup_ = setup;
}

// Exchanges the environment object as a whole, while _setStyleSet keeps the object and changes the
// set inside it. No damage is recorded here.
void VXEditableTextModel::_setStyleEnvironment(const pf::Ref<VXDocumentStyleEnvironment>& environment)
{
    if (VXPlatformUndoManager* undo = undoTarget())
        undo->registerUndoWithTarget(this, [self = pf::Ref<VXEditableTextModel>(this), old = styleEnvironment_] {
            self->_setStyleEnvironment(old);
        });
    styleEnvironment_ = environment;
    if (controller_)
        controller_->styleSetChanged();
}

void VXEditableTextModel::_setStyleSet(const pf::Ref<VXStyleSet>& set)
{
    // The old set is read through styleSet() at this point because the environment forgets it in
    // the next step.
    if (VXPlatformUndoManager* undo = undoTarget())
        undo->registerUndoWithTarget(this, [self = pf::Ref<VXEditableTextModel>(this), old = pf::Ref<VXStyleSet>(styleSet())] {
            self->_setStyleSet(old);
        });
    // Needs an environment to be present; the setter does not make one.
    styleEnvironment_->setStyleSet(set.get());
    if (controller_)
        controller_->styleSetChanged();
}

void VXEditableTextModel::setDocumentIndexesWithUndo(const pf::Array* indexes)
{
    if (VXPlatformUndoManager* undo = undoTarget())
        undo->registerUndoWithTarget(this, [self = pf::Ref<VXEditableTextModel>(this), old = documentIndexes_] {
            self->setDocumentIndexesWithUndo(old.get());
        });
    // The model keeps an array of its own, so later changes to the caller's array do not reach it,
    // though the index objects are shared. Null becomes an empty array.
    documentIndexes_ = indexes ? pf::Array::withVector(indexes->objects()) : pf::Array::create();
    if (controller_)
        controller_->documentIndexesChanged();
}

void VXEditableTextModel::addDocumentIndex(const pf::Ref<pf::Object>& index)
{
    if (!index)
        return;
    // Works on a copy of the list. The undoable setter keeps the old array for its undo step, so
    // that one must stay as it was.
    std::vector<pf::Ref<pf::Object>> indexes = documentIndexes_->objects();
    indexes.push_back(index);
    setDocumentIndexesWithUndo(pf::Array::withVector(std::move(indexes)).get());
}

void VXEditableTextModel::deleteDocumentIndexAtIndex(uint64_t index)
{
    std::vector<pf::Ref<pf::Object>> indexes = documentIndexes_->objects();
    // With two indexes, 0 and 1 are valid and 2 is refused. A refused index is logged and leaves
    // neither a change nor an undo step.
    if (index >= indexes.size()) {
        VXLog_imp(1, "deleteDocumentIndexAtIndex: index %lu beyond %lu document indexes", index, uint64_t(indexes.size()));
        return;
    }
    indexes.erase(indexes.begin() + int64_t(index));
    setDocumentIndexesWithUndo(pf::Array::withVector(std::move(indexes)).get());
}

void VXEditableTextModel::deleteDocumentIndex(const pf::Object* index)
{
    const std::vector<pf::Ref<pf::Object>>& indexes = documentIndexes_->objects();
    // The first equal index is deleted and the search ends, so a duplicate further on stays. A
    // null index matches nothing and ends in the log message.
    for (size_t i = 0; i < indexes.size(); ++i)
        if (index && indexes[i]->isEqual(index)) {
            // The list here is a reference into the array that this call replaces, so the loop
            // must not go on afterwards.
            deleteDocumentIndexAtIndex(i);
            return;
        }
    VXLog_imp(1, "can't find document index %@ in text model", index ? index->description() : QStringLiteral("(null)"));
}

// ---- changes of configuration and style set ----

void VXEditableTextModel::setAutotitleChangeApplier(AutotitleChangeApplier applier)
{
    // Takes effect for all models at once; null brings back the full reflow.
    autotitleChangeApplier.store(applier);
}

void VXEditableTextModel::setAutotitleConfigurationChangesLengthChangeClient(
    const VXAutotitleConfiguration* configuration, const pf::Array* changes,
    VXElementLengthChangeNotificationClient* lengthChangeClient)
{
    inModificationBracket([&] {
        // The model gets a copy, so the caller can go on editing its own configuration. A null
        // configuration stays null.
        pf::Ref<VXAutotitleConfiguration> copy =
            configuration ? pf::dynamicCast<VXAutotitleConfiguration>(configuration->copy()) : nullptr;
        AutotitleChangeApplier applier = autotitleChangeApplier.load();
        // An applier edits the text for just the changes given. Without changes or without an
        // applier the whole text is flowed with its caches cleared, and a message is logged only
        // if there were changes that could not be applied.
        if (changes && changes->count() > 0 && applier) {
            applier(textWrapper_.get(), changes, copy.get(), lengthChangeClient);
        } else {
            if (changes && changes->count() > 0)
                VXLog_imp(1, "setAutotitleConfiguration: no way to apply %lu autotitle changes; the text is flowed afresh",
                          uint64_t(changes->count()));
            flowAllText(true);
        }
        // Set after the text has been dealt with: while the applier runs, the model still answers
        // with the old configuration, and the new one reaches the applier as an argument.
        _setAutotitleConfigurationWithUndo(copy);
    });
}

int32_t VXEditableTextModel::styleMatchingModeForMethodSameSet(int32_t matchingMethod, bool sameSet)
{
    // For methods 0 to 2 the mode is twice the method plus 2, and one more when the set is a
    // different one: method 2 gives 6 for the same set and 7 for another. Any other method gives
    // 2, whichever set it is.
    switch (matchingMethod) {
    case 0:
        return sameSet ? 2 : 3;
    case 1:
        return sameSet ? 4 : 5;
    case 2:
        return sameSet ? 6 : 7;
    default:
        return 2;
    }
}

// A trial reading that leaves the model as it is: the configuration goes through the archive under
// a temporary environment and comes back matched to the given set.
pf::Ref<VXAutotitleConfiguration> VXEditableTextModel::autotitleConfigurationMatchedToStyleSet(
    const pf::Ref<VXStyleSet>& styleSet, int32_t matchingMethod) const
{
    if (!styleSet || !autotitleConfiguration_)
        return nullptr;
    const int32_t mode = styleMatchingModeForMethodSameSet(matchingMethod, styleSet.get() == this->styleSet());
    const pf::Ref<VXDocumentStyleEnvironment> environment = VXDocumentStyleEnvironment::initWithStyleSet(styleSet.get());
    auto content = pf::MutableDictionary::create();
    content->setObjectForKey(autotitleConfiguration_, kStyleSetSwitchConfiguration);
    const pf::Ref<pf::Object> read = readBackUnderStyleSet(
        content.get(),
        VXXMLDictionaryBuilder::builderWithElementBuilders({{kStyleSetSwitchConfiguration, VXAutotitleConfiguration::xmlBuilder()}}),
        environment.get(), mode, nullptr, nullptr);
    auto* readContent = pf::as<pf::Dictionary>(read);
    // Null also when the reading failed. No error is passed out, so the caller cannot tell the
    // reason.
    return pf::Ref<VXAutotitleConfiguration>(
        readContent ? pf::as<VXAutotitleConfiguration>(readContent->objectForKey(kStyleSetSwitchConfiguration)) : nullptr);
}

bool VXEditableTextModel::setStyleSetMatchingMethodBindingDirectionAutotitleChangesChangeAuthorsListLengthChangeClient(
    const pf::Ref<VXStyleSet>& newSet, int32_t matchingMethod, VXParagraphDirection* bindingDirection,
    const pf::Array* autotitleChanges, VXChangeAuthorList* changeAuthorsList,
    VXElementLengthChangeNotificationClient* lengthChangeClient, pf::Ref<pf::Error>* outError)
{
    // Here the error argument is left untouched, so a false result does not always come with a
    // reason.
    if (!newSet)
        return false;
    // Decided by identity, and before the new environment is installed: afterwards styleSet()
    // would return the new set and the two would always be the same.
    const int32_t mode = styleMatchingModeForMethodSameSet(matchingMethod, newSet.get() == styleSet());
    const pf::Ref<VXDocumentStyleEnvironment> environment = VXDocumentStyleEnvironment::initWithStyleSet(newSet.get());

    // What is carried over; a text that is only its end starts afresh.
    pf::Ref<pf::AttributedString> text(textWrapper_->attributedString());
    pf::Ref<pf::Array> streams(noteStreamContainer_->streams());
    pf::Ref<VXAutotitleConfiguration> configuration = autotitleConfiguration_;
    pf::Ref<VXBibliographySetup> bibliography = bibliographySetup_;
    if (textWrapper_->length() == 1) {
        // The binding direction matters in this case alone; a text with content keeps the
        // directions of its own paragraphs.
        text = editableModelEmptyText(newSet.get(),
                                      bindingDirection ? bindingDirection : VXParagraphDirection::leftToRight(),
                                      editableModelNewTextLanguage(newSet.get()).get());
        auto fresh = pf::MutableArray::create();
        // The old streams are dropped in favour of one stream for each note style of the new set.
        // A set without note styles leaves the list empty.
        if (VXStyleSetStyleArray* noteStyles = newSet->noteStylesArray())
            for (uint64_t i = 0; i < noteStyles->count(); ++i)
                if (auto* noteStyle = dynamic_cast<VXNoteStyle*>(noteStyles->styleAtIndex(i)))
                    fresh->addObject(VXNoteStream::initWithNoteStyle(noteStyle));
        streams = fresh;
        if (configuration) {
            // Changed on a copy, because the model's own configuration must stay intact for a
            // failed reading and for undo.
            configuration = pf::dynamicCast<VXAutotitleConfiguration>(configuration->copy());
            configuration->setAutotitleStyle(editableModelDefaultAutotitleStyle(newSet.get()).get());
        }
        bibliography = VXBibliographySetup::setupWithStyleSet(newSet.get());
    }

    // The names used as keys here are also the names under which the builders below are
    // registered, so a part added on one side needs its counterpart on the other.
    auto content = pf::MutableDictionary::create();
    content->setObjectForKey(VXAttributedStringEncodingWrapper::wrapperWithStringEncodingFlags(text, kDocumentTextEncodingFlags),
                             kStyleSetSwitchText);
    if (configuration)
        content->setObjectForKey(configuration, kStyleSetSwitchConfiguration);
    // The list of streams is always written, if need be as an empty array, while a missing
    // configuration or bibliography is left out.
    content->setObjectForKey(streams ? streams : pf::Array::create(), kStyleSetSwitchNoteStreams);
    content->setObjectForKey(soup_, kStyleSetSwitchSoup);
    if (bibliography)
        content->setObjectForKey(bibliography, kStyleSetSwitchBibliography);

    const VXDocumentFormat& format = VXDocumentFormat::shared();
    const pf::Ref<pf::Object> read = readBackUnderStyleSet(
        content.get(),
        VXXMLDictionaryBuilder::builderWithElementBuilders(
            {{kStyleSetSwitchText, format.textDecoderWithFlags(kDocumentTextDecodingFlags)},
             {kStyleSetSwitchConfiguration, VXAutotitleConfiguration::xmlBuilder()},
             {kStyleSetSwitchNoteStreams, VXXMLNSArrayBuilder::builderWithElementBuilder(VXNoteStream::xmlBuilder())},
             {kStyleSetSwitchSoup, VXSoup::xmlBuilder()},
             {kStyleSetSwitchBibliography, VXBibliographySetup::xmlBuilder()}}),
        environment.get(), mode, changeAuthorsList, outError);
    auto* readContent = pf::as<pf::Dictionary>(read);
    auto* readText = readContent ? pf::as<pf::AttributedString>(readContent->objectForKey(kStyleSetSwitchText)) : nullptr;
    // The text is the one part that has to come back. Up to here nothing in the model has changed,
    // so returning now leaves the document as it was.
    if (!readText) {
        VXLog_imp(1, "setStyleSet: the document's content could not be read back under the new style set; nothing changed");
        return false;
    }
    // These pointers belong to the dictionary held by read, which lives until the end of the
    // function. A part that is missing or of another type is null.
    auto* readStreams = pf::as<pf::Array>(readContent->objectForKey(kStyleSetSwitchNoteStreams));
    auto* readConfiguration = pf::as<VXAutotitleConfiguration>(readContent->objectForKey(kStyleSetSwitchConfiguration));
    pf::Ref<VXBibliographySetup> readBibliography(
        pf::as<VXBibliographySetup>(readContent->objectForKey(kStyleSetSwitchBibliography)));
    auto* readSoup = pf::as<VXSoup>(readContent->objectForKey(kStyleSetSwitchSoup));

    // The changes were figured out on a reading of their own: their autotitles
    // take the streams (and the styles these refer to) of this reading.
    auto changes = pf::MutableArray::create();
    // A null list gives no changes, and entries of another type are skipped.
    for (uint64_t i = 0; autotitleChanges && i < autotitleChanges->count(); ++i)
        if (auto* change = pf::as<VXAutotitleStreamChangeDescription>(autotitleChanges->objectAtIndex(i)))
            changes->addObject(change->changeIntoStreamOfConfiguration(readConfiguration));

    // All steps share one bracket, so the nested brackets of the setters lead to a single reflow,
    // asked for once everything fits together.
    inModificationBracket([&] {
        // Goes in before the text, so that callbacks caused by the new text find the new style set
        // in the model.
        _setStyleEnvironment(environment);
        textWrapper_->setStringWithUndo(readText);
        // Has to follow the text, since the changes are applied to what the wrapper holds at this
        // moment.
        setAutotitleConfigurationChangesLengthChangeClient(readConfiguration, changes.get(), lengthChangeClient);
        noteStreamContainer_->setStreamsWithUndo(readStreams ? readStreams : pf::Array::create().get());
        setBibliographySetup(readBibliography);
        // The content is taken over into the existing soup object, which therefore stays valid for
        // others that refer to it, such as the story.
        if (readSoup)
            soup_->applySoup(readSoup);
    });
    return true;
}

// ---- others ----

bool VXEditableTextModel::hasAnnotations() const
{
    bool found = false;
    const pf::MutableAttributedString* text = textWrapper_->attributedString();
    // Runs without the attribute are visited with a null value, so the value has to be checked.
    // The first real one ends the walk.
    text->enumerateAttributeInRangeOptionsUsingBlock(
        kAnnotationsKey, pf::Range{0, text->length()}, 0, [&](pf::Object* value, pf::Range, bool* stop) {
            if (value) {
                found = true;
                *stop = true;
            }
        });
    return found;
}

void VXEditableTextModel::convertTo29PageModelPrintingOrientation(const VXPost29MarginsAndOrientationSource* pageModel,
                                                                  int32_t orientation)
{
    if (!pageModel)
        return;
    pf::Ref<VXPageMarginsAndOrientation> margins = pageModel->producePost29MarginsAndOrientation();
    if (!margins)
        return;
    // Only 1 turns the margins to landscape; with any other value they stay as the page model
    // produced them.
    if (orientation == 1)
        margins = margins->marginsAndOrierntationBySettingLandscapeOrientation(true);
    // Replaces the attribute over the whole text. It is written to text_ directly and not through
    // the wrapper, so this code registers no undo step and records no damage.
    text_->addAttributeValueRange(kMarginsAndOrientationOverride, margins, pf::Range{0, text_->length()});
}

// ---- clients ----

void VXEditableTextModel::vxStringClientStringChangedDemage(VXString*, VXTextModelDemage demage)
{
    // Opens a bracket of its own: an edit outside any other bracket asks for its reflow at once,
    // and one inside a larger bracket waits for the end of that.
    inModificationBracket([&] { textDemage_->addDemage(demage); });
}

void VXEditableTextModel::vxStringClientDidChangeUnderlyingString(VXString*)
{
    // Passes on the news without recording damage, which arrives through the callback above.
    if (controller_)
        controller_->underlyingDocumentTextChanged();
}

void VXEditableTextModel::noteStreamContainerChanged(VXNoteStreamContainer*)
{
    if (controller_)
        controller_->noteStreamContainerChanged();
}

void VXEditableTextModel::noteStreamContainerStreamChanged(VXNoteStreamContainer*, VXNoteStream*)
{
    // A change to a stream can show at any of its notes, so the whole text is flowed again with
    // its caches cleared.
    flowAllText(true);
}

void VXEditableTextModel::noteStreamContainerNoteChanged(VXNoteStreamContainer*, VXNote* note, VXNoteChange change)
{
    // The text of a note set where its range ends changes the pages from
    // there on; its reference's line stays as it was.
    const pf::Ref<VXNoteStream> stream = note && change == VXNoteChange::text ? note->stream() : nullptr;
    // The stream is null for a null note and for a change other than of the text, and both go the
    // ordinary way below. The second argument tells the wrapper whether the stream puts a break at
    // the end of the range.
    if (stream && stream->setsNotesAtAnEnd())
        textWrapper_->noteSetAtTheEndOfItsRangeChanged(note, stream->breaksEndingTheRangeOfItsNotes());
    else
        textWrapper_->noteChanged(note);
}
