/*
 * Parses RTF bytes with VXRTFParser into a VXRTFIDocumentBuilder and flattens the attributed text
 * that comes out into plain paragraphs a test can compare. builtRTF hands the builder back so that
 * attributes can be looked at, while importFailure keeps only the reason of a raised exception.
 * plainParagraphs lets appendPlain walk the text and put in place of marker characters what their
 * attributes hold, then splits and tidies the result. One map of note counts goes through the
 * whole walk, so notes inside table cells carry on the numbering of the text around them.
 */
#include "exchange-programs/tests/RTFImportTestSupport.h"

#include "rtf/rtfimport/VXRTFParser.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <map>

namespace rtftest {

std::unique_ptr<VXRTFIDocumentBuilder> builtRTF(const QByteArray& rtf)
{
    auto builder = std::make_unique<VXRTFIDocumentBuilder>(nullptr, nullptr);
    builder->setBlockFontMatchingPanel(true);
    try {
        VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(rtf, builder.get(), nullptr)->parseRTF();
    } catch (const pf::Exception& e) {
        ADD_FAILURE() << "the RTF did not read: " << e.reason().toStdString();
        return nullptr;
    }
    return builder;
}

QString importFailure(const QByteArray& rtf)
{
    VXRTFIDocumentBuilder builder(nullptr, nullptr);
    try {
        VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(rtf, &builder, nullptr)->parseRTF();
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), VXRTFInvalid);
        return e.reason();
    }
    return QString();
}

namespace {

void appendPlain(const pf::AttributedString* text, QString* out, std::map<const VXNoteStream*, int>* noteNumbers)
{
    const QString s = text->string();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        switch (c.unicode()) {
        case 0xF401: {
            auto* group = dynamic_cast<VXNewTableRowGroup*>(text->attributeAtIndex(kInlineTableRowGroupKey, uint64_t(i), nullptr));
            if (!group)
                break;
            for (uint64_t cell = 0; cell < group->cellCount(); ++cell) {
                // Each cell stands between paragraph marks, so its text cannot run into a
                // neighbour's. The doubled marks make empty paragraphs, which plainParagraphs
                // drops.
                out->append(QChar(0x000D));
                appendPlain(group->cellAtIndex(cell)->contents(), out, noteNumbers);
                out->append(QChar(0x000D));
            }
            break;
        }
        case 0xF702: {
            pf::Range run{};
            auto* link = dynamic_cast<VXHyperlink*>(text->attributeAtIndex(kHyperlinkKey, uint64_t(i), &run));
            if (link && link->displayText())
                out->append(link->displayText()->string());
            // Goes to the last unit of the link's run, and the loop's ++i then leaves it: a run at
            // 10 of length 3 gives 12, and reading resumes at 13. Otherwise the rest of the run
            // would be read as text too.
            i = qsizetype(run.location + run.length) - 1;
            break;
        }
        case 0xF600: {
            auto* note = dynamic_cast<VXNote*>(text->attributeAtIndex(kInlineNoteKey, uint64_t(i), nullptr));
            if (!note)
                break;
            const pf::Ref<VXNoteStream> stream = note->stream();
            // A stream not met before starts at 0 in the map, so its first note gets 1 and each
            // stream counts by itself.
            const int number = ++(*noteNumbers)[stream.get()];
            auto* symbol = stream ? dynamic_cast<VXNoteSymbolAttributes*>(
                                        stream->attributes()->objectForKey(kNoteReferenceSymbolAttributesOverride))
                                  : nullptr;
            if (symbol)
                out->append(symbol->generateNoteSymbolStringWithIndexBaseAttributesFormatSymbolRange(uint64_t(number), nullptr, false,
                                                                                                     nullptr)
                                ->string());
            else
                out->append(QString::number(number));
            break;
        }
        case 0xFFFC:
            // A picture has no text; anything else placed so stays a difference.
            if (!dynamic_cast<VXInlineImage*>(text->attributeAtIndex(kInlineElementObjectKey, uint64_t(i), nullptr)))
                out->append(c);
            break;
        // A page break parts paragraphs as a paragraph mark does.
        case 0x000C: out->append(QChar(0x000D)); break;
        // These marks leave no trace, not even a paragraph break, so text on both sides joins
        // unless a paragraph mark stands there as well.
        case 0x0003: case 0xF501: case 0xF502: case 0xF6FB: break;
        default: out->append(c); break;
        }
    }
}

} // namespace

QStringList plainParagraphs(const pf::AttributedString* text)
{
    QString plain;
    std::map<const VXNoteStream*, int> noteNumbers;
    appendPlain(text, &plain, &noteNumbers);
    QStringList paragraphs;
    static const QRegularExpression space(QStringLiteral("[\\s\\x{2028}\\x{FEFF}]+"));
    // The split must come before white space is folded, since the pattern for white space also
    // matches line ends and would join all paragraphs into one.
    for (QString paragraph : plain.split(QRegularExpression(QStringLiteral("[\\r\\n]")))) {
        paragraph = paragraph.replace(space, QStringLiteral(" ")).trimmed();
        if (!paragraph.isEmpty())
            paragraphs << paragraph;
    }
    return paragraphs;
}

QByteArray fixture(const QString& name)
{
    QFile file(qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/exchange-programs/tests/fixtures/") + name);
    // A file that does not open fails the test but does not stop it; the caller goes on with an
    // empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

} // namespace rtftest
