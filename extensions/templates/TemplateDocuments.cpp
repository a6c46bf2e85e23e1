/*
 * Makes the document templates and the XML catalogue that lists them. An entry's identifier picks
 * a plain description of paper, margins, header, footer and paragraphs, which writeTemplate turns
 * into styled text, places in a document model and saves as a package. Headings and the table of
 * contents are not written as text but made by the model itself, after a first flow, the headings
 * before the contents. The catalogue and the writer both work from the one list in entries().
 */
#include "extensions/templates/TemplateDocuments.h"

#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXHeadlessDocumentModelOwner.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"
#include "document/settings/VXWriterStyleSet.h"
#include "document/setup/VXDefaultPaperSize.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "structure-operations/maintenance/VXAutotitleParagraphLevels.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/editing/VXString.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace shipped_templates {
namespace {

// No window, panes or spelling; a fixed date, so that two makings say the
// same.
class TemplateOwner : public VXHeadlessDocumentModelOwner {
public:
    TemplateOwner() : VXHeadlessDocumentModelOwner(QStringLiteral("Tarsin")) {}

protected:
    // Noon in UTC, so the time zone of the machine does not change the moment either.
    QDateTime documentDate() const override { return QDateTime(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc()); }
};

class TemplateEditDelegate : public VXEditGlobalDelegate {
public:
    // The style set is made at the first request and kept, so later callers get the same object.
    pf::Ref<VXStyleSet> getDefaultStyleSet() override
    {
        if (!set_)
            set_ = VXWriterStyleSet();
        return set_;
    }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return pf::Ref<VXTextLanguage>(VXTextLanguage::noneLanguage()); }

private:
    pf::Ref<VXStyleSet> set_;
};

// Contents: an empty paragraph of body text the table of contents is put
// at, so that its entries take body text, not the style of a heading.
enum class Kind { Title, Heading, Body, Contents };

struct Paragraph {
    Kind kind = Kind::Body;
    QString text;
    int level = 0;              // of a heading, 1 to 4
    // Has no effect on the last paragraph, which gets no ending character in writeTemplate.
    bool pageBreakAfter = false;
};

// The page margins, in points.
struct Margins {
    double top;
    double bottom;
    double inner;
    double outer;
    bool facingPages;
};

// An inch all round: the page writers know from the office suites.
constexpr Margins kOfficeMargins{72, 72, 72, 72, false};
// A trade paperback's facing pages: the wider margin at the binding, the
// text block 4.5 × 7.5 in.
constexpr Margins kBookMargins{54, 54, 63, 45, true};

// Filled by position in documentFor, so a new member in the middle shifts the values of all the
// documents below.
struct Document {
    pf::Size paper;
    Margins margins;
    bool rightToLeft = false;   // the binding and every paragraph
    QString header;             // empty: none
    QString footer;             // the page number stands for "#"
    std::vector<Paragraph> paragraphs;
};

// At 72 points to the inch, 6 × 72 is 432 and 9 × 72 is 648. Less kBookMargins, 432 − 63 − 45
// leaves 324 for the text's width and 648 − 54 − 54 leaves 540 for its height.
constexpr pf::Size kBookPaper{432, 648};   // 6 × 9 in

Paragraph title(const QString& text) { return {Kind::Title, text, 0, false}; }
Paragraph heading(int level, const QString& text) { return {Kind::Heading, text, level, false}; }
Paragraph body(const QString& text, bool pageBreakAfter = false) { return {Kind::Body, text, 0, pageBreakAfter}; }
Paragraph contents(bool pageBreakAfter) { return {Kind::Contents, QString(), 0, pageBreakAfter}; }

// An identifier with no branch here, "blank_document" among them, gets the blank document at the
// end. A new entry in entries() therefore needs a branch with exactly the same identifier.
Document documentFor(const QString& identifier)
{
    // The page breaks make the pages: one after the author closes the title page, one after the
    // contents closes theirs, and one after the first chapter's text sends the second to a new
    // page.
    if (identifier == QLatin1String("book"))
        return {kBookPaper, kBookMargins, false, QStringLiteral("Book Title"), QStringLiteral("#"),
                {title(QStringLiteral("Book Title")), body(QStringLiteral("Author Name"), true), contents(true),
                 heading(1, QStringLiteral("Chapter One")),
                 body(QStringLiteral("The first chapter begins here. Replace this paragraph with your own words."), true),
                 heading(1, QStringLiteral("Chapter Two")),
                 body(QStringLiteral("Each chapter starts on a page of its own; its heading numbers it and lists it in "
                                     "the contents."))}};
    if (identifier == QLatin1String("report"))
        return {VXA4PaperSize, kOfficeMargins, false, QStringLiteral("Report Title"), QStringLiteral("Page #"),
                {title(QStringLiteral("Report Title")), body(QStringLiteral("Author Name, Date")), contents(true),
                 heading(1, QStringLiteral("Summary")), body(QStringLiteral("What the report finds, in a few lines.")),
                 heading(1, QStringLiteral("Introduction")), heading(2, QStringLiteral("Background")),
                 body(QStringLiteral("Why the work was done, and what came before it.")),
                 heading(1, QStringLiteral("Findings")), body(QStringLiteral("What was found.")),
                 heading(1, QStringLiteral("Conclusion")), body(QStringLiteral("What follows from the findings."))}};
    // Body paragraphs only, so the passes for titles, headings and contents in writeTemplate find
    // nothing to do.
    if (identifier == QLatin1String("letter"))
        return {VXA4PaperSize, kOfficeMargins, false, QStringLiteral("Your Name · Street · Town"), QStringLiteral("#"),
                {body(QStringLiteral("Recipient Name")), body(QStringLiteral("Street")), body(QStringLiteral("Town")),
                 body(QStringLiteral("Date")), body(QStringLiteral("Dear Recipient,")),
                 body(QStringLiteral("Write your letter here.")), body(QStringLiteral("Yours sincerely,")),
                 body(QStringLiteral("Your Name"))}};
    if (identifier == QLatin1String("rtl_book"))
        return {kBookPaper, kBookMargins, true, QStringLiteral("שם הספר · اسم الكتاب"), QStringLiteral("#"),
                {title(QStringLiteral("שם הספר · اسم الكتاب")), body(QStringLiteral("שם המחבר · اسم المؤلف"), true),
                 contents(true),
                 heading(1, QStringLiteral("פרק ראשון")),
                 body(QStringLiteral("כאן מתחיל הפרק הראשון. כתבו את דבריכם במקום פסקה זו."), true),
                 heading(1, QStringLiteral("الفصل الثاني")),
                 body(QStringLiteral("يبدأ كل فصل في صفحة جديدة، ويظهر عنوانه في جدول المحتويات."))}};
    // The blank document: one empty paragraph and the page number below.
    return {VXA4PaperSize, kOfficeMargins, false, QString(), QStringLiteral("#"), {body(QString())}};
}

// Compares names exactly and returns the first match, or null if there is none or the array itself
// is null.
VXStyle* styleNamed(const VXStyleSetStyleArray* styles, const QString& name)
{
    for (size_t i = 0; styles && i < styles->count(); ++i)
        if (styles->styleAtIndex(i)->styleName() == name)
            return styles->styleAtIndex(i);
    return nullptr;
}

// The attributes of a paragraph of the named paragraph and character styles.
pf::Ref<pf::Dictionary> styledAttributes(const VXStyleSet* set, VXParagraphDirection* direction,
                                         const QString& paragraphStyle, const QString& characterStyle)
{
    // Starts from the set's standard attributes and replaces the two styles where their names are
    // found. A name the set lacks leaves the standard style in place and reports nothing.
    pf::Ref<pf::MutableDictionary> attributes =
        tarsinStringAttributesWithStyleSetDirectionTextLanguagePageAndSectionParagraph(
            set, direction, VXTextLanguage::noneLanguage(), false, true)
            ->mutableCopy();
    if (VXStyle* style = styleNamed(set->paragraphStylesArray(), paragraphStyle))
        attributes->setObjectForKey(pf::Ref<pf::Object>(style), xml_paragraph_style);
    if (VXStyle* style = styleNamed(set->characterStylesArray(), characterStyle))
        attributes->setObjectForKey(pf::Ref<pf::Object>(style), kCharacterStyleKey);
    return attributes;
}

// "#" in a header or footer is the page number.
pf::Ref<pf::AttributedString> hooterText(const QString& words, const pf::Ref<pf::Dictionary>& attributes)
{
    QString text = words;
    // Replaces each "#", so "Page #" becomes "Page " and the variable character. A literal "#"
    // cannot be used in a header or footer.
    text.replace(QLatin1Char('#'), QChar(VXPageNumberVariableCharacter));
    return pf::AttributedString::create(stringByAppendingEOT(text), attributes);
}

// Fills in the error; the null it returns carries no information, and writeTemplate returns false
// on its own. Code 1 stands for a heading that was not made, code 2 for a missing table of
// contents.
pf::Error* failure(pf::Ref<pf::Error>* outError, int code, const QString& reason)
{
    pf::setError(outError, pf::Error::make(QStringLiteral("ShippedTemplates"), code, reason));
    return nullptr;
}

} // namespace

void prepareProgram()
{
    VXTarsinLayoutServices::installDocumentMaking();
    // The delegate is registered by address for the whole program, so it is static and lives until
    // the program ends. Calling this again registers the same object, and any delegate set by
    // others in between is replaced.
    static TemplateEditDelegate delegate;
    VXEditGlobalDelegateManager::setDelegate(&delegate);
}

// Each entry gives its group, identifier, name, description and file name, in that order. The
// group must be one of those listed in infoXML, or the entry is left out of the catalogue; the
// identifier selects the content in documentFor.
const std::vector<Entry>& entries()
{
    static const std::vector<Entry> list = {
        {QStringLiteral("basic"), QStringLiteral("blank_document"), QStringLiteral("Blank Document"),
         QStringLiteral("An empty A4 page with the writer's styles and the page number in the footer."),
         QStringLiteral("Blank Document.tartem")},
        {QStringLiteral("books"), QStringLiteral("book"), QStringLiteral("Book"),
         QStringLiteral("A 6 × 9 in book: a title page, the contents and numbered chapters, each on a page of its own."),
         QStringLiteral("Book.tartem")},
        {QStringLiteral("books"), QStringLiteral("rtl_book"), QStringLiteral("Right-to-Left Book"),
         QStringLiteral("A 6 × 9 in book bound on the right, with a Hebrew and an Arabic chapter."),
         QStringLiteral("Right-to-Left Book.tartem")},
        {QStringLiteral("business"), QStringLiteral("report"), QStringLiteral("Report"),
         QStringLiteral("An A4 report: a title, the contents, numbered headings and the page in the footer."),
         QStringLiteral("Report.tartem")},
        {QStringLiteral("business"), QStringLiteral("letter"), QStringLiteral("Letter"),
         QStringLiteral("An A4 letter with the sender in the header."), QStringLiteral("Letter.tartem")},
    };
    return list;
}

// Writes the groups in the order given here and, within each, its entries in the order of
// entries(). Names and descriptions are escaped, so a "&" in one of them does not break the XML,
// and the bytes are UTF-8 as the header line declares.
QByteArray infoXML()
{
    const std::vector<std::pair<QString, QString>> groups = {
        {QStringLiteral("basic"), QStringLiteral("Blank")},
        {QStringLiteral("books"), QStringLiteral("Books")},
        {QStringLiteral("business"), QStringLiteral("Reports and Letters")},
    };
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<factory-templates>\n");
    for (const auto& [group, groupName] : groups) {
        xml += QStringLiteral("  <group><identifier>%1</identifier><localized-name>%2</localized-name>\n    <templates>\n")
                   .arg(group.toHtmlEscaped(), groupName.toHtmlEscaped());
        for (const Entry& entry : entries()) {
            if (entry.group != group)
                continue;
            xml += QStringLiteral("      <template><identifier>%1</identifier><localized-name>%2</localized-name>"
                                  "<localized-description>%3</localized-description><file-name>%4</file-name></template>\n")
                       .arg(entry.identifier.toHtmlEscaped(), entry.name.toHtmlEscaped(),
                            entry.description.toHtmlEscaped(), entry.fileName.toHtmlEscaped());
        }
        xml += QStringLiteral("    </templates></group>\n");
    }
    xml += QStringLiteral("</factory-templates>\n");
    return xml.toUtf8();
}

// Returns false with outError set if a heading or the contents cannot be made; the package is
// written last, so nothing has been saved at that point. Otherwise the result is that of the
// writing itself.
bool writeTemplate(const Entry& entry, const QString& path, pf::Ref<pf::Error>* outError)
{
    prepareProgram();
    const Document document = documentFor(entry.identifier);
    pf::Ref<VXStyleSet> set = VXWriterStyleSet();
    VXParagraphDirection* direction =
        document.rightToLeft ? VXParagraphDirection::rightToLeft() : VXParagraphDirection::leftToRight();

    // The paragraphs, each ended by a return or a page break; the last by the
    // end of the text.
    QString plain;
    // Offsets of the paragraphs in UTF-16 units. For the book, "Book Title" takes 0 to 9 and its
    // return 10, so the author starts at 11, the contents at 23 and the first chapter at 24. They
    // are not updated later, and the passes below are ordered so that each offset is still true
    // when it is used.
    std::vector<uint64_t> starts;
    for (size_t i = 0; i < document.paragraphs.size(); ++i) {
        starts.push_back(uint64_t(plain.size()));
        plain += document.paragraphs[i].text;
        if (i + 1 < document.paragraphs.size())
            plain += document.paragraphs[i].pageBreakAfter ? QChar(VXPageBreakCharacter) : QChar(u'\r');
    }
    pf::Ref<pf::MutableAttributedString> text =
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            plain, set.get(), direction, VXTextLanguage::noneLanguage(), true, true)
            ->mutableCopy();
    for (size_t i = 0; i < document.paragraphs.size(); ++i) {
        if (document.paragraphs[i].kind != Kind::Title)
            continue;
        // The range takes in the character that ends the paragraph, 0 to 11 for the book's title.
        // The last paragraph runs to the length of the styled text, not of the plain string.
        const uint64_t end = i + 1 < starts.size() ? starts[i + 1] : text->length();
        const pf::Range range = pf::makeRange(starts[i], end - starts[i]);
        // Only the two styles are taken from the result; the title keeps its other attributes from
        // the text. Body and contents paragraphs keep the standard style, and headings get theirs
        // from the model further down.
        pf::Ref<pf::Dictionary> titled =
            styledAttributes(set.get(), direction, writer_styles::kTitle, writer_styles::kTitle);
        text->addAttributeValueRange(xml_paragraph_style, pf::Ref<pf::Object>(titled->objectForKey(xml_paragraph_style)),
                                     range);
        text->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(titled->objectForKey(kCharacterStyleKey)),
                                     range);
    }
    // The page margins over the whole text, as the Page palette sets them.
    const pf::Range whole = pf::makeRange(0, text->length());
    const Margins& margins = document.margins;
    text->addAttributeValueRange(
        kMarginsAndOrientationOverride,
        pf::Ref<pf::Object>(VXPageMarginsAndOrientation::
                                initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
                                    margins.facingPages, false, margins.top, margins.bottom, margins.outer,
                                    margins.inner)),
        whole);
    // Headers and footers on every page type: first, odd and even.
    const std::pair<bool, QString> hooters[] = {{true, document.header}, {false, document.footer}};
    // Empty words leave the override keys unset for that side, as with the header of the blank
    // document.
    for (const auto& [header, words] : hooters) {
        if (words.isEmpty())
            continue;
        pf::Ref<pf::Dictionary> attributes =
            styledAttributes(set.get(), direction, header ? writer_styles::kHeader : writer_styles::kFooter,
                             QStringLiteral("Header and Footer"));
        for (int pageType = 0; pageType < 3; ++pageType) {
            text->addAttributeValueRange(hooterVisibilityOverrideKeyForPageTypeHeader(pageType, header),
                                         pf::Ref<pf::Object>(VXBool::yes()), whole);
            text->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(pageType, header),
                                         pf::Ref<pf::Object>(hooterText(words, attributes)), whole);
        }
    }

    // Declared before the model, so that on an early return the model is released first and does
    // not outlive the owner it points to.
    TemplateOwner owner;
    pf::Ref<VXTarsinDocumentModel> model = VXTarsinDocumentModel::initWithText(
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), set.get(), direction, VXTextLanguage::noneLanguage(), true, true)
            .get(),
        VXTarsinLayoutServices::documentServices(), set.get());
    model->setOwner(&owner);
    // Paper and binding are set before the text goes in and before the first flow, so the text is
    // laid out for the right page from the start.
    pf::Ref<VXTarsinDocumentSetup> setup = VXTarsinDocumentSetup::create();
    setup->setPaperSize(document.paper);
    setup->setBindingDirection(direction);
    model->setDocumentSetup(setup);
    model->mainTextWrapper()->setString(text.get());
    model->flowTextAndUpdateXrefs();

    // Headings as Control+1 … 4 make them, from the last, so that the
    // offsets before stay true.
    const VXAutotitleConfiguration* headings = model->autotitleConfiguration();
    // The index is tested before it is lowered, so the body sees the last paragraph down to 0 and
    // the unsigned value is never used after wrapping.
    for (size_t i = document.paragraphs.size(); i-- > 0;) {
        const Paragraph& paragraph = document.paragraphs[i];
        if (paragraph.kind != Kind::Heading)
            continue;
        const QString stream = VXHeadingStreamForLevel(headings, paragraph.level);
        const pf::Range range = model->mainTextWrapper()->getParagraphRangeAtOffset(starts[i]);
        // An empty stream means the configuration has none for this level; the model is then not
        // asked at all.
        if (stream.isEmpty()
            || !model->applyAutotitleLevelManipulationTypeStreamIdentificationOnParagraphNewSelection(
                VXAutotitleLevelInsert, stream, range, nullptr)) {
            failure(outError, 1, QStringLiteral("%1: the heading “%2” was not made").arg(entry.identifier, paragraph.text));
            return false;
        }
    }
    for (size_t i = 0; i < document.paragraphs.size(); ++i) {
        if (document.paragraphs[i].kind != Kind::Contents)
            continue;
        // Every heading comes after it: its offset is as it was.
        model->flowTextAndUpdateXrefs();
        if (!model->insertTOCAtLocation(VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                                            VXDocumentPart::mainColumnPart(), pf::makeRange(starts[i], 0))
                                            .get())) {
            failure(outError, 2, QStringLiteral("%1: no table of contents was made").arg(entry.identifier));
            return false;
        }
    }
    // The contents take up room and push the text after them along, so pages and cross-references
    // are brought up to date once more before saving.
    model->flowTextAndUpdateXrefs();
    pf::Ref<pf::MutableDictionary> saved = model->documentDictionaryClearTemplateInfo(nullptr, false);
    // The dictionary has been taken, so the model no longer needs its owner, which is about to go
    // out of scope.
    model->setOwner(nullptr);
    return VXWriteDocumentPackageToPath(saved.get(), path, false, outError);
}

} // namespace shipped_templates
