// Reading a document: the file's type chooses the package reader, the
// conversion of older binary documents or an import. Anything that is not a
// package document opens untitled, so that saving never writes over it.

#include "window/document/VXTarsinDocument.h"

#include "window/document/VXTarsinDocumentErrors.h"
#include "window/document/VXTarsinDocumentTypes.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/legacy/VXOldBinaryDocument.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"
#include "foundation/zip/VXZippedFileWrappers.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"

#include "pf/ui/Alert.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace {

// Turns a file into the content of a document, whichever format it comes in.
// openDocumentWithContentsOfFile() finds or creates the document and shows failures, and
// readFromURLOfTypeError() picks a reader by type and settles whether the document keeps its file.
// Packages, and old binary data once rearranged as a package, meet in
// readFromTarsinPackageFileWrapperError(), which builds a dictionary and loads it into the model.
// Errors travel back through outError; a cancelled error means that the person has already been
// told or made the choice, so no further alert is shown. This flag, shared by all documents, makes
// the RTF type be refused while it is set.
std::atomic<bool> rtfOpeningBlock{false};

// Files read whole into memory (imports, older documents) stop here: a
// larger one is no document anybody wrote.
constexpr qint64 kMaximumReadFileSize = qint64(1) << 30;

// A regular file's bytes in one block of their size: reading it all at
// once grows the block past the end as it looks for more (to 32 MiB for a
// file of 20), and the block lives through the whole import. A file that
// tells no size (a pipe) is read to its end.
QByteArray wholeFileContents(QFile& file)
{
    // A sequential source such as a pipe has no meaningful size, so it is treated as 0 and read to
    // its end.
    const qint64 size = file.isSequential() ? 0 : file.size();
    if (size <= 0)
        return file.readAll();
    // The block is not cleared, so it must be cut to what was really read. A failed read gives -1,
    // which qMax turns into 0 bytes.
    QByteArray bytes(size, Qt::Uninitialized);
    bytes.truncate(qMax<qint64>(file.read(bytes.data(), size), 0));
    // A file that grew after its size was taken still has data left, which is added here; one that
    // shrank was already cut by the truncate.
    if (!file.atEnd())
        bytes += file.readAll();
    return bytes;
}

// The four types that share the package reader, templates included. isPackageDocumentType() is
// narrower and leaves the templates out, because only a document may go on being saved to the file
// it was read from.
bool isPackageType(const QString& type)
{
    return type == VXTarsinDocumentDocumentType || type == VXTarsinZippedDocumentDocumentType ||
           type == VXTarsinTemplateDocumentType || type == VXTarsinZippedTemplateDocumentType;
}

bool isPackageDocumentType(const QString& type)
{
    return type == VXTarsinDocumentDocumentType || type == VXTarsinZippedDocumentDocumentType;
}

int runAlert(VXTarsinDocument* document, const QString& message, const QString& informative,
             std::vector<QString> buttons = {QStringLiteral("OK")},
             pf::ui::Alert::Style style = pf::ui::Alert::Style::Warning)
{
    pf::ui::Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.buttons = std::move(buttons);
    alert.style = style;
    // Gives the position of the pressed button in the list, counted from 0; callers compare with
    // these numbers, so the order of the buttons is part of their logic.
    return alert.runModal(document->textEditorWindow());
}

// Ends a conversion that failed: it shows the alert itself and hands back the cancelled error, so
// that the opening code does not show a second one. The empty text it returns is the sign of
// failure the caller tests.
QString cannotConvert(VXTarsinDocument* document, const QString& informative, pf::Ref<pf::Error>* outError,
                      pf::ui::Alert::Style style = pf::ui::Alert::Style::Warning)
{
    runAlert(document, QStringLiteral("Can't convert file"), informative, {QStringLiteral("OK")}, style);
    pf::setError(outError, VXUserCancelledError());
    return QString();
}

} // namespace

void VXTarsinDocument::setRTFOpeningBlock(bool block) { rtfOpeningBlock = block; }

pf::Ref<VXTarsinDocument> VXTarsinDocument::openDocumentWithContentsOfFile(const QString& path, pf::Ref<pf::Error>* outError)
{
    pf::setError(outError, nullptr);
    // A file that is already open gives its existing document, so two documents never edit the
    // same file through here.
    if (VXTarsinDocument* open = openDocumentWithFile(path))
        return pf::Ref<VXTarsinDocument>(open);
    pf::Ref<pf::Error> error;
    const QString type = VXDocumentTypeForFileAtPath(path);
    // Made before the checks, so that each kind of failure below passes through the same close().
    pf::Ref<VXTarsinDocument> document = create();
    // Tested in this order so that a missing file is reported as missing and not as an unknown
    // kind. A failed read falls through to the common end with its error set.
    if (!QFileInfo::exists(path)) {
        error = VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentUndefinedError, QStringLiteral("There is no such file."));
    } else if (type.isEmpty()) {
        error = VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentUndefinedError,
                                                    QStringLiteral("Tarsin cannot open files of this kind."));
    } else if (document->readFromURLOfTypeError(path, type, &error)) {
        return document;
    }
    document->close();
    // Cancelling is the person's own choice, or follows an alert already shown, so it is passed on
    // silently.
    if (!VXIsUserCancelledError(error.get()))
        presentOpeningError(path, error.get());
    pf::setError(outError, error);
    return nullptr;
}

void VXTarsinDocument::presentOpeningError(const QString& path, const pf::Error* error)
{
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Warning;
    alert.messageText = QStringLiteral("The document \"%1\" could not be opened.").arg(QFileInfo(path).fileName());
    alert.informativeText = error ? VXErrorReason(error) : QStringLiteral("Unknown");
    alert.buttons = {QStringLiteral("OK")};
    // Shown without a parent window, as there is no opened document to attach it to.
    alert.runModal(nullptr);
}

bool VXTarsinDocument::readFromURLOfTypeError(const QString& path, const QString& type, pf::Ref<pf::Error>* outError)
{
    pf::setError(outError, nullptr);
    // Says whether the document may stay tied to the file it is read from; opening an old document
    // as a copy clears it.
    bool keepIdentity = true;
    if (type == VXTarsinDocumentDocumentType_OLD) {
        // The answers follow the button order: 0 opens a copy and goes on below, 1 converts the
        // file and leaves at once, 2 cancels before anything is read.
        const int answer = runAlert(this, QStringLiteral("Old format"),
                                    QStringLiteral("You've opened a document using the old Tarsin format. What would you like to do?"),
                                    {QStringLiteral("Open as a Copy"), QStringLiteral("Replace Existing File"),
                                     QStringLiteral("Cancel")},
                                    pf::ui::Alert::Style::Informational);
        if (answer == 2) {
            pf::setError(outError, VXUserCancelledError());
            return false;
        }
        if (answer == 1)
            return replaceOldFileWithPackage(path, outError);
        keepIdentity = false;
    }
    originalFilePath_ = path;
    // Has to be set before reading, because the package reader uses it to decide whether the
    // user's defaults are applied.
    if (VXIsTemplateDocumentType(type))
        openedFromTemplate_ = true;

    bool read = false;
    if (type == VXDOCXDocumentType) {
        read = readFromDOCXError(path, outError);
    } else if (type == VXHTMLDocumentType || type == VXRTFDDocumentType) {
        read = readUsingCocoaStringFromURLError(path, outError);
    } else if (isPackageType(type)) {
        // Packages get the path and not the bytes, since a package can be a folder.
        read = readPackageDocumentAtPath(path, type, outError);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentUndefinedError, file.errorString()));
            return false;
        }
        // Checked before the contents are read, so a huge file costs no memory.
        if (file.size() > kMaximumReadFileSize) {
            pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentUndefinedError,
                                                                       QStringLiteral("The file is too large to open.")));
            return false;
        }
        originalFileType_ = type;
        read = readFromDataOfTypeError(wholeFileContents(file), type, outError);
    }
    if (!read)
        return false;
    checkSpellingAfterLoading();
    rememberFileModificationDate();
    // Cleared at the end of the reading, so that nothing done while loading makes the new document
    // look edited.
    changeCount_ = 0;
    changesSinceLastBackup_ = false;
    // Only here does the document take the file as its own, so that a plain save goes back to it.
    // A template fails the test by its type, an old document opened as a copy by keepIdentity.
    if (keepIdentity && isPackageDocumentType(type)) {
        setFileType(type);
        setFileURL(path);
        rememberFileModificationDate();
        return true;
    }
    // Templates, imports and older documents opened as copies: untitled.
    setFileType(VXTarsinDocumentDocumentType);
    // With an empty address the document counts as never saved, so the source file is not a target
    // for saving.
    setFileURL(QString());
    return true;
}

// Converts, reads the result, and only then removes the old file, so that a failure in the first
// two steps leaves the original where it was.
bool VXTarsinDocument::replaceOldFileWithPackage(const QString& path, pf::Ref<pf::Error>* outError)
{
    const QString converted = convertOldFileToPackageError(path, outError);
    if (converted.isEmpty())
        return false;
    if (!readFromURLOfTypeError(converted, VXDocumentTypeForFileAtPath(converted), outError))
        return false;
    if (!QFile::remove(path)) {
        // Two files would stand for one document: the new one goes again.
        QFileInfo(converted).isDir() ? (void)QDir(converted).removeRecursively() : (void)QFile::remove(converted);
        // The reading above has tied this document to the converted file, which is gone now.
        setFileURL(QString());
        return false;
    }
    setFileType(VXTarsinDocumentDocumentType);
    setFileURL(converted);
    rememberFileModificationDate();
    return true;
}

bool VXTarsinDocument::readPackageDocumentAtPath(const QString& path, const QString& type, pf::Ref<pf::Error>* outError)
{
    originalFileType_ = type;
    pf::Ref<pf::Error> packageError;
    // Whatever keeps the package from being opened is reported as a bad zip file, with the
    // underlying reason attached.
    pf::Ref<pf::FileWrapper> package = VXDocumentPackageFileWrapperAtPath(path, &packageError);
    if (!package) {
        const QString reason = packageError ? packageError->localizedDescription() : QStringLiteral("Unknown");
        VXLog_imp(1, "readFromFileWrapper, unzipping failed: %@", reason);
        pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentBadZipFile, reason));
        return false;
    }
    return readFromTarsinPackageFileWrapperError(package.get(), outError);
}

// The same choice as when reading from a path, for contents already in memory: a type that is no
// package needs a regular file, and a package may come as a folder or as one zipped file.
bool VXTarsinDocument::readFromFileWrapperOfTypeError(const pf::FileWrapper* wrapper, const QString& type,
                                                      pf::Ref<pf::Error>* outError)
{
    originalFileType_ = type;
    if (!isPackageType(type)) {
        if (!wrapper || wrapper->isDirectory()) {
            pf::setError(outError, VXTarsinDocumentErrorWithErrorCode(kVXTarsinDocumentUndefinedError));
            return false;
        }
        return readFromDataOfTypeError(wrapper->regularFileContents(), type, outError);
    }
    // The constness is dropped only so that the reference can hold the wrapper; it is passed on as
    // const again.
    pf::Ref<pf::FileWrapper> package(const_cast<pf::FileWrapper*>(wrapper));
    // A folder is used as it is, while a single file is taken for a zip archive and unpacked
    // first.
    if (wrapper && !wrapper->isDirectory()) {
        try {
            package = fileWrapperByUnzipping(wrapper);
        } catch (const pf::Exception& failure) {
            VXLog_imp(1, "readFromFileWrapper, unzipping failed: %@", failure.reason());
            pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentBadZipFile, failure.reason()));
            return false;
        }
    }
    return readFromTarsinPackageFileWrapperError(package.get(), outError);
}

// Sends raw bytes to the reader for their type. Types not named here go to the general conversion
// at the end.
bool VXTarsinDocument::readFromDataOfTypeError(const QByteArray& data, const QString& type, pf::Ref<pf::Error>* outError)
{
    if (type == VXOPMLDocumentType)
        return loadOPMLDataRepresentationError(data, outError);
    if (type == VXPlainTextDocumentType)
        return loadPlainTextFileDataRepresentationError(data, outError);
    if (type == VXRTFDocumentType) {
        if (rtfOpeningBlock)
            return false;
        return loadRTFDataRepresentationError(data, outError);
    }
    if (type == VXTarsinDocumentDocumentType_OLD || type == VXTarsinTemplateDocumentType_OLD)
        return loadTarsinDocumentDataRepresentationError(data, outError);
    if (type == VXWordDocumentType) {
        // Files with the Word type can really contain RTF, which begins with an opening brace and
        // "\rtf". The contents decide: such a file goes to the RTF reader, and the rest are
        // refused.
        if (data.size() > 5 && data.startsWith("{\\rtf"))
            return loadRTFDataRepresentationError(data, outError);
        // No reader of the binary Word format is at hand.
        pf::setError(outError, VXTarsinDocumentErrorWithErrorCode(kVXTarsinDocumentConversionFailed));
        return false;
    }
    return loadForConversionDataRepresentationError(data, outError);
}

bool VXTarsinDocument::readPackageWrapperWithDefaults(const pf::FileWrapper* package, bool applyDefaults,
                                                      int64_t* formatVersionDelta, pf::Ref<pf::MutableDictionary>* dictionary,
                                                      pf::Ref<VXDocumentStyleEnvironment>* environment,
                                                      pf::Ref<VXChangeAuthorList>* authors, pf::Ref<pf::Error>* outError)
{
    // Held in a local reference because the parameters take a plain pointer, which has to stay
    // valid for the whole call.
    pf::Ref<VXTextLanguage> language = VXEditGlobalDelegateManager::delegate()->defaultLanguage();
    *dictionary =
        documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
            VXPackageReadingParameters{.package = package,
                                       .styleEnvironment = environment,
                                       .changeAuthorList = authors,
                                       .formatVersionDelta = formatVersionDelta,
                                       .outError = outError,
                                       .matchingMethod = changedStylesMatchingMethod(),
                                       .applyDefaults = applyDefaults,
                                       .defaultLanguage = language.get(),
                                       .defaultNominalZoomPercent = defaultNominalZoomPercent(),
                                       .defaultSpreadMode = defaultSpreadMode()});
    // The dictionary itself is the result; a null one means failure, with the reason left in
    // outError by the reader.
    return *dictionary != nullptr;
}

bool VXTarsinDocument::readFromTarsinPackageFileWrapperError(const pf::FileWrapper* package, pf::Ref<pf::Error>* outError)
{
    pf::Ref<pf::MutableDictionary> dictionary;
    pf::Ref<VXDocumentStyleEnvironment> environment;
    pf::Ref<VXChangeAuthorList> authors;
    int64_t delta = 0;
    // The user's defaults are asked for only when the document comes from a template; an existing
    // document is read without them.
    if (!readPackageWrapperWithDefaults(package, openedFromTemplate_, &delta, &dictionary, &environment, &authors, outError))
        return false;
    if (!loadDocumentDictionaryStyleEnvironmentChangeAuthorsListError(dictionary.get(), environment.get(), authors.get(),
                                                                      outError))
        return false;
    // A positive difference brings up the notice about forward compatibility. It comes after the
    // loading has succeeded and does not make the reading fail.
    if (delta > 0)
        runAlert(this, VXForwardCompatibilityTitle, VXForwardCompatibilityMessage, {QStringLiteral("OK")},
                 pf::ui::Alert::Style::Informational);
    return true;
}

bool VXTarsinDocument::loadDocumentDictionaryStyleEnvironmentChangeAuthorsListError(
    const pf::Dictionary* dictionary, VXDocumentStyleEnvironment* environment, VXChangeAuthorList* authors,
    pf::Ref<pf::Error>* outError)
{
    // Set for as long as the model is being filled, so that code testing it, such as the check for
    // changes by another program, keeps away from a half-loaded document. Both ways out must clear
    // it.
    loading_ = true;
    // A null dictionary counts as a failed load and is not handed to the model.
    const bool loaded = dictionary && documentModel_->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(
                                          dictionary, environment, authors);
    if (!loaded) {
        loading_ = false;
        pf::setError(outError, VXTarsinDocumentErrorWithErrorCode(kVXTarsinDocumentMissingTextModel));
        return false;
    }
    // Whatever loading registered, nothing of it is to be undone.
    VXUndoManager* undo = documentModel_->undoManager();
    undo->willChange();
    undo->reset();
    // Lowered only once the undo history is empty.
    loading_ = false;
    changeCount_ = 0;
    return true;
}

pf::Ref<pf::MutableDictionary> VXTarsinDocument::loadDefaultTemplateDocumentDictionaryChangeAuthorListError(
    pf::Ref<VXDocumentStyleEnvironment>* environment, pf::Ref<VXChangeAuthorList>* authors, pf::Ref<pf::Error>* outError)
{
    return importTemplateDictionary(environment, authors, outError);
}

// Takes the long way round on purpose: the old data becomes a dictionary, that is archived as a
// package in memory, and the package is read like any other. Old documents thus pass through the
// same loading steps as new ones, and nothing is written to disk.
bool VXTarsinDocument::loadTarsinDocumentDataRepresentationError(const QByteArray& data, pf::Ref<pf::Error>* outError)
{
    pf::Ref<pf::MutableDictionary> old = VXDocumentDictionaryWithOldData(data, outError);
    if (!old)
        return false;
    pf::Ref<pf::FileWrapper> package;
    try {
        package = VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(old.get());
    } catch (const std::exception& failure) {
        pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentUndefinedError,
                                                                   QString::fromUtf8(failure.what())));
        return false;
    }
    return readFromTarsinPackageFileWrapperError(package.get(), outError);
}

// Writes a converted package next to the old file and returns its path, or an empty text after
// telling the person what went wrong. The old file is only read here; removing it is left to
// replaceOldFileWithPackage().
QString VXTarsinDocument::convertOldFileToPackageError(const QString& path, pf::Ref<pf::Error>* outError)
{
    const QFileInfo old(path);
    // Only the last suffix is exchanged: "plan.v2.old" keeps "plan.v2" and gets the present
    // extension.
    const QString converted = old.dir().filePath(old.completeBaseName() + QLatin1Char('.') + VXTarsinDocumentExtension);
    // An existing file of that name is never written over; the conversion stops before the old
    // file is even opened.
    if (QFileInfo::exists(converted))
        return cannotConvert(this, QStringLiteral("The file \"%1\" already exists.").arg(QFileInfo(converted).fileName()),
                             outError);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaximumReadFileSize)
        return cannotConvert(this, QStringLiteral("Could not read old file."), outError);
    const QByteArray data = file.readAll();
    file.close();
    pf::Ref<pf::MutableDictionary> dictionary;
    try {
        // No error is asked for, because a null result and an exception both lead to the same
        // short message below.
        dictionary = VXDocumentDictionaryWithOldData(data, nullptr);
    } catch (const std::exception&) {
        dictionary = nullptr;
    }
    if (!dictionary)
        return cannotConvert(this, QStringLiteral("Could not parse old file."), outError);
    pf::Ref<pf::FileWrapper> package;
    try {
        package = VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(dictionary.get());
        // By default the package is zipped into one file; it stays a folder only if the user
        // prefers packages.
        if (!saveDocumentsAsPackages())
            package = fileWrapperByZipping(package.get());
    } catch (const pf::Exception& failure) {
        return cannotConvert(this, QStringLiteral("Failed to zip package: %1").arg(failure.reason()), outError);
    } catch (const std::exception& failure) {
        return cannotConvert(this, QStringLiteral("Failed to zip package: %1").arg(QString::fromUtf8(failure.what())),
                             outError);
    }
    if (!package->writeToPath(converted, nullptr))
        return cannotConvert(this, QStringLiteral("Could not save new file."), outError);
    // The converted document keeps the dates of the one it replaces.
    QFile written(converted);
    if (written.open(QIODevice::ReadWrite)) {
        // The date can only be set on an open file. ReadWrite is used because opening with
        // WriteOnly alone would empty the file just written.
        written.setFileTime(old.lastModified(), QFileDevice::FileModificationTime);
        written.close();
    }
    return converted;
}
