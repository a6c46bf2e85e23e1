/*
 * Builds a document model from text and saves it as a zipped package. A DOCX is first run through
 * the importer, while ready text goes straight in; both ways end in writePackageFromText. That
 * function wraps the text in a text model, loads it into a document model through a dictionary,
 * sets paper and change display, then takes the dictionary to save. The style set and heading
 * configuration given to the importer must be the same objects that reach the text model, because
 * the imported text was made against them.
 */
#include "docx/document/VXDXIDocumentMaking.h"

#include "docx/import/VXDXIImporter.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/model/VXHeadlessDocumentModelOwner.h"
#include "document/package/VXDocumentPackage.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/values/VXFloat.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/indexes/VXIndex.h"
#include "structure-operations/navigation/VXMainTextNoteFinder.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "structures/textmodel/VXTextModel.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/Array.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace {

// The array takes its own reference to the style, so callers may pass the raw pointer of a
// temporary: the temporary lives until the end of the statement, when the array already holds the
// style.
pf::Ref<pf::Array> oneStyle(VXStyle* style) { return pf::Array::withObjects({pf::Ref<pf::Object>(style)}); }

// No window, panes, spelling or progress to tell.
class DXIDocumentOwner : public VXHeadlessDocumentModelOwner {
public:
    DXIDocumentOwner() : VXHeadlessDocumentModelOwner(QStringLiteral("Author")) {}
};

// Declared ahead because both public writers call it before its definition below. It has no
// default arguments, so each caller settles paper, headings and change display itself.
bool writePackageFromText(pf::Ref<const pf::AttributedString> text, pf::Array* noteStreams, VXStyleSet* styleSet,
                          const QString& packagePath, pf::Ref<pf::Error>* outError, pf::Size paper,
                          VXAutotitleConfiguration* given, bool showsChanges);

} // namespace

pf::Ref<VXStyleSet> VXDXIImportStyleSet()
{
    // Each slot is indexed by the numeric value of its VXStyleKind and gets an array of exactly
    // one style.
    VXStyleLists lists;
    lists[size_t(VXStyleKind::Character)] = oneStyle(VXCharacterStyle::defaultCharacterStyle());
    lists[size_t(VXStyleKind::Paragraph)] = oneStyle(VXParagraphStyle::defaultParagraphStyle());
    lists[size_t(VXStyleKind::List)] = oneStyle(VXListStyle::defaultListStyle());
    lists[size_t(VXStyleKind::Section)] = oneStyle(VXSectionStyle::defaultSectionStyle());
    lists[size_t(VXStyleKind::Page)] = oneStyle(VXPageStyle::defaultPageStyle());
    // The note style is built here from the default character and paragraph styles, and the array
    // keeps it alive after the temporary reference is gone.
    lists[size_t(VXStyleKind::Note)] = oneStyle(VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                                                    QStringLiteral("Footnote"), VXCharacterStyle::defaultCharacterStyle(),
                                                    VXParagraphStyle::defaultParagraphStyle())
                                                    .get());
    lists[size_t(VXStyleKind::Table)] = oneStyle(VXTableStyle::defaultTableStyle().get());
    // Name and identifier are fixed, so two sets made here carry the same identifier although they
    // are separate objects.
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Imported Styles"), QStringLiteral("tarsin-imported-styles"), VXStyleSetLockingState::lockingStateWithValue(0),
        lists);
}

pf::Ref<VXDXIImporter> VXDXIMakeImporter(const QString& docxPath, VXStyleSet* styleSet, VXAutotitleConfiguration* headings)
{
    // The importer starts with a new, empty array of note streams, and left to right is the
    // direction it assumes by default.
    pf::Ref<VXDXIImporter> importer = VXDXIImporter::initWithPackagePathStyleSetNoteStreamsDefaultParagraphDirection(
        docxPath, styleSet, pf::Array::create().get(), VXParagraphDirection::leftToRight());
    // The configuration has to be set before runImport is called, which is left to the caller.
    if (headings)
        importer->setAutotitleConfiguration(headings);
    return importer;
}

bool VXDXIWriteDocumentPackageFromDOCX(const QString& docxPath, const QString& packagePath, pf::Ref<pf::Error>* outError,
                                       QStringList* importCuts)
{
    // The style set comes from the registered edit delegate and not from VXDXIImportStyleSet
    // directly, which is why the registrations must be made before this call.
    pf::Ref<VXStyleSet> styleSet = VXEditGlobalDelegateManager::delegate()->getDefaultStyleSet();
    auto headings = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    pf::Ref<VXDXIImporter> importer = VXDXIMakeImporter(docxPath, styleSet.get(), headings.get());
    // On failure the importer's error is passed on, importCuts stays untouched and no package is
    // begun.
    if (!importer->runImport()) {
        pf::setError(outError, pf::Ref<pf::Error>(importer->error()));
        return false;
    }
    if (importCuts)
        *importCuts = importer->importCuts();
    // The importer lets go of its text: the document's model makes its own
    // of it, and the text read need not stay beside it while the package
    // is written.
    return writePackageFromText(importer->takeDocumentString(), importer->noteStreams(), styleSet.get(), packagePath,
                                outError, importer->pageSize(), headings.get(), importer->showsChanges());
}

bool VXDXIWriteDocumentPackageFromText(const pf::AttributedString* text, pf::Array* noteStreams, VXStyleSet* styleSet,
                                       const QString& packagePath, pf::Ref<pf::Error>* outError, pf::Size paper,
                                       VXAutotitleConfiguration* given, bool showsChanges)
{
    // The new reference only adds to the caller's. If the caller keeps its own, the early release
    // in the helper doesn't free the text.
    return writePackageFromText(pf::Ref<const pf::AttributedString>(text), noteStreams, styleSet, packagePath, outError,
                                paper, given, showsChanges);
}

namespace {

// `text` is let go as soon as the text model holds it.
bool writePackageFromText(pf::Ref<const pf::AttributedString> text, pf::Array* noteStreams, VXStyleSet* styleSet,
                          const QString& packagePath, pf::Ref<pf::Error>* outError, pf::Size paper,
                          VXAutotitleConfiguration* given, bool showsChanges)
{
    // A named local, so that the raw pointer chosen below stays valid when the caller gives no
    // note streams.
    pf::Ref<pf::Array> noStreams = pf::Array::create();
    auto streams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        noteStreams ? noteStreams : noStreams.get(), VXFloat::initWithNumber(200).get(),
        VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr, nullptr);
    auto soup = VXSoup::create();
    // A given configuration is used as it is, not replaced, so the autotitles the importer
    // registered in it stay matched with the text.
    pf::Ref<VXAutotitleConfiguration> headings =
        given ? pf::Ref<VXAutotitleConfiguration>(given)
              : VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    // One soup goes both to the text model and to the story made for it, so the two work on the
    // same object.
    auto textModel = VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text.get(), streams, headings, pf::Ref<VXStyleSet>(styleSet), VXBibliographySetup::setupWithStyleSet(styleSet), soup,
            pf::Array::create().get(), VXStory::storyWithSoup(soup.get()), 0);
    // This drops only the function's own reference; the parameter is taken by value to make that
    // possible. The text must not be used below this line.
    text = nullptr;
    // The model is given the address of this local. Being declared before the model, the owner is
    // destroyed after it.
    DXIDocumentOwner owner;
    // The model starts on an empty string that has page, section and paragraph attributes; the
    // load below brings in the real text.
    auto model = VXTarsinDocumentModel::initWithText(
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), styleSet, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
            .get(),
        VXTarsinLayoutServices::documentServices());
    model->setOwner(&owner);
    auto dictionary = pf::Dictionary::withStringKeys({{kDocumentTextModelKey, textModel}});
    // The dictionary holds nothing but the text model. When loading fails, nothing has been
    // written to packagePath yet.
    if (!model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), nullptr, nullptr)) {
        pf::setError(outError, pf::Error::make(VXDXIImporterErrorDomain, 1, QStringLiteral("the imported text did not load")));
        return false;
    }
    // The model made an editable text of its own: the text read goes.
    dictionary = nullptr;
    // The dictionary holds a reference to the text model too, so both locals must be cleared
    // before it can be freed.
    textModel = nullptr;
    // The setup alone takes the paper: the model's own setter flows the whole
    // text again for it, and whoever opens the package lays it out.
    if (paper.width > 0 && paper.height > 0)
        model->documentSetup()->setPaperSize({std::min(paper.width, paper.height), std::max(paper.width, paper.height)});
    // Changes the file shows unmarked show as accepted: the deletions are
    // packed away, and the package keeps the display mode.
    if (!showsChanges)
        model->setTrackChangesDisplayModeMakeUndoable(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(2), false);
    // Taken last, so that the saved dictionary includes the paper and the display mode set above.
    pf::Ref<pf::MutableDictionary> saved = model->documentDictionaryClearTemplateInfo(nullptr, false);
    return VXWriteDocumentPackageToPath(saved.get(), packagePath, true, outError);
}

} // namespace
