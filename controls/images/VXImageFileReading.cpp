/*
 * Turns files, pasteboard contents and raw bytes into picture data, judging the format by the
 * leading bytes and not by a file name. Paths and pasteboards are first reduced to bytes under a
 * size limit, then the bytes are recognised, decoded once as a test and wrapped. SVG is turned
 * into PDF on the way, and the VXPictureData functions also take GIF and WebP by converting them
 * first. A failure gives null and, when the caller passed a string, a reason in it; on success
 * that string is left untouched.
 */
#include "controls/images/VXImageFileReading.h"

#include "structures/objects/VXSVGPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace {

void fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
}

// The length is passed explicitly because some signatures contain zero bytes, where a C string
// would end early. The size test comes first so that short input is never read past its end.
bool startsWith(const QByteArray& bytes, const char* signature, qsizetype length)
{
    return bytes.size() >= length && std::equal(signature, signature + length, bytes.constData());
}

} // namespace

// The result also serves as the extension given to the codec and kept with the data. Empty means
// no signature matched, which includes SVG: it is text and is tested separately.
QString VXImageExtensionForBytes(const QByteArray& bytes)
{
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n", 8))
        return QStringLiteral("png");
    if (startsWith(bytes, "\xff\xd8\xff", 3))
        return QStringLiteral("jpeg");
    if (startsWith(bytes, "II*\0", 4) || startsWith(bytes, "MM\0*", 4))
        return QStringLiteral("tiff");
    if (startsWith(bytes, "%PDF-", 5))
        return QStringLiteral("pdf");
    // PostScript, plain or with the binary header of a DOS EPS file.
    if (startsWith(bytes, "%!PS", 4) || startsWith(bytes, "\xc5\xd0\xd3\xc6", 4))
        return QStringLiteral("eps");
    return QString();
}

const QString& VXPasteboardTypeSVG()
{
    static const QString type = pf::ui::pasteboardTypeForMimeType(QStringLiteral("image/svg+xml"));
    return type;
}

// The start of a file is enough. GIF and WebP are not among the signatures, so they do not count
// here.
bool VXBytesBeginAPicture(const QByteArray& head)
{
    return !VXImageExtensionForBytes(head).isEmpty() || VXBytesAreSVG(head);
}

QStringList VXLocalFilesOfPasteboard(const pf::ui::Pasteboard& pasteboard)
{
    QStringList files;
    const QString list = pasteboard.stringForType(pf::ui::PasteboardTypeURL);
    // Splitting on runs of CR and LF takes either line ending and drops blank lines. Lines
    // beginning with # are comments in a URL list.
    for (const QString& line : list.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QUrl url(line.trimmed());
        // A file URL may name another machine; only an empty host or localhost means a path on
        // this one.
        if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
            continue;
        // A file URL without a path names no file.
        if (const QString path = url.toLocalFile(); !path.isEmpty())
            files << path;
    }
    return files;
}

bool VXPasteboardOffersLocalImageFile(const pf::ui::Pasteboard& pasteboard)
{
    // Only the first file is tested, the same one VXImageDataFromPasteboard would load. It must be
    // a regular file before it is opened, and no more than the signature is read.
    const QStringList files = VXLocalFilesOfPasteboard(pasteboard);
    if (files.isEmpty() || !QFileInfo(files.first()).isFile())
        return false;
    QFile file(files.first());
    return file.open(QIODevice::ReadOnly) && VXBytesBeginAPicture(file.read(VXPictureSignatureLength));
}

pf::Ref<VXImageData> VXImageDataFromBytes(const QByteArray& bytes, const QString& originalFileName, QString* error)
{
    // SVG has to be caught before the signature test, which would reject it. The second pass works
    // on the PDF, so the data kept is the PDF and not the SVG source.
    if (VXBytesAreSVG(bytes)) {
        QString reason;
        const QByteArray pdf = VXPDFOfSVGPicture(bytes, &reason);
        if (pdf.isEmpty()) {
            fail(error, reason);
            return nullptr;
        }
        return VXImageDataFromBytes(pdf, originalFileName, error);
    }
    const QString extension = VXImageExtensionForBytes(bytes);
    if (extension.isEmpty()) {
        fail(error, QStringLiteral("The file is not a picture."));
        return nullptr;
    }
    const VXImageCodec* codec = VXImageCodec::shared();
    if (!codec) {
        fail(error, QStringLiteral("Pictures cannot be read here."));
        return nullptr;
    }
    QString reason;
    // The decoded image is only a test that the bytes can be read; the data returned below is made
    // from the original bytes.
    pf::Ref<VXImage> image = codec->imageWithDataExtension(bytes, extension, &reason);
    if (!image || image->isMissingImage()) {
        fail(error, reason.isEmpty() ? QStringLiteral("The picture cannot be read.") : reason);
        return nullptr;
    }
    return VXImageData::initWithDataExtensionOriginalFileName(bytes, extension, originalFileName);
}

namespace {

// The bytes of a regular local file of a picture's size at most.
std::optional<QByteArray> pictureFileBytes(const QString& path, QString* error)
{
    const QFileInfo info(path);
    // Devices, pipes and folders are no pictures, and reading one could
    // wait for ever.
    if (!info.isFile()) {
        fail(error, QStringLiteral("“%1” is not a file.").arg(info.fileName()));
        return std::nullopt;
    }
    // This refuses a large file before any of it is read.
    if (info.size() > VXMaximumImageFileBytes) {
        fail(error, QStringLiteral("“%1” is too large for a picture.").arg(info.fileName()));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("“%1” cannot be read: %2").arg(info.fileName(), file.errorString()));
        return std::nullopt;
    }
    // Asking for one byte over the limit reveals a file that grew after its size was checked, or
    // whose reported size was too small, while still bounding the memory used.
    QByteArray bytes = file.read(VXMaximumImageFileBytes + 1);
    if (bytes.size() > VXMaximumImageFileBytes) {
        fail(error, QStringLiteral("“%1” is too large for a picture.").arg(info.fileName()));
        return std::nullopt;
    }
    return bytes;
}

// The formats the codec reads that documents do not keep.
QString convertedExtensionForBytes(const QByteArray& bytes)
{
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6))
        return QStringLiteral("gif");
    // RIFF is a container shared with other formats, so its kind at offset 8, after a four-byte
    // length, must be checked too; hence the 12 bytes.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    return QString();
}

} // namespace

pf::Ref<VXImageData> VXImageDataFromLocalFile(const QString& path, QString* error)
{
    const std::optional<QByteArray> bytes = pictureFileBytes(path, error);
    // The name kept loses its folder and last suffix only: "photo.old.png" becomes "photo.old".
    return bytes ? VXImageDataFromBytes(*bytes, QFileInfo(path).completeBaseName(), error) : nullptr;
}

pf::Ref<VXImageData> VXPictureDataFromBytes(const QByteArray& bytes, const QString& originalFileName, QString* error)
{
    // Formats that need no conversion pass through with their bytes unchanged.
    const QString converted = convertedExtensionForBytes(bytes);
    if (converted.isEmpty())
        return VXImageDataFromBytes(bytes, originalFileName, error);
    const VXImageCodec* codec = VXImageCodec::shared();
    QString reason;
    // Without a codec the image is null and the reason empty, so the general message below is
    // reported.
    pf::Ref<VXImage> image = codec ? codec->imageWithDataExtension(bytes, converted, &reason) : nullptr;
    if (!image || image->isMissingImage()) {
        fail(error, reason.isEmpty() ? QStringLiteral("The picture cannot be read.") : reason);
        return nullptr;
    }
    // Drawn at 72 dots per inch: a pixel a point, the size it had.
    const QByteArray png = VXImageData::initWithDataExtensionOriginalFileName(bytes, converted, originalFileName)
                               ->convertToBitmapWithResolution(72);
    if (png.isEmpty()) {
        fail(error, QStringLiteral("The picture cannot be turned into one a document keeps."));
        return nullptr;
    }
    // The converted bytes take the ordinary route, so their format is recognised and their
    // decoding tested like any other input.
    return VXImageDataFromBytes(png, originalFileName, error);
}

pf::Ref<VXImageData> VXPictureDataFromLocalFile(const QString& path, QString* error)
{
    const std::optional<QByteArray> bytes = pictureFileBytes(path, error);
    // The size limit applies to the file as stored, before any conversion.
    return bytes ? VXPictureDataFromBytes(*bytes, QFileInfo(path).completeBaseName(), error) : nullptr;
}

pf::Ref<VXImageData> VXImageDataFromPasteboard(const pf::ui::Pasteboard& pasteboard, QString* error,
                                               const QStringList& filesAtEntry)
{
    QStringList files = VXLocalFilesOfPasteboard(pasteboard);
    const QStringList pictures = {pf::ui::PasteboardTypePNG, pf::ui::PasteboardTypeJPEG, pf::ui::PasteboardTypeTIFF,
                                  pf::ui::PasteboardTypePDF, VXPasteboardTypeSVG()};
    // The caller's earlier list of files is used only when the pasteboard now offers neither files
    // nor one of these types; current contents take precedence.
    const bool noBytes = pasteboard.availableTypeFromArray(pictures).isEmpty();
    if (files.isEmpty() && noBytes)
        files = filesAtEntry;
    // Files win over bytes, and a failure with the first file is final: neither the other files
    // nor the bytes are tried.
    if (!files.isEmpty())
        return VXImageDataFromLocalFile(files.first(), error);
    // The first type present in the list's order decides. With both PNG and PDF offered, PNG is
    // taken, and if it fails PDF is not tried.
    for (const QString& type : pictures) {
        if (!pasteboard.hasType(type))
            continue;
        const QByteArray bytes = pasteboard.dataForType(type);
        // These bytes did not pass through pictureFileBytes, so the limit is applied here.
        if (bytes.size() > VXMaximumImageFileBytes) {
            fail(error, QStringLiteral("The picture is too large."));
            return nullptr;
        }
        return VXImageDataFromBytes(bytes, QString(), error);
    }
    fail(error, QStringLiteral("The drop holds no picture."));
    return nullptr;
}
