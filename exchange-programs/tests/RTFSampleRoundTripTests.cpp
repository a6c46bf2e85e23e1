// The sample written as RTF by tarsin-rtf-export and read back by our
// reader: every paragraph, character format, note, table, picture, comment
// and tracked change compared. What RTF does not hold is listed in one
// table below, and each entry checks the form it comes back in; everything
// else must come back as it was.

#include "rtf/rtfimport/VXRTFImport.h"
#include "exchange-programs/tests/RTFImportTestSupport.h"

#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXColorSpace.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "structures/autotitles/VXAutotitle.h"
#include "attributes/language/VXTextLanguage.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "unicode/database/VXUDB.h"

#include "pf/Number.h"
#include "pf/Set.h"

#include <gtest/gtest.h>

#include <functional>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace rtfsampleroundtrip {

// Resolves a name to a path beside the running test binary. /proc/self/exe is a link to that
// binary and canonicalPath() follows it, giving the directory of the real file; absolutePath()
// would give /proc/self instead. Programs run by these tests must therefore be built into the same
// directory as the test.
QString builtProgram(const QString& name)
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QLatin1Char('/') + name;
}

// Needs TARSIN_SOURCE_DIR in the environment; unset, it counts as an empty string and the path
// starts at the root directory.
QString samplePath() { return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/extensions/sample/tests/PlainSample.tarsin"); }

// Runs the exporter as a separate process and returns the whole RTF file, so the folder is not
// needed for the bytes afterwards. The checks here are EXPECTs: after a failed run the function
// still goes on and returns an empty array if there is no file to open, and the caller's ASSERT on
// emptiness ends the test.
QByteArray exportedSample(const QString& folder)
{
    const QString rtf = folder + QStringLiteral("/sample.rtf");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The exporter looks for its configuration inside the temporary folder, so settings of whoever
    // runs the test cannot change the export.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    process.setProcessEnvironment(environment);
    process.start(builtProgram(QStringLiteral("tarsin-rtf-export")), {samplePath(), rtf});
    // The wait is two minutes, in milliseconds; it also returns false when the program could not
    // be started.
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QFile file(rtf);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the colour as three sRGB components of 0 to 255, the precision of an RTF colour table: a
// component of 0.5 becomes qRound(127.5) = 128. No colour and an explicit 0,0,0 both give "black",
// so a text that gains or loses an explicit black still compares equal.
QString colourOf(const pf::Dictionary* d)
{
    auto* color = pf::as<VXColor>(resolveCharacterAttribute(d, kCharacterColorKey));
    if (!color)
        return QStringLiteral("black");
    pf::Ref<VXColor> rgb = color->colorByConvertingToColorSpaceType(VXColorSpaceTypeSRGB);
    const QString colour = QStringLiteral("%1,%2,%3")
                               .arg(qRound(rgb->components()[0] * 255))
                               .arg(qRound(rgb->components()[1] * 255))
                               .arg(qRound(rgb->components()[2] * 255));
    return colour == QStringLiteral("0,0,0") ? QStringLiteral("black") : colour;
}

// What a character's formatting is, as far as the comparison goes: the
// face (family only where the machine has it: a missing one is written by
// name and read back as what the reader finds), size, underline, colour,
// the paragraph's direction, alignment and margins, and the tracked
// insertion's author.
QString formatOf(const pf::Dictionary* d)
{
    auto* font = pf::as<VXCharacterFont>(resolveCharacterAttribute(d, kCharacterMainFontKey));
    // Direction, insertion and language are looked up in the character's own dictionary, hence the
    // null checks on d; the other attributes go through the resolve functions.
    auto* direction = pf::as<VXParagraphDirection>(d ? d->objectForKey(xml_direction) : nullptr);
    auto* margins = pf::as<VXParagraphMargins>(resolveParagraphAttribute(d, xml_margins));
    auto* insertion = pf::as<VXCharacterInsertionDeletion>(d ? d->objectForKey(kCharacterInsertionKey) : nullptr);
    // For a substituted font the family is left empty on both sides, while its two lowest trait
    // bits and its size are still compared.
    const bool installed = font && !font->isSubstituted();
    // No language and the language "none" are one to a reader.
    auto* language = pf::as<VXTextLanguage>(d ? d->objectForKey(kTextLanguageKey) : nullptr);
    const QString languageID = language && language->identifier() != QStringLiteral("none") ? language->identifier() : QString();
    // The first arg() call fills %1 and %2 together; each later one fills the lowest marker left,
    // so the calls must stay in the order of the numbers. Insertion and language add nothing when
    // absent. The result must hold no "}", since the autotitle rule below skips a format by
    // reading up to the first one.
    return QStringLiteral("%1/%2 %3pt line%4 %5 rtl%6 align%7 margins %8,%9,%10%11%12")
        .arg(installed ? font->familyName() : QString(), QString::number(font ? font->fontTraits() & 3 : 0))
        .arg(VXAttributeFloatValue(resolveCharacterAttribute(d, kCharacterMainSizeKey)))
        .arg(VXAttributeEnumValue(resolveCharacterAttribute(d, kCharacterLineTypeKey)))
        .arg(colourOf(d))
        .arg(direction ? direction->isRTL() : 0)
        .arg(VXAttributeEnumValue(resolveParagraphAttribute(d, xml_alignment)))
        .arg(margins ? margins->start() : 0)
        .arg(margins ? margins->end() : 0)
        .arg(margins ? margins->indent() : 0)
        .arg(insertion && insertion->author() ? QStringLiteral(" inserted by ") + insertion->author()->name() : QString())
        .arg(languageID.isEmpty() ? QString() : QStringLiteral(" lang ") + languageID);
}

// Gives the comments on one character as "author: paragraph/paragraph", joined by "; ", or an
// empty string when there are none.
QString commentsOf(const pf::Dictionary* d)
{
    auto* comments = pf::as<pf::Set>(d ? d->objectForKey(kAnnotationsKey) : nullptr);
    if (!comments || comments->count() == 0)
        return QString();
    QStringList each;
    for (const pf::Ref<pf::Object>& object : *comments)
        if (auto* comment = pf::as<VXAnnotation>(object.get()))
            each << (comment->author() ? comment->author()->name() : QString()) + QStringLiteral(": ") +
                        rtftest::plainParagraphs(comment->content()).join(QLatin1Char('/'));
    // A set promises no order, so the entries are sorted to give equal sets equal text.
    each.sort();
    return each.join(QStringLiteral("; "));
}

// Declared ahead because the two functions call each other: a text may hold a table, and each cell
// holds a text.
QString describeText(const pf::AttributedString* text);

QString describeTable(const VXNewTableRowGroup* group)
{
    const VXGridSize size = group->gridSize();
    // A width of 100.03 points gives qRound(2000.6) / 20 = 100.05.
    QStringList widths;
    // RTF holds lengths in twentieths of a point.
    for (double width : group->horizontalMetrics()->columnWidthValues())
        widths << QString::number(qRound(width * 20) / 20.0);
    // Walks the grid row by row and lists a cell just at the point where its rectangle starts. A
    // cell 2 wide at 0,0 is met again at 1,0, but its origin.x is 0 there, so it is passed over.
    QStringList cells;
    for (int64_t y = 0; y < size.height; ++y)
        for (int64_t x = 0; x < size.width; ++x)
            if (const VXNewTableCell* cell = group->cellAtGridPoint({x, y});
                cell && cell->gridRect().origin.x == x && cell->gridRect().origin.y == y)
                cells << QStringLiteral("(%1,%2 %3×%4) ").arg(x).arg(y).arg(cell->gridRect().size.width).arg(cell->gridRect().size.height) +
                             describeText(cell->contents());
    QStringList heights;
    for (uint64_t i = 0; i < group->rowHeights()->count(); ++i)
        heights << QString::number(VXAttributeFloatValue(group->rowHeights()->objectAtIndex(i)));
    const VXNewTableHorizontalMetrics* metrics = group->horizontalMetrics();
    // The rules in kNotHeldByRTF match this wording: "heights " with a comma list and a space
    // after it, "bleeds a,b:", and the closing bracket before the line end. Change them together.
    // The cells are filled in last, so a "%1" in a cell's text is not taken for a marker.
    return QStringLiteral("⟦table %1×%2 widths %3 heights %4 leading %5 bleeds %6,%7: %8⟧")
        .arg(size.width)
        .arg(size.height)
        .arg(widths.join(QLatin1Char(',')), heights.join(QLatin1Char(',')))
        .arg(metrics->leadingSpace())
        .arg(metrics->leadingOverrideBleed())
        .arg(metrics->trailingOverrideBleed())
        .arg(cells.join(QStringLiteral(" | ")));
}

// A text as lines of description, one a paragraph: its characters, a
// {format} before each change of format, [comments] where they change,
// and an object in place of each placeholder it stands for.
QString describeText(const pf::AttributedString* text)
{
    // format and comments hold what was last written and carry over from one paragraph to the
    // next, so a change is written once where it happens. A nested note or cell starts with its
    // own empty state.
    QString out;
    QString format;
    QString comments;
    const QString plain = text->string();
    for (uint64_t i = 0; i < text->length(); ++i) {
        const char16_t c = plain.at(qsizetype(i)).unicode();
        if (c == 0x0003)
            continue;   // the end of a text is not written
        pf::Dictionary* d = text->attributesAtIndex(i, nullptr);
        // The format of a paragraph break itself is not compared; a change there shows at the next
        // character that is not a break.
        if (const QString now = formatOf(d); now != format && !VXUDBCharacterIsParagraphBreak(c)) {
            out += QStringLiteral("{") + now + QStringLiteral("}");
            format = now;
        }
        // Breaks count here, unlike for the format. The end of a commented stretch is written too,
        // as "[]": a comment on b alone in "abc" gives "a[author: text]b[]c".
        if (const QString now = commentsOf(d); now != comments) {
            out += QStringLiteral("[") + now + QStringLiteral("]");
            comments = now;
        }
        if (auto* note = pf::as<VXNote>(d->objectForKey(kInlineNoteKey))) {
            out += QStringLiteral("⟦note ") + describeText(note->text()) + QStringLiteral("⟧");
        } else if (auto* group = pf::as<VXNewTableRowGroup>(d->objectForKey(kInlineTableRowGroupKey))) {
            // One placeholder a row group; the rows after the first are
            // covered by its description.
            if (i == 0 || text->attributeAtIndex(kInlineTableRowGroupKey, i - 1, nullptr) != group)
                out += describeTable(group);
        } else if (auto* title = pf::as<VXAutotitle>(d->objectForKey(kInlineAutotitleKey))) {
            // A title may cover several characters; it is described at the first one, where the
            // character before carries a different title or none. The locator below works the same
            // way.
            if (i == 0 || text->attributeAtIndex(kInlineAutotitleKey, i - 1, nullptr) != title) {
                QString shown = title->attributedTitle()->string();
                shown.remove(QChar(0x0003));
                out += QStringLiteral("⟪title:") + shown + QStringLiteral("⟫");
            }
        } else if (auto* locator = pf::as<VXLiveLocator>(d->objectForKey(xml_live_locator))) {
            if (i == 0 || text->attributeAtIndex(xml_live_locator, i - 1, nullptr) != locator)
                out += QStringLiteral("⟪locator:") + locator->displayText() + QStringLiteral("⟫");
        } else if (auto* image = pf::as<VXInlineImage>(d->objectForKey(kInlineElementObjectKey))) {
            // The hash is taken over the original image data, so the picture's bytes must come
            // back unchanged, while its size is compared in whole points.
            out += QStringLiteral("⟦picture %1×%2 %3⟧")
                       .arg(qRound(image->frameSize().width))
                       .arg(qRound(image->frameSize().height))
                       .arg(QString::fromLatin1(QCryptographicHash::hash(image->imageData()->originalData(), QCryptographicHash::Sha1).toHex()));
        } else if (VXUDBCharacterIsParagraphBreak(c)) {
            // Each kind of break ends its line with "\n", which the line-based rules below rely
            // on. A break other than 0x000C and 0x000D shows its code in hex, 0x2029 as ⟨2029⟩.
            out += c == 0x000C ? QStringLiteral("⟨page⟩\n") : c == 0x000D ? QStringLiteral("\n") : QStringLiteral("⟨%1⟩\n").arg(int(c), 0, 16);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

// What RTF does not hold, each as the form the sample's description comes
// back in; whatever these rules leave must come back exactly.
struct Explained {
    const char* what;
    // A plain function pointer, so a rule's outer lambda cannot capture anything.
    QString (*rewrite)(const QString& description);
};

// Replaces each match by what the callback returns, copying the text between matches unchanged.
// Replacements are not searched again, and a text without a match comes back as it was.
QString replaced(QString text, const QRegularExpression& pattern, const std::function<QString(const QRegularExpressionMatch&)>& with)
{
    QString out;
    qsizetype last = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += text.mid(last, match.capturedStart() - last) + with(match);
        last = match.capturedEnd();
    }
    return out + text.mid(last);
}

// The test applies the rules in this order, each to the result of the one before. The page rule
// must precede the table rule: a table followed by ⟨page⟩ first gets a line end after it, and that
// line end is what the table rule then doubles.
const Explained kNotHeldByRTF[] = {
    {"a live page locator is written as the page number it shows",
     [](const QString& d) {
         return replaced(d, QRegularExpression(QStringLiteral("⟪locator:([^⟫]*)⟫")),
                         [](const QRegularExpressionMatch& m) { return m.captured(1); });
     }},
    {"an autotitle is written as the heading it shows, its number as text (the contents list gives it)",
     [](const QString& d) {
         return replaced(d, QRegularExpression(QStringLiteral("⟪title:([^⟫]*)⟫")), [&](const QRegularExpressionMatch& m) {
             // Finds the contents line for the title: at a line start, an optional {format}, the
             // number, a space, the title and a tab. With "2.1 Tables\t17" in the description, the
             // title "Tables" becomes "2.1 Tables".
             const QRegularExpression entry(QStringLiteral("(?m)^(?:\\{[^}]*\\})?([0-9.]+) ") + QRegularExpression::escape(m.captured(1)) +
                                            QStringLiteral("\\t"));
             const QRegularExpressionMatch found = entry.match(d);
             // Without a contents line the replacement keeps a "⟪", which the test's check for
             // leftovers then reports.
             return found.hasMatch() ? found.captured(1) + QLatin1Char(' ') + m.captured(1) : QStringLiteral("⟪no contents entry⟫");
         });
     }},
    {"a paragraph ended by a page break is written as its end and the break, which reads back as an empty paragraph "
     "ending in the break",
     [](const QString& d) {
         // The character before must not be a line end, so a break already alone in its paragraph
         // stays as it is: "a⟨page⟩\n" becomes "a\n⟨page⟩\n", but "\n⟨page⟩\n" is unchanged.
         return replaced(d, QRegularExpression(QStringLiteral("([^\\n])⟨page⟩\\n")),
                         [](const QRegularExpressionMatch& m) { return m.captured(1) + QStringLiteral("\n⟨page⟩\n"); });
     }},
    {"a table's rows end its paragraph in RTF, so the paragraph mark after them reads back as an empty paragraph, as "
     "other programs show it",
     [](const QString& d) {
         return replaced(d, QRegularExpression(QStringLiteral("(?m)(⟦table [^\\n]*⟧)\\n")),
                         [](const QRegularExpressionMatch& m) { return m.captured(1) + QStringLiteral("\n\n"); });
     }},
    {"row heights are not written; a table read from RTF starts each row at the least height, 2 points",
     [](const QString& d) {
         return replaced(d, QRegularExpression(QStringLiteral("heights ([0-9.,]+) ")), [](const QRegularExpressionMatch& m) {
             // One "2" is written per listed height, "20,35.5" becoming "2,2", so the number of
             // rows is still compared.
             return QStringLiteral("heights ") + QStringList(m.captured(1).split(QLatin1Char(',')).size(), QStringLiteral("2")).join(QLatin1Char(',')) +
                    QLatin1Char(' ');
         });
     }},
    {"a table read from RTF gets half a point of bleed on either side, what its outer lines may reach past the grid",
     [](const QString& d) {
         return replaced(d, QRegularExpression(QStringLiteral("bleeds [0-9.]+,[0-9.]+:")),
                         [](const QRegularExpressionMatch&) { return QStringLiteral("bleeds 0.5,0.5:"); });
     }},
};

} // namespace rtfsampleroundtrip

using namespace rtfsampleroundtrip;

TEST(RTFExportRoundTrip, TheSampleComesBackAsFarAsRTFHoldsIt)
{
    QTemporaryDir folder;
    const QByteArray rtf = exportedSample(folder.path());
    ASSERT_FALSE(rtf.isEmpty());
    VXRTFImportedDocument back;
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXRTFImportDocument(rtf, &back, &error)) << (error ? error->localizedDescription().toStdString() : "");

    // The expected side comes from loading the sample directly, without passing through RTF.
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(samplePath(), VXDocumentTypeIdentifierForPath(samplePath()));
    ASSERT_FALSE(loader->loadingError());
    QString expected = describeText(loader->documentAttributedString());
    for (const Explained& rule : kNotHeldByRTF) {
        const QString rewritten = rule.rewrite(expected);
        // A rule that changes nothing fails the test, so the table cannot keep entries the sample
        // no longer exercises.
        EXPECT_NE(rewritten, expected) << "the sample no longer shows what this rule explains: " << rule.what;
        expected = rewritten;
    }
    EXPECT_FALSE(expected.contains(QStringLiteral("⟪"))) << expected.toStdString();
    EXPECT_EQ(describeText(back.text.get()).toStdString(), expected.toStdString());
}
