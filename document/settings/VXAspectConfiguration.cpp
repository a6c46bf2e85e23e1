/*
 * Holds the zoom as a single nominal number and converts it to and from the pair of zoom mode and
 * zoom value that the document stores. Encoding derives the pair with zoomMode() and zoomValue();
 * decoding goes through the mode-and-value factory, which folds the pair into one number again.
 * The methods that change a setting build a new object and leave this one as it was. The encoder,
 * the decoder and the builder share one set of key constants, so what is written is found again.
 */
#include "document/settings/VXAspectConfiguration.h"

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/xml/VXXMLScalarText.h"

namespace {
const QString kAspectZoomMode = QStringLiteral("zoom-mode");
const QString kAspectZoomValue = QStringLiteral("zoom-value");
const QString kAspectSpreadMode = QStringLiteral("spread-mode");
const QString kAspectViewSize = QStringLiteral("view-size");
constexpr double kAspectFitWidth = 1;
constexpr double kAspectFitPage = 2;
} // namespace

// A null spread mode is replaced here, so description() can call spreadMode_->value() without a
// test.
VXAspectConfiguration::VXAspectConfiguration(double nominalZoomValue, VXSpreadMode* spreadMode, double viewSize)
    : nominalZoomValue_(nominalZoomValue), spreadMode_(spreadMode ? spreadMode : VXSpreadMode::spreadModeWithValue(0)),
      viewSize_(viewSize)
{
}

pf::Ref<VXAspectConfiguration> VXAspectConfiguration::initWithZoomModeZoomValueSpreadModeViewSize(VXZoomMode* zoomMode,
                                                                                                  const pf::Number* zoomValue,
                                                                                                  VXSpreadMode* spreadMode,
                                                                                                  double viewSize)
{
    const int32_t mode = zoomMode ? zoomMode->value() : 0;
    // Modes 1 and 2 win over any zoom value: mode 2 with value 150 gives nominal 2. Otherwise the
    // value is taken, read at float precision, and a missing one gives 0.
    const double nominal = mode == 1 || mode == 2 ? double(mode) : double(zoomValue ? zoomValue->floatValue() : 0.0f);
    return initWithNominalZoomValueSpreadModeViewSize(nominal, spreadMode, viewSize);
}

pf::Ref<VXAspectConfiguration> VXAspectConfiguration::aspectConfiguration()
{
    return initWithNominalZoomValueSpreadModeViewSize(100, VXSpreadMode::spreadModeWithValue(0), 0);
}

VXZoomMode* VXAspectConfiguration::zoomMode() const
{
    // An exact comparison is enough, because the fit values are whole numbers that a double holds
    // exactly; 1.5 is a percentage.
    if (nominalZoomValue_ == kAspectFitWidth)
        return VXZoomMode::zoomModeWithValue(1);
    if (nominalZoomValue_ == kAspectFitPage)
        return VXZoomMode::zoomModeWithValue(2);
    return VXZoomMode::zoomModeWithValue(0);
}

pf::Ref<pf::Number> VXAspectConfiguration::zoomValue() const
{
    // The 100 only fills the stored pair; on reading, mode 1 or 2 makes the factory ignore it, so
    // fit width comes back as nominal 1.
    if (nominalZoomValue_ == kAspectFitWidth || nominalZoomValue_ == kAspectFitPage)
        return pf::num(100);
    return pf::numDouble(nominalZoomValue_);
}

pf::Ref<VXAspectConfiguration> VXAspectConfiguration::aspectConfigurationBySettingNominalZoomValue(double nominalZoomValue) const
{
    return initWithNominalZoomValueSpreadModeViewSize(nominalZoomValue, spreadMode_, viewSize_);
}

pf::Ref<VXAspectConfiguration> VXAspectConfiguration::aspectConfigurationBySettingSpreadMode(VXSpreadMode* spreadMode) const
{
    return initWithNominalZoomValueSpreadModeViewSize(nominalZoomValue_, spreadMode, viewSize_);
}

pf::Ref<VXAspectConfiguration> VXAspectConfiguration::aspectConfigurationBySettingViewSize(double viewSize) const
{
    return initWithNominalZoomValueSpreadModeViewSize(nominalZoomValue_, spreadMode_, viewSize);
}

bool VXAspectConfiguration::isEqual(const pf::Object* other) const
{
    auto* o = pf::as<VXAspectConfiguration>(other);
    // Spread modes compare by address, which holds because they are shared enumerated values.
    return o && o->nominalZoomValue_ == nominalZoomValue_ && o->spreadMode_ == spreadMode_ && o->viewSize_ == viewSize_;
}

size_t VXAspectConfiguration::hash() const
{
    // 0.0 and -0.0 are equal to isEqual(), so both are hashed as 0.0 to keep equal objects on
    // equal hashes.
    auto h = [](double d) { return std::hash<double>()(d == 0 ? 0.0 : d); };
    return pf::hashCombine(pf::hashCombine(h(nominalZoomValue_), h(viewSize_)), std::hash<const void*>()(spreadMode_));
}

QString VXAspectConfiguration::description() const
{
    return QStringLiteral("<VXAspectConfiguration: zoom %1, spread %2, size %3>")
        .arg(nominalZoomValue_)
        .arg(spreadMode_->value())
        .arg(viewSize_);
}

void VXAspectConfiguration::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeObjectWithTag(zoomMode(), kAspectZoomMode);
    // The temporary reference lives until this statement ends, so the pointer stays valid during
    // the encoder's call.
    encoder->encodeObjectWithTag(zoomValue().get(), kAspectZoomValue);
    encoder->encodeObjectWithTag(spreadMode_, kAspectSpreadMode);
    encoder->encodeFloatWithTag(viewSize_, kAspectViewSize);
}

pf::Ref<pf::Object> VXAspectConfiguration::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // A child that is missing or of another type arrives as null and takes the factory's fallback:
    // with no mode and value 125 the nominal zoom is 125.
    return initWithZoomModeZoomValueSpreadModeViewSize(pf::as<VXZoomMode>(decoder->decodeObjectForKey(kAspectZoomMode)),
                                                       pf::as<pf::Number>(decoder->decodeObjectForKey(kAspectZoomValue)),
                                                       pf::as<VXSpreadMode>(decoder->decodeObjectForKey(kAspectSpreadMode)),
                                                       VXXMLObjectFloatValue(decoder->decodeObjectForKey(kAspectViewSize)));
}

const VXXMLClass* VXAspectConfiguration::xmlClass()
{
    // Only the address of xmlBuilder is stored, so its own call to xmlClass() does not recurse
    // while this static is being set up.
    static const VXXMLClass c{"VXAspectConfiguration", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXAspectConfiguration::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {
                                                                                     {kAspectZoomMode, VXXMLBuilderFor<VXZoomMode>()},
                                                                                     {kAspectZoomValue, VXXMLNumberBuilder()},
                                                                                     {kAspectSpreadMode, VXXMLBuilderFor<VXSpreadMode>()},
                                                                                     {kAspectViewSize, VXXMLNumberBuilder()},
                                                                                 });
}
