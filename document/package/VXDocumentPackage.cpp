/*
 * Moves documents between their form on disk and the document dictionary. Reading takes two steps:
 * a path or zipped bytes first become a package folder held as a file wrapper, expanded if need
 * be, and the unarchiver then turns that wrapper into a dictionary, which is adjusted before it is
 * returned. Writing runs the other way: archive, zip if asked, then put in place. The file name
 * set on an expanded package links the two reading steps, because later errors name their subject
 * from it. Failures of unzipping and zipping arrive as exceptions and leave as pf::Error values
 * with a sentence for the user.
 */
#include "document/package/VXDocumentPackage.h"

#include "document/model/VXDocumentDictionaryKeys.h"

#include "document/settings/VXAspectConfiguration.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "document/format/VXSelectionSentinels.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "structures/textmodel/VXTextModel.h"
#include "foundation/logging/VXLog.h"
#include "foundation/codec/VXPackageExpansionBudget.h"
#include "foundation/codec/VXPackageMainDocument.h"
#include "foundation/xml/VXXMLUnarchiver.h"
#include "foundation/zip/VXZipEntryAsGzip.h"
#include "foundation/zip/VXZipException.h"
#include "foundation/zip/VXZippedFileWrappers.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "attributes/xml/VXDocumentFormat.h"

#include "pf/Number.h"
#include "pf/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A new, still empty document takes the language the user chose for new
// documents when its first character's style gives none.
void applyDefaultLanguage(VXTextModel* textModel, VXTextLanguage* language)
{
    // The "none" language counts as no choice, both here and for the style's language below.
    if (!textModel || !language || language->isNone())
        return;
    pf::MutableAttributedString* text = textModel->text();
    // An empty text still holds one character, so the test is for length 1, not 0. It also
    // guarantees that index 0 can be read below.
    if (!text || text->length() != 1)
        return;
    auto* style = pf::as<VXCharacterStyle>(text->attributeAtIndex(kCharacterStyleKey, 0, nullptr));
    auto* variation = pf::as<VXCharacterStyleVariation>(text->attributeAtIndex(kCharacterStyleVariationKey, 0, nullptr));
    // A character without a variation attribute is looked up as variation 0.
    VXTextLanguage* styled = style ? style->textLanguageInVariation(variation ? variation->value() : 0) : nullptr;
    if (styled && !styled->isNone())
        return;
    // The language goes on the character itself as an attribute, and the style is left as it is.
    text->addAttributeValueRange(kTextLanguageKey, pf::Ref<pf::Object>(language), pf::makeRange(0, 1));
}

// One number carries both the zoom mode and the percentage. 2 gives mode 2 at 100, while 150 gives
// mode 0 at 150. The values 1 and 2 can therefore never mean 1 % or 2 %.
void applyDefaultZoom(pf::MutableDictionary* dictionary, double nominalZoomPercent, VXSpreadMode* spreadMode)
{
    // A dictionary without view options stays without them, and the defaults are then dropped.
    auto* viewOptions = pf::as<pf::Dictionary>(dictionary->objectForKey(kDocumentViewOptionsKey));
    if (!viewOptions)
        return;
    // Working on a copy keeps the other view options. The copy must be stored back under the same
    // key at the end, or the changes are lost.
    auto options = viewOptions->mutableCopy();
    int32_t zoomMode = 0;
    double zoom = nominalZoomPercent;
    if (nominalZoomPercent == 2 || nominalZoomPercent == 1) {
        zoomMode = int32_t(nominalZoomPercent);
        zoom = 100;
    }
    options->setObjectForKey(pf::Ref<pf::Object>(VXZoomMode::zoomModeWithValue(zoomMode)), QStringLiteral("zoom-mode"));
    options->setObjectForKey(pf::Number::withFloat(float(zoom)), QStringLiteral("zoom"));
    // Without a default spread mode, mode 0 is set, so the value the package brought is replaced
    // in either case.
    options->setObjectForKey(pf::Ref<pf::Object>(spreadMode ? spreadMode : VXSpreadMode::spreadModeWithValue(0)),
                             QStringLiteral("spread-mode"));
    dictionary->setObjectForKey(options, kDocumentViewOptionsKey);
}

pf::Ref<pf::Error> packageError(int64_t code, const QString& reason)
{
    return pf::Error::make(VXDocumentPackageErrorDomain, code, reason);
}

// Only the last part of the path is shown: "/home/docs/a.zip" becomes “a.zip”.
QString quotedFileName(const QString& path)
{
    return QStringLiteral("“%1”").arg(QFileInfo(path).fileName());
}

// "the temporary folder “/tmp” could not be written (No space left on device)"
QString unwritableTemporaryFolder(const VXZipException* failure)
{
    QString text = QStringLiteral("the temporary folder “%1” could not be written").arg(pf::temporaryDirectory());
    // The reason in brackets is optional: savingError passes null when the failure did not come
    // from the zip layer.
    if (failure && !failure->systemReason().isEmpty())
        text += QStringLiteral(" (%1)").arg(failure->systemReason());
    return text;
}

// The user reads what is wrong with which file; the text of the zip layer,
// with its codes and temporary paths, goes to the log.
pf::Ref<pf::Error> openingError(const QString& subject, const pf::Exception& failure)
{
    VXLog_imp(1, "Opening %@ failed: %@", subject, failure.reason());
    const auto* zip = dynamic_cast<const VXZipException*>(&failure);
    // An exception from outside the zip layer has no cause of its own and is reported as a damaged
    // archive. In the Writing case below, zip is therefore never null.
    const VXZipException::Cause cause = zip ? zip->cause() : VXZipException::Cause::Archive;
    switch (cause) {
    case VXZipException::Cause::TooLarge:
        return packageError(VXDocumentPackageTooLarge,
                            QStringLiteral("%1 could not be opened because its contents expand to more than %2.")
                                .arg(subject, VXPackageExpansionBudgetDescription()));
    case VXZipException::Cause::Writing:
        return packageError(VXDocumentPackageTemporaryFolderUnwritable,
                            QStringLiteral("%1 could not be opened because %2.").arg(subject, unwritableTemporaryFolder(zip)));
    // Leaves the switch for the return below. Having no default label lets a compiler warn when a
    // new cause is not handled here.
    case VXZipException::Cause::Archive: break;
    }
    // The reading function below reports a damaged main document with this same code and sentence,
    // so the user sees one message whether the damage shows early or late. Change both together.
    return packageError(VXDocumentPackageUnreadableZip,
                        QStringLiteral("%1 could not be opened because it is damaged or is not a document.").arg(subject));
}

// Every failure of zipping gets the temporary-folder code, whatever its cause. The exception only
// adds the system's reason, if it has one.
pf::Ref<pf::Error> savingError(const QString& subject, const pf::Exception& failure)
{
    VXLog_imp(1, "Saving %@ failed: %@", subject, failure.reason());
    const auto* zip = dynamic_cast<const VXZipException*>(&failure);
    return packageError(VXDocumentPackageTemporaryFolderUnwritable,
                        QStringLiteral("%1 could not be saved because %2.").arg(subject, unwritableTemporaryFolder(zip)));
}

// The package that unzipping makes, or none with the error the user reads.
template <class Unzipping>
pf::Ref<pf::FileWrapper> unzippedPackage(const Unzipping& unzip, const QString& subject, pf::Ref<pf::Error>* outError)
{
    pf::setError(outError, nullptr);
    try {
        // Only pf::Exception is turned into an error; an exception of another type passes through
        // to the caller.
        return unzip();
    } catch (const pf::Exception& failure) {
        pf::setError(outError, openingError(subject, failure));
        return nullptr;
    }
}

// Whether the package's main document is a zip entry that was left
// deflated (VXZipEntryAsGzip.h) and turns out damaged: its bytes are checked
// only as it is read, so what unzipping would have found comes out as a
// main document whose reading broke off.
bool mainDocumentIsDamagedZipEntry(const pf::FileWrapper* package, const pf::Error* error)
{
    // Cheap tests come first. Only a structure error from the XML unarchiver can stem from data
    // that broke off, so any other error keeps its own message.
    if (!package || !package->isDirectory() || !error || error->domain() != VXXMLUnarchiverErrorDomain
        || error->code() != VXXMLUnarchiverBadDocumentStructure)
        return false;
    const auto& children = package->fileWrappers();
    const auto packed = children.find(QStringLiteral("main.xml.gz"));
    // Each condition rules out a main document that did not come from a zip entry left deflated: a
    // plain main.xml is present, there is no packed file, its contents are still on disk, or its
    // bytes lack the form that VXZipEntryAsGzip.h gives such entries. The on-disk test stands
    // before the call that asks for the contents.
    if (children.count(QStringLiteral("main.xml")) || packed == children.end() || !packed->second->isRegularFile()
        || packed->second->regularFileContentsAreOnDisk()
        || !VXIsGzipMemberOfZipEntry(packed->second->regularFileContents()))
        return false;
    VXPackageMainDocument main(package);
    // The read that failed belonged to the unarchiver, so this separate main document opens a
    // reader of its own before it is asked how its data ended.
    main.newReader();
    return main.endingAfterFailedRead() == VXPackageMainDocument::Ending::Damaged;
}

// The subject of an opening error: the zipped file the package was expanded
// from, when it is known.
QString packageSubject(const pf::FileWrapper* package)
{
    return package->filename().isEmpty() ? QStringLiteral("The zipped document") : quotedFileName(package->filename());
}

} // namespace

// The order of the steps matters: outputs are cleared, the package is unarchived, a failure is
// given its final error, selections are taken out of the text, and only then are defaults applied.
pf::Ref<pf::MutableDictionary>
documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
    const VXPackageReadingParameters& reading)
{
    pf::setError(reading.outError, nullptr);
    // Cleared before reading, so that a caller who reuses its variables does not find the previous
    // document's objects after a failure.
    if (reading.styleEnvironment)
        *reading.styleEnvironment = nullptr;
    if (reading.changeAuthorList)
        *reading.changeAuthorList = nullptr;
    pf::Ref<pf::Dictionary> root =
        VXTarsinDocumentXMLUnarchiver::unarchivedRootObjectWithFileWrapperMatchingMethodFormatVersionDeltaStyleEnvironmentChangeAuthorListStyleSetResolverError(
            reading.package, reading.matchingMethod, reading.formatVersionDelta, reading.styleEnvironment,
            reading.changeAuthorList, reading.styleSetResolver, reading.outError);
    // The damage test needs the unarchiver's error, so it is skipped for a caller that passed no
    // outError; that caller just gets null.
    if (!root && reading.outError && mainDocumentIsDamagedZipEntry(reading.package, reading.outError->get())) {
        const QString subject = packageSubject(reading.package);
        VXLog_imp(1, "Opening %@ failed: its main document is a damaged zip entry", subject);
        // Replaces the unarchiver's structure error, which would blame the XML, with the one for a
        // damaged file.
        pf::setError(reading.outError,
                     packageError(VXDocumentPackageUnreadableZip,
                                  QStringLiteral("%1 could not be opened because it is damaged or is not a document.").arg(subject)));
    }
    if (!root)
        return nullptr;
    // The keys set below go into this copy, not into the unarchived root.
    pf::Ref<pf::MutableDictionary> dictionary = root->mutableCopy();

    auto* textModel = pf::as<VXTextModel>(dictionary->objectForKey(kDocumentTextModelKey));
    if (textModel && textModel->text()) {
        // This must come before the defaults: sentinels are part of the text, and an empty text
        // that still held one would be longer than 1 and miss the default language.
        pf::Ref<pf::MutableArray> selections = extractAspectSelections(textModel->text());
        // The key is left unset when there are no selections, so no empty array is stored.
        if (selections && selections->count() > 0)
            dictionary->setObjectForKey(selections, kDocumentAspectSelectionsKey);
    }
    if (reading.applyDefaults) {
        applyDefaultLanguage(textModel, reading.defaultLanguage);
        applyDefaultZoom(dictionary.get(), reading.defaultNominalZoomPercent, reading.defaultSpreadMode);
    }
    return dictionary;
}

bool VXWriteDocumentPackageToPath(const pf::Dictionary* documentDictionary, const QString& path, bool zipped,
                                  pf::Ref<pf::Error>* outError)
{
    pf::setError(outError, nullptr);
    pf::Ref<pf::FileWrapper> package;
    try {
        package = VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(documentDictionary);
    } catch (const std::exception& failure) {
        // A value the writer refuses: the save fails as a whole, and what
        // stands at the path stays.
        VXLog_imp(1, "Saving %@ failed: %s", quotedFileName(path), failure.what());
        pf::setError(outError, packageError(VXDocumentPackageUnwritableContent,
                                            QStringLiteral("%1 could not be saved because it holds something that cannot "
                                                           "be written in a document.")
                                                .arg(quotedFileName(path))));
        return false;
    }
    if (zipped) {
        try {
            package = fileWrapperByZipping(package.get());
        } catch (const pf::Exception& failure) {
            // Zipping happens before the path is touched, so returning here leaves the old
            // document in place.
            pf::setError(outError, savingError(quotedFileName(path), failure));
            return false;
        }
    }
    return VXWritePackageFileWrapperToPath(package.get(), path, outError);
}

// Works as an allow-list that stops at the first entry it does not know. An empty or missing
// folder lists nothing and so ends as no package.
bool VXIsDocumentPackageFolder(const QString& folder)
{
    const QDir dir(folder);
    // Hidden and system entries are listed too. Without them a folder holding main.xml and the
    // user's ".notes" would pass as a package and could be replaced.
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    bool hasMain = false;
    for (const QFileInfo& entry : dir.entryInfoList(all)) {
        const QString name = entry.fileName();
        // Tested before isFile and isDir, because QFileInfo follows links for those two and a link
        // to a file would pass as a file.
        if (entry.isSymLink())
            return false;
        if (name == QLatin1String("main.xml") || name == QLatin1String("main.xml.gz")) {
            // A folder that is merely named main.xml does not count as a main document.
            if (!entry.isFile())
                return false;
            hasMain = true;
            continue;
        }
        if (!entry.isDir() || (name != VXXMLImagesFolder && name != VXXMLCitationsFolder && name != VXXMLTemplateInfoFolder))
            return false;
        // Side folders may hold plain files only; a folder nested inside one makes the whole
        // folder foreign.
        for (const QFileInfo& inner : QDir(entry.filePath()).entryInfoList(all))
            if (inner.isSymLink() || !inner.isFile())
                return false;
    }
    return hasMain;
}

bool VXWritePackageFileWrapperToPath(const pf::FileWrapper* package, const QString& path, pf::Ref<pf::Error>* outError)
{
    // The check is handed to the file wrapper as a callback, which decides there whether an
    // existing folder may give way.
    return package->writeToPath(path, outError, &VXIsDocumentPackageFolder);
}

pf::Ref<pf::FileWrapper> VXDocumentPackageFileWrapperWithZippedData(const QByteArray& zipped, pf::Ref<pf::Error>* outError)
{
    pf::Ref<pf::FileWrapper> package = unzippedPackage(
        [&] { return fileWrapperByUnzipping(pf::FileWrapper::regularFileWithContents(zipped).get()); },
        QStringLiteral("The zipped document"), outError);
    // With the name cleared, packageSubject falls back to "The zipped document", the same subject
    // used for the unzipping errors above.
    if (package)
        package->setFilename(QString());
    return package;
}

pf::Ref<pf::FileWrapper> VXDocumentPackageFileWrapperAtPath(const QString& path, pf::Ref<pf::Error>* outError)
{
    pf::setError(outError, nullptr);
    pf::Ref<pf::FileWrapper> item = pf::FileWrapper::readFromPath(path, outError);
    // A failed read returns null with the error already set, and a folder is returned as it is.
    // Only a regular file goes on to be unzipped, so a file that is no archive fails there.
    if (!item || item->isDirectory())
        return item;
    // Expanded from the file itself: a zipped package is never held whole.
    pf::Ref<pf::FileWrapper> package =
        unzippedPackage([&] { return fileWrapperByUnzippingArchiveAtPath(path); }, quotedFileName(path), outError);
    // Named after the file it was expanded from, for the errors of reading it.
    if (package)
        package->setFilename(QFileInfo(path).fileName());
    return package;
}
