/*
 * Opens a saved book and changes it the way an editor would. Changes to the main text pass through
 * one helper that brackets them inside the model's change block. Cells and floating text boxes
 * share a second helper, which replaces a range of a text part with triggers off; notes do the
 * same on their own. Headers are edited through the adaptor's text, for which a header has to be
 * chosen first, and changes to note streams ask for a flow themselves.
 */
#include "extensions/sample/BookDocument.h"

#include "extensions/sample/SampleDocument.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXFloat.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/textmodel/VXTextModel.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/editing/VXString.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"

#include "document/adaptors/VXHooterAdaptor.h"
#include "document/flow/VXPlannedPage.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "extensions/sample/SampleMainText.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "attributes/enums/VXNoteEnums.h"
#include "layout/pages/VXColumnStatus.h"
#include "structures/objects/VXInlineImage.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include <algorithm>
#include <functional>

void bookDocumentPrepareLayoutProgram()
{
    // Registered again on every call: a test may have put back what an
    // earlier call registered.
    sampleDocumentPrepareProgram();
    VXTarsinLayoutServices::install();
    VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
}

// The package is read to a file wrapper, then to a dictionary, and an empty model loads that
// dictionary. A stage that fails returns null at once. As the owner is not retained, it must
// outlive the model returned.
pf::Ref<VXTarsinDocumentModel> bookDocumentOpen(const QString& path, VXTarsinDocumentModelOwner* owner,
                                                pf::Ref<pf::Error>* outError)
{
    pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(path, outError);
    if (!package)
        return nullptr;
    // Filled by the reader below and handed on to the model's loading; the references here keep
    // both alive in between.
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    int64_t versionDelta = 0;
    pf::Ref<pf::MutableDictionary> dictionary =
        documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
            VXPackageReadingParameters{.package = package.get(),
                                       .styleEnvironment = &environment,
                                       .changeAuthorList = &authors,
                                       .formatVersionDelta = &versionDelta,
                                       .outError = outError});
    if (!dictionary)
        return nullptr;
    // The model begins with an empty text in the default styles; the loading below brings in the
    // saved one.
    auto model = VXTarsinDocumentModel::initWithText(
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), VXEditGlobalDelegateManager::delegate()->getDefaultStyleSet().get(),
            VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
            .get(),
        VXTarsinLayoutServices::documentServices());
    model->setOwner(owner);
    if (!model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), environment.get(),
                                                                       authors.get())) {
        pf::setError(outError, pf::Error::make(QStringLiteral("BookDocument"), 2,
                                               QStringLiteral("The document %1 holds no text.").arg(path)));
        return nullptr;
    }
    return model;
}

namespace {

// Runs the edit between the start and the end of a modification of the main text, inside the
// model's change block. An edit that touches many places belongs in one call, so that a single
// bracket covers them all.
void editBookMainText(VXTarsinDocumentModel* model, const std::function<void(VXString*)>& edit)
{
    model->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        VXString* wrapper = model->mainTextWrapper();
        wrapper->startModification();
        edit(wrapper);
        wrapper->endModification();
    });
}

} // namespace

void bookDocumentReplaceText(VXTarsinDocumentModel* model, pf::Range range, const QString& characters)
{
    editBookMainText(model, [&](VXString* wrapper) {
        replaceTextInRangeWithStringLocationLengthChangeClientChangeAuthorShouldHideDeletionAutotitleConfiguration(
            wrapper, range, characters, nullptr, nullptr, nullptr, false, model->textModel()->autotitleConfiguration());
    });
}

bool bookDocumentReplaceNoteText(VXTarsinDocumentModel* model, uint64_t reference, pf::Range range, const QString& characters)
{
    const pf::AttributedString* main = model->mainTextString();
    if (reference >= main->length() || main->characterAtIndex(reference) != QChar(VXNoteCharacter))
        return false;
    auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, reference, nullptr));
    // The range may reach the very end of the note: in a text of 10 characters, location 10 with
    // length 0 passes and appends. Cells, headers and text boxes stop one character earlier.
    if (!note || range.location + range.length > note->text()->length())
        return false;
    pf::Ref<VXDocumentPart> part =
        VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(reference)));
    // The new characters look like the one at the range's start. At the end of the text no
    // character stands there, so the last one serves: length 10 and location 10 read index 9.
    pf::Ref<pf::AttributedString> replacement =
        pf::AttributedString::create(characters, note->text()->attributesAtIndex(std::min(range.location, note->text()->length() - 1), nullptr));
    // Triggers stay off just for the replacement. The two calls are a pair, so a return added
    // between them would leave the triggers off.
    model->disableTriggers();
    model->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            part, VXTextLocationRangeMake(VXTextLocationMakePlain(range.location), range.length))
            .get(),
        replacement.get());
    model->enableTriggers();
    return true;
}

namespace {

// A replacement of a range of a text part other than the main text, as the
// part's editor sends it to the document: bracketed, so that its end flows.
bool replaceInTextPart(VXTarsinDocumentModel* model, pf::Ref<VXDocumentTextRange> target, const pf::AttributedString* text,
                       pf::Range range, const QString& characters)
{
    // The last character can never be replaced, and one is sure to stand at the range's start for
    // the attributes below. In a text of 5 characters, location 4 with length 0 passes, while
    // location 4 with length 1 ends at 5 and is refused.
    if (!text || text->length() == 0 || range.location + range.length >= text->length())
        return false;
    pf::Ref<pf::AttributedString> replacement =
        pf::AttributedString::create(characters, text->attributesAtIndex(range.location, nullptr));
    model->disableTriggers();
    // The target says only which text is meant; callers give it an empty range, and the real one
    // is set here.
    model->replaceTextInRangeWithAttributedString(target->documentTextRangeBySettingFineRange(range).get(), replacement.get());
    model->enableTriggers();
    return true;
}

// Headers in the first page range; the book has no other.
constexpr uint64_t kBookPageRange = 0;

} // namespace

void bookDocumentShowHeaders(VXTarsinDocumentModel* model, const QString& words, double height)
{
    const pf::AttributedString* main = model->mainTextString();
    // The header's words borrow the character attributes of the main text's first character, so
    // the main text must not be empty.
    pf::Ref<pf::AttributedString> text =
        sampleParagraphs(words, dictionaryByExtractingCharacterAttributes(main->attributesAtIndex(0, nullptr)).get());
    editBookMainText(model, [&](VXString* wrapper) {
        // The attributes cover the main text from end to end, so no page of it is left without
        // them.
        const pf::Range whole = pf::makeRange(0, wrapper->length());
        // Visibility, words and height are set for each of the three page types, nine changes in
        // one bracket. Leaving a type out would leave its pages as they were.
        for (int pageType = 0; pageType < 3; ++pageType) {
            applyPageAttributeValueRangeChangeAuthor(wrapper, hooterVisibilityOverrideKeyForPageTypeHeader(pageType, true),
                                                     pf::Ref<pf::Object>(VXBool::yes()), whole, nullptr);
            applyPageAttributeValueRangeChangeAuthor(wrapper, hooterTextOverrideKeyForPageTypeHeader(pageType, true),
                                                     pf::Ref<pf::Object>(text), whole, nullptr);
            applyPageAttributeValueRangeChangeAuthor(wrapper, hooterHeightOverrideKeyForPageTypeHeader(pageType, true),
                                                     pf::Ref<pf::Object>(VXFloat::floatWithNumber(height)), whole, nullptr);
        }
    });
}

bool bookDocumentEditHeaderOfPage(VXTarsinDocumentModel* model, uint64_t pageIndex)
{
    const pf::Array* pages = model->plannedPages();
    auto* page = pages && pageIndex < pages->count() ? pf::as<VXPlannedPage>(pages->objectAtIndex(pageIndex)) : nullptr;
    if (!page)
        return false;
    // The page type whose header the page shows: first, odd or even.
    int32_t pageType = 0;
    // Stops at the first type the page shows: if types 0 and 1 are not shown and 2 is, pageType
    // ends as 2. Reaching 3 means that no type matched.
    while (pageType < 3 && !page->showsHooterOfPageType(pageType, true))
        ++pageType;
    if (pageType == 3)
        return false;
    pf::Ref<VXDocumentPart> header =
        VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(pageIndex, pageType, kBookPageRange);
    // The header chosen here is the one bookDocumentReplaceEditedHeaderText edits through
    // hooterAdaptor(), so this function has to succeed before that one is called.
    model->setHooterOverrideCachedAdaptor(header.get(), nullptr);
    VXHooterAdaptor* adaptor = model->hooterAdaptor();
    // A header text of a single character or none counts as nothing to edit.
    return adaptor && adaptor->textWrapper() && adaptor->textWrapper()->length() > 1;
}

bool bookDocumentReplaceEditedHeaderText(VXTarsinDocumentModel* model, pf::Range range, const QString& characters)
{
    VXHooterAdaptor* adaptor = model->hooterAdaptor();
    VXString* wrapper = adaptor ? adaptor->textWrapper() : nullptr;
    // As in replaceInTextPart, the last character is out of reach. The test for a null wrapper
    // covers the case where no header was chosen.
    if (!wrapper || range.location + range.length >= wrapper->length())
        return false;
    wrapper->startModification();
    replaceTextInRangeWithStringLocationLengthChangeClientChangeAuthorShouldHideDeletionAutotitleConfiguration(
        wrapper, range, characters, nullptr, nullptr, nullptr, false, model->textModel()->autotitleConfiguration());
    wrapper->endModification();
    return true;
}

bool bookDocumentReplaceCellText(VXTarsinDocumentModel* model, uint64_t rowGroup, uint64_t cellIndex, pf::Range range,
                                 const QString& characters)
{
    const pf::AttributedString* main = model->mainTextString();
    // In tables made by bookTableRowGroups each row is a group of its own, so rowGroup picks the
    // row and cellIndex the column.
    auto* group = rowGroup < main->length()
                      ? pf::as<VXNewTableRowGroup>(main->attributeAtIndex(kInlineTableRowGroupKey, rowGroup, nullptr))
                      : nullptr;
    if (!group || cellIndex >= group->cellCount())
        return false;
    return replaceInTextPart(model,
                             VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                                 VXDocumentPart::mainColumnPart(),
                                 VXTextLocationRangeMake(VXTextLocationMakeTableCell(rowGroup, cellIndex, 0), 0)),
                             group->cellAtIndex(cellIndex)->contents(), range, characters);
}

void bookDocumentAddFloatingTextBox(VXTarsinDocumentModel* model, const QString& identification, uint64_t pageIndex,
                                    const QString& words, pf::Size size, pf::Point origin)
{
    const pf::AttributedString* main = model->mainTextString();
    pf::Ref<pf::AttributedString> text =
        sampleParagraphs(words, dictionaryByExtractingCharacterAttributes(main->attributesAtIndex(0, nullptr)).get());
    // The page index counts within the page range; with the single range of the book it is the
    // page's index in the document.
    model->addFloatingElementPageRangeStart(
        VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            VXTextBox::initWithTextFrameSize(text.get(), size), identification, pageIndex, origin),
        kBookPageRange);
}

bool bookDocumentReplaceFloatingTextBoxText(VXTarsinDocumentModel* model, const QString& identification, pf::Range range,
                                            const QString& characters)
{
    // This only describes a place inside the box. Whether such a box floats there shows in the
    // lookup below, whose null ends the function with false before any text is touched.
    pf::Ref<VXDocumentTextRange> inside =
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
            VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(kBookPageRange, identification),
            pf::makeRange(0, 0))
            ->locationByMakingInline(kILT_TextBox);
    auto* box = pf::as<VXTextBox>(model->inlineAtLocation(inside.get()).get());
    return box && replaceInTextPart(model, inside, box->text(), range, characters);
}

pf::Ref<VXNoteStream> bookDocumentAddEndNoteStream(VXTarsinDocumentModel* model)
{
    VXNoteStreamContainer* container = model->noteStreamContainer();
    auto* first = container && container->streams() && container->streams()->count()
                      ? pf::as<VXNoteStream>(container->streams()->objectAtIndex(0))
                      : nullptr;
    if (!first)
        return nullptr;
    pf::Ref<VXNoteStream> endNotes = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Endnotes"), first->noteStyle());
    // Set before the stream joins the container, so that no flow sees it with another position.
    endNotes->setAttributeForKey(pf::Ref<pf::Object>(VXNotePosition::notePositionWithValue(VXNotePositionEndOfDocument)),
                                 kNotePositionTypeOverride);
    // The container is given a changed copy of the array instead of being altered in place, since
    // it is setStreams that announces the new streams to the document.
    pf::Ref<pf::MutableArray> streams = container->streams()->mutableCopy();
    streams->addObject(endNotes);
    container->setStreams(streams.get());
    // No text modification ends here that would set off a flow, so it is asked for.
    model->flowTextAndUpdateXrefs();
    return endNotes;
}

bool bookDocumentPlaceNotesAtTheEnd(VXTarsinDocumentModel* model)
{
    VXNoteStreamContainer* container = model->noteStreamContainer();
    auto* first = container && container->streams() && container->streams()->count()
                      ? pf::as<VXNoteStream>(container->streams()->objectAtIndex(0))
                      : nullptr;
    if (!first)
        return false;
    // Changes the existing stream itself, so the notes already in it move;
    // bookDocumentAddEndNoteStream leaves them where they are.
    first->setAttributeForKey(pf::Ref<pf::Object>(VXNotePosition::notePositionWithValue(VXNotePositionEndOfDocument)),
                              kNotePositionTypeOverride);
    // Given again, so that the container tells the document its streams changed.
    container->setStreams(container->streams()->mutableCopy().get());
    model->flowTextAndUpdateXrefs();
    return true;
}

void bookDocumentSetSpaceAbove(VXTarsinDocumentModel* model, pf::Range range, double points)
{
    editBookMainText(model, [&](VXString* wrapper) {
        applyParagraphAttributeValueRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationChangeAuthor(
            wrapper, xml_space_above, pf::Ref<pf::Object>(VXFloat::floatWithNumber(points)), range,
            model->textModel()->autotitleConfiguration(), false, false, nullptr);
    });
}

void bookDocumentInsertWrappedPicturesAndRangeBreaks(VXTarsinDocumentModel* model, const std::vector<uint64_t>& pictures,
                                                     pf::Size pictureSize, const std::vector<uint64_t>& rangeBreaks)
{
    // From the end, so that every offset still names its place.
    std::vector<std::pair<uint64_t, bool>> places;
    // Both lists go into one, the flag telling pictures (true) from breaks (false), because an
    // insertion of one kind would shift the offsets of the other.
    for (uint64_t offset : pictures)
        places.emplace_back(offset, true);
    for (uint64_t offset : rangeBreaks)
        places.emplace_back(offset, false);
    // With a picture at 5 and a break at 9, the break is made first. The other way round, the
    // picture's run would push the break's place beyond 9.
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    editBookMainText(model, [&](VXString* wrapper) {
        for (const auto& [offset, isPicture] : places) {
            if (!isPicture) {
                // One character takes the place of one, so this step shifts nothing.
                replaceTextInRangeWithStringLocationLengthChangeClientChangeAuthorShouldHideDeletionAutotitleConfiguration(
                    wrapper, pf::makeRange(offset, 1), QString(QChar(VXPageStyleBreakCharacter)), nullptr, nullptr,
                    nullptr, false, model->textModel()->autotitleConfiguration());
                continue;
            }
            VXGraphicObject::Values frame;
            frame.frameSize = pictureSize;
            frame.wrapAroundType = pf::Ref<VXWrapAroundType>(VXWrapAroundType::wrapAroundTypeWithValue(3));
            auto picture = VXInlineImage::initWithImageValuesFrameValuesRuntimeID({}, frame, 0);
            // The attributes come from the character now at the offset, so the offset must lie
            // before the end of the text.
            pf::Ref<pf::AttributedString> text = picture->modelString(wrapper->attributesAtIndex(offset));
            VXTextReplacement replacing;
            replacing.string = wrapper;
            // An empty range makes the replacement an insertion, so the character at the offset
            // moves behind the picture.
            replacing.range = pf::makeRange(offset, 0);
            replacing.replacement = text.get();
            replacing.configuration = model->textModel()->autotitleConfiguration();
            replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
                replacing);
        }
    });
}
