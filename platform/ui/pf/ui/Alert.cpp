/*
 * Shows a message box and reports the pressed button as an index into the alert's titles. A
 * replaceable responder, kept in one slot for the whole process, is asked first; while one is set,
 * no box is built and its answer is returned instead.
 */
#include "pf/ui/Alert.h"

#include "pf/ui/Window.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace pf::ui {

namespace {

Alert::Responder& responder()
{
    static Alert::Responder shared;
    return shared;
}

QMessageBox::Icon iconFor(Alert::Style style)
{
    switch (style) {
    case Alert::Style::Informational:
        return QMessageBox::Information;
    case Alert::Style::Warning:
        return QMessageBox::Warning;
    case Alert::Style::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// The previous responder is handed back, so a caller can put it in place again later.
Alert::Responder Alert::setResponder(Responder newResponder)
{
    Responder old = std::move(responder());
    responder() = std::move(newResponder);
    return old;
}

int Alert::runModal(Window* parent) const
{
    // With no buttons given, a single OK stands in; titles is therefore never empty, which
    // made.front() and made.size() - 1 below rely on.
    std::vector<QString> titles = buttons.empty() ? std::vector<QString>{QStringLiteral("OK")} : buttons;
    if (responder()) {
        const int answer = responder()(*this);
        // An answer that is no index becomes 0: with two titles 1 stands, while 2 and -1 both give
        // 0.
        return answer >= 0 && size_t(answer) < titles.size() ? answer : 0;
    }
    QMessageBox box(parent ? parent->nativeWidget() : nullptr);
    box.setIcon(iconFor(style));
    box.setText(messageText);
    box.setInformativeText(informativeText);
    if (parent)
        box.setWindowModality(Qt::WindowModal);
    // Filled in title order, so a position here is the index returned.
    std::vector<QAbstractButton*> made;
    for (const QString& title : titles)
        made.push_back(box.addButton(title, made.empty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    box.setDefaultButton(static_cast<QPushButton*>(made.front()));
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return int(i);
    // Closed without a button (Escape): the last button, the one that
    // changes nothing in the alerts that have several.
    return int(made.size() - 1);
}

} // namespace pf::ui
