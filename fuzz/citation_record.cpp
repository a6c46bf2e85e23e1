// Reads arbitrary bytes as the reference record of a citation, as a record
// from an outside reference manager arrives: the record numbers, the
// verification, and joining and splitting groups must end in an answer, never
// a crash, and reading gives a document or an error, never both or neither.

#include "structures/citations/VXCitationRecord.h"
#include "structures/citations/VXExternalCitation.h"

#include "unicode/database/VXUDB.h"

#include "pf/AttributedString.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool databaseReady = (VXUDB_Initialize(), true);
    (void)databaseReady;
    const QString record = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    pf::Ref<pf::Error> error;
    pf::Ref<pf::Dictionary> document = VXCitationRecordDocument(record, &error);
    if (bool(document) == bool(error))
        std::abort();

    VXExternalCitation::Values values;
    values.tempCitation = pf::AttributedString::create(QStringLiteral(" !A #1@2; B #2"));
    values.xmlRecord = record;
    auto citation = VXExternalCitation::initWithValues(values);
    (void)citation->recordIDs();
    (void)citation->allGroupMembers();
    values.tempCitation = pf::AttributedString::create(QStringLiteral("C #3"));
    auto other = VXExternalCitation::initWithValues(values);
    for (uint64_t index = 0; index <= 2; ++index) {
        auto joined = citation->citationByInsertingCitationAtIndex(other.get(), index);
        (void)joined->isVerified();
        (void)citation->citationByDeletingGroupComponentAtIndex(index)->recordIDs();
    }
    return 0;
}
