/*
 * Turns one editor token into its picture: a framed sign picked from the token's numeric type,
 * with a small note in the upper right corner. regexTokenDraw ties the parts together: it takes
 * the sign from regexTokenSign and the note from regexTokenRepeatText, then adds the capture
 * number and the negation mark itself. The two text functions read just the token and, for the
 * sign, the writing direction, so they work without a graphics context. All of them switch on the
 * same type numbers, so a new type has to be entered in the sign switch and, if it can repeat, in
 * the repeat test.
 */
#include "find-ui/regex-editor/VXRegexTokenPicture.h"

#include "pf/TextLabel.h"

namespace {

// The closing types 2, 4, 11 and 13 are listed but their opening partners are not, which leaves
// the note of an opening bracket free for the capture number.
bool regexTokenCarriesRepeats(int32_t type)
{
    // Opening brackets, separators, arrows, boundaries and the replace-only
    // tokens never repeat.
    return type == 2 || type == 4 || type == 11 || type == 13 || (type >= 5 && type <= 9) || type == 20 ||
           type == 28 || type == 29 || (type >= 30 && type <= 35);
}

QString regexTokenSpecialCharacterSign(uint64_t character)
{
    switch (character) {
    case 9: return QStringLiteral("⇥");
    case 12: return QStringLiteral("⤓");
    case 13: return QStringLiteral("¶");
    case 0x2028: return QStringLiteral("↵");
    case 0xF500: return QStringLiteral("⋄");
    case 0xF501: return QStringLiteral("§p");
    case 0xF502: return QStringLiteral("§");
    case 0xF503: return QStringLiteral("‖");
    case 0xF6FF: return QStringLiteral("#Σ");
    case 0xF800: return QStringLiteral("#");
    default: break;
    }
    // Codes in this range are numbered from one: 0xF7EC gives v1, 0xF7F0 gives v5 and 0xF7FF gives
    // v20.
    if (character >= 0xF7EC && character <= 0xF7FF)
        return QStringLiteral("v%1").arg(character - 0xF7EC + 1);
    // A code with no sign of its own still gets a visible mark, so its token is not drawn empty.
    return QStringLiteral("·");
}

} // namespace

QString regexTokenSign(const VXRegexInlineGlypher& token, bool rightToLeft)
{
    const QString open = rightToLeft ? QStringLiteral(")") : QStringLiteral("(");
    const QString close = rightToLeft ? QStringLiteral("(") : QStringLiteral(")");
    switch (token.type()) {
    case 0: return QStringLiteral("|");
    case 1: case 3: return open;
    case 2: case 4: return close;
    case 5: return QStringLiteral("•");
    case 6: return QStringLiteral("9");
    case 7: return QStringLiteral("␣");
    case 8: return QStringLiteral("a");
    case 9: return QStringLiteral("a9");
    case 10: case 12: return rightToLeft ? QStringLiteral("]") : QStringLiteral("[");
    case 11: case 13: return rightToLeft ? QStringLiteral("[") : QStringLiteral("]");
    case 14: case 15: return QStringLiteral("⎸w");
    case 16: case 17: return QStringLiteral("⎸¶");
    case 18: return rightToLeft ? QStringLiteral("⇤") : QStringLiteral("⇥");
    case 19: return rightToLeft ? QStringLiteral("⇥") : QStringLiteral("⇤");
    // indexExtra is read according to the type: here it is a number, so 3 gives \3, while type 28
    // below takes it as a character code.
    case 20: return QStringLiteral("\\%1").arg(token.indexExtra());
    case 21: return QStringLiteral("≡");
    case 22: return QStringLiteral("+T");
    case 23: return QStringLiteral("+n");
    case 24: return QStringLiteral("+c");
    case 25: return QStringLiteral("+l");
    case 26: return rightToLeft ? QStringLiteral("←") : QStringLiteral("→");
    case 27: return QStringLiteral(",");
    case 28: return regexTokenSpecialCharacterSign(token.indexExtra());
    case 29: return QStringLiteral("…");
    case 30: return QStringLiteral("c");
    case 31: return QStringLiteral("l");
    case 32: return QStringLiteral("T");
    case 33: return QStringLiteral("b");
    case 34: return QStringLiteral("r");
    case 35: return QStringLiteral("=");
    default: return QStringLiteral(",");
    }
}

QString regexTokenRepeatText(const VXRegexInlineGlypher& token)
{
    if (!regexTokenCarriesRepeats(token.type()))
        return QString();
    const uint64_t min = token.minRepeats();
    // A maximum of 0 means no upper limit: 1 and 0 give +, 3 and 0 give {3,}, while 2 and 5 give
    // {2,5}.
    const uint64_t max = token.maxRepeats();
    QString text;
    // Leaving here also keeps the lazy mark from standing alone, where it would read as
    // "optional".
    if (min == 1 && max == 1)
        return QString();
    // The order of the tests matters: 0 and 0 are equal counts too, so the star has to be tested
    // before the {m} form or it would show as {0}.
    if (min == 0 && max == 1)
        text = QStringLiteral("?");
    else if (min == 0 && max == 0)
        text = QStringLiteral("*");
    else if (min == 1 && max == 0)
        text = QStringLiteral("+");
    else if (min == max)
        text = QStringLiteral("{%1}").arg(min);
    else if (max == 0)
        text = QStringLiteral("{%1,}").arg(min);
    else
        text = QStringLiteral("{%1,%2}").arg(min).arg(max);
    if (!token.greedy())
        text += QLatin1Char('?');
    return text;
}

void regexTokenDraw(pf::GraphicsContext& context, const VXRegexInlineGlypher& token, const pf::Rect& box,
                    bool rightToLeft, double fontSize)
{
    // A frame with the sign inside, the notes small at its top.
    const pf::Rect frame = pf::makeRect(box.origin.x + 0.5, box.origin.y + 2.5, box.size.width - 1, box.size.height - 5);
    context.setStrokeColor(0.29, 0.29, 0.29, 1);
    // A line one wide, centred on a path 0.5 inside the box, just reaches the box's left and right
    // edges without spilling over a neighbour.
    context.setLineWidth(1);
    context.moveTo({frame.origin.x, frame.origin.y});
    context.lineTo({frame.origin.x + frame.size.width, frame.origin.y});
    context.lineTo({frame.origin.x + frame.size.width, frame.origin.y + frame.size.height});
    context.lineTo({frame.origin.x, frame.origin.y + frame.size.height});
    context.closePath();
    context.strokePath();

    pf::TextLabel::Run run;
    run.family = QStringLiteral("DejaVu Sans,sans-serif");
    run.size = fontSize * 0.75;
    run.rgba[0] = run.rgba[1] = run.rgba[2] = 0.29;
    const QString sign = regexTokenSign(token, rightToLeft);
    run.length = int(sign.size());
    const pf::TextLabel label(sign, {run}, pf::TextLabel::Layout{});
    const pf::Size size = label.size();
    // The point is the label's top left corner, as y runs upwards: a label 12 high in a box 20
    // high at y 0 is drawn from 16, which leaves 4 above and 4 below.
    label.draw(&context, {box.origin.x + (box.size.width - size.width) / 2,
                          box.origin.y + (box.size.height + size.height) / 2});

    QString note = regexTokenRepeatText(token);
    // Opening types have no repeat text, so the number overwrites nothing; an index of 0 or less
    // shows no number.
    if ((token.type() == 1 || token.type() == 3) && token.capturingIndex() > 0)
        note = QString::number(token.capturingIndex());
    if (token.negated())
        note += QLatin1Char('!');
    if (note.isEmpty())
        return;
    pf::TextLabel::Run small = run;
    small.size = fontSize * 0.5;
    small.length = int(note.size());
    // The colour covers the whole note, so a negated token with a + shows both characters of "+!"
    // in red.
    if (token.negated()) {
        small.rgba[0] = 214 / 255.0;
        small.rgba[1] = 41 / 255.0;
        small.rgba[2] = 62 / 255.0;
    }
    const pf::TextLabel noteLabel(note, {small}, pf::TextLabel::Layout{});
    noteLabel.draw(&context, {box.origin.x + box.size.width - noteLabel.size().width, pf::maxY(box)});
}
