#pragma once
// Reads a zip archive entry by entry (the DOCX importer, citation scanning):
// lists it once, extracts each entry at most once and keeps it. Once an
// error has occurred every later call fails with the same code.
//
// The listing remembers where each entry stands and keeps the archive open,
// so extracting goes straight to the entry instead of opening and walking the
// archive again (reading every entry of a large archive stays linear). Of several entries with one name the first counts,
// as everywhere in the zip layer. What one accessor holds is bounded by
// VXZipMaximumExpandedSize: an extraction beyond it fails with code 6.

#include "pf/Error.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <minizip/unzip.h>

#include <map>
#include <memory>
#include <optional>

namespace vxzip {
class ReadingArchive;
}

inline const QString VXZipAccessorErrorDomain = QStringLiteral("VXZipAccessorErrorDomain");

class VXZipAccessor : public pf::Object {
public:
    enum ErrorCode : int32_t {
        NoError = 0,
        CantOpenArchive = 1,
        CantGetInitialItemInfo = 2,
        CantGetFinalItemInfo = 3,
        CantStepToNextItem = 4,
        CantOpenCurrentItem = 5,
        CantReadCurrentItem = 6,
        CantCloseCurrentItem = 7,
        DirectoryMismatch = 8,
    };
    // Entry name → its bytes once extracted, none until then.
    using Directory = std::map<QString, std::optional<QByteArray>>;

    explicit VXZipAccessor(QString archivePath);
    ~VXZipAccessor() override;
    static pf::Ref<VXZipAccessor> initWithZipArchivePath(const QString& path);

    // The directory, listed on first use; none once an error has occurred.
    const Directory* directory();
    // The entry names (in no defined order), or none with an error.
    std::optional<QStringList> fileList(pf::Ref<pf::Error>* outError);
    // The entry's bytes; none without an error for a name the archive does
    // not hold, none with an error when reading fails.
    std::optional<QByteArray> fileWithPathError(const QString& name, pf::Ref<pf::Error>* outError);
    // The size the archive declares for the entry (an entry delivers exactly
    // that many bytes or fails), known from the listing without reading it;
    // none for a name the archive does not hold or when listing failed.
    // Readers with budgets of their own ask before they read.
    std::optional<uint64_t> declaredSizeOfEntry(const QString& name);
    // Lets go of the entry's bytes kept since it was read (a reader done
    // with a large part need not hold it while the rest of its work runs);
    // a later read extracts it again.
    void forgetEntry(const QString& name);

    // Lists an archive; none with the code on failure.
    static std::optional<QStringList> extractFileListFromArchiveError(const QString& archivePath, int32_t* code);
    // Extracts one entry; none with code 0 when no entry has the name.
    static std::optional<QByteArray> extractFileAtPathFromArchiveError(const QString& name, const QString& archivePath,
                                                                        int32_t* code);
    // The text of a code; empty above 8.
    static QString errorStringFromErrorCode(int32_t code);

    const QString& archivePath() const { return archivePath_; }
    int32_t errorCode() const { return error_; }
    const char* className() const override { return "VXZipAccessor"; }

private:
    // The error of the code, naming the entry that failed (and the bound
    // it went beyond) once one has.
    pf::Ref<pf::Error> makeError() const;
    bool listArchive();
    std::optional<QByteArray> extractListedEntry(const QString& name, int32_t* code);

    QString archivePath_;
    std::optional<Directory> directory_;
    std::unique_ptr<vxzip::ReadingArchive> archive_;   // open from the listing on
    QHash<QString, unz64_file_pos> positions_;   // where each listed entry stands
    QHash<QString, uint64_t> declaredSizes_;     // the first entry of each name
    uint64_t heldBytes_ = 0;
    int32_t error_ = NoError;
    QString failedEntry_;
    QString failedBound_;   // the bound the failed entry went beyond, if any
};
