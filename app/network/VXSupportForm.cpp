/*
 * Composes a support message from its four fields, as a mailto address or as plain text. Both
 * share fromLine and content; the address carries the sender's line inside the body, the file as a
 * header.
 */
#include "app/network/VXSupportForm.h"

#include "app/support/VXTarsinVersion.h"

#include <QStringList>
#include <QSysInfo>
#include <QUrl>

namespace {

QString escapedField(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

bool VXSupportFormAddressIsValid(const QString& address)
{
    const QStringList parts = address.split(u'@');
    // Checks the shape only: "a@b" passes, "a@b@c" and "@b" do not.
    return parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty();
}

QString VXSupportForm::fromLine() const
{
    return QStringLiteral("\"%1\" <%2>").arg(name, email);
}

QString VXSupportForm::content() const
{
    return QStringLiteral("Tarsin Version: %1\n").arg(VXTarsinVersionString) +
           QStringLiteral("System Version: %1\n").arg(QSysInfo::prettyProductName()) +
           QStringLiteral("Description:%1\n").arg(description);
}

QString VXSupportForm::mailtoAddress(const QString& recipient) const
{
    // The recipient's "@" stays, as an address needs it; all else of it is
    // escaped like the fields, so it cannot add fields of its own.
    const QString to = QString::fromLatin1(QUrl::toPercentEncoding(recipient.trimmed(), "@"));
    const QString body = QStringLiteral("From: %1\n\n").arg(fromLine()) + content();
    // All three values must go into a single arg call. Escaped text is full of sequences such as
    // "%20", which a second, chained call would take for place markers and overwrite.
    return QStringLiteral("mailto:%1?subject=%2&body=%3").arg(to, escapedField(subject), escapedField(body));
}

QString VXSupportForm::fileText(const QString& recipient) const
{
    QString text;
    if (!recipient.trimmed().isEmpty())
        text += QStringLiteral("To: %1\n").arg(recipient.trimmed());
    text += QStringLiteral("From: %1\nSubject: %2\n\n").arg(fromLine(), subject);
    return text + content();
}
