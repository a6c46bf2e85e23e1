#pragma once
// Helpers for tests that change the process environment or need a folder of
// their own.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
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

} // namespace pftest
