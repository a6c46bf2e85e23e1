// The document dictionary: everything a document keeps, as one keyed
// dictionary that the package stores as main.xml's root, and loading it back
// into a model that the owner has just made.

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"

#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXDocumentExportSettings.h"
#include "document/flow/VXPageMap.h"
#include "document/model/VXTrackChangesModeNames.h"

#include "document/settings/VXAspectConfiguration.h"
#include "document/format/VXEncodableKeyValueArray.h"
#include "document/format/VXSelectionSentinels.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "document/settings/VXViewOptions.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStreamChanges.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "text/locations/VXDocumentTextRange.h"
#include "foundation/xml/VXPrintSettings.h"
#include "structure-operations/spelling/VXSpellChecker.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "foundation/xml/VXXMLScalarText.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/textmodel/VXTextModel.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {

// Stored values are read by what they answer: a number, a boolean value, or
// the text of a string (older writers and hand edits differ in kind).
bool documentDictionaryBool(const pf::Dictionary* dictionary, const QString& key, bool missing)
{
    // A null dictionary reads like one without the key, so callers may pass on a missing
    // sub-dictionary unchecked. The fallback answers for an absent entry only; an entry that is
    // there is always converted.
    const pf::Object* value = dictionary ? dictionary->objectForKey(key) : nullptr;
    if (!value)
        return missing;
    // Enum objects are asked first, as they carry their own value: 0 is false, anything else true.
    // Other kinds go to the XML scalar conversion.
    if (auto* flag = dynamic_cast<const VXEnum*>(value))
        return flag->value() != 0;
    return VXXMLObjectBoolValue(value);
}

int32_t documentDictionaryInt(const pf::Dictionary* dictionary, const QString& key, int32_t missing)
{
    const pf::Object* value = dictionary ? dictionary->objectForKey(key) : nullptr;
    if (!value)
        return missing;
    // The same order as for truth values: an enum object gives its number directly, and only other
    // kinds are read as a scalar.
    if (auto* enumerated = dynamic_cast<const VXEnum*>(value))
        return enumerated->value();
    return VXXMLObjectIntValue(value);
}

// Strings only: any other kind of value counts as missing.
bool documentDictionaryString(const pf::Dictionary* dictionary, const QString& key, QString* out)
{
    // The target is written only when a string is found. Callers therefore set their default
    // beforehand, and may ignore the result if that default is enough.
    auto* value = dictionary ? dynamic_cast<const pf::String*>(dictionary->objectForKey(key)) : nullptr;
    if (value)
        *out = value->value();
    return value != nullptr;
}

template <class T> T* documentDictionaryObject(const pf::Dictionary* dictionary, const QString& key)
{
    // Null stands both for no dictionary and for no usable entry, and callers treat the two alike
    // by keeping their default.
    return dictionary ? pf::as<T>(dictionary->objectForKey(key)) : nullptr;
}

// Texts are written as "" when there is none.
pf::Ref<pf::Object> documentText(const QString& text) { return pf::str(text.isNull() ? QStringLiteral("") : text); }

// The document stores truth values in two forms, plain numbers and VXBool objects. Which form a
// key takes is part of the stored format, so keep to the helper already used for that key.
pf::Ref<pf::Object> documentFlag(bool on) { return pf::Number::withBool(on); }
pf::Ref<pf::Object> documentVXBool(bool on) { return pf::Ref<pf::Object>(VXBool::boolWithValue(on ? 1 : 0)); }

// What an older text model's page model conversion needs of the setup.
class DocumentSetupMarginsSource : public VXPost29MarginsAndOrientationSource {
public:
    // The setup is held by plain pointer and not kept alive. The loader makes this object on the
    // stack right before the conversion, while its own documentSetup_ holds the setup.
    explicit DocumentSetupMarginsSource(const VXTarsinDocumentSetup* setup) : setup_(setup) {}
    pf::Ref<VXPageMarginsAndOrientation> producePost29MarginsAndOrientation() const override
    {
        return setup_->producePost29MarginsAndOrientation();
    }

private:
    const VXTarsinDocumentSetup* setup_;
};

// The orientation stored in print settings: 1 landscape, 0 portrait or none.
int32_t documentPrintOrientation(const pf::Object* printInfo)
{
    // Missing settings, settings without attributes and a missing key for the orientation are not
    // errors. The first two give portrait here.
    auto* settings = pf::as<VXPrintSettings>(printInfo);
    if (!settings || !settings->attributes())
        return 0;
    return VXXMLObjectIntValue(settings->attributes()->objectForKey(QStringLiteral("NSOrientation")));
}

// The stored selections move with the lengths that the loaded autotitles
// change: each of them is told, as a list of clients is.
class StoredSelectionsLengthClient : public VXElementLengthChangeNotificationClient {
public:
    // The array may be null, as it is for a document that stored no selections; length changes are
    // then simply dropped.
    explicit StoredSelectionsLengthClient(pf::Array* selections) : selections_(selections) {}
    void elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range, int64_t delta) override
    {
        if (selections_)
            VXTellLengthChangeClient(selections_, range, delta);
    }

private:
    pf::Array* selections_;
};

} // namespace

pf::Ref<pf::MutableDictionary> VXTarsinDocumentModel::documentDictionaryClearTemplateInfo(const pf::Dictionary* supplement,
                                                                                         bool clearTemplateInfo)
{
    // Many entries are left out when they hold nothing, and the load methods supply the default
    // for a missing key. An entry that is written conditionally here must have a loader default
    // equal to the state in which it is skipped.
    auto dictionary = pf::MutableDictionary::create();
    auto set = [](pf::MutableDictionary* d, const QString& key, const pf::Ref<pf::Object>& value) {
        d->setObjectForKey(value, key);
    };

    set(dictionary.get(), kDocumentTextModelKey, textModel_);
    set(dictionary.get(), kDocumentSetupKey, documentSetup_);
    if (clearTemplateInfo) {
        // The template details are cleared on a copy. Clearing them on documentInfo_ would take
        // them from the open document as well, merely because it was saved.
        auto info = pf::dynamicCast<VXTarsinDocumentInfo>(documentInfo_->copy());
        info->clearTemplateInfo();
        set(dictionary.get(), kDocumentInfoKey, info);
    } else {
        set(dictionary.get(), kDocumentInfoKey, documentInfo_);
    }
    if (epubSetup_)
        set(dictionary.get(), kDocumentEPUBSetupKey, epubSetup_);
    if (storedPrintInfo_)
        set(dictionary.get(), kDocumentPrintInfoKey, storedPrintInfo_);
    // A null name writes no key, and loading then ends with a null name again. An empty name that
    // is not null is written, so the difference between the two is kept.
    if (!bib_formatName_.isNull())
        set(dictionary.get(), kDocumentBibliographyFormatIdentifierKey, pf::str(bib_formatName_));
    set(dictionary.get(), kDocumentLiveBibliographyOnKey, documentVXBool(bib_liveBibliographyOn_));
    // Only the switched-on state is written. Loading takes a missing key as false, so the two
    // agree.
    if (citationsKeptTemporary_)
        set(dictionary.get(), kDocumentCitationsKeptTemporaryKey, documentVXBool(true));
    set(dictionary.get(), kDocumentBibliographyShouldGenerateKey, documentFlag(bib_shouldGenerteBibliography_));
    set(dictionary.get(), kDocumentBibliographyMultibibOnKey, documentFlag(bib_multibibOn_));
    set(dictionary.get(), kDocumentBibliographyMultibibContinuousKey, documentFlag(bib_multibibContinuous_));
    set(dictionary.get(), kDocumentBibliographyMultibibAddMasterBibKey, documentFlag(bib_multibibAddMasterBib_));
    set(dictionary.get(), kDocumentBibliographyFormatIsNumberedKey, documentFlag(bib_formatIsNumbered_));

    // The outline entry is written in full even when nothing was set: an empty dictionary stands
    // in for the state, and empty strings for unset names.
    auto outline = pf::MutableDictionary::create();
    set(outline.get(), kOutlineStateKey,
        storedOutlineStateDictionary_ ? pf::Ref<pf::Object>(storedOutlineStateDictionary_)
                                      : pf::Ref<pf::Object>(pf::Dictionary::create()));
    set(outline.get(), kOutlineOpenKey, documentFlag(outlineViewOpen_));
    set(outline.get(), kOutlineViewWidthKey, pf::Number::withLongLong(outlineViewWidth_));
    set(outline.get(), kOutlineAuxiliaryPaneNameKey, documentText(auxPaneName_));
    set(outline.get(), kOutlineSelectedIndexIDKey, documentText(selectedDocumentIndexID_));
    set(outline.get(), kOutlineStoryPaneSubpaneKey, documentText(selectedStorySubpane_));
    set(dictionary.get(), kDocumentOutlineSettingsKey, outline);

    // The pane settings are stored twice, as the full list of configurations and as the first
    // pane's zoom and spread on their own. loadViewOptions turns to the single values only when
    // the list is missing.
    auto view = pf::MutableDictionary::create();
    set(view.get(), kViewNormalViewOptionsKey, dictionaryWithWindowViewOptions(normalWindowViewOptions_));
    set(view.get(), kViewFullscreenViewOptionsKey, dictionaryWithWindowViewOptions(fullscreenWindowViewOptions_));
    set(view.get(), kViewWantsFullScreenKey, documentVXBool(wantsFullScreen_));
    set(view.get(), kViewShowOptionsKey, dictionaryWithDocumentViewOptions(documentViewOptions_));
    set(view.get(), kViewCompactViewModeKey, documentVXBool(compactViewMode_));
    // Readers from before panes had configurations of their own take the
    // first pane's.
    if (auto* first = aspectConfigurations_->count() ? pf::as<VXAspectConfiguration>(aspectConfigurations_->objectAtIndex(0))
                                                     : nullptr) {
        set(view.get(), kViewZoomKey, first->zoomValue());
        set(view.get(), kViewZoomModeKey, pf::Ref<pf::Object>(first->zoomMode()));
        set(view.get(), kViewSpreadModeKey, pf::Ref<pf::Object>(first->spreadMode()));
    }
    set(view.get(), kViewTrackChangesStripVisibleKey, documentVXBool(trackChangesMode_ != kTrackChangesOff));
    set(view.get(), kViewWindowPositionKey, documentText(storedWindowFrameString_));
    set(view.get(), kViewAspectConfigurationsKey, aspectConfigurations_->copy());
    set(view.get(), kViewPreferVerticalSplitKey, documentVXBool(preferVerticalSplit_));
    set(view.get(), kViewCurrentAspectKey, pf::Number::withInt(currentAspectIndex_));
    set(dictionary.get(), kDocumentViewOptionsKey, view);

    auto misc = pf::MutableDictionary::create();
    // Each key is tied here to the present value of its flag. loadMiscSettings has the matching
    // table with pointers to the fields, and VXDocumentExportSettingsFromDictionary one for the
    // export choices, so a new flag needs its row in those too.
    const std::pair<const QString&, bool> miscFlags[] = {
        {kMiscAutotitleSheetRTLKey, autotitleSheetRTL_},
        {kMiscPrintMarkingsKey, printPrintMarkers_},
        {kMiscPDFExportOutlineKey, pdfExportOutline_},
        {kMiscPDFIncludeBookmarksInOutlineKey, pdfIncludeBookmakrsInOutline_},
        {kMiscPDFSeparateTagFlowsKey, pdfSeparateTagFlows_},
        {kMiscPDFExportAnnotationsKey, pdfExportAnnotations_},
        {kMiscRTFExportMarkingsKey, rtfExportMarkings_},
        {kMiscRTFExportLanguagesKey, rtfExportLanguages_},
        {kMiscDOCXExportMarkingsKey, docxExportMarkings_},
        {kMiscDOCXExportLanguagesKey, docxExportLanguages_},
        {kMiscOPMLExportContentKey, opmlExportContent_},
    };
    for (const auto& [key, on] : miscFlags)
        set(misc.get(), key, documentFlag(on));
    set(misc.get(), kMiscDefaultTableOptionsKey,
        defaultTableOptions_ ? pf::Ref<pf::Object>(defaultTableOptions_) : pf::Ref<pf::Object>(pf::Dictionary::create()));
    set(dictionary.get(), kDocumentMiscSettingsKey, misc);

    set(dictionary.get(), kDocumentAuthorsListKey, changeAuthorsList_->authorsList()->copy());

    // The display mode is kept whenever it is not the default, tracking or
    // not: the text holds the changes it hides packed away. Without
    // tracking the entry names no mode.
    const bool displayKept = trackChangesDisplayMode_ && trackChangesDisplayMode_->value() != 1;
    // With tracking off and display value 1, or no display mode, no entry is written. With
    // tracking off and display value 2 the entry holds the display mode but no mode name. With
    // tracking on, the name is written whatever the display mode is.
    if (trackChangesMode_ != kTrackChangesOff || displayKept) {
        auto tracking = pf::MutableDictionary::create();
        // Leaving the name out is what tells the loader that tracking is off:
        // loadTrackChangesState starts from off and changes it only if it finds a name.
        if (trackChangesMode_ != kTrackChangesOff)
            set(tracking.get(), kTrackChangesModeKey, pf::str(stringWithTrackChangesMode(trackChangesMode_)));
        // The authors also stand under their own top-level key, and that is the list
        // loadChangeAuthors reads. This second copy is left out when there are no authors.
        if (changeAuthorsList_->authorsList()->count())
            set(tracking.get(), kTrackChangesAuthorsKey, changeAuthorsList_->authorsList()->copy());
        if (trackChangesDisplayMode_)
            set(tracking.get(), kTrackChangesDisplayModeKey, trackChangesDisplayMode_);
        set(dictionary.get(), kDocumentTrackChangesKey, tracking);
    }

    set(dictionary.get(), kDocumentAnnotationsPaneVisibleKey, documentFlag(annotationsPaneVisible_));

    // The ignored words belong to the owner's spell checker and not to the model, so a model
    // without an owner, or an owner without a checker, writes none. An empty list writes no key
    // either.
    if (VXSpellChecker* checker = owner_ ? owner_->spellCheckerForDocumentModel(this) : nullptr) {
        if (!checker->ignoredWordsList().isEmpty()) {
            auto words = pf::MutableArray::create();
            for (const QString& word : checker->ignoredWordsList())
                words->addObject(pf::str(word));
            set(dictionary.get(), kDocumentIgnoredWordsKey, words);
        }
    }

    // The associations are stored as an array of keys and values instead of a dictionary. The
    // loader turns it back with dictionaryWithEncodableKeyValueArray, so the two conversions have
    // to stay a pair.
    if (stringToIndexRecordAssociationDictionary_ && stringToIndexRecordAssociationDictionary_->count())
        set(dictionary.get(), kDocumentIndexRecordAssociationKey,
            encodableKeyValueArray(stringToIndexRecordAssociationDictionary_.get()));

    // The supplement goes in last, when the model's own entries are in place. A null supplement
    // adds nothing.
    if (supplement)
        dictionary->addEntriesFromDictionary(supplement);
    return dictionary;
}

namespace {

// Takes the selection marks out of the main text when the archiving ends,
// whether it returns or raises.
class SelectionMarksInText {
public:
    // The marks must already be in the text when this object is made: the constructor only takes
    // note of them, and the destructor does the removal.
    SelectionMarksInText(pf::MutableAttributedString* text, pf::Ref<pf::Array> marks)
        : text_(text), marks_(std::move(marks))
    {
    }
    ~SelectionMarksInText()
    {
        // Null marks mean that none were inserted, and the text is then left alone.
        if (marks_)
            removeSelectionSentinelsInLocations(text_, marks_.get());
    }
    // Copying is ruled out because two objects with the same marks would each take them out, the
    // second time at locations that no longer hold any.
    SelectionMarksInText(const SelectionMarksInText&) = delete;
    SelectionMarksInText& operator=(const SelectionMarksInText&) = delete;

private:
    // The text is only borrowed and must outlive this object, while the list of marks is held by
    // it until the removal.
    pf::MutableAttributedString* text_;
    pf::Ref<pf::Array> marks_;
};

} // namespace

pf::Ref<pf::FileWrapper> VXTarsinDocumentModel::archivedFileWrapperWithSupplementDict(const pf::Dictionary* supplement)
{
    // The owner hears of the archiving before the text and the selections are read, so whatever it
    // changes in response is part of what gets written.
    if (owner_)
        owner_->documentModelWillArchiveFileWrapper(this);
    pf::MutableAttributedString* text = mainTextString();
    pf::Ref<pf::Array> marks;
    // Without text or stored selections no marks are inserted, and the text is archived as it
    // stands.
    if (text && aspectSelections_ && aspectSelections_->count() > 0) {
        // The stored selections stay as they are: only what is written is
        // moved to where a saved selection may stand.
        auto saved = pf::MutableArray::create();
        for (const auto& member : *aspectSelections_)
            saved->addObject(validateSelectionRangeForSaving(pf::as<VXDocumentTextRange>(member.get())));
        // The marks go into the live main text, because the dictionary carries the text model
        // itself. The returned list says where they stand and is needed to take them out again.
        marks = insertSelectionSentinelsForRanges(text, saved.get());
    }
    // This has to be a named variable. It lives until the function returns, which is after the
    // archive has been built; an unnamed temporary would end with its own statement and take the
    // marks out before anything was written.
    SelectionMarksInText inText(text, std::move(marks));
    // A saved file is always built with the template details cleared, as the second argument asks.
    return VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(
        documentDictionaryClearTemplateInfo(supplement, true).get());
}

// Autotitles formatted with streams that changed since the document was
// saved (their style set's styles, say) take today's formatting.
void VXTarsinDocumentModel::adjustLoadedAutotitlesToTodaysStreams()
{
    // Nothing happens without a configuration, when it asks for no adjustment, or when the text
    // uses no autotitle streams. The streams are collected last, as this means going through the
    // text.
    VXAutotitleConfiguration* loadedConfiguration = textModel_->autotitleConfiguration();
    if (loadedConfiguration && loadedConfiguration->wantsModelStringsAdjustment() &&
        collectUsedAutotitleStreams(textModel_->text())->count() > 0) {
        // The loaded configuration is compared with the style environment the text model has now.
        // The loader must therefore have set any environment given to it before it calls this
        // method.
        auto changes = VXAutotitleStreamChangeDescription::changesDictionaryWithFreshlyLoadedConfigurationStyleEnvironment(
            loadedConfiguration, textModel_->styleEnvironment());
        // Autotitles can grow or shrink while being reformatted. The client shifts the stored
        // selections along, so aspectSelections_ has to be loaded by now or the selections would
        // keep positions from the old text.
        StoredSelectionsLengthClient selections(aspectSelections_.get());
        if (changes && changes->count() > 0)
            applyAutotitleChangesAutotitleConfigurationLengthChangeClient(textModel_->textWrapper(), changes.get(),
                                                                        loadedConfiguration, &selections);
    }
}

// The bibliography settings; what is missing takes its default.
void VXTarsinDocumentModel::loadBibliographySettings(const pf::Dictionary* dictionary)
{
    // The fields are set directly and not through their setters, which would register an undo step
    // for each value loaded.
    bib_shouldGenerteBibliography_ = documentDictionaryBool(dictionary, kDocumentBibliographyShouldGenerateKey, true);
    bib_multibibOn_ = documentDictionaryBool(dictionary, kDocumentBibliographyMultibibOnKey, true);
    bib_multibibContinuous_ = documentDictionaryBool(dictionary, kDocumentBibliographyMultibibContinuousKey, true);
    bib_multibibAddMasterBib_ = documentDictionaryBool(dictionary, kDocumentBibliographyMultibibAddMasterBibKey, true);
    bib_formatIsNumbered_ = documentDictionaryBool(dictionary, kDocumentBibliographyFormatIsNumberedKey, true);
    // The name is cleared first because documentDictionaryString leaves its target alone when the
    // key is missing; an earlier name would otherwise stay.
    bib_formatName_ = QString();
    documentDictionaryString(dictionary, kDocumentBibliographyFormatIdentifierKey, &bib_formatName_);
    // Unlike the settings above, these two are off when missing. That fits the save, which writes
    // the temporary-citations key only when it is on.
    bib_liveBibliographyOn_ = documentDictionaryBool(dictionary, kDocumentLiveBibliographyOnKey, false);
    citationsKeptTemporary_ = documentDictionaryBool(dictionary, kDocumentCitationsKeptTemporaryKey, false);
}

// The outline pane: its state, width, auxiliary pane and selections.
void VXTarsinDocumentModel::loadOutlineSettings(const pf::Dictionary* dictionary)
{
    // Clearing comes before the lookup, so a document without outline settings does not show the
    // state or pane names the model held before.
    storedOutlineStateDictionary_ = nullptr;
    auxPaneName_ = QString();
    selectedStorySubpane_ = QString();
    if (auto* outline = documentDictionaryObject<pf::Dictionary>(dictionary, kDocumentOutlineSettingsKey)) {
        storedOutlineStateDictionary_ = documentDictionaryObject<pf::Dictionary>(outline, kOutlineStateKey);
        // Open state and width take the model's present values as their fallback, so a document
        // that lacks them leaves the pane as it is.
        outlineViewOpen_ = documentDictionaryBool(outline, kOutlineOpenKey, outlineViewOpen_);
        outlineViewWidth_ = documentDictionaryInt(outline, kOutlineViewWidthKey, int32_t(outlineViewWidth_));
        documentDictionaryString(outline, kOutlineAuxiliaryPaneNameKey, &auxPaneName_);
        documentDictionaryString(outline, kOutlineSelectedIndexIDKey, &selectedDocumentIndexID_);
        documentDictionaryString(outline, kOutlineStoryPaneSubpaneKey, &selectedStorySubpane_);
    }
}

// View options, pane configurations and the window; defaults first, so a
// document that stored none opens as a new one does.
void VXTarsinDocumentModel::loadViewOptions(const pf::Dictionary* dictionary)
{
    fullscreenWindowViewOptions_ = 0;
    compactViewMode_ = false;
    wantsFullScreen_ = false;
    documentViewOptions_ = kDefaultDocumentViewOptions;
    normalWindowViewOptions_ = kDefaultNormalWindowViewOptions;
    storedWindowFrameString_ = QString();
    // The reset also prepares the branch for older documents below, which replaces the
    // configuration at index 0 and so needs one to be there.
    resetAspectConfigurations();
    preferVerticalSplit_ = false;
    currentAspectIndex_ = 0;
    if (auto* view = documentDictionaryObject<pf::Dictionary>(dictionary, kDocumentViewOptionsKey)) {
        if (auto* show = documentDictionaryObject<pf::Dictionary>(view, kViewShowOptionsKey)) {
            documentViewOptions_ = getDocumentViewOptions(show);
            // The older form kept window options among the shown options. They are read first, on
            // top of the defaults, and a dictionary of normal window options found below then
            // replaces the result.
            normalWindowViewOptions_ = readDeprecatedViewOptionsToWindowViewOptions(show, normalWindowViewOptions_);
        }
        if (auto* normal = documentDictionaryObject<pf::Dictionary>(view, kViewNormalViewOptionsKey))
            normalWindowViewOptions_ = getWindowViewOptions(normal);
        if (auto* fullscreen = documentDictionaryObject<pf::Dictionary>(view, kViewFullscreenViewOptionsKey))
            fullscreenWindowViewOptions_ = getWindowViewOptions(fullscreen);
        wantsFullScreen_ = documentDictionaryBool(view, kViewWantsFullScreenKey, false);
        compactViewMode_ = documentDictionaryBool(view, kViewCompactViewModeKey, false);
        if (auto* configurations = documentDictionaryObject<pf::Array>(view, kViewAspectConfigurationsKey)) {
            // The stored configurations go into a fresh list, and entries of another kind are
            // passed over. The default pane made by the reset is dropped with the old list, which
            // is why an empty result needs a second reset.
            aspectConfigurations_ = pf::MutableArray::create();
            for (size_t i = 0; i < configurations->count(); ++i)
                if (auto* configuration = pf::as<VXAspectConfiguration>(configurations->objectAtIndex(i)))
                    aspectConfigurations_->addObject(pf::Ref<pf::Object>(configuration));
            // Every window has at least one pane.
            if (!aspectConfigurations_->count())
                resetAspectConfigurations();
        } else {
            // Without a list of configurations, one pane is built from the single values. A
            // missing zoom counts as 100, and missing zoom and spread modes as value 0.
            const pf::Object* zoom = view->objectForKey(kViewZoomKey);
            auto zoomValue = pf::Number::withFloat(zoom ? VXXMLObjectFloatValue(zoom) : 100.f);
            auto configuration = VXAspectConfiguration::aspectConfigurationWithZoomModeZoomValueSpreadMode(
                VXZoomMode::zoomModeWithValue(documentDictionaryInt(view, kViewZoomModeKey, 0)), zoomValue.get(),
                VXSpreadMode::spreadModeWithValue(documentDictionaryInt(view, kViewSpreadModeKey, 0)));
            aspectConfigurations_->replaceObjectAtIndexWithObject(0, configuration);
        }
        preferVerticalSplit_ = documentDictionaryBool(view, kViewPreferVerticalSplitKey, false);
        // Documents from before it was kept open on the first pane.
        currentAspectIndex_ = documentDictionaryInt(view, kViewCurrentAspectKey, 0);
        QString frame;
        // A save writes an empty string when there is no window position. Skipping it here keeps
        // the field null, so an unset position does not come back as a set but empty one.
        if (documentDictionaryString(view, kViewWindowPositionKey, &frame) && !frame.isEmpty())
            storedWindowFrameString_ = frame;
    }
}

// Export and print choices and the default table options.
void VXTarsinDocumentModel::loadMiscSettings(const pf::Dictionary* dictionary)
{
    // The default for the autotitle sheet follows the binding direction, on for value 1 and off
    // for another value or none. This reads documentSetup_, so the document's own setup must be
    // loaded first.
    const VXParagraphDirection* binding = documentSetup_->bindingDirection();
    autotitleSheetRTL_ = binding && binding->value() == 1;
    rtfExportMarkings_ = false;
    rtfExportLanguages_ = false;
    docxExportMarkings_ = false;
    opmlExportContent_ = false;
    printPrintMarkers_ = false;
    // Languages in DOCX export are on by default, while those in RTF export are off. The PDF
    // choices are not reset here and keep the model's values when their keys are missing.
    docxExportLanguages_ = true;
    defaultTableOptions_ = nullptr;
    if (auto* misc = documentDictionaryObject<pf::Dictionary>(dictionary, kDocumentMiscSettingsKey)) {
        const std::pair<const QString&, bool*> miscFlags[] = {
            {kMiscAutotitleSheetRTLKey, &autotitleSheetRTL_},
            {kMiscPrintMarkingsKey, &printPrintMarkers_},
            {kMiscPDFExportOutlineKey, &pdfExportOutline_},
            {kMiscPDFIncludeBookmarksInOutlineKey, &pdfIncludeBookmakrsInOutline_},
            {kMiscPDFSeparateTagFlowsKey, &pdfSeparateTagFlows_},
            {kMiscPDFExportAnnotationsKey, &pdfExportAnnotations_},
            {kMiscRTFExportMarkingsKey, &rtfExportMarkings_},
            {kMiscRTFExportLanguagesKey, &rtfExportLanguages_},
            {kMiscDOCXExportMarkingsKey, &docxExportMarkings_},
            {kMiscDOCXExportLanguagesKey, &docxExportLanguages_},
            {kMiscOPMLExportContentKey, &opmlExportContent_},
        };
        // The fallback is whatever the field holds at this moment, so the defaults above have to
        // be set before this loop runs.
        for (const auto& [key, field] : miscFlags)
            *field = documentDictionaryBool(misc, key, *field);
        defaultTableOptions_ = documentDictionaryObject<pf::Dictionary>(misc, kMiscDefaultTableOptionsKey);
    }
}

// The change authors: the stored list, else the one given (validated).
void VXTarsinDocumentModel::loadChangeAuthors(const pf::Dictionary* dictionary, VXChangeAuthorList* changeAuthorsList)
{
    // A stored list wins even when it is empty; only a missing one lets the given list in.
    pf::Ref<pf::Array> authors = documentDictionaryObject<pf::Array>(dictionary, kDocumentAuthorsListKey);
    if (!authors && changeAuthorsList) {
        // The validation works on the caller's own list, which may thus be changed by loading a
        // document that has no authors stored.
        changeAuthorsList->validateAuthorsList();
        authors = changeAuthorsList->authorsList();
    }
    // With neither a stored nor a given list, authors is still null here, and the new list is made
    // from that.
    setChangeAuthorsList(VXChangeAuthorList::changeAuthorsListWithList(authors.get()));
}

// The export choices are read straight from a document dictionary, without a model and without
// undo or owner. Missing keys keep the defaults that VXDocumentExportSettings starts with, which
// need not be those a loaded model would have.
VXDocumentExportSettings VXDocumentExportSettingsFromDictionary(const pf::Dictionary* dictionary)
{
    VXDocumentExportSettings settings;
    // Only the mode name is of interest here. An entry that was written just for its display mode
    // has no name and leaves the default mode.
    if (auto* tracking = documentDictionaryObject<pf::Dictionary>(dictionary, kDocumentTrackChangesKey)) {
        QString mode;
        if (documentDictionaryString(tracking, kTrackChangesModeKey, &mode))
            settings.trackChangesMode = trackChangesModeValue(mode);
    }
    if (auto* misc = documentDictionaryObject<pf::Dictionary>(dictionary, kDocumentMiscSettingsKey)) {
        const std::pair<const QString&, bool*> miscFlags[] = {
            {kMiscPrintMarkingsKey, &settings.printMarkers},
            {kMiscPDFExportOutlineKey, &settings.pdfOutline},
            {kMiscPDFIncludeBookmarksInOutlineKey, &settings.pdfBookmarksInOutline},
            {kMiscPDFSeparateTagFlowsKey, &settings.pdfSeparateTagFlows},
            {kMiscPDFExportAnnotationsKey, &settings.pdfAnnotations},
            {kMiscRTFExportMarkingsKey, &settings.rtfMarkings},
            {kMiscRTFExportLanguagesKey, &settings.rtfLanguages},
            {kMiscDOCXExportMarkingsKey, &settings.docxMarkings},
            {kMiscDOCXExportLanguagesKey, &settings.docxLanguages},
            {kMiscOPMLExportContentKey, &settings.opmlContent},
        };
        // The rows point into the local settings, so each flag is filled in place and keeps its
        // starting value if the key is absent.
        for (const auto& [key, field] : miscFlags)
            *field = documentDictionaryBool(misc, key, *field);
    }
    return settings;
}

// Track-changes mode and display mode.
void VXTarsinDocumentModel::loadTrackChangesState(const pf::Dictionary* dictionary)
{
    // Off and display value 1 are the state in which a save writes no entry, so a document without
    // one comes back just as it was saved.
    trackChangesMode_ = kTrackChangesOff;
    trackChangesDisplayMode_ = VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1);
    if (auto* tracking = documentDictionaryObject<pf::Dictionary>(dictionary, kDocumentTrackChangesKey)) {
        QString mode;
        if (documentDictionaryString(tracking, kTrackChangesModeKey, &mode))
            trackChangesMode_ = trackChangesModeValue(mode);
        // Mode and display mode are read independently: a document with tracking off can still
        // bring back a display mode other than the default.
        if (auto* display = documentDictionaryObject<VXTrackChangesDisplayMode>(tracking, kTrackChangesDisplayModeKey))
            trackChangesDisplayMode_ = display;
    }
}

// The pane of annotations, index record associations, and the ignored
// words handed to the owner's spell checker.
void VXTarsinDocumentModel::loadIndexAssociationsAndIgnoredWords(const pf::Dictionary* dictionary)
{
    annotationsPaneVisible_ = documentDictionaryBool(dictionary, kDocumentAnnotationsPaneVisibleKey, false);

    // The dictionary is made anew on every load, so associations of an earlier document cannot
    // linger and the field is not null afterwards, even when the document stored none.
    stringToIndexRecordAssociationDictionary_ = pf::MutableDictionary::create();
    if (auto association = dictionaryWithEncodableKeyValueArray(
            documentDictionaryObject<pf::Array>(dictionary, kDocumentIndexRecordAssociationKey)))
        stringToIndexRecordAssociationDictionary_->addEntriesFromDictionary(association.get());

    // With no words stored, the checker is not called at all and keeps the list it has. Otherwise
    // its list is set to the stored one.
    if (auto* words = documentDictionaryObject<pf::Array>(dictionary, kDocumentIgnoredWordsKey); words && words->count()) {
        if (VXSpellChecker* checker = owner_ ? owner_->spellCheckerForDocumentModel(this) : nullptr) {
            QStringList list;
            // Entries that are not strings are skipped one by one, so a single odd entry does not
            // cost the user the rest of the list.
            for (size_t i = 0; i < words->count(); ++i)
                if (pf::isString(words->objectAtIndex(i)))
                    list << pf::stringValue(words->objectAtIndex(i));
            checker->setIgnoredWordsList(list);
        }
    }
}

bool VXTarsinDocumentModel::loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(
    const pf::Dictionary* dictionary, VXDocumentStyleEnvironment* styleEnvironment, VXChangeAuthorList* changeAuthorsList)
{
    // A missing text model is the only case that fails. It is tested before the owner is told and
    // before a field is changed, so after false the model is still what it was.
    auto* storedTextModel = documentDictionaryObject<VXTextModel>(dictionary, kDocumentTextModelKey);
    if (!storedTextModel)
        return false;
    // The owner hears of the load while the old text model is still in place, and again at the end
    // when the new state is complete. Both calls come only for a load that succeeds.
    if (owner_)
        owner_->willLoadDocumentDictionaryForDocumentModel(this);

    // An editable model is built from the stored one, and the steps below work on textModel_. It
    // has to come first, as the style environment, undo manager and autotitles are all set or
    // adjusted on it.
    textModel_ = VXEditableTextModel::initWithTextModel(storedTextModel);
    // The text is edited from here on (its block was shared with the
    // stored model's and had no room left by the reader).
    textModel_->text()->makeRoomForEditing();
    // A given environment takes the place of the document's own styles; null leaves those as
    // loaded. It must be set before the autotitles are compared with today's streams.
    if (styleEnvironment)
        textModel_->setStyleEnvironment(pf::Ref<VXDocumentStyleEnvironment>(styleEnvironment));
    textModel_->setControllerUndoManager(this, undoManager_.get());

    // A document without a setup or info leaves the model's own objects in place, so the steps
    // below can rely on documentSetup_ without testing it again.
    if (auto* setup = documentDictionaryObject<VXTarsinDocumentSetup>(dictionary, kDocumentSetupKey))
        documentSetup_ = setup;
    if (auto* info = documentDictionaryObject<VXTarsinDocumentInfo>(dictionary, kDocumentInfoKey))
        documentInfo_ = info;
    // The dictionary can be used without a null test from here on: a null one would have given no
    // text model and returned above.
    epubSetup_ = dictionary->objectForKey(kDocumentEPUBSetupKey);
    // The print settings go out again with the next save, as they came in.
    storedPrintInfo_ = documentDictionaryObject<VXPrintSettings>(dictionary, kDocumentPrintInfoKey);
    // A document without stored selections sets this to null. The autotitle adjustment and the
    // save both allow for that.
    aspectSelections_ = documentDictionaryObject<pf::Array>(dictionary, kDocumentAspectSelectionsKey);

    // The order of the steps matters here: the autotitles need the styles and selections set
    // above, and the misc settings need the setup's binding direction.
    adjustLoadedAutotitlesToTodaysStreams();
    loadBibliographySettings(dictionary);
    loadOutlineSettings(dictionary);
    loadViewOptions(dictionary);
    loadMiscSettings(dictionary);
    loadChangeAuthors(dictionary, changeAuthorsList);
    loadTrackChangesState(dictionary);
    loadIndexAssociationsAndIgnoredWords(dictionary);

    // Version 3 and below still need the page model conversion; version 4 is left alone. The
    // margins come from the setup loaded above and the orientation from the stored print settings.
    if (textModel_->encodedVersion() <= 3) {
        DocumentSetupMarginsSource margins(documentSetup_.get());
        textModel_->convertTo29PageModelPrintingOrientation(
            &margins, documentPrintOrientation(dictionary->objectForKey(kDocumentPrintInfoKey)));
    }

    // The undo stack is emptied after the last change to the text and settings, so a user cannot
    // undo parts of the loading itself.
    undoManager_->reset();
    // The page map gets the paper size and binding of the setup now in use, before the owner is
    // told that loading is done and may start to work with the model.
    pageMap_->setPaperSizeBindingDirection(documentSetup_->paperSize(), documentSetup_->bindingDirection());
    if (owner_)
        owner_->didLoadDocumentDictionaryForDocumentModel(this);
    return true;
}
