/*
 * Cuts the longest run of URL characters after the leading white space and tries to read it as a
 * URL with a scheme, then as a mailbox, then as a bare host name. The first reading that fits
 * decides, and its text goes through single, where QUrl's strict parser has the last word. The
 * list therefore holds one URL at most.
 */
#include "foundation/strings/VXURLDetection.h"

#include <QSet>

namespace {

// Letters, digits and the punctuation a URL may carry.
const QString& urlCharacters()
{
    static const QString set = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.~!*'();:@&=+$,/?%#[]");
    return set;
}

// The unreserved characters: what a host name or a mail domain is made of.
const QString& unreservedCharacters()
{
    static const QString set = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.~");
    return set;
}

// The top-level domains a bare host name may end in.
const QSet<QString>& topLevelDomains()
{
    // Filled by the lambda on the first call and shared by later ones.
    static const QSet<QString> domains = [] {
        const char* const names[] = {
    "ac", "ad", "ae", "aero", "af", "ag", "ai", "al", "am", "an", "ao", "aq", "ar", "arpa", "as",
    "asia", "at", "au", "aw", "ax", "az", "ba", "bb", "bd", "be", "bf", "bg", "bh", "bi", "biz",
    "bj", "bm", "bn", "bo", "br", "bs", "bt", "bv", "bw", "by", "bz", "ca", "cat", "cc", "cd",
    "cf", "cg", "ch", "ci", "ck", "cl", "cm", "cn", "co", "com", "coop", "cr", "cu", "cv", "cw",
    "cx", "cy", "cz", "de", "dj", "dk", "dm", "do", "dz", "ec", "edu", "ee", "eg", "er", "es",
    "et", "eu", "fi", "fj", "fk", "fm", "fo", "fr", "ga", "gb", "gd", "ge", "gf", "gg", "gh", "gi",
    "gl", "gm", "gn", "gov", "gp", "gq", "gr", "gs", "gt", "gu", "gw", "gy", "hk", "hm", "hn",
    "hr", "ht", "hu", "id", "ie", "il", "im", "in", "info", "int", "io", "iq", "ir", "is", "it",
    "je", "jm", "jo", "jobs", "jp", "ke", "kg", "kh", "ki", "km", "kn", "kp", "kr", "kw", "ky",
    "kz", "la", "lb", "lc", "li", "lk", "lr", "ls", "lt", "lu", "lv", "ly", "ma", "mc", "md", "me",
    "mg", "mh", "mil", "mk", "ml", "mm", "mn", "mo", "mobi", "mp", "mq", "mr", "ms", "mt", "mu",
    "museum", "mv", "mw", "mx", "my", "mz", "na", "name", "nc", "ne", "net", "nf", "ng", "ni",
    "nl", "no", "np", "nr", "nu", "nz", "om", "org", "pa", "pe", "pf", "pg", "ph", "pk", "pl",
    "pm", "pn", "post", "pr", "pro", "ps", "pt", "pw", "py", "qa", "re", "ro", "rs", "ru", "rw",
    "sa", "sb", "sc", "sd", "se", "sg", "sh", "si", "sj", "sk", "sl", "sm", "sn", "so", "sr", "st",
    "su", "sv", "sx", "sy", "sz", "tc", "td", "tel", "tf", "tg", "th", "tj", "tk", "tl", "tm",
    "tn", "to", "tp", "tr", "travel", "tt", "tv", "tw", "tz", "ua", "ug", "uk", "us", "uy", "uz",
    "va", "vc", "ve", "vg", "vi", "vn", "vu", "wf", "ws", "xn", "xxx", "ye", "yt", "za", "zm",
    "zw",
        };
        QSet<QString> set;
        for (const char* n : names)
            set.insert(QString::fromLatin1(n));
        return set;
    }();
    return domains;
}

QString leadingRun(QStringView s, const QString& characters)
{
    qsizetype n = 0;
    while (n < s.size() && characters.contains(s.at(n)))
        ++n;
    return s.left(n).toString();
}

QList<QUrl> single(const QString& text)
{
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    return {url};
}

} // namespace

QList<QUrl> myDetectURLS(const QString& s)
{
    qsizetype start = 0;
    while (start < s.size() && s.at(start).isSpace())
        ++start;
    QString run = leadingRun(QStringView(s).mid(start), urlCharacters());
    if (run.isEmpty())
        return {};

    for (const char* scheme : {"http://", "https://", "ftp://", "mailto:"})
        if (run.startsWith(QLatin1String(scheme)))
            return single(run);

    qsizetype at = run.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        QString mailbox = run.left(at);
        QString domain = leadingRun(QStringView(run).mid(at + 1), unreservedCharacters());
        // Both values go in with one arg call, so a "%2" within the mailbox is not taken for a
        // placeholder.
        if (!mailbox.isEmpty() && !domain.isEmpty())
            return single(QStringLiteral("mailto:%1@%2").arg(mailbox, domain));
    }

    QString host = leadingRun(run, unreservedCharacters());
    if (host.isEmpty())
        return {};
    // A host needs a dot: "localhost" splits into one part and is refused. After a closing dot the
    // last part is empty and matches no domain, which leaves only the "www" test to accept it.
    QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return {};
    if (parts.first() != QLatin1String("www") && !topLevelDomains().contains(parts.last()))
        return {};
    // The whole run is used, not just the host that was checked, so "example.com/a?b" keeps its
    // path and query.
    return single(QStringLiteral("http://") + run);
}

QList<QUrl> detectURLs(const QString& s)
{
    return myDetectURLS(s);
}
