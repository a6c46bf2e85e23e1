// The support dialog: what it lets through, and the message as the mail
// program and a saved file receive it.

#include "app/network/VXSupportDialog.h"

#include "controls/buttons/VXBlockBasedButton.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/TextField.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

// Fixture that puts recorders in place of the mail program and the alerts, so a test can drive the
// shared dialog with nobody at the screen. A test opens the dialog, types through fill, then looks
// at the buttons, at mailed_, at alerts_ or at a saved file. The stored keys are cleared on both
// sides of a test, because a dialog opened later takes the remembered name and address back.
class SupportDialog : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        forget();
        // Both hooks capture this fixture, so TearDown has to take them out before the object is
        // gone. The answer is read at each call, which lets a test turn mailProgramTakes_ off
        // after the dialog is open.
        VXSupportDialog::mailOpener().open = [this](const QString& address) {
            mailed_.push_back(address);
            return mailProgramTakes_;
        };
        previous_ = pf::ui::Alert::setResponder([this](const pf::ui::Alert& alert) {
            alerts_.push_back(alert.messageText);
            return 0;
        });
    }
    void TearDown() override
    {
        // The dialog goes first, and settle lets its closing finish, while the recorders are still
        // in place; only then are the hooks put back.
        VXSupportDialog::terminateDialog();
        uitest::settle();
        VXSupportDialog::mailOpener() = VXHyperlinkOpener();
        VXSupportDialog::chooseFilePath() = nullptr;
        pf::ui::Alert::setResponder(previous_);
        forget();
    }
    static void forget()
    {
        for (const QString& key : {VXSupportFormNameKey, VXSupportFormEmailKey, VXSupportMailAddressKey})
            pf::UserDefaults::standard()->removeObjectForKey(key);
    }
    static VXSupportDialog& open()
    {
        VXSupportDialog::runSupportDialog();
        uitest::settle();
        // The reference holds only while the dialog is open: after a successful send and a settle,
        // sharedDialog is null and the test has to call open again.
        return *VXSupportDialog::sharedDialog();
    }
    static void type(pf::ui::TextField* field, const QString& text)
    {
        field->setStringValue(text);
        // The callback is run by hand after the value is set, so the dialog hears of the new text
        // as it would while someone types, and can update its buttons.
        if (field->textDidChange)
            field->textDidChange();
    }
    static void fill(VXSupportDialog& dialog, const QString& name, const QString& email, const QString& subject,
                     const QString& description)
    {
        type(dialog.nameField(), name);
        type(dialog.emailField(), email);
        type(dialog.subjectField(), subject);
        type(dialog.descriptionField(), description);
    }

    std::vector<QString> mailed_;
    std::vector<QString> alerts_;
    bool mailProgramTakes_ = true;
    pf::ui::Alert::Responder previous_;
};

TEST_F(SupportDialog, TheSendButtonWaitsForASubjectANameAndOneWholeAddress)
{
    VXSupportDialog& dialog = open();
    EXPECT_FALSE(dialog.sendButton()->isEnabled());
    const std::pair<const char*, bool> addresses[] = {{"dana@example.org", true}, {"@example.org", false},
                                                      {"dana@", false},           {"a@b@c", false},
                                                      {"", false},                {"no address", false}};
    for (const auto& [address, valid] : addresses) {
        fill(dialog, QStringLiteral("Dana"), QString::fromLatin1(address), QStringLiteral("Hello"), QString());
        EXPECT_EQ(dialog.sendButton()->isEnabled(), valid) << address;
        EXPECT_EQ(dialog.saveButton()->isEnabled(), valid) << address;
    }
    fill(dialog, QStringLiteral("Dana"), QStringLiteral("dana@example.org"), QStringLiteral("   "), QString());
    EXPECT_FALSE(dialog.sendButton()->isEnabled());
    fill(dialog, QString(), QStringLiteral("dana@example.org"), QStringLiteral("Hello"), QString());
    EXPECT_FALSE(dialog.sendButton()->isEnabled());
    // Called directly, past the disabled button: the method checks the fields itself and returns
    // before the mail program is offered anything.
    EXPECT_FALSE(dialog.sendWithMailProgram());
    EXPECT_TRUE(mailed_.empty());
}

TEST_F(SupportDialog, TheMailProgramGetsEachFieldAsTypedAndTheNameAndAddressAreRemembered)
{
    pf::UserDefaults::standard()->setStringForKey(QStringLiteral("help@example.org"), VXSupportMailAddressKey);
    VXSupportDialog& dialog = open();
    // These characters have a meaning inside a URL. Left unencoded, the & would begin another pair
    // and everything from the # on would leave the query as a fragment.
    const QString subject = QStringLiteral("Crash & burn = 1+1 ?body=x #frag");
    const QString description = QStringLiteral("שורה ראשונה\nline two: 100% sure");
    fill(dialog, QStringLiteral("Dana Ö"), QStringLiteral("dana@example.org"), subject, description);
    ASSERT_TRUE(dialog.sendWithMailProgram());
    ASSERT_EQ(mailed_.size(), 1u);
    const QUrl url(mailed_[0], QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << mailed_[0].toStdString();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("help@example.org"));
    // Only "subject" and "body": the typed "?body=x" is the subject's own.
    const QString query = url.query(QUrl::FullyEncoded);
    // Split while still encoded: the subject's own & is %26 here, so only the separator counts and
    // two pairs come out.
    const QStringList pairs = query.split(u'&');
    ASSERT_EQ(pairs.size(), 2) << query.toStdString();
    auto decoded = [](const QString& pair) {
        // Cuts behind the first =, so a pair beginning with subject= yields the text from position
        // 8. fromPercentEncoding leaves a + alone, so spaces written as + would not compare equal.
        return QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(pair.indexOf(u'=') + 1).toLatin1()));
    };
    EXPECT_TRUE(pairs[0].startsWith(QStringLiteral("subject=")));
    EXPECT_EQ(decoded(pairs[0]), subject);
    EXPECT_TRUE(pairs[1].startsWith(QStringLiteral("body=")));
    const QString body = decoded(pairs[1]);
    EXPECT_TRUE(body.startsWith(QStringLiteral("From: \"Dana Ö\" <dana@example.org>\n\nTarsin Version: 6.8.1\n")))
        << body.toStdString();
    EXPECT_TRUE(body.endsWith(QStringLiteral("Description:") + description + u'\n'));
    uitest::settle();
    EXPECT_EQ(VXSupportDialog::sharedDialog(), nullptr);

    // Opened again: the name and address come back, the rest starts empty.
    VXSupportDialog& again = open();
    EXPECT_EQ(again.nameField()->stringValue(), QStringLiteral("Dana Ö"));
    EXPECT_EQ(again.emailField()->stringValue(), QStringLiteral("dana@example.org"));
    EXPECT_TRUE(again.subjectField()->stringValue().isEmpty());
}

TEST_F(SupportDialog, WithoutARecipientOrAMailProgramTheMessageIsKeptAndCanBeSaved)
{
    VXSupportDialog& dialog = open();
    fill(dialog, QStringLiteral("Dana"), QStringLiteral("dana@example.org"), QStringLiteral("Hello"),
         QStringLiteral("It broke"));
    // No recipient set: the mail program is still offered the message.
    mailProgramTakes_ = false;
    EXPECT_FALSE(dialog.sendWithMailProgram());
    ASSERT_EQ(mailed_.size(), 1u);
    EXPECT_TRUE(mailed_[0].startsWith(QStringLiteral("mailto:?subject=Hello&body=")));
    EXPECT_EQ(alerts_.size(), 1u);
    ASSERT_EQ(VXSupportDialog::sharedDialog(), &dialog);
    EXPECT_EQ(dialog.descriptionField()->stringValue(), QStringLiteral("It broke"));

    QTemporaryDir folder;
    // Nothing creates the folder named missing, so opening the file for writing fails and
    // saveAsFile has to report it: the second alert, after the one from the refused mail.
    const QString unwritable = folder.filePath(QStringLiteral("missing/message.txt"));
    VXSupportDialog::chooseFilePath() = [&] { return unwritable; };
    EXPECT_FALSE(dialog.saveAsFile());
    EXPECT_EQ(alerts_.size(), 2u);
    const QString path = folder.filePath(QStringLiteral("message.txt"));
    VXSupportDialog::chooseFilePath() = [&] { return path; };
    ASSERT_TRUE(dialog.saveAsFile());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The saved text has a Subject line that the mail's body lacks, since there the subject
    // travels in the URL. The version is spelled out in this test and the one before, so both
    // follow a version change.
    EXPECT_TRUE(text.startsWith(QStringLiteral("From: \"Dana\" <dana@example.org>\nSubject: Hello\n\nTarsin Version: 6.8.1\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Description:It broke\n")));
}
