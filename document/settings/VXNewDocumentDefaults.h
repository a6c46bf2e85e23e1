#pragma once
// A new document that is not made from a template takes the user's
// defaults: the window's bars, the invisible marks and frames shown, the
// compact view, the zoom and page arrangement of the first pane, the
// document setup, the style set and the document variables.
//
// The document model applies them to itself through the target interface;
// the style sets come from the user's store of style sets.

#include "pf/Object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class VXAspectConfiguration;
class VXParagraphDirection;
class VXStyleSet;
class VXTarsinDocumentInfo;
class VXTarsinDocumentSetup;

// The user defaults read, under the names they are stored by.
inline const QString VXDefaultNormalWindowViewOptionsKey = QStringLiteral("VXDefaultNormalWindowViewOptions");
inline const QString VXDefaultFullscreenWindowViewOptionsKey = QStringLiteral("VXDefaultFullscreenWindowViewOptions");
inline const QString VXDefaultDocumentViewOptionsKey = QStringLiteral("DefaultDocumentViewOptionsDictNew");
inline const QString VXDefaultDocumentViewModeKey = QStringLiteral("DefaultDocumentViewModeKey");
inline const QString VXDefaultSpreadModeKey = QStringLiteral("VXDefaultSpreadMode");
inline const QString VXDefaultZoomModeKey = QStringLiteral("defaultZoomMode");
inline const QString VXDefaultZoomValueKey = QStringLiteral("defaultZoomValue");
inline const QString VXDefaultDocumentSetupKey = QStringLiteral("Default Document Setup");
inline const QString VXDefaultStyleSetIDKey = QStringLiteral("VXDefaultStyleSetID");
inline const QString VXDefaultDocumentVariableValuesKey = QStringLiteral("VXDefaultDocumentVariableValues");

// What the defaults are applied to: the document model.
class VXNewDocumentSettingsTarget {
public:
    virtual ~VXNewDocumentSettingsTarget() = default;
    virtual void setNormalWindowViewOptions(uint32_t options) = 0;
    virtual void setFullscreenWindowViewOptions(uint32_t options) = 0;
    virtual void setDocumentViewOptions(uint32_t options) = 0;
    virtual void setCompactViewMode(bool compact) = 0;
    virtual void clearAspectConfigurations() = 0;
    virtual void setAspectConfigurationAtIndex(VXAspectConfiguration* configuration, uint64_t index) = 0;
    virtual VXTarsinDocumentSetup* documentSetup() const = 0;
    virtual void setDocumentSetup(VXTarsinDocumentSetup* setup) = 0;
    virtual VXTarsinDocumentInfo* documentInfo() const = 0;
    // Makes the set the text model's style set, matching its styles with
    // method 1, for the binding direction given.
    virtual void applyDefaultStyleSet(VXStyleSet* styleSet, VXParagraphDirection* bindingDirection) = 0;
};

// The user's style sets, as far as the defaults need them: the style-set
// manager.
class VXDefaultStyleSetSource {
public:
    virtual ~VXDefaultStyleSetSource() = default;
    virtual VXStyleSet* styleSetWithID(const QString& stylesetID) = 0;
    virtual VXStyleSet* firstValidSet() = 0;
};

// The zoom and spread of the first pane of a new document: spread mode 0 or
// the one named by "VXDefaultSpreadMode"; zoom 100, or "defaultZoomMode"
// when it is fit width (1) or fit page (2), else "defaultZoomValue" (a
// missing, non-positive or non-finite value keeps 100); never measured.
pf::Ref<VXAspectConfiguration> VXDefaultAspectConfiguration();

// Applies every default the user's standard defaults hold; a missing one
// leaves the target as it is (the aspect configurations are always reset).
// The stored default setup is an archive of the older form
// (VXTarsinDocumentSetup::setupWithArchivedData); one that does not read is
// logged and left alone.
void VXApplyOldDefaults(VXNewDocumentSettingsTarget& target, VXDefaultStyleSetSource* styleSets);
