/*
 * Prepares the process and opens documents for the tests of the pane's editor, and answers the
 * questions that the editor puts to its owner. Opening a document registers the shared services
 * first, then creates the document's owner, the flowed model and a view without a window.
 * RecordingOwner borrows such an opened document and answers from its model, which must therefore
 * exist for as long as the editor may ask.
 */
#include "multipart-editing/tests/MultipartTestSupport.h"
#include "text-editing/testing/PackageOpening.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

#include "document/package/VXDocumentPackage.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structures/objects/VXImageCodecImp.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"
#include "strikes/images/VXImageRendererImp.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace multiparttest {

void prepareProgram()
{
    // A static initialised by a call runs its body once per process, so any caller may ask for the
    // preparation again at no cost and nothing is registered twice.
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
    // Without the environment variable the path starts at "/extensions", so the tests need it set
    // to find the sample.
    return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/extensions/sample/tests/PlainSample.tarsin");
}

OpenedDocument openAndFlow(const QString& path)
{
    prepareProgram();
    OpenedDocument opened;
    // The owner is created first because the model is opened with a plain pointer to it.
    opened.owner = std::make_unique<SampleDocumentOwner>();
    opened.model = editingtest::openPackageAndFlow(path, opened.owner.get());
    // A package that does not open gives a null model and no view. Callers must check `model`
    // before using either.
    if (opened.model)
        opened.documentView = std::make_unique<editingtest::HeadlessDocumentView>(opened.model.get());
    return opened;
}

OpenedDocument saveAndReopen(VXTarsinDocumentModel* model)
{
    // The directory and the saved file are deleted when this function returns, so the package has
    // to be opened before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.tarsin"));
    pf::Ref<pf::Error> error;
    EXPECT_TRUE(VXWriteDocumentPackageToPath(model->documentDictionaryClearTemplateInfo(nullptr, false).get(), path,
                                             false, &error));
    return openAndFlow(path);
}

bool RecordingOwner::validateDocumentTextRangeForMultipartEditor(const VXDocumentTextRange* range,
                                                                 VXMultipartEditor*)
{
    events << QStringLiteral("validate");
    // The hook runs after the event is noted but before the answer is worked out, so it can still
    // change `refuseValidation` or the document. A refusal skips the model's own check.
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
    return VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(document_->documentView.get(),
                                                                                    document_->model.get(), range);
}

VXXRefMap* RecordingOwner::xrefMapForMultipartEditor(VXMultipartEditor*) { return document_->model->xrefMap(); }

} // namespace multiparttest
