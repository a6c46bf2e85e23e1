#pragma once
// Benchmarks that time whole programs, ours beside their peers': running a
// program to its end with its peak resident memory, the folder our programs
// were built in, the 1,000-page book as Markdown and as pandoc's DOCX, the
// office suite's first conversion (which makes its profile, as a user's
// installation has one), and the pages of a PDF.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

// The build folder: benchmarks run from its bench/ folder.
inline QString benchBuildFolder()
{
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string());
}

// Runs a helper tool to its end (its output into the file, when given);
// true when it succeeded.
inline bool benchRunTool(const QString& tool, const QStringList& arguments, const QString& output = QString())
{
    QProcess process;
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(tool, arguments);
    return process.waitForFinished(1200000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Runs one measured process to its end, its output thrown away, with the
// variables added to the environment; false when it failed. The peak takes
// the process's largest resident size, in MiB, when that is larger.
inline bool benchSpawnAndWait(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                              double* peakMiB)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables(environment);
    for (char** e = environ; *e; ++e)
        variables.emplace_back(*e);
    std::vector<char*> envp;
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = -1;
    struct rusage usage {};
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0
        || wait4(child, &status, 0, &usage) != child)
        status = -1;
    posix_spawn_file_actions_destroy(&actions);
    *peakMiB = std::max(*peakMiB, double(usage.ru_maxrss) / 1024);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The pages pdfinfo counts; 0 when it cannot tell.
inline int benchPdfPageCount(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    if (!process.waitForFinished(120000))
        return 0;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The book of make_book.py (TARSIN_MAKE_BOOK names another) as Markdown;
// empty, or what failed.
inline std::string benchMakeBookMarkdown(int pages, const QString& markdown)
{
    const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
    return benchRunTool(QStringLiteral("python3"), {tool, QString::number(pages)}, markdown) ? std::string()
                                                                                           : "make_book.py did not run";
}

// The book as pandoc's DOCX, through the Markdown beside it; empty, or what
// failed.
inline std::string benchMakeBookDocx(int pages, const QString& markdown, const QString& docx)
{
    if (std::string error = benchMakeBookMarkdown(pages, markdown); !error.empty())
        return error;
    return benchRunTool(QStringLiteral("pandoc"), {markdown, QStringLiteral("-o"), docx}) ? std::string()
                                                                                         : "pandoc did not make the DOCX";
}

// A process's peak resident memory in MiB, and whether it ended well. It
// is started by GNU time, a launcher of a few hundred KiB: a child spawned
// by this process itself would report this process's pages as its own
// (fork copies them into the child's count before it execs; a parent of
// 400 MiB spawning /bin/true was told 408 MiB). The peak is that of the
// launched process or the largest of the processes it waited for.
struct ProcessPeak {
    bool ok = false;
    double peakMiB = 0;
};

inline ProcessPeak runMeasuredProcess(const std::vector<std::string>& command, const QString& peakFile,
                               const std::string& configHome = std::string())
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (configHome.empty() || std::strncmp(*variable, "XDG_CONFIG_HOME=", 16) != 0)
            environment.emplace_back(*variable);
    if (!configHome.empty())
        environment.push_back("XDG_CONFIG_HOME=" + configHome);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{"/usr/bin/time", "-f", "%M", "-o", peakFile.toStdString()};
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0 || waitpid(child, &status, 0) != child)
        status = -1;
    posix_spawn_file_actions_destroy(&actions);
    ProcessPeak peak;
    QFile file(peakFile);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !file.open(QIODevice::ReadOnly))
        return peak;
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    peak.peakMiB = lines.last().trimmed().toDouble() / 1024;   // KiB
    peak.ok = peak.peakMiB > 0;
    return peak;
}

// The office suite converts a one-page document first, untimed, so that its
// profile exists before the measured runs; false when it could not.
inline bool benchWarmUpOffice(const QString& folder, const std::string& profile, const std::string& format,
                              const std::string& outdir)
{
    const QString page = folder + QStringLiteral("/warm-up.md");
    const QString docx = folder + QStringLiteral("/warm-up.docx");
    QFile file(page);
    if (!file.open(QIODevice::WriteOnly) || file.write("One page.\n") < 0)
        return false;
    file.close();
    double peakMiB = 0;
    return benchRunTool(QStringLiteral("pandoc"), {page, QStringLiteral("-o"), docx})
           && benchSpawnAndWait({"soffice", profile, "--headless", "--convert-to", format, "--outdir", outdir, docx.toStdString()},
                                {}, &peakMiB);
}
