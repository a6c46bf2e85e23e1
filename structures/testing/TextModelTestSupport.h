/*
 * Builds the style set, main text, edit delegate and controller that text-model tests need. The
 * delegate calls textModelStyleSet on first request and keeps the result, while textModelMainText
 * takes whichever set the test passes it. A test that needs its text and the delegate to agree on
 * styles should therefore pass the delegate's own set, because a second call to the builder yields
 * a set with another ID. The controller stands apart from these and just tallies the callbacks it
 * receives.
 */
#pragma once
// The text-model tests' world: a style set with one default style of each
// kind a text uses, a global edit delegate that hands it out, and a
// controller that counts what the model tells it.

#include "structures/testing/StructuresTestSupport.h"

#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/textmodel/VXTextModelController.h"

#include "text/helpers/VXModelTextHelpers.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/language/VXTextLanguage.h"

namespace structurestest {

// Each call generates a new set ID, so two sets built with the same name are still distinct. The
// styles inside are the shared defaults, except the note style, which is made anew each time.
inline pf::Ref<VXStyleSet> textModelStyleSet(const QString& name = QStringLiteral("Model Set"))
{
    // Indexed by the numeric value of VXStyleKind. Kinds not assigned below keep their
    // default-constructed entry.
    VXStyleLists lists;
    auto one = [](VXStyle* style) { return pf::Array::withObjects({pf::Ref<pf::Object>(style)}); };
    lists[size_t(VXStyleKind::Character)] = one(VXCharacterStyle::defaultCharacterStyle());
    lists[size_t(VXStyleKind::Paragraph)] = one(VXParagraphStyle::defaultParagraphStyle());
    lists[size_t(VXStyleKind::List)] = one(VXListStyle::defaultListStyle());
    lists[size_t(VXStyleKind::Section)] = one(VXSectionStyle::defaultSectionStyle());
    lists[size_t(VXStyleKind::Page)] = one(VXPageStyle::defaultPageStyle());
    // The array takes its own reference inside the helper, before the temporary that owns the new
    // note style dies at the end of this statement.
    lists[size_t(VXStyleKind::Note)] = one(VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
                                               QStringLiteral("Notes"), VXCharacterStyle::defaultCharacterStyle(),
                                               VXParagraphStyle::defaultParagraphStyle())
                                               .get());
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        name, VXStyleSet::generateUniqueStyleSetID(), VXStyleSetLockingState::lockingStateWithValue(0), lists);
}

class TextModelEditDelegate : public VXEditGlobalDelegate {
public:
    pf::Ref<VXStyleSet> getDefaultStyleSet() override
    {
        // Built once and kept, so repeated requests see the same set with the same ID.
        if (!set_)
            set_ = textModelStyleSet(QStringLiteral("Default Set"));
        return set_;
    }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return pf::Ref<VXTextLanguage>(VXTextLanguage::noneLanguage()); }

private:
    pf::Ref<VXStyleSet> set_;
};

// The counts start at zero and nothing here resets them, so a test that checks one step should
// compare the count before and after it.
class CountingTextModelController : public VXTextModelController {
public:
    void noteStreamContainerChanged() override { ++noteStreams; }
    void autotitleConfigurationChanged() override { ++autotitles; }
    void textNeedsReflow() override { ++reflows; }
    void styleSetChanged() override { ++styleSets; }
    void documentIndexesChanged() override { ++indexes; }
    void underlyingDocumentTextChanged() override { ++underlyingText; }
    int noteStreams = 0, autotitles = 0, reflows = 0, styleSets = 0, indexes = 0, underlyingText = 0;
};

// A main text of paragraphs in the set's default styles; with page and
// section attributes when asked.
inline pf::Ref<pf::AttributedString> textModelMainText(const QString& plain, const VXStyleSet* set,
                                                       bool pageAndSection = true)
{
    return tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
        plain, set, VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), pageAndSection, true);
}

} // namespace structurestest
