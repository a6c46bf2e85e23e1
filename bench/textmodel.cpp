// The document's text model at document scale, on a 1,000,000-character
// main text: changing the style set, which writes the whole content into an
// archive in memory and reads it back matched to the new set (one iteration
// is one whole change; the time is its total), and typing with track changes
// on, one character at a time at the end of a paragraph, each an edit of its
// own with its undo (one iteration is one typed character).

#include "VXEditGlobalDelegate.h"
#include "VXEditableTextModel.h"
#include "VXNote.h"
#include "VXStringEditing.h"
#include "VXTextModelController.h"
#include "VXUndoManager.h"

#include "VXChangeAuthor.h"

#include "VXCharacterStyle.h"
#include "VXListStyle.h"
#include "VXModelTextHelpers.h"
#include "VXNoteStyle.h"
#include "VXPageStyle.h"
#include "VXParagraphEnums.h"
#include "VXParagraphStyle.h"
#include "VXSectionStyle.h"
#include "VXTarsinDocumentFormat.h"
#include "VXTextLanguage.h"
#include "VXUDB.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint64_t kTextModelBenchCharacters = 1'000'000;

class BenchNote : public VXNote {
public:
    BenchNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID) : VXNote(text, stream, runtimeID) {}
    static pf::Ref<VXNote> make(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
    {
        return pf::make<BenchNote>(text, stream, runtimeID);
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

pf::Ref<VXStyleSet> benchStyleSet(const QString& name)
{
    VXStyleLists lists;
    auto one = [](VXStyle* style) { return pf::Array::withObjects({pf::Ref<pf::Object>(style)}); };
    lists[size_t(VXStyleKind::Character)] = one(VXCharacterStyle::defaultCharacterStyle());
    lists[size_t(VXStyleKind::Paragraph)] = one(VXParagraphStyle::defaultParagraphStyle());
    lists[size_t(VXStyleKind::List)] = one(VXListStyle::defaultListStyle());
    lists[size_t(VXStyleKind::Section)] = one(VXSectionStyle::defaultSectionStyle());
    lists[size_t(VXStyleKind::Page)] = one(VXPageStyle::defaultPageStyle());
    lists[size_t(VXStyleKind::Note)] = one(VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                                               QStringLiteral("Notes"), VXCharacterStyle::defaultCharacterStyle(),
                                               VXParagraphStyle::defaultParagraphStyle())
                                               .get());
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        name, VXStyleSet::generateUniqueStyleSetID(), VXStyleSetLockingState::lockingStateWithValue(0), lists);
}

class BenchEditDelegate : public VXEditGlobalDelegate {
public:
    pf::Ref<VXStyleSet> getDefaultStyleSet() override { return set; }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return pf::Ref<VXTextLanguage>(VXTextLanguage::noneLanguage()); }
    pf::Ref<VXStyleSet> set = benchStyleSet(QStringLiteral("Bench"));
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
    VXUDB_Initialize();
    VXTarsinDocumentFormat::registerShared();
    VXNote::setConcreteSubclass(&BenchNote::make);
    VXEditGlobalDelegateManager::setDelegate(&delegate);
    const pf::Ref<pf::AttributedString> text = tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
        benchPlainText(kTextModelBenchCharacters), delegate.set.get(), VXParagraphDirection::leftToRight(),
        VXTextLanguage::noneLanguage(), true, true);
    auto model = VXEditableTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            text.get(), nullptr, nullptr, delegate.set.get(), nullptr, nullptr, nullptr, nullptr, 0);
    const pf::Ref<VXStyleSet> sets[2] = {benchStyleSet(QStringLiteral("Other")), delegate.set};
    uint64_t switches = 0;
    for (auto _ : state) {
        const bool done = model->setStyleSetMatchingMethodBindingDirectionAutotitleChangesChangeAuthorsListLengthChangeClient(
            sets[switches++ % 2], 0, VXParagraphDirection::leftToRight(), nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(done);
    }
    state.counters["characters"] = double(model->text()->length());
}
BENCHMARK(BM_SetStyleSet)->Unit(benchmark::kMillisecond)->Iterations(3);

// Told about every change; asks nothing of layout.
class BenchTextModelController : public VXTextModelController {
public:
    void noteStreamContainerChanged() override {}
    void autotitleConfigurationChanged() override {}
    void textNeedsReflow() override {}
    void styleSetChanged() override {}
    void documentIndexesChanged() override {}
    void underlyingDocumentTextChanged() override {}
};

void BM_TrackedTypingAtParagraphEnd(benchmark::State& state)
{
    static BenchEditDelegate delegate;
    VXUDB_Initialize();
    VXNote::setConcreteSubclass(&BenchNote::make);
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
