/*
 * Joins a popup in the document's bottom bar to an aspect configuration that holds the nominal
 * zoom and the spread mode. A choice from the zoom manager or a typed number yields a new
 * configuration from the held one; changeConfiguration stores it, brings the menu into line and
 * then tells the delegate. The button is also the manager's client and answers its questions about
 * the present zoom and spread.
 */
#include "controls/zoom/VXDocumentZoomButton.h"

#include <QLocale>

VXDocumentZoomButton::VXDocumentZoomButton(const pf::Rect& frame)
    : VXDocumentBottomBarButton(frame), zoomManager_(std::make_unique<VXZoomManager>())
{
    setType(Popup);
    setImageName(QStringLiteral("doc_bottom_zoom"));
    zoomManager_->setMenu(menu());
    zoomManager_->registerFrontClient(this);
    // Sets the starting configuration without the delegate call that changeConfiguration would
    // make.
    setAspectConfiguration(VXAspectConfiguration::aspectConfiguration());
    typedZoom_.take = [this](const QString& typed) { return takeTypedZoom(typed); };
    typedZoom_.gathersEveryCharacter = true;
}

// Members are destroyed after this body, so the manager still exists here and can let go of the
// button.
VXDocumentZoomButton::~VXDocumentZoomButton() { zoomManager_->resignFrontClient(this); }

void VXDocumentZoomButton::setAspectConfiguration(pf::Ref<VXAspectConfiguration> configuration)
{
    aspectConfiguration_ = std::move(configuration);
    zoomManager_->adjustForClient(this);
    adjustSelectionOfItem();
}

void VXDocumentZoomButton::adjustSelectionOfItem()
{
    selectItem(zoomManager_->itemForNominalZoomValue(getNominalZoomValueForZoomManager(*zoomManager_)));
}

double VXDocumentZoomButton::getNominalZoomValueForZoomManager(VXZoomManager&)
{
    return aspectConfiguration_ ? aspectConfiguration_->nominalZoomValue() : 100;
}

double VXDocumentZoomButton::getActualZoomValueForZoomManager(VXZoomManager& manager)
{
    const double nominal = getNominalZoomValueForZoomManager(manager);
    // Fitting to width or page is a mode, not a percentage, so the actual figure has to come from
    // the delegate. If the delegate cannot give one, 100 is answered.
    if (nominal != VXZoomManager::kFitWidth && nominal != VXZoomManager::kFitPage)
        return nominal;
    if (auto* provider = dynamic_cast<VXDocumentZoomButtonDelegate*>(delegate()))
        return provider->getActualZoomValueForZoomManager(manager);
    return 100;
}

VXSpreadMode* VXDocumentZoomButton::getSpreadModeForZoomManager(VXZoomManager&)
{
    VXSpreadMode* mode = aspectConfiguration_ ? aspectConfiguration_->spreadMode() : nullptr;
    return mode ? mode : VXSpreadMode::spreadModeWithValue(0);
}

void VXDocumentZoomButton::changeConfiguration(pf::Ref<VXAspectConfiguration> configuration)
{
    // The new configuration is in place before the delegate is called, so a delegate that asks the
    // button back gets the new values.
    setAspectConfiguration(std::move(configuration));
    if (delegate())
        delegate()->bottomBarButtonAction(*this);
}

void VXDocumentZoomButton::setNominalZoomValueForZoomManager(double value, VXZoomManager&)
{
    changeConfiguration(aspectConfiguration_->aspectConfigurationBySettingNominalZoomValue(value));
}

void VXDocumentZoomButton::setSpreadModeForZoomManager(VXSpreadMode* mode, VXZoomManager&)
{
    changeConfiguration(aspectConfiguration_->aspectConfigurationBySettingSpreadMode(mode));
}

void VXDocumentZoomButton::handlePopupItemSelection()
{
    adjustSelectionOfItem();
    VXDocumentBottomBarButton::handlePopupItemSelection();
}

std::optional<QString> VXDocumentZoomButton::takeTypedZoom(const QString& typed)
{
    // Trimmed again after the sign is cut off, since a space may stand before it: " 150 % "
    // becomes "150".
    QString number = typed.trimmed();
    if (number.endsWith(QLatin1Char('%')))
        number = number.chopped(1).trimmed();
    bool ok = false;
    double value = QLocale().toDouble(number, &ok);
    // The user's own number format goes first, the plain one second: where the comma is the
    // decimal sign, 62,5 is read by the first and 62.5 by the second.
    if (!ok)
        value = QLocale::c().toDouble(number, &ok);
    const QString range = QStringLiteral("type a zoom from %1 % to %2 %")
                              .arg(VXZoomManager::kOtherMinimum)
                              .arg(VXZoomManager::kOtherMaximum);
    // A returned string is the message for the user; no value at the end means the zoom was
    // accepted.
    if (!ok)
        return QStringLiteral("\u201C%1\u201D is not a number: %2").arg(typed.trimmed(), range);
    if (value < VXZoomManager::kOtherMinimum || value > VXZoomManager::kOtherMaximum)
        return QStringLiteral("%1 % is out of range: %2").arg(QLocale().toString(value), range);
    if (aspectConfiguration_)
        setNominalZoomValueForZoomManager(value, *zoomManager_);
    return std::nullopt;
}
