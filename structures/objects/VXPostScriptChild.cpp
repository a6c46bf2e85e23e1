/*
 * Draws an EPS program to PNG by running Ghostscript in a forked child, so that a crash, endless
 * loop or memory hunger ends the child and not the caller. The parent loads the library, makes a
 * temporary folder and a pipe, forks, and collects the PNG until end of file, deadline or size
 * limit. The child limits its own resources, turns its standard output into the pipe and reports
 * its end by exit code. The parent then reaps it and accepts the PNG only after a clean exit.
 */
#include "structures/objects/VXPostScriptChild.h"

#include "structures/objects/VXSharedLibrary.h"

#include <QDir>
#include <QFile>

#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio_ext.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Atomic because the limit may be set on one thread while another is drawing.
std::atomic<int64_t> postScriptTimeLimitMilliseconds{VXPostScriptChild::kDefaultTimeLimit.count()};

// How the child tells its end.
enum PostScriptChildExit : int {
    kPostScriptPageDrawn = 0,
    kPostScriptNotStarted = 3,
    kPostScriptProgramFailed = 4,
    kPostScriptOutOfMemory = 5,
};

// The child's side of the interpreter's standard streams: the program is
// its standard input; what it prints is only watched for the interpreter's
// memory error ("Error: /VMerror in …"), which may come in pieces.
struct PostScriptChildIO {
    const QByteArray* program;
    qsizetype read = 0;
    size_t matchedOfMemoryError = 0;
    bool sawMemoryError = false;
};

int postScriptStdin(void* handle, char* buffer, int length)
{
    auto* io = static_cast<PostScriptChildIO*>(handle);
    // Hands out at most what is left of the program. Once all is read, n is 0, which tells the
    // interpreter that its input has ended.
    const qsizetype n = std::min<qsizetype>(length, io->program->size() - io->read);
    std::memcpy(buffer, io->program->constData() + io->read, size_t(n));
    io->read += n;
    return int(n);
}

int postScriptOutput(void* handle, const char* text, int length)
{
    // "VMerror" repeats none of its letters' prefixes, so one counter finds it.
    static constexpr char kMemoryError[] = "VMerror";
    auto* io = static_cast<PostScriptChildIO*>(handle);
    for (int i = 0; i < length && !io->sawMemoryError; ++i) {
        size_t& matched = io->matchedOfMemoryError;
        // On a mismatch the same character may still begin a new match: in "VMVMerror" the second
        // V sets the counter back to 1, not 0, and the word is found. The counter lives in the io
        // structure, so a match goes on across calls.
        matched = text[i] == kMemoryError[matched] ? matched + 1 : text[i] == kMemoryError[0] ? 1 : 0;
        io->sawMemoryError = matched == sizeof kMemoryError - 1;
    }
    // Reports all of the text as taken, also when the scan stopped early; a smaller number would
    // look like a failed write.
    return length;
}

// The address space the process has mapped now: it inherits the parent's,
// which may be large, so the child's limit is counted from here.
int64_t currentAddressSpace()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    text[n] = '\0';
    // The first number in statm is the total mapped size in pages. With pages of 4096 bytes,
    // "50000 ..." gives 204800000 bytes.
    return std::strtoll(text, nullptr, 10) * sysconf(_SC_PAGESIZE);
}

bool limitChildResources(rlim_t cpuSeconds)
{
    // At the soft limit the kernel sends SIGXCPU, and one second later, at the hard limit,
    // SIGKILL. This also bounds a child whose parent is gone.
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    const int64_t mapped = currentAddressSpace();
    rlimit space{};
    if (mapped < 0 || setrlimit(RLIMIT_CPU, &cpu) != 0 || getrlimit(RLIMIT_AS, &space) != 0)
        return false;
    const rlim_t wanted = rlim_t(mapped + VXPostScriptChild::kMemoryAllowance);
    // A soft limit above the hard one would be refused, so the allowance is cut to what the
    // process may still have.
    space.rlim_cur = std::min(space.rlim_max, wanted);
    return setrlimit(RLIMIT_AS, &space) == 0;
}

// Ghostscript is opened when the first EPS picture is drawn, in the parent
// before it forks (the build names its soname).
struct GhostscriptFunctions {
    decltype(&gsapi_new_instance) newInstance = nullptr;
    decltype(&gsapi_set_stdio) setStdio = nullptr;
    decltype(&gsapi_set_arg_encoding) setArgEncoding = nullptr;
    decltype(&gsapi_init_with_args) initWithArgs = nullptr;
    decltype(&gsapi_exit) exit = nullptr;
    decltype(&gsapi_delete_instance) deleteInstance = nullptr;
    bool loaded = false;
    QString failure;
};

const GhostscriptFunctions& ghostscriptFunctions()
{
    // Filled once, on the first call, and kept: a failed load is remembered with its reason and
    // not tried again.
    static const GhostscriptFunctions functions = [] {
        GhostscriptFunctions f;
        // The casts below go by position, so the order of the names and the indexes must change
        // together.
        void* found[6] = {};
        f.loaded = VXLoadSharedLibraryFunctions(TARSIN_GHOSTSCRIPT_SONAME,
                                                {{"gsapi_new_instance", &found[0]},
                                                 {"gsapi_set_stdio", &found[1]},
                                                 {"gsapi_set_arg_encoding", &found[2]},
                                                 {"gsapi_init_with_args", &found[3]},
                                                 {"gsapi_exit", &found[4]},
                                                 {"gsapi_delete_instance", &found[5]}},
                                                &f.failure);
        if (f.loaded) {
            f.newInstance = VXSharedLibraryFunction<decltype(f.newInstance)>(found[0]);
            f.setStdio = VXSharedLibraryFunction<decltype(f.setStdio)>(found[1]);
            f.setArgEncoding = VXSharedLibraryFunction<decltype(f.setArgEncoding)>(found[2]);
            f.initWithArgs = VXSharedLibraryFunction<decltype(f.initWithArgs)>(found[3]);
            f.exit = VXSharedLibraryFunction<decltype(f.exit)>(found[4]);
            f.deleteInstance = VXSharedLibraryFunction<decltype(f.deleteInstance)>(found[5]);
        }
        return f;
    }();
    return functions;
}

int runInterpreter(PostScriptChildIO* io, const std::vector<QByteArray>& args)
{
    const GhostscriptFunctions& gs = ghostscriptFunctions();
    std::vector<char*> argv;
    // The pointers lead into the byte arrays of args, which must stay unchanged until the
    // interpreter has ended.
    for (const QByteArray& arg : args)
        argv.push_back(const_cast<char*>(arg.constData()));
    void* instance = nullptr;
    // The io pointer given here comes back as the handle of the stream callbacks.
    int code = gs.newInstance(&instance, io);
    if (code < 0)
        return code;
    gs.setStdio(instance, postScriptStdin, postScriptOutput, postScriptOutput);
    gs.setArgEncoding(instance, GS_ARG_ENCODING_UTF8);
    code = gs.initWithArgs(instance, int(argv.size()), argv.data());
    // The exit call is made even when initialisation failed, and before the instance is deleted.
    // Its result counts only if the run itself ended well; gs_error_Quit is an ordinary end, while
    // another error code is kept.
    const int exitCode = gs.exit(instance);
    if (code == 0 || code == gs_error_Quit)
        code = exitCode;
    gs.deleteInstance(instance);
    return code;
}

[[noreturn]] void runInterpreterInChild(const QByteArray& program, const std::vector<QByteArray>& args, int pageFD,
                                        const QByteArray& temporaryFolder, rlim_t cpuSeconds)
{
    // What the parent had buffered for its standard output is the parent's;
    // written from here it would go into the page pipe ahead of the PNG.
    __fpurge(stdout);
    // Environment and limits are set after the fork, so they touch the child alone, and before the
    // interpreter starts, so that they hold for its whole run.
    if (setenv("TMPDIR", temporaryFolder.constData(), 1) != 0 || !limitChildResources(cpuSeconds))
        _exit(kPostScriptNotStarted);
    // The device writes "%stdout" to the process's standard output, which
    // is the page pipe from here on.
    if (dup2(pageFD, STDOUT_FILENO) < 0)
        _exit(kPostScriptNotStarted);
    ::close(pageFD);
    PostScriptChildIO io{&program};
    const int code = runInterpreter(&io, args);
    // _exit does not flush stdio, so the end of the PNG could be lost without this.
    std::fflush(stdout);
    if (io.sawMemoryError || code == gs_error_VMerror)
        _exit(kPostScriptOutOfMemory);
    // Never exit(): that would run the parent's exit handlers in the child.
    _exit(code == 0 ? kPostScriptPageDrawn : kPostScriptProgramFailed);
}

// A folder of its own for the interpreter's temporary files, removed with
// whatever is in it when the child has ended.
class PostScriptTemporaryFolder {
public:
    PostScriptTemporaryFolder()
    {
        QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/tarsin-postscript-XXXXXX"));
        // mkdtemp replaces the X's in place and makes the folder for this user alone. On failure
        // the path stays empty, which the caller checks.
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    // Runs in the parent only: the child leaves through _exit, which calls no destructors.
    ~PostScriptTemporaryFolder()
    {
        if (!path_.isEmpty())
            QDir(QFile::decodeName(path_)).removeRecursively();
    }
    // A copy would remove the folder while the other object still uses it.
    PostScriptTemporaryFolder(const PostScriptTemporaryFolder&) = delete;
    PostScriptTemporaryFolder& operator=(const PostScriptTemporaryFolder&) = delete;
    const QByteArray& path() const { return path_; }

private:
    QByteArray path_;
};

QString postScriptFailure(bool stopped, int status, bool drewNothing)
{
    // Comes first because a stopped child was killed by the parent and would otherwise be reported
    // as ended by signal 9.
    if (stopped)
        return QStringLiteral("it ran too long or drew too much");
    if (WIFSIGNALED(status))
        return QStringLiteral("the interpreter stopped on signal %1").arg(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) == kPostScriptOutOfMemory)
        return QStringLiteral("it needed more memory than an image may take");
    if (WIFEXITED(status) && WEXITSTATUS(status) == kPostScriptNotStarted)
        return QStringLiteral("the interpreter could not be started");
    if (WIFEXITED(status) && WEXITSTATUS(status) == kPostScriptPageDrawn && drewNothing)
        return QStringLiteral("the interpreter drew nothing");
    return QStringLiteral("the interpreter failed");
}

// Reads the page pipe until the child closes it; false when the deadline
// passes or the PNG grows past the limit.
bool readPageBeforeDeadline(int fd, int64_t outputLimit, QByteArray* png)
{
    const auto deadline = std::chrono::steady_clock::now() + VXPostScriptChild::timeLimit();
    for (;;) {
        // The time left is worked out anew on each round, so a child that keeps sending small
        // pieces cannot extend the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, int(left.count())) <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            return true;
        // Checked before appending, so the PNG never exceeds the limit but may reach it: with a
        // limit of 100000 and 65536 bytes held, 34464 more are taken, 34465 are not.
        if (n < 0 || png->size() + n > outputLimit)
            return false;
        png->append(chunk, n);
    }
}

std::vector<QByteArray> epsArguments()
{
    // The first entry stands for the program name. -K counts in kilobytes, hence the division;
    // -r72 gives one pixel a point; the final "-" makes the interpreter read the program from
    // standard input, that is, from postScriptStdin.
    return {"gs",
            "-q",
            "-dSAFER",
            "-dBATCH",
            "-dNOPAUSE",
            "-dNOPROMPT",
            "-K" + QByteArray::number(VXPostScriptChild::kInterpreterHeapLimit / 1024),
            "-sDEVICE=pngalpha",
            "-r72",
            "-sOutputFile=%stdout",
            "-dEPSCrop",
            "-"};
}

} // namespace

std::chrono::milliseconds VXPostScriptChild::timeLimit()
{
    return std::chrono::milliseconds(postScriptTimeLimitMilliseconds.load());
}

void VXPostScriptChild::setTimeLimit(std::chrono::milliseconds limit)
{
    postScriptTimeLimitMilliseconds = limit.count();
}

std::optional<QByteArray> VXPostScriptChild::pngOfEPSPage(const QByteArray& program, int64_t outputLimit,
                                                          QString* error)
{
    const QString notStarted = QStringLiteral("The EPS interpreter could not be started.");
    if (!ghostscriptFunctions().loaded) {
        *error = QStringLiteral("The EPS interpreter could not be started: %1.").arg(ghostscriptFunctions().failure);
        return std::nullopt;
    }
    const std::vector<QByteArray> args = epsArguments();
    // Rounded up to whole seconds and at least one: 1500 ms gives 2, 0 ms gives 1.
    const auto cpuSeconds = rlim_t(std::max<int64_t>(1, (timeLimit().count() + 999) / 1000));
    PostScriptTemporaryFolder folder;
    int pageFDs[2];
    if (folder.path().isEmpty() || pipe2(pageFDs, O_CLOEXEC) != 0) {
        *error = notStarted;
        return std::nullopt;
    }
    // The functions were loaded above, so the child inherits them ready for use.
    const pid_t child = fork();
    if (child == 0) {
        ::close(pageFDs[0]);
        runInterpreterInChild(program, args, pageFDs[1], folder.path(), cpuSeconds);
    }
    ::close(pageFDs[1]);
    if (child < 0) {
        ::close(pageFDs[0]);
        *error = notStarted;
        return std::nullopt;
    }
    QByteArray png;
    // End of file comes only when no write end is open, which is why the parent has closed its own
    // by now.
    const bool stopped = !readPageBeforeDeadline(pageFDs[0], outputLimit, &png);
    ::close(pageFDs[0]);
    if (stopped)
        kill(child, SIGKILL);
    int status = 0;
    // The wait is repeated when a signal interrupts it, so that the child is reaped and status is
    // filled. A stopped child has been killed before, so this does not wait for its program to
    // finish.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Bytes alone are not enough: a child that failed midway may have sent part of a PNG.
    if (stopped || !WIFEXITED(status) || WEXITSTATUS(status) != kPostScriptPageDrawn || png.isEmpty()) {
        *error = QStringLiteral("The EPS data could not be drawn: %1.").arg(postScriptFailure(stopped, status, png.isEmpty()));
        return std::nullopt;
    }
    return png;
}
