// Leaving track changes on a long text: accepting (and rejecting) all of
// 10,000 tracked changes spread over the main text and its notes, and
// bringing the same text to the "Final" display mode, which packs every
// deletion. The text is 2,000 paragraphs; each holds three insertions and
// one deletion of two authors and a note whose text holds one insertion.
// Counters: the changes handled per second and the peak resident memory the
// operation adds above the text ("peak_KiB").

#include "preview/startup/VXPreviewStartUp.h"
#include "bench/PeakMemory.h"

#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structure-operations/revisions/VXRevisionAcceptance.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/revisions/VXTrackChangesDisplayAdjustment.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

// The paragraph count scales the whole text. The loop in acceptBenchText() appends 127 characters
// for each paragraph, and one closing character follows, so 2,000 paragraphs give 2,000 × 127 + 1
// = 254,001 characters in the main text.
constexpr int kAcceptBenchParagraphs = 2000;
// Five for each paragraph: three insertions and one deletion in the main text, and one insertion
// inside the note. It must follow any change to the pieces appended in acceptBenchText(), because
// the reported rate is computed from it and not counted from the text.
constexpr int kAcceptBenchChanges = kAcceptBenchParagraphs * 5;

class AcceptBenchNote : public VXNote {
public:
    AcceptBenchNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
        : VXNote(text, stream, runtimeID)
    {
    }
    static pf::Ref<VXNote> make(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
    {
        return pf::make<AcceptBenchNote>(text, stream, runtimeID);
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

// Both benchmarks read this one text through a const pointer that the function-local static owns,
// so callers must not release it. An operation has to return a new string rather than alter this
// one, or later iterations would find fewer changes to settle.
const pf::AttributedString* acceptBenchText()
{
    // The lambda runs on the first call only; later calls just return the pointer.
    static pf::Ref<pf::MutableAttributedString> text = [] {
        VXPreviewStartUp();
        // The factory is registered before the loop makes the first note.
        VXNote::setConcreteSubclass(&AcceptBenchNote::make);
        auto plain = pf::Dictionary::withStringKeys({{kCharacterMainSizeKey, pf::num(12)}});
        auto dana = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible("Dana", VXAuthorColor::authorColorWithValue(0), 1, true);
        auto omar = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible("Omar", VXAuthorColor::authorColorWithValue(1), 2, true);
        auto stream = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("F", "f", nullptr, "", 1);
        // Builds the attributes of one tracked run. Each call copies the plain dictionary, so
        // plain itself stays unmarked, and makes a change object of its own. Any key other than
        // the insertion key gives a deletion.
        auto marked = [&](const QString& key, VXChangeAuthor* who, double time) {
            auto d = plain->mutableCopy();
            d->setObjectForKey(VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
                                   key == kCharacterInsertionKey ? VXCharacterInsertionDeletionTypeInsertion
                                                                 : VXCharacterInsertionDeletionTypeDeletion,
                                   false, who, time),
                               key);
            return pf::Ref<pf::Dictionary>(d);
        };
        auto piece = [](pf::MutableAttributedString* s, const QString& characters, const pf::Ref<pf::Dictionary>& d) {
            s->appendAttributedString(pf::AttributedString::create(characters, d).get());
        };
        auto s = pf::MutableAttributedString::create();
        for (int i = 0; i < kAcceptBenchParagraphs; ++i) {
            // The paragraph's index serves as its time stamp: in paragraph 7 the changes carry
            // 7.0, except the last insertion, which carries 7.5.
            const double time = i;
            piece(s.get(), "A paragraph of plain words ", plain);
            piece(s.get(), "with inserted words ", marked(kCharacterInsertionKey, dana.get(), time));
            piece(s.get(), "and more plain words ", plain);
            piece(s.get(), "and deleted words ", marked(kCharacterDeletionKey, omar.get(), time));
            // This insertion and the next touch with no plain text between them, but differ in
            // author and time, so they remain two changes.
            piece(s.get(), "then a second insertion ", marked(kCharacterInsertionKey, omar.get(), time));
            piece(s.get(), "and a third one", marked(kCharacterInsertionKey, dana.get(), time + 0.5));
            auto noteText = pf::MutableAttributedString::create();
            piece(noteText.get(), "A note ", plain);
            piece(noteText.get(), "with an insertion", marked(kCharacterInsertionKey, dana.get(), time));
            piece(noteText.get(), QStringLiteral("\u0003"), plain);
            // A copy again, so that the note hangs on the single character appended below and not
            // on every plain run.
            auto withNote = plain->mutableCopy();
            withNote->setObjectForKey(VXNote::initWithTextStreamRuntimeID(noteText.get(), stream.get(), 0), kInlineNoteKey);
            piece(s.get(), QString(QChar(0xF600)), pf::Ref<pf::Dictionary>(withNote));
            piece(s.get(), "\r", plain);
        }
        // Added once, after the loop: the main text ends with the same character as each note's
        // text.
        piece(s.get(), QStringLiteral("\u0003"), plain);
        return s;
    }();
    return text.get();
}

void runAcceptBench(benchmark::State& state, const std::function<pf::Ref<pf::AttributedString>()>& operation)
{
    // Builds the text before the loop, so that neither its time nor its memory falls into the
    // first iteration.
    acceptBenchText();
    long peakKB = 0;
    uint64_t length = 0;
    for (auto _ : state) {
        const long startKB = benchStartPeakMeasurement();
        auto result = operation();
        // Read while the result is still alive, so its memory counts towards the peak. The result
        // is released at the end of the iteration, before the next start is noted, and the largest
        // rise of all iterations is kept.
        peakKB = std::max(peakKB, benchPeakAboveKB(startKB));
        length = result->length();
        benchmark::DoNotOptimize(result.get());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kAcceptBenchChanges);
    state.counters["characters"] = double(acceptBenchText()->length());
    state.counters["result_characters"] = double(length);
    state.counters["peak_KiB"] = double(peakKB);
}

void BM_AcceptAllRevisions(benchmark::State& state)
{
    const bool accept = state.range(0) == 1;
    runAcceptBench(state, [accept] {
        // An empty range at location 0 of the main column. The local reference keeps it alive
        // during the call, which gets only a raw pointer.
        auto base = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0));
        return attributedStringByAcceptingOrRejectingAllRevisionsPossibleBreakCharactersBaseDocumentTextRangeLengthNotificationClientStyleSetAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxesDigInInlines(
            VXRevisionSettling{.text = acceptBenchText(),
                               .accept = accept,
                               .possibleBreakCharacters = 7,
                               .baseRange = base.get()});
    });
}
// 1 accepts, 0 rejects.
BENCHMARK(BM_AcceptAllRevisions)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_AdjustRevisionsToFinal(benchmark::State& state)
{
    // The document part is passed as a raw pointer from a temporary reference, which lives until
    // the call has returned.
    runAcceptBench(state, [] {
        return attributedStringByAdjustingToTrackChangesDisplayModeLengthNotificationClientBaseTextLocationPossibleBreakCharactersDocumentPartAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxes(
            VXTrackChangesDisplayAdjusting{.text = acceptBenchText(),
                                           .mode = VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(2),
                                           .possibleBreakCharacters = 7,
                                           .documentPart = VXDocumentPart::mainColumnPart().get()});
    });
}
BENCHMARK(BM_AdjustRevisionsToFinal)->Unit(benchmark::kMillisecond);

} // namespace
