/*
 * Turns notes into PDF text annotations and hands them to an incremental update. The notes are
 * first grouped by page, so that a page with several is rewritten once; then each note becomes a
 * new object, and the page is set again with references to them added to its list. A page that is
 * no dictionary ends the work with false, when earlier pages may already be set in the update.
 */
#include "pf/PDFPageNotes.h"

#include "pf/PDFIncrementalUpdate.h"
#include "pf/PDFReader.h"

#include <QTimeZone>

#include <cmath>
#include <map>

namespace pf {

namespace {

PDFValue number(double value)
{
    PDFValue v;
    v.kind = PDFValue::Kind::Number;
    // NaN and infinity have no PDF spelling and become 0.
    v.number = std::isfinite(value) ? value : 0;
    v.text = QByteArray::number(v.number, 'f', 3);
    return v;
}

PDFValue annotation(const PDFPageNote& note, int page)
{
    PDFValue a;
    a.kind = PDFValue::Kind::Dictionary;
    a.set("Type", PDFValue::name("Annot"));
    a.set("Subtype", PDFValue::name("Text"));
    PDFValue rect;
    rect.kind = PDFValue::Kind::Array;
    for (double side : note.rect)
        rect.items.push_back(number(side));
    a.set("Rect", rect);
    a.set("Contents", pdfTextString(note.text));
    if (!note.author.isEmpty())
        a.set("T", pdfTextString(note.author));
    // Moved to UTC so that the fixed Z is true: 14:30 two hours ahead of UTC is written as
    // 123000Z.
    if (note.written.isValid())
        a.set("M", pdfTextString(note.written.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'"))));
    a.set("Name", PDFValue::name("Comment"));
    a.set("P", PDFValue::reference(page));
    return a;
}

} // namespace

bool addPDFPageNotes(const PDFReader& reader, const std::vector<PDFPageNote>& notes, PDFIncrementalUpdate* update)
{
    if (notes.empty())
        return true;
    const std::vector<int> pages = reader.pages();
    std::map<size_t, std::vector<const PDFPageNote*>> byPage;
    for (const PDFPageNote& note : notes) {
        // Page numbers are checked for the whole list here, before the update is touched.
        if (note.page >= pages.size())
            return false;
        byPage[note.page].push_back(&note);
    }
    for (const auto& [index, pageNotes] : byPage) {
        const int pageObject = pages[index];
        PDFValue page = reader.object(pageObject);
        if (page.kind != PDFValue::Kind::Dictionary)
            return false;
        // Cairo's link annotations stay in the list, before the notes.
        PDFValue list;
        // A list kept in an object of its own is written back inside the page, and that object
        // stays as it was.
        if (const PDFValue* annots = page.get("Annots"))
            list = reader.resolve(*annots);
        if (list.kind != PDFValue::Kind::Array)
            list = PDFValue{PDFValue::Kind::Array};
        for (const PDFPageNote* note : pageNotes) {
            const int object = update->newObject();
            update->setObject(object, annotation(*note, pageObject));
            list.items.push_back(PDFValue::reference(object));
        }
        page.set("Annots", list);
        update->setObject(pageObject, page);
    }
    return true;
}

} // namespace pf
