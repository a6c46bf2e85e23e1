#pragma once
// The bytes of one image as they came from a file, with their file type (by
// extension) and the source file's name. In a document package the bytes are
// a side file in the folder "Images". Immutable.
//
// The image model owns this class; it lives here, as far as page backgrounds
// need it (holding, comparing and archiving the bytes), until that layer
// exists.

#include "VXDeepEquality.h"
#include "VXXMLCoding.h"

#include <QByteArray>
#include <QString>

inline const QString VXImageDataMissingExtension = QStringLiteral("missing");

class VXImageData : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    // With the extension "missing" the bytes are dropped.
    VXImageData(const QByteArray& data, const QString& extension, const QString& originalFileName);
    static pf::Ref<VXImageData> initWithDataExtensionOriginalFileName(const QByteArray& data, const QString& extension,
                                                                     const QString& originalFileName)
    {
        return pf::make<VXImageData>(data, extension, originalFileName);
    }

    // Empty (null) when the image is missing.
    const QByteArray& originalData() const { return originalData_; }
    const QString& fileExtension() const { return fileExtension_; }
    const QString& originalFileName() const { return originalFileName_; }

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

private:
    QByteArray originalData_;
    QString fileExtension_;
    QString originalFileName_;
};
