#include "pf/UserDefaults.h"

#include "pf/NotificationCenter.h"
#include "pf/UserDefaultsNotifications.h"

#include "pf/Number.h"
#include "pf/Paths.h"
#include "pf/SettingsText.h"
#include "pf/String.h"

#include <QSettings>
#include <QStringList>

namespace pf {

UserDefaults* UserDefaults::standard()
{
    static std::mutex lock;
    static std::map<QString, Ref<UserDefaults>> instances;
    QString identifier = bundleIdentifier();
    QString path = userConfigurationDirectory() + QLatin1Char('/') + identifier + QLatin1Char('/') + identifier +
                   QStringLiteral(".ini");
    std::lock_guard<std::mutex> guard(lock);
    Ref<UserDefaults>& slot = instances[path];
    if (!slot)
        slot = withPath(path);
    return slot.get();
}

Ref<UserDefaults> UserDefaults::withPath(const QString& iniPath) { return make<UserDefaults>(iniPath); }

UserDefaults::UserDefaults(const QString& iniPath)
    : path_(iniPath), settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)),
      registered_(MutableDictionary::create())
{
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::registerDefaults(const Dictionary* defaults)
{
    if (!defaults)
        return;
    std::lock_guard<std::mutex> guard(lock_);
    registered_->addEntriesFromDictionary(defaults);
}

Object* UserDefaults::storedObjectLocked(const QString& key) const
{
    auto cached = decoded_.find(key);
    if (cached != decoded_.end())
        return cached->second.get();
    if (key.isEmpty() || !settings_->contains(key))
        return nullptr;
    QVariant raw = settings_->value(key);
    // A hand-written value with commas comes back from QSettings as a list.
    QString text = raw.userType() == QMetaType::QStringList ? raw.toStringList().join(QStringLiteral(", "))
                                                             : raw.toString();
    Ref<Object> value = objectFromSettingsText(text);
    if (!value)
        value = str(text);
    return (decoded_[key] = value).get();
}

QStringList UserDefaults::storedKeys() const
{
    std::lock_guard<std::mutex> guard(lock_);
    QStringList keys = settings_->allKeys();
    keys.sort();
    return keys;
}

Ref<Object> UserDefaults::objectForKey(const QString& key) const
{
    std::lock_guard<std::mutex> guard(lock_);
    if (Object* stored = storedObjectLocked(key))
        return Ref<Object>(stored);
    return Ref<Object>(registered_->objectForKey(key));
}

QString UserDefaults::stringForKey(const QString& key) const
{
    Ref<Object> o = objectForKey(key);
    if (auto s = as<String>(o))
        return s->value();
    if (auto n = as<Number>(o))
        return n->description();
    return {};
}

bool UserDefaults::boolForKey(const QString& key) const
{
    Ref<Object> o = objectForKey(key);
    if (auto n = as<Number>(o))
        return n->boolValue();
    if (auto s = as<String>(o)) {
        QString t = s->value().trimmed();
        return t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
               t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.toLongLong() != 0;
    }
    return false;
}

int64_t UserDefaults::integerForKey(const QString& key) const
{
    Ref<Object> o = objectForKey(key);
    if (auto s = as<String>(o))
        return s->value().trimmed().toLongLong();
    return integerValue(o);
}

double UserDefaults::doubleForKey(const QString& key) const
{
    Ref<Object> o = objectForKey(key);
    if (auto s = as<String>(o))
        return s->value().trimmed().toDouble();
    return doubleValue(o);
}

Ref<Array> UserDefaults::arrayForKey(const QString& key) const { return dynamicCast<Array>(objectForKey(key)); }

Ref<Dictionary> UserDefaults::dictionaryForKey(const QString& key) const
{
    return dynamicCast<Dictionary>(objectForKey(key));
}

void UserDefaults::setObjectForKey(const Ref<Object>& value, const QString& key)
{
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    if (key.isEmpty())
        return;
    QString text = settingsTextFromObject(value.get());   // throws before anything changes
    {
        std::lock_guard<std::mutex> guard(lock_);
        settings_->setValue(key, text);
        settings_->sync();
        // Keep what a fresh reader would see, so the kind read back never
        // depends on whether the value came from this session or the file.
        decoded_[key] = objectFromSettingsText(text);
    }
    // Outside the lock: an observer reads the values.
    NotificationCenter::defaultCenter().postNotification(UserDefaultsDidChangeNotification, this);
}

void UserDefaults::setBoolForKey(bool value, const QString& key) { setObjectForKey(Number::withBool(value), key); }

void UserDefaults::setIntegerForKey(int64_t value, const QString& key)
{
    setObjectForKey(Number::withLongLong(value), key);
}

void UserDefaults::setDoubleForKey(double value, const QString& key)
{
    setObjectForKey(Number::withDouble(value), key);
}

void UserDefaults::setStringForKey(const QString& value, const QString& key) { setObjectForKey(str(value), key); }

void UserDefaults::removeObjectForKey(const QString& key)
{
    if (key.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> guard(lock_);
        settings_->remove(key);
        settings_->sync();
        decoded_.erase(key);
    }
    NotificationCenter::defaultCenter().postNotification(UserDefaultsDidChangeNotification, this);
}

bool UserDefaults::synchronize()
{
    std::lock_guard<std::mutex> guard(lock_);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

} // namespace pf
