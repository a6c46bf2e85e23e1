// What lines set from real text hold, as the line provider builds them from
// the model: inline elements become the containers that draw them, and the
// line's flags say what it holds, so that what reads the flags after layout
// (PDF links, the pass after a flow) finds them.

#include "layout/lines/VXLineFlags.h"
#include "layout/testing/ProviderTestSupport.h"

#include "model/attributes/enums/VXCharacterEnums.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/structures/autotitles/VXAutotitle.h"
#include "model/structures/citations/VXExternalCitation.h"
#include "model/structures/objects/VXHyperlink.h"
#include "model/structures/objects/VXInlineDate.h"
#include "model/structures/story/VXStoryPoint.h"
#include "model/structures/tables/VXTableFormula.h"
#include "rendering/strikes/containers/VXAutotitleStrikeContainer.h"
#include "rendering/strikes/containers/VXCitationStrikeContainer.h"
#include "rendering/strikes/inline/VXLiveLocatorStrikeContainer.h"
#include "rendering/strikes/inline/VXTableFormulaStrikeContainer.h"
#include "rendering/strikes/links/VXHyperlinkStrikeContainer.h"
#include "rendering/strikes/links/VXStoryPointStrikeContainer.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/GraphicsContext.h"
#include "pf/MutableAttributedString.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr double ContentColumn = 400;

class ProviderLineContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
};

using ElementRun = std::function<pf::Ref<pf::AttributedString>(const pf::Dictionary* attributes)>;

// "before ", the element's run, " after" and a paragraph break.
pf::Ref<pf::AttributedString> paragraphAround(const ElementRun& element, const linetest::ParagraphSpec& spec = {})
{
    const pf::Ref<pf::Dictionary> attributes = linetest::paragraphAttributes(spec);
    auto text = pf::MutableAttributedString::create(QStringLiteral("before "), attributes);
    text->appendAttributedString(element(attributes.get()).get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral(" after\r"), attributes).get());
    return text;
}

providertest::Lines linesOf(const pf::AttributedString* text, bool expandStoryPoints = false)
{
    VXLineProviderParameters parameters;
    parameters.text = text;
    parameters.expandStoryPointsInline = expandStoryPoints;
    auto provider = VXLineProviderImp::initWithParameters(parameters);
    provider->lineProviderStart();
    provider->setColumnWidth(ContentColumn);
    return providertest::flow(provider.get());
}

// The glypher of the line's one run that is not drawn by a font.
template <class Container>
Container* containerOf(const VXLineStrike* line)
{
    for (const pf::Ref<VXStrike>& word : line->strikes())
        if (auto* run = dynamic_cast<const VXCGStrike*>(word.get()))
            if (auto* container = dynamic_cast<Container*>(run->glypher()))
                return container;
    return nullptr;
}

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
    bool expandStoryPoints;
    uint32_t flags;   // of the content flags, exactly these
    std::function<bool(const VXLineStrike*)> holdsContainer;
};

template <class Container>
std::function<bool(const VXLineStrike*)> holds()
{
    return [](const VXLineStrike* line) { return containerOf<Container>(line) != nullptr; };
}

TEST_F(ProviderLineContent, ALineHoldsTheContainerOfEachInlineElementAndItsFlags)
{
    constexpr uint32_t contentFlags = VXLineFlagCrossReferenceItems | VXLineFlagInlineTextContainer
                                      | VXLineFlagHyperlink | VXLineFlagIndexMark | 0x80000 | VXLineFlagAutotitle
                                      | VXLineFlagCollapsedStoryPoint;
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
        EXPECT_EQ(providertest::charactersOfLines(lines), text->length());
        uint32_t flags = 0;
        bool held = false;
        for (const auto& line : lines) {
            flags |= line->layoutLineFlags();
            held = held || c.holdsContainer(line.get());
        }
        EXPECT_TRUE(held) << "the element draws through its container";
        EXPECT_EQ(flags & contentFlags, c.flags) << std::hex << flags;
    }
}

// The web links of a PDF, as qpdf's JSON names them.
QString uriOfOnlyLink(const QString& path)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--json"), path});
    qpdf.waitForFinished(30000);
    const QString json = QString::fromUtf8(qpdf.readAllStandardOutput());
    static const QRegularExpression uri(QStringLiteral("\"/URI\":\\s*\"u:([^\"]+)\""));
    QStringList found;
    for (auto it = uri.globalMatch(json); it.hasNext();)
        found << it.next().captured(1);
    return found.size() == 1 ? found.front() : QStringLiteral("%1 links").arg(found.size());
}

TEST_F(ProviderLineContent, AHyperlinkSetFromTheTextIsALinkOfThePDF)
{
    const pf::Ref<pf::AttributedString> text =
        paragraphAround([](const pf::Dictionary* a) { return linkTo("https://example.org/linked")->modelString(a); });
    const providertest::Lines lines = linesOf(text.get());
    ASSERT_EQ(lines.size(), 1u);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("line.pdf"));
    auto pdf = pf::GraphicsContext::createPDF(path, 500, 100);
    lines[0]->layout();
    lines[0]->translateTo(20, 40);
    lines[0]->drawStrike(pdf.get(), {{0, 0}, {500, 100}}, VXRenderOptionStrikeMarkup, nullptr);
    lines[0]->setupPDFAnchorsAndLinks(pdf.get(), {0, 0}, nullptr);
    ASSERT_TRUE(pdf->finish());
    EXPECT_EQ(uriOfOnlyLink(path), QStringLiteral("https://example.org/linked"));
}

} // namespace
