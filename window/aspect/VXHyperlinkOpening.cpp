/*
 * Sorts a link's address into open, ask or refuse and then acts on the answer. The opener trims
 * the address, has it sorted, calls `confirm` where a question is due, and only then passes it to
 * `open`. An empty callback counts as a no, so the result is false.
 */
#include "window/aspect/VXHyperlinkOpening.h"

#include "pf/ui/Alert.h"
#include "pf/ui/Desktop.h"

#include <QUrl>

VXLinkDisposition VXLinkDispositionForAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return VXLinkDisposition::Refuse;
    // Strict parsing rejects a malformed address that Qt's default mode would try to repair. An
    // address such as "example.org/page" parses, but has no scheme and is refused too.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return VXLinkDisposition::Refuse;
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return VXLinkDisposition::OpenWithDesktop;
    // A message without a recipient (the person names one in the mail
    // program) is a mail address too.
    if (scheme == QLatin1String("mailto") && (!url.path().isEmpty() || !url.query().isEmpty()))
        return VXLinkDisposition::OpenWithDesktop;
    // Web addresses without a host and a bare "mailto:" also end up here.
    return VXLinkDisposition::AskFirst;
}

bool VXAskToOpenAddress(const QString& address, const QString& scheme, pf::ui::Window* parent)
{
    pf::ui::Alert alert;
    alert.messageText = QStringLiteral("Open the link “%1”?").arg(address);
    alert.informativeText = QStringLiteral("It is not a web or mail address: the desktop opens “%1:” links with "
                                           "another program. Open it only if you trust the document.")
                                .arg(scheme);
    // Escape, like Cancel, opens nothing.
    alert.buttons = {QStringLiteral("Open"), QStringLiteral("Cancel")};
    // Buttons count from 0 in the order listed, so "Open" must stay first.
    return alert.runModal(parent) == 0;
}

VXHyperlinkOpener::VXHyperlinkOpener() : open(pf::ui::openAddressWithDesktop) {}

bool VXHyperlinkOpener::openAddress(const QString& address) const
{
    const QString trimmed = address.trimmed();
    switch (VXLinkDispositionForAddress(trimmed)) {
    case VXLinkDisposition::Refuse:
        return false;
    case VXLinkDisposition::AskFirst:
        if (!confirm || !confirm(trimmed, QUrl(trimmed).scheme().toLower()))
            return false;
        break;
    case VXLinkDisposition::OpenWithDesktop:
        break;
    }
    return open && open(trimmed);
}
