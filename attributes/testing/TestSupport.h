#pragma once
// Shared helpers of the attribute tests.

#include "attributes/language/VXTextLanguage.h"
#include <QString>

#include <ostream>

#include "foundation/logging/VXLog.h"

#include "platform/testing/TestSupport.h"

#include <QFile>
#include <QStringList>

// Points the log into a folder of its own while it lives (tests run in
// parallel processes that would otherwise share one log) and reads back the
// messages logged since, each with its level letter: "E: text". The user
// defaults stay where they are.
class LogCapture {
public:
    LogCapture() : dataHome_("XDG_DATA_HOME", folder_.path()) { VXLogClear(); }
    void clear() { VXLogClear(); }

    QStringList messages() const
    {
        QFile file(VXLogFilePath());
        QStringList messages;
        if (!file.open(QIODevice::ReadOnly))
            return messages;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype open = line.indexOf(QLatin1String(": ("));
            if (open < 0 || line.size() < open + 6)
                continue;
            messages << line.mid(open + 3, 1) + QStringLiteral(": ") + line.mid(open + 6);
        }
        return messages;
    }

private:
    QTemporaryDir folder_;
    pftest::ScopedEnvironment dataHome_;
};

#include "pf/Object.h"

#include <gtest/gtest.h>

// Equal values must hash alike; an unequal pair is checked only for inequality.
inline void expectEqualValues(const pf::Object* a, const pf::Object* b)
{
    EXPECT_TRUE(pf::isEqual(a, b)) << pf::describe(a).toStdString() << " vs " << pf::describe(b).toStdString();
    EXPECT_TRUE(pf::isEqual(b, a));
    EXPECT_EQ(pf::hashOf(a), pf::hashOf(b));
}

inline void expectUnequalValues(const pf::Object* a, const pf::Object* b)
{
    EXPECT_FALSE(pf::isEqual(a, b)) << pf::describe(a).toStdString() << " vs " << pf::describe(b).toStdString();
    EXPECT_FALSE(pf::isEqual(b, a));
}

template <class A, class B> void expectEqualValues(const pf::Ref<A>& a, const pf::Ref<B>& b)
{
    expectEqualValues(a.get(), b.get());
}
template <class A, class B> void expectUnequalValues(const pf::Ref<A>& a, const pf::Ref<B>& b)
{
    expectUnequalValues(a.get(), b.get());
}

// A Hebrew text language of the given identifier and name, for tests that
// need languages of their own.
inline pf::Ref<VXTextLanguage> language(const QString& identifier, const QString& name,
                                        const QString& inputMethod = {})
{
    return VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        name, identifier, 0x49575220, QStringLiteral("he"), inputMethod);
}
