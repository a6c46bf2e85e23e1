// What lines set from real text hold, as the line provider builds them from
// the model: inline elements become the containers that draw them, the
// line's flags say what it holds, so that what reads the flags after layout
// (PDF links, the pass after a flow) finds them, and the lines carry their
// characters into a PDF, where poppler reads the logical text back.

#include "layout/wrap/VXPlannedWrappableInlineGraphicObject.h"
#include "layout/lines/VXLineFlags.h"
#include "layout/testing/ProviderTestSupport.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/tables/VXTableFormula.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "strikes/lines/VXAutotitleStrikeContainer.h"
#include "strikes/lines/VXCitationStrikeContainer.h"
#include "strikes/inline/VXLiveLocatorStrikeContainer.h"
#include "strikes/inline/VXTableFormulaStrikeContainer.h"
#include "strikes/links/VXHyperlinkStrikeContainer.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "strikes/lines/VXStoryPointStrikeContainer.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/GraphicsContext.h"
#include "pf/MutableAttributedString.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace {

// Wide enough that the short paragraphs of the tests below fit on one line. Several of them assert
// a single line and then look only at lines[0], so a narrower column would fail them.
constexpr double ContentColumn = 400;

// The start-up runs once for the whole suite, before its first test, so every test here shares
// whatever state it sets up.
class ProviderLineContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
};

using ElementRun = std::function<pf::Ref<pf::AttributedString>(const pf::Dictionary* attributes)>;

// "before ", the element's run, " after" and a paragraph break.
pf::Ref<pf::AttributedString> paragraphAround(const ElementRun& element, const linetest::ParagraphSpec& spec = {})
{
    // The same dictionary goes to the text around the element and to the element's own run. The
    // element gets a bare pointer, which this reference keeps valid during the call.
    const pf::Ref<pf::Dictionary> attributes = linetest::paragraphAttributes(spec);
    // These seven characters put the element at index 7 of the paragraph, and the wrapping test
    // below checks that offset. Changing the words here means changing it there.
    auto text = pf::MutableAttributedString::create(QStringLiteral("before "), attributes);
    text->appendAttributedString(element(attributes.get()).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral(" after\r"), attributes).get());
    return text;
}

// Runs a provider over the text and returns all the lines it sets. The text is borrowed, so the
// caller has to keep it alive at least until this returns.
providertest::Lines linesOf(const pf::AttributedString* text, bool expandStoryPoints = false)
{
    VXLineProviderParameters parameters;
    parameters.text = text;
    parameters.expandStoryPointsInline = expandStoryPoints;
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    provider->lineProviderStart();
    // Set before the flow, which is handed nothing but the provider and so can learn the width
    // only from it.
    provider->setColumnWidth(ContentColumn);
    return providertest::flow(provider.get());
}

// The glypher of the line's one run that is not drawn by a font.
template <class Container>
Container* containerOf(const VXLineStrike* line)
{
    // Two casts filter the runs: a strike that is not a VXCGStrike is passed over, and so is a run
    // whose glypher is null or of another class. The first match wins. The pointer returned is not
    // owned by the caller, so the line has to outlive its use.
    for (const pf::Ref<VXStrike>& word : line->strikes())
        if (auto* run = dynamic_cast<const VXCGStrike*>(word.get()))
            if (auto* container = dynamic_cast<Container*>(run->glypher()))
                return container;
    return nullptr;
}

// The display text is fixed, so the tests that use this can differ only in the address.
pf::Ref<VXHyperlink> linkTo(const QString& url)
{
    return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("a link")).get(), url, true, 0);
}

pf::Ref<VXStoryPoint> storyPointNamed(const QString& name)
{
    VXStoryPoint::Values values;
    values.name = name;
    return VXStoryPoint::initWithValuesRuntimeIdentification(values, 0);
}

struct ContentCase {
    const char* name;
    ElementRun element;
    // Matters only to the two story point cases, which build the same element and differ in this
    // alone.
    bool expandStoryPoints;
    uint32_t flags;   // of the content flags, exactly these
    // Hides the container's class behind one signature, so that cases with different container
    // types can stand in one table.
    std::function<bool(const VXLineStrike*)> holdsContainer;
};

// The container type has to be named by the caller, since no argument lets it be deduced.
template <class Container>
std::function<bool(const VXLineStrike*)> holds()
{
    return [](const VXLineStrike* line) { return containerOf<Container>(line) != nullptr; };
}

TEST_F(ProviderLineContent, ALineHoldsTheContainerOfEachInlineElementAndItsFlags)
{
    // The mask limits the comparison to flags about content; others a line may carry are ignored.
    // VXLineFlagCrossReferenceItems and VXLineFlagIndexMark are in it although no case expects
    // them, so a line that sets either one fails.
    constexpr uint32_t contentFlags = VXLineFlagCrossReferenceItems | VXLineFlagInlineTextContainer
                                      | VXLineFlagHyperlink | VXLineFlagIndexMark | 0x80000 | VXLineFlagAutotitle
                                      | VXLineFlagCollapsedStoryPoint;
    // Each lambda makes its element, takes the model string and lets go of its own reference, so
    // the string has to bring along whatever the container needs later. A live locator expects the
    // same flag as a hyperlink, and a table formula expects none of the masked ones.
    const std::vector<ContentCase> cases = {
        {"a hyperlink", [](const pf::Dictionary* a) { return linkTo("https://example.org/")->modelString(a); }, false,
         VXLineFlagHyperlink, holds<VXHyperlinkStrikeContainer>()},
        {"a live locator",
         [](const pf::Dictionary* a) { return VXLiveLocator::initWithDisplayTextTargetIdentifier("12", "")->modelString(a); },
         false, VXLineFlagHyperlink, holds<VXLiveLocatorStrikeContainer>()},
        {"a citation",
         [](const pf::Dictionary* a) {
             return VXExternalCitation::initWithTempCitation(pf::AttributedString::create(QStringLiteral("[Author 2020]")).get())
                 ->modelString(a);
         },
         false, VXLineFlagInlineTextContainer, holds<VXCitationStrikeContainer>()},
        {"an autotitle without a map still draws as one",
         [](const pf::Dictionary* a) {
             VXAutotitle::Values values;
             values.streamIdentification = QStringLiteral("chapter");
             values.attributedTitle = pf::AttributedString::create(QStringLiteral("Title\u0003"));
             values.modelStringLength = 8;
             return VXAutotitle::initWithValues(std::move(values))->modelString(a);
         },
         false, VXLineFlagAutotitle, holds<VXAutotitleStrikeContainer>()},
        {"a collapsed story point", [](const pf::Dictionary* a) { return storyPointNamed("Arrival")->modelString(a); },
         false, 0x80000 | VXLineFlagCollapsedStoryPoint, holds<VXStoryPointStrikeContainer>()},
        {"an expanded story point", [](const pf::Dictionary* a) { return storyPointNamed("Arrival")->modelString(a); },
         true, 0x80000, holds<VXStoryPointStrikeContainer>()},
        {"a table formula",
         [](const pf::Dictionary* a) { return VXTableFormula::initWithCodeValue("=1+1", 2)->modelString(a); }, false, 0,
         holds<VXTableFormulaStrikeContainer>()},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const pf::Ref<pf::AttributedString> text = paragraphAround(c.element);
        const providertest::Lines lines = linesOf(text.get(), c.expandStoryPoints);
        ASSERT_FALSE(lines.empty());
        // The paragraph break counts too, so a character that is dropped or set twice shows up
        // here.
        EXPECT_EQ(providertest::charactersOfLines(lines), text->length());
        // Flags and containers are gathered over all lines, because this test does not require the
        // paragraph to fit on one.
        uint32_t flags = 0;
        bool held = false;
        for (const auto& line : lines) {
            flags |= line->layoutLineFlags();
            held = held || c.holdsContainer(line.get());
        }
        EXPECT_TRUE(held) << "the element draws through its container";
        // An exact match after masking: a missing flag fails, and so does an extra one. The
        // expanded story point, for example, must show 0x80000 without
        // VXLineFlagCollapsedStoryPoint. The message prints the unmasked flags in hex.
        EXPECT_EQ(flags & contentFlags, c.flags) << std::hex << flags;
    }
}

// The web links of a PDF, as qpdf's JSON names them.
QString uriOfOnlyLink(const QString& path)
{
    // If qpdf cannot be started or gives no output, nothing matches and the result is "0 links",
    // which makes the caller's comparison fail with a readable text.
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--json"), path});
    qpdf.waitForFinished(30000);
    const QString json = QString::fromUtf8(qpdf.readAllStandardOutput());
    // The group captures what follows the "u:" that qpdf puts before a text string, up to the
    // closing quote. An empty address does not match and is not counted.
    static const QRegularExpression uri(QStringLiteral("\"/URI\":\\s*\"u:([^\"]+)\""));
    QStringList found;
    for (auto it = uri.globalMatch(json); it.hasNext();)
        found << it.next().captured(1);
    // Two links are as wrong as none, so anything but one match returns the count in place of an
    // address.
    return found.size() == 1 ? found.front() : QStringLiteral("%1 links").arg(found.size());
}

TEST_F(ProviderLineContent, AHyperlinkSetFromTheTextIsALinkOfThePDF)
{
    const pf::Ref<pf::AttributedString> text =
        paragraphAround([](const pf::Dictionary* a) { return linkTo("https://example.org/linked")->modelString(a); });
    const providertest::Lines lines = linesOf(text.get());
    ASSERT_EQ(lines.size(), 1u);
    // The folder is deleted with its contents when this goes out of scope, so qpdf has to read the
    // file before the test ends.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("line.pdf"));
    auto pdf = pf::GraphicsContext::createPDF(path, 500, 100);
    // The line is laid out and moved to its place on the page before it is drawn.
    lines[0]->layout();
    lines[0]->translateTo(20, 40);
    lines[0]->drawStrike(pdf.get(), {{0, 0}, {500, 100}}, VXRenderOptionStrikeMarkup, nullptr);
    // Drawing and links are separate calls on the same context. Both come before finish(), after
    // which qpdf reads the file.
    lines[0]->setupPDFAnchorsAndLinks(pdf.get(), {0, 0}, nullptr);
    ASSERT_TRUE(pdf->finish());
    EXPECT_EQ(uriOfOnlyLink(path), QStringLiteral("https://example.org/linked"));
}

bool isRightToLeftLetter(QChar c)
{
    // DirR covers Hebrew letters and DirAL Arabic ones. Digits, punctuation and vowel points are
    // not letters, so they give false.
    return c.isLetter() && (c.direction() == QChar::DirR || c.direction() == QChar::DirAL);
}

// What pdftotext does on its own, taken out of both texts: it wraps runs of
// either direction in embedding marks, measures the gap between words of
// different directions from their left ends (so it may drop or move the
// space between them), and places marks by their glyphs, so that a mark
// may come before its letter and a word may be cut where a mark stands
// out. The letters, digits, spaces and punctuation are compared in order
// (in pointed text without the spaces), the marks as a set.
struct ComparableText {
    QString base;
    // Sorted, so the order is lost but repeated marks still count: a point missing from the PDF
    // makes the texts differ.
    QString marks;
    bool operator==(const ComparableText&) const = default;
};

ComparableText comparable(QString text)
{
    // These five are the embedding and override marks of both directions and the mark that ends
    // them.
    for (char16_t mark : {u'\u202A', u'\u202B', u'\u202C', u'\u202D', u'\u202E'})
        text.remove(QChar(mark));
    // Trims the ends and turns each run of white space into one space, so the line and page breaks
    // in pdftotext's output do not count.
    text = text.simplified();
    // Going backwards keeps the indices still to come valid after a removal, and the bounds keep
    // both neighbours inside the text. The signed index lets a text of fewer than three characters
    // skip the loop. In "One שלום, two" the space after "One" goes, while the one after the comma
    // stays, because a comma is not a letter.
    for (qsizetype i = text.size() - 2; i > 0; --i)
        if (text[i] == u' ' && text[i - 1].isLetter() && text[i + 1].isLetter()
            && isRightToLeftLetter(text[i - 1]) != isRightToLeftLetter(text[i + 1]))
            text.remove(i, 1);
    ComparableText c;
    for (QChar ch : text)
        (ch.category() == QChar::Mark_NonSpacing ? c.marks : c.base) += ch;
    std::sort(c.marks.begin(), c.marks.end());
    // Decided for each text by itself. If the PDF lost all its marks, its spaces stay, but the
    // comparison fails on the marks anyway.
    if (!c.marks.isEmpty())
        c.base.remove(u' ');
    return c;
}

// GoogleTest finds this by the type's namespace and uses it to show both parts when a comparison
// fails.
void PrintTo(const ComparableText& text, std::ostream* out)
{
    *out << '"' << text.base.toStdString() << "\" marks \"" << text.marks.toStdString() << '"';
}

// Lays out, moves and draws the given lines themselves, not copies, so they keep their page
// positions afterwards.
QString pdftotextOfLines(const providertest::Lines& lines)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lines.pdf"));
    // One step of 60 for each line and one to spare: a single line gets a page 120 high and stands
    // at 40, two get 180 and stand at 40 and 100.
    auto pdf = pf::GraphicsContext::createPDF(path, 500, 60.0 * double(lines.size() + 1));
    double y = 40;
    for (const auto& line : lines) {
        line->layout();
        line->translateTo(20, y);
        line->drawStrike(pdf.get(), {{0, 0}, {500, y + 60}}, VXRenderOptionStrikeMarkup, nullptr);
        y += 60;
    }
    // The file has to be complete before pdftotext opens it. A failure comes back as a text that
    // matches none of the expected ones.
    if (!pdf->finish())
        return QStringLiteral("no PDF");
    QProcess pdftotext;
    // The "-" sends the text to standard output, where it is read as UTF-8. If the tool does not
    // run, the result is empty and the comparison fails.
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

struct TextCase {
    const char* name;
    const char* text;
    // The direction of the paragraph, not of its letters: the two mixed cases hold words of both
    // directions and differ in this.
    bool rtl;
};

TEST_F(ProviderLineContent, LinesOfEachScriptGiveTheirLogicalTextBackFromAPDF)
{
    const TextCase cases[] = {
        {"Latin with ligatures", "The official flow of affairs.", false},
        {"Hebrew", "שלום עולם זהו משפט בעברית", true},
        {"pointed Hebrew", "בְּרֵאשִׁית בָּרָא", true},
        {"Arabic", "مرحبا بالعالم هذه جملة عربية", true},
        {"Hebrew and Arabic words in a left-to-right line", "One שלום, two مرحبا, three.", false},
        {"Latin words in a right-to-left line", "כתוב Tarsin בשורה אחת", true},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        linetest::ParagraphSpec spec;
        spec.rtl = c.rtl;
        const QString text = QString::fromUtf8(c.text);
        // The break ends the paragraph for the provider. The expected text below goes without it,
        // as white space at the end would be trimmed anyway.
        auto attributed = pf::AttributedString::create(text + QChar(u'\r'), linetest::paragraphAttributes(spec));
        const providertest::Lines lines = linesOf(attributed.get());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(comparable(pdftotextOfLines(lines)), comparable(text));
    }
}

TEST_F(ProviderLineContent, TheTextOfAnInlineElementReachesThePDF)
{
    const pf::Ref<pf::AttributedString> text = paragraphAround([](const pf::Dictionary* a) {
        return VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
                   pf::AttributedString::create(QStringLiteral("مرحبا official")).get(), QStringLiteral("https://example.org/"), true, 0)
            ->modelString(a);
    });
    const providertest::Lines lines = linesOf(text.get());
    ASSERT_EQ(lines.size(), 1u);
    // Both sides go through comparable(), so the spaces on either side of the Arabic word drop out
    // and the text compared is "beforeمرحباofficial after".
    EXPECT_EQ(comparable(pdftotextOfLines(lines)), comparable(QString::fromUtf8("before مرحبا official after")));
}

// Text wraps around an image or a text box standing in it: the line that
// holds one plans it at its place in the line, for the engine to set the
// lines beside it.
TEST_F(ProviderLineContent, AnObjectTextWrapsAroundIsPlannedAtItsPlaceInItsLine)
{
    // The registration is not tied to a provider or a line, so it is made before any line is set
    // and taken back at the end of the test.
    VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    // Both cases are built from these values with a wrap type set. It is cleared further down for
    // the image that does not wrap.
    VXGraphicObject::Values frame;
    frame.frameSize = {40, 30};
    frame.wrapAroundType = pf::Ref<VXWrapAroundType>(VXWrapAroundType::wrapAroundTypeWithValue(1));
    const struct {
        const char* name;
        // The table keeps the object alive through the loop, so the planned object can be checked
        // below for holding this very instance and not an equal one.
        pf::Ref<VXGraphicObject> object;
        const char* plannedClass;
    } cases[] = {
        {"an image", VXInlineImage::initWithImageValuesFrameValuesRuntimeID({}, frame, 0), "VXPlannedWrappableInlineImage"},
        {"a text box",
         VXTextBox::initWithTextPaddingFrameValuesRuntimeID(pf::AttributedString::create(QStringLiteral("boxed\u0003")).get(),
                                                            2, frame, 0),
         "VXPlannedWrappableInlineTextBox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pf::Ref<pf::AttributedString> text =
            paragraphAround([&](const pf::Dictionary* a) { return c.object->modelString(a); });
        const providertest::Lines lines = linesOf(text.get());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0]->layoutLineFlags() & VXLineFlagWrappableInlines);
        pf::Array* planned = lines[0]->layoutLineWrappableInlines();
        // Stops here because the array is used next; a line that plans nothing returns null, as
        // the end of this test expects.
        ASSERT_TRUE(planned);
        ASSERT_EQ(planned->count(), 1u);
        auto* object = dynamic_cast<VXPlannedWrappableInlineGraphicObject*>(planned->objectAtIndex(0));
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->className(), c.plannedClass);
        EXPECT_EQ(object->graphicObject(), c.object.get());
        EXPECT_EQ(object->offsetInLine(), 7u) << "after \"before \"";
    }
    // Without wrapping the object is a glyph of the line like any other.
    frame.wrapAroundType = nullptr;
    auto inline_ = VXInlineImage::initWithImageValuesFrameValuesRuntimeID({}, frame, 0);
    // The paragraph is a temporary that lives until this statement ends, which covers the whole
    // flow in linesOf.
    const providertest::Lines lines =
        linesOf(paragraphAround([&](const pf::Dictionary* a) { return inline_->modelString(a); }).get());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0]->layoutLineWrappableInlines());
    VXInlineGlypherMaker::registerMaker(nullptr);
}

} // namespace
