#include "structures/objects/VXExportedLink.h"

#include <QUrl>

namespace {

bool isFollowableScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

} // namespace

VXExportedLink VXExportedLinkForAddress(const QString& urlString)
{
    const QString address = urlString.trimmed();
    if (address.size() > 1 && address.front() == QLatin1Char('#')) {
        const QString name = address.mid(1);
        // A name with spaces or controls cannot be a fragment of ours.
        for (QChar c : name)
            if (c.isSpace() || c.category() == QChar::Other_Control)
                return {};
        return {VXExportedLink::Fragment, name};
    }
    // Strict parsing refuses spaces and stray characters rather than
    // writing them half-escaped; the scheme is compared case-blind.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !isFollowableScheme(url.scheme().toLower()))
        return {};
    if (url.scheme().toLower() != QLatin1String("mailto") && url.host().isEmpty())
        return {};
    return {VXExportedLink::Web, address};
}
