#pragma once
// A document on disk: a package folder ("main.xml" and the side folders) or
// the same folder zipped into one file. Writing builds the whole new item
// beside the old one and puts it in place in one step, so a save that fails
// or dies half-way leaves the previous document as it was. Reading takes
// either form and turns it into the document dictionary that the document
// model loads.

#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/FileWrapper.h"

class VXChangeAuthorList;
class VXDocumentStyleEnvironment;
class VXSpreadMode;
class VXStyleSetResolver;
class VXTextLanguage;

// The error domain of zipped packages that cannot be opened or saved. The
// description is a sentence for the user that names the file; the zip
// layer's own text (codes, temporary paths) goes to the log.
inline const QString VXDocumentPackageErrorDomain = QStringLiteral("VXDocumentPackageErrorDomain");
// Damaged, or no zip archive at all (a file that is neither folder nor zip).
// A large main document of a zipped package is inflated only as it is read,
// so its damage is this error of reading the package, not of opening it.
inline constexpr int64_t VXDocumentPackageUnreadableZip = 1;
// Expands past the package's budget (VXPackageExpansionBudget.h).
inline constexpr int64_t VXDocumentPackageTooLarge = 2;
// The temporary folder that zipping and unzipping go through cannot be
// written (full, read-only, missing).
inline constexpr int64_t VXDocumentPackageTemporaryFolderUnwritable = 3;
// The document holds a value the format has no form for; nothing is written.
inline constexpr int64_t VXDocumentPackageUnwritableContent = 4;

// What the owner shows when a document comes from a newer writer: reading
// goes on, and some of what it holds may be dropped.
inline const QString VXForwardCompatibilityTitle = QStringLiteral("Forward Compatibility");
inline const QString VXForwardCompatibilityMessage = QStringLiteral(
    "This document was created by a newer version of Tarsin. Some of the formatting and information in it will be discarded.");

// What reading a package takes and where it answers. Every answer is
// optional: a reader that needs none of them leaves it unset.
struct VXPackageReadingParameters {
    const pf::FileWrapper* package = nullptr;
    // Answers: the package's style environment, its change authors, how many
    // format versions the package stands before (or, negative, after) ours,
    // and the reason a package cannot be read.
    pf::Ref<VXDocumentStyleEnvironment>* styleEnvironment = nullptr;
    pf::Ref<VXChangeAuthorList>* changeAuthorList = nullptr;
    int64_t* formatVersionDelta = nullptr;
    pf::Ref<pf::Error>* outError = nullptr;
    // How styles named by the package find the ones of the resolver.
    VXStyleSetResolver* styleSetResolver = nullptr;
    int32_t matchingMethod = 1;
    // For a new document from a template or a fresh package.
    bool applyDefaults = false;
    VXTextLanguage* defaultLanguage = nullptr;
    double defaultNominalZoomPercent = 100;
    VXSpreadMode* defaultSpreadMode = nullptr;
};

// The document dictionary of a package, ready for the document model to
// load; none when the package cannot be read (the reason in the error).
// Selection sentinels found in the main text are taken out and their ranges
// stored under "aspect-selections". With applyDefaults (a new document from
// a template or a fresh package), an empty main text whose style gives no
// language takes the default language (unless none or the "none" language),
// and the view options take the default zoom and spread mode: a nominal
// zoom of 1 or 2 is fit width or fit page at 100 %, anything else that
// percentage.
pf::Ref<pf::MutableDictionary>
documentDictionaryFromPackageFileWrapperStyleEnvironmentChangeAuthorListFormatVersionDeltaStyleSetResolverMatchingMethodApplyDefaultsDefaultLanguageDefaultNominalZoomPercentDefaultSpreadModeError(
    const VXPackageReadingParameters& reading);

// Whether the folder is a document package, which a save may replace: its
// main document ("main.xml", or "main.xml.gz") and nothing but the side
// folders of pictures, references and template information, holding files.
// Anything foreign in it (the user's own folder of that name) means no.
bool VXIsDocumentPackageFolder(const QString& folder);

// Writes a package (folder or zipped) at the path, replacing what is there
// only once the new item is complete; a folder there is replaced only when
// it is a package (above), any other is refused and left as it was.
[[nodiscard]] bool VXWritePackageFileWrapperToPath(const pf::FileWrapper* package, const QString& path,
                                                   pf::Ref<pf::Error>* outError);

// Writes the document dictionary's package at the path, as a folder or
// zipped, as VXWritePackageFileWrapperToPath does.
[[nodiscard]]
bool VXWriteDocumentPackageToPath(const pf::Dictionary* documentDictionary, const QString& path, bool zipped,
                                  pf::Ref<pf::Error>* outError);
// The package folder at the path: the folder itself, or the folder a zipped
// package expands to. None with the reason in the error.
pf::Ref<pf::FileWrapper> VXDocumentPackageFileWrapperAtPath(const QString& path, pf::Ref<pf::Error>* outError);
// The package folder that a zipped package's bytes expand to.
pf::Ref<pf::FileWrapper> VXDocumentPackageFileWrapperWithZippedData(const QByteArray& zipped, pf::Ref<pf::Error>* outError);
