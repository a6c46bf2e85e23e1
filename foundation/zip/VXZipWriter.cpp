/*
 * Turns a sequence of named byte runs into a zip archive, with a status that gates every step. The
 * first entry creates the archive and moves the status from NotOpened to Open; entries then go
 * begin, write, finish, and close ends in Closed. A failing step goes through setErrorCode, which
 * records the error, gives up the handle and leaves the status at Failed, from which no method
 * here returns.
 */
#include "foundation/zip/VXZipWriter.h"

#include "foundation/zip/VXZipFunctions.h"
#include "foundation/zip/VXZipSupport.h"

#include "pf/Format.h"
#include "pf/String.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
const QString kZipWriterFailureReasonKey = QStringLiteral("NSLocalizedFailureReason");
}

VXZipWriter::~VXZipWriter()
{
    // A writer dropped while open still leaves a complete archive behind
    // rather than a leaked handle and a torn file.
    if (status_ == Open)
        zipClose(zipFileHandle_, nullptr);
}

pf::Ref<VXZipWriter> VXZipWriter::zipWriterWithDestFilePath(const QString& path)
{
    return pf::make<VXZipWriter>(path);
}

bool VXZipWriter::addFileDataCompress(const QString& name, const QByteArray& data, bool compress)
{
    // The first failing step stops the rest. Empty data passes through the write loop without a
    // turn, so the entry is still begun and finished.
    return beginEntry(name, compress) && writeEntryData(data.constData(), data.size()) && finishEntry();
}

bool VXZipWriter::beginEntry(const QString& name, bool compress)
{
    if (status_ == NotOpened) {
        // Cleared so that a value left by some earlier call is not reported as this failure's
        // reason.
        errno = 0;
        // The path is used only here, so changing it after the first entry has no effect.
        zipFileHandle_ = vxzip::createArchive(destFilePath_);
        if (!zipFileHandle_) {
            setErrorCode(OpenDestinationFailed);
            return false;
        }
        status_ = Open;
    }
    if (status_ != Open)
        return false;
    errno = 0;
    if (vxzip::openNewEntry(zipFileHandle_, name, defaultZipFileInfo(), compress) != ZIP_OK) {
        setErrorCode(OpenItemFailed);
        return false;
    }
    return true;
}

bool VXZipWriter::writeEntryData(const char* bytes, qsizetype length)
{
    if (status_ != Open)
        return false;
    constexpr qsizetype chunk = 1 << 20;
    // For 2,500,000 bytes the pieces are 1,048,576, 1,048,576 and 402,848, so each length fits the
    // unsigned count minizip takes.
    for (qsizetype at = 0; at < length; at += chunk) {
        auto n = static_cast<unsigned>(std::min(chunk, length - at));
        errno = 0;
        if (zipWriteInFileInZip(zipFileHandle_, bytes + at, n) != ZIP_OK) {
            setErrorCode(WriteItemFailed);
            return false;
        }
    }
    return true;
}

bool VXZipWriter::finishEntry()
{
    if (status_ != Open)
        return false;
    errno = 0;
    if (zipCloseFileInZip(zipFileHandle_) != ZIP_OK) {
        setErrorCode(CloseItemFailed);
        return false;
    }
    return true;
}

void VXZipWriter::close()
{
    if (status_ != Open)
        return;
    errno = 0;
    int result = zipClose(zipFileHandle_, nullptr);
    // Cleared before the result is looked at: the status is still Open, and setErrorCode would
    // otherwise close the same handle a second time.
    zipFileHandle_ = nullptr;
    if (result != ZIP_OK) {
        setErrorCode(CloseFileFailed);
        return;
    }
    status_ = Closed;
}

void VXZipWriter::setErrorCode(int32_t code)
{
    // The system's reason, when a write or the close of the file failed.
    const int reason = errno;
    QString text = errorCodeToString(code);
    if (reason != 0 && code != NoError)
        text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(reason)));
    auto info = pf::Dictionary::withStringKeys({{kZipWriterFailureReasonKey, pf::str(text)}});
    error_ = pf::Error::make(VXZipWriterErrorDomain, code, text, info);
    // Must run before the status changes. After a failed creation the status is still NotOpened,
    // so nothing is closed.
    if (status_ == Open && zipFileHandle_) {
        // The archive cannot be completed; let go of the handle now.
        zipClose(zipFileHandle_, nullptr);
        zipFileHandle_ = nullptr;
    }
    status_ = Failed;
}

QString VXZipWriter::errorCodeToString(int32_t code)
{
    switch (code) {
    case NoError: return QStringLiteral("No Error");
    case OpenDestinationFailed: return QStringLiteral("Failed to open destination file");
    case OpenItemFailed: return QStringLiteral("Failed to open zip item");
    case WriteItemFailed: return QStringLiteral("Failed to write zip item");
    case CloseItemFailed: return QStringLiteral("Failed to close zip item");
    case CloseFileFailed: return QStringLiteral("Failed to close zip file");
    default: return pf::stringWithFormat("error: %ul", code);
    }
}

// The leading :: picks the free function; without it this would call itself endlessly.
zip_fileinfo VXZipWriter::defaultZipFileInfo() { return ::defaultZipFileInfo(); }
