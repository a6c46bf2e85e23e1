// The keyboard's layouts as the X server names them, their languages from
// the system's layout registry, and the harmless answers where there is no X
// server (the tests' offscreen platform).
#include "pf/ui/KeyboardLayouts.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

namespace {

QByteArray keyboardRulesNames(std::initializer_list<const char*> fields)
{
    QByteArray value;
    for (const char* field : fields)
        value += QByteArray(field) + '\0';
    return value;
}

TEST(KeyboardLayouts, TheKeymapNamesGiveOneLayoutAGroupWithItsVariant)
{
    const struct {
        QByteArray property;
        QStringList layouts;
    } cases[] = {
        {keyboardRulesNames({"evdev", "pc105", "us", "", ""}), {"us"}},
        {keyboardRulesNames({"evdev", "pc105", "us,il,ara", ",phonetic,", "grp:alt_shift_toggle"}),
         {"us", "il(phonetic)", "ara"}},
        // An empty layout takes no group name; variants beyond the layouts
        // are ignored.
        {keyboardRulesNames({"evdev", "pc105", "us,,il", ",,,x", ""}), {"us", "il"}},
        // Cut short: what is there counts; too short, nothing.
        {QByteArray("evdev\0pc105\0de,fr", 17), {"de", "fr"}},
        {QByteArray("evdev\0pc105", 11), {}},
        {QByteArray(), {}},
        {QByteArray("\0\0\0\0\0\0\0", 7), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property.toHex().toStdString());
        EXPECT_EQ(pf::ui::keyboardLayoutsFromRulesNames(c.property), c.layouts);
    }
}

TEST(KeyboardLayouts, ALayoutsLanguageIsTheRegistrysFirstInItsShortestCode)
{
    const struct {
        const char* layout;
        const char* language;
    } cases[] = {
        {"us", "en"}, {"il", "he"}, {"ara", "ar"}, {"de", "de"},
        {"il(phonetic)", "he"},          // the variant's own or its layout's
        {"sy", "syr"},                   // no two-letter code: the three letters
        {"sy(syc)", "syr"},
        {"no-such-layout", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(pf::ui::languageCodeOfKeyboardLayout(QString::fromLatin1(c.layout)), QString::fromLatin1(c.language));
    }
}

TEST(KeyboardLayouts, WithoutAnXServerThereIsNoLayoutAndNoLock)
{
    uitest::application();
    EXPECT_TRUE(pf::ui::keyboardLayouts().empty());
    EXPECT_TRUE(pf::ui::currentKeyboardLayout().isNull());
    EXPECT_FALSE(pf::ui::selectKeyboardLayout(QStringLiteral("us")));
    EXPECT_FALSE(pf::ui::capsLockIsOn());
}

} // namespace
