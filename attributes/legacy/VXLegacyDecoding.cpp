/*
 * Shared steps for decoding older archives: versions, typed objects, strings and colours. Objects
 * pass through VXDecodeObjectOfClass, which separates a missing value from one of the wrong class;
 * archived colours are turned into platform colours by their colour model.
 */
#include "attributes/legacy/VXLegacyDecoding.h"

#include "attributes/colors/VXColorSpace.h"

#include "pf/ArchiveDecoder.h"

int64_t VXArchivedClassVersion(VXSequentialArchiveReader& coder, const char* className, int64_t currentVersion)
{
    // If the archive stored 2 and the current version is 5, the result is 2; if it stored none,
    // the result is 5.
    const int64_t version = coder.versionForClassName(QString::fromLatin1(className));
    return version == int64_t(pf::NotFound) ? currentVersion : version;
}

// Found must not be null, as its class name goes into the message. The function is declared
// noreturn, so it relies on fail to leave by an exception.
void VXFailArchivedValueOfWrongClass(VXSequentialArchiveReader& coder, const char* what, const pf::Object* found)
{
    coder.fail(pf::ArchiveErrorCode::TypeMismatch,
               QStringLiteral("the %1 is an object of class %2, which it cannot be").arg(QLatin1String(what), QLatin1String(found->className())));
}

QString VXDecodeStringObject(VXSequentialArchiveReader& coder, const char* what)
{
    pf::Ref<pf::String> text = VXDecodeObjectOfClass<pf::String>(coder, what, true);
    return text ? text->value() : QString();
}

pf::Ref<VXColor> VXDecodePlatformColor(VXSequentialArchiveReader& coder, const char* what, VXColor* fallback)
{
    pf::Ref<VXPlatformColor> color = VXDecodeObjectOfClass<VXPlatformColor>(coder, what, true);
    return color ? VXColor::colorWithPlatformColor(color.get()) : pf::Ref<VXColor>(fallback);
}

pf::Ref<VXPlatformColor> VXPlatformColorWithArchivedColor(const pf::ArchivedColor* color)
{
    using Model = pf::ArchivedColor::Model;
    if (!color)
        return VXComponentPlatformColor::withSpaceComponents(nullptr, nullptr);
    QString space;
    switch (color->model()) {
    case Model::CalibratedRGB: space = VXColorSpaceNameGenericRGB; break;
    case Model::DeviceRGB: space = VXColorSpaceNameSRGB; break;
    case Model::CalibratedWhite: space = VXColorSpaceNameGenericGray; break;
    case Model::DeviceWhite: space = VXColorSpaceNameGenericGrayGamma22; break;
    case Model::DeviceCMYK: space = VXColorSpaceNameGenericCMYK; break;
    // A named colour is resolved by calling this function again on the colour stored with it; a
    // null one ends in the colour without components above.
    case Model::Named:
        return VXPlatformColorWithArchivedColor(color->namedColorValue());
    }
    // Components not stored remain 0 and those past the fifth are ignored, so a single 0.5 becomes
    // 0.5, 0, 0, 0, 0.
    double components[5] = {0, 0, 0, 0, 0};
    for (size_t i = 0; i < color->components().size() && i < 5; ++i)
        components[i] = color->components()[i];
    return VXComponentPlatformColor::withSpaceComponents(VXColorSpace::withName(space), components);
}

pf::Ref<pf::Object> VXDecodeArchivedPlatformColor(VXSequentialArchiveReader& coder)
{
    // The static keeps the decoder after the first lookup. Null, or an object that is not an
    // ArchivedColor, casts to null and gives a colour without components.
    static const pf::ArchiveClassDecoder decodeColor = pf::ArchiveClassList::colors().decoderFor(QStringLiteral("NSColor"));
    pf::Ref<pf::Object> archived = decodeColor(coder);
    return VXPlatformColorWithArchivedColor(dynamic_cast<pf::ArchivedColor*>(archived.get()));
}
