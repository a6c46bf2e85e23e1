#include "window/aspect/VXHyperlinkOpening.h"

#include "pf/ui/Desktop.h"

#include <QUrl>

VXLinkDisposition VXLinkDispositionForAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return VXLinkDisposition::Refuse;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return VXLinkDisposition::Refuse;
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return VXLinkDisposition::OpenWithDesktop;
    if (scheme == QLatin1String("mailto") && !url.path().isEmpty())
        return VXLinkDisposition::OpenWithDesktop;
    return VXLinkDisposition::AskFirst;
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
