#pragma once
// One tag the program knows: a built-in tag (an icon file of the program's
// resources, whose name is both its identification and its value) or a
// custom tag of the tags library (its item's name and the text of its
// "tag.txt"). Saving and deleting go through the tag store; a built-in tag
// is never written. A deleted record answers none and takes no changes.

#include "attributes/values/VXImageDecoding.h"

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

class VXTagInfo : public pf::Object {
public:
    // The side, in pixels, of the icon a custom tag stores.
    static constexpr int kImageSide = 40;

    static pf::Ref<VXTagInfo> initWithIdentificationTagValueBuiltIn(const QString& identification,
                                                                     const QString& value, bool builtIn);
    // A new custom tag, not yet stored: "TI-" and a new UUID, an empty value;
    // its first save writes it.
    static pf::Ref<VXTagInfo> init();
    VXTagInfo(QString identification, QString value, bool builtIn)
        : identification_(std::move(identification)), value_(std::move(value)), builtIn_(builtIn) {}

    const QString& identification() const { return identification_; }
    // Empty once the record is deleted.
    QString tagValue() const { return valid_ ? value_ : QString(); }
    void setTagValue(const QString& value);
    bool isBuiltIn() const { return builtIn_; }
    bool isValid() const { return valid_; }

    // The icon, read once and shown at half its pixel size; none when the
    // tag has no image, it cannot be decoded or the record is deleted. One
    // just set is the squared image itself, until the next reading.
    VXImage* tagImage();
    bool hasValidImage() const;
    // A new icon for the next save: the image squared to 40 by 40 pixels.
    void setTagImage(const VXImage* image);
    // The image drawn to cover a 40 by 40 pixel square, centred, the
    // overflow cut off; none when it cannot be drawn.
    static pf::Ref<VXBitmapImageRep> cropAndResizeImage(const VXImage* image);

    // Writes a changed image, then a changed value, then tells the tag list
    // changed; nothing when nothing changed. Raises for a built-in tag.
    void saveTag();
    void deleteTag();
    void invalidate();

    const char* className() const override { return "VXTagInfo"; }

private:
    QString identification_;
    QString value_;
    bool builtIn_;
    bool valid_ = true;
    bool valueChanged_ = false;
    bool imageChanged_ = false;
    QByteArray newImage_;
    bool imageLoaded_ = false;
    pf::Ref<VXImage> image_;
};
