#pragma once
// Running the outside readers of the older archive forms (node-typedstream,
// Python's plistlib) on fixtures, for the tests of every layer that reads
// such archives.

#include "platform/testing/ArchiveFixtureWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QProcess>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <string>

#include <gtest/gtest.h>

// Runs an outside reader on a file and answers its JSON output.
inline QJsonValue runArchiveOracle(const QString& program, const QStringList& arguments, const QStringList& environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment)
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError parseError;
    const QByteArray out = process.readAllStandardOutput();
    QJsonDocument doc = QJsonDocument::fromJson("[" + out + "]", &parseError);
    EXPECT_EQ(parseError.error, QJsonParseError::NoError) << out.toStdString();
    return doc.array().first();
}

// The same value after a trip through JSON text, so numbers compare as the
// oracle's output does.
inline QJsonValue throughJsonText(const QJsonValue& v)
{
    return QJsonDocument::fromJson(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).array().first();
}

inline QString jsonText(const QJsonValue& v) { return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)); }

// A folder that keeps the fixtures for a look after the run (and as fuzzing seeds).
inline QString archiveFixtureFolder()
{
    const QString dir = qEnvironmentVariable("XDG_CACHE_HOME", QDir::tempPath()) + QStringLiteral("/archive-fixtures");
    QDir().mkpath(dir);
    return dir;
}

// Written whole under another name and then renamed: the whole run and a
// test run on its own beside it write the same fixtures, and an oracle of the
// one must never read a file the other has just truncated.
inline QString writeArchiveFixtureFile(const QString& name, const QByteArray& bytes)
{
    const QString path = archiveFixtureFolder() + QLatin1Char('/') + name;
    QSaveFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    EXPECT_TRUE(f.commit()) << path.toStdString();
    return path;
}

// The outside readers' scripts and the folder node-typedstream lies in.
inline QString archiveOracleScript(const char* name)
{
    return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/platform/tests/") + QLatin1String(name);
}
inline QString archiveOracleNpmFolder()
{
    return qEnvironmentVariable("TARSIN_NPM_DIR", QDir::homePath() + QStringLiteral("/.cache/tarsin-npm"));
}
// What node-typedstream reads from a typed stream file.
inline QJsonValue typedStreamOracleRead(const QString& path)
{
    return runArchiveOracle(QStringLiteral("node"), {archiveOracleScript("typedstream_oracle.js"), path},
                            {QStringLiteral("NODE_PATH=") + archiveOracleNpmFolder() + QStringLiteral("/node_modules")});
}
// What plistlib reads from a binary property list file.
inline QJsonValue plistOracleRead(const QString& path)
{
    return runArchiveOracle(QStringLiteral("python3"), {archiveOracleScript("plist_oracle.py"), path});
}

// Both outside readers read a fixture of our own classes as the writer meant
// it: node-typedstream its typed stream (where it can, see
// typedStreamOracleCanRead), plistlib its keyed archive (when `keyedToo`).
// `name` names the files kept in the fixture folder.
inline void expectOutsideReadersReadFixture(const ArchiveFixtureValue& fixture, const QString& name, bool keyedToo = true)
{
    if (typedStreamOracleCanRead(fixture)) {
        const QString typed = writeArchiveFixtureFile(name + QStringLiteral(".typedstream"), writeTypedStreamFixture(fixture));
        EXPECT_EQ(jsonText(typedStreamOracleRead(typed)), jsonText(throughJsonText(typedStreamOracleView(fixture))))
            << "node-typedstream on " << typed.toStdString();
    }
    if (keyedToo) {
        const QString keyed = writeArchiveFixtureFile(name + QStringLiteral(".bplist"), writeKeyedArchiveFixture(fixture));
        EXPECT_EQ(plistOracleRead(keyed), throughJsonText(keyedArchiveOracleView(fixture))) << "plistlib on " << keyed.toStdString();
    }
}

inline std::string archiveErrorText(const pf::Ref<pf::Error>& error)
{
    return error ? error->localizedDescription().toStdString() : std::string("(no error)");
}

// Reads either archive form with the classes and expects an object of class T.
template <class T> pf::Ref<T> readArchivedObjectOfClass(const QByteArray& bytes, const pf::ArchiveClassList& classes)
{
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Object> read = unarchiveEitherArchiveForm(bytes, classes, &error);
    EXPECT_TRUE(read) << archiveErrorText(error);
    auto typed = pf::dynamicCast<T>(read);
    EXPECT_TRUE(!read || typed) << read->className();
    return typed;
}
