// Reading: the package or old binary document into the text model, setup
// and info, and the maps the first flow starts from.

#include "extensions/preview/loader/VXTarsinDocumentLoaderAndRenderer.h"

#include "extensions/preview/loader/VXDocumentTypeIdentifiers.h"
#include "extensions/preview/loader/VXPreviewEditDelegate.h"
#include "extensions/preview/variants/VXMiniUnzipping.h"
#include "extensions/preview/variants/VXTextModelFrom19Conversion.h"

#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXPageMap.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/legacy/VXOldBinaryDocument.h"
#include "document/maps/VXAutotitleMap.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXXRefMapImp.h"
#include "document/package/VXDocumentPackage.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "foundation/codec/VXPackageExpansionBudget.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXPrintSettings.h"
#include "foundation/zip/VXZipException.h"
#include "model/attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "model/attributes/styles/set/VXStyleSet.h"
#include "model/structures/textmodel/VXEditableTextModel.h"
#include "model/structures/textmodel/VXTextModel.h"

#include "pf/Value.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The key under which print settings keep the paper they print on.
const QString kPrintInfoPaperSizeKey = QStringLiteral("NSPaperSize");
// The file every package holds, the document itself.
const QString kPackageMainFileName = QStringLiteral("main.xml");
// How styles are matched while a package is read: as the application opens
// documents.
constexpr int32_t kStyleMatchingMethod = 1;

// A missing error and an error without a text both give the fallback, so callers need not test for
// either.
QString describe(const pf::Error* error, const QString& otherwise)
{
    return error && !error->localizedDescription().isEmpty() ? error->localizedDescription() : otherwise;
}

QString zipFailureReason(const VXZipException& failure)
{
    // Each answer is a clause that fail() puts after the path and a colon. The Archive cause
    // leaves the switch for the last line, which also answers for a value without a case of its
    // own.
    switch (failure.cause()) {
    case VXZipException::Cause::TooLarge:
        return QStringLiteral("its contents expand to more than %1").arg(VXPackageExpansionBudgetDescription());
    case VXZipException::Cause::Writing: {
        QString reason = QStringLiteral("the temporary folder could not be written");
        if (!failure.systemReason().isEmpty())
            reason += QStringLiteral(" (%1)").arg(failure.systemReason());
        return reason;
    }
    case VXZipException::Cause::Archive: break;
    }
    return QStringLiteral("it is a damaged zip archive");
}

// A setup whose paper size was made up takes the paper of the stored print
// settings, when they keep one.
void takePrintedPaperSizeIfSynthesized(VXTarsinDocumentSetup* setup, pf::Object* printInfo)
{
    auto* settings = pf::as<VXPrintSettings>(printInfo);
    if (!setup->paperSizeWasSynthesized() || !settings || !settings->attributes())
        return;
    auto* size = pf::as<pf::Value>(settings->attributes()->objectForKey(kPrintInfoPaperSizeKey));
    // The settings may hold no size under this key, or another kind of value; then the setup keeps
    // its made-up paper size.
    if (size && size->holdsSize())
        setup->setPaperSize(size->sizeValue());
}

} // namespace

// A loader comes back even when reading failed, so the caller must ask for the loading error
// before using the document.
pf::Ref<VXTarsinDocumentLoaderAndRenderer> VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(const QString& path,
                                                                                                  const QString& uti)
{
    auto loader = pf::make<VXTarsinDocumentLoaderAndRenderer>();
    loader->loadDocumentFromFileUti(path, uti);
    return loader;
}

// Records the failure as "path: reason" and drops the text model. The second step matters when
// reading throws after the model was set: loadDocumentFromFileUti takes a null model as the sign
// of failure and then builds no maps.
void VXTarsinDocumentLoaderAndRenderer::fail(const QString& path, const QString& reason)
{
    loadingError_ = pf::Error::make(QStringLiteral("VXTarsinDocumentLoaderAndRenderer"), 1,
                                    QStringLiteral("%1: %2").arg(path, reason));
    textModel_ = nullptr;
}

// Checks the item, reads it by the announced type and, if a text model resulted, builds the maps.
// The readers report trouble by calling fail() or by throwing; the exceptions caught here end in
// fail() too.
void VXTarsinDocumentLoaderAndRenderer::loadDocumentFromFileUti(const QString& path, const QString& uti)
{
    const QFileInfo item(path);
    if (!item.exists()) {
        fail(path, QStringLiteral("no such file or folder"));
        return;
    }
    // A device or a pipe would be read without end.
    if (!item.isFile() && !item.isDir()) {
        fail(path, QStringLiteral("not a file or folder"));
        return;
    }
    // File systems that keep no creation time give the last change.
    creationDate_ = item.birthTime().isValid() ? item.birthTime() : item.lastModified();
    openingDate_ = QDateTime::currentDateTime();
    // Handlers are tried in order, so zip failures get a reason by cause and std::bad_alloc its
    // own text. Placed after std::exception, its base class, the bad_alloc handler would not be
    // reached.
    try {
        if (VXIsPackageDocumentType(uti))
            loadDocumentFromFilePackage(path);
        else
            loadDocumentFromBinaryFile(path);
    } catch (const VXZipException& failure) {
        VXLog_imp(1, "Opening %@ failed: %@", path, failure.reason());
        fail(path, zipFailureReason(failure));
    } catch (const pf::Exception& failure) {
        VXLog_imp(1, "Opening %@ failed: %@", path, failure.reason());
        fail(path, QStringLiteral("it could not be read (%1)").arg(failure.reason()));
    } catch (const std::bad_alloc&) {
        fail(path, QStringLiteral("it is too large to be read"));
    } catch (const std::exception& failure) {
        VXLog_imp(1, "Opening %@ failed: %s", path, failure.what());
        fail(path, QStringLiteral("it could not be read (%1)").arg(QString::fromUtf8(failure.what())));
    }
    if (textModel_)
        setupMaps();
}

void VXTarsinDocumentLoaderAndRenderer::loadDocumentFromFilePackage(const QString& path)
{
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = pf::FileWrapper::readFromPath(path, &error);
    if (!package) {
        fail(path, describe(error.get(), QStringLiteral("it could not be read")));
        return;
    }
    // The item decides, not the type it was announced as: a file is a zipped
    // package, a folder a package folder.
    if (!package->isDirectory()) {
        package = fileWrapperByMiniUnzipping(package.get());
        // A null result is reported here, while a VXZipException passes on to
        // loadDocumentFromFileUti, which words it by cause.
        if (!package) {
            fail(path, QStringLiteral("its expanded contents could not be read"));
            return;
        }
    }
    // The name is looked for among the package's direct entries, before any parsing is tried.
    if (!package->fileWrappers().count(kPackageMainFileName)) {
        fail(path, QStringLiteral("it is not a Tarsin document (it holds no %1)").arg(kPackageMainFileName));
        return;
    }
    loadPackageWrapper(package.get(), path);
}

void VXTarsinDocumentLoaderAndRenderer::loadDocumentFromBinaryFile(const QString& path)
{
    QFile file(path);
    // A folder announced with a type that is not a package type ends here, as it cannot be opened
    // as a file.
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, file.errorString());
        return;
    }
    const QByteArray data = file.readAll();
    if (data.isEmpty()) {
        fail(path, QStringLiteral("the file is empty"));
        return;
    }
    pf::Ref<pf::Error> error;
    pf::Ref<pf::MutableDictionary> dictionary =
        VXDocumentDictionaryWithOldDataFinishing(data, VXFinishOldTextModelWithDefaultPageStyle, &error);
    if (!dictionary) {
        fail(path, QStringLiteral("it is not a Tarsin document (%1)")
                       .arg(describe(error.get(), QStringLiteral("unknown contents"))));
        return;
    }
    // Setup and info are filled in before the dictionary is archived, so both go into the package
    // made from an old document.
    if (!dictionary->objectForKey(kDocumentSetupKey))
        dictionary->setObjectForKey(VXTarsinDocumentSetup::defaultDocumentSetup(), kDocumentSetupKey);
    if (!dictionary->objectForKey(kDocumentInfoKey))
        dictionary->setObjectForKey(VXTarsinDocumentInfo::create(), kDocumentInfoKey);
    // Through a package and back: an old document then reaches the text
    // model by the same reading, conversions included, as a package.
    pf::Ref<pf::FileWrapper> package = VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(dictionary.get());
    loadPackageWrapper(package.get(), path);
}

void VXTarsinDocumentLoaderAndRenderer::loadPackageWrapper(const pf::FileWrapper* package, const QString& path)
{
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<pf::Error> error;
    int64_t formatVersionDelta = 0;
    // The parts of the function's name follow its arguments in order: no change author list, no
    // style set resolver, no defaults applied, no default language, 100 percent zoom, no default
    // spread mode. The style environment comes back through its argument and may stay null, which
    // loadDocumentDictionary checks.
    pf::Ref<pf::MutableDictionary> dictionary =
        documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
            package, &environment, nullptr, &formatVersionDelta, nullptr, kStyleMatchingMethod, false, nullptr, 100,
            nullptr, &error);
    if (!dictionary) {
        fail(path, QStringLiteral("it is not a readable Tarsin document (%1)")
                       .arg(describe(error.get(), QStringLiteral("unknown contents"))));
        return;
    }
    // The rest is built on the text model, so a document without one is refused here, before setup
    // and info are taken.
    auto* storedTextModel = pf::as<VXTextModel>(dictionary->objectForKey(kDocumentTextModelKey));
    if (!storedTextModel) {
        fail(path, QStringLiteral("the document holds no text"));
        return;
    }
    loadDocumentDictionary(dictionary.get(), storedTextModel, environment.get());
}

void VXTarsinDocumentLoaderAndRenderer::loadDocumentDictionary(const pf::Dictionary* dictionary,
                                                               const VXTextModel* storedTextModel,
                                                               VXDocumentStyleEnvironment* environment)
{
    // The delegate is a shared one, so loading a second document gives it that document's style
    // set in place of the first.
    VXPreviewEditDelegate::shared()->setDocumentStyleSet(pf::Ref<VXStyleSet>(storedTextModel->styleSet()));
    textModel_ = VXEditableTextModel::initWithTextModel(storedTextModel);
    if (environment)
        textModel_->setStyleEnvironment(pf::Ref<VXDocumentStyleEnvironment>(environment));
    // A missing setup is replaced by the default one, since the paper size step below and
    // setupMaps() use the setup without a null check.
    documentSetup_ = pf::as<VXTarsinDocumentSetup>(dictionary->objectForKey(kDocumentSetupKey));
    if (!documentSetup_)
        documentSetup_ = VXTarsinDocumentSetup::defaultDocumentSetup();
    // Must come after the setup is settled and before setupMaps() hands the paper size to the page
    // map.
    takePrintedPaperSizeIfSynthesized(documentSetup_.get(), dictionary->objectForKey(kDocumentPrintInfoKey));
    documentInfo_ = pf::as<VXTarsinDocumentInfo>(dictionary->objectForKey(kDocumentInfoKey));
    if (!documentInfo_)
        documentInfo_ = VXTarsinDocumentInfo::create();
}

// Uses the text model and the document setup without checking them, so it may run only after a
// successful read.
void VXTarsinDocumentLoaderAndRenderer::setupMaps()
{
    autotitleMap_ = VXAutotitleMap::create();
    autotitleMap_->setAutotitleConfiguration(textModel_->autotitleConfiguration());
    autotitleMap_->setTotalTextLength(documentAttributedString()->length());
    // The layout makes the cross-reference map when one is available; without it a new, plain map
    // takes its place, so a program that has no layout can still load a document.
    if (const VXFlowLayout* layout = VXFlowLayout::shared())
        xrefMap_ = layout->makeXRefMap(pf::Dictionary::create().get(), this, 0);
    else
        xrefMap_ = pf::make<VXXRefMapImp>();
    // The paper size given here is already the one taken from the print settings, where that
    // replaced a made-up size.
    pageMap_ = VXPageMap::create();
    pageMap_->setPaperSizeBindingDirection(documentSetup_->paperSize(), documentSetup_->bindingDirection());
}
