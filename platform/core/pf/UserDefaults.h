#pragma once
// The user's preferences: values by key, stored in an INI file in QSettings'
// form, with registered defaults as the fallback.
//
// The file of the standard instance is
// $XDG_CONFIG_HOME/<bundle identifier>/<bundle identifier>.ini. Every value is
// stored as a typed literal (see SettingsText.h), so strings, booleans,
// integers, doubles, data, arrays and dictionaries read back as what was
// written. Each change is written to disk at once, over the file as it then
// stands, whole or not at all (pf/WholeFileWriter.h; QSettings only reads
// and makes the bytes, in a scratch file, since its own writing leaves a cut
// file on a full disk); a change that could not be written is logged, kept
// for the session and written with the next one. A value that the file holds
// but that cannot be read as a literal (a hand edit) reads as a string.

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>


namespace pf {

class UserDefaults : public Object {
public:
    // The instance for the current bundle identifier and configuration folder;
    // made once per file and kept for the life of the process.
    static UserDefaults* standard();
    // An instance over the given file (tools and tests).
    static Ref<UserDefaults> withPath(const QString& iniPath);
    ~UserDefaults() override;

    QString path() const { return path_; }

    // Fallback values per key; they are not written to the file.
    void registerDefaults(const Dictionary* defaults);

    // The stored value, else the registered default, else none. The caller
    // shares ownership, so another thread setting the key meanwhile cannot
    // free what it holds.
    Ref<Object> objectForKey(const QString& key) const;
    // A string, or the text of a number; a null string otherwise.
    QString stringForKey(const QString& key) const;
    // Numbers by value; strings "YES"/"true" or a non-zero integer; else false.
    bool boolForKey(const QString& key) const;
    int64_t integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    Ref<Array> arrayForKey(const QString& key) const;
    Ref<Dictionary> dictionaryForKey(const QString& key) const;

    // A missing value removes the key. A value that cannot be stored or read
    // back (see settingsTextFromObject) throws std::invalid_argument and
    // changes nothing.
    void setObjectForKey(const Ref<Object>& value, const QString& key);
    void setBoolForKey(bool value, const QString& key);
    void setIntegerForKey(int64_t value, const QString& key);
    void setDoubleForKey(double value, const QString& key);
    void setStringForKey(const QString& value, const QString& key);
    void removeObjectForKey(const QString& key);
    // The keys stored in the file (not the registered defaults), sorted.
    QStringList storedKeys() const;
    // Writes pending changes; false when the file could not be written.
    bool synchronize();

    const char* className() const override { return "UserDefaults"; }

    explicit UserDefaults(const QString& iniPath);   // use standard() or withPath()

private:
    Object* storedObjectLocked(const QString& key) const;
    // The file's values as it stands now; false when it stands but cannot be
    // read (then nothing may be written over it).
    bool readLocked();
    // Writes the file's values with the changes not yet written, whole;
    // false (the changes kept) when it cannot.
    bool writeLocked();

    QString path_;
    mutable std::mutex lock_;
    std::map<QString, QVariant> stored_;                    // the file's values, as QSettings reads them
    std::map<QString, std::optional<QString>> unwritten_;   // changes not yet in the file (none: removed)
    mutable std::map<QString, Ref<Object>> decoded_;        // stored values already read
    Ref<MutableDictionary> registered_;
};

} // namespace pf
