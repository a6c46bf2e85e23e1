// Takes arbitrary bytes as the name of a library file, as a name read from
// someone else's template or snippet set arrives: a name the library accepts,
// or the one generated in its place, must stay a plain name inside the
// library folder, whatever the bytes.

#include "libraries/assets/VXAssetNames.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString root = QStringLiteral("/library/root");
    for (const QString& candidate : {name, VXAssetSafeName(name, name.section(QLatin1Char('.'), -1))}) {
        if (!VXAssetNameIsSafe(candidate))
            continue;
        const QString joined = QDir::cleanPath(root + QLatin1Char('/') + candidate);
        if (!joined.startsWith(root + QLatin1Char('/')) || joined.mid(root.size() + 1).contains(QLatin1Char('/'))
            || candidate.contains(QChar(0)))
            std::abort();
    }
    if (!VXAssetNameIsSafe(VXAssetSafeName(name, QStringLiteral("snippet"))))
        std::abort();
    return 0;
}
