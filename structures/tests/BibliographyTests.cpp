// The model side of a bibliography scan: the marks in verified temporary
// citations, citations taking their scan items in reading order (notes
// included) and reverting when the scan is undone, bibliography sections
// inserted, replaced and removed, and formatted bibliographies styled by
// the document's mappings.

#include "foundation/services/VXServiceSlot.h"
#include "structures/tests/AutotitleTextTestSupport.h"

#include "text/testing/TextTestSupport.h"

#include "structures/citations/VXBibliographyConfiguration.h"
#include "structure-operations/conversions/VXBibliographyStyling.h"
#include "structures/citations/VXCitationScanning.h"
#include "structures/citations/VXExternalCitation.h"
#include "structure-operations/editing/VXStringBibliography.h"
#include "structure-operations/editing/VXTextToCitations.h"
#include "attributes/enums/VXIndexEnums.h"
#include "structures/notes/VXNote.h"
#include "foundation/undo/VXUndoManager.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "text/ranges/VXParagraphRanges.h"

#include "pf/Null.h"
#include "pf/String.h"

#include <optional>
#include <functional>

using autotitletexttest::deeplyEqualTexts;
using autotitletexttest::LengthNoticeRecorder;
using structurestest::plainCharacters;
using structurestest::styledText;

namespace {

// A note that edits its text through a wrapper of its own, as the editing
// engine's notes do.
class BibliographyWrappedNote : public VXNote {
public:
    BibliographyWrappedNote(const pf::AttributedString* text, VXNoteStream* stream) : VXNote(text, stream, 0) {}
    // The wrapper is made on first use and then kept, so repeated calls edit through the same one.
    // It is attached to the note's own text, which is why the edits of a scan can be read back
    // from text().
    VXString* vxStringWrapper() override
    {
        if (!wrapper_)
            wrapper_ = VXString::initByAttachingMutableAttributedStringInsideTable(text(), false);
        return wrapper_.get();
    }

private:
    // Owned by the note, so the plain pointer handed out stays valid as long as the note does.
    pf::Ref<VXString> wrapper_;
};

// A citation not yet rendered has an empty final text, not a null one. The rendered form is "(1)",
// three characters whatever the temporary text, and the length checks below count on that.
pf::Ref<VXExternalCitation> citationOf(const QString& temp, bool renderedFinal = false)
{
    VXExternalCitation::Values values;
    values.tempCitation = styledText(temp);
    values.finalCitation = styledText(renderedFinal ? QStringLiteral("(1)") : QString());
    values.renderAsFinal = renderedFinal;
    return VXExternalCitation::initWithValues(std::move(values));
}

pf::Ref<pf::AttributedString> citationRun(const VXExternalCitation* citation)
{
    return citation->modelString(plainCharacters().get());
}

// The end-of-text character is added once, after the last piece, so pieces must come without their
// own. An empty list gives a text that is only its end.
pf::Ref<pf::MutableAttributedString> piecesOf(std::initializer_list<pf::Ref<pf::AttributedString>> pieces)
{
    auto text = pf::MutableAttributedString::create();
    for (const auto& piece : pieces)
        text->appendAttributedString(piece.get());
    text->appendAttributedString(styledText(eotString()).get());
    return text;
}

// Gives null where no citation stands, which the loop over converted texts uses to tell citations
// from ordinary characters.
VXExternalCitation* citationAt(const pf::AttributedString* text, uint64_t offset)
{
    return pf::as<VXExternalCitation>(text->attributeAtIndex(kInlineExternalCitationKey, offset, nullptr));
}

// The items differ only in their temporary text; the RTF and the record are the same in each. A
// test can therefore tell from the temporary text alone which item a citation took.
pf::Ref<pf::Array> itemsOf(std::initializer_list<const char*> temps)
{
    auto items = pf::MutableArray::create();
    for (const char* temp : temps)
        items->addObject(VXCitationScanItem::initWithTempCitationFinalCitationXMLRecord(QString::fromUtf8(temp),
                                                                                      QStringLiteral("{\\rtf1 x}"), "<r/>"));
    return items;
}

// Final citations are the RTF's text in the citation's attributes.
pf::Ref<pf::AttributedString> plainRTFCitation(const VXResolvedCitationRequest& request, QString*)
{
    // The RTF isn't parsed but put between brackets as it is, so "{\rtf1 x}" shows up as "[{\rtf1
    // x}]" and a test can see that the builder ran. The error argument is left alone, since this
    // builder doesn't fail.
    return pf::AttributedString::create(QStringLiteral("[") + request.rtf + QStringLiteral("]"), request.baseAttributes);
}

// Each test gets a new fixture, and with it an empty undo history and an empty list of notices.
class Bibliography : public ::testing::Test {
protected:
    // The wrapper edits the text it is given and makes no copy. A test that wants to compare with
    // the state before has to copy the text before it wraps it.
    pf::Ref<VXString> wrap(const pf::Ref<pf::MutableAttributedString>& text)
    {
        return VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(text.get(), undo_.get(),
                                                                                                     true, false);
    }
    // Null items together with both flags off undo an earlier scan. The index is optional; when
    // given, it is advanced by the scan and tells the caller how many citations were met. The
    // result says whether the text changed.
    bool scan(VXString* string, const pf::Array* items, bool verify, bool finals, uint64_t* index = nullptr)
    {
        return applyCitationsWithCitationScanItemsApplyVerificationApplyFinalCitationsCitationStyleMappingsBracketCharacterSuperscriptLengthChangeClientDigInNotesDigInTablesDocumentPartTextLocationCurrentCitationIndex(
            VXCitationApplication{.string = string,
                                  .scanItems = items,
                                  .applyVerification = verify,
                                  .applyFinalCitations = finals,
                                  .bracketCharacter = u'(',
                                  .client = &lengths_,
                                  .digInNotes = true,
                                  .digInTables = true,
                                  .currentCitationIndex = index});
    }
    void undoAll()
    {
        // Edits may still sit in an open group, so the groups are closed before asking what can be
        // undone. The loop then goes back to the beginning of the history, not just one step.
        undo_->closeAllOpenGroups();
        while (undo_->undoManager()->canUndo())
            undo_->undo();
    }

    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    // Notices add up over all calls made with this client, so a check of the whole list belongs
    // right after the first edit.
    LengthNoticeRecorder lengths_;
};

} // namespace

TEST(CitationScanMarks, MarksBecomeOptionsAndEmptyComponentsAreFilled)
{
    const struct {
        const char* temp;
        const char* stripped;
        // Each mark sets one option: "!" self removal, "*" no enclosing, "_" no superscript. They
        // count only in front of the text, after optional spaces, and may be repeated; in "Smith!"
        // the mark is part of the text.
        bool selfRemove, dontEnclose, suppressSuperscript;
    } cases[] = {
        {"  !*_Smith, 2001", "Smith, 2001", true, true, true},
        {"*Smith", "Smith", false, true, false},
        {"!!Smith", "Smith", true, false, false},
        {"Smith!", "Smith!", false, false, false},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.temp);
        // The flags start as true so that the cases expecting false show that the filter also
        // clears them and doesn't merely set the ones it finds.
        bool a = true, b = true, d = true;
        filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript(&text, &a, &b, &d);
        EXPECT_EQ(text, QString::fromUtf8(c.stripped)) << c.temp;
        EXPECT_EQ(std::tuple(a, b, d), std::tuple(c.selfRemove, c.dontEnclose, c.suppressSuperscript)) << c.temp;
    }
    LogCapture log;
    // An empty component takes the original's component at the same position, so the gap between
    // "Smith" and "Doe" becomes "B". This needs equal counts; with two components against three
    // there is no sure match, and the new text is returned as it is.
    EXPECT_EQ(stringByValidatingVerifiedTempCitaionsWithOriginalTempCitation("Smith;;Doe", "A;B;C"), "Smith;B;Doe");
    EXPECT_EQ(stringByValidatingVerifiedTempCitaionsWithOriginalTempCitation("A;B", "A;B;C"), "A;B");
    // One line for two calls: only the mismatch is logged, and filling a gap is silent.
    ASSERT_EQ(log.lines().size(), 1);
    // The text has to match the logged message letter for letter, spelling included, so the two
    // can only be changed together.
    EXPECT_TRUE(log.lines()[0].contains("mistmatching componant count for temp citation. Original: A;B;C, New: A;B"));

    auto configuration = VXBibliographyConfiguration::create();
    configuration->setMultibibOn(true);
    configuration->setFormatName("Numbered");
    auto copy = pf::dynamicCast<VXBibliographyConfiguration>(configuration->copy());
    EXPECT_TRUE(copy->multibibOn());
    // Never set on the original, so the copy has to show it off as well, while the two values that
    // were set come across.
    EXPECT_FALSE(copy->shouldGenerateBibliography());
    EXPECT_EQ(copy->formatName(), "Numbered");
}

TEST_F(Bibliography, UnscanningRevertsEveryCitationToItsTemporaryText)
{
    // All three are rendered as "(1)", and their temporary texts have five, three and three
    // letters. Only the first run therefore has to change its length when the citations are
    // reverted.
    auto text = piecesOf({citationRun(citationOf("Smith", true).get()), styledText(" and "),
                          citationRun(citationOf("Doe", true).get()), styledText(" "), citationRun(citationOf("Roe", true).get())});
    auto string = wrap(text);
    EXPECT_TRUE(scan(string.get(), nullptr, false, false));
    // A run is one character longer than the text it stands for: six for "Smith", four for "Doe"
    // and "Roe".
    EXPECT_EQ(string->getString(), QString(6, QChar(VXCitationCharacter)) + " and " + QString(4, QChar(VXCitationCharacter)) +
                                       " " + QString(4, QChar(VXCitationCharacter)) + eotString());
    EXPECT_FALSE(citationAt(string->attributedString(), 0)->renderAsFinal());
    // The range is the one before the edit, four characters for "(1)", and the delta of 2 brings
    // it to six. Runs that keep their length send no notice.
    EXPECT_EQ(lengths_.notices, (std::vector<LengthNoticeRecorder::Notice>{{{0, 4}, 2}}));   // "(1)" was as long as "Doe"
    EXPECT_FALSE(scan(string.get(), nullptr, false, false));   // nothing left to revert
}

TEST_F(Bibliography, ItemsAreTakenInReadingOrderThroughNotes)
{
    // Held in an optional so that the registration can be ended at a chosen point by a reset and
    // not only at the end of the block.
    std::optional<VXServiceScope<VXResolvedCitationRTFBuilder>> builderScope(std::in_place, &plainRTFCitation);
    auto noteText = piecesOf({citationRun(citationOf("InNote").get())});
    auto note = pf::make<BibliographyWrappedNote>(noteText.get(), nullptr);
    // The note stands between the two citations, so its citation has to take the second item. If
    // notes were scanned after the main text, "Two" and "Three" would change places.
    auto text = piecesOf({citationRun(citationOf("First").get()), note->modelString(plainCharacters().get()),
                          citationRun(citationOf("Last").get())});
    auto string = wrap(text);
    uint64_t index = 0;
    EXPECT_TRUE(scan(string.get(), itemsOf({"One", "Two", "Three"}).get(), true, false, &index));
    // One index runs through the main text and the note, which is why it ends at 3 and not at 2.
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(citationAt(string->attributedString(), 0)->tempCitation()->string(), "One");
    EXPECT_EQ(citationAt(note->text(), 0)->tempCitation()->string(), "Two");
    // The last position holds the end-of-text character, so the one before it is the last
    // character of the final citation's run, whatever that run's length.
    const uint64_t last = string->length() - 2;
    EXPECT_EQ(citationAt(string->attributedString(), last)->tempCitation()->string(), "Three");
    EXPECT_EQ(citationAt(string->attributedString(), last)->xmlRecord(), "<r/>");
    builderScope.reset();
}

TEST_F(Bibliography, CitationsAreListedInTheOrderTheScanTakesThem)
{
    auto noteText = piecesOf({citationRun(citationOf("InNote").get())});
    auto note = pf::make<BibliographyWrappedNote>(noteText.get(), nullptr);
    auto text = piecesOf({citationRun(citationOf("First").get()), note->modelString(plainCharacters().get()),
                          citationRun(citationOf("Last").get())});
    QStringList listed;
    // The two flags are for notes and tables. The order must be that of the scan, because a list
    // made here is matched to scan items by position alone.
    forEachCitationInScanOrder(text.get(), true, true,
                               [&](const VXExternalCitation* citation) { listed << citation->tempCitation()->string(); });
    EXPECT_EQ(listed, QStringList({"First", "InNote", "Last"}));
    listed.clear();
    // With notes left out, the citation inside is passed over and the ones around it keep their
    // order. Such a list has one entry fewer and doesn't fit a scan that goes into notes.
    forEachCitationInScanOrder(text.get(), false, true,
                               [&](const VXExternalCitation* citation) { listed << citation->tempCitation()->string(); });
    EXPECT_EQ(listed, QStringList({"First", "Last"}));
}

TEST_F(Bibliography, FinalCitationsFollowTheOptionsAsTheyStood)
{
    std::optional<VXServiceScope<VXResolvedCitationRTFBuilder>> builderScope(std::in_place, &plainRTFCitation);
    auto string = wrap(piecesOf({citationRun(citationOf("Smith").get())}));
    // Verification and final citations run in the same pass. The "!" of the item is taken off the
    // text and becomes the citation's self-removal option.
    EXPECT_TRUE(scan(string.get(), itemsOf({"!Smith"}).get(), true, true));
    VXExternalCitation* scanned = citationAt(string->attributedString(), 0);
    EXPECT_TRUE(scanned->selfRemove());
    EXPECT_TRUE(scanned->renderAsFinal());
    // Excluded only from now on: this pass still made the final citation.
    EXPECT_EQ(scanned->finalCitation()->string(), "[{\\rtf1 x}]");
    // Ends the registration before the second half, which depends on no builder being there.
    builderScope.reset();

    // Without a registered builder the final citation is a placeholder text.
    LogCapture log;
    auto plain = wrap(piecesOf({citationRun(citationOf("Doe").get())}));
    EXPECT_TRUE(scan(plain.get(), itemsOf({"Doe"}).get(), false, true));
    EXPECT_EQ(citationAt(plain->attributedString(), 0)->finalCitation()->string(), "???");
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_EQ(log.lines()[0], "(E) Error reading citation RTF: not available");
}

TEST_F(Bibliography, ACitationWithoutScanItemKeepsWhatItHas)
{
    LogCapture log;
    auto string = wrap(piecesOf({citationRun(citationOf("A").get()), citationRun(citationOf("B").get())}));
    uint64_t index = 0;
    // One item for two citations. The first changes, which is enough for the result to be true;
    // the second finds no item and keeps "B".
    EXPECT_TRUE(scan(string.get(), itemsOf({"Alpha"}).get(), true, false, &index));
    // The index moves on for the citation without an item too, so it counts citations met and not
    // items used.
    EXPECT_EQ(index, 2u);
    // Counted from the end because the first run grew when "A" became "Alpha". Three back from the
    // length lies inside the last run as long as that run has at least two characters.
    const uint64_t second = string->length() - 3;
    EXPECT_EQ(citationAt(string->attributedString(), second)->tempCitation()->string(), "B");
    ASSERT_EQ(log.lines().size(), 1);
    // The item number in the message counts from 0, so item 1 is the second one, and there was
    // only one.
    EXPECT_TRUE(log.lines()[0].contains("no scan item 1 of 1 for a citation"));
}

TEST_F(Bibliography, SectionsAreInsertedReplacedAndRemoved)
{
    auto original = piecesOf({styledText("a\rb")});
    // Taken before wrapping, since every edit below goes into the original text itself.
    auto before = pf::dynamicCast<pf::AttributedString>(original->copy());
    auto string = wrap(original);
    auto bibliography = styledText(QStringLiteral("Body") + eotString());
    // The arguments after the bibliography are the sub-bibliographies, none here, and the client
    // to be told of length changes.
    applyMasterBibliographySubBibliographiesLengthChangeClient(string.get(), bibliography.get(), nullptr, &lengths_);
    const QString inserted = QStringLiteral("a\rb") + QChar(VXSectionBreakCharacter) + "Body" + eotString();
    EXPECT_EQ(string->getString(), inserted);
    // Inserted in front of the end-of-text character, at 3. The section break and the four letters
    // of "Body" make 5; the bibliography's own end isn't added, as the text already has one.
    EXPECT_EQ(lengths_.notices, (std::vector<LengthNoticeRecorder::Notice>{{{3, 0}, 5}}));
    auto tag = pf::str(VXBibliographySectionTag);
    // The tagged section begins after its break: the break is at 3, the section at 4.
    EXPECT_EQ(rangeOfSectionWithTag(string->attributedString(), tag.get()).location, 4u);

    applyMasterBibliographySubBibliographiesLengthChangeClient(string.get(), bibliography.get(), nullptr, nullptr);
    EXPECT_EQ(string->getString(), inserted);   // replaced, not added

    // A bibliography that is only its end counts as empty. The section goes together with the
    // break before it, so no empty section is left behind.
    applyMasterBibliographySubBibliographiesLengthChangeClient(string.get(), styledText(eotString()).get(), nullptr, nullptr);
    EXPECT_EQ(string->getString(), QStringLiteral("a\rb") + eotString());
    EXPECT_EQ(rangeOfSectionWithTag(string->attributedString(), tag.get()).location, pf::NotFound);
    // Goes back over the insertion, the replacement and the removal, so the comparison covers all
    // three.
    undoAll();
    EXPECT_TRUE(deeplyEqualTexts(string->attributedString(), before.get()));

    // A text that is only its end: the bibliography starts the text, with
    // no section break before it.
    auto empty = wrap(piecesOf({}));
    applyMasterBibliographySubBibliographiesLengthChangeClient(empty.get(), bibliography.get(), nullptr, nullptr);
    EXPECT_EQ(empty->getString(), QStringLiteral("Body") + eotString());
}

TEST_F(Bibliography, SubBibliographiesGoToTheirPageRanges)
{
    auto string = wrap(piecesOf({styledText(QStringLiteral("a") + QChar(VXPageStyleBreakCharacter) + "b")}));
    // Entries belong to page ranges by position. The page-style break makes two ranges, and the
    // null object keeps the second place in the array to say that this range gets no bibliography.
    auto subs = pf::Array::withObjects({styledText(QStringLiteral("B1") + eotString()), pf::Ref<pf::Object>(pf::Null::null())});
    applyMasterBibliographySubBibliographiesLengthChangeClient(string.get(), nullptr, subs.get(), nullptr);
    const QString text = string->getString();
    // "B1" goes to the end of the first range, in front of the page-style break, with a section
    // break of its own. Its end-of-text character is dropped, and the second range stays as it
    // was.
    EXPECT_EQ(text, QStringLiteral("a") + QChar(VXSectionBreakCharacter) + "B1" + QChar(VXPageStyleBreakCharacter) + "b" +
                        eotString());
    auto tag = pf::str(VXSubBibliographySectionTag);
    // The "a" is at 0 and the section break at 1, so the section starts at 2.
    EXPECT_EQ(rangeOfSectionWithTag(string->attributedString(), tag.get()).location, 2u);
    // Without sub-bibliographies every one is removed.
    applyMasterBibliographySubBibliographiesLengthChangeClient(string.get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(rangeOfSectionWithTag(string->attributedString(), tag.get()).location, pf::NotFound);
}

TEST_F(Bibliography, ScanEditsUndoToDeeplyEqualTexts)
{
    // The edits are held as functions so that one loop can check each against its own new text.
    // They call the fixture's scan and so record into the same undo history.
    struct Case {
        const char* name;
        std::function<void(VXString*)> edit;
    };
    const Case cases[] = {
        {"verify", [&](VXString* s) { scan(s, itemsOf({"One", "Two"}).get(), true, false); }},
        {"unscan", [&](VXString* s) { scan(s, nullptr, false, false); }},
        {"master bibliography",
         [&](VXString* s) {
             applyMasterBibliographySubBibliographiesLengthChangeClient(s, styledText(QStringLiteral("Bib") + eotString()).get(),
                                                                        nullptr, nullptr);
         }},
    };
    for (const Case& c : cases) {
        // One citation is rendered and one is not, so each case finds work: unscanning needs the
        // first, and verification changes both texts.
        auto text = piecesOf({citationRun(citationOf("A", true).get()), styledText("\r"), citationRun(citationOf("B").get())});
        auto before = pf::dynamicCast<pf::AttributedString>(text->copy());
        auto string = wrap(text);
        c.edit(string.get());
        // Makes sure that the edit did something; otherwise the comparison after undoing would
        // pass without proving anything.
        EXPECT_FALSE(deeplyEqualTexts(string->attributedString(), before.get())) << c.name;
        // Also empties the undo history for the next case, which shares the undo manager but has
        // another text.
        undoAll();
        EXPECT_TRUE(deeplyEqualTexts(string->attributedString(), before.get())) << c.name;
    }
}

TEST(BibliographyStyling, RunsTakeTheMappingOfTheirForm)
{
    // The plain attributes are copied before the font is set, and copied again into an unchanging
    // dictionary for the run, so the runs don't share attributes that can still be altered.
    auto fontRun = [](const QString& text, const QString& face, bool underlined) {
        auto attributes = plainCharacters()->mutableCopy();
        attributes->setObjectForKey(VXCharacterFont::characterFontWithFamilyFace(QStringLiteral("Times"), face),
                                    kCharacterMainFontKey);
        if (underlined)
            attributes->setObjectForKey(pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1)), kCharacterLineTypeKey);
        return pf::AttributedString::create(text, pf::dynamicCast<pf::Dictionary>(attributes->copy()));
    };
    // The name serves as style name and as style identifier, so the checks below can tell by the
    // name which mapping a run received.
    auto mapped = [](const char* name) {
        return pf::Ref<pf::Object>(pf::Dictionary::withStringKeys(
            {{kCharacterStyleKey, VXCharacterStyle::initWithNameShortcutStyleIDVariations(name, QString(), name, nullptr)}}));
    };
    auto empty = pf::Ref<pf::Object>(pf::Dictionary::create());
    // The position in the array decides which form an entry is for: 0 is plain text, 3 bold italic
    // and 4 underlined. The other positions hold empty dictionaries to keep these in place.
    auto mappings = pf::Array::withObjects({mapped("Plain"), empty, empty, mapped("BoldItalic"), mapped("Underlined"), empty,
                                            empty, empty});
    auto setup = VXBibliographySetup::initWithBibliographyParagraphStyleBibliographyCharacterStyleBibliographyCharacterStyleMappingsCitationStyleMappingActiveCitationStyleMappings(
        VXParagraphStyle::defaultParagraphStyle(), VXCharacterStyle::defaultCharacterStyle(), mappings.get(), false, nullptr);

    auto text = pf::MutableAttributedString::create();
    // The runs start at 0, 6 and 11, because "plain " has six characters and "both " five. The
    // offsets checked below are these starts.
    text->appendAttributedString(fontRun("plain ", "Regular", false).get());
    text->appendAttributedString(fontRun("both ", "Bold Italic", false).get());
    text->appendAttributedString(fontRun("under", "Regular", true).get());
    auto styled = attributedStringByApplyingBibliographySetupParagraphDirectionInhibitStyleMapping(
        text.get(), setup.get(), VXParagraphDirection::leftToRight(), false);
    // Styling must leave the characters alone. If it didn't, the offsets below would point into
    // the wrong runs, so the test stops here.
    ASSERT_EQ(styled->string(), text->string());
    auto styleName = [&](uint64_t offset) {
        auto* style = pf::as<VXCharacterStyle>(styled->attributeAtIndex(kCharacterStyleKey, offset, nullptr));
        return style ? style->styleName() : QString();
    };
    EXPECT_EQ(styleName(0), "Plain");
    EXPECT_EQ(styleName(6), "BoldItalic");
    EXPECT_EQ(styleName(11), "Underlined");
    // The paragraph style of the setup and the given direction are put on the text in addition to
    // the mapped character styles.
    EXPECT_EQ(styled->attributeAtIndex(xml_paragraph_style, 0, nullptr), VXParagraphStyle::defaultParagraphStyle());
    EXPECT_EQ(styled->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::leftToRight());

    // Mappings inhibited: the bibliography style with the bold italic font.
    auto automatic = attributedStringByApplyingBibliographySetupParagraphDirectionInhibitStyleMapping(
        text.get(), setup.get(), nullptr, true);
    EXPECT_EQ(automatic->attributeAtIndex(kCharacterStyleKey, 6, nullptr), VXCharacterStyle::defaultCharacterStyle());
    // With one style for the whole bibliography, bold and italic would be lost unless the font
    // kept them. The font is therefore resolved from the attributes and must have exactly these
    // two traits.
    auto* font = resolveMainFont(automatic->attributesAtIndex(6, nullptr));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->fontTraits(), VXCharacterFontBoldTrait | VXCharacterFontItalicTrait);
}

TEST(TextToCitations, DelimitedTextBecomesCitationsAndTheRestStaysAsTyped)
{
    const struct {
        const char* name;
        int32_t delimiters;
        QString typed;
        QStringList citations;   // the temporary texts made, in order
        QString left;            // the text around them, a citation as "@"
    } cases[] = {
        {"two in curly brackets", 0, "See {Smith, 2001} and {Doe}.", {"Smith, 2001", "Doe"}, "See @ and @."},
        {"square brackets", 1, "As [Smith, 2001] says", {"Smith, 2001"}, "As @ says"},
        {"the other type's delimiters stay", 1, "As {Smith} says", {}, "As {Smith} says"},
        {"no closing delimiter", 0, "An open {Smith, 2001", {}, "An open {Smith, 2001"},
        {"only options", 0, "Marks {!*_} alone", {}, "Marks {!*_} alone"},
        {"empty", 0, "Empty {} pair", {}, "Empty {} pair"},
        {"over a paragraph's end", 0, "Open {Smith\rDoe} here", {}, "Open {Smith\rDoe} here"},
        // The first opening delimiter reaches the closing one; the one
        // inside is filtered out of the temporary text.
        {"an opening delimiter inside", 0, "{a {Smith}", {"a Smith"}, "@"},
        {"options taken off", 0, "{!Smith}", {"Smith"}, "@"},
    };
    for (const auto& c : cases) {
        auto text = pf::MutableAttributedString::create();
        text->appendAttributedString(styledText(c.typed + eotString()).get());
        // The text is converted in place. The two flags after the delimiter type let the
        // conversion go into notes and tables.
        const bool changed = convertTextToCitationsWithDelimiterTypeDigInNotesDigInTables(
            text.get(), VXCitationDelimiterType::citationDelimiterTypeWithValue(c.delimiters), true, true);
        // The result is true exactly when at least one citation was made, so the cases that keep
        // their text also check that no change is reported.
        EXPECT_EQ(changed, !c.citations.isEmpty()) << c.name;
        QStringList made;
        QString left;
        // Rebuilds the text with "@" for each citation and stops before the end-of-text character.
        // Adding 1 to the index, not taking 1 from the length, keeps the unsigned comparison right
        // even for an empty text.
        for (uint64_t i = 0; i + 1 < text->length();) {
            if (const VXExternalCitation* citation = citationAt(text.get(), i)) {
                made.append(citation->tempCitation()->string());
                left += QLatin1Char('@');
                pf::Range run;
                // Fetches the extent of the citation's run so that the loop can jump behind it.
                // Going on by a single character would list the same citation once for each
                // character of its run.
                text->attributeAtIndex(kInlineExternalCitationKey, i, &run);
                i = run.location + run.length;
                continue;
            }
            left += text->characterAtIndex(i);
            ++i;
        }
        EXPECT_EQ(made, c.citations) << c.name;
        EXPECT_EQ(left, c.left) << c.name;
    }
}

TEST(TextToCitations, ANoteIsConvertedIntoANewNoteAndTheOldOneKeepsItsText)
{
    auto noteText = pf::MutableAttributedString::create();
    noteText->appendAttributedString(styledText("In a note {Roe}" + eotString()).get());
    pf::Ref<VXNote> note = VXNote::initWithTextStreamRuntimeID(noteText.get(), nullptr, 0);
    ASSERT_TRUE(note);
    // "Main" has four characters, so the note's run begins at 4, the offset used to find the
    // converted note.
    auto text = piecesOf({styledText("Main"), note->modelString(plainCharacters().get())});
    auto* delimiters = VXCitationDelimiterType::citationDelimiterTypeWithValue(0);

    // Without notes the note's citation stays text.
    EXPECT_FALSE(convertTextToCitationsWithDelimiterTypeDigInNotesDigInTables(text.get(), delimiters, false, true));
    ASSERT_TRUE(convertTextToCitationsWithDelimiterTypeDigInNotesDigInTables(text.get(), delimiters, true, true));
    auto* converted = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, 4, nullptr));
    ASSERT_TRUE(converted);
    // The attribute in the text now refers to another note object. The old note isn't edited, so
    // whoever still holds it sees the text as it was, and the runtime ID is carried over to the
    // new one.
    EXPECT_NE(converted, note.get());
    EXPECT_EQ(converted->runtimeID(), note->runtimeID());
    // "In a note " has ten characters, so the citation that replaced "{Roe}" starts at 10. Checked
    // first because the next line reads through the pointer.
    ASSERT_TRUE(citationAt(converted->text(), 10));
    EXPECT_EQ(citationAt(converted->text(), 10)->tempCitation()->string(), "Roe");
    // What undo holds keeps the typed text.
    EXPECT_TRUE(note->text()->string().startsWith("In a note {Roe}"));
}
