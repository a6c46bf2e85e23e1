#include "pf/ui/Alert.h"

#include "pf/ui/Window.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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

// The titles with a mnemonic each (Alt and the underlined letter press
// the button): the first letter no earlier button took.
std::vector<QString> withMnemonics(const std::vector<QString>& titles)
{
    std::vector<QString> marked;
    QString taken;
    for (const QString& title : titles) {
        QString shown = title;
        if (!title.contains(QLatin1Char('&'))) {
            for (qsizetype i = 0; i < title.size(); ++i) {
                const QChar letter = title[i].toLower();
                if (letter.isLetter() && !taken.contains(letter)) {
                    taken += letter;
                    shown.insert(i, QLatin1Char('&'));
                    break;
                }
            }
        }
        marked.push_back(shown);
    }
    return marked;
}

} // namespace

Alert::Responder Alert::setResponder(Responder newResponder)
{
    Responder old = std::move(responder());
    responder() = std::move(newResponder);
    return old;
}

int Alert::runModal(Window* parent) const
{
    std::vector<QString> titles = buttons.empty() ? std::vector<QString>{QStringLiteral("OK")} : buttons;
    if (responder()) {
        const int answer = responder()(*this);
        return answer >= 0 && size_t(answer) < titles.size() ? answer : 0;
    }
    QMessageBox box(parent ? parent->nativeWidget() : nullptr);
    box.setIcon(iconFor(style));
    box.setText(messageText);
    box.setInformativeText(informativeText);
    if (parent)
        box.setWindowModality(Qt::WindowModal);
    std::vector<QAbstractButton*> made;
    for (const QString& title : withMnemonics(titles))
        made.push_back(box.addButton(title, made.empty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    box.setDefaultButton(static_cast<QPushButton*>(made.front()));
    // Escape presses the last button: with several buttons the box would
    // not choose one itself, and Escape would do nothing.
    box.setEscapeButton(made.back());
    // The box asks for the keyboard once it is up: when it opens as another
    // dialog closes, the window manager may still be handing the keyboard
    // back to the parent and would leave it there, so the next key pressed
    // would go to the document behind the alert.
    QTimer::singleShot(0, &box, [&box] { box.activateWindow(); });
    {
        SheetOfWindow sheet(parent);
        box.exec();
    }
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return int(i);
    // Closed without a button (Escape): the last button, the one that
    // changes nothing in the alerts that have several.
    return int(made.size() - 1);
}

} // namespace pf::ui
