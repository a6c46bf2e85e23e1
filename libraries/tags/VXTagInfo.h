#pragma once
// One tag the program knows: a built-in tag (an icon file of the program's
// resources, whose name is both its identification and its value) or a
// custom tag of the tags library (its item's name and the text of its
// "tag.txt"). Saving and deleting go through the tag store; a built-in tag
// is never written.

#include "model/attributes/values/VXImageDecoding.h"

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

class VXTagInfo : public pf::Object {
public:
    static pf::Ref<VXTagInfo> initWithIdentificationTagValueBuiltIn(const QString& identification,
                                                                     const QString& value, bool builtIn);
    VXTagInfo(QString identification, QString value, bool builtIn)
        : identification_(std::move(identification)), value_(std::move(value)), builtIn_(builtIn) {}

    const QString& identification() const { return identification_; }
    const QString& tagValue() const { return value_; }
    void setTagValue(const QString& value);
    bool builtIn() const { return builtIn_; }

    // The icon, read once; none when the tag has no image or it cannot be
    // decoded.
    VXImage* tagImage();
    bool hasValidImage() const;
    // A new icon for the next save: PNG bytes, already squared by the caller.
    void setNewImagePNGData(const QByteArray& png);

    // Writes a changed image, then a changed value, then tells the tag list
    // changed. Raises for a built-in tag.
    void save();
    void deleteTag();

    const char* className() const override { return "VXTagInfo"; }

private:
    QString identification_;
    QString value_;
    bool builtIn_;
    bool valueChanged_ = false;
    QByteArray newImage_;
    bool imageLoaded_ = false;
    pf::Ref<VXImage> image_;
};
