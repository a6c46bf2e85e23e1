/*
 * Wraps one QColorDialog, made at first need and then hidden and shown again rather than rebuilt.
 * Its change signal feeds the current action, and settingColor_ tells colours set by the program
 * from those picked.
 */
#include "pf/ui/ColorPanel.h"

#include <QColorDialog>

namespace pf::ui {

ColorPanel& ColorPanel::shared()
{
    // Never destroyed: the dialog may outlive the application object at exit.
    static auto* panel = new ColorPanel();
    return *panel;
}

ColorPanel::ColorPanel() = default;

QColorDialog* ColorPanel::dialog()
{
    if (!dialog_) {
        dialog_ = std::make_unique<QColorDialog>();
        dialog_->setOption(QColorDialog::ShowAlphaChannel, false);
        dialog_->setOption(QColorDialog::NoButtons, true);
        // Connected once for the life of the dialog; the action is looked up at each change, so
        // replacing it needs no reconnection.
        QObject::connect(dialog_.get(), &QColorDialog::currentColorChanged, [this](const QColor& color) {
            if (settingColor_ || !action_)
                return;
            const QColor rgb = color.toRgb();
            action_(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
        });
    }
    return dialog_.get();
}

void ColorPanel::setColor(double red, double green, double blue, double alpha)
{
    // The dialog signals the change from within setCurrentColor, so raising the flag around the
    // call is enough to keep it from the action.
    settingColor_ = true;
    dialog()->setCurrentColor(QColor::fromRgbF(float(red), float(green), float(blue), float(alpha)));
    settingColor_ = false;
}

void ColorPanel::orderFront()
{
    dialog()->show();
    dialog()->raise();
}

bool ColorPanel::isVisible() const { return dialog_ && dialog_->isVisible(); }

void ColorPanel::close()
{
    if (dialog_)
        dialog_->hide();
}

void ColorPanel::pickColor(double red, double green, double blue, double alpha)
{
    // The flag stays down here, so the change reaches the action just as a pick by hand does.
    dialog()->setCurrentColor(QColor::fromRgbF(float(red), float(green), float(blue), float(alpha)));
}

} // namespace pf::ui
