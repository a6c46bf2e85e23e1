/*
 * Works out what a key event means to a text view: which editing command replaces its usual
 * effect, which character a quote key types, and whether its text can be inserted. Two further
 * functions fit a range to a text, one by clamping and the other by refusing. Nothing here keeps
 * state, and results come back as new values with the arguments untouched.
 */
#include "window/views/VXFieldViewKeyEvents.h"

#include <QHash>
#include <QString>

#include <algorithm>

namespace {

// The one character a key names apart from its modifiers, or 0.
char16_t fieldViewSingleKeyCharacter(const pf::ui::KeyEvent& event)
{
    // The named keys go first, so Enter and Return stay apart whatever text the event carries.
    switch (event.key) {
    case pf::ui::Key::Enter: return 0x0003;
    case pf::ui::Key::Return: return 0x000D;
    default: break;
    }
    // Text of two UTF-16 units, such as a surrogate pair, gives 0 and so matches no command.
    if (event.charactersIgnoringModifiers.size() != 1)
        return 0;
    return event.charactersIgnoringModifiers.at(0).unicode();
}

bool fieldViewIsQuoteKey(char16_t c)
{
    return c == kVXApostrophe || c == kVXQuotationMark || c == kVXHebrewGeresh || c == kVXHebrewGershayim;
}

} // namespace

QString VXOverrideSelectorForKeyEvent(const pf::ui::KeyEvent& event, bool editorRespondsToInsertEnter)
{
    const char16_t c = fieldViewSingleKeyCharacter(event);
    const bool shift = event.modifiers & pf::ui::ModifierShift;
    const bool control = event.modifiers & pf::ui::ModifierControl;
    // An empty string means no override. Shift with Enter gives the page break even when the
    // editor has no insertEnter.
    switch (c) {
    case 0x0003:
        if (shift)
            return QStringLiteral("insertPageBreak:");
        return editorRespondsToInsertEnter ? QStringLiteral("insertEnter:") : QString();
    case 0x000D:
        return shift ? QStringLiteral("insertLineBreak:") : QString();
    case 0x0020:
        return control ? QStringLiteral("insertDirectionBreakingSpace:") : QString();
    case 0x002D:
        return control ? QStringLiteral("insertSoftHyphen:") : QString();
    default:
        return QString();
    }
}

pf::ui::KeyEvent VXConvertKeyEventForSpecialFeatures(const pf::ui::KeyEvent& event, bool fixHebrewQuotes,
                                                     bool typographerQuotes)
{
    // With Caps Lock locked a quote key types what the layout gives.
    if ((!fixHebrewQuotes && !typographerQuotes) || (event.modifiers & pf::ui::ModifierCapsLock))
        return event;
    if (event.modifiers & (pf::ui::ModifierOption | pf::ui::ModifierCommand)) {
        // Control counts as the desktop's command key too; only Control
        // with a quote key is let through, to type the plain character.
        const bool controlQuote = (event.modifiers & pf::ui::ModifierControl) &&
                                  !(event.modifiers & pf::ui::ModifierOption) &&
                                  !event.charactersIgnoringModifiers.isEmpty() &&
                                  fieldViewIsQuoteKey(event.charactersIgnoringModifiers.at(0).unicode());
        if (!controlQuote)
            return event;
        pf::ui::KeyEvent plain = event;
        // Both bits go, or the event would still read as a shortcut. Returning here skips the
        // placeholders, so Control with an apostrophe types a straight one even with typographer
        // quotes on.
        plain.modifiers &= ~uint32_t(pf::ui::ModifierControl | pf::ui::ModifierCommand);
        plain.characters = event.charactersIgnoringModifiers.left(1);
        plain.charactersIgnoringModifiers = plain.characters;
        return plain;
    }
    if (event.characters.isEmpty())
        return event;
    const char16_t c = event.characters.at(0).unicode();
    char16_t plain = 0;
    char16_t placeholder = 0;
    // The Hebrew marks count only with fixHebrewQuotes: a geresh then becomes an apostrophe, or
    // the single-quote placeholder if typographerQuotes is on too.
    if (c == kVXApostrophe || (c == kVXHebrewGeresh && fixHebrewQuotes)) {
        plain = kVXApostrophe;
        placeholder = kVXTypographerSingleQuotePlaceholder;
    } else if (c == kVXQuotationMark || (c == kVXHebrewGershayim && fixHebrewQuotes)) {
        plain = kVXQuotationMark;
        placeholder = kVXTypographerDoubleQuotePlaceholder;
    } else {
        return event;
    }
    const char16_t result = typographerQuotes ? placeholder : plain;
    if (result == c)
        return event;
    pf::ui::KeyEvent converted = event;
    converted.characters = QString(QChar(result));
    converted.charactersIgnoringModifiers = converted.characters;
    return converted;
}

bool VXKeyTextIsPrintable(const QString& text)
{
    if (text.isEmpty())
        return false;
    // One control character spoils the whole text: a letter followed by a tab is not printable.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

pf::Range VXClampedInputRange(pf::Range range, uint64_t length)
{
    if (range.location == pf::NotFound)
        return range;
    // Clamping the start first keeps the subtraction from going below zero. In a text of 10, {8,
    // 5} becomes {8, 2} and {12, 3} becomes {10, 0}.
    const uint64_t start = std::min(range.location, length);
    return pf::makeRange(start, std::min(range.length, length - start));
}

pf::Range VXReplacementRangeInText(pf::Range range, uint64_t textLength)
{
    // The last character is never replaceable. With length 10, {4, 5} and {9, 0} pass, while {9,
    // 1} is refused whole, not shortened. Subtracting instead of adding avoids overflow with huge
    // lengths.
    const uint64_t editable = textLength > 0 ? textLength - 1 : 0;
    if (range.location == pf::NotFound || range.location > editable || range.length > editable - range.location)
        return pf::makeRange(pf::NotFound, 0);
    return range;
}
