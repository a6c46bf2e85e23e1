#pragma once
// The bytes of one image exactly as they came from a file, the pasteboard or
// the equation typesetter, with their file type (by extension) and the source
// file's name. In a document package the bytes are a side file in the folder
// "Images". Immutable: only the decoded image and the equation information
// are filled in on first use.
//
// Equations are PDF images that carry their TeX source, font size and format
// version in a trailer after the PDF's last "%%EOF"; the functions after the
// class embed and read that trailer, and read the baselines that PDF and
// older PICT equation data carry.

#include "attributes/legacy/VXSequentialArchiveReader.h"

#include "pf/ArchivedObjects.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXImageDecoding.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/Geometry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

class VXXMLDecoder;
class VXXMLObjectBuilding;

inline const QString VXImageDataMissingExtension = QStringLiteral("missing");

// Keys of the equation information.
inline const QString VXEquationSourceKey = QStringLiteral("a");
inline const QString VXEquationFontSizeKey = QStringLiteral("b");
inline const QString VXEquationFormatVersionKey = QStringLiteral("v");

// PICT data is kept with the 512-byte header of a PICT file in front.
inline constexpr qsizetype VXPICTFileHeaderLength = 512;

// What a pasteboard offers an image reader; the interface's pasteboard
// implements it.
class VXImagePasteboardReading {
public:
    virtual ~VXImagePasteboardReading() = default;
    virtual bool offersType(const QString& type) const = 0;
    virtual QByteArray dataForType(const QString& type) const = 0;
    // The files offered, as paths; empty when none.
    virtual QStringList fileNames() const = 0;
};

class VXImageData : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    // With the extension "missing" the bytes are dropped; "pict" bytes get
    // the 512 zero bytes of a PICT file's header in front unless they have it.
    VXImageData(const QByteArray& data, const QString& extension, const QString& originalFileName,
                double pictBaselineShift = 0);
    static pf::Ref<VXImageData> initWithDataExtensionOriginalFileName(const QByteArray& data, const QString& extension,
                                                                     const QString& originalFileName)
    {
        return pf::make<VXImageData>(data, extension, originalFileName);
    }
    static pf::Ref<VXImageData> initWithDataExtensionOriginalFileNamePictBaselineShift(const QByteArray& data,
                                                                                      const QString& extension,
                                                                                      const QString& originalFileName,
                                                                                      double pictBaselineShift)
    {
        return pf::make<VXImageData>(data, extension, originalFileName, pictBaselineShift);
    }
    // An equation: the PDF with the equation information in its trailer.
    static pf::Ref<VXImageData> initWithEquationWithPDFDataFormatVersionEquationStringFontSize(
        const QByteArray& pdfData, uint64_t formatVersion, const QString& equationString, double fontSize);
    // The file's bytes, its extension as it stands and its name without the
    // extension; none (with the reason) when the file cannot be read.
    static pf::Ref<VXImageData> initWithFilePath(const QString& path, pf::Ref<pf::Error>* outError = nullptr);
    // From a pasteboard: a file of a supported type, else PDF, PICT or TIFF
    // data, else a picture the pasteboard offers in another form (PNG, JPEG),
    // kept as TIFF; none when it offers nothing usable.
    static pf::Ref<VXImageData> initWithPasteboard(const VXImagePasteboardReading* pasteboard);
    static bool pasteboardContainsImageFilename(const VXImagePasteboardReading* pasteboard);
    // "tiff", "tif", "pdf", "pict", "eps", "png", "jpeg", "jpg".
    static const QStringList& tarsinSupportedImageExtensions();

    // Empty (null) when the image is missing.
    const QByteArray& originalData() const { return originalData_; }
    const QString& fileExtension() const { return fileExtension_; }
    const QString& originalFileName() const { return originalFileName_; }
    double pictBaselineShift() const { return pictBaselineShift_; }

    // The decoded image, or the missing-image placeholder; decoded once.
    pf::Ref<VXImage> image() const;
    // Why decoding failed; empty when it did not (or has not been tried).
    QString imageDecodingError() const;
    // The offset from the baseline of an image placed in text: the PICT
    // shift, or for PDF data the baseline its comment names less the height.
    double verticalPosition() const;
    bool isEquation() const;
    QString equationString() const;
    double equationFontSize() const;
    uint64_t equationFormatVersion() const;

    // The bytes and pasteboard type to copy; empty without bytes.
    QByteArray bestDataForClipboard(QString* type) const;
    // The image drawn into a raster of that many pixels (rounded), keeping
    // the image's size in points; none when it cannot be drawn.
    pf::Ref<VXBitmapImageRep> bitmapRepresentationWithSize(pf::Size pixels) const;
    // PNG bytes of the image at that many dots per inch.
    QByteArray convertToBitmapWithResolution(double dotsPerInch) const;
    // The receiver when it fits the size in points, else a smaller JPEG.
    pf::Ref<VXImageData> imageDataByLimitingSizeTo(pf::Size limit) const;
    // The receiver when it is JPEG or PNG, else a PNG of it.
    pf::Ref<VXImageData> imageDataByConvertingToKnownBitmapWithResolution(double dotsPerInch) const;

    // Equal extensions and equal bytes; names do not count.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
    size_t hash() const override;
    const char* className() const override { return "VXImageData"; }

    // "image-ref" (the side file's reference) and "extension-hint"; missing
    // bytes are written as a placeholder with the extension "missing".
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

    // An image the older archives stored as a platform image: the bytes of
    // its first representation in a format we keep; none without an image.
    static pf::Ref<VXImageData> initWithArchivedImage(const pf::ArchivedImage* image);
    // Older binary documents: the data, its extension and the platform
    // image, whose bytes stand in when the data is missing. Nothing writes
    // this form.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

private:
    const pf::Dictionary* equationInformation() const;
    QByteArray encodedBitmapOfImage(const VXImage* image, const QString& format) const;

    QByteArray originalData_;
    QString fileExtension_;
    QString originalFileName_;
    double pictBaselineShift_ = 0;
    mutable std::mutex cacheMutex_;
    mutable pf::Ref<VXImage> image_;
    mutable QString imageError_;
    mutable pf::Ref<pf::Dictionary> equationInformation_;
};

// Pasteboard types of images.
inline const QString VXPasteboardTypePDF = QStringLiteral("com.adobe.pdf");
inline const QString VXPasteboardTypeTIFF = QStringLiteral("public.tiff");
inline const QString VXPasteboardTypePICT = QStringLiteral("com.apple.pict");
inline const QString VXPasteboardTypePNG = QStringLiteral("public.png");
inline const QString VXPasteboardTypeJPEG = QStringLiteral("public.jpeg");

// ---- the equation trailer and baselines ----
// The trailer's byte range, markers included; location pf::NotFound when
// there is none.
pf::Range tarsinDataRange(const QByteArray& data);
// The PDF with the dictionary as its trailer (an old trailer removed first).
QByteArray pdfDataByEmbeddingCustomDictionary(const QByteArray& pdf, const pf::Dictionary* dictionary);
// The trailer's dictionary; none without a trailer.
pf::Ref<pf::Dictionary> extractCustomDictionaryFromPDFData(const QByteArray& pdf);
// The baseline named by a "%%Baseline:<number>" line after the last "%%EOF".
bool extractBaselineFromPDF(const QByteArray& pdf, double* baseline);
// The negated number after the first picture comment B7 78 70 72 00 00; 0
// when there is none or the data is shorter than 15 bytes.
double extractBaselineDataFromPICTData(const QByteArray& pict);
// A dictionary of strings and numbers as JSON text, and back.
QString stringByPackingDictionary(const pf::Dictionary* dictionary);
pf::Ref<pf::Dictionary> unpackDictionary(const QString& packed);
