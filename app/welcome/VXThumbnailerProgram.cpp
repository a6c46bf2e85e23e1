/*
 * Finds the executable that draws document pictures and loads the PNG files it writes. Failure
 * comes back as an empty value, a blank path or a null image, and the decoder's error text is
 * dropped.
 */
#include "app/welcome/VXThumbnailerProgram.h"

#include "pf/ui/Application.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kName = QStringLiteral("tarsin-thumbnail");
// A thumbnail is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaximumBytes = qint64(16) << 20;

bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString VXThumbnailerProgram::path()
{
    const QString folder = QCoreApplication::applicationDirPath();
    // The first executable file wins, so a copy beside this program comes before one on the PATH.
    for (const QString& candidate : {folder + QLatin1Char('/') + kName,
                                     folder + QStringLiteral("/../preview/") + kName})
        if (isProgram(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    return QStandardPaths::findExecutable(kName);
}

pf::Ref<VXImage> VXThumbnailerProgram::readThumbnail(const QString& pngPath)
{
    QFile file(pngPath);
    // Checked before readAll(), so an oversized file is not loaded; exactly 16 MiB still passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaximumBytes)
        return nullptr;
    const VXImageCodec* codec = VXImageCodec::shared();
    if (!codec)
        return nullptr;
    QString error;
    pf::Ref<VXImage> image = codec->imageWithDataExtension(file.readAll(), QStringLiteral("png"), &error);
    return image && !image->isMissingImage() ? image : nullptr;
}

double VXThumbnailerProgram::screenScale() { return pf::ui::Application::mainScreen().scaleFactor; }
