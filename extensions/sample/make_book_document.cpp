// tarsin-make-book BOOK.json OUTPUT.tarsin: makes the benchmarks' long book
// (the JSON that make_book.py writes with --json) into a zipped document.

#include "extensions/sample/BookDocument.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstring>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}

int main(int argc, char** argv)
{
    // A name that starts with a dash is an option, not a file to write: ask
    // for "./-name" to mean a file.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-')
            continue;
        const bool help = !std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help");
        std::fprintf(help ? stdout : stderr, "usage: %s BOOK.json OUTPUT.tarsin\n", argv[0]);
        return help ? 0 : 2;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BOOK.json OUTPUT.tarsin\n", argv[0]);
        return 2;
    }
    QFile json(QString::fromLocal8Bit(argv[1]));
    if (!json.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(json.errorString()));
        return 1;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (QFileInfo(path).isDir()) {
        std::fprintf(stderr, "%s: is a folder, not the document to write\n", argv[2]);
        return 1;
    }
    pf::Ref<pf::Error> error;
    try {
        if (bookDocumentWriteToPath(json.readAll(), path, &error))
            return 0;
    } catch (const pf::Exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(failure.reason()));
        return 1;
    }
    std::fprintf(stderr, "%s\n", error ? qPrintable(error->localizedDescription()) : "the book was not written");
    return 1;
}
