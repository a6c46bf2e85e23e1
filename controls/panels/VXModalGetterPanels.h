#pragma once
// Small application-modal panels that hand back one value: a number within
// limits, or a string a delegate may refuse. Their layout is built here in
// code. A cancelled panel answers none, so that a cancel can be told from
// any value the user enters (−1 included).

#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class VXModalNumberGetterPanel {
public:
    VXModalNumberGetterPanel();
    ~VXModalNumberGetterPanel();

    // The entered number, or none when cancelled. With two equal limits any
    // number is taken; otherwise one outside them is put back to the limit
    // it passed, with the beep, and the panel stays.
    std::optional<double> runPanelInitialNumberPanelTitleFieldCaptionMinValueMaxValue(
        double initialNumber, const QString& panelTitle, const QString& fieldCaption, double minValue, double maxValue);
    std::optional<double> runPanelInitialNumber(double initialNumber)
    {
        return runPanelInitialNumberPanelTitleFieldCaptionMinValueMaxValue(initialNumber, QString(), QString(), 0, 0);
    }

    void ok();
    void cancel();
    pf::ui::TextField* field() const { return field_; }
    pf::ui::Window* panel() const { return panel_.get(); }
    // The warning sound; the desktop's unless a test listens.
    std::function<void()> beep;

private:
    void loadPanel();

    std::unique_ptr<pf::ui::Window> panel_;
    pf::ui::TextField* field_ = nullptr;
    class VXLabelView* caption_ = nullptr;
    bool finishedOK_ = false;
    double minValue_ = 0;
    double maxValue_ = 0;
};

class VXModalStringGetterPanel;

class VXModalStringGetterPanelDelegate {
public:
    virtual ~VXModalStringGetterPanelDelegate() = default;
    // False keeps the panel open; the delegate tells the user why.
    virtual bool stringGetterPanelApproveString(VXModalStringGetterPanel&, const QString&) { return true; }
};

class VXModalStringGetterPanel {
public:
    VXModalStringGetterPanel();
    ~VXModalStringGetterPanel();

    // The entered string, or none when cancelled; the parent window comes
    // back to the front afterwards.
    std::optional<QString> runPanelInitialStringPanelTitleParentWindow(const QString& initialString,
                                                                       const QString& panelTitle,
                                                                       pf::ui::Window* parentWindow);
    static std::optional<QString> getNameInitialStringPanelTitleParentWindow(const QString& initialString,
                                                                             const QString& panelTitle,
                                                                             pf::ui::Window* parentWindow);

    void ok();
    void cancel();
    void setDelegate(VXModalStringGetterPanelDelegate* delegate) { delegate_ = delegate; }
    void setIdentifier(const QString& identifier) { identifier_ = identifier; }
    QString identifier() const { return identifier_; }
    pf::ui::TextField* field() const { return field_; }
    pf::ui::Window* panel() const { return panel_.get(); }

private:
    void loadPanel();

    std::unique_ptr<pf::ui::Window> panel_;
    pf::ui::TextField* field_ = nullptr;
    VXModalStringGetterPanelDelegate* delegate_ = nullptr;
    QString identifier_;
    bool finishedOK_ = false;
};
