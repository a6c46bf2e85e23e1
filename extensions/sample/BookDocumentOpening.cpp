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

#include "structures/notes/VXNote.h"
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

pf::Ref<VXTarsinDocumentModel> bookDocumentOpen(const QString& path, VXTarsinDocumentModelOwner* owner,
                                                pf::Ref<pf::Error>* outError)
{
    pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(path, outError);
    if (!package)
        return nullptr;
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
    if (!note || range.location + range.length > note->text()->length())
        return false;
    pf::Ref<VXDocumentPart> part =
        VXDocumentPart::documentPartWithNotePointer(VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(reference)));
    pf::Ref<pf::AttributedString> replacement =
        pf::AttributedString::create(characters, note->text()->attributesAtIndex(std::min(range.location, note->text()->length() - 1), nullptr));
    model->disableTriggers();
    model->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            part, VXTextLocationRangeMake(VXTextLocationMakePlain(range.location), range.length))
            .get(),
        replacement.get());
    model->enableTriggers();
    return true;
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
    endNotes->setAttributeForKey(pf::Ref<pf::Object>(VXNotePosition::notePositionWithValue(VXNotePositionEndOfDocument)),
                                 kNotePositionTypeOverride);
    pf::Ref<pf::MutableArray> streams = container->streams()->mutableCopy();
    streams->addObject(endNotes);
    container->setStreams(streams.get());
    model->flowTextAndUpdateXrefs();
    return endNotes;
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
    for (uint64_t offset : pictures)
        places.emplace_back(offset, true);
    for (uint64_t offset : rangeBreaks)
        places.emplace_back(offset, false);
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    editBookMainText(model, [&](VXString* wrapper) {
        for (const auto& [offset, isPicture] : places) {
            if (!isPicture) {
                replaceTextInRangeWithStringLocationLengthChangeClientChangeAuthorShouldHideDeletionAutotitleConfiguration(
                    wrapper, pf::makeRange(offset, 1), QString(QChar(VXPageStyleBreakCharacter)), nullptr, nullptr,
                    nullptr, false, model->textModel()->autotitleConfiguration());
                continue;
            }
            VXGraphicObject::Values frame;
            frame.frameSize = pictureSize;
            frame.wrapAroundType = pf::Ref<VXWrapAroundType>(VXWrapAroundType::wrapAroundTypeWithValue(3));
            auto picture = VXInlineImage::initWithImageValuesFrameValuesRuntimeID({}, frame, 0);
            pf::Ref<pf::AttributedString> text = picture->modelString(wrapper->attributesAtIndex(offset));
            VXTextReplacement replacing;
            replacing.string = wrapper;
            replacing.range = pf::makeRange(offset, 0);
            replacing.replacement = text.get();
            replacing.configuration = model->textModel()->autotitleConfiguration();
            replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
                replacing);
        }
    });
}
