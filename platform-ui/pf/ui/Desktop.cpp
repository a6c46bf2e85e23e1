/*
 * Hands strictly parsed addresses to the desktop.
 */
#include "pf/ui/Desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace pf::ui {

bool openAddressWithDesktop(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    // An empty or malformed address answers false before openUrl runs.
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace pf::ui
