// Where the programs read documents otherwise than the application: zipped
// packages expanded through temporary folders that are always removed, and
// old texts whose runs name no known language keeping none.

#include "extensions/preview/tests/PreviewTestSupport.h"

#include "extensions/preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "extensions/preview/variants/VXMiniUnzipping.h"
#include "extensions/preview/variants/VXPreviewDocumentFormat.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/zip/VXZipException.h"
#include "model/attributes/enums/VXCharacterEnums.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/attributes/language/VXTextLanguage.h"
#include "model/text/attributes/VXAttributeDictionaries.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

namespace {

// The temporary folder pointed at a folder of the test's own while it lives.
class PrivateTemporaryFolder {
public:
    // Members are built in the order declared: folder is made while TMPDIR still has its old
    // value, and previous_ keeps that value before the body overwrites it.
    PrivateTemporaryFolder() : previous_(qgetenv("TMPDIR")) { qputenv("TMPDIR", folder.root().toLocal8Bit()); }
    // The body runs before the members are destroyed, so TMPDIR no longer names folder by the time
    // folder is deleted.
    ~PrivateTemporaryFolder()
    {
        // Null means TMPDIR was not set at all; putting back an empty value instead would leave it
        // set.
        if (previous_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previous_);
    }
    PreviewTestFolder folder;

private:
    QByteArray previous_;
};

TEST(MiniUnzipping, ExpandsThePackageAndLeavesNoTemporaryItem)
{
    // Must stand before the expansion, which then makes its temporary items where the last check
    // can list them.
    PrivateTemporaryFolder temporary;
    auto zipped = pf::FileWrapper::readFromPath(sampleDocumentPath(), nullptr);
    ASSERT_TRUE(zipped);
    pf::Ref<pf::FileWrapper> package = fileWrapperByMiniUnzipping(zipped.get());
    ASSERT_TRUE(package);
    EXPECT_TRUE(package->isDirectory());
    // An ASSERT, because at() on the next line needs the entry to be there.
    ASSERT_TRUE(package->fileWrappers().count(QStringLiteral("main.xml")));
    EXPECT_TRUE(package->fileWrappers().at(QStringLiteral("main.xml"))->regularFileContents().startsWith("<?xml"));
    // The package is still held here, so it must not depend on the expanded files staying on disk.
    // The listing includes hidden entries.
    EXPECT_EQ(temporary.folder.entries(), QStringList());
}

TEST(MiniUnzipping, ADamagedArchiveRaisesAndLeavesNoTemporaryItem)
{
    PrivateTemporaryFolder temporary;
    const QByteArray sample = fileContents(sampleDocumentPath());
    // Two kinds of damage: a real archive cut in half, which loses the directory a zip keeps at
    // its end, and 15 bytes that open with the 4-byte signature of a zip entry followed by 11
    // bytes of plain text.
    for (const QByteArray& damaged : {sample.left(sample.size() / 2), QByteArray("PK\x03\x04 not really", 15)}) {
        auto zipped = pf::FileWrapper::regularFileWithContents(damaged);
        try {
            fileWrapperByMiniUnzipping(zipped.get());
            ADD_FAILURE() << "no exception";
        } catch (const VXZipException& failure) {
            // Archive rather than Writing: the damaged bytes themselves can be written out, and
            // only expanding them fails.
            EXPECT_EQ(failure.cause(), VXZipException::Cause::Archive) << text(failure.reason());
        }
        // Checked in each round, so an item left behind is reported with the archive that caused
        // it. On this path the folders go as the exception unwinds.
        EXPECT_EQ(temporary.folder.entries(), QStringList());
    }
}

// TMPDIR is saved and put back by hand, since PrivateTemporaryFolder would point it at a folder
// that exists.
TEST(MiniUnzipping, AnUnwritableTemporaryFolderRaisesAWritingFailure)
{
    const QByteArray previous = qgetenv("TMPDIR");
    // Folders cannot be created under /proc even by root, so the write fails whichever user runs
    // the test.
    qputenv("TMPDIR", "/proc/no-such-folder");
    auto zipped = pf::FileWrapper::regularFileWithContents(fileContents(sampleDocumentPath()));
    try {
        fileWrapperByMiniUnzipping(zipped.get());
        ADD_FAILURE() << "no exception";
    } catch (const VXZipException& failure) {
        // The contents are the intact sample, so a cause of Archive here would mean the failed
        // write went unnoticed.
        EXPECT_EQ(failure.cause(), VXZipException::Cause::Writing);
    }
    if (previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

// Old main texts of an XML text model (before version 5), converted by the
// application's format and by the programs'.
TEST(PreviewDocumentFormat, OldTextsOfNoKnownLanguageKeepNone)
{
    VXLanguage* english = VXLanguage::languageWithValue(12);
    // The expected language is looked up through the old one's OpenType language, the link between
    // the two kinds of language object.
    VXTextLanguage* englishText =
        VXTextLanguageManager_min::sharedManager()->languageForOpenTypeLanguage(english->openTypeLanguage());
    // The formats agree only on the known language. For the other two cases the application
    // answers noneLanguage(), while nullptr for the programs means the attribute is absent.
    const struct {
        const char* what;
        pf::Ref<pf::Object> legacy;
        VXTextLanguage* application;
        VXTextLanguage* programs;
    } cases[] = {
        {"a known language", pf::Ref<pf::Object>(english), englishText, englishText},
        {"the language of value 0", pf::Ref<pf::Object>(VXLanguage::languageWithValue(0)), VXTextLanguage::noneLanguage(),
         nullptr},
        {"no old language", nullptr, VXTextLanguage::noneLanguage(), nullptr},
    };
    const VXTarsinDocumentFormat application;
    const VXPreviewDocumentFormat programs;
    for (const auto& c : cases) {
        // Builds a new text for each conversion, because the format is handed a mutable string and
        // one format's changes must not reach the other.
        const auto oldText = [&c] {
            auto attributes = pf::MutableDictionary::create();
            // Without an old language the key is left out, not stored with an empty value.
            if (c.legacy)
                attributes->setObjectForKey(c.legacy, kCharacterLanguageKey_deprecated);
            auto s = pf::MutableAttributedString::create();
            s->appendAttributedString(pf::AttributedString::create(QStringLiteral("word\u0003"), attributes).get());
            return s;
        };
        for (const auto& [format, expected] : {std::pair<const VXDocumentFormat*, VXTextLanguage*>{&application, c.application},
                                               {&programs, c.programs}}) {
            auto s = oldText();
            // Version 4 is just below the limit of 5, so the old text is converted.
            pf::Ref<pf::AttributedString> converted =
                format->compatibilityProcessTextForTypeVersionAutotitleConfiguration(s.get(), VXTextTypeTextModelXML, 4, nullptr);
            EXPECT_EQ(converted->attributeAtIndex(kTextLanguageKey, 0, nullptr), expected)
                << c.what << (format == &programs ? " (programs)" : " (application)");
            // The old key must be gone in every case, even where no new language takes its place.
            EXPECT_FALSE(converted->attributeAtIndex(kCharacterLanguageKey_deprecated, 0, nullptr)) << c.what;
        }
    }
    // What the programs read goes through their format.
    EXPECT_TRUE(dynamic_cast<const VXPreviewDocumentFormat*>(&VXDocumentFormat::shared()));
}

} // namespace
