/*
 * Reads the layouts and lock state of the X server's keyboard over the connection Qt holds, and
 * locks another group on request. The names come from a property of the root window; a name's
 * position in that list serves as its group number, both when the state's group is turned into a
 * name and when a name is selected. Names and state are asked of the server on every call, so a
 * change made by another program is seen on the next one. The prepared connection and the atom are
 * remembered in plain statics, so calls belong on one thread; the language table is built once.
 */
#include "pf/ui/KeyboardLayouts.h"

#include <QGuiApplication>
#include <QLocale>
#include <QStringList>

#include <xcb/xcb.h>
// The extension's C header names a field "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbregistry.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace pf::ui {

namespace {

// The X connection Qt works over; none on other platforms.
xcb_connection_t* keyboardLayoutsConnection()
{
    // The cast gives null before an application object exists or when it is a plain
    // QCoreApplication; the native interface is null when Qt does not run on X11.
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    // The server refuses other XKB requests from a client that has not sent this one, so each
    // connection is prepared once; a new connection is prepared again.
    static xcb_connection_t* announced = nullptr;
    if (announced != connection) {
        // xcb owns this cached reply, so unlike the others here it must not be freed.
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
        if (!extension || !extension->present)
            return nullptr;
        // Qt has asked for the extension on this connection already; asking
        // again is harmless and makes these requests independent of that.
        std::free(xcb_xkb_use_extension_reply(
            connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
        announced = connection;
    }
    return connection;
}

// xcb allocates its replies with malloc, so they need free rather than delete.
struct KeyboardLayoutsFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using KeyboardLayoutsReply = std::unique_ptr<T, KeyboardLayoutsFree>;

// Null when the request fails, since the error is dropped; callers test it before reading.
KeyboardLayoutsReply<xcb_xkb_get_state_reply_t> keyboardLayoutsState(xcb_connection_t* connection)
{
    return KeyboardLayoutsReply<xcb_xkb_get_state_reply_t>(xcb_xkb_get_state_reply(
        connection, xcb_xkb_get_state(connection, XCB_XKB_ID_USE_CORE_KBD), nullptr));
}

// The layouts and variants setxkbmap recorded on the root window.
QStringList keyboardLayoutsOfServer(xcb_connection_t* connection)
{
    static xcb_connection_t* asked = nullptr;
    static xcb_atom_t rulesNames = XCB_ATOM_NONE;
    if (asked != connection) {
        static const char kRulesNames[] = "_XKB_RULES_NAMES";
        // The 1 asks for an existing atom without creating one: a server that does not know the
        // name answers XCB_ATOM_NONE, and the list comes out empty.
        KeyboardLayoutsReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(kRulesNames)), kRulesNames), nullptr));
        rulesNames = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        asked = connection;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (rulesNames == XCB_ATOM_NONE || !screen)
        return {};
    // The length counts 32-bit units, so 4096 reads at most 16384 bytes.
    KeyboardLayoutsReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, screen->root, rulesNames, XCB_ATOM_STRING, 0, 4096), nullptr));
    // A missing property arrives as a reply of format 0 and stops here; one of another type comes
    // with no value and stops at the length test.
    if (!property || property->format != 8)
        return {};
    const int length = xcb_get_property_value_length(property.get());
    if (length <= 0)
        return {};
    // The length is passed because the value has NULs inside it, where a plain C string would end.
    return keyboardLayoutsFromRulesNames(
        QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())), length));
}

// The registry's layouts with their first language, read once: the
// registry is a large file and does not change while the program runs.
const std::map<QString, QString>& keyboardLayoutLanguages()
{
    static const std::map<QString, QString> languages = [] {
        std::map<QString, QString> found;
        rxkb_context* context = rxkb_context_new(RXKB_CONTEXT_NO_FLAGS);
        if (!context)
            return found;
        if (rxkb_context_parse_default_ruleset(context)) {
            for (rxkb_layout* layout = rxkb_layout_first(context); layout; layout = rxkb_layout_next(layout)) {
                // Entries without a language stay out, so that a lookup of such a variant misses
                // and falls back on its layout.
                rxkb_iso639_code* code = rxkb_layout_get_iso639_first(layout);
                if (!code || !rxkb_iso639_code_get_code(code))
                    continue;
                QString name = QString::fromUtf8(rxkb_layout_get_name(layout));
                // The key must be spelled as keyboardLayoutsFromRulesNames spells a name, or
                // lookups would miss.
                if (const char* variant = rxkb_layout_get_variant(layout))
                    name += QLatin1Char('(') + QString::fromUtf8(variant) + QLatin1Char(')');
                found.emplace(name, QString::fromLatin1(rxkb_iso639_code_get_code(code)));
            }
        }
        // This frees the layouts and their strings; the map holds copies.
        rxkb_context_unref(context);
        return found;
    }();
    return languages;
}

// ISO 639-2 ("heb") to the two-letter code where the language has one.
QString keyboardLayoutShortLanguageCode(const QString& threeLetters)
{
    const QLocale::Language language =
        QLocale::codeToLanguage(threeLetters, QLocale::ISO639Part2 | QLocale::ISO639Part3);
    // A code Qt does not know is kept as it is.
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return threeLetters;
    const QString twoLetters = QLocale::languageToCode(language, QLocale::ISO639Part1);
    return twoLetters.isEmpty() ? threeLetters : twoLetters;
}

} // namespace

// For example, "evdev\0pc105\0us,il\0,phonetic\0\0" has the layouts "us", "il" and the variants
// "", "phonetic", giving "us" and "il(phonetic)".
QStringList keyboardLayoutsFromRulesNames(const QByteArray& property)
{
    const QList<QByteArray> fields = property.split('\0');
    if (fields.size() < 3)
        return {};
    const QStringList layouts = QString::fromLatin1(fields.at(2)).split(QLatin1Char(','));
    const QStringList variants =
        fields.size() > 3 ? QString::fromLatin1(fields.at(3)).split(QLatin1Char(',')) : QStringList();
    QStringList named;
    for (qsizetype i = 0; i < layouts.size(); ++i) {
        const QString layout = layouts.at(i).trimmed();
        // The variant list may be shorter than the layout list or absent; the remaining layouts
        // then have no variant.
        const QString variant = i < variants.size() ? variants.at(i).trimmed() : QString();
        if (layout.isEmpty())
            continue;
        named << (variant.isEmpty() ? layout : layout + QLatin1Char('(') + variant + QLatin1Char(')'));
    }
    return named;
}

QString languageCodeOfKeyboardLayout(const QString& identifier)
{
    const std::map<QString, QString>& languages = keyboardLayoutLanguages();
    auto found = languages.find(identifier);
    if (found == languages.end()) {
        // A variant the registry gives no language falls back on its layout's.
        const qsizetype bracket = identifier.indexOf(QLatin1Char('('));
        // Above zero, so that a name starting with the bracket is not looked up as an empty
        // layout.
        if (bracket > 0)
            found = languages.find(identifier.left(bracket));
    }
    return found == languages.end() ? QString() : keyboardLayoutShortLanguageCode(found->second);
}

std::vector<KeyboardLayout> keyboardLayouts()
{
    xcb_connection_t* connection = keyboardLayoutsConnection();
    if (!connection)
        return {};
    std::vector<KeyboardLayout> layouts;
    for (const QString& identifier : keyboardLayoutsOfServer(connection))
        layouts.push_back({identifier, languageCodeOfKeyboardLayout(identifier)});
    return layouts;
}

QString currentKeyboardLayout()
{
    xcb_connection_t* connection = keyboardLayoutsConnection();
    if (!connection)
        return QString();
    const QStringList layouts = keyboardLayoutsOfServer(connection);
    const auto state = keyboardLayoutsState(connection);
    if (layouts.isEmpty() || !state)
        return QString();
    // The server keeps the group inside the keymap's groups; a keymap loaded
    // without setxkbmap may have more groups than names.
    return state->group < layouts.size() ? layouts.at(state->group) : layouts.front();
}

// The zero masks leave the modifiers' locks and latches alone; just the group is locked.
bool selectKeyboardLayout(const QString& identifier)
{
    xcb_connection_t* connection = keyboardLayoutsConnection();
    if (!connection)
        return false;
    // A name listed twice selects its first group.
    const qsizetype group = keyboardLayoutsOfServer(connection).indexOf(identifier);
    // XKB has at most four groups, 0 to 3; -1 means the name is not listed.
    if (group < 0 || group > 3)
        return false;
    // Checked, so that the next reading of the state sees the new group.
    KeyboardLayoutsReply<xcb_generic_error_t> error(xcb_request_check(
        connection, xcb_xkb_latch_lock_state_checked(connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, uint8_t(group),
                                                     0, 0, 0)));
    return !error;
}

bool capsLockIsOn()
{
    xcb_connection_t* connection = keyboardLayoutsConnection();
    if (!connection)
        return false;
    // Locked modifiers are tested apart from those held down, so holding a key that acts as Lock
    // does not count by itself.
    const auto state = keyboardLayoutsState(connection);
    return state && (state->lockedMods & XCB_MOD_MASK_LOCK);
}

} // namespace pf::ui
