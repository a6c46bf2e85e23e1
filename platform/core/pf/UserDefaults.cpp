/*
 * Keeps key-value settings in an INI file and answers lookups from memory. A lookup takes a
 * pending change first, then the value last read from the file, then a registered default, and
 * keeps the object it decodes for the next lookup. A setter turns its value into text, records it
 * as pending and tries at once to merge all pending changes into a fresh reading of the file. One
 * mutex per instance guards this state; methods whose names end in Locked expect it to be held,
 * except during construction.
 */
#include "pf/UserDefaults.h"

#include "pf/NotificationCenter.h"
#include "pf/UserDefaultsNotifications.h"

#include "pf/Number.h"
#include "pf/Paths.h"
#include "pf/SettingsText.h"
#include "pf/String.h"

#include "pf/WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

namespace pf {

UserDefaults* UserDefaults::standard()
{
    // Guards the map only. It stays held while a new instance reads its file, so two threads
    // asking for the same path get one instance.
    static std::mutex lock;
    static std::map<QString, Ref<UserDefaults>> instances;
    QString identifier = bundleIdentifier();
    QString path = userConfigurationDirectory() + QLatin1Char('/') + identifier + QLatin1Char('/') + identifier +
                   QStringLiteral(".ini");
    std::lock_guard<std::mutex> guard(lock);
    // Keyed by path, so a changed bundle identifier or configuration folder gives another
    // instance, while pointers handed out earlier stay valid because the map keeps its reference.
    Ref<UserDefaults>& slot = instances[path];
    if (!slot)
        slot = withPath(path);
    return slot.get();
}

Ref<UserDefaults> UserDefaults::withPath(const QString& iniPath) { return make<UserDefaults>(iniPath); }

namespace {

// A file in a scratch folder of its own, for QSettings to read or write: it
// caches what it read by path, so each use is a new path.
struct ScratchSettingsFile {
    QTemporaryDir folder{temporaryDirectory() + QStringLiteral("/tarsin-settings-XXXXXX")};
    QString path() const { return folder.filePath(QStringLiteral("settings.ini")); }
};

// The values of an INI file's bytes, as QSettings reads them; false when
// the scratch file cannot be made.
bool parseSettings(const QByteArray& bytes, std::map<QString, QVariant>* values)
{
    // Cleared first, so a failure leaves the map empty rather than holding old values.
    values->clear();
    ScratchSettingsFile scratch;
    QFile copy(scratch.path());
    // QFile buffers what it is given, so a full disk may show only at the flush; without that
    // check a cut copy would be parsed as if it were whole.
    if (!scratch.folder.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
        return false;
    copy.close();
    const QSettings settings(scratch.path(), QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        (*values)[key] = settings.value(key);
    return true;
}

// The bytes of an INI file of the values, as QSettings writes them, or none.
// QSettings says nothing when its own writing fails (a full disk), so the
// bytes count only when they read back as the values.
std::optional<QByteArray> settingsBytes(const std::map<QString, QVariant>& values)
{
    ScratchSettingsFile scratch;
    if (!scratch.folder.isValid())
        return std::nullopt;
    {
        QSettings settings(scratch.path(), QSettings::IniFormat);
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
        settings.sync();
    }
    QByteArray bytes;
    QFile file(scratch.path());
    // With no values there may be no file to read. The bytes then stay empty and parse back as an
    // empty map, so removing the last key still counts as a success.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        bytes = file.readAll();
    }
    std::map<QString, QVariant> read;
    if (!parseSettings(bytes, &read) || read != values)
        return std::nullopt;
    return bytes;
}

} // namespace

UserDefaults::UserDefaults(const QString& iniPath) : path_(iniPath), registered_(MutableDictionary::create())
{
    readLocked();
}

bool UserDefaults::readLocked()
{
    // Objects decoded from the previous reading go too, as the file may have changed. Pending
    // changes stay and go on hiding the file's values.
    stored_.clear();
    decoded_.clear();
    QFile file(path_);
    // A missing file means no settings yet and counts as a successful read, which lets the first
    // write create it.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("The settings “%s” could not be read: %s", qPrintable(path_), qPrintable(file.errorString()));
        return false;
    }
    if (!parseSettings(file.readAll(), &stored_)) {
        qWarning("The settings “%s” could not be read: the temporary folder “%s” could not take them", qPrintable(path_),
                 qPrintable(temporaryDirectory()));
        return false;
    }
    return true;
}

bool UserDefaults::writeLocked()
{
    // Over the file as it stands now: another process may have changed it.
    if (!readLocked())
        return false;
    std::map<QString, QVariant> values = stored_;
    // For example, a file with a=1, b=2 and c=3, with a pending a=5 and a pending removal of b,
    // gives a=5 and c=3. Keys without a pending change keep what the file has now.
    for (const auto& [key, value] : unwritten_) {
        if (value)
            values[key] = *value;
        else
            values.erase(key);
    }
    const std::optional<QByteArray> bytes = settingsBytes(values);
    if (!bytes) {
        qWarning("The settings “%s” could not be written: the temporary folder “%s” could not take them",
                 qPrintable(path_), qPrintable(temporaryDirectory()));
        return false;
    }
    Ref<Error> error;
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        qWarning("Could not write “%s”: its folder cannot be made", qPrintable(path_));
        return false;
    }
    if (!WholeFileWriter::writeWhole(path_, *bytes, &error)) {
        qWarning("%s", qPrintable(error->localizedDescription()));
        return false;
    }
    // Only after the file is written do the merged values replace stored_ and the pending changes
    // go. Every earlier return leaves unwritten_ as it was, for the next attempt.
    stored_ = std::move(values);
    unwritten_.clear();
    return true;
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::registerDefaults(const Dictionary* defaults)
{
    if (!defaults)
        return;
    std::lock_guard<std::mutex> guard(lock_);
    registered_->addEntriesFromDictionary(defaults);
}

// Returns a pointer borrowed from decoded_, valid only until that entry is replaced or cleared, so
// the caller must take its own reference before releasing the lock.
Object* UserDefaults::storedObjectLocked(const QString& key) const
{
    auto cached = decoded_.find(key);
    if (cached != decoded_.end())
        return cached->second.get();
    if (key.isEmpty())
        return nullptr;
    QVariant raw;
    if (auto unwritten = unwritten_.find(key); unwritten != unwritten_.end()) {
        // A pending removal hides a value the file still holds, so the lookup falls through to the
        // registered default.
        if (!unwritten->second)
            return nullptr;
        raw = *unwritten->second;
    } else if (auto stored = stored_.find(key); stored != stored_.end()) {
        raw = stored->second;
    } else {
        return nullptr;
    }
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
    // File keys with a pending change are skipped here and added below unless removed, so no key
    // appears twice: a, b in the file with b removed and d set pending gives a, d.
    QStringList keys;
    for (const auto& [key, value] : stored_)
        if (!unwritten_.count(key))
            keys << key;
    for (const auto& [key, value] : unwritten_)
        if (value)
            keys << key;
    keys.sort();
    return keys;
}

Ref<Object> UserDefaults::objectForKey(const QString& key) const
{
    std::lock_guard<std::mutex> guard(lock_);
    // A stored value of any kind hides the registered default, so a typed getter that cannot use
    // the stored kind does not go on to try the default.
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
        // toLongLong gives 0 for text that is not a whole number: "1" and "-2" are true, while
        // "0", "no" and "1.5" are false.
        return t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
               t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.toLongLong() != 0;
    }
    return false;
}

int64_t UserDefaults::integerForKey(const QString& key) const
{
    Ref<Object> o = objectForKey(key);
    // Text that does not parse as a whole number, such as "3.7" or "12px", gives 0.
    if (auto s = as<String>(o))
        return s->value().trimmed().toLongLong();
    return integerValue(o);
}

double UserDefaults::doubleForKey(const QString& key) const
{
    Ref<Object> o = objectForKey(key);
    // QString parses in the C locale whatever the user's is: "1.5" gives 1.5, but "1,5" gives 0.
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
        unwritten_[key] = text;
        // The result is not needed here: after a failed write the change stays in unwritten_ and
        // lookups still see it. This call also empties decoded_, so the new object is cached after
        // it.
        writeLocked();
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
        // An empty optional records the removal; merely dropping the entry would let the file's
        // value show again and survive the next write.
        unwritten_[key] = std::nullopt;
        writeLocked();
        decoded_.erase(key);
    }
    // Posted once the scope above has released the mutex, which is not recursive: an observer
    // reading a setting on this thread under it would block. It is posted even if the key had no
    // value.
    NotificationCenter::defaultCenter().postNotification(UserDefaultsDidChangeNotification, this);
}

bool UserDefaults::synchronize()
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!unwritten_.empty())
        return writeLocked();
    // With nothing pending, this picks up what other processes have written since the last read;
    // no notification is posted for such changes.
    readLocked();
    return true;
}

} // namespace pf
