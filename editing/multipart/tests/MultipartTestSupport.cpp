/*
 * Opens sample packages as laid out document models for the editor tests and answers an editor's
 * questions from such a document. Opening first registers the program's shared services, then
 * reads the package into a dictionary, loads that into an empty model, flows it and builds a view
 * on it. A failed opening is reported to the test framework and returns a document without a
 * model, so callers check the model first. Saving and reopening sends a model through a temporary
 * file and the same opening path. The recording owner only points to the opened document, which
 * must outlive it.
 */
#include "editing/multipart/tests/MultipartTestSupport.h"

#include "editing/text/accessors/VXTextFrameAccessorProvider.h"

#include "document/package/VXDocumentPackage.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "model/attributes/enums/VXParagraphEnums.h"
#include "model/attributes/language/VXTextLanguage.h"
#include "model/attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "model/structures/changes/VXChangeAuthorList.h"
#include "model/structures/objects/VXImageCodecImp.h"
#include "model/text/helpers/VXModelTextHelpers.h"
#include "rendering/pages/page/VXRenderedPageMaker.h"
#include "rendering/pages/placed/VXPlacedRenderingMaker.h"
#include "strikes/images/VXImageRendererImp.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "typesetting/paragraph/shaping/VXInlineGlypherMaker.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace multiparttest {

void prepareProgram()
{
    // The registrations are global to the process, and the initializer of a static local runs once
    // however many documents are opened.
    static const bool prepared = [] {
        sampleDocumentPrepareProgram();
        VXTarsinLayoutServices::install();
        VXImageCodecImp::registerShared();
        VXImageRendererImp::registerAsConcreteRenderer();
        VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
        VXPlacedRenderingMaker::installShared();
        VXRenderedPageMaker::installShared();
        return true;
    }();
    (void)prepared;
}

QString committedSamplePath()
{
    // Depends on the environment: without the variable the path starts at "/extensions", and the
    // opening then fails with that path in its message.
    return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/extensions/sample/Sample.tarsin");
}

OpenedDocument openAndFlow(const QString& path)
{
    prepareProgram();
    OpenedDocument opened;
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(path, &error);
    if (!package) {
        // The fatal assertion macros need a function returning void, so the failure is recorded
        // here and the return is written out.
        ADD_FAILURE() << "no package at " << path.toStdString();
        return opened;
    }
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    int64_t versionDelta = -1;
    pf::Ref<pf::MutableDictionary> dictionary =
        documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
            VXPackageReadingParameters{.package = package.get(),
                                       .styleEnvironment = &environment,
                                       .changeAuthorList = &authors,
                                       .formatVersionDelta = &versionDelta,
                                       .outError = &error});
    if (!dictionary) {
        ADD_FAILURE() << "the package does not read";
        return opened;
    }
    // The model starts from an empty text that has page, section and paragraph attributes; the
    // package's contents are loaded into it afterwards.
    opened.model = VXTarsinDocumentModel::initWithText(
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), nullptr, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
            .get(),
        VXTarsinLayoutServices::documentServices());
    // The owner lives on the heap inside the returned struct, so the plain pointer given to the
    // model stays valid when the struct is moved. It is set before loading.
    opened.owner = std::make_unique<SampleDocumentOwner>();
    opened.model->setOwner(opened.owner.get());
    EXPECT_TRUE(opened.model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(),
                                                                                      environment.get(), authors.get()));
    opened.model->flowTextAndUpdateXrefs();
    opened.documentView = std::make_unique<editingtest::HeadlessDocumentView>(opened.model.get());
    return opened;
}

OpenedDocument saveAndReopen(VXTarsinDocumentModel* model)
{
    // The directory and its file are deleted on return, but only after openAndFlow has built the
    // result.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.tarsin"));
    pf::Ref<pf::Error> error;
    // A failed write does not stop here, so it is followed by the failure of the opening as well.
    EXPECT_TRUE(VXWriteDocumentPackageToPath(model->documentDictionaryClearTemplateInfo(nullptr, false).get(), path,
                                             false, &error));
    return openAndFlow(path);
}

bool RecordingOwner::validateDocumentTextRangeForMultipartEditor(const VXDocumentTextRange* range,
                                                                 VXMultipartEditor*)
{
    // The event is noted before the hook runs and before the verdict, so refused validations are
    // recorded too. A refusal set by the hook still counts for the same call, and the model is
    // then not asked.
    events << QStringLiteral("validate");
    if (onValidate)
        onValidate();
    return !refuseValidation && document_->model->validateLocation(range);
}

VXUndoManager* RecordingOwner::undoManagerForMultipartEditor(VXMultipartEditor*)
{
    return document_->model->undoManager();
}

VXDocumentStyleEnvironment* RecordingOwner::styleEnvironmentForMultipartEditor(VXMultipartEditor*)
{
    return document_->model->styleEnvironment();
}

pf::Ref<VXTextFrameAccessorProvider> RecordingOwner::textFrameAccessorProviderForLocationForMultipartEditor(
    const VXDocumentTextRange* range, VXMultipartEditor*)
{
    // Builds the provider for the range asked about, over the headless view and model of the
    // opened document.
    return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(document_->documentView.get(),
                                                                                    document_->model.get(), range);
}

VXXRefMap* RecordingOwner::xrefMapForMultipartEditor(VXMultipartEditor*) { return document_->model->xrefMap(); }

} // namespace multiparttest
