#pragma once
// Writes a zip archive entry by entry (the EPUB and DOCX exporters). Nothing
// is created until the first entry is added; after the first failure, or
// after close, every addition is refused.

#include "pf/Error.h"
#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <minizip/zip.h>

inline const QString VXZipWriterErrorDomain = QStringLiteral("VXZipWriterErrorDomain");

class VXZipWriter : public pf::Object {
public:
    enum Status : int32_t { NotOpened = 0, Open = 1, Failed = 2, Closed = 3 };
    enum ErrorCode : int32_t {
        NoError = 0,
        OpenDestinationFailed = 1,
        OpenItemFailed = 2,
        WriteItemFailed = 3,
        CloseItemFailed = 4,
        CloseFileFailed = 5,
    };

    explicit VXZipWriter(QString destFilePath) : destFilePath_(std::move(destFilePath)) {}
    ~VXZipWriter() override;
    static pf::Ref<VXZipWriter> zipWriterWithDestFilePath(const QString& path);

    // Adds one entry, deflated or stored. An empty entry is written as such.
    // False when the writer failed now or earlier, or is closed.
    bool addFileDataCompress(const QString& name, const QByteArray& data, bool compress);
    // One entry written piece by piece, for a part too large to hold whole:
    // begin it, write its bytes in as many pieces as come, then finish it.
    // No other entry may be added in between. Each answers false as the
    // addition above does.
    bool beginEntry(const QString& name, bool compress);
    bool writeEntryData(const char* bytes, qsizetype length);
    bool finishEntry();
    // Finishes the archive; does nothing unless an entry was added.
    void close();

    void setErrorCode(int32_t code);
    static QString errorCodeToString(int32_t code);
    static zip_fileinfo defaultZipFileInfo();

    Status status() const { return status_; }
    const QString& destFilePath() const { return destFilePath_; }
    void setDestFilePath(const QString& path) { destFilePath_ = path; }
    pf::Error* error() const { return error_.get(); }
    void setError(const pf::Ref<pf::Error>& error) { error_ = error; }

    const char* className() const override { return "VXZipWriter"; }

private:
    Status status_ = NotOpened;
    zipFile zipFileHandle_ = nullptr;
    QString destFilePath_;
    pf::Ref<pf::Error> error_;
};
