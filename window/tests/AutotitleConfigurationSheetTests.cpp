// The autotitle configuration sheet as the pane runs it from the Style
// menu's command: a format typed in its field, streams added, moved,
// re-identified and deleted; OK applies all of it as one undo step, Cancel
// nothing; the autotitles of a deleted stream go where the reassignment
// sheet says, and nowhere when it is cancelled.
#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/aspect/VXDocumentAspect.h"
#include "window/fields/VXAutotitleFormatEditor.h"
#include "window/sheets/VXAutotitleConfigurationSheet.h"
#include "window/sheets/VXAutotitleStreamReassignmentSheet.h"
#include "window/sheets/VXCrossReferenceDialog.h"
#include "window/styles/VXAutotitleStyleEditor.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXStyleKind.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/settings/VXWriterStyleSet.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "libraries/stylesets/VXStyleSetEditor.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/undo/VXUndoManager.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXReference.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/commands/VXCommand.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/editing/VXString.h"

#include "pf/Null.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/TextField.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// Writes free text as it is and every other element as its type number in angle brackets, so
// formats can be compared as strings: a level number followed by a full stop reads "<3>.". A null
// format and one without elements both give an empty string.
QString formatText(const VXAutotitleFormat* format)
{
    QString text;
    for (uint64_t i = 0; format && format->formatElements() && i < format->formatElements()->count(); ++i) {
        auto* element = pf::as<VXAutotitleFormatElement>(format->formatElements()->objectAtIndex(i));
        text += element->type() == VXAutotitleFormatElement::FreeText ? element->text()
                                                                      : QStringLiteral("<%1>").arg(element->type());
    }
    return text;
}

void type(VXAutotitleFormatEditor* field, uint64_t at, const QString& typed)
{
    // The selection is empty, so the typing inserts at this offset and replaces nothing.
    field->editor()->setSelectedRange(pf::makeRange(at, 0));
    field->editor()->insertStringAtSelection(typed);
    uitest::settle();
}

// Three paragraphs, the first two level-one headings, the third level two.
class AutotitleConfigurationPane : public DocumentTest {
protected:
    void SetUp() override
    {
        uitest::application();
        // The services belong to the fixture, so TearDown has to unset them before the fixture is
        // destroyed.
        VXInterfaceServices::setShared(&services_);
        // The paragraphs start at 0, 6 and 11: "Alpha" and its line break take six characters,
        // "Beta" and its line break five. The loop below uses these offsets.
        ASSERT_TRUE(doctest::writeBytes(path(QStringLiteral("Headings.txt")), "Alpha\nBeta\nGamma\n"));
        document_ = open(path(QStringLiteral("Headings.txt")));
        ASSERT_TRUE(document_);
        fixture_ = std::make_unique<PaneWindowFixture>(document_);
        uitest::settle();
        fixture_->window().aspectDidBecameCurrent(pane());
        // From the end: a heading's number lengthens its paragraph.
        for (const auto& [offset, level] : {std::pair{11, 2}, std::pair{6, 1}, std::pair{0, 1}}) {
            pane().currentTextEditor()->setSelectedRange(pf::makeRange(uint64_t(offset), 0));
            ASSERT_TRUE(pane().applyHeadingLevel(level));
            uitest::settle();
        }
        heading1_ = VXHeadingStreamForLevel(configuration(), 1);
        heading2_ = VXHeadingStreamForLevel(configuration(), 2);
        // The starting point of the tests below: two autotitles in the first level's stream, then
        // one in the second's.
        ASSERT_EQ(usedStreams(), (QStringList{heading1_, heading1_, heading2_}));
    }
    void TearDown() override
    {
        // The runners are static and outlive the test, while the functions given to them refer to
        // its local variables.
        VXDocumentAspect::setAutotitleConfigurationSheetRunner({});
        VXDocumentAspect::setAutotitleReassignmentSheetRunner({});
        // The window goes while the shared services are still set.
        fixture_.reset();
        VXInterfaceServices::setShared(nullptr);
    }

    VXDocumentAspect& pane() { return fixture_->pane(0); }
    VXTarsinDocumentModel* model() { return document_->documentModel(); }
    VXAutotitleConfiguration* configuration() { return model()->autotitleConfiguration(); }
    QString text() { return model()->textModel()->textWrapper()->attributedString()->string(); }
    // The stream of every autotitle of the main text, in order.
    QStringList usedStreams()
    {
        QStringList streams;
        const pf::AttributedString* string = model()->documentAttributedString();
        // Goes from run to run instead of character by character. Text without an autotitle is a
        // run too and is passed over in one step.
        for (uint64_t i = 0; i < string->length();) {
            pf::Range run;
            if (auto* autotitle = pf::as<VXAutotitle>(string->attributeAtIndex(kInlineAutotitleKey, i, &run)))
                streams << autotitle->streamIdentification();
            // Taking at least one step keeps the loop going forward even if the run came back
            // empty.
            i = std::max(i + 1, pf::maxRange(run));
        }
        return streams;
    }
    // Opens the sheet by the Style menu's command; `act` plays the person.
    void configure(const std::function<bool(VXAutotitleConfigurationSheet&)>& act)
    {
        // The runner stands in for showing the sheet: it calls act and hands back its answer,
        // which the tests make true after ok() and false after cancel(). act is captured by value,
        // because the runner stays set after this method returns.
        VXDocumentAspect::setAutotitleConfigurationSheetRunner(
            [act](VXAutotitleConfigurationSheet& sheet, pf::ui::Window*) { return act(sheet); });
        // A failure here leaves only this method; the calling test goes on with its next line.
        ASSERT_TRUE(pane().canEditAutotitleConfiguration());
        pane().editAutotitleConfiguration();
        uitest::settle();
    }

    VXHeadlessInterfaceServices services_;
    pf::Ref<VXTarsinDocument> document_;
    std::unique_ptr<PaneWindowFixture> fixture_;
    QString heading1_, heading2_;
};

TEST_F(AutotitleConfigurationPane, AFormatTypedInTheSheetAppliesOnOKInOneUndoStep)
{
    // Held by a reference of its own, so the old configuration is still there to compare with
    // after OK has put another in its place.
    const pf::Ref<VXAutotitleConfiguration> before = configuration();
    const QString mainBefore = formatText(configuration()->streamWithIdentification(heading1_)->mainFormat());
    // The caret in the second heading: the sheet opens on its stream.
    pane().currentTextEditor()->setSelectedRange(pf::makeRange(7, 0));
    QString shown;
    configure([&](VXAutotitleConfigurationSheet& sheet) {
        shown = sheet.autotitleConfiguration()->streamIdentificationForStreamIndex(uint64_t(sheet.currentRow()));
        // Before anything is typed the field shows the main format of the stream the sheet opened
        // on.
        EXPECT_EQ(formatText(sheet.formatEditor()->getFormat().get()), mainBefore);
        type(sheet.formatEditor(), 0, QStringLiteral("Chapter "));
        sheet.ok();
        return true;
    });
    EXPECT_EQ(shown, heading1_);
    EXPECT_EQ(formatText(configuration()->streamWithIdentification(heading1_)->mainFormat()), "Chapter " + mainBefore);
    EXPECT_EQ(usedStreams(), (QStringList{heading1_, heading1_, heading2_})) << "the headings keep their streams";
    // The paragraph attributes of the format the field did not show stay.
    EXPECT_TRUE(configuration()->streamWithIdentification(heading1_)->mainFormat()->paragraphAttributes()
                    ->isEqual(before->streamWithIdentification(heading1_)->mainFormat()->paragraphAttributes()));
    // A single undo has to bring back the whole configuration; a second step left behind would
    // show in the comparisons below.
    model()->undoManager()->undo();
    uitest::settle();
    EXPECT_EQ(formatText(configuration()->streamWithIdentification(heading1_)->mainFormat()), mainBefore);
    // Compared by content, because the test does not ask that undo bring back the same object.
    EXPECT_TRUE(configuration()->isDeeplyEqualIgnoreStyleIDs(before.get(), false));
}

TEST_F(AutotitleConfigurationPane, CancelAndAnUnchangedOKLeaveTheDocumentAsItWas)
{
    const pf::Ref<VXAutotitleConfiguration> before = configuration();
    const QString textBefore = text();
    // Changes a format, adds a stream and renames it, so that Cancel has three kinds of edit to
    // drop.
    configure([&](VXAutotitleConfigurationSheet& sheet) {
        type(sheet.formatEditor(), 0, QStringLiteral("Part "));
        sheet.addStream(true);
        sheet.renameStream(QStringLiteral("Appendix"));
        sheet.cancel();
        return false;
    });
    // Both this check and the next are needed: the same object could have been changed in place,
    // and an equal one could have been put in its place.
    EXPECT_EQ(configuration(), before.get());
    EXPECT_TRUE(configuration()->isDeeplyEqualIgnoreStyleIDs(before.get(), false)) << "the sheet edits a copy";
    EXPECT_EQ(text(), textBefore);
    // Opens the sheet again and presses OK at once. The pointer comparison after it shows that not
    // even an equal copy was applied.
    configure([&](VXAutotitleConfigurationSheet& sheet) {
        sheet.ok();
        return true;
    });
    EXPECT_EQ(configuration(), before.get()) << "OK without a change applies nothing";
}

TEST_F(AutotitleConfigurationPane, StreamsAreAddedPromotedDemotedAndReidentifiedWithTheirWarnings)
{
    configure([&](VXAutotitleConfigurationSheet& sheet) {
        // The sheet's own working configuration. The test reads it again after each step, so it
        // relies on the sheet changing this object in place.
        VXAutotitleConfiguration* working = sheet.autotitleConfiguration();
        const uint64_t count = working->streamCount();
        sheet.selectRow(0);
        sheet.addStream(false);
        EXPECT_EQ(working->streamCount(), count + 1);
        // The new stream becomes the selected row, and renameStream and setIdentification below
        // act on that selection.
        const uint64_t added = uint64_t(sheet.currentRow());
        EXPECT_FALSE(working->streamIsStructureForStreamIndex(added));
        sheet.renameStream(QStringLiteral("Figure"));
        // Needed only as an argument: the sheet answers the text of a row for a table view.
        VXTableView list(pf::makeRect(0, 0, 100, 100));
        EXPECT_EQ(sheet.stringForRowTableView(int64_t(added), list), "Figure");

        // An empty identification and a taken one are refused, with the warning.
        EXPECT_FALSE(sheet.setIdentification(QString()));
        // A refused identification leaves a warning behind, and the accepted one further down
        // clears it.
        EXPECT_FALSE(sheet.warning().isEmpty());
        EXPECT_FALSE(sheet.setIdentification(heading1_));
        EXPECT_EQ(sheet.warning(), QStringLiteral("The identification \"%1\" is already taken.").arg(heading1_));
        EXPECT_TRUE(sheet.setIdentification(QStringLiteral("figure")));
        EXPECT_TRUE(sheet.warning().isEmpty());
        // The row is asked for again, not taken from the earlier variable, so the check holds even
        // if the stream has moved in the list.
        EXPECT_EQ(working->streamIdentificationForStreamIndex(uint64_t(sheet.currentRow())), "figure");

        // The second heading level goes up to the top and back.
        sheet.selectRow(int64_t(working->streamIndexForStreamIdentification(heading2_)));
        // Remembered so that promoting can be checked as one less and demoting as a return to the
        // same level.
        const int64_t level = working->streamLevelForStreamIndex(uint64_t(sheet.currentRow()));
        EXPECT_FALSE(sheet.showsInvalidFormats());
        sheet.promoteStream();
        EXPECT_EQ(working->streamLevelForStreamIndex(uint64_t(sheet.currentRow())), level - 1);
        // The selection follows the promoted stream: the current row is still the second
        // heading's, under its old identification.
        EXPECT_EQ(working->streamIdentificationForStreamIndex(uint64_t(sheet.currentRow())), heading2_);
        // At the top its "1.1" shows a parent it no longer has: flagged,
        // and repaired on the person's word.
        EXPECT_TRUE(sheet.showsInvalidFormats());
        sheet.fixInvalidFormats();
        EXPECT_FALSE(sheet.showsInvalidFormats());
        // A null key means that none of the stream's formats is invalid.
        EXPECT_TRUE(working->firstInvalidFormatKeyForStreamIndex(uint64_t(sheet.currentRow())).isNull());
        sheet.demoteStream();
        EXPECT_EQ(working->streamLevelForStreamIndex(uint64_t(sheet.currentRow())), level);
        sheet.ok();
        return true;
    });
    // Only now is the document's own configuration looked at; up to OK the checks were on the
    // sheet's working one.
    EXPECT_TRUE(configuration()->hasStreamWithIdentification(QStringLiteral("figure")));
    EXPECT_EQ(configuration()->streamWithIdentification(QStringLiteral("figure"))->name(), "Figure");
}

TEST_F(AutotitleConfigurationPane, TheFieldAdmitsOnlyWhatTheStreamsLevelAndTheFormatKindAllow)
{
    configure([&](VXAutotitleConfigurationSheet& sheet) {
        // The first heading stream is at the top level, so there is no parent whose number it
        // could show.
        sheet.selectRow(int64_t(sheet.autotitleConfiguration()->streamIndexForStreamIdentification(heading1_)));
        VXAutotitleFormatEditor* field = sheet.formatEditor();
        const QString shown = formatText(field->getFormat().get());
        // A parent's number at the top level, a page number in a main format.
        field->editor()->setSelectedRange(pf::makeRange(0, 0));
        field->insertFormatElement(VXAutotitleFormatElement::previousLevelNumberWithLevel(0).get());
        field->insertFormatElement(VXAutotitleFormatElement::pageNumberElement().get());
        uitest::settle();
        // The format reads as before, so both inserts were refused without any message to answer.
        EXPECT_EQ(formatText(field->getFormat().get()), shown);
        // The insert pull-down offers neither; the level number it does.
        QStringList titles;
        for (int i = 0; i < sheet.insertPopup()->numberOfItems(); ++i)
            titles << sheet.insertPopup()->itemAtIndex(i)->title;
        // The first entry is the pull-down's own title, which puts "Level Number" at index 2.
        // insertElement takes this index into the menu, so the title is looked up and not counted
        // by hand.
        EXPECT_EQ(titles, (QStringList{"Insert Element", "Title", "Level Number", "Tab", "Line Break", "Variable"}));
        sheet.insertElement(int(titles.indexOf(QStringLiteral("Level Number"))));
        uitest::settle();
        // A level number has type 3 and goes in at the caret, which is still at the start: "<3>"
        // and then the old format.
        EXPECT_EQ(formatText(field->getFormat().get()), "<3>" + shown);

        // Below the top level the parent's number comes in, for the level above.
        sheet.selectRow(int64_t(sheet.autotitleConfiguration()->streamIndexForStreamIdentification(heading2_)));
        field->editor()->setSelectedRange(pf::makeRange(0, 0));
        // Asks for level 5 on purpose. The field corrects it to the level directly above the
        // stream, which is 0 here since levels count from 0 and this stream is at 1.
        field->insertFormatElement(VXAutotitleFormatElement::previousLevelNumberWithLevel(5).get());
        uitest::settle();
        // The reference keeps the format alive while the bare pointer taken from it below is in
        // use.
        pf::Ref<VXAutotitleFormat> format = field->getFormat();
        auto* first = pf::as<VXAutotitleFormatElement>(format->formatElements()->objectAtIndex(0));
        EXPECT_EQ(first->type(), VXAutotitleFormatElement::PreviousLevel);
        EXPECT_EQ(first->specifier(), 0);

        // The table-of-contents format is the main one until made the stream's own.
        sheet.formatKindChosen(1);
        EXPECT_TRUE(sheet.formatEditor()->isEnabled()) << "the writer's headings have contents formats of their own";
        // Takes the stream's own contents format away. The main format then stands in for it and
        // cannot be edited from here, so the field is disabled.
        sheet.useCustomFormatToggled();
        EXPECT_FALSE(sheet.formatEditor()->isEnabled());
        sheet.cancel();
        return false;
    });
}

// A format of 10,000 elements shows in the field and reads back whole.
TEST_F(AutotitleConfigurationPane, AFormatOfTenThousandElementsShowsAndReadsBack)
{
    auto elements = pf::MutableArray::create();
    // Each turn adds a level number and a full stop, so 5,000 turns make 10,000 elements. The two
    // kinds alternate, so no two pieces of free text are neighbours.
    for (int i = 0; i < 5000; ++i) {
        elements->addObject(VXAutotitleFormatElement::currentLevelNumberElement());
        elements->addObject(VXAutotitleFormatElement::freeTextElementWithText(QStringLiteral(".")));
    }
    // Works on a copy, so the document's configuration keeps its short format.
    pf::Ref<VXAutotitleConfiguration> big = pf::dynamicCast<VXAutotitleConfiguration>(configuration()->copy());
    big->setStreamAttributeForKeyInStreamIndex(VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(elements.get(), nullptr),
                                               VXAutotitleMainFormat, big->streamIndexForStreamIdentification(heading1_));
    // Set up directly, without the pane and its command, since only the field and the working
    // configuration matter here.
    VXAutotitleConfigurationSheet sheet;
    sheet.setupWithConfiguration(big.get(), heading1_);
    pf::Ref<VXAutotitleFormat> read = sheet.formatEditor()->getFormat();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->formatElements()->count(), 10000u);
    type(sheet.formatEditor(), 0, QStringLiteral("Chapter "));
    // The typed text stands in front of a level number, not beside other free text, so it counts
    // as one more element: 10,001.
    EXPECT_EQ(sheet.autotitleConfiguration()->streamWithIdentification(heading1_)->mainFormat()->formatElements()->count(), 10001u);
}

TEST_F(AutotitleConfigurationPane, ADeletedStreamsAutotitlesGoWhereTheReassignmentSays)
{
    // Kept to show that the first round, which is cancelled, leaves the text alone.
    const QString textBefore = text();
    const pf::Ref<VXAutotitleConfiguration> before = configuration();
    QStringList rows;
    // Cancel in the reassignment sheet applies nothing.
    VXDocumentAspect::setAutotitleReassignmentSheetRunner([&](VXAutotitleStreamReassignmentSheet& sheet, pf::ui::Window*) {
        rows = sheet.rows();
        sheet.cancel();
        // 0 is the answer after Cancel; the later rounds return 1 after OK.
        return 0;
    });
    // Used in all three rounds. The row is looked up each time by identification, and the second
    // level must be there again at the start of each round.
    const auto deleteSecondLevel = [&](VXAutotitleConfigurationSheet& sheet) {
        sheet.selectRow(int64_t(sheet.autotitleConfiguration()->streamIndexForStreamIdentification(heading2_)));
        sheet.deleteStream();
        EXPECT_FALSE(sheet.autotitleConfiguration()->hasStreamWithIdentification(heading2_));
        sheet.ok();
        return true;
    };
    configure(deleteSecondLevel);
    // One stream was deleted while autotitles used it, so the sheet asks about one.
    EXPECT_EQ(rows, QStringList{heading2_});
    // The configuration sheet itself ended with OK, yet cancelling the reassignment drops the
    // deletion too: the document holds the very same object.
    EXPECT_EQ(configuration(), before.get());
    EXPECT_EQ(text(), textBefore);

    // Moved to the first level: the third heading becomes a first-level one.
    VXDocumentAspect::setAutotitleReassignmentSheetRunner([&](VXAutotitleStreamReassignmentSheet& sheet, pf::ui::Window*) {
        pf::ui::PopUpButton* popup = sheet.popupAtRow(0);
        int index = -1;
        // Each entry for a stream carries its identification as the represented object, so the
        // target is found by that and not by its title.
        for (int i = 0; i < popup->numberOfItems(); ++i)
            if (pf::stringValue(popup->itemAtIndex(i)->representedObject.get()) == heading1_)
                index = i;
        // Fails both when the stream is not offered, which leaves -1, and when it stands in one of
        // the first two entries. Entry 0 is the one that deletes, as the last round shows.
        EXPECT_GT(index, 1);
        popup->selectItemAtIndex(index);
        sheet.ok();
        return 1;
    });
    configure(deleteSecondLevel);
    EXPECT_FALSE(configuration()->hasStreamWithIdentification(heading2_));
    // The third autotitle has changed stream, and the number of autotitles is the same as before.
    EXPECT_EQ(usedStreams(), (QStringList{heading1_, heading1_, heading1_}));
    // Also prepares the last round, which needs the second level and its heading back.
    model()->undoManager()->undo();
    uitest::settle();
    EXPECT_EQ(usedStreams(), (QStringList{heading1_, heading1_, heading2_})) << "one step undoes it all";

    // Deleted with the stream: the other headings stay.
    VXDocumentAspect::setAutotitleReassignmentSheetRunner([&](VXAutotitleStreamReassignmentSheet& sheet, pf::ui::Window*) {
        sheet.popupAtRow(0)->selectItemAtIndex(0);
        // Deletion is recorded as a null object under the stream's identification.
        EXPECT_TRUE(pf::isNull(sheet.reassignmentDictionary()->objectForKey(heading2_)));
        sheet.ok();
        return 1;
    });
    configure(deleteSecondLevel);
    // Two autotitles are left: the one that used the deleted stream is gone, and the others keep
    // theirs.
    EXPECT_EQ(usedStreams(), (QStringList{heading1_, heading1_}));
}

// Proposals: a stream of the same name wins, whatever its level and kind;
// else the last stream of the same kind and level; else deletion.
TEST_F(AutotitleConfigurationPane, TheReassignmentProposesByNameThenByKindAndLevel)
{
    // Builds a stream that belongs to no configuration. Each one gets the same identification, so
    // only name, level and kind can decide the proposal.
    const auto stream = [](const char* name, int64_t level, bool structure) {
        auto attributes = pf::Dictionary::withStringKeys({{VXAutotitleStreamName, pf::str(QString::fromUtf8(name))}});
        return VXAutotitleConfiguration::autotitleStreamWithIdentificationLevelIsStructureStreamAttributesParentChild(
            QStringLiteral("old"), level, structure, attributes.get(), QString(), QString());
    };
    // Taken from the configuration, so the case that matches by name does not depend on how the
    // heading streams are called.
    const QString secondName = configuration()->streamWithIdentification(heading2_)->name();
    struct Case {
        QString name;
        int64_t level;
        bool structure;
        QString expected;
    };
    // The first case has the second heading's name but another level and kind, and the name wins.
    // "Chapter" has no namesake but is a structure stream at level 0, like the first heading.
    // "Figure" is at level 0 too, but of the other kind, so nothing fits and the result is a null
    // string, which means deletion.
    const Case cases[] = {
        {secondName, 3, false, heading2_},
        {QStringLiteral("Chapter"), 0, true, heading1_},
        {QStringLiteral("Figure"), 0, false, QString()},
    };
    for (const Case& test : cases) {
        const QString proposed = VXAutotitleStreamReassignmentSheet::proposedTargetForStream(
            stream(test.name.toUtf8().constData(), test.level, test.structure).get(), configuration());
        EXPECT_EQ(proposed, test.expected) << test.name.toStdString();
        // A null QString equals an empty one, so the comparison above cannot tell them apart. Only
        // the null string means deletion.
        EXPECT_EQ(proposed.isNull(), test.expected.isNull()) << test.name.toStdString();
    }
}

// Insert ▸ Cross-Reference… lists the headings; the one chosen, which had
// no target identifier, gets one, and the reference at the caret points
// at it; one undo takes both back.
TEST_F(AutotitleConfigurationPane, ACrossReferenceToAHeadingGivesItAnIdentifierInOneUndoStep)
{
    VXTextEditor* editor = pane().currentTextEditor();
    // The caret goes in front of the last character of the text.
    const uint64_t end = model()->documentAttributedString()->length() - 1;
    editor->setSelectedRange(pf::makeRange(end, 0));
    QStringList labels, formats;
    VXDocumentAspect::setCrossReferenceDialogRunner([&](VXCrossReferenceDialog& dialog, pf::ui::Window*) {
        for (const auto& target : dialog.targets())
            labels << target.label;
        // Targets count from 0, so this is the heading "Beta", as the check of the second label
        // confirms.
        dialog.selectTarget(1);
        for (const auto& format : VXCrossReferenceDialog::formatsForAutotitles(true))
            formats << format->formatName();
        // Index 3 in the list of formats checked below, "Reference on Page".
        dialog.chooseFormat(3);
        dialog.ok();
        return true;
    });
    ASSERT_TRUE(pane().validateInsertCrossReference());
    ASSERT_TRUE(pane().performInsertCrossReference());
    uitest::settle();
    // The runner refers to this test's local lists, so it is taken away once the dialog has been
    // used.
    VXDocumentAspect::setCrossReferenceDialogRunner({});
    // The headings, then the row where a virtual target is typed.
    ASSERT_EQ(labels.size(), 4);
    EXPECT_TRUE(labels[1].endsWith(QStringLiteral(": Beta"))) << qPrintable(labels[1]);
    EXPECT_EQ(labels[3], QStringLiteral("Virtual Target") + QChar(0x2026));
    EXPECT_EQ(formats, (QStringList{"Reference", "Title", "Page", "Reference on Page"}));

    // Lists headings and references in text order, each with its target identifier, so one
    // comparison covers both ends of the link. The runs are those over which all attributes stay
    // the same, so a heading and a reference that touch still come out as separate entries.
    const auto targetsAndReferences = [&] {
        QStringList found;
        const pf::AttributedString* string = model()->documentAttributedString();
        for (uint64_t i = 0; i < string->length();) {
            pf::Range run;
            pf::Dictionary* attributes = string->attributesAtIndexLongestEffectiveRangeInRange(i, &run, pf::makeRange(0, string->length()));
            if (auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey)))
                found << QStringLiteral("heading:") + autotitle->xRefTargetID();
            if (auto* reference = pf::as<VXReference>(attributes->objectForKey(kInlineReferenceKey)))
                found << QStringLiteral("reference:") + reference->xRefTargetID() + QLatin1Char(':') + reference->format()->formatName();
            i = std::max(i + 1, pf::maxRange(run));
        }
        return found;
    };
    // An empty identifier means the heading has none. Only the chosen second heading got one,
    // "heading", and the reference at the end carries the same.
    EXPECT_EQ(targetsAndReferences(),
              (QStringList{"heading:", "heading:heading", "heading:", "reference:heading:Reference on Page"}));
    model()->undoManager()->undo();
    uitest::settle();
    // The reference is gone and the second heading is without an identifier again, after one undo.
    EXPECT_EQ(targetsAndReferences(), (QStringList{"heading:", "heading:", "heading:"}));
}

// An existing reference opens the dialog on its target and format; OK puts
// the edited reference in its place (same identity) in one undo step, and
// Cancel changes nothing. A heading without an identifier is refused an
// empty or a used one, with a warning, and the dialog stays.
TEST_F(AutotitleConfigurationPane, AReferenceIsEditedInPlaceInOneUndoStep)
{
    VXTextEditor* editor = pane().currentTextEditor();
    editor->setSelectedRange(pf::makeRange(model()->documentAttributedString()->length() - 1, 0));
    QStringList warnings;
    // Answers each alert with 0 and notes its message, so no alert waits for a person. The
    // previous responder is kept and put back at the end, as this one refers to a local list.
    const auto previous = pf::ui::Alert::setResponder([&](const pf::ui::Alert& alert) {
        warnings << alert.messageText;
        return 0;
    });
    VXDocumentAspect::setCrossReferenceDialogRunner([&](VXCrossReferenceDialog& dialog, pf::ui::Window*) {
        dialog.selectTarget(1);
        // The first ok() finds an empty identifier, warns and leaves the dialog open; the second
        // goes through with "beta".
        dialog.targetIDField()->setStringValue(QString());
        dialog.ok();
        dialog.targetIDField()->setStringValue(QStringLiteral("beta"));
        dialog.chooseFormat(3);
        dialog.ok();
        // chosenTarget() is null until OK is accepted, so the answer tells whether the second ok()
        // got through.
        return dialog.chosenTarget() != nullptr;
    });
    ASSERT_TRUE(pane().performInsertCrossReference());
    uitest::settle();
    EXPECT_EQ(warnings, QStringList{"Target ID Missing"});

    // Finds the first reference of the text and stores where it starts. Without one it answers
    // null and leaves the offset as it was.
    const auto referenceAt = [&](uint64_t* offset) -> pf::Ref<VXReference> {
        const pf::AttributedString* string = model()->documentAttributedString();
        for (uint64_t i = 0; i < string->length(); ++i)
            if (auto* reference = pf::as<VXReference>(string->attributeAtIndex(kInlineReferenceKey, i, nullptr))) {
                *offset = i;
                return pf::Ref<VXReference>(reference);
            }
        return nullptr;
    };
    uint64_t offset = 0;
    pf::Ref<VXReference> inserted = referenceAt(&offset);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(inserted->xRefTargetID(), "beta");
    // Makes the location anew at each call from the offset found last, which is captured by
    // reference and so follows later searches.
    const auto at = [&] {
        return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), pf::makeRange(offset, 0));
    };

    // Cancel: the text as it was.
    const QString before = model()->documentAttributedString()->string();
    QString shown;
    VXDocumentAspect::setCrossReferenceDialogRunner([&](VXCrossReferenceDialog& dialog, pf::ui::Window*) {
        shown = dialog.formatField()->stringValue();
        // Opened on the reference's target, which the preview shows.
        EXPECT_TRUE(dialog.previewText().startsWith("Beta")) << qPrintable(dialog.previewText());
        // Changes the format text before cancelling, so there is something for Cancel to drop.
        dialog.formatField()->setStringValue(QStringLiteral("gone <Page #>"));
        dialog.cancel();
        return false;
    });
    // As Return and the context menu ask for it: the reference's inline location.
    pane().editObjectAtLocationForEditorController(at()->locationByMakingInline(kILT_XRef).get(), nullptr);
    EXPECT_EQ(shown, "<Auto-title Format> on page <Page #>");
    // Compared by content: target, format and the rest must be as they were inserted.
    EXPECT_TRUE(referenceAt(&offset)->isEqual(inserted.get()));
    EXPECT_EQ(model()->documentAttributedString()->string(), before);

    // A used identifier is refused too; the heading that has one shows it.
    VXDocumentAspect::setCrossReferenceDialogRunner([&](VXCrossReferenceDialog& dialog, pf::ui::Window*) {
        // Opening on an existing reference shows its target, but nothing counts as chosen before
        // OK.
        EXPECT_EQ(dialog.chosenTarget(), nullptr);
        EXPECT_EQ(dialog.targetIDField()->stringValue(), "beta");
        // The second heading already has its identifier, and the field does not let it be changed
        // here.
        EXPECT_FALSE(dialog.targetIDField()->isEditable());
        dialog.selectTarget(0);
        // "beta" belongs to the second heading, so it is refused for the first one. "alpha" is
        // free and goes through.
        dialog.targetIDField()->setStringValue(QStringLiteral("beta"));
        dialog.ok();
        dialog.targetIDField()->setStringValue(QStringLiteral("alpha"));
        dialog.formatField()->setStringValue(QStringLiteral("see p. <Page #>"));
        dialog.ok();
        return dialog.chosenTarget() != nullptr;
    });
    ASSERT_TRUE(pane().editReferenceAtLocation(at().get()));
    uitest::settle();
    // The list has grown by exactly one since the insertion, so the accepted ok() raised no alert.
    EXPECT_EQ(warnings, (QStringList{"Target ID Missing", "Target ID already Used"}));
    pf::Ref<VXReference> edited = referenceAt(&offset);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->xRefTargetID(), "alpha");
    // The same unique ID shows that the reference was edited and not replaced by a new one.
    EXPECT_EQ(edited->uniqueID(), inserted->uniqueID());
    // "see p. <Page #>" is read as two elements: the free text "see p. " and the page number at
    // index 1.
    ASSERT_EQ(edited->format()->elements().size(), 2u);
    EXPECT_EQ(edited->format()->elements()[1]->type(), VXReferenceFormatElement::PageNumber);
    // One undo: the old reference, and the first heading without its identifier.
    model()->undoManager()->undo();
    uitest::settle();
    // The reference points to "beta" again, with its first format.
    EXPECT_TRUE(referenceAt(&offset)->isEqual(inserted.get()));
    const pf::AttributedString* text = model()->documentAttributedString();
    // The first heading's autotitle starts at offset 0.
    EXPECT_TRUE(pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, 0, nullptr))->xRefTargetID().isEmpty());
    VXDocumentAspect::setCrossReferenceDialogRunner({});
    // Runner and responder are both static; left in place they would call into this test's dead
    // local variables.
    pf::ui::Alert::setResponder(previous);
}

// A picture in the lines is a target too: listed among the headings, it
// gets the identifier given, and the reference shows its
// title; one undo takes both back.
TEST_F(AutotitleConfigurationPane, APictureIsReferredToByItsTitle)
{
    VXTextEditor* editor = pane().currentTextEditor();
    // A picture of 40 by 20 made in memory, so the test needs no image file. Its 2 to 1 shape
    // makes the scaled sizes below easy to check.
    QImage pixels(40, 20, QImage::Format_RGB32);
    pixels.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    auto picture = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        VXImageData::initWithDataExtensionOriginalFileName(png, "png", "blue"), {40, 20}, 0);
    picture->setImageTitle(QStringLiteral("Blue field"));
    editor->setSelectedRange(pf::makeRange(model()->documentAttributedString()->length() - 1, 0));
    editor->insertInlineGraphicObjectAtSelectionSelect(picture.get(), false);
    // Ends the undo step of the picture's insertion. The undo at the end then takes back only the
    // reference and the identifier, and the picture stays.
    model()->undoManager()->closeAllOpenGroups();
    uitest::settle();
    // The picture has made the text longer, so the end is worked out again and the reference goes
    // in after it.
    editor->setSelectedRange(pf::makeRange(model()->documentAttributedString()->length() - 1, 0));
    QStringList labels;
    QString proposed;
    VXDocumentAspect::setCrossReferenceDialogRunner([&](VXCrossReferenceDialog& dialog, pf::ui::Window*) {
        for (const auto& target : dialog.targets())
            labels << target.label;
        dialog.selectTarget(labels.indexOf(QStringLiteral("Picture: Blue field")));
        // Read as soon as the target is selected, before anything is typed: the dialog proposes an
        // identifier by itself.
        proposed = dialog.targetIDField()->stringValue();
        // The preview shows the picture, scaled to fit and never enlarged.
        const struct {
            pf::Size fit;
            pf::Size shown;
        } fits[] = {{{20, 20}, {20, 10}}, {{100, 5}, {10, 5}}, {{100, 100}, {40, 20}}};
        // The scale is the smaller of the two ratios, and at most 1. For 20 by 20 these are 0.5
        // and 1, giving 20 by 10; for 100 by 5 they are 2.5 and 0.25, giving 10 by 5; 100 by 100
        // would allow enlarging, so the picture stays 40 by 20.
        for (const auto& c : fits) {
            pf::Ref<pf::AttributedString> preview = dialog.previewAttributedText(c.fit);
            const auto* shown = preview ? pf::as<VXInlineImage>(preview->attributeAtIndex(kInlineElementObjectKey, 0, nullptr)) : nullptr;
            if (!shown) {
                // Reports the failure and goes on. An ASSERT returns without a value, which a
                // function that answers bool does not allow.
                ADD_FAILURE() << "no picture in the preview";
                continue;
            }
            // A picture in the text is held by the object replacement character, U+FFFC.
            EXPECT_EQ(preview->string().left(1), QString(QChar(0xFFFC)));
            EXPECT_EQ(shown->frameSize().width, c.shown.width);
            EXPECT_EQ(shown->frameSize().height, c.shown.height);
        }
        // A heading's preview reads as the heading does in the text, number and title.
        dialog.selectTarget(0);
        pf::Ref<pf::AttributedString> heading = dialog.previewAttributedText({300, 40});
        const QString headingText = heading ? heading->string() : QString();
        EXPECT_TRUE(dialog.targets()[0].isAutotitle);
        // The row's label is a description, ": " and the title. Adding 2 skips the colon and the
        // space, which leaves the title to look for.
        EXPECT_TRUE(headingText.contains(labels[0].mid(labels[0].indexOf(QStringLiteral(": ")) + 2))) << qPrintable(headingText);
        // Laid out from the numbering, not the row's words in the interface font.
        EXPECT_FALSE(headingText.startsWith(dialog.previewText())) << qPrintable(headingText);
        // The row for a new virtual target says it stands for nothing yet.
        dialog.selectTarget(int64_t(dialog.targets().size()) - 1);
        EXPECT_TRUE(dialog.previewAttributedText({300, 40})->string().startsWith(dialog.previewText()));
        // The checks above moved the selection to other rows, so the picture is chosen again
        // before OK.
        dialog.selectTarget(labels.indexOf(QStringLiteral("Picture: Blue field")));
        dialog.formatField()->setStringValue(QStringLiteral("<Image Title> (p. <Page #>)"));
        dialog.ok();
        return true;
    });
    ASSERT_TRUE(pane().performInsertCrossReference());
    VXDocumentAspect::setCrossReferenceDialogRunner({});
    uitest::settle();
    // The three headings, the picture and the row for a virtual target.
    ASSERT_EQ(labels.size(), 5);
    EXPECT_EQ(labels[3], "Picture: Blue field");
    EXPECT_EQ(proposed, "picture");
    // Lists pictures and references in text order, with the first ten characters of each
    // reference's text.
    const auto imageAndReference = [&] {
        QStringList found;
        const pf::AttributedString* text = model()->documentAttributedString();
        for (uint64_t i = 0; i < text->length(); ++i) {
            if (auto* image = pf::as<VXInlineImage>(text->attributeAtIndex(kInlineElementObjectKey, i, nullptr)))
                found << QStringLiteral("image:") + image->xRefTargetID();
            pf::Range run;
            if (auto* reference = pf::as<VXReference>(text->attributeAtIndex(kInlineReferenceKey, i, &run))) {
                found << QStringLiteral("reference:") + reference->xRefTargetID() + QLatin1Char(':') +
                             text->string().mid(qsizetype(run.location), qsizetype(run.length)).left(10);
                // Goes to the last character of the reference, and the loop's own step then moves
                // past it. Without this a reference would be listed once for each of its
                // characters.
                i = pf::maxRange(run) - 1;
            }
        }
        return found;
    };
    const QStringList after = imageAndReference();
    ASSERT_EQ(after.size(), 2);
    // The picture has taken the identifier the dialog proposed, and the reference after it names
    // the same one.
    EXPECT_EQ(after[0], "image:picture");
    EXPECT_TRUE(after[1].startsWith("reference:picture:")) << qPrintable(after[1]);
    model()->undoManager()->undo();
    uitest::settle();
    // The picture is still there without an identifier, and the reference is gone.
    EXPECT_EQ(imageAndReference(), QStringList{"image:"});
}

// The cross-reference palette's finds, as the pane answers them: the next
// reference from the start, none before it, and none to a virtual target
// while the one reference's heading is there.
TEST_F(AutotitleConfigurationPane, ThePaletteFindsReferencesOfTheKindChosen)
{
    VXTextEditor* editor = pane().currentTextEditor();
    const uint64_t end = model()->documentAttributedString()->length() - 1;
    editor->setSelectedRange(pf::makeRange(end, 0));
    VXDocumentAspect::setCrossReferenceDialogRunner([&](VXCrossReferenceDialog& dialog, pf::ui::Window*) {
        // Refers to the second heading, a real target, so the search for virtual targets below has
        // nothing to find.
        dialog.selectTarget(1);
        dialog.ok();
        return true;
    });
    ASSERT_TRUE(pane().performInsertCrossReference());
    VXDocumentAspect::setCrossReferenceDialogRunner({});
    uitest::settle();
    pf::Range reference{};
    const pf::AttributedString* text = model()->documentAttributedString();
    // Leaves the whole range of the reference in the variable; the finds below are compared with
    // it.
    for (uint64_t i = 0; i < text->length(); ++i)
        if (text->attributeAtIndex(kInlineReferenceKey, i, &reference))
            break;
    ASSERT_GT(reference.length, 0u);

    editor->setSelectedRange(pf::makeRange(0, 0));
    // A find without a result beeps once, so counting from here tells it from one that finds
    // something.
    const int beeps = services_.beeps();
    pane().findPreviousReference(VXCrossReferenceFindAny);
    EXPECT_EQ(services_.beeps(), beeps + 1);
    pane().findNextReference(VXCrossReferenceFindVirtualTarget);
    EXPECT_EQ(services_.beeps(), beeps + 2);
    // Neither of the two failed finds moved the caret.
    EXPECT_EQ(editor->selectedRange(), pf::makeRange(0, 0));
    pane().findNextReference(VXCrossReferenceFindAny);
    // A find selects the reference in its full length, not just its start.
    EXPECT_EQ(editor->selectedRange(), reference);
    // From the reference itself, the next is none; the previous from the end is it.
    pane().findNextReference(VXCrossReferenceFindAny);
    // The search does not wrap round to the start: with the only reference selected, it beeps.
    EXPECT_EQ(services_.beeps(), beeps + 3);
    editor->setSelectedRange(pf::makeRange(model()->documentAttributedString()->length() - 1, 0));
    pane().findPreviousReference(VXCrossReferenceFindAny);
    EXPECT_EQ(editor->selectedRange(), reference);
}

// Insert ▸ Cross-Reference… is not offered in a heading's title: a
// reference there could show the heading it stands in.
TEST_F(AutotitleConfigurationPane, NoCrossReferenceGoesIntoAHeadingsTitle)
{
    VXMultipartEditor* editor = pane().multipartEditor();
    const pf::AttributedString* text = model()->mainTextString();
    // Serves as "not found yet" and also ends the loop as soon as the second heading has been
    // seen.
    uint64_t second = pf::NotFound;
    int seen = 0;
    for (uint64_t i = 0; i < text->length() && second == pf::NotFound;) {
        pf::Range run;
        // The count goes up only for runs that are autotitles, because the right side is evaluated
        // only when the left side holds.
        if (pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, i, &run)) && ++seen == 2)
            second = i;
        i = std::max(i + 1, pf::maxRange(run));
    }
    ASSERT_NE(second, pf::NotFound);
    // The heading is selected over its autotitle's whole range, since the command below acts on
    // the selection.
    const pf::Range run = getAutotitleRangeAtOffset(text, second);
    ASSERT_TRUE(editor->selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), run).get(), 1));
    // With the autotitle selected, the newline command opens the title for editing and does not
    // break the line. The next check makes sure of it.
    ASSERT_TRUE(editor->textEditorDoCommand(editor->mainFlowEditor(), VXCommand::InsertNewline));
    ASSERT_EQ(editor->currentEditor(), editor->autotitleEditor()) << "the caret is in the heading's title";
    // No reference goes into a title, so none can show the heading it stands in.
    EXPECT_FALSE(pane().validateInsertCrossReference());
    // The member has to be named through this, as the local variable of the same name hides it.
    const QString before = this->text();
    // The command is run although it is not offered, to show that it refuses by itself and leaves
    // the text alone.
    EXPECT_FALSE(pane().performInsertCrossReference());
    uitest::settle();
    EXPECT_EQ(this->text(), before);
}

// The autotitle style editor: the configuration editor on a copy of the
// style, nothing in the style until Save; Save gives the style the streams
// and formats made; the style-sets session opens it for autotitle styles.
TEST(AutotitleStyleEditor, ChangesReachTheStyleOnlyOnSave)
{
    // This test has no fixture, so it sets up the application itself.
    uitest::application();
    pf::Ref<VXStyleSet> writer = VXWriterStyleSet();
    auto* style = dynamic_cast<VXAutotitleStyle*>(writer->styleArrayForKind(VXStyleKind::Autotitle)->defaultStyle());
    ASSERT_TRUE(style);
    // Counted by building a configuration from the style, which is also how the style is read
    // after each session.
    const uint64_t streams = VXAutotitleConfiguration::initWithAutotitleStyle(style)->streamCount();
    // The same edits for both sessions, so that only the way they end differs.
    const auto addFigures = [](VXAutotitleStyleEditor& e) {
        VXAutotitleConfigurationSheet* sheet = e.configurationEditor();
        sheet->selectRow(0);
        sheet->addStream(false);
        sheet->renameStream(QStringLiteral("Figure"));
        type(sheet->formatEditor(), 0, QStringLiteral("Figure "));
        // An edit in the embedded configuration editor has to count as a change of the style
        // editor, or Save would stay disabled.
        EXPECT_TRUE(e.saveEnabled());
    };
    auto editor = pf::make<VXAutotitleStyleEditor>(style, writer.get(), nullptr);
    // Runs inside the modal loop once the window is up. It has to end with cancelButton() or
    // saveButton(), since runEditingSession does not return before one of them stops the loop.
    editor->didShow = [&](VXAutotitleStyleEditor& e) {
        addFigures(e);
        e.cancelButton();
    };
    EXPECT_FALSE(editor->runEditingSession(false));
    EXPECT_EQ(VXAutotitleConfiguration::initWithAutotitleStyle(style)->streamCount(), streams);

    // A new editor, so the second session starts from the untouched style and not from the
    // cancelled working copy.
    editor = pf::make<VXAutotitleStyleEditor>(style, writer.get(), nullptr);
    editor->didShow = [&](VXAutotitleStyleEditor& e) {
        addFigures(e);
        e.saveButton();
    };
    EXPECT_TRUE(editor->runEditingSession(false));
    // Built from the style again, so the checks see what Save has stored and not what the editor
    // holds.
    pf::Ref<VXAutotitleConfiguration> saved = VXAutotitleConfiguration::initWithAutotitleStyle(style);
    ASSERT_EQ(saved->streamCount(), streams + 1);
    bool found = false;
    // The test never set the new stream's identification, so the stream is looked for by its name.
    for (uint64_t i = 0; i < saved->streamCount(); ++i)
        if (VXAutotitleStream* stream = saved->streamWithIdentification(saved->streamIdentificationForStreamIndex(i));
            stream->name() == "Figure") {
            found = true;
            EXPECT_FALSE(stream->isStructure());
            EXPECT_TRUE(formatText(stream->mainFormat()).startsWith(QStringLiteral("Figure "))) << qPrintable(formatText(stream->mainFormat()));
        }
    EXPECT_TRUE(found);

    VXAutotitleStyleEditor::registerWithStyleSetEditor();
    // The style-set editor can open this editor only after the registration above.
    EXPECT_TRUE(VXStyleSetEditor::hasEditorMaker(VXStyleKind::Autotitle));
}

} // namespace
