/*
 * Decides which names may become library files and whether a path, once its links are resolved,
 * stays under a root. The name checks look at text only; the path check asks the disk, so its
 * answer holds just for that moment.
 */
#include "libraries/assets/VXAssetNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

bool VXAssetNameIsSafe(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    // Counted in bytes, not characters: 70 characters of three bytes each make 210 and are
    // refused.
    if (name.toUtf8().size() > VXAssetNameMaxBytes)
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QString VXAssetSafeName(const QString& candidate, const QString& extension)
{
    if (VXAssetNameIsSafe(candidate))
        return candidate;
    const QByteArray digest = QCryptographicHash::hash(candidate.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    QString name = QStringLiteral("item-") + QString::fromLatin1(digest);
    // An unsafe "a/b" with extension "txt" becomes "item-", 16 hex digits and ".txt"; an unfit
    // extension is dropped.
    if (!extension.isEmpty() && VXAssetNameIsSafe(extension) && extension.size() <= 32)
        name += QLatin1Char('.') + extension;
    return name;
}

static QString resolvedFolder(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QString() : canonical;
}

bool VXAssetPathLiesWithin(const QString& path, const QString& root)
{
    const QString resolvedRoot = resolvedFolder(root);
    if (resolvedRoot.isEmpty())
        return false;
    const QFileInfo info(path);
    QString resolved;
    if (info.exists() || info.isSymLink()) {
        resolved = info.canonicalFilePath();   // empty for a dangling link: refused
    } else {
        const QString folder = resolvedFolder(info.absolutePath());
        if (!folder.isEmpty())
            resolved = folder + QLatin1Char('/') + info.fileName();
    }
    if (resolved.isEmpty())
        return false;
    // The added slash keeps "/data/lib2" from passing as part of "/data/lib".
    return resolved == resolvedRoot || resolved.startsWith(resolvedRoot + QLatin1Char('/'));
}

bool VXAssetIsTemporarySibling(const QString& name)
{
    return name.startsWith(QLatin1String(".tarsin-"));
}
