// Reading: the package or old binary document into the text model, setup
// and info, and the maps the first flow starts from.

#include "attributes/enums/VXSettingsEnums.h"
#include "document/model/VXTableOfContentsPlace.h"
#include "attributes/values/VXEPUBSetup.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"

#include "preview/loader/VXByteStringSpotter.h"
#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXPreviewEditDelegate.h"
#include "preview/loader/VXShownTextCut.h"
#include "preview/variants/VXTextModelFrom19Conversion.h"

#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXPageMap.h"
#include "document/flow/VXPlannedPage.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/legacy/VXOldBinaryDocument.h"
#include "document/maps/VXAutotitleMap.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXDocumentExportSettings.h"
#include "document/package/VXDocumentPackage.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "foundation/codec/VXPackageExpansionBudget.h"
#include "foundation/containers/VXOffsetMappedArray.h"
#include "foundation/codec/VXPackageMainDocument.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXPrintSettings.h"
#include "foundation/xml/VXXMLUnarchiver.h"
#include "foundation/zip/VXZipException.h"
#include "foundation/zip/VXZippedFileWrappers.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/textmodel/VXTextModel.h"
#include "structure-operations/revisions/VXAnnotationCollection.h"
#include "text/locations/VXDocumentTextRange.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/changes/VXTextChangeAuthors.h"

#include "pf/Value.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

// The key under which print settings keep the paper they print on.
const QString kPrintInfoPaperSizeKey = QStringLiteral("NSPaperSize");
// The file every package holds, the document itself.
const QString kPackageMainFileName = QStringLiteral("main.xml");
const QString kPackedMainFileName = QStringLiteral("main.xml.gz");
// How styles are matched while a package is read: as the application opens
// documents.
constexpr int32_t kStyleMatchingMethod = 1;

QString describe(const pf::Error* error, const QString& otherwise)
{
    return error && !error->localizedDescription().isEmpty() ? error->localizedDescription() : otherwise;
}

QString zipFailureReason(const VXZipException& failure)
{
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

// Why a package's main text could not be read, in words a user can act
// on; the reader's own words follow where they add to them.
QString readingFailureReason(const pf::FileWrapper* package, const pf::Error* error)
{
    const QString said = describe(error, QStringLiteral("unknown contents"));
    // A zipped main document is checked as it is read (VXDocumentPackage.h).
    if (error && error->domain() == VXDocumentPackageErrorDomain && error->code() == VXDocumentPackageUnreadableZip)
        return QStringLiteral("it is a damaged zip archive");
    if (!error || error->domain() != VXXMLUnarchiverErrorDomain)
        return said;
    if (error->code() == VXXMLUnarchiverPooledObjectNotFound) {
        auto* info = error->userInfo();
        const QString reference = info ? pf::stringValue(info->objectForKey(VXXMLUnarchiverReferenceErrorKey)) : QString();
        if (!reference.isEmpty())
            return QStringLiteral("it refers to a style or object \"%1\" that it does not hold; %2").arg(reference, said);
    }
    if (error->code() != VXXMLUnarchiverBadDocumentStructure)
        return said;
    const auto& files = package->fileWrappers();
    // A zipped package's large main.xml is kept packed (VXZipEntryAsGzip.h).
    auto main = files.find(kPackageMainFileName);
    if (main == files.end())
        main = files.find(kPackedMainFileName);
    if (main == files.end() || !main->second->isRegularFile())
        return said;
    const pf::FileWrapper* file = main->second.get();
    if (file->regularFileSize() == 0)
        return QStringLiteral("its %1 is empty").arg(kPackageMainFileName);
    // A small main text is in memory already: what stops its reading is
    // found in its bytes.
    if (!file->regularFileContentsAreOnDisk()) {
        const QByteArray& bytes = file->regularFileContents();
        if (bytes.contains("<!DOCTYPE") || bytes.contains("<!ENTITY"))
            return QStringLiteral("its %1 declares a document type or entities, which a Tarsin document never holds; %2")
                .arg(kPackageMainFileName, said);
    }
    return QStringLiteral("its %1 is not laid out as a Tarsin document; %2").arg(kPackageMainFileName, said);
}

// A setup whose paper size was made up takes the paper of the stored print
// settings, when they keep one.
void takePrintedPaperSizeIfSynthesized(VXTarsinDocumentSetup* setup, pf::Object* printInfo)
{
    auto* settings = pf::as<VXPrintSettings>(printInfo);
    if (!setup->paperSizeWasSynthesized() || !settings || !settings->attributes())
        return;
    auto* size = pf::as<pf::Value>(settings->attributes()->objectForKey(kPrintInfoPaperSizeKey));
    if (size && size->holdsSize())
        setup->setPaperSize(size->sizeValue());
}

} // namespace

pf::Ref<VXTarsinDocumentLoaderAndRenderer> VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(const QString& path,
                                                                                                  const QString& uti)
{
    auto loader = pf::make<VXTarsinDocumentLoaderAndRenderer>();
    loader->loadDocumentFromFileUti(path, uti);
    return loader;
}

pf::Ref<VXTarsinDocumentLoaderAndRenderer>
VXTarsinDocumentLoaderAndRenderer::initWithFilePathUtiPagesShown(const QString& path, const QString& uti, uint64_t pagesShown)
{
    auto loader = pf::make<VXTarsinDocumentLoaderAndRenderer>();
    loader->setPagesShown(pagesShown);
    loader->mayCutText_ = true;
    loader->loadDocumentFromFileUti(path, uti);
    return loader;
}

void VXTarsinDocumentLoaderAndRenderer::readWholeText()
{
    mayCutText_ = false;
    textWasCut_ = false;
    loadingError_ = nullptr;
    textModel_ = nullptr;
    plannedPages_ = nullptr;
    loadDocumentFromFileUti(documentPath_, documentUti_);
}

void VXTarsinDocumentLoaderAndRenderer::fail(const QString& path, const QString& reason)
{
    loadingError_ = pf::Error::make(QStringLiteral("VXTarsinDocumentLoaderAndRenderer"), 1,
                                    QStringLiteral("%1: %2").arg(path, reason));
    textModel_ = nullptr;
}

void VXTarsinDocumentLoaderAndRenderer::loadDocumentFromFileUti(const QString& path, const QString& uti)
{
    documentPath_ = path;
    documentUti_ = uti;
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
    if (textModel_ && !withinShowingBudget(path))
        return;
    if (textModel_)
        setupMaps();
}

bool VXTarsinDocumentLoaderAndRenderer::wholeTextMayBeLaidOut()
{
    const pf::AttributedString* text = documentAttributedString();
    if (!text || text->length() <= wholeFlowTextBound_)
        return true;
    // The text stays: callers may still hold it.
    loadingError_ = pf::Error::make(QStringLiteral("VXTarsinDocumentLoaderAndRenderer"), 1,
                                    QStringLiteral("%1: it is too large to show (%2 characters; at most %3 are shown)")
                                        .arg(documentPath_)
                                        .arg(text->length())
                                        .arg(wholeFlowTextBound_));
    return false;
}

bool VXTarsinDocumentLoaderAndRenderer::withinShowingBudget(const QString& path)
{
    const pf::AttributedString* text = documentAttributedString();
    if (!text)
        return true;
    const QString& characters = text->string();
    // Laying a paragraph out holds its glyphs, breaks and runs at once, some
    // 200 bytes a character: one paragraph of millions of characters (a few
    // kilobytes zipped) would take gigabytes.
    qsizetype start = 0;
    while (start < characters.size()) {
        qsizetype end = characters.indexOf(QChar(u'\r'), start);
        if (end < 0)
            end = characters.size();
        if (uint64_t(end - start) > VXPreviewMaximumParagraphLength) {
            fail(path, QStringLiteral("it is too large to show (a paragraph of %1 characters; at most %2 are shown)")
                           .arg(end - start)
                           .arg(VXPreviewMaximumParagraphLength));
            return false;
        }
        start = end + 1;
    }
    return true;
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
    // Expanded from where it lies, never copied first.
    if (!package->isDirectory())
        package = fileWrapperByUnzippingArchiveAtPath(path);
    // The main text may be stored packed, as the reader allows.
    if (!package->fileWrappers().count(kPackageMainFileName) && !package->fileWrappers().count(kPackedMainFileName)) {
        fail(path, QStringLiteral("it is not a Tarsin document (it holds no %1)").arg(kPackageMainFileName));
        return;
    }
    loadPackageWrapper(package.get(), path);
}

void VXTarsinDocumentLoaderAndRenderer::loadDocumentFromBinaryFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, file.errorString());
        return;
    }
    const QByteArray data = file.readAll();
    if (data.isEmpty()) {
        fail(path, QStringLiteral("the file is empty"));
        return;
    }
    // An older document is a typed stream, which says so in its first
    // bytes; anything else is no document at all, and the reader's account
    // of where it stopped would say nothing to a user.
    const QByteArray signature = data.mid(2, 11);
    if (signature != "streamtyped" && signature != "typedstream") {
        fail(path, QStringLiteral("it is not a Tarsin document: neither a package (a zip archive or a folder) nor a "
                                  "document of an older version"));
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
    if (!dictionary->objectForKey(kDocumentSetupKey))
        dictionary->setObjectForKey(VXTarsinDocumentSetup::defaultDocumentSetup(), kDocumentSetupKey);
    if (!dictionary->objectForKey(kDocumentInfoKey))
        dictionary->setObjectForKey(VXTarsinDocumentInfo::create(), kDocumentInfoKey);
    // Through a package and back: an old document then reaches the text
    // model by the same reading, conversions included, as a package.
    pf::Ref<pf::FileWrapper> package = VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(dictionary.get());
    loadPackageWrapper(package.get(), path);
}

VXTarsinDocumentLoaderAndRenderer::PackageRead
VXTarsinDocumentLoaderAndRenderer::readPackage(const pf::FileWrapper* package, bool readInPieces, uint64_t textBudget)
{
    // The number of pages stands in any text (main text, notes, cells,
    // headers and footers of the page styles) as one element: looked for in
    // the main document's bytes as they are read, the bytes of a text cut
    // short included, rather than in a read of its own.
    static const QByteArray pageCountElement = "total-number-of-pages";
    VXByteStringSpotter pageCount(pageCountElement);
    VXShownTextCut cut(textBudget);
    PackageRead read;
    {
        std::optional<VXPackageMainDocumentFilter> filter;
        if (readInPieces)
            filter.emplace([&](VXPackageMainDocumentFilter::PieceReader reader) {
                VXPackageMainDocumentFilter::PieceReader spotted = [&pageCount, reader = std::move(reader)](char* into, int64_t capacity) {
                    const int64_t count = reader(into, capacity);
                    pageCount.look(into, count);
                    return count;
                };
                return textBudget > 0 ? cut.reader(std::move(spotted)) : spotted;
            });
        read.dictionary =
            documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
                VXPackageReadingParameters{.package = package,
                                           .styleEnvironment = &read.environment,
                                           .formatVersionDelta = &read.formatVersionDelta,
                                           .outError = &read.error,
                                           .matchingMethod = kStyleMatchingMethod});
    }
    read.textWasCut = cut.cut();
    read.mayShowPageCount = readInPieces ? pageCount.found()
                                         : VXPackageMainDocument(package).wholeBytes().contains(pageCountElement);
    return read;
}

void VXTarsinDocumentLoaderAndRenderer::loadPackageWrapper(const pf::FileWrapper* package, const QString& path)
{
    // Showing only its first pages, a large document's main text is read
    // only as far as they may need; anything that needs more (a count of
    // pages, a failure) reads it whole.
    const bool readInPieces = VXPackageMainDocument(package).isReadInPieces();
    const uint64_t textBudget = readInPieces && mayCutText_ && pagesShown_ > 0 ? kShownTextBytesPerPage * (pagesShown_ + 3) : 0;
    PackageRead read = readPackage(package, readInPieces, textBudget);
    if (read.textWasCut && (!read.dictionary || read.mayShowPageCount))
        read = readPackage(package, readInPieces, 0);
    textWasCut_ = read.textWasCut;
    mayShowPageCount_ = read.mayShowPageCount;
    if (!read.dictionary) {
        fail(path, QStringLiteral("it is not a readable Tarsin document (%1)").arg(readingFailureReason(package, read.error.get())));
        return;
    }
    auto* storedTextModel = pf::as<VXTextModel>(read.dictionary->objectForKey(kDocumentTextModelKey));
    if (!storedTextModel) {
        fail(path, QStringLiteral("the document holds no text"));
        return;
    }
    loadDocumentDictionary(read.dictionary.get(), storedTextModel, read.environment.get());
}

void VXTarsinDocumentLoaderAndRenderer::loadDocumentDictionary(const pf::Dictionary* dictionary,
                                                               const VXTextModel* storedTextModel,
                                                               VXDocumentStyleEnvironment* environment)
{
    VXPreviewEditDelegate::shared()->setDocumentStyleSet(pf::Ref<VXStyleSet>(storedTextModel->styleSet()));
    textModel_ = VXEditableTextModel::initWithTextModel(storedTextModel);
    if (environment)
        textModel_->setStyleEnvironment(pf::Ref<VXDocumentStyleEnvironment>(environment));
    documentSetup_ = pf::as<VXTarsinDocumentSetup>(dictionary->objectForKey(kDocumentSetupKey));
    if (!documentSetup_)
        documentSetup_ = VXTarsinDocumentSetup::defaultDocumentSetup();
    takePrintedPaperSizeIfSynthesized(documentSetup_.get(), dictionary->objectForKey(kDocumentPrintInfoKey));
    documentInfo_ = pf::as<VXTarsinDocumentInfo>(dictionary->objectForKey(kDocumentInfoKey));
    if (!documentInfo_)
        documentInfo_ = VXTarsinDocumentInfo::create();
    epubSetup_ = pf::Ref<VXEPUBSetup>(pf::as<VXEPUBSetup>(dictionary->objectForKey(kDocumentEPUBSetupKey)));
    exportSettings_ = VXDocumentExportSettingsFromDictionary(dictionary);
    // As the document model reads it: all changes shown unless the document
    // keeps another display.
    trackChangesDisplayMode_ = VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1);
    if (auto* tracking = pf::as<pf::Dictionary>(dictionary->objectForKey(kDocumentTrackChangesKey)))
        if (auto* display = pf::as<VXTrackChangesDisplayMode>(tracking->objectForKey(kTrackChangesDisplayModeKey)))
            trackChangesDisplayMode_ = pf::Ref<VXTrackChangesDisplayMode>(display);
    storedChangeAuthors_ = pf::Ref<pf::Array>(pf::as<pf::Array>(dictionary->objectForKey(kDocumentAuthorsListKey)));
}

pf::Array* VXTarsinDocumentLoaderAndRenderer::exportPages(pf::Ref<pf::Error>* outError)
{
    pf::Array* pages = plannedPages();
    if (!pages && outError)
        *outError = loadingError_;
    return pages;
}

pf::Ref<VXOffsetMappedArray> VXTarsinDocumentLoaderAndRenderer::floatingElementsMapForExport() { return nullptr; }

VXTrackChangesDisplayMode* VXTarsinDocumentLoaderAndRenderer::trackChangesDisplayMode() const
{
    return trackChangesDisplayMode_.get();
}

pf::Ref<VXRenderedPage> VXTarsinDocumentLoaderAndRenderer::exportRenderedPage(const VXPlannedPage* page)
{
    return page ? page->makeRenderedPageForLayoutOwner(this, this) : nullptr;
}

std::vector<pf::Ref<VXAnnotationLocation>>
VXTarsinDocumentLoaderAndRenderer::exportAnnotationLocations(const VXDocumentTextRange* range)
{
    VXDocumentPart* part = range ? range->documentPart() : nullptr;
    if (!textModel_ || !part || !part->isMainColumn() || range->inlineType() != kILT_None || range->isTableLocation())
        return {};
    const VXTextLocationRange plain = range->range();
    return collectAnnotationLocationsInRangeDocumentPartAutotitleConfiguration(
        textModel_->text(), pf::makeRange(VXTextLocationGetFineOffset(plain.location), plain.length), part,
        textModel_->autotitleConfiguration());
}

// The pages only number the entries, which the tables are not told by: the
// pages laid out so far, or none, do.
std::vector<VXTableOfContentsPlace> VXTarsinDocumentLoaderAndRenderer::exportTablesOfContents()
{
    if (!textModel_)
        return {};
    return VXTablesOfContentsInText(textModel_->text(), textModel_->autotitleConfiguration(), this, plannedPages_.get());
}

const pf::Array* VXTarsinDocumentLoaderAndRenderer::exportChangeAuthors()
{
    if (!textModel_)
        return nullptr;
    if (exportSettings_.trackChangesMode != 0 && storedChangeAuthors_)
        return storedChangeAuthors_.get();
    if (!changeAuthors_)
        changeAuthors_ = VXTextChangeAuthors(documentAttributedString());
    return changeAuthors_.get();
}

void VXTarsinDocumentLoaderAndRenderer::setupMaps()
{
    autotitleMap_ = VXAutotitleMap::create();
    autotitleMap_->setAutotitleConfiguration(textModel_->autotitleConfiguration());
    autotitleMap_->setTotalTextLength(documentAttributedString()->length());
    if (const VXFlowLayout* layout = VXFlowLayout::shared())
        xrefMap_ = layout->makeXRefMap(pf::Dictionary::create().get(), this, 0);
    else
        xrefMap_ = pf::make<VXXRefMap>();   // knows no identifier until a flow fills one
    pageMap_ = VXPageMap::create();
    pageMap_->setPaperSizeBindingDirection(documentSetup_->paperSize(), documentSetup_->bindingDirection());
}
