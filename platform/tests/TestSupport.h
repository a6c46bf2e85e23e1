#pragma once
// Helpers for tests that change the process environment or need a folder of
// their own.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <QProcess>

#include <cstdlib>
#include <ctime>
#include <locale.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <optional>
#include <string>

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

// Switches this thread to a locale whose decimal separator is a comma, as a
// desktop session in many countries has, for the life of the object. The
// locale is compiled into a private folder (the machine may have none
// installed); `available()` is false when that cannot be done.
class CommaDecimalLocale {
public:
    CommaDecimalLocale()
    {
        const QString path = folder_.path();
        int status = QProcess::execute(QStringLiteral("localedef"),
                                       {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                        QStringLiteral("UTF-8"), path + QStringLiteral("/de_DE.UTF-8")});
        if (status != 0)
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

} // namespace pftest
