#pragma once
// What the older archives' colours, fonts and images read as. The model
// turns them into its own values (a colour with the platform-colour
// conversion, a font by family and face, an image by its data); here they
// only carry what the archive held.

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace pf {

class ArchivedColor final : public Object {
public:
    // The archived colour-space kinds, numbered as both archive forms store them.
    enum class Model : int {
        CalibratedRGB = 1,
        DeviceRGB = 2,
        CalibratedWhite = 3,
        DeviceWhite = 4,
        DeviceCMYK = 5,
        Named = 6,
    };
    // Components in the model's order with alpha last: r g b a, w a, c m y k a.
    // A named colour has a catalog and a colour name, and the colour it stood
    // for when it was written (or none).
    ArchivedColor(Model model, std::vector<double> components, QString catalogName = {}, QString colorName = {},
                  Ref<ArchivedColor> namedColorValue = nullptr);

    Model model() const { return model_; }
    const std::vector<double>& components() const { return components_; }
    const QString& catalogName() const { return catalogName_; }
    const QString& colorName() const { return colorName_; }
    ArchivedColor* namedColorValue() const { return namedColorValue_.get(); }

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "ArchivedColor"; }
    QString description() const override;

private:
    Model model_;
    std::vector<double> components_;
    QString catalogName_;
    QString colorName_;
    Ref<ArchivedColor> namedColorValue_;
};

class ArchivedFont final : public Object {
public:
    ArchivedFont(QString name, double size) : name_(std::move(name)), size_(size) {}
    // The PostScript name the font was stored under.
    const QString& name() const { return name_; }
    double size() const { return size_; }

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "ArchivedFont"; }
    QString description() const override;

private:
    QString name_;
    double size_;
};

// An image as the bytes of its best stored representation, with the file
// extension of their format ("tiff", "pdf", "png", "jpeg" or "eps").
class ArchivedImage final : public Object {
public:
    ArchivedImage(QByteArray data, QString extension) : data_(std::move(data)), extension_(std::move(extension)) {}
    const QByteArray& data() const { return data_; }
    const QString& extension() const { return extension_; }

    // The extension of a known image format by its first bytes, else empty.
    static QString extensionForImageBytes(const QByteArray& bytes);

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "ArchivedImage"; }

private:
    QByteArray data_;
    QString extension_;
};

} // namespace pf
