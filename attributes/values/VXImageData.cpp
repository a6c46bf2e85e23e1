/*
 * Holds a picture as its original bytes plus an extension, and decodes, converts, compares and
 * archives it from those two. Null bytes mean the picture is missing, which differs from bytes
 * that are present but empty; much of the code branches on that. The decoded image and the
 * equation information are worked out on first request and cached under one mutex. Equations
 * travel inside their PDF, as a packed dictionary in a trailer behind the last end marker, written
 * and read by the free functions near the end. Pasteboard, file and archive input all end in the
 * same constructor, which settles the stored form.
 */
#include "attributes/values/VXImageData.h"

#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Data.h"
#include "pf/FileError.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cmath>

namespace {
const QString kImageRefTag = QStringLiteral("image-ref");
const QString kImageExtensionHintTag = QStringLiteral("extension-hint");
// Stands in the package for an image whose bytes are gone.
const QByteArray kMissingImagePlaceholder = QByteArrayLiteral("missing image data placeholder!!");
const QByteArray kPDFEndMarker = QByteArrayLiteral("%%EOF");
const QByteArray kEquationTrailerStart = QByteArrayLiteral("%%TARSINDATASTART");
const QByteArray kEquationTrailerEnd = QByteArrayLiteral("%%TARSINDATAEND");
// QByteArrayLiteral takes its length from the literal, so the two zero bytes at the end count and
// the signature is six bytes long. extractBaselineDataFromPICTData relies on that when it reads
// the value at offset 6.
const QByteArray kPICTBaselineSignature = QByteArrayLiteral("\xB7\x78\x70\x72\x00\x00");

bool hasPICTFileHeader(const QByteArray& data)
{
    // Data no longer than the header cannot hold a picture behind it, so it counts as having no
    // header. This also keeps the loop within the array.
    if (data.size() <= VXPICTFileHeaderLength)
        return false;
    for (qsizetype i = 0; i < VXPICTFileHeaderLength; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

// The bytes after the last "%%EOF"; none when there is no marker or
// nothing follows it.
std::optional<QByteArray> bytesAfterLastPDFEnd(const QByteArray& pdf)
{
    const qsizetype end = pdf.lastIndexOf(kPDFEndMarker);
    if (end < 0 || end + kPDFEndMarker.size() >= pdf.size())
        return std::nullopt;
    return pdf.mid(end + kPDFEndMarker.size());
}

QByteArray base64InLines(const QByteArray& bytes)
{
    const QByteArray text = bytes.toBase64();
    QByteArray lines;
    // Sixty bytes, for example, encode to 80 characters and give a line of 64 and a line of 16.
    // The break goes before each line but the first, so the text does not end with one.
    for (qsizetype i = 0; i < text.size(); i += 64) {
        if (i > 0)
            lines += "\r\n";
        lines += text.mid(i, 64);
    }
    return lines;
}

QByteArray base64AlphabetOnly(const QByteArray& text)
{
    QByteArray kept;
    kept.reserve(text.size());
    // Drops the line breaks that base64InLines put in, along with other foreign characters, before
    // the text is decoded.
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=')
            kept += c;
    return kept;
}

QByteArray readImageFile(const QString& path, pf::Ref<pf::Error>* outError)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        pf::failWithFileError(outError, ENOENT, "Reading an image file", path);
        return {};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        pf::failWithFileError(outError, EIO, "Reading an image file", path);
        return {};
    }
    // A null result tells initWithFilePath that reading failed. An empty file must therefore come
    // back as an empty array that is not null.
    return bytes.isNull() ? QByteArray("") : bytes;
}
}

// ---- making image data ----

VXImageData::VXImageData(const QByteArray& data, const QString& extension, const QString& originalFileName,
                         double pictBaselineShift)
    : originalData_(extension == VXImageDataMissingExtension ? QByteArray() : data), fileExtension_(extension),
      originalFileName_(originalFileName), pictBaselineShift_(pictBaselineShift)
{
    // Stored PICT data starts with a zero-filled file header, which bestDataForClipboard later
    // cuts off by length, so data that came without one gets it here. Null data are left alone,
    // since a header would make a missing image look present.
    if (extension == QLatin1String("pict") && !originalData_.isNull() && !hasPICTFileHeader(originalData_))
        originalData_.prepend(QByteArray(VXPICTFileHeaderLength, '\0'));
}

pf::Ref<VXImageData> VXImageData::initWithEquationWithPDFDataFormatVersionEquationStringFontSize(
    const QByteArray& pdfData, uint64_t formatVersion, const QString& equationString, double fontSize)
{
    auto information = pf::Dictionary::withStringKeys({{VXEquationSourceKey, pf::str(equationString)},
                                                       {VXEquationFontSizeKey, pf::numDouble(fontSize)},
                                                       {VXEquationFormatVersionKey, pf::numUnsigned(formatVersion)}});
    // The shift is 0 because verticalPosition takes a PDF's baseline from the bytes behind its end
    // marker. The "pdf" extension is what makes equationInformation look for the dictionary
    // embedded here.
    return initWithDataExtensionOriginalFileNamePictBaselineShift(
        pdfDataByEmbeddingCustomDictionary(pdfData, information.get()), QStringLiteral("pdf"), QString(), 0);
}

pf::Ref<VXImageData> VXImageData::initWithFilePath(const QString& path, pf::Ref<pf::Error>* outError)
{
    QByteArray bytes = readImageFile(path, outError);
    if (bytes.isNull())
        return nullptr;
    const QFileInfo info(path);
    // For "chart.v2.pdf" the extension is "pdf" and the kept name is "chart.v2", as
    // completeBaseName cuts only at the last dot.
    return initWithDataExtensionOriginalFileNamePictBaselineShift(bytes, info.suffix(), info.completeBaseName(), 0);
}

const QStringList& VXImageData::tarsinSupportedImageExtensions()
{
    static const QStringList extensions{"tiff", "tif", "pdf", "pict", "eps", "png", "jpeg", "jpg"};
    return extensions;
}

bool VXImageData::pasteboardContainsImageFilename(const VXImagePasteboardReading* pasteboard)
{
    const QStringList files = pasteboard ? pasteboard->fileNames() : QStringList();
    // Only the first file name counts. Its suffix is lowered to match the lower-case list, so
    // "Photo.PNG" is accepted.
    return !files.isEmpty() && tarsinSupportedImageExtensions().contains(QFileInfo(files.first()).suffix().toLower());
}

pf::Ref<VXImageData> VXImageData::initWithPasteboard(const VXImagePasteboardReading* pasteboard)
{
    if (!pasteboard)
        return nullptr;
    // A copied file is preferred to the picture data offered beside it. If it cannot be read, the
    // code falls through to those data and the file error is not reported.
    if (pasteboardContainsImageFilename(pasteboard))
        if (auto fromFile = initWithFilePath(pasteboard->fileNames().first()))
            return fromFile;
    const bool hasPICT = pasteboard->offersType(VXPasteboardTypePICT);
    // The baseline is taken from the PICT even when another form supplies the picture. A TIFF
    // offered together with a PICT, for instance, keeps the shift and verticalPosition returns it.
    const double shift = hasPICT ? extractBaselineDataFromPICTData(pasteboard->dataForType(VXPasteboardTypePICT)) : 0;
    if (pasteboard->offersType(VXPasteboardTypePDF))
        return initWithDataExtensionOriginalFileNamePictBaselineShift(pasteboard->dataForType(VXPasteboardTypePDF), "pdf",
                                                                      QString(), shift);
    if (hasPICT) {
        // The pasteboard's PICT has no file header; the stored form has one.
        QByteArray pict = QByteArray(VXPICTFileHeaderLength, '\0') + pasteboard->dataForType(VXPasteboardTypePICT);
        return initWithDataExtensionOriginalFileNamePictBaselineShift(pict, "pict", QString(), shift);
    }
    if (pasteboard->offersType(VXPasteboardTypeTIFF))
        return initWithDataExtensionOriginalFileNamePictBaselineShift(pasteboard->dataForType(VXPasteboardTypeTIFF),
                                                                      "tiff", QString(), shift);
    // A picture in another form becomes a bitmap, kept as TIFF.
    const VXImageCodec* codec = VXImageCodec::shared();
    // PNG is tried before JPEG. A type that is not offered, does not decode or cannot be encoded
    // again moves on to the next, and null is returned when both fail.
    for (const auto& [type, extension] : {std::pair{VXPasteboardTypePNG, "png"}, std::pair{VXPasteboardTypeJPEG, "jpeg"}}) {
        if (!codec || !pasteboard->offersType(type))
            continue;
        QString error;
        pf::Ref<VXImage> image = codec->imageWithDataExtension(pasteboard->dataForType(type), extension, &error);
        if (!image)
            continue;
        // encodedBitmapOfImage is a member function that uses none of the object's fields, so an
        // empty missing image serves just to call it.
        auto probe = initWithDataExtensionOriginalFileName(QByteArray(), VXImageDataMissingExtension, QString());
        QByteArray tiff = probe->encodedBitmapOfImage(image.get(), "tiff");
        if (!tiff.isEmpty())
            return initWithDataExtensionOriginalFileNamePictBaselineShift(tiff, "tiff", QString(), shift);
    }
    return nullptr;
}

// ---- decoding ----

pf::Ref<VXImage> VXImageData::image() const
{
    // The lock is held through decoding, so threads that ask at the same time wait for one result
    // instead of decoding twice. The mutex is not recursive: nothing called from here may call
    // image(), imageDecodingError() or equationInformation() on the same object.
    std::lock_guard<std::mutex> lock(cacheMutex_);
    if (image_)
        return image_;
    const VXImageCodec* codec = VXImageCodec::shared();
    if (originalData_.isNull())
        imageError_ = QStringLiteral("The image data are missing.");
    else if (!codec)
        imageError_ = QStringLiteral("No image decoder is installed.");
    else
        image_ = codec->imageWithDataExtension(originalData_, fileExtension_, &imageError_);
    if (!image_) {
        if (!originalData_.isNull())
            VXLog_imp(1, "VXImageData: image of type %@ (%lu bytes) not decoded: %@", fileExtension_,
                      uint64_t(originalData_.size()), imageError_);
        image_ = pf::Ref<VXImage>(VXMissingImage::missingImage());
    }
    return image_;
}

QString VXImageData::imageDecodingError() const
{
    // The text is filled in by image(), so it says nothing about a picture that has not yet been
    // asked for.
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return imageError_;
}

double VXImageData::verticalPosition() const
{
    if (fileExtension_.toLower() != QLatin1String("pdf"))
        return pictBaselineShift_;
    double baseline = 0;
    if (!extractBaselineFromPDF(originalData_, &baseline))
        return 0;
    // Moves the baseline from the file by the image's height: a baseline of 12 in an image 40 high
    // gives -28. A PDF without a baseline line has already returned 0, and other formats return
    // the stored shift.
    return baseline - image()->size().height;
}

const pf::Dictionary* VXImageData::equationInformation() const
{
    std::lock_guard<std::mutex> lock(cacheMutex_);
    if (!equationInformation_) {
        pf::Ref<pf::Dictionary> found;
        if (fileExtension_ == QLatin1String("pdf"))
            found = extractCustomDictionaryFromPDFData(originalData_);
        // An empty dictionary records that nothing was found. The search is then not repeated, and
        // the accessors below can use the result without a null test. The pointer returned stays
        // owned by this object.
        equationInformation_ = found ? found : pf::Dictionary::create();
    }
    return equationInformation_.get();
}

bool VXImageData::isEquation() const
{
    return !equationInformation()->isEmpty();
}

QString VXImageData::equationString() const
{
    return pf::stringValue(equationInformation()->objectForKey(VXEquationSourceKey));
}

double VXImageData::equationFontSize() const
{
    return pf::doubleValue(equationInformation()->objectForKey(VXEquationFontSizeKey));
}

uint64_t VXImageData::equationFormatVersion() const
{
    auto* n = pf::as<pf::Number>(equationInformation()->objectForKey(VXEquationFormatVersionKey));
    return n ? n->unsignedLongLongValue() : 0;
}

// ---- conversions ----

QByteArray VXImageData::encodedBitmapOfImage(const VXImage* image, const QString& format) const
{
    const VXImageCodec* codec = VXImageCodec::shared();
    if (!codec || !image)
        return {};
    const pf::Size pixels = image->pixelSize();
    // The bitmap takes the image's pixel count and keeps its size in points, so no resolution is
    // lost. Without a codec, an image or a successful drawing the result is empty, which callers
    // test for.
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(int64_t(pixels.width), int64_t(pixels.height),
                                                                        image->size());
    if (!bitmap || !image->drawIntoBitmap(bitmap.get()))
        return {};
    return codec->dataWithBitmapFormatQuality(bitmap.get(), format, 1.0);
}

QByteArray VXImageData::bestDataForClipboard(QString* type) const
{
    if (originalData_.isNull()) {
        if (type)
            type->clear();
        return {};
    }
    auto answer = [type](const QString& pasteboardType, const QByteArray& bytes) {
        if (type)
            *type = pasteboardType;
        return bytes;
    };
    if (fileExtension_ == QLatin1String("tiff") || fileExtension_ == QLatin1String("tif"))
        return answer(VXPasteboardTypeTIFF, originalData_);
    if (fileExtension_ == QLatin1String("pdf"))
        return answer(VXPasteboardTypePDF, originalData_);
    // The pasteboard form of a PICT has no file header, so the stored one is cut off, the reverse
    // of what initWithPasteboard does.
    if (fileExtension_ == QLatin1String("pict"))
        return answer(VXPasteboardTypePICT, originalData_.mid(VXPICTFileHeaderLength));
    // Formats without a case above, such as PNG, JPEG and EPS, are drawn and handed over as TIFF.
    return answer(VXPasteboardTypeTIFF, encodedBitmapOfImage(image().get(), QStringLiteral("tiff")));
}

pf::Ref<VXBitmapImageRep> VXImageData::bitmapRepresentationWithSize(pf::Size pixels) const
{
    pf::Ref<VXImage> decoded = image();
    // The pixel size is rounded, while the size in points stays that of the decoded image, so the
    // same picture is only sampled more or less finely.
    auto bitmap = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(int64_t(std::round(pixels.width)),
                                                                        int64_t(std::round(pixels.height)), decoded->size());
    if (!bitmap || !decoded->drawIntoBitmap(bitmap.get()))
        return nullptr;
    return bitmap;
}

QByteArray VXImageData::convertToBitmapWithResolution(double dotsPerInch) const
{
    const VXImageCodec* codec = VXImageCodec::shared();
    // At 72 dots per inch one point is one pixel. At 150, a picture of 100 by 50 points is scaled
    // by about 2.083 and becomes 208 by 104 pixels.
    const double scale = dotsPerInch / 72.0;
    const pf::Size size = image()->size();
    auto bitmap = bitmapRepresentationWithSize({size.width * scale, size.height * scale});
    return bitmap && codec ? codec->dataWithBitmapFormatQuality(bitmap.get(), QStringLiteral("png"), 1.0) : QByteArray();
}

pf::Ref<VXImageData> VXImageData::imageDataByLimitingSizeTo(pf::Size limit) const
{
    const pf::Size size = image()->size();
    // A picture that already fits is returned as this same object, with its format untouched. The
    // const_cast is there only to make a reference to it.
    if (size.width <= limit.width && size.height <= limit.height)
        return pf::Ref<VXImageData>(const_cast<VXImageData*>(this));
    // The smaller factor keeps the proportions and meets both limits: 400 by 300 limited to 200 by
    // 200 gives factors 0.5 and 0.667, so the result is 200 by 150.
    const double f = std::min(limit.width / size.width, limit.height / size.height);
    auto bitmap = bitmapRepresentationWithSize({size.width * f, size.height * f});
    const VXImageCodec* codec = VXImageCodec::shared();
    QByteArray jpeg = bitmap && codec ? codec->dataWithBitmapFormatQuality(bitmap.get(), QStringLiteral("jpeg"), 0.9)
                                      : QByteArray();
    return initWithDataExtensionOriginalFileNamePictBaselineShift(jpeg, QStringLiteral("jpeg"), QString(), 0);
}

pf::Ref<VXImageData> VXImageData::imageDataByConvertingToKnownBitmapWithResolution(double dotsPerInch) const
{
    const QString extension = fileExtension_.toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg") || extension == QLatin1String("png"))
        return pf::Ref<VXImageData>(const_cast<VXImageData*>(this));
    QByteArray png;
    // PICT and PDF are drawn at the requested resolution. Other formats ignore it and keep their
    // own pixel count through the fallback below, which also serves when this drawing yields
    // nothing.
    if (extension == QLatin1String("pict") || extension == QLatin1String("pdf"))
        png = convertToBitmapWithResolution(dotsPerInch);
    if (png.isEmpty())
        png = encodedBitmapOfImage(image().get(), QStringLiteral("png"));
    return initWithDataExtensionOriginalFileNamePictBaselineShift(png, QStringLiteral("png"), QStringLiteral("image.png"), 0);
}

// ---- equality and archiving ----

bool VXImageData::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXImageData*>(other);
    // The original file name and the baseline shift do not count, so two images that differ only
    // there are equal. hash() uses the same two fields and must change together with this test.
    return o && o->fileExtension_ == fileExtension_ && o->originalData_ == originalData_;
}

size_t VXImageData::hash() const
{
    return qHash(originalData_) ^ qHash(fileExtension_);
}

void VXImageData::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // A missing image is written as placeholder bytes under the missing extension. On reading, the
    // constructor sees that extension and drops the bytes, so the image is missing again and the
    // placeholder is never decoded as a picture. The file name and baseline shift are not written.
    const bool missing = originalData_.isNull();
    const QString extension = missing ? VXImageDataMissingExtension : fileExtension_;
    encoder->encodeBinaryObjectReferenceForTypeWithTagExtension(missing ? kMissingImagePlaceholder : originalData_,
                                                                VXXMLImagesFolder, kImageRefTag, extension);
    encoder->encodeStringWithTag(extension, kImageExtensionHintTag);
}

pf::Ref<pf::Object> VXImageData::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Bytes and extension both come from the descriptor built for the image reference; the
    // separate extension hint is not read here. Without a descriptor the result is a missing image
    // with an empty extension, not null.
    auto* descriptor = pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kImageRefTag));
    auto* data = descriptor ? pf::as<pf::Data>(descriptor->objectForKey(VXXMLBinaryObjectDictObjectKey)) : nullptr;
    const QString extension =
        descriptor ? pf::stringValue(descriptor->objectForKey(VXXMLBinaryObjectDictExtensionKey)) : QString();
    return initWithDataExtensionOriginalFileName(data ? data->bytes() : QByteArray(), extension, QString());
}

const VXXMLClass* VXImageData::xmlClass()
{
    static const VXXMLClass c{"VXImageData", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXImageData::xmlBuilder()
{
    // The image reference is the one child element given a builder of its own. It produces the
    // descriptor that initWithVXXMLCoderAttributes looks up under the same tag.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kImageRefTag, VXXMLBinaryObjectReferenceBuilder::builder()}});
}

// ---- the equation trailer and baselines ----

pf::Range tarsinDataRange(const QByteArray& data)
{
    const pf::Range notFound{pf::NotFound, 0};
    // Searching from the last end marker matters because a PDF saved in increments can hold
    // several, and the trailer sits behind the final one.
    const qsizetype end = data.lastIndexOf(kPDFEndMarker);
    if (end < 0 || end + kPDFEndMarker.size() >= data.size())
        return notFound;
    const qsizetype start = data.indexOf(kEquationTrailerStart, end + kPDFEndMarker.size());
    if (start < 0)
        return notFound;
    const qsizetype stop = data.indexOf(kEquationTrailerEnd, start + kEquationTrailerStart.size());
    if (stop < 0)
        return notFound;
    // The range takes in both markers. With the end marker at 100, a start marker at 105 and 64
    // characters of text, the closing marker stands at 186 and the range is 96 bytes long from
    // 105.
    return {uint64_t(start), uint64_t(stop + kEquationTrailerEnd.size() - start)};
}

QByteArray pdfDataByEmbeddingCustomDictionary(const QByteArray& pdf, const pf::Dictionary* dictionary)
{
    QByteArray result = pdf;
    const pf::Range existing = tarsinDataRange(result);
    // An old trailer is removed first, since tarsinDataRange finds the first one behind the end
    // marker and would go on returning the old dictionary. Other bytes there, such as a baseline
    // line, stay.
    if (existing.location != pf::NotFound)
        result.remove(qsizetype(existing.location), qsizetype(existing.length));
    result += kEquationTrailerStart;
    // Base64 text contains no percent sign, so the packed dictionary can never be mistaken for one
    // of the markers around it.
    result += base64InLines(stringByPackingDictionary(dictionary).toUtf8());
    result += kEquationTrailerEnd;
    return result;
}

pf::Ref<pf::Dictionary> extractCustomDictionaryFromPDFData(const QByteArray& pdf)
{
    const pf::Range range = tarsinDataRange(pdf);
    if (range.location == pf::NotFound)
        return nullptr;
    // Strips the 17-byte start marker and the 15-byte closing marker: a range of 96 bytes at 105
    // leaves the 64 bytes from 122.
    const QByteArray inner = pdf.mid(qsizetype(range.location) + kEquationTrailerStart.size(),
                                     qsizetype(range.length) - kEquationTrailerStart.size() - kEquationTrailerEnd.size());
    return unpackDictionary(QString::fromUtf8(QByteArray::fromBase64(base64AlphabetOnly(inner))));
}

bool extractBaselineFromPDF(const QByteArray& pdf, double* baseline)
{
    const std::optional<QByteArray> tail = bytesAfterLastPDFEnd(pdf);
    if (!tail)
        return false;
    // Lines here end in a carriage return. A tail of "\r%%Baseline: 12.5\r" splits into an empty
    // line, the baseline line and another empty one, and gives 12.5. The first matching line wins.
    for (const QString& line : QString::fromUtf8(*tail).split(QLatin1Char('\r'))) {
        const QStringList parts = line.split(QLatin1Char(':'));
        if (parts.size() >= 2 && parts[0] == QLatin1String("%%Baseline")) {
            if (baseline)
                *baseline = double(parts[1].trimmed().toFloat());
            return true;
        }
    }
    return false;
}

double extractBaselineDataFromPICTData(const QByteArray& pict)
{
    if (pict.size() < 15)
        return 0;
    const qsizetype at = pict.indexOf(kPICTBaselineSignature);
    // Both value bytes behind the six-byte signature must lie within the data; otherwise there is
    // no shift.
    if (at < 0 || at + 8 > pict.size())
        return 0;
    const auto high = uint8_t(pict[at + 6]);
    const auto low = uint8_t(pict[at + 7]);
    // The value is a signed 16-bit number with its high byte first, and its sign is turned round.
    // Bytes FF FD mean -3 and return 3; bytes 00 05 return -5. Without the cast to int16_t the
    // first would be read as 65533.
    return -double(int16_t(uint16_t(high << 8 | low)));
}

QString stringByPackingDictionary(const pf::Dictionary* dictionary)
{
    QJsonObject object;
    if (dictionary) {
        for (const auto& entry : dictionary->entries()) {
            const QString key = pf::stringValue(entry.key.get());
            // Numbers stay JSON numbers, so unpackDictionary can make number objects of them
            // again; other values are stored as their string form. A null dictionary packs to an
            // empty object.
            if (auto* number = pf::as<pf::Number>(entry.value.get())) {
                if (number->isFloatingPoint())
                    object.insert(key, number->doubleValue());
                else
                    object.insert(key, qint64(number->longLongValue()));
            } else {
                object.insert(key, pf::stringValue(entry.value.get()));
            }
        }
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

pf::Ref<pf::Dictionary> unpackDictionary(const QString& packed)
{
    const QJsonDocument document = QJsonDocument::fromJson(packed.toUtf8());
    if (!document.isObject())
        return nullptr;
    auto result = pf::MutableDictionary::create();
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        if (value.isString()) {
            result->setObjectForKey(pf::str(value.toString()), it.key());
        } else if (value.isDouble()) {
            const double d = value.toDouble();
            // JSON does not tell 12 from 12.0, so whole values come back as integers, even a font
            // size packed as a double. The limit lies just below 2 to the 53rd, up to which a
            // double holds every integer exactly. Nulls, arrays and nested objects are passed
            // over.
            const bool whole = std::trunc(d) == d && std::fabs(d) < 9.0e15;
            result->setObjectForKey(whole ? pf::Ref<pf::Object>(pf::numLongLong(int64_t(d))) : pf::numDouble(d), it.key());
        } else if (value.isBool()) {
            result->setObjectForKey(pf::numBool(value.toBool()), it.key());
        }
    }
    return result;
}

pf::Ref<VXImageData> VXImageData::initWithArchivedImage(const pf::ArchivedImage* image)
{
    if (!image)
        return nullptr;
    return initWithDataExtensionOriginalFileName(image->data(), image->extension(), QString());
}

pf::Ref<pf::Object> VXImageData::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The three reads must stay in this order and all take place before a choice is made, because
    // the archive is read in sequence. Raw bytes win over the platform image; with neither, the
    // result is a missing image with an empty extension.
    pf::Ref<pf::Data> data = VXDecodeObjectOfClass<pf::Data>(coder, "image bytes", true);
    const QString extension = VXDecodeStringObject(coder, "image extension");
    pf::Ref<pf::ArchivedImage> image = VXDecodeObjectOfClass<pf::ArchivedImage>(coder, "platform image", true);
    if (data)
        return initWithDataExtensionOriginalFileName(data->bytes(), extension, QString());
    if (image)
        return initWithArchivedImage(image.get());
    return initWithDataExtensionOriginalFileName(QByteArray(), QString(), QString());
}
