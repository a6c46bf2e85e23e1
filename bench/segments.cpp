// Walking a long text part segment by segment, and marking its misspelled
// words. The text is paragraphs of English prose in one language run, with a
// citation every third paragraph and a comment over every tenth one:
// the walk digs into citations and comments; the check marks through the
// Hunspell dictionary en_US.

#include "structures/objects/VXAnnotation.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "structure-operations/spelling/VXSpellChecker.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"
#include "pf/Set.h"

#include <benchmark/benchmark.h>

namespace {

// "wrold" is there for the spelling check to find. The closing \r ends the paragraph, so each copy
// is a paragraph of 166 characters.
const QString kSegmentsBenchParagraph = QStringLiteral(
    "The quick brown fox jumps over the lazy dog while the wrold keeps turning and nobody notices the "
    "small mistakes that creep into long documents written late at night.\r");

// Comments fall on paragraphs 0, 10, 20 and so on, citations after 0, 3, 6 and so on: 1,000
// paragraphs give 100 commented ones and 334 citations. One comment object and one citation object
// serve all these places.
pf::Ref<pf::MutableAttributedString> segmentsBenchText(int paragraphs)
{
    VXUDB_Initialize();
    // Static, so texts of every size share one language object, made at the first call.
    static pf::Ref<VXTextLanguage> english = VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        "English", "bench-en", 0, "en_US", QString());
    auto plain = pf::Dictionary::withStringKeys({{kTextLanguageKey, english}});
    auto citation = VXExternalCitation::initWithTempCitation(pf::AttributedString::create("(Author 2020)").get());
    auto author = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible("Bench", VXAuthorColor::authorColorWithValue(0), 1, true);
    pf::Ref<pf::Object> comment = VXAnnotation::initWithAuthorTimeStampContent(
        author, 0, pf::AttributedString::create("A remark on this paragraph." + eotString(), plain).get());
    auto text = pf::MutableAttributedString::create();
    for (int i = 0; i < paragraphs; ++i) {
        // A copy for each paragraph: setting the comment in `plain` itself would carry it into the
        // citations, the end mark and all later paragraphs.
        auto attributes = plain->mutableCopy();
        if (i % 10 == 0)
            attributes->setObjectForKey(pf::Set::withObjects({comment}), kAnnotationsKey);
        text->appendAttributedString(
            pf::AttributedString::create(kSegmentsBenchParagraph, pf::dynamicCast<pf::Dictionary>(attributes->copy())).get());
        // The citation comes after the paragraph's \r and so stands at the start of the next
        // paragraph.
        if (i % 3 == 0)
            text->appendAttributedString(citation->modelString(plain.get()).get());
    }
    text->appendAttributedString(pf::AttributedString::create(eotString(), plain).get());
    return text;
}

void BM_SegmentWalkForwards(benchmark::State& state)
{
    auto text = segmentsBenchText(int(state.range(0)));
    uint64_t segments = 0;
    for (auto _ : state) {
        VXTextLocation location = VXTextLocationMakePlain(0);
        pf::Range range{};
        // A null result ends the walk. The call fills in `range`, whose length then carries the
        // location past the segment before the next call.
        while (auto inner =
                   nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
                       text.get(), &location, &range, VXSegmentWalkOptions{.digInCitations = true,
                           .digInHyperlinks = true, .digInAutotitles = true, .digInAnnotations = true,
                           .digInTextBoxes = true})) {
            ++segments;
            location = VXTextLocationStepCharacters(int64_t(range.length), location);
        }
    }
    // `segments` has grown over all iterations, so unlike the byte count below it is not
    // multiplied by them.
    state.SetItemsProcessed(int64_t(segments));
    state.counters["characters"] = double(text->length());
}
BENCHMARK(BM_SegmentWalkForwards)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SpellingMarksOfAText(benchmark::State& state)
{
    auto text = segmentsBenchText(int(state.range(0)));
    // Made once, outside the timing. The text is shared by the iterations too, so from the second
    // one on the check goes over a text it has been through before.
    VXSpellCheckerImp checker;
    for (auto _ : state)
        checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
            text.get(), pf::makeRange(0, text->length()), &checker, false, false, false, false, nullptr);
    // Two bytes for each UTF-16 unit: the paragraphs of the smaller text alone are 100 * 166 =
    // 16,600 units, or 33,200 bytes a pass.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text->length()) * 2);
}
BENCHMARK(BM_SpellingMarksOfAText)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
