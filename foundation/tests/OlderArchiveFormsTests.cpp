// What the foundation reads from and writes into the older archive forms:
// table grid records, archive packages as pasteboard data (keyed) and as
// the data of older versions (sequential).

#include "platform/testing/ArchiveFixtureWriter.h"
#include "foundation/testing/XmlArchiveFixtures.h"

#include "foundation/records/VXGridRecords.h"
#include "foundation/xml/VXXMLArchiver.h"
#include "foundation/xml/VXXMLUnarchiver.h"

#include "pf/ArchiveDecoder.h"
#include "pf/KeyedArchiveReader.h"
#include "pf/SequentialArchiveReader.h"
#include "pf/String.h"
#include "pf/Value.h"

#include <gtest/gtest.h>

using namespace xmlfixtures;

namespace {

// A holder whose decoder reads a grid point, size and rect in turn and
// answers them as boxed values (x, y, width, height).
pf::Ref<pf::Object> decodeOlderFormsGridHolder(pf::ArchiveDecoder& d)
{
    // The decoder hands out values in turn, so these three reads must keep this order. With the
    // fixture below they take 3, -2 as the point, 40, 7 as the size and 1, 2, 300, 70000 as the
    // rect; swapping two of them would shift numbers into the wrong record.
    const VXGridPoint p = decodeTableGridPoint(d);
    const VXGridSize s = decodeTableGridSize(d);
    const VXGridRect r = decodeTableGridRect(d);
    return pf::Array::withObjects({pf::numLongLong(p.x), pf::numLongLong(p.y), pf::numLongLong(s.width), pf::numLongLong(s.height),
                                   pf::numLongLong(r.origin.x), pf::numLongLong(r.origin.y), pf::numLongLong(r.size.width),
                                   pf::numLongLong(r.size.height)});
}

std::string olderFormsErrorText(const pf::Ref<pf::Error>& error)
{
    // Used in assertion messages, where a failed read may have left the error null; the fixed text
    // keeps the message itself from dereferencing it.
    return error ? error->localizedDescription().toStdString() : "(no error)";
}

} // namespace

TEST(OlderArchiveForms, TableGridRecordsReadAsPairsOfIntegersInBothForms)
{
    using F = ArchiveFixtureValue;
    // The type code is part of the fixture: the grid decoders accept 'i', while the 's' used for
    // the wrong holder further down is refused.
    const auto i = [](int v) { return F::scalar('i', v); };
    const F holder = F::object({{"GridHolder", 0}}, {{i(3)}, {i(-2)}, {i(40)}, {i(7)}, {i(1)}, {i(2)}, {i(300)}, {i(70000)}});
    const pf::ArchiveClassList classes = pf::ArchiveClassList::values().add(QStringLiteral("GridHolder"), decodeOlderFormsGridHolder);
    const auto expected = pf::Array::withObjects({pf::numLongLong(3), pf::numLongLong(-2), pf::numLongLong(40), pf::numLongLong(7),
                                                  pf::numLongLong(1), pf::numLongLong(2), pf::numLongLong(300), pf::numLongLong(70000)});
    // The same eight values pass through two sequential variants and one keyed form, and one class
    // list with one decoder has to serve them all.
    for (const QByteArray& bytes : {writeTypedStreamFixture(holder, false), writeTypedStreamFixture(holder, true), writeKeyedArchiveFixture(holder)}) {
        pf::Ref<pf::Error> error;
        // The form is told from the bytes themselves, so the loop needs no flag to pick the
        // reader.
        auto read = pf::isKeyedArchive(bytes) ? pf::unarchiveKeyedArchive(bytes, classes, &error)
                                              : pf::unarchiveSequentialArchive(bytes, classes, &error);
        ASSERT_TRUE(read) << olderFormsErrorText(error);
        EXPECT_TRUE(expected->isEqual(read.get())) << read->description().toStdString();
    }
    // Integers of another width are not a grid record.
    const F wrong = F::object({{"GridHolder", 0}}, {{F::scalar('s', 3)}});
    // Starts out null, so the code checked below can only come from this one read.
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(pf::unarchiveSequentialArchive(writeTypedStreamFixture(wrong), classes, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), int64_t(pf::ArchiveErrorCode::TypeMismatch));
}

TEST(OlderArchiveForms, PackagesTravelAsKeyedDataAndReadBackEqual)
{
    auto document = sampleDocument();
    // The package is flattened into a single block of data here, and the next assertion pins that
    // block to the keyed form.
    const QByteArray data = VXXMLArchiver::archivedFileWrapperDataWithRootObject<Archiver>(document.get());
    ASSERT_TRUE(pf::isKeyedArchive(data));
    pf::Ref<pf::Error> error;
    auto read = pf::dynamicCast<Document>(VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment<Unarchiver>(
        data, Document::rootBuilder(), nullptr, &error));
    ASSERT_TRUE(read) << olderFormsErrorText(error);
    EXPECT_TRUE(documentsEqual(document.get(), read.get()));   // side files included

    // Keyed data of anything but a package, and bytes of no archive, give
    // no object and say why.
    const QByteArray notAPackage = writeKeyedArchiveFixture(ArchiveFixtureValue::string("text"));
    // Three failures at different depths: a valid keyed archive whose root is a string, bytes that
    // are no archive at all, and the first half of data that was readable above.
    for (const QByteArray& bytes : {notAPackage, QByteArray("not an archive"), data.left(data.size() / 2)}) {
        // Cleared on each pass, since an error left by the previous bytes would satisfy the check
        // below even if this read reported nothing.
        error = nullptr;
        EXPECT_FALSE(VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment<Unarchiver>(
            bytes, Document::rootBuilder(), nullptr, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), pf::ArchiveErrorDomain);
    }
}

TEST(OlderArchiveForms, OlderDataHoldsAPackageOrAnObjectOfTheCallersClasses)
{
    auto document = sampleDocument();
    // The local reference keeps the package alive while the fixture writer reads it through a raw
    // pointer.
    auto package = VXXMLArchiver::archivedFileWrapperWithRootObject<Archiver>(document.get());
    const pf::ArchiveClassList noClasses;
    pf::Ref<pf::Error> error;
    // The class list is empty on purpose: a package root has to be readable without the caller
    // naming any class.
    auto fromPackage = pf::dynamicCast<Document>(VXXMLUnarchiver::unarchivedRootObjectWithLegacyOrFileWrapperDataRootBuilderEnvironment<Unarchiver>(
        writeTypedStreamFixture(fileWrapperFixture(package.get())), Document::rootBuilder(), nullptr, noClasses, &error));
    ASSERT_TRUE(fromPackage) << olderFormsErrorText(error);
    EXPECT_TRUE(documentsEqual(document.get(), fromPackage.get()));

    // Any other root is answered as decoded, when the caller lists its class.
    const QByteArray olderObject = writeTypedStreamFixture(
        ArchiveFixtureValue::object({{"OlderRoot", 2}}, {{ArchiveFixtureValue::string("an older root")}}));
    pf::ArchiveClassList olderClasses;
    // This decoder answers the string held by OlderRoot in place of a holder object, which is why
    // the result can be compared with a plain string.
    olderClasses.add(QStringLiteral("OlderRoot"), [](pf::ArchiveDecoder& d) { return d.decodeObject(); });
    auto decoded = VXXMLUnarchiver::unarchivedRootObjectWithLegacyOrFileWrapperDataRootBuilderEnvironment<Unarchiver>(
        olderObject, Document::rootBuilder(), nullptr, olderClasses, &error);
    ASSERT_TRUE(decoded) << olderFormsErrorText(error);
    EXPECT_TRUE(decoded->isEqual(pf::str("an older root").get()));
    // The bytes are the ones just read with success, so the empty class list is the only
    // difference and must be what causes the refusal.
    EXPECT_FALSE(VXXMLUnarchiver::unarchivedRootObjectWithLegacyOrFileWrapperDataRootBuilderEnvironment<Unarchiver>(
        olderObject, Document::rootBuilder(), nullptr, noClasses, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), int64_t(pf::ArchiveErrorCode::ClassNotAllowed));
}
