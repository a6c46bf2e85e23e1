#pragma once
// Fixtures of the older archive forms for the attribute tests: values of our
// own classes written by the tests' writer and read with every class of
// values and styles.

#include "platform/testing/ArchiveFixtureWriter.h"
#include "platform/testing/ArchiveOracleSupport.h"

#include "attributes/legacy/VXAttributeArchiveClasses.h"

#include "pf/KeyedArchiveReader.h"
#include "pf/SequentialArchiveReader.h"

#include <string>
#include <utility>
#include <vector>

using LegacyFixture = ArchiveFixtureValue;

inline LegacyFixture legacyInt(int v) { return LegacyFixture::scalar('i', v); }
inline LegacyFixture legacyFloat(double v) { return LegacyFixture::scalar('f', v); }
inline LegacyFixture legacyEnum(const char* className, int value)
{
    return LegacyFixture::object({{className, 0}}, {{legacyInt(value)}});
}

// Reads an archive of either form with every class of values and styles.
inline pf::Ref<pf::Object> readLegacyArchive(const QByteArray& bytes, pf::Ref<pf::Error>* error = nullptr)
{
    static const pf::ArchiveClassList classes = VXStyleArchiveClasses();
    return pf::isKeyedArchive(bytes) ? pf::unarchiveKeyedArchive(bytes, classes, error)
                                     : pf::unarchiveSequentialArchive(bytes, classes, error);
}

// The fixture in each form the value can be stored in.
inline std::vector<std::pair<const char*, QByteArray>> legacyForms(const LegacyFixture& fixture, bool keyedToo = true)
{
    std::vector<std::pair<const char*, QByteArray>> forms = {{"typed stream", writeTypedStreamFixture(fixture)},
                                                             {"typed stream, big-endian", writeTypedStreamFixture(fixture, true)}};
    if (keyedToo)
        forms.emplace_back("keyed", writeKeyedArchiveFixture(fixture));
    return forms;
}

inline std::string legacyErrorText(const pf::Ref<pf::Error>& error)
{
    return error ? error->localizedDescription().toStdString() : std::string("(no error)");
}
