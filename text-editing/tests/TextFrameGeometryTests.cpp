// Where the editor puts carets and finds characters on the sample's pages,
// checked against the same pages drawn by the preview program and read
// back by pdftotext: for every word of the main text, the hit test at the
// word's centre lands in the word, and the carets at its two ends stand on
// the edges pdftotext gives it, within half a point, in both directions.

#include "text-editing/tests/EditingTestSupport.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/accessors/VXTextFrameHitTesting.h"

#include "document/package/VXDocumentPackage.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/notes/VXNote.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "text/editing/VXString.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "unicode/database/VXUDB.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace editingtest;

// Right-to-left words come from pdftotext in drawing order: compare their
// letters in any order.
QString sortedLetters(QString word)
{
    std::sort(word.begin(), word.end());
    return word;
}

bool isRightToLeftText(const QString& word)
{
    for (QChar c : word)
        if ((c.unicode() >= 0x0590 && c.unicode() <= 0x08FF) || (c.unicode() >= 0xFB1D && c.unicode() <= 0xFEFC))
            return true;
    return false;
}

bool separatesWords(QChar c)
{
    return c.isSpace() || c.unicode() == 0x0003 || (c.unicode() >= 0xF400 && c.unicode() <= 0xF8FF) ||
           c.unicode() == 0x2028;
}

// The run of characters around the offset that pdftotext would call one word.
pf::Range tokenAround(const QString& text, uint64_t offset)
{
    uint64_t start = offset, end = offset;
    while (start > 0 && !separatesWords(text[qsizetype(start - 1)]))
        --start;
    while (end < uint64_t(text.size()) && !separatesWords(text[qsizetype(end)]))
        ++end;
    return pf::makeRange(start, end - start);
}

// pdftotext sets punctuation drawn in another font apart from right-to-left
// letters: the token without the punctuation at its ends.
pf::Range withoutEndPunctuation(const QString& text, pf::Range token)
{
    uint64_t start = token.location, end = token.location + token.length;
    while (start < end && text[qsizetype(start)].isPunct())
        ++start;
    while (end > start && text[qsizetype(end - 1)].isPunct())
        --end;
    return pf::makeRange(start, end - start);
}

QString strippedOfEndPunctuation(const QString& word)
{
    const pf::Range r = withoutEndPunctuation(word, pf::makeRange(0, uint64_t(word.size())));
    return word.mid(qsizetype(r.location), qsizetype(r.length));
}

// The caret's x in the page: the middle of the rectangle the accessor
// gives (a caret is widened to 2 points about its place).
double caretX(VXTextFrameAccessorProviderImp* provider, uint64_t offset, bool leadingEdge, double viewToPageX)
{
    const uint64_t at = offset > 0 && !leadingEdge ? offset - 1 : offset;
    pf::Ref<VXTextFrameAccessorImp> accessor = provider->textFrameAccessorAtOffset(at);
    if (!accessor)
        return -1000;
    const pf::Rect rect = accessor->transRectToView(
        accessor->unionRectForEdgedRange(VXEdgedRangeMake(offset, 0, leadingEdge)), accessor->view());
    return pf::midX(rect) - viewToPageX;
}

struct CheckedPart {
    pf::Ref<VXDocumentTextRange> location;   // the part, or one cell of a table in it
    QString text;
    CheckedPart(const pf::Ref<VXDocumentPart>& part, QString t)
        : location(VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(0, 0))),
          text(std::move(t))
    {
    }
    CheckedPart(pf::Ref<VXDocumentTextRange> l, QString t) : location(std::move(l)), text(std::move(t)) {}
};

// Every word pdftotext finds inside the part's frames on each page: its
// centre hits it, its carets stand on its edges. The words checked go into
// the set.
void checkWordsOfPart(OpenedDocument& doc, const CheckedPart& part, const QString& pdf, std::set<QString>* checked)
{
    SCOPED_TRACE(part.location->description().toStdString());
    pf::Ref<VXTextFrameAccessorProviderImp> provider =
        VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(doc.documentView.get(),
                                                                                  doc.model.get(), part.location.get());
    ASSERT_TRUE(provider);
    VXEditorView* view = doc.documentView->view();
    pf::Ref<pf::Array> all = provider->allTextFrameAccessors();
    ASSERT_GT(all->count(), 0u);
    const uint64_t pageCount = doc.model->plannedPages()->count();
    for (uint64_t p = 0; p < pageCount; ++p) {
        VXDocumentPage* pageView = doc.documentView->documentPageForIndex(p);
        ASSERT_TRUE(pageView);
        auto frames = pf::MutableArray::create();
        for (const pf::Ref<pf::Object>& object : *all)
            if (static_cast<VXTextFrameAccessorImp*>(object.get())->enclosingRenderedPage() ==
                pageView->documentPageRendering())
                frames->addObject(object);
        if (frames->count() == 0)
            continue;
        const double height = pageView->documentPageRendering()->textPageBounds().size.height;
        const VXAffineTransform toView = pageView->documentPageRenderingTransform();
        for (const PdfWord& word : pdfWordsOfPage(pdf, int(p + 1))) {
            // From pdftotext's page (y down from the top) into the view.
            const pf::Point centre{(word.xMin + word.xMax) / 2 + toView.tx,
                                   height - (word.yMin + word.yMax) / 2 + toView.ty};
            VXTextFrameAccessor* hitFrame = VXTextFrameAccessorHitByPointInTextFramesWithParentView(frames.get(), view, centre);
            ASSERT_TRUE(hitFrame);
            if (!pf::rectContainsPoint(hitFrame->transRectToView(pf::Rect{pf::ZeroPoint, hitFrame->textFrameSize()}, view),
                                       centre))
                continue;   // the word stands outside this part's frames
            const VXCharacterEdge hit = VXHitTestPointInTextFramesWithParentView(frames.get(), view, centre);
            if (hit.offset == pf::NotFound || hit.offset >= uint64_t(part.text.size()))
                continue;
            pf::Range token = tokenAround(part.text, VXCharacterEdgeGetRealOffset(hit));
            QString shown = part.text.mid(qsizetype(token.location), qsizetype(token.length));
            const bool rtl = isRightToLeftText(shown);
            if (rtl) {
                token = withoutEndPunctuation(part.text, token);
                shown = part.text.mid(qsizetype(token.location), qsizetype(token.length));
            }
            if (token.length == 0 || (rtl ? sortedLetters(shown) != sortedLetters(word.text) : shown != word.text))
                continue;   // a contents line or a note symbol: other text than the part's at that point
            EXPECT_TRUE(VXCharacterEdgeGetRealOffset(hit) >= token.location &&
                        VXCharacterEdgeGetRealOffset(hit) < token.location + token.length)
                << shown.toStdString();
            const double startX = caretX(provider.get(), token.location, true, toView.tx);
            const double endX = caretX(provider.get(), token.location + token.length, false, toView.tx);
            EXPECT_NEAR(startX, rtl ? word.xMax : word.xMin, 0.5) << shown.toStdString() << " on page " << p + 1;
            EXPECT_NEAR(endX, rtl ? word.xMin : word.xMax, 0.5) << shown.toStdString() << " on page " << p + 1;
            // The caret the editor measures spans the word's line.
            const pf::Rect caret =
                provider->boundsForEdgedRangeInView(VXEdgedRangeMake(token.location, 0, true), view);
            const double top = height - (caret.origin.y + caret.size.height - toView.ty);
            const double bottom = height - (caret.origin.y - toView.ty);
            EXPECT_LT(top, (word.yMin + word.yMax) / 2) << shown.toStdString();
            EXPECT_GT(bottom, (word.yMin + word.yMax) / 2) << shown.toStdString();
            checked->insert(shown);
        }
    }
}

void expectWordsChecked(const std::set<QString>& checked, const QString& sentence)
{
    for (const QString& word : sentence.split(QLatin1Char(' ')))
        EXPECT_TRUE(checked.count(isRightToLeftText(word) ? strippedOfEndPunctuation(word) : word))
            << "not checked: " << word.toStdString();
}

TEST(TextFrameGeometry, CaretsAndHitsOfTheSampleLieWherePdftotextFindsItsWords)
{
    OpenedDocument doc = openAndFlow(committedSamplePath());
    ASSERT_TRUE(doc.model);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sample.pdf"));
    ASSERT_TRUE(drawWithPreviewProgram(committedSamplePath(), pdf));
    ASSERT_GE(doc.model->plannedPages()->count(), 3u);

    const pf::AttributedString* main = doc.model->mainTextString();
    std::set<QString> mainWords;
    checkWordsOfPart(doc, {VXDocumentPart::mainColumnPart(), main->string()}, pdf, &mainWords);
    for (const QString& sentence : {sample::kEnglishSentence, sample::kHebrewSentence, sample::kArabicSentence})
        expectWordsChecked(mainWords, sentence);

    // Each footnote, in its own offsets, in the note frame at its page's foot.
    std::set<QString> noteWords;
    int notes = 0;
    for (qsizetype at = main->string().indexOf(QChar(VXNoteCharacter)); at >= 0;
         at = main->string().indexOf(QChar(VXNoteCharacter), at + 1)) {
        auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, uint64_t(at), nullptr));
        ASSERT_TRUE(note);
        ++notes;
        checkWordsOfPart(doc,
                         {VXDocumentPart::documentPartWithNotePointer(
                              VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(uint64_t(at)))),
                          note->text()->string()},
                         pdf, &noteWords);
    }
    EXPECT_EQ(notes, 3);
    for (const char* sentence : {"A footnote in English.", "הערת שוליים בעברית.", "حاشية باللغة العربية."})
        expectWordsChecked(noteWords, QString::fromUtf8(sentence));
}

// The running head and foot every page of the sample gets for the test,
// in the attributes of the sample's English text.
void addRunningHeadAndFoot(VXTarsinDocumentModel* model, const QString& head, const QString& foot)
{
    pf::MutableAttributedString* main = model->textWrapper()->attributedString();
    pf::Dictionary* around = main->attributesAtIndex(uint64_t(main->string().indexOf(sample::kEnglishSentence)), nullptr);
    auto attributes = pf::MutableDictionary::create();
    for (const QString& key : {kCharacterStyleKey, xml_paragraph_style, xml_direction, kTextLanguageKey,
                               kCharacterStyleVariationKey})
        if (pf::Object* value = around->objectForKey(key))
            attributes->setObjectForKey(pf::Ref<pf::Object>(value), key);
    const pf::Range all = pf::makeRange(0, main->length());
    for (bool header : {true, false}) {
        const QString words = (header ? head : foot) + QChar(0x0003);
        main->addAttributeValueRange(hooterTextOverrideKeyForPageTypeHeader(1, header),
                                     pf::AttributedString::create(words, pf::Ref<pf::Dictionary>(attributes)), all);
        main->addAttributeValueRange(hooterVisibilityOverrideKeyForPageTypeHeader(1, header),
                                     pf::Ref<pf::Object>(VXBool::yes()), all);
    }
}

TEST(TextFrameGeometry, HitsInHeadersFootersAndTableCellsLandWherePdftotextFindsTheirWords)
{
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("hooters.tarsin"));
    {
        OpenedDocument sample = openAndFlow(committedSamplePath());
        ASSERT_TRUE(sample.model);
        addRunningHeadAndFoot(sample.model.get(), QStringLiteral("Running headline Tarsin"),
                              QStringLiteral("Footline of pages"));
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(VXWriteDocumentPackageToPath(
            sample.model->documentDictionaryClearTemplateInfo(nullptr, false).get(), package, false, &error));
    }
    OpenedDocument doc = openAndFlow(package);
    ASSERT_TRUE(doc.model);
    const QString pdf = dir.filePath(QStringLiteral("hooters.pdf"));
    ASSERT_TRUE(drawWithPreviewProgram(package, pdf));

    // The head and foot of every page, each page's own part.
    const uint64_t pages = doc.model->plannedPages()->count();
    ASSERT_GE(pages, 3u);
    for (uint64_t p = 0; p < pages; ++p) {
        std::set<QString> headWords, footWords;
        checkWordsOfPart(doc, {VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(p, 1, 0),
                               QStringLiteral("Running headline Tarsin\u0003")},
                         pdf, &headWords);
        checkWordsOfPart(doc, {VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(p, 1, 0),
                               QStringLiteral("Footline of pages\u0003")},
                         pdf, &footWords);
        SCOPED_TRACE(p);
        expectWordsChecked(headWords, QStringLiteral("Running headline Tarsin"));
        expectWordsChecked(footWords, QStringLiteral("Footline of pages"));
    }

    // Every cell of the sample's table, in the cell's own offsets.
    const pf::AttributedString* main = doc.model->mainTextString();
    std::set<QString> cellWords;
    QStringList cellTexts;
    for (qsizetype at = main->string().indexOf(QChar(0xF401)); at >= 0;
         at = main->string().indexOf(QChar(0xF401), at + 1)) {
        auto* group = pf::as<VXNewTableRowGroup>(main->attributeAtIndex(kInlineTableRowGroupKey, uint64_t(at), nullptr));
        ASSERT_TRUE(group);
        for (uint64_t c = 0; c < group->cells()->count(); ++c) {
            auto* cell = pf::as<VXNewTableCell>(group->cells()->objectAtIndex(c));
            const QString text = cell->contents()->string();
            cellTexts << text.chopped(1);
            checkWordsOfPart(doc,
                             {VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
                                  VXDocumentPart::mainColumnPart(), VXTextLocationMakeTableCell(uint64_t(at), c, 0)),
                              text},
                             pdf, &cellWords);
        }
    }
    ASSERT_GE(cellTexts.size(), 2);
    for (const QString& text : cellTexts)
        expectWordsChecked(cellWords, text);
}

} // namespace
