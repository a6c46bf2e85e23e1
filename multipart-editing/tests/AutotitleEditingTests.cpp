// The title of a numbered heading of the committed sample edited through
// the pane's editor: Return on the heading's autotitle selected as text
// selects its title under the autotitle editor, typing rebuilds the
// autotitle with the new title (its number stays), Return leaves it after
// the autotitle, and the package read back has the new title.

#include "multipart-editing/tests/MultipartTestSupport.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/autotitles/VXAutotitle.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text-editing/typing/VXTextEditor.h"

#include <gtest/gtest.h>

namespace autotitletest {

using namespace multiparttest;

// The document's own streams and formats, as the pane's controller gives them.
class ConfiguredOwner : public RecordingOwner {
public:
    using RecordingOwner::RecordingOwner;
    const VXAutotitleConfiguration* autotitleConfigurationForMultipartEditor(VXMultipartEditor*) override
    {
        // Null until the test sets the model, which it does before it makes the editor, so a
        // request during set-up already finds the configuration.
        return model ? model->autotitleConfiguration() : nullptr;
    }
    VXTarsinDocumentModel* model = nullptr;
};

// Answers the first character whose attribute really is an autotitle, or NotFound. The caller
// widens it to the whole run.
uint64_t firstAutotitleOffset(VXTarsinDocumentModel* model)
{
    const pf::AttributedString* main = model->mainTextString();
    for (uint64_t i = 0; i < main->length(); ++i)
        if (pf::as<VXAutotitle>(main->attributeAtIndex(kInlineAutotitleKey, i, nullptr)))
            return i;
    return pf::NotFound;
}

// The pointer belongs to the text's attributes. Typing in the title rebuilds the autotitle, so
// look it up again after an edit and do not keep the old one.
VXAutotitle* autotitleAt(VXTarsinDocumentModel* model, uint64_t offset)
{
    return pf::as<VXAutotitle>(model->mainTextString()->attributeAtIndex(kInlineAutotitleKey, offset, nullptr));
}

TEST(AutotitleEditing, ReturnSelectsTheTitleTypingRebuildsTheAutotitleAndReturnLeavesIt)
{
    OpenedDocument doc = openAndFlow(committedSamplePath());
    ASSERT_TRUE(doc.model);
    const uint64_t at = firstAutotitleOffset(doc.model.get());
    ASSERT_NE(at, pf::NotFound) << "the sample has numbered headings";
    const pf::Range run = getAutotitleRangeAtOffset(doc.model->mainTextString(), at);
    VXAutotitle* before = autotitleAt(doc.model.get(), at);
    // Title and identification are copied out now, because the autotitle they come from is
    // replaced by the typing below.
    const QString title = before->attributedTitle()->string();
    const uint64_t identification = before->identification();
    // The selection expected below is one shorter than the title, so a title of one character
    // would leave it empty and prove nothing.
    ASSERT_GT(title.length(), 1);

    ConfiguredOwner owner(&doc);
    owner.model = doc.model.get();
    pf::Ref<VXMultipartEditor> editor =
        VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(&owner, doc.model.get(), 15);
    editor->mainFlowEditor()->startWorking();
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), run).get(), 1));
    ASSERT_TRUE(editor->textEditorDoCommand(editor->mainFlowEditor(), VXCommand::InsertNewline));
    ASSERT_EQ(editor->currentEditor(), editor->autotitleEditor());
    // The title's last character stays outside the selection: a title of 12 characters is selected
    // as 0 to 11.
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(0, uint64_t(title.length() - 1)));
    pf::Ref<VXDocumentTextRange> range = editor->currentDocumentTextRange();
    ASSERT_TRUE(range);
    EXPECT_EQ(range->inlineType(), kILT_Autotitle);
    // Seen from the main text, editing the title is a caret at the start of the autotitle.
    EXPECT_EQ(editor->currentMainDocumentRange(), pf::makeRange(run.location, 0));

    // Collapses the selection to a caret, so that typing puts the words before the title and does
    // not replace it.
    editor->currentEditor()->setSelectedRange(pf::makeRange(0, 0));
    editor->currentEditor()->typeStringAtSelectionTextLanguage(QStringLiteral("New "), nullptr);
    VXAutotitle* after = autotitleAt(doc.model.get(), run.location);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->attributedTitle()->string(), QStringLiteral("New ") + title);
    EXPECT_EQ(after->identification(), identification);
    EXPECT_EQ(editor->currentEditor(), editor->autotitleEditor()) << "the editor keeps its title";
    // The caret stands after the four characters typed, so the rebuild has not sent it back to the
    // start.
    EXPECT_EQ(editor->currentEditor()->selectedRange().location, 4u);

    // Measured again, since the rebuilt autotitle may differ in length and the end of the earlier
    // run would no longer be where Return has to put the caret.
    const pf::Range rebuilt = getAutotitleRangeAtOffset(doc.model->mainTextString(), run.location);
    ASSERT_TRUE(editor->textEditorDoCommand(editor->autotitleEditor(), VXCommand::InsertNewline));
    ASSERT_TRUE(editor->isEditingMainFlow());
    EXPECT_EQ(editor->currentEditor()->selectedRange(), pf::makeRange(pf::maxRange(rebuilt), 0));

    OpenedDocument reopened = saveAndReopen(doc.model.get());
    ASSERT_TRUE(reopened.model);
    // The offset is searched for again in the reopened text. The edited heading was the first one,
    // so the first one found has to be the same heading.
    VXAutotitle* read = autotitleAt(reopened.model.get(), firstAutotitleOffset(reopened.model.get()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->attributedTitle()->string(), QStringLiteral("New ") + title);
    // Stopped while its owner and the document, both locals of this test, still exist.
    editor->stop();
}

} // namespace autotitletest
