/*
 * Carries graphic objects between an editor and a pasteboard. For reading, the kind of the
 * selected object decides which pasteboard types are considered, and a complete copied object is
 * preferred to a bare picture, which only replaces the selected image's data. For writing, the
 * object's archive is put up, together with a picture where the image data yields one.
 */
#include "object-editing/editors/VXElementPasteboard.h"

#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXObjectPasteboard.h"
#include "structures/objects/VXTextBox.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <QUrl>

namespace {

const QStringList& imageTypes()
{
    static const QStringList types{VXPasteboardTypePDF, VXPasteboardTypeTIFF, VXPasteboardTypePICT, VXPasteboardTypePNG,
                                   VXPasteboardTypeJPEG};
    return types;
}

} // namespace

bool VXPasteboardImageReading::offersType(const QString& type) const
{
    return pasteboard_ && !pasteboard_->availableTypeFromArray({type}).isEmpty();
}

QByteArray VXPasteboardImageReading::dataForType(const QString& type) const
{
    // A missing pasteboard, a missing type and empty data all come back as an empty array.
    std::optional<QByteArray> data = pasteboard_ ? pasteboard_->dataForType(type) : std::nullopt;
    return data.value_or(QByteArray());
}

QStringList VXPasteboardImageReading::fileNames() const
{
    // The interface's pasteboard offers copied files as URLs; only local
    // files count.
    std::optional<QString> urls = pasteboard_ ? pasteboard_->stringForType(QStringLiteral("text/uri-list")) : std::nullopt;
    QStringList files;
    for (const QString& line : urls.value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("file://")))
            files.push_back(QUrl(trimmed).toLocalFile());
    }
    return files;
}

VXPastedGraphicObject VXPastedGraphicObjectForObject(const VXImagePasteboardReading* pasteboard,
                                                     const VXGraphicObject* selected, pf::Size limitingSize)
{
    if (!pasteboard || !selected)
        return {};
    if (auto* image = dynamic_cast<const VXInlineImage*>(selected)) {
        // A whole image comes first and is returned with true, as an object of its own. If it
        // can't be read, the picture types below still get their turn.
        if (pasteboard->offersType(VXTarsinImagePasteboardType))
            if (pf::Ref<VXInlineImage> copied = VXInlineImage::initWithPasteboard(pasteboard))
                return {copied, true};
        bool offersPicture = VXImageData::pasteboardContainsImageFilename(pasteboard);
        for (const QString& type : imageTypes())
            offersPicture = offersPicture || pasteboard->offersType(type);
        pf::Ref<VXImageData> data;
        if (offersPicture)
            data = VXImageData::initWithPasteboard(pasteboard);
        // The archived image data is the last resort, tried also when a picture was offered but
        // could not be read.
        if (!data && pasteboard->offersType(VXTarsinImageDataPasteboardType))
            data = pf::dynamicCast<VXImageData>(VXUnarchivedPasteboardObject(
                pasteboard, VXTarsinImageDataPasteboardType, QStringLiteral("image-data"), VXImageData::xmlBuilder()));
        // The result is built from the selected image with new data, within the limiting size,
        // hence false.
        if (data)
            return {image->inlineImageByReplacingImageDataAndAdjustingLimitingSize(data, limitingSize), false};
        // A selected image ends here, so a text box on the pasteboard never replaces it.
        return {};
    }
    if (dynamic_cast<const VXTextBox*>(selected) && pasteboard->offersType(VXTarsinTextBoxPasteboardType))
        if (pf::Ref<VXTextBox> copied = VXTextBox::initWithPasteboard(pasteboard))
            return {copied, true};
    return {};
}

void VXCopyGraphicObjectToPasteboard(const VXGraphicObject* object, VXPasteboard* pasteboard)
{
    if (!object || !pasteboard)
        return;
    if (auto* image = dynamic_cast<const VXInlineImage*>(object)) {
        const QByteArray archive = VXArchivedPasteboardData(image, QStringLiteral("image"));
        QString type;
        const QByteArray picture = image->imageData() ? image->imageData()->bestDataForClipboard(&type) : QByteArray();
        // Without picture data or a type to file it under, the archive goes up alone.
        if (picture.isEmpty() || type.isEmpty()) {
            pasteboard->setDataForType(archive, VXTarsinImagePasteboardType);
            return;
        }
        // Both types are added within one bracket, so the pasteboard offers the full archive,
        // which pasting tries first, beside the plain picture.
        pasteboard->startAdd();
        pasteboard->addDataForType(archive, VXTarsinImagePasteboardType);
        pasteboard->addDataForType(picture, type);
        pasteboard->endAdd();
        return;
    }
    // An object that is neither an image nor a text box leaves the pasteboard as it was.
    if (auto* box = dynamic_cast<const VXTextBox*>(object))
        pasteboard->setDataForType(VXArchivedPasteboardData(box, QStringLiteral("text-box")), VXTarsinTextBoxPasteboardType);
}
