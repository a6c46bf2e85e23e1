#include "plain-formats/writing/VXExportFileWriting.h"

#include <QFileInfo>
#include <QSaveFile>

bool VXWriteExportedData(const QByteArray& data, const QString& path, pf::Ref<pf::Error>* outError)
{
    const auto fail = [&](const QString& reason) {
        pf::setError(outError, pf::Error::make(VXExportErrorDomain, 1,
                                               QStringLiteral("The file “%1” could not be written: %2")
                                                   .arg(QFileInfo(path).fileName(), reason)));
        return false;
    };
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("a folder of that name stands there"));
    QSaveFile file(path);
    // Never fall back to writing into the target itself.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
