// The document's text model at document scale, on a 1,000,000-character
// main text: changing the style set, which writes the whole content into an
// archive in memory and reads it back matched to the new set (one iteration
// is one whole change; the time is its total), and typing with track changes
// on, one character at a time at the end of a paragraph, each an edit of its
// own with its undo (one iteration is one typed character).

#include "preview/startup/VXPreviewStartUp.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/notes/VXNote.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/textmodel/VXTextModelController.h"
#include "foundation/undo/VXUndoManager.h"

#include "structures/changes/VXChangeAuthor.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "attributes/language/VXTextLanguage.h"
#include "unicode/database/VXUDB.h"

#include "structures/testing/TextModelTestSupport.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint64_t kTextModelBenchCharacters = 1'000'000;

// The benchmark shares the structures tests' note class, style set, edit
// delegate and quiet controller, so both measure the same model.
using structurestest::TestNote;
using BenchTextModelController = structurestest::CountingTextModelController;

class BenchEditDelegate : public structurestest::TextModelEditDelegate {
public:
    pf::Ref<VXStyleSet> set = getDefaultStyleSet();
};

// Five-letter words and spaces, a paragraph break every 1,000 characters.
QString benchPlainText(uint64_t characters)
{
    QString text;
    text.reserve(qsizetype(characters));
    for (uint64_t i = 0; i + 1 < characters; ++i)
        text.append(i % 1000 == 999 ? QChar(u'\r') : i % 6 == 5 ? QChar(u' ') : QChar(char16_t(u'a' + i % 26)));
    return text;
}

void BM_SetStyleSet(benchmark::State& state)
{
    static BenchEditDelegate delegate;
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    VXNote::setConcreteSubclass(&TestNote::make);
    VXEditGlobalDelegateManager::setDelegate(&delegate);
    const pf::Ref<pf::AttributedString> text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
        benchPlainText(kTextModelBenchCharacters), delegate.set.get(), VXParagraphDirection::leftToRight(),
        VXTextLanguage::noneLanguage(), true, true);
    auto model = VXEditableTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text.get(), nullptr, nullptr, delegate.set.get(), nullptr, nullptr, nullptr, nullptr, 0);
    const pf::Ref<VXStyleSet> sets[2] = {structurestest::textModelStyleSet(QStringLiteral("Other")), delegate.set};
    uint64_t switches = 0;
    for (auto _ : state) {
        const bool done = model->setStyleSetMatchingMethodBindingDirectionAutotitleChangesChangeAuthorsListLengthChangeClient(
            sets[switches++ % 2], 0, VXParagraphDirection::leftToRight(), nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(done);
    }
    state.counters["characters"] = double(model->text()->length());
}
BENCHMARK(BM_SetStyleSet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TrackedTypingAtParagraphEnd(benchmark::State& state)
{
    static BenchEditDelegate delegate;
    VXPreviewStartUp();
    VXNote::setConcreteSubclass(&TestNote::make);
    VXEditGlobalDelegateManager::setDelegate(&delegate);
    const pf::Ref<pf::AttributedString> text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
        benchPlainText(kTextModelBenchCharacters), delegate.set.get(), VXParagraphDirection::leftToRight(),
        VXTextLanguage::noneLanguage(), true, true);
    auto model = VXEditableTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text.get(), nullptr, nullptr, delegate.set.get(), nullptr, nullptr, nullptr, nullptr, 0);
    BenchTextModelController controller;
    auto undo = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    model->setControllerUndoManager(&controller, undo.get());
    auto author = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(QStringLiteral("Bench"),
                                                                         VXAuthorColor::authorColorWithValue(0), 1, true);
    VXString* wrapper = model->textWrapper();
    // Before the paragraph break that ends the first paragraph, in the middle of the text.
    uint64_t caret = findParagraphEnd(VXTextView(*wrapper->attributedString()), kTextModelBenchCharacters / 2) - 1;
    uint64_t typed = 0;
    for (auto _ : state) {
        auto attributes = wrapper->attributesAtIndex(caret - 1);
        insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
            wrapper, pf::AttributedString::create(QString(QChar(char16_t(u'a' + typed++ % 26))), pf::Ref<pf::Dictionary>(attributes)).get(),
            caret++, false, 0, author.get(), false, nullptr);
        undo->closeAllOpenGroups();
    }
    state.counters["characters"] = double(wrapper->length());
}
BENCHMARK(BM_TrackedTypingAtParagraphEnd)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace
