#pragma once
// The live text model of an open document. It wraps the main text in a
// VXString, owns the style environment, gathers the damage of every change
// for layout, registers undo for its own setters and tells its controller
// (the document model) what changed. Every change runs inside one
// modification bracket, so a reflow is asked for once per outermost change.

#include "structures/notes/VXNoteStreamContainerOwner.h"
#include "structures/textmodel/VXTextModel.h"
#include "structures/textmodel/VXTextModelController.h"

#include "text/editing/VXString.h"
#include "text/editing/VXTextDemage.h"

class VXAutotitleConfiguration;
class VXBibliographySetup;
class VXChangeAuthorList;
class VXDocumentStyleEnvironment;
class VXNoteStreamContainer;
class VXPageMarginsAndOrientation;
class VXParagraphDirection;
class VXSoup;
class VXStory;
class VXStyleSet;
class VXSpellChecker;
class VXStreamChangeSession;
class VXElementLengthChangeNotificationClient;
class VXUndoManager;

namespace pf {
class Error;
}

// The document setup of an older page model, as far as its margins and
// orientation go; the older-format conversion supplies it.
class VXPost29MarginsAndOrientationSource {
public:
    virtual ~VXPost29MarginsAndOrientationSource() = default;
    virtual pf::Ref<VXPageMarginsAndOrientation> producePost29MarginsAndOrientation() const = 0;
};

class VXEditableTextModel : public VXTextModel, public VXStringClient, public VXNoteStreamContainerOwner {
public:
    // The footnote stream's height limit in a new container.
    static constexpr double kDefaultNoteHeightLimit = 100;

    VXEditableTextModel(const pf::AttributedString* text, pf::Ref<VXNoteStreamContainer> noteStreamContainer,
                        pf::Ref<VXAutotitleConfiguration> autotitleConfiguration,
                        pf::Ref<VXDocumentStyleEnvironment> styleEnvironment,
                        pf::Ref<VXBibliographySetup> bibliographySetup, pf::Ref<VXSoup> soup,
                        const pf::Array* documentIndexes, pf::Ref<VXStory> story, uint64_t encodedVersion);
    ~VXEditableTextModel() override;

    // One stream named "Footnote" (localized) with the shortcut "N", a height
    // limit of 100, notes marked neither on screen nor in print, no owner.
    static pf::Ref<VXNoteStreamContainer> defaultStreamContainerStyleSet(VXUndoManager* undoManager,
                                                                        const VXStyleSet* styleSet);

    // Missing parts are made: the style environment from the global edit
    // delegate's default style set, a bibliography setup, the default note
    // streams, an autotitle configuration, a soup and a story.
    static pf::Ref<VXEditableTextModel>
    initWithTextNoteStreamContainerAutotitleConfigurationStyleEnvironmentBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
        const pf::AttributedString* text, pf::Ref<VXNoteStreamContainer> noteStreamContainer,
        pf::Ref<VXAutotitleConfiguration> autotitleConfiguration, pf::Ref<VXDocumentStyleEnvironment> styleEnvironment,
        pf::Ref<VXBibliographySetup> bibliographySetup, pf::Ref<VXSoup> soup, const pf::Array* documentIndexes,
        pf::Ref<VXStory> story, uint64_t encodedVersion);
    // A document style environment of the style set (none: the global
    // default), and a bibliography setup from the set when none is given.
    static pf::Ref<VXEditableTextModel>
    initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
        const pf::AttributedString* text, pf::Ref<VXNoteStreamContainer> noteStreamContainer,
        pf::Ref<VXAutotitleConfiguration> autotitleConfiguration, VXStyleSet* styleSet,
        pf::Ref<VXBibliographySetup> bibliographySetup, pf::Ref<VXSoup> soup, const pf::Array* documentIndexes,
        pf::Ref<VXStory> story, uint64_t encodedVersion);
    // Every field of a stored model, with its older page models.
    static pf::Ref<VXEditableTextModel> initWithTextModel(const VXTextModel* model);

    // Neither is owned. The undo manager goes to the text wrapper, the note
    // stream container (with the model as its owner) and the soup.
    void setControllerUndoManager(VXTextModelController* controller, VXUndoManager* undoManager);
    VXTextModelController* controller() const { return controller_; }
    VXUndoManager* undoManager() const { return undoManager_; }
    VXDocumentStyleEnvironment* styleEnvironment() const { return styleEnvironment_.get(); }
    // Plain: no undo, nobody told.
    void setStyleEnvironment(pf::Ref<VXDocumentStyleEnvironment> environment);
    VXStyleSet* styleSet() const override;
    VXString* textWrapper() const { return textWrapper_.get(); }
    int64_t modificationNestingLevel() const { return modificationNestingLevel_; }

    // ---- the modification bracket ----
    void startModification();
    // An end without a start is logged ("Ilegal modification nesting") and
    // leaves the level at 0, so the next bracket still asks for a reflow.
    void endModification();

    // ---- damage ----
    // The damage gathered since last asked (a zero record when none), cleared.
    VXTextModelDemage getDemageAndClear();
    bool hasDemage() const;
    void refreshRenderingInRange(VXTextModelDemage demage);
    // With `clearRenderingCaches` the wrapper drops what it rendered and
    // refreshes the whole text; without, the whole text is damaged.
    void flowAllText(bool clearRenderingCaches);
    // A change of the empty range at 0.
    void reflowAllText();
    // The notes' layout caches flushed and the whole text damaged.
    void adaptToNewPageSize();
    // Styles changed: the environment drops what it derived from them, the
    // text loses the overrides that now repeat their style, and all of it is
    // laid out afresh. With `inUndoStep` the styles changed in the step of
    // undo being recorded, and that step puts the text's overrides back as
    // well, so that undo returns the text exactly as it was.
    void stylesChangedRendering(bool inUndoStep = false);
    // The notes' caches flushed, redundant overrides removed, everything
    // laid out afresh.
    void refreshDocumentRendering();
    // Tells every note of the main text to flush its layout caches.
    void clearNotesCache();

    // ---- spelling (display state: no undo) ----
    // Marks the misspelled words of the whole document (notes, floating text
    // boxes, tables and inline texts included) and damages the whole text.
    void checkSpellingInEntireDocument(VXSpellChecker* checker);
    // Removes every spelling mark, nested texts included.
    void removeSpellingMarks();

    // ---- notes ----
    // Whether some note of the main text belongs to one of the streams (by
    // identity).
    bool hasNotesOfStreams(const pf::Array* streams) const;
    // The session's streams, in its order, become the container's: each
    // document stream takes its edited copy's name, shortcut, attributes and
    // starting index; streams the session left out leave the container.
    void applyStreamChangesFromSession(const VXStreamChangeSession* session);

    // ---- undoable setters ----
    void _setAutotitleConfigurationWithUndo(const pf::Ref<VXAutotitleConfiguration>& configuration);
    void setBibliographySetup(const pf::Ref<VXBibliographySetup>& setup);
    void _setStyleEnvironment(const pf::Ref<VXDocumentStyleEnvironment>& environment);
    void _setStyleSet(const pf::Ref<VXStyleSet>& styleSet);
    void setDocumentIndexesWithUndo(const pf::Array* indexes);
    void addDocumentIndex(const pf::Ref<pf::Object>& index);
    void deleteDocumentIndexAtIndex(uint64_t index);
    // An index not in the list is logged and nothing changes.
    void deleteDocumentIndex(const pf::Object* index);

    // ---- changes of configuration and style set ----
    // How a description of autotitle stream changes is applied to the text
    // (its autotitles re-rendered, their lengths reported to the client);
    // answers whether the text changed. The text-part maintenance installs it.
    using AutotitleChangeApplier = bool (*)(VXString* text, const pf::Array* changes,
                                            VXAutotitleConfiguration* configuration,
                                            VXElementLengthChangeNotificationClient* lengthChangeClient);
    static void setAutotitleChangeApplier(AutotitleChangeApplier applier);
    // In one bracket: a copy of the configuration becomes the model's (with
    // undo); the changes are applied to the text, or without changes the
    // whole text is flowed afresh.
    void setAutotitleConfigurationChangesLengthChangeClient(const VXAutotitleConfiguration* configuration,
                                                           const pf::Array* changes,
                                                           VXElementLengthChangeNotificationClient* lengthChangeClient);
    // The style-matching mode of a matching method (0, 1, 2) for a set that
    // is or is not the current one.
    static int32_t styleMatchingModeForMethodSameSet(int32_t matchingMethod, bool sameSet);
    // The autotitle configuration as a switch to the set would read it back:
    // every style it refers to matched to the set by the method. None
    // without a configuration, or when it cannot be read back.
    pf::Ref<VXAutotitleConfiguration> autotitleConfigurationMatchedToStyleSet(const pf::Ref<VXStyleSet>& styleSet,
                                                                             int32_t matchingMethod) const;
    // Writes the whole content (main text, note streams, autotitle
    // configuration, bibliography setup, soup) into an archive in memory and
    // reads it back under the new set, so that every style reference is
    // matched to it by the method; then installs what was read, undoably,
    // the autotitles following the changes (whose destination streams are
    // taken again from the configuration read back). A
    // text that is only its end is started afresh in the new set, with the
    // binding direction. Answers false (and changes nothing) when the
    // content cannot be read back, with the reason.
    bool setStyleSetMatchingMethodBindingDirectionAutotitleChangesChangeAuthorsListLengthChangeClient(
        const pf::Ref<VXStyleSet>& styleSet, int32_t matchingMethod, VXParagraphDirection* bindingDirection,
        const pf::Array* autotitleChanges, VXChangeAuthorList* changeAuthorsList,
        VXElementLengthChangeNotificationClient* lengthChangeClient, pf::Ref<pf::Error>* outError = nullptr);

    // ---- others ----
    bool hasAnnotations() const;
    // The page model's margins and orientation (turned to landscape for
    // orientation 1) as the margins override over the whole main text.
    void convertTo29PageModelPrintingOrientation(const VXPost29MarginsAndOrientationSource* pageModel,
                                                 int32_t orientation);

    // ---- VXStringClient ----
    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;
    void vxStringClientDidChangeUnderlyingString(VXString* string) override;

    // ---- VXNoteStreamContainerOwner ----
    void noteStreamContainerChanged(VXNoteStreamContainer* container) override;
    void noteStreamContainerStreamChanged(VXNoteStreamContainer* container, VXNoteStream* stream) override;
    void noteStreamContainerNoteChanged(VXNoteStreamContainer* container, VXNote* note, VXNoteChange change) override;

    const char* className() const override { return "VXEditableTextModel"; }

protected:
    // Runs `change` inside one modification bracket, also when it throws.
    template <class F> void inModificationBracket(F&& change)
    {
        startModification();
        struct End {
            VXEditableTextModel* model;
            ~End() { model->endModification(); }
        } end{this};
        change();
    }
    VXPlatformUndoManager* undoTarget() const;
    void damageWholeText();
    // In one bracket of the wrapper: the text's rendering caches cleared (and
    // with `removeRedundantOverrides` its overrides that repeat their style
    // removed), and the whole text changed.
    void cleanupWrapperRemovingRedundantOverrides(bool removeRedundantOverrides);

    pf::Ref<VXDocumentStyleEnvironment> styleEnvironment_;
    pf::Ref<VXString> textWrapper_;
    VXTextModelController* controller_ = nullptr;   // not owned
    VXUndoManager* undoManager_ = nullptr;           // not owned
    pf::Ref<VXTextDemage> textDemage_;
    int64_t modificationNestingLevel_ = 0;
};
