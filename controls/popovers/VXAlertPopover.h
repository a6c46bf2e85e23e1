#pragma once
// An alert shown as a popover beside a rectangle of a view: a caution icon,
// a bold message, an informative text and a row of buttons. The completion
// gets the 1-based index of the pressed button, 0 when the popover closed
// any other way.

#include "controls/popovers/VXPopover.h"

#include <QString>
#include <QStringList>

class VXBlockBasedButton;

class VXAlertPopover : public VXPopoverController {
public:
    // Layout, in points.
    static constexpr double ContentWidth = 451;
    static constexpr double TextWidth = 328;
    static constexpr double IconSide = 60;
    static constexpr double ButtonGap = 14;

    void setMessageText(const QString& text) { messageText_ = text; }
    void setInformativeText(const QString& text) { informativeText_ = text; }
    void addButtonWithTitle(const QString& title) { buttonTitles_.append(title); }

    void showOverParentRectCompletion(pf::ui::View* parent, const pf::Rect& rect, std::function<void(size_t)> completion);
    size_t pressedButtonIndex() const { return pressedButtonIndex_; }
    void buttonAction(int tag);
    // The content view, built on the first request.
    pf::ui::View* view();

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;

private:
    std::unique_ptr<pf::ui::View> buildView();
    void placeButtons(pf::ui::View& content, double informativeMinX, double informativeMaxX, bool rtl);

    QString messageText_;
    QString informativeText_;
    QStringList buttonTitles_;
    size_t pressedButtonIndex_ = 0;
    std::unique_ptr<pf::ui::View> built_;
    pf::ui::View* view_ = nullptr;
};
