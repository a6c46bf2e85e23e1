// The import panels: they offer the encoding (and for RTF the font
// matching) chosen last, keep a new choice only when the person chose a
// file, and the file then opens in the encoding chosen.

#include "window/tests/DocumentTestSupport.h"

#include "window/imports/VXImportPanels.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "rtf/rtfimport/VXRTFFontManager.h"

#include "pf/UserDefaults.h"

namespace {

using doctest::DocumentTest;

// Replaces the file dialog through the panels' static runner and records what the dialog was
// offered, so a test can play the user from inside panel.run().
class ImportPanelTest : public DocumentTest {
protected:
    // The defaults are shared by the whole process. Without clearing the three keys, a choice
    // stored by one test would be offered in the next, and the first-time values 65535 and 1 could
    // not be checked.
    void SetUp() override
    {
        for (const QString& key : {VXDefaultRTFImportEncodingKey, VXDefaultPlainTextImportEncodingKey, VXImportRTFFontHandlingKey})
            pf::UserDefaults::standard()->removeObjectForKey(key);
    }
    void TearDown() override
    {
        // The runner is static and its lambda holds `this`, so it must be taken out before the
        // fixture goes. The forced encoding is static as well and would otherwise apply to
        // documents opened by later tests.
        VXImportPanel::setRunner(nullptr);
        VXTarsinDocument::setTempPlainTextEncoding(VXTarsinDocument::kNoForcedEncoding);
    }
    // The panel answers `answer` after `work`; what it offered is kept.
    void answer(const QString& path, std::function<void()> work = {})
    {
        // The path and `work` are copied into the lambda, but `work` itself refers to the test's
        // local panel and variables. A test that goes on to another panel calls answer again to
        // replace it. An empty path plays the Cancel button.
        VXImportPanel::setRunner([this, path, work](const pf::ui::OpenPanelOptions& options) {
            title_ = options.title;
            hadAccessory_ = options.accessory != nullptr;
            if (work)
                work();
            return path;
        });
    }
    QString title_;
    bool hadAccessory_ = false;
};

TEST_F(ImportPanelTest, RTFOffersAutomaticDetectionFirstThenTheLastChoiceAndItsFontMatching)
{
    VXRTFImportPanel panel;
    int32_t offered = -1;
    int offeredMatching = -1;
    answer(path(QStringLiteral("a.rtf")), [&] {
        offered = panel.encodingPopup()->encoding()->value();
        offeredMatching = panel.fontMatchingPopup()->indexOfSelectedItem();
        panel.encodingPopup()->setEncoding(VXEncoding::encodingWithValue(6));   // Hebrew (Windows)
        panel.fontMatchingPopup()->selectItemAtIndex(2);                      // always
    });
    ASSERT_TRUE(panel.run());
    EXPECT_EQ(title_, QStringLiteral("Import RTF"));
    EXPECT_TRUE(hadAccessory_);
    EXPECT_EQ(offered, 65535);
    EXPECT_EQ(offeredMatching, 1);   // when fonts are missing, the registered default
    EXPECT_EQ(panel.encoding(), 6);
    EXPECT_EQ(panel.filename(), path(QStringLiteral("a.rtf")));
    // The pop-up's order is not the stored value: item 2 is stored as 1, and the default 2, which
    // the cancel test reads, shows as item 1.
    EXPECT_EQ(VXRTFFontManager::getImportHandling(), 1);
    // The next import offers them again; Unicode and UTF-8 are no RTF choices.
    VXRTFImportPanel next;
    // This time the work only reads, so what is seen in the new panel can come from nowhere but
    // the stored choices.
    answer(path(QStringLiteral("b.rtf")), [&] {
        offered = next.encodingPopup()->encoding()->value();
        offeredMatching = next.fontMatchingPopup()->indexOfSelectedItem();
    });
    ASSERT_TRUE(next.run());
    EXPECT_EQ(offered, 6);
    EXPECT_EQ(offeredMatching, 2);
    EXPECT_FALSE(next.encodingPopup()->showsUnicode());
    EXPECT_FALSE(next.encodingPopup()->showsUTF8());
}

TEST_F(ImportPanelTest, ACancelledPanelKeepsTheStoredChoices)
{
    for (const bool rtf : {true, false}) {
        SCOPED_TRACE(rtf ? "RTF" : "plain text");
        // Both panels are built in each pass, but only the one under test runs. The cast gives the
        // two arms of the conditional their common base type, so one reference can stand for
        // either.
        VXRTFImportPanel rtfPanel;
        VXPlainTextImportPanel plainPanel;
        VXImportPanel& panel = rtf ? static_cast<VXImportPanel&>(rtfPanel) : plainPanel;
        answer(QString(), [&] {
            panel.encodingPopup()->setEncoding(VXEncoding::encodingWithValue(11));
            if (rtf)
                rtfPanel.fontMatchingPopup()->selectItemAtIndex(0);
        });
        EXPECT_FALSE(panel.run());
        const QString key = rtf ? VXDefaultRTFImportEncodingKey : VXDefaultPlainTextImportEncodingKey;
        // 11 was selected, so finding 65535 or 1 here means that the key still answers with its
        // registered default and that nothing was written.
        EXPECT_EQ(pf::UserDefaults::standard()->integerForKey(key), rtf ? 65535 : 1);
    }
    EXPECT_EQ(VXRTFFontManager::getImportHandling(), 2);
}

TEST_F(ImportPanelTest, PlainTextOpensInTheEncodingChosen)
{
    // "shalom, olam" in ISO 8859-8.
    const QByteArray hebrew("\xf9\xec\xe5\xed, \xf2\xe5\xec\xed\n");
    const QString file = path(QStringLiteral("hebrew.txt"));
    ASSERT_TRUE(doctest::writeBytes(file, hebrew));
    VXPlainTextImportPanel panel;
    int32_t offered = -1;
    answer(file, [&] {
        offered = panel.encodingPopup()->encoding()->value();
        panel.encodingPopup()->setEncoding(VXEncoding::encodingWithValue(5));   // Hebrew (ISO8859-8)
    });
    ASSERT_TRUE(panel.run());
    EXPECT_EQ(offered, 1);   // Roman (Mac) the first time
    EXPECT_EQ(title_, QStringLiteral("Import Plain Text"));
    // The panel only reports the encoding; the caller has to hand it to the document class, and
    // before the open, since that is when the bytes are decoded.
    VXTarsinDocument::setTempPlainTextEncoding(uint32_t(panel.encoding()));
    pf::Ref<VXTarsinDocument> document = open(panel.filename());
    ASSERT_TRUE(document);
    // Only the beginning is compared, as the file's text goes on with a line end.
    EXPECT_TRUE(document->documentModel()->documentAttributedString()->string().startsWith(
        QString::fromUtf8("שלום, עולם")));
    document->close();
}

} // namespace
