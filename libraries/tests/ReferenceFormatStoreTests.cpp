// The reference-format library: names become file names only inside the
// folder, a file's name is the format's, lookups ignore case while saving
// keeps the exact name, factory names are never written, and files that do
// not read are left out with a log line.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/findsets/VXFindSetArchives.h"
#include "libraries/xrefformats/VXXrefFormatManager.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/testing/LogCapture.h"
#include "platform/testing/TestSupport.h"

#include "pf/Dictionary.h"
#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>

using namespace librarytest;

namespace {

using RFSElement = VXReferenceFormatElement;

pf::Ref<VXReferenceFormat> seePage(const QString& name)
{
    // "see p. #", and "above"/"below" texts that make it relative.
    auto contents = pf::MutableDictionary::create();
    contents->setObjectForKey(pf::str("#"), VXReferenceContentsDefault);
    contents->setObjectForKey(pf::str("above, p. #"), VXReferenceContentsAbove);
    return VXReferenceFormat::initWithFormatElementsFormatName(
        {RFSElement::freeTextElementWithText("see p. "), RFSElement::initWithElementTypeContentsCharacterAttributes(RFSElement::PageNumber, contents.get(), nullptr)},
        name);
}

class ReferenceFormatStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        store_ = std::make_unique<VXXrefFormatManager>();
    }
    QString library() const { return pf::userDataDirectory() + "/tarsin/Library"; }
    QString folder() const { return library() + "/Reference Formats"; }

    pftest::SandboxedHome home_;
    LogCapture log_;
    std::unique_ptr<VXXrefFormatManager> store_;
};

TEST_F(ReferenceFormatStoreTest, NamesBecomeFileNamesInsideTheFolderOnly)
{
    const QRegularExpression generated(QStringLiteral("^item-[0-9a-f]{16}\\.refformat$"));
    struct Case {
        QString name;
        QString fileName;   // empty: a generated one
    } cases[] = {
        {"see page", "see page.refformat"},
        {"Seite #", "Seite #.refformat"},
        {"../x", {}},
        {"a/b", {}},
        {"..", {}},
        {".hidden", {}},
        {"tab\there", {}},
        {QString(260, QLatin1Char('n')), {}},
    };
    // Something beside the library that no save may reach.
    ASSERT_TRUE(writeFile(library() + "/x.refformat", "keep"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        const QString fileName = VXXrefFormatManager::fileNameForFormatName(c.name);
        if (c.fileName.isEmpty())
            EXPECT_TRUE(generated.match(fileName).hasMatch()) << fileName.toStdString();
        else
            EXPECT_EQ(fileName, c.fileName);
        ASSERT_TRUE(store_->saveReferenceFormatName(seePage("inside").get(), c.name));
        EXPECT_TRUE(QFileInfo::exists(folder() + "/" + fileName));
        // The file's name is the format's, whatever the file says inside.
        pf::Ref<VXReferenceFormat> back = store_->referenceFormatNamed(QFileInfo(fileName).completeBaseName());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->formatName(), QFileInfo(fileName).completeBaseName());
        EXPECT_TRUE(back->isDeeplyEqualIgnoreStyleIDs(seePage(back->formatName()).get(), false));
    }
    EXPECT_EQ(readFile(library() + "/x.refformat"), "keep");
    QStringList outside = listTree(library());
    outside.removeIf([](const QString& entry) { return entry.startsWith("Reference Formats"); });
    EXPECT_EQ(outside, QStringList{"x.refformat 4"});
}

TEST_F(ReferenceFormatStoreTest, LookupsIgnoreCaseAndSavingKeepsTheExactName)
{
    EXPECT_TRUE(store_->referenceFormatNames().isEmpty());
    ASSERT_TRUE(store_->saveReferenceFormatName(seePage("x").get(), "See Page"));
    ASSERT_TRUE(store_->saveReferenceFormatName(seePage("x").get(), "above"));
    EXPECT_TRUE(store_->referenceFormatWithNameExists("see page"));
    EXPECT_FALSE(store_->referenceFormatWithNameExists("see"));
    // Saving under another case makes a file of its own.
    ASSERT_TRUE(store_->saveReferenceFormatName(seePage("x").get(), "SEE PAGE"));
    EXPECT_EQ(itemNames(*store_->assetAccessor()->currentAssetRepo()->rootFolder()),
              (QStringList{"SEE PAGE.refformat", "See Page.refformat", "above.refformat"}));
    EXPECT_EQ(store_->referenceFormatNames().first(), "above");
    EXPECT_EQ(store_->summaryForAssetRepo(store_->assetAccessor()->localAssetRepo().get()), "3 formats");
}

TEST_F(ReferenceFormatStoreTest, FactoryNamesAndEmptyNamesAreNeverWritten)
{
    for (const QString name : {"Page", "page", "Reference on Page", "", "  "}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(store_->saveReferenceFormatName(seePage("x").get(), name));
    }
    EXPECT_TRUE(store_->referenceFormatNames().isEmpty());
    EXPECT_TRUE(store_->summaryForAssetRepo(store_->assetAccessor()->localAssetRepo().get()).isEmpty());
}

TEST_F(ReferenceFormatStoreTest, FilesThatDoNotReadAreSkippedAndLogged)
{
    ASSERT_TRUE(store_->saveReferenceFormatName(seePage("x").get(), "good"));
    ASSERT_TRUE(writeFile(folder() + "/garbage.refformat", "not an archive <"));
    ASSERT_TRUE(writeFile(folder() + "/empty.refformat", ""));
    // An archive whose root holds no format.
    ASSERT_TRUE(writeFile(folder() + "/other.refformat", VXFindSetArchivedData(pf::MutableDictionary::create().get())));
    // Far past what a format could need.
    ASSERT_TRUE(writeFile(folder() + "/huge.refformat", QByteArray(50 << 20, 'x')));
    // Listing looks at file names only; reading leaves the bad ones out.
    EXPECT_EQ(store_->referenceFormatNames().size(), 5);
    const auto formats = store_->readableReferenceFormats();
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0]->formatName(), "good");
    EXPECT_FALSE(store_->referenceFormatNamed("garbage"));
    EXPECT_FALSE(store_->referenceFormatNamed("missing"));
    const QString log = log_.lines().join('\n');
    for (const char* file : {"garbage", "empty", "other", "huge"})
        EXPECT_TRUE(log.contains(QStringLiteral("unable to read format from item")) && log.contains(file)) << file;
    EXPECT_TRUE(log.contains("failed to create item for format named: missing"));
}

} // namespace
