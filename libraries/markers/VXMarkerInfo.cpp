/*
 * Converts a marker's name and colour to and from the bytes of one marker file, and makes the
 * built-in pair from a table. Writing and reading go through the same document format with the
 * same two keys, so what archivedData stores is what markerInfoWithData looks up.
 */
#include "libraries/markers/VXMarkerInfo.h"

#include "libraries/colors/VXLibraryColorBuilder.h"

#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/xml/VXDocumentFormat.h"

#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"
#include "pf/String.h"

namespace {

// Both keys are part of the file format: if one is renamed, the lookup in markerInfoWithData
// misses it and files already written are refused.
const QString kNameKey = QStringLiteral("name");
const QString kColorKey = QStringLiteral("color");

struct FactoryMarker {
    const char* name;
    int red, green, blue;
};

// Markers 1 to 8, in 8-bit sRGB components.
constexpr FactoryMarker kFactoryMarkers[] = {
    {"Banana", 243, 240, 123},     {"Vermilion", 246, 127, 124}, {"Golden Brown", 248, 209, 146},
    {"Meadow Green", 194, 239, 134}, {"Sky", 134, 212, 247},       {"Light Lavender", 210, 207, 247},
    {"Light Grey", 212, 212, 212}, {"Day for Night", 177, 195, 215},
};

} // namespace

pf::Ref<VXMarkerInfo> VXMarkerInfo::initWithNameColor(const QString& name, const VXColor* color)
{
    return pf::make<VXMarkerInfo>(name, pf::Ref<VXColor>(const_cast<VXColor*>(color)));
}

pf::Ref<VXMarkerInfo> VXMarkerInfo::markerInfoWithMarkerType(int32_t markerValue)
{
    // The check keeps the table index within 0 to 7, as marker 1 is entry 0 and marker 8 is entry
    // 7.
    if (markerValue < 1 || markerValue > 8)
        return nullptr;
    const FactoryMarker& marker = kFactoryMarkers[markerValue - 1];
    // The table's name is the key for localisation, looked up on each call. The components are
    // scaled to 0 to 1, so Banana's red of 243 becomes about 0.953.
    return pf::make<VXMarkerInfo>(VXLocalizedString(marker.name),
                                  VXColor::colorWithRedGreenBlueAlpha(marker.red / 255.0, marker.green / 255.0,
                                                                      marker.blue / 255.0, 1.0));
}

pf::Ref<VXMarkerInfo> VXMarkerInfo::markerInfoWithData(const QByteArray& contents)
{
    auto builder = VXXMLDictionaryBuilder::builderWithElementBuilders(
        {{kNameKey, VXXMLNSStringBuilder::builder()}, {kColorKey, VXLibraryColorBuilder::builder()}});
    int64_t delta = 0;
    pf::Ref<pf::Error> error;
    auto wrapper = pf::FileWrapper::regularFileWithContents(contents);
    auto root = VXDocumentFormat::shared().unarchivedRootObject(wrapper.get(), builder, nullptr, &delta, false, &error);
    auto* dictionary = pf::as<pf::Dictionary>(root.get());
    auto* name = dictionary ? pf::as<pf::String>(dictionary->objectForKey(kNameKey)) : nullptr;
    auto* color = dictionary ? pf::as<VXColor>(dictionary->objectForKey(kColorKey)) : nullptr;
    // A value of the wrong type comes out of pf::as as null, so it is treated like a missing one.
    if (!name || !color) {
        VXLog_imp(1, "%s failed to unarchive marker info: %@", __func__, error.get());
        return nullptr;
    }
    return initWithNameColor(name->value(), color);
}

QByteArray VXMarkerInfo::archivedData() const
{
    auto dictionary = pf::MutableDictionary::create();
    dictionary->setObjectForKey(pf::str(name_), kNameKey);
    if (color_)
        dictionary->setObjectForKey(color_, kColorKey);
    auto archive = VXDocumentFormat::shared().archivedFileWrapperWithRootObject(dictionary.get(), true);
    return archive ? archive->regularFileContents() : QByteArray();
}
