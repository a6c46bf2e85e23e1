#pragma once
// The 1,000-page book of make_book.py for the benchmarks that time whole
// programs on it: made once a process, untimed, as pandoc's DOCX and, when
// asked, as our package (tarsin-docx-convert's import of that DOCX); and
// the timed rows themselves, our programs' runs and the office suite's
// conversion of the same DOCX, each a whole process with its peak memory.

#include "bench/WholeProcess.h"

#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct BenchBook {
    std::unique_ptr<QTemporaryDir> folder;
    QString docx;
    QString package;   // empty unless asked for
    std::string error;   // why the book could not be made; empty when it was
    QString path(const char* name) const { return folder->filePath(QLatin1String(name)); }
};

// The process's book, made on the first call with the pages asked for then
// (and the package when asked for); `prepare` runs once on it after making.
inline const BenchBook& benchBook(int pages, bool withPackage, const std::function<void(const BenchBook&)>& prepare = {})
{
    static const BenchBook made = [&] {
        BenchBook book;
        book.folder = std::make_unique<QTemporaryDir>();
        book.docx = book.path("book.docx");
        book.error = benchMakeBookDocx(pages, book.path("book.md"), book.docx);
        if (withPackage && book.error.empty()) {
            book.package = book.path("book.tarsin");
            if (!benchRunTool(benchBuildFolder() + QStringLiteral("/docx/tarsin-docx-convert"), {book.docx, book.package}))
                book.error = "tarsin-docx-convert did not make the package";
        }
        if (prepare && book.error.empty())
            prepare(book);
        return book;
    }();
    return made;
}

// One run of a program in a timed iteration, and what a failure says.
struct BenchProcess {
    std::vector<std::string> command;
    const char* failure;
};

// Runs the processes in order in each iteration; false, with the row
// skipped for the failure, when one of them fails. The peak is the
// largest resident size of any of them, in MiB.
inline bool benchTimeProcesses(benchmark::State& state, const std::vector<BenchProcess>& processes,
                               const std::vector<std::string>& environment, double* peakMiB)
{
    for (auto _ : state)
        for (const BenchProcess& process : processes)
            if (!benchSpawnAndWait(process.command, environment, peakMiB)) {
                state.SkipWithError(process.failure);
                return false;
            }
    return true;
}

// The office suite converting the book's DOCX into the format, timed as
// ours are, after an untimed conversion of one page; the converted file's
// path, or empty when the row was skipped.
inline QString benchTimeOfficeConversion(benchmark::State& state, const BenchBook& book, const std::string& format, double* peakMiB)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        state.SkipWithError("soffice is missing");
        return QString();
    }
    const std::string profile = "-env:UserInstallation=file://" + book.path("office-profile").toStdString();
    const std::string outdir = book.path("office").toStdString();
    if (!benchWarmUpOffice(book.folder->path(), profile, format, outdir)) {
        state.SkipWithError("the office suite did not convert a page");
        return QString();
    }
    if (!benchTimeProcesses(state,
                            {{{"soffice", profile, "--headless", "--convert-to", format, "--outdir", outdir, book.docx.toStdString()},
                              "soffice did not convert the book"}},
                            {}, peakMiB))
        return QString();
    return book.path("office/book.") + QString::fromStdString(format);
}
