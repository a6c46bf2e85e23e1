#pragma once
// Running the export programs and the outside readers from the tests:
// where the programs are built, the committed sample, and a run's exit
// code and output. A run may stand for a disk that fills up: its files can
// then grow to a given size only.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace exportprogramtest {

// A program built beside the test program, by its path from there.
QString builtProgram(const QString& relative);
// The sample document of the sources.
QString samplePath();

struct ProgramRun {
    int exitCode = -1;   // -1 when it did not finish or did not exit
    QString out;
    QString err;
};

// Runs the program with the input on its standard input; `limitFileSize`,
// when not -1, is the largest size a file it writes may reach.
ProgramRun runTool(const QString& program, const QStringList& arguments, const QByteArray& input = QByteArray(),
                   qint64 limitFileSize = -1);

// A file's bytes; empty when it cannot be read.
QByteArray contentsOf(const QString& path);
// Writes the bytes as the whole file; a failure fails the test.
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace exportprogramtest
