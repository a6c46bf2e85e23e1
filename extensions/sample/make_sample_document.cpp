// tarsin-make-sample [--plain] OUTPUT: makes the sample document again, as a
// zipped package at OUTPUT. The sources hold the result as
// extensions/sample/Sample.tarsin; with --plain, in the program's plain
// styles, as extensions/sample/tests/PlainSample.tarsin, the tests' copy.
// Run this after a change that should show in the sample and commit the new
// file.

#include "extensions/sample/SampleDocument.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <QFileInfo>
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

int main(int argc, char** argv)
{
    const char* program = argv[0];
    const bool plain = argc > 1 && !std::strcmp(argv[1], "--plain");
    if (plain) {
        --argc;
        ++argv;
    }
    // A name that starts with a dash is an option, not a file to write: ask
    // for "./-name" to mean a file.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-')
            continue;
        const bool help = !std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help");
        std::fprintf(help ? stdout : stderr, "usage: %s [--plain] OUTPUT.tarsin\n", program);
        return help ? 0 : 2;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [--plain] OUTPUT.tarsin\n", program);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // Saving replaces whatever stands at the path, a folder too (a document
    // kept as a folder package); here a folder is a mistaken argument.
    if (QFileInfo(path).isDir()) {
        std::fprintf(stderr, "%s: is a folder, not the document to write\n", argv[1]);
        return 1;
    }
    pf::Ref<pf::Error> error;
    bool written = false;
    try {
        written = sampleDocumentWriteToPath(plain ? samplePlainStyling() : sampleWriterStyling(), path, &error);
    } catch (const pf::Exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(failure.reason()));
        return 1;
    }
    if (!written) {
        // The description names the file.
        if (error)
            std::fprintf(stderr, "%s\n", qPrintable(error->localizedDescription()));
        else
            std::fprintf(stderr, "%s: not written\n", argv[1]);
        return 1;
    }
    return 0;
}
