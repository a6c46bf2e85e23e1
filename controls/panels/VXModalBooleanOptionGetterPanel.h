#pragma once
// An alert-like panel with an icon, a message, one checkbox, a primary and a
// cancel button: the state of the checkbox when confirmed, none when
// cancelled.

#include "controls/images/VXControlImage.h"

#include "pf/ui/Window.h"

#include <QString>

#include <memory>
#include <optional>

class VXCheckboxButton;

class VXModalBooleanOptionGetterPanel {
public:
    VXModalBooleanOptionGetterPanel();
    ~VXModalBooleanOptionGetterPanel();

    static std::optional<bool> runWithTitle(const QString& title, const QString& message,
                                            std::shared_ptr<const VXControlImage> icon,
                                            const QString& primaryButtonTitle, const QString& cancelButtonTitle,
                                            const QString& optionTitle, bool optionValue);

    QString title, message, primaryButtonTitle, cancelButtonTitle, optionTitle;
    std::shared_ptr<const VXControlImage> icon;
    bool optionValue = false;

    // Runs the panel modally; answers whether the primary button ended it.
    bool runPanel();
    void primaryButtonAction();
    void cancelAction();
    void checkboxAction();

    pf::ui::Window* panel() const { return panel_.get(); }
    VXCheckboxButton* checkbox() const { return checkbox_; }

private:
    void loadPanel();
    // Lays the panel's views out again with the properties as they are now.
    void adjust();

    std::unique_ptr<pf::ui::Window> panel_;
    VXCheckboxButton* checkbox_ = nullptr;
    bool finishedOK_ = false;
};
