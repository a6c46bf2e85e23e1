/*
 * Builds the sample document, and holds the writer through which other builders save theirs. A
 * styling and a function that makes the main text become a text model; an empty document model
 * loads it as if from a saved package, is flowed, goes through the caller's optional steps, is
 * flowed again and is written out. The sample's own steps add a table of contents, a tracked
 * insertion and a comment.
 */
#include "extensions/sample/SampleDocument.h"

#include "extensions/sample/SampleDocumentOwner.h"
#include "extensions/sample/SampleMainText.h"
#include "extensions/sample/SampleStyles.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"
#include "document/settings/VXWriterStyleSet.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/values/VXFloat.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/indexes/VXIndex.h"
#include "structure-operations/navigation/VXMainTextNoteFinder.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/textmodel/VXTextModel.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXUDB.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"
#include "pf/Set.h"

namespace {

// The text model as a saved document holds it: the main text with its note
// stream, headings, styles and empty indexes and story.
pf::Ref<VXTextModel> sampleTextModel(const SampleStyling& styling, const SampleMainTextMaker& makeMainText)
{
    VXStyleSet* styleSet = styling.styleSet.get();
    auto* noteStyle = dynamic_cast<VXNoteStyle*>(styleSet->noteStylesArray()->styleAtIndex(0));
    // This one stream goes both into the container and to makeMainText, so the notes made with the
    // text belong to a stream that the document holds. The same is true of the headings'
    // configuration, passed to the text and to the model.
    auto footnotes = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), noteStyle);
    auto streams = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({pf::Ref<pf::Object>(footnotes)}).get(), VXFloat::initWithNumber(200).get(),
        VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr, nullptr);
    auto soup = VXSoup::create();
    return VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            makeMainText(styleSet, footnotes.get(), styling.headings.get()).get(), streams, styling.headings,
            styling.styleSet, VXBibliographySetup::setupWithStyleSet(styleSet), soup, pf::Array::create().get(),
            VXStory::storyWithSoup(soup.get()), 0);
}

pf::Ref<VXDocumentTextRange> mainTextLocation(uint64_t offset, uint64_t length = 0)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                          pf::makeRange(offset, length));
}

// Finds the first occurrence and gives the offset just behind it: words of 23 characters found at
// 0 give 23. The words must stand in the main text. Looking them up anew each time spares the
// steps from tracking how earlier insertions moved the text.
uint64_t offsetAfter(VXTarsinDocumentModel* model, const QString& words)
{
    return uint64_t(model->mainTextString()->string().indexOf(words) + words.size());
}

// Written by the sample's author with changes tracked, as a user types it.
void insertTrackedSentence(VXTarsinDocumentModel* model)
{
    // Switched on before changeAuthor() is asked for below and off again at the end, so that only
    // this sentence is tracked and the comment that follows is not.
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    const uint64_t offset = offsetAfter(model, QStringLiteral(" and a tracked change."));
    // Attributes of the last character of the phrase, at offset - 1, without those of an inline
    // object, so that the new sentence matches the text it continues.
    pf::Ref<pf::Dictionary> attributes =
        dictionaryByRemovingInlineAttributes(model->mainTextString()->attributesAtIndex(offset - 1, nullptr), true);
    auto sentence = pf::AttributedString::create(sample::kTrackedInsertion, attributes);
    model->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        VXString* wrapper = model->mainTextWrapper();
        wrapper->startModification();
        insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
            wrapper, sentence.get(), offset, true, 0, model->changeAuthor(), false,
            model->textModel()->autotitleConfiguration());
        wrapper->endModification();
    });
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOff);
}

// The sample's author comments on a few words of the English page.
void addComment(VXTarsinDocumentModel* model)
{
    // Tracking is off again by now, and the comment takes currentChangeAuthor(), not the
    // changeAuthor() that the tracked insertion used.
    VXChangeAuthor* author = model->currentChangeAuthor();
    const auto commentAttributes = pf::Dictionary::withStringKeys(
        {{xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight())},
         {kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))}});
    // A fixed time (2026-01-01, in seconds since 2001) keeps the sample the
    // same from one making to the next.
    auto comment = VXAnnotation::initWithAuthorTimeStampContent(
        pf::Ref<VXChangeAuthor>(author), 788918400.0, sampleParagraphs(sample::kCommentText, commentAttributes.get()).get());
    // offsetAfter gives the end, so the start is the end less the length: 5 characters ending at
    // 40 give a start of 35.
    const uint64_t end = offsetAfter(model, sample::kCommentedWords);
    const pf::Range words = pf::makeRange(end - uint64_t(sample::kCommentedWords.size()), uint64_t(sample::kCommentedWords.size()));
    model->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        VXString* wrapper = model->mainTextWrapper();
        wrapper->startModification();
        // The string is changed directly and not by way of the wrapper, so the bracket around it
        // is what makes this a modification of the main text.
        model->mainTextString()->addAttributeValueRange(kAnnotationsKey, pf::Set::withObjects({comment}), words);
        wrapper->endModification();
    });
}

} // namespace

SampleStyling sampleWriterStyling()
{
    // Its styles name fonts, which the fonts registered first resolve.
    sampleDocumentPrepareProgram();
    pf::Ref<VXStyleSet> set = VXWriterStyleSet();
    // The heading style comes from the same set that is returned, so the configuration and the
    // styles agree.
    auto* headingStyle = dynamic_cast<VXAutotitleStyle*>(set->autotitleStylesArray()->defaultStyle());
    return {set, VXAutotitleConfiguration::initWithAutotitleStyle(headingStyle)};
}

SampleStyling samplePlainStyling()
{
    sampleDocumentPrepareProgram();
    return {VXEditGlobalDelegateManager::delegate()->getDefaultStyleSet(), sampleHeadings()};
}

bool sampleWriteDocument(const SampleStyling& styling, const SampleMainTextMaker& makeMainText,
                         const SampleModelSteps& steps, const QString& path, pf::Ref<pf::Error>* outError)
{
    sampleDocumentPrepareProgram();
    // Declared ahead of the model, and so destroyed after it: the model is given a pointer to this
    // owner and must not outlast it.
    SampleDocumentOwner owner;
    // The model starts empty and loads the text as it loads a saved
    // document.
    auto model = VXTarsinDocumentModel::initWithText(
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), styling.styleSet.get(), VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(),
            true, true)
            .get(),
        VXTarsinLayoutServices::documentServices(), styling.styleSet.get());
    model->setOwner(&owner);
    // makeMainText is called here, once, so what its callback captured need only last until this
    // function returns.
    auto dictionary = pf::Dictionary::withStringKeys({{kDocumentTextModelKey, sampleTextModel(styling, makeMainText)}});
    // No style environment or authors are passed, as there is no package they could have been read
    // from.
    if (!model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), nullptr, nullptr)) {
        pf::setError(outError, pf::Error::make(QStringLiteral("SampleDocument"), 1, QStringLiteral("the text did not load")));
        return false;
    }
    // Gives the steps a document that has already been laid out.
    model->flowTextAndUpdateXrefs();
    // The steps may be null, as they are for the book. Steps that fail set the error themselves,
    // and since writing comes last, nothing has been written by then.
    if (steps && !steps(model.get(), outError))
        return false;
    // Laid out again after the steps, so that what the text shows of its
    // pages (the contents' page numbers) is saved as the pages are.
    model->flowTextAndUpdateXrefs();
    pf::Ref<pf::MutableDictionary> saved = model->documentDictionaryClearTemplateInfo(nullptr, false);
    return VXWriteDocumentPackageToPath(saved.get(), path, true, outError);
}

bool sampleDocumentWriteToPath(const SampleStyling& styling, const QString& path, pf::Ref<pf::Error>* outError)
{
    // The steps find their places by words in the text as it then is, so inserting the contents
    // first does not upset the two that follow.
    return sampleWriteDocument(styling, sampleMainText, [](VXTarsinDocumentModel* model, pf::Ref<pf::Error>* error) {
        // The table of contents opens the document, on a page of its own
        // after the title.
        if (!model->insertTOCAtLocation(mainTextLocation(offsetAfter(model, QStringLiteral("Tarsin sample document\r"))).get())) {
            pf::setError(error, pf::Error::make(QStringLiteral("SampleDocument"), 2, QStringLiteral("no table of contents was made")));
            return false;
        }
        insertTrackedSentence(model);
        addComment(model);
        return true;
    }, path, outError);
}
