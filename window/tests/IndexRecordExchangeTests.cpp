// The index pane's Export and Import of index records, from its menu's
// commands in a document's window: an index written to a file equal to the
// committed text, that file read into another document's empty index as the
// same records, read a second time as nothing new, and a file the limits
// refuse reported with nothing added. The alerts are answered and read.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/index/VXIndexPaneViewController.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "structures/indexes/VXIndex.h"
#include "structures/indexes/VXIndexRecordText.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "platform-ui/testing/UiTestApplication.h"

#include "pf/AttributedString.h"
#include "pf/ui/Alert.h"

#include <QFile>

#include <memory>
#include <vector>

namespace {

using doctest::DocumentTest;

// A file that can't be opened gives an empty array, just as an empty file does, so a missing
// export shows up as a mismatch against a fixture that has content.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A test first calls openWithIndex, which sets the window that record and perform then work in.
// Alerts gather in alerts_ over the whole test and are not cleared between commands, so the checks
// read the last entry or the count.
class IndexRecordExchange : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        // Answers an alert at once with 0, so no test waits for a user, and keeps its two texts
        // joined as "message | details". The lambda holds this fixture's address, which is why
        // TearDown has to put the previous responder back.
        previous_ = pf::ui::Alert::setResponder([this](const pf::ui::Alert& alert) {
            alerts_.push_back(alert.messageText + QStringLiteral(" | ") + alert.informativeText);
            return 0;
        });
    }
    void TearDown() override
    {
        pf::ui::Alert::setResponder(previous_);
        // The runner is shared static state: left set, the answer from this test's last perform
        // would serve the next test's panel.
        VXTarsinDocumentWindow::indexRecordPanelRunner() = nullptr;
        // The window goes before the documents close, so none is closed while the fixture still
        // shows it.
        shown_.reset();
        for (auto& document : documents_)
            document->close();
    }

    // The sample in a window, with one more index, which its index pane shows.
    VXIndex* openWithIndex(const QString& name)
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        EXPECT_TRUE(document);
        documents_.push_back(document);
        VXTarsinDocumentModel* model = document->documentModel();
        pf::Ref<VXIndex> index = VXIndex::indexWithSoupNameIndexDisplayAttributes(
            model->textModel()->soup(), pf::AttributedString::create(name + QChar(0x0003)).get(), nullptr);
        model->textModel()->addDocumentIndex(index);
        // Destroys the old window fixture before the new one is built. With the assignment alone,
        // the new one would be constructed while the old was still alive.
        shown_.reset();
        shown_ = std::make_unique<doctest::PaneWindowFixture>(document);
        // This toggles the pane rather than setting it open, so it counts on a new window starting
        // with the index pane hidden.
        shown_->window().toggleSidePaneItem(QStringLiteral("index"));
        shown_->window().indexPane()->setSelectedDocumentIndexID(index->soupKey());
        EXPECT_EQ(shown_->window().indexPane()->selectedDocumentIndex(), index.get());
        // The caller gets a plain pointer and owns nothing: the local reference ends here, and the
        // index lives on in the document that documents_ holds until TearDown.
        return index.get();
    }

    // The parent may be an index or another record, which is how a test builds levels. Records are
    // appended to made in call order, so a later call can name an earlier record by its position.
    // The record is made in the soup of the document now shown, so the parent must belong to that
    // document.
    void record(const QString& name, VXIndexRecordContainer* parent, std::vector<pf::Ref<VXIndexRecord>>* made)
    {
        auto record = VXIndexRecord::indexRecordWithSoup(shown_->model()->textModel()->soup());
        record->setName(pf::AttributedString::create(name + QChar(0x0003)).get());
        parent->addRecord(record.get());
        made->push_back(record);
    }

    // The pane's menu command, its panel answered with the path.
    bool perform(const char* command, const QString& answer)
    {
        // Both panel arguments are ignored, so the same runner serves export and import. The path
        // is captured by value because the runner outlives this call; an empty one plays the
        // cancelled panel.
        VXTarsinDocumentWindow::indexRecordPanelRunner() = [answer](bool, const QString&) { return answer; };
        return shown_->window().indexPane()->performAction(QString::fromLatin1(command));
    }

    static QString fixturePath()
    {
        // Needs TARSIN_SOURCE_DIR in the environment. Unset, the path starts at the file system's
        // root and the fixture reads as empty bytes.
        return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/structures/tests/fixtures/index-records.txt");
    }

    std::unique_ptr<doctest::PaneWindowFixture> shown_;
    std::vector<pf::Ref<VXTarsinDocument>> documents_;
    std::vector<QString> alerts_;
    pf::ui::Alert::Responder previous_;
};

TEST_F(IndexRecordExchange, AnIndexExportedEqualsTheCommittedTextAndImportsIntoAnotherDocumentAsTheSameRecords)
{
    VXIndex* terms = openWithIndex(QStringLiteral("Terms"));
    std::vector<pf::Ref<VXIndexRecord>> r;
    // The positions in r are beta 0, Alpha 1, gamma 2, delta 3, Ωmega 4, עברית 5, שורש 6, École 7
    // and classe 8. That makes four top records and a deepest chain of three, Alpha, gamma, delta.
    // The nine in total are the count the import alert must report.
    record(QStringLiteral("beta"), terms, &r);
    record(QStringLiteral("Alpha"), terms, &r);
    record(QStringLiteral("gamma"), r[1].get(), &r);
    record(QStringLiteral("delta"), r[2].get(), &r);
    record(QStringLiteral("Ωmega"), r[1].get(), &r);
    record(QStringLiteral("עברית"), terms, &r);
    record(QStringLiteral("שורש"), r[5].get(), &r);
    record(QStringLiteral("École"), terms, &r);
    record(QStringLiteral("classe"), r[7].get(), &r);
    const QString exported = path(QStringLiteral("Terms.txt"));
    ASSERT_TRUE(perform("exportIndexRecords:", exported));
    // Comparing bytes, not decoded text, also pins the encoding, the line ends and the order of
    // the records.
    EXPECT_EQ(fileBytes(exported), fileBytes(fixturePath()));
    EXPECT_TRUE(alerts_.empty());

    // From here the commands go to the second document's window, since openWithIndex has replaced
    // the first one.
    VXIndex* empty = openWithIndex(QStringLiteral("Imported"));
    ASSERT_TRUE(perform("importIndexRecords:", exported));
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_.back(), QStringLiteral("Index Record Import Complete | Read 9 records. All records were added."));
    EXPECT_EQ(VXIndexRecordsAsIndentedText(empty).toUtf8(), fileBytes(fixturePath()));
    // The pane lists what came in.
    EXPECT_EQ(shown_->window().indexPane()->selectedDocumentIndex(), empty);

    // The records of the file are matched with those already in the index, so the same nine are
    // read again but none is doubled, and the text stays as it was.
    ASSERT_TRUE(perform("importIndexRecords:", exported));
    EXPECT_EQ(alerts_.back(), QStringLiteral("Index Record Import Complete | Read 9 records. No records were added."));
    EXPECT_EQ(VXIndexRecordsAsIndentedText(empty).toUtf8(), fileBytes(fixturePath()));
}

TEST_F(IndexRecordExchange, AFileTheLimitsRefuseOrWithoutRecordsAddsNothingAndSaysSo)
{
    VXIndex* index = openWithIndex(QStringLiteral("Terms"));
    const struct {
        QByteArray bytes;
        const char* alert;
    } cases[] = {
        {"fine\r\t" + QByteArray(1001, 'x') + "\r",
         "Index Record Import Failed | Index record import failed because line 2 names a record longer than 1000 characters."},
        {"\r\n\t\t\n\n", "Index Record Import Complete | No index records found."},
        {"one\n\t\ttwo\n", "Index Record Import Complete | Read 2 records. All records were added."},
        {"one\n\tthree\n\ttwo\n", "Index Record Import Complete | Read 3 records. One record was added."},
    };
    for (const auto& c : cases) {
        const QString file = path(QStringLiteral("records.txt"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        // Closing flushes the bytes to disk before the import opens the same path.
        out.close();
        // The command returns true for a refused file too, as it does below for a missing file and
        // a cancelled panel. The alerts alone tell the outcomes apart.
        ASSERT_TRUE(perform("importIndexRecords:", file));
        EXPECT_EQ(alerts_.back(), QString::fromUtf8(c.alert));
    }
    // Only the last two files added records: "two" went under "one".
    EXPECT_EQ(VXIndexRecordsAsIndentedText(index), QStringLiteral("one\r\tthree\r\ttwo\r"));
    // A file that is not there is said so.
    ASSERT_TRUE(perform("importIndexRecords:", path(QStringLiteral("missing.txt"))));
    // Only the start is compared; the reason after it is left open and printed if the check fails.
    EXPECT_TRUE(alerts_.back().startsWith(QStringLiteral("Index Record Import Failed | Index record import failed because ")))
        << alerts_.back().toStdString();
    // A cancelled panel does nothing.
    const size_t before = alerts_.size();
    ASSERT_TRUE(perform("importIndexRecords:", QString()));
    EXPECT_EQ(alerts_.size(), before);
}

} // namespace
