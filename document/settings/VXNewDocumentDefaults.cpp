/*
 * Reads the user's standard defaults and hands what it finds to the target through its setters.
 * Numbers go through one helper that also takes text. The order matters in one place: the stored
 * document setup is applied before the style set, because the style set is applied for the binding
 * direction of the setup the target then holds. Nothing is written back to the defaults.
 */
#include "document/settings/VXNewDocumentDefaults.h"

#include "document/settings/VXAspectConfiguration.h"
#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "document/settings/VXViewOptions.h"

#include "pf/Data.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <cmath>

namespace {

// A number's value, or a number written as text (a hand-edited file).
bool defaultsNumber(const pf::Object* value, double* number)
{
    if (auto* n = pf::as<pf::Number>(value)) {
        *number = n->doubleValue();
        return true;
    }
    if (auto* s = pf::as<pf::String>(value)) {
        // A failed parse still writes *number, so callers may use it only when the result is true.
        bool ok = false;
        *number = s->value().trimmed().toDouble(&ok);
        return ok;
    }
    return false;
}

} // namespace

pf::Ref<VXAspectConfiguration> VXDefaultAspectConfiguration()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    VXSpreadMode* spreadMode = VXSpreadMode::spreadModeWithValue(0);
    const QString spreadName = defaults->stringForKey(VXDefaultSpreadModeKey);
    // If the name gives no spread mode, the configuration's constructor falls back to spread mode
    // 0.
    if (!spreadName.isNull())
        spreadMode = VXSpreadMode::instanceWithXMLValue(spreadName);

    double zoom = 100;
    double mode = 0;
    // The zoom value is looked at only when a mode is stored: value 150 alone keeps 100, but with
    // mode 0 it gives 150. Text such as "inf" parses as a number, hence the finite test.
    if (defaultsNumber(defaults->objectForKey(VXDefaultZoomModeKey).get(), &mode)) {
        double value = 0;
        if (mode == 1 || mode == 2)
            zoom = mode;
        else if (defaultsNumber(defaults->objectForKey(VXDefaultZoomValueKey).get(), &value) && std::isfinite(value)
                 && value > 0)
            zoom = value;
    }
    return VXAspectConfiguration::aspectConfigurationWithNominalZoomValueSpreadModeViewSize(zoom, spreadMode, 0);
}

void VXApplyOldDefaults(VXNewDocumentSettingsTarget& target, VXDefaultStyleSetSource* styleSets)
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();

    // A missing dictionary must not reach the readers, which would turn null into options: no bars
    // at all for a window, and the two default frames for the page view.
    if (pf::Ref<pf::Dictionary> normal = defaults->dictionaryForKey(VXDefaultNormalWindowViewOptionsKey))
        target.setNormalWindowViewOptions(getWindowViewOptions(normal.get()));
    if (pf::Ref<pf::Dictionary> fullscreen = defaults->dictionaryForKey(VXDefaultFullscreenWindowViewOptionsKey))
        target.setFullscreenWindowViewOptions(getWindowViewOptions(fullscreen.get()));
    if (pf::Ref<pf::Dictionary> shown = defaults->dictionaryForKey(VXDefaultDocumentViewOptionsKey))
        target.setDocumentViewOptions(getDocumentViewOptions(shown.get()));
    double viewMode = 0;
    // Any stored number other than 1 turns the compact view off.
    if (defaultsNumber(defaults->objectForKey(VXDefaultDocumentViewModeKey).get(), &viewMode))
        target.setCompactViewMode(viewMode == 1);

    target.clearAspectConfigurations();
    target.setAspectConfigurationAtIndex(VXDefaultAspectConfiguration().get(), 0);

    // A stored object that is not data is passed over without a log line.
    if (pf::Ref<pf::Object> stored = defaults->objectForKey(VXDefaultDocumentSetupKey); pf::as<pf::Data>(stored)) {
        pf::Ref<pf::Error> error;
        if (pf::Ref<VXTarsinDocumentSetup> setup =
                VXTarsinDocumentSetup::setupWithArchivedData(pf::dataValue(stored.get()), &error))
            target.setDocumentSetup(setup.get());
        else
            VXLog_imp(1, "%s the stored default document setup was not read: %@", "-[VXTarsinDocumentModel applyOldDefaults]",
                      error ? error->localizedDescription() : QString());
    }

    const QString styleSetID = defaults->stringForKey(VXDefaultStyleSetIDKey);
    if (!styleSetID.isNull() && styleSets) {
        VXStyleSet* styleSet = styleSets->styleSetWithID(styleSetID);
        // An unknown or invalid set gives way to the first valid one; with none, no style set is
        // applied.
        if (!styleSet || !styleSet->isValidStyleSet())
            styleSet = styleSets->firstValidSet();
        if (styleSet) {
            // Read from the target at this point, so a setup applied above decides the direction.
            VXTarsinDocumentSetup* setup = target.documentSetup();
            target.applyDefaultStyleSet(styleSet, setup ? setup->bindingDirection() : VXParagraphDirection::leftToRight());
        }
    }

    if (pf::Ref<pf::Array> variables = defaults->arrayForKey(VXDefaultDocumentVariableValuesKey)) {
        if (VXTarsinDocumentInfo* info = target.documentInfo()) {
            QStringList values;
            for (const auto& value : *variables)
                values << pf::stringValue(value);
            info->setVariablesArray(values);
        }
    }
}
