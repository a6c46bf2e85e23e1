// tarsin-make-templates [--thumbnailer PROGRAM] FOLDER: writes the shipped
// templates into FOLDER (made when missing) as folder packages, with the
// list the template library reads ("info.xml"). With a thumbnailer
// (tarsin-thumbnail), each package gets the picture the template browser
// shows: its first page, in "Template info/template-image.png".

#include "extensions/templates/TemplateDocuments.h"

#include "libraries/templates/VXTemplateManager.h"

#include "pf/Exception.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <cstdio>
#include <cstring>

// In a build with the leak checker, the memory that fontconfig and Qt's
// collator keep for the life of the process is theirs, not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}

namespace {

int usage(const char* program, bool help)
{
    std::fprintf(help ? stdout : stderr, "usage: %s [--thumbnailer PROGRAM] FOLDER\n", program);
    return help ? 0 : 2;
}

// The side of the browser's picture, in pixels: its square at twice the
// density.
constexpr int kPictureSide = 320;

bool drawThumbnail(const QString& thumbnailer, const QString& package)
{
    const QString info = package + QLatin1Char('/') + VXTemplateInfoFolderName;
    if (!QDir().mkpath(info))
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(thumbnailer, {QStringLiteral("-s"), QString::number(kPictureSide), package,
                                info + QStringLiteral("/template-image.png")});
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QString thumbnailer;
    QString folder;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help"))
            return usage(argv[0], true);
        if (!std::strcmp(argv[i], "--thumbnailer") && i + 1 < argc) {
            thumbnailer = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (argv[i][0] == '-' || !folder.isEmpty())
            return usage(argv[0], false);
        folder = QString::fromLocal8Bit(argv[i]);
    }
    if (folder.isEmpty())
        return usage(argv[0], false);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "%s: the folder could not be made\n", qPrintable(folder));
        return 1;
    }
    for (const shipped_templates::Entry& entry : shipped_templates::entries()) {
        const QString package = folder + QLatin1Char('/') + entry.fileName;
        pf::Ref<pf::Error> error;
        bool written = false;
        try {
            written = shipped_templates::writeTemplate(entry, package, &error);
        } catch (const pf::Exception& failure) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(package), qPrintable(failure.reason()));
            return 1;
        }
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(package),
                         error ? qPrintable(error->localizedDescription()) : "not written");
            return 1;
        }
        if (!thumbnailer.isEmpty() && !drawThumbnail(thumbnailer, package)) {
            std::fprintf(stderr, "%s: no picture was drawn\n", qPrintable(package));
            return 1;
        }
    }
    // The list last: its date tells the build that every package is there.
    QFile list(folder + QStringLiteral("/info.xml"));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate) || list.write(shipped_templates::infoXML()) < 0 || !list.flush()) {
        std::fprintf(stderr, "%s: not written\n", qPrintable(list.fileName()));
        return 1;
    }
    return 0;
}
