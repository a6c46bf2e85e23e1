#pragma once
// Helpers for tests that change the process environment or need a folder of
// their own.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cstdio>

#include <cstdlib>
#include <ctime>
#include <locale.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <optional>
#include <ostream>
#include <string>

// Lets failing expectations print texts readably.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace pftest {

// Sets (or with no value, unsets) an environment variable for the life of
// the object, then puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<QString> value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = std::string(old);
        apply(value ? std::optional<std::string>(value->toStdString()) : std::nullopt);
    }
    ~ScopedEnvironment() { apply(old_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void apply(const std::optional<std::string>& value)
    {
        if (value)
            setenv(name_.c_str(), value->c_str(), 1);
        else
            unsetenv(name_.c_str());
        if (name_ == "TZ")
            tzset();
    }

    std::string name_;
    std::optional<std::string> old_;
};

// A fresh folder with the XDG data and configuration homes pointed into it,
// so a test sees no files that another test left.
class SandboxedHome {
public:
    SandboxedHome()
        : data_("XDG_DATA_HOME", folder_.path() + QStringLiteral("/data")),
          config_("XDG_CONFIG_HOME", folder_.path() + QStringLiteral("/config"))
    {
    }
    QString path() const { return folder_.path(); }
    QString dataHome() const { return folder_.path() + QStringLiteral("/data"); }
    QString configHome() const { return folder_.path() + QStringLiteral("/config"); }

private:
    QTemporaryDir folder_;
    ScopedEnvironment data_;
    ScopedEnvironment config_;
};

// The folder holding a compiled de_DE.UTF-8 locale, compiled once per test
// run: every test process shares the folder that $TARSIN_TEST_LOCALES names
// (CTest sets it), and the first one to take the folder's lock compiles it.
// Without the variable, the locale is compiled into `privateFolder`. Empty
// when it cannot be compiled.
inline QString compiledCommaDecimalLocaleFolder(const QString& privateFolder)
{
    const QByteArray shared = qgetenv("TARSIN_TEST_LOCALES");
    const QString folder = shared.isEmpty() ? privateFolder : QString::fromLocal8Bit(shared);
    const QString compiled = folder + QStringLiteral("/de_DE.UTF-8");
    if (!QDir().mkpath(folder))
        return QString();
    const int lock = ::open(QFile::encodeName(folder + QStringLiteral("/.lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0)
        return QString();
    ::flock(lock, LOCK_EX);
    bool ready = QFileInfo::exists(compiled + QStringLiteral("/LC_NUMERIC"));
    if (!ready) {
        // Compiled beside the final name and renamed in, so a process that
        // finds the folder finds it whole.
        const QString partial = compiled + QStringLiteral(".partial");
        QDir(partial).removeRecursively();
        const int status = QProcess::execute(QStringLiteral("localedef"),
                                             {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                              QStringLiteral("UTF-8"), partial});
        // localedef answers 1 for warnings with a usable result.
        ready = status >= 0 && status <= 1 && QFileInfo::exists(partial + QStringLiteral("/LC_NUMERIC"))
                && ::rename(QFile::encodeName(partial).constData(), QFile::encodeName(compiled).constData()) == 0;
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return ready ? folder : QString();
}

// Switches this thread to a locale whose decimal separator is a comma, as a
// desktop session in many countries has, for the life of the object (the
// machine may have no such locale installed); `available()` is false when
// that cannot be done.
class CommaDecimalLocale {
public:
    CommaDecimalLocale()
    {
        const QString path = compiledCommaDecimalLocaleFolder(folder_.path());
        if (path.isEmpty())
            return;
        ScopedEnvironment locpath("LOCPATH", path);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();   // the C library keeps the search path it parses, once
#endif
        locale_ = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(nullptr));
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        if (locale_)
            previous_ = uselocale(locale_);
    }
    ~CommaDecimalLocale()
    {
        if (locale_) {
            uselocale(previous_);
            freelocale(locale_);
        }
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;
    bool available() const { return locale_ != locale_t(nullptr); }

private:
    QTemporaryDir folder_;
    locale_t locale_ = locale_t(nullptr);
    locale_t previous_ = locale_t(nullptr);
};

// How many of this process's descriptors are open on the file at `path`.
inline int descriptorsOpenOn(const QString& path)
{
    const QByteArray target = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    int count = 0;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char link[4096];
        const ssize_t n = ::readlink(QFile::encodeName(QStringLiteral("/proc/self/fd/") + fd).constData(), link, sizeof link);
        count += n > 0 && QByteArray(link, qsizetype(n)) == target;
    }
    return count;
}

// Forks a child for a test. The pool's idle threads are let go first (for
// a while at most): a child of a process with other threads may inherit a
// lock one of them held and wait on it forever. A child that hangs all the
// same dies of its alarm (SIGALRM), so the parent's wait ends and the test
// fails instead of the whole run waiting for its time limit.
inline pid_t forkTestChild(unsigned alarmSeconds = 120)
{
    QThreadPool::globalInstance()->waitForDone(5000);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0)
        ::alarm(alarmSeconds);
    return child;
}

} // namespace pftest
