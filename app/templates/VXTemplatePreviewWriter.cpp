#include "app/templates/VXTemplatePreviewWriter.h"

#include "app/welcome/VXThumbnailerProgram.h"

#include "libraries/templates/VXTemplateManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kTemplateImageBaseName = QStringLiteral("template-image");

// The picture the thumbnailer made, or empty.
QByteArray templatePreviewFromThumbnailer(const QString& packagePath)
{
    const QString program = VXThumbnailerProgram::path();
    if (program.isEmpty())
        return {};
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tarsin-template-preview-XXXXXX"));
    if (!folder.isValid())
        return {};
    const QString output = folder.filePath(QStringLiteral("preview.png"));
    QProcess thumbnailer;
    thumbnailer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    thumbnailer.start(program, {QStringLiteral("-s"), QString::number(VXTemplatePreviewWriter::kPreviewSide),
                                packagePath, output});
    QByteArray png;
    if (thumbnailer.waitForFinished(VXTemplatePreviewWriter::kTimeoutMilliseconds) &&
        thumbnailer.exitStatus() == QProcess::NormalExit && thumbnailer.exitCode() == 0) {
        // What was read must be a picture of ours.
        if (VXThumbnailerProgram::readThumbnail(output)) {
            QFile file(output);
            if (file.open(QIODevice::ReadOnly))
                png = file.readAll();
        }
    } else {
        thumbnailer.kill();
        thumbnailer.waitForFinished(1000);
    }
    return png;
}

} // namespace

bool VXTemplatePreviewWriter::writePreviewIntoPackage(const QString& packagePath)
{
    if (!QFileInfo(packagePath).isDir())
        return false;
    const QByteArray png = templatePreviewFromThumbnailer(packagePath);
    if (png.isEmpty())
        return false;
    QDir info(packagePath + QLatin1Char('/') + VXTemplateInfoFolderName);
    if (!info.exists() && !QDir(packagePath).mkdir(VXTemplateInfoFolderName))
        return false;
    // One picture only: the browser shows the first it finds.
    for (const QFileInfo& old : info.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (old.completeBaseName() == kTemplateImageBaseName)
            QFile::remove(old.filePath());
    QFile file(info.filePath(kTemplateImageBaseName + QStringLiteral(".png")));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(png) == png.size() && file.flush();
}
