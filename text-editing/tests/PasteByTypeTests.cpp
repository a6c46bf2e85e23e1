// Copy, cut and paste by type on the flowed sample: the system's own type
// carries text, attributes, notes, comments and tracked changes into another
// document; a pasteboard holding several types is read in the fixed order;
// RTF written by the office suite and HTML written by pandoc paste with
// their paragraphs, bold, italic, links and right-to-left paragraphs; pasted
// HTML loads no resource; and bad pasteboards fail clearly, changing nothing.

#include "text-editing/tests/FacetTestSupport.h"

#include "text-editing/attributes/VXCharacterEditorImp.h"
#include "text-editing/pasteboard/VXHTMLPasteReader.h"
#include "text-editing/pasteboard/VXPasteboard.h"

#include "rtf/rtfimport/VXRTFImport.h"
#include "extensions/sample/SampleDocument.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXStyle.h"
#include "structure-operations/conversions/VXPlainTextExport.h"
#include "structure-operations/conversions/VXRTFTextExport.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXHyperlink.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Set.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using namespace editingtest;

// Sends text through a pasteboard and judges the outcome by the model's text, attributes and
// package bytes. The fixture pastes at one known place, after the English sentence, and takes the
// growth of the text as the pasted range, on which traits, links and directions are then checked.
// Where only the reading of HTML matters, the reader is called directly and gives back an
// attributed string and the addresses it refused. The RTF and plain-text writers are shared by the
// whole program, so the fixture clears them after each test.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PasteByTypeTest : public FacetTest {
protected:
    void SetUp() override
    {
        // Makes the RTF reader known before any test pastes RTF.
        VXRTFImportRegister();
        FacetTest::SetUp();
        ASSERT_TRUE(doc_.model);
        startEditing();
        pasteboard_ = VXPasteboard::pasteboardWithName(QStringLiteral("paste test"));
        pasteboard_->clear();
    }
    void TearDown() override
    {
        // A writer left registered by one test would act in the next, and the first test counts on
        // there being no RTF writer.
        VXRTFTextExport::registerWriter(nullptr);
        VXPlainTextExport::registerWriter(nullptr);
    }

    // Pastes at the end of the English sentence, before its paragraph's
    // break, and answers the pasted range.
    pf::Range pasteAfterEnglish(bool* pasted)
    {
        // "English." is eight characters long, so the caret lands after its full stop and before
        // the paragraph's break.
        const uint64_t place = at(QStringLiteral("English.")) + 8;
        select(place, 0);
        const uint64_t before = doc_.model->textWrapper()->length();
        *pasted = editor_->pasteFromPasteboardSelect(pasteboard_.get(), false);
        // At a caret nothing is replaced, so the growth is exactly what was pasted: <p>html</p>
        // counts as 4, not as the 11 characters on the pasteboard. A paste that fails gives an
        // empty range.
        return pf::makeRange(place, doc_.model->textWrapper()->length() - before);
    }
    // The paragraphs of the range, each with its direction.
    std::vector<std::pair<QString, bool>> paragraphsIn(pf::Range range) const
    {
        std::vector<std::pair<QString, bool>> out;
        const QString all = text();
        uint64_t start = range.location;
        // The loop includes the end of the range, because the last paragraph may have no break of
        // its own; the second condition keeps the index inside the text.
        for (uint64_t o = range.location; o <= pf::maxRange(range) && o < uint64_t(all.size()); ++o) {
            // For "ab\rc" at 10 the offsets 12 and 14 each close a paragraph, giving "ab" and "c".
            // A range that ends in a break adds an empty last entry.
            if (o == pf::maxRange(range) || all.at(qsizetype(o)) == QLatin1Char('\r')) {
                // The direction is read at the paragraph's first character. Value 1 counts as
                // right to left, and a missing direction as not.
                auto* direction = pf::as<VXParagraphDirection>(resolveParagraphAttribute(attributesAt(start), xml_direction));
                out.emplace_back(all.mid(qsizetype(start), qsizetype(o - start)), direction && direction->value() == 1);
                start = o + 1;
            }
        }
        return out;
    }
    // A missing font answers 0, which reads as no trait set.
    uint32_t traitsAt(uint64_t offset) const
    {
        VXCharacterFont* font = resolveMainFont(attributesAt(offset));
        return font ? font->fontTraits() : 0;
    }
    VXHyperlink* linkAt(uint64_t offset) const
    {
        return pf::as<VXHyperlink>(attributesAt(offset)->objectForKey(kHyperlinkKey));
    }

    pf::Ref<VXPasteboard> pasteboard_;
};

TEST_F(PasteByTypeTest, OurOwnTypeCarriesNotesCommentsAndTrackedChangesIntoAnotherDocument)
{
    // From the commented words to past the tracked sentence and the note.
    const QString all = text();
    const uint64_t from = at(sample::kCommentedWords);
    const uint64_t note = uint64_t(all.indexOf(QChar(VXNoteCharacter)));
    const uint64_t tracked = at(sample::kTrackedInsertion.trimmed());
    ASSERT_NE(from, pf::NotFound);
    // The end is the furthest of the three, so the copy holds them all whatever their order. With
    // from at 100, the note at 150 and the insertion at 130, it is the largest of 111, 151 and
    // 140.
    const uint64_t to = std::max({from + 11, note + 1, tracked + 10});
    select(from, to - from);
    editor_->copyToPasteboard(pasteboard_.get());
    EXPECT_EQ(pasteboard_->availableTypeFromArray({VXTarsinPasteboardType}), VXTarsinPasteboardType);
    // The plain text offered is compared with the export of the same piece, not with its raw
    // characters, which include placeholders.
    EXPECT_EQ(*pasteboard_->plainString(), VXPlainTextOfText(VXPlainTextExportRequest{doc_.model->textWrapper()->attributedSubstringFromRange(
                                                                  pf::makeRange(from, to - from)).get(), nullptr, true}));
    EXPECT_TRUE(pasteboard_->availableTypeFromArray({VXRTFPboardType}).isEmpty()) << "no RTF writer registered";

    // A second model with its own owner and editor, so whatever arrives there has come by way of
    // the pasteboard.
    OpenedDocument other = openAndFlow(committedSamplePath());
    ASSERT_TRUE(other.model);
    ModelEditorOwner otherOwner(other.model.get(), other.documentView.get());
    pf::Ref<VXTextEditor> otherEditor = VXTextEditor::initWithOwner(&otherOwner);
    otherEditor->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        other.model->textWrapper(), true, false, true, true);
    otherEditor->startWorking();
    const uint64_t place = uint64_t(other.model->mainTextString()->string().indexOf(sample::kEnglishSentence));
    otherEditor->setSelectedRange(pf::makeRange(place, 0));
    ASSERT_TRUE(otherEditor->pasteFromPasteboardSelect(pasteboard_.get(), true));

    const pf::AttributedString* pasted = other.model->mainTextString();
    EXPECT_EQ(pasted->string().mid(qsizetype(place), qsizetype(to - from)), all.mid(qsizetype(from), qsizetype(to - from)));
    // Each character is compared with its counterpart, from + i in the source and place + i in the
    // copy, so an attribute that slipped by one character would show.
    for (uint64_t i = 0; i < to - from; ++i) {
        SCOPED_TRACE(i);
        const pf::Dictionary* source = attributesAt(from + i);
        const pf::Dictionary* copy = pasted->attributesAtIndex(place + i, nullptr);
        auto* sourceStyle = pf::as<VXStyle>(source->objectForKey(kCharacterStyleKey));
        auto* copyStyle = pf::as<VXStyle>(copy->objectForKey(kCharacterStyleKey));
        ASSERT_TRUE(sourceStyle && copyStyle);
        // Names are compared, not pointers, since the two styles belong to different documents.
        EXPECT_EQ(copyStyle->styleName(), sourceStyle->styleName());
        // For comments and tracked insertions the test asks only whether they are present on the
        // same characters, not what they hold.
        EXPECT_EQ(bool(copy->objectForKey(kAnnotationsKey)), bool(source->objectForKey(kAnnotationsKey)));
        EXPECT_EQ(bool(copy->objectForKey(kCharacterInsertionKey)), bool(source->objectForKey(kCharacterInsertionKey)));
        if (auto* sourceNote = pf::as<VXNote>(source->objectForKey(kInlineNoteKey))) {
            auto* copyNote = pf::as<VXNote>(copy->objectForKey(kInlineNoteKey));
            ASSERT_TRUE(copyNote);
            // The note has a text of its own, outside the copied characters, and it has to travel
            // along with the placeholder.
            EXPECT_EQ(copyNote->text()->string(), sourceNote->text()->string());
        }
    }
    // The selection comes from the second argument of the paste, true here and false in the
    // fixture's helper.
    EXPECT_TRUE(otherEditor->selection()->isRange()) << "pasted and selected";
}

TEST_F(PasteByTypeTest, SeveralTypesAreReadInTheFixedOrder)
{
    // Our own text first, even before attributes and plain text.
    select(at(QStringLiteral("written")), 7);
    editor_->copyToPasteboard(pasteboard_.get());
    pasteboard_->startAdd();
    pasteboard_->addDataForType(*pasteboard_->dataForType(VXTarsinPasteboardType), VXTarsinPasteboardType);
    // Each type says something different, so the pasted word tells which one was read.
    pasteboard_->addStringForType(QStringLiteral("<p>html</p>"), VXHTMLPboardType);
    pasteboard_->addStringForType(QStringLiteral("plain"), VXPasteboardTypeString);
    pasteboard_->endAdd();
    bool pasted = false;
    pf::Range range = pasteAfterEnglish(&pasted);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(text().mid(qsizetype(range.location), qsizetype(range.length)), QStringLiteral("written"));

    // Character attributes before RTF, HTML and text (the facet takes them).
    auto facet = VXCharacterEditorImp::editorWithOwner(editor_.get());
    // The attributes on the pasteboard are taken by the facet under this key, so it has to be in
    // place before the paste.
    editor_->setAttributeEditorForKey(facet, VXCharacterAttributesEditorKey);
    select(at(QStringLiteral("written")), 7);
    // Makes the copied attributes differ visibly from those of the target, so that a paste of them
    // can be seen.
    facet->convertCurrentFontFaceToBold(true);
    facet->copyRelevantAttributesToPasteboard(pasteboard_.get(), VXCharacterAttributesEditorKey);
    const QByteArray attributes = *pasteboard_->dataForType(VXTarsinCharacterAttributesPasteboardType);
    pasteboard_->startAdd();
    // The attributes are added last and still win: the order of reading is the paste's own, not
    // the order of adding.
    pasteboard_->addStringForType(QStringLiteral("plain"), VXPasteboardTypeString);
    pasteboard_->addStringForType(QStringLiteral("<p>html</p>"), VXHTMLPboardType);
    pasteboard_->addDataForType(attributes, VXTarsinCharacterAttributesPasteboardType);
    pasteboard_->endAdd();
    const QString before = text();
    const uint64_t target = at(QStringLiteral("English."));
    // Attributes need characters to land on, so seven are selected here, the word without its full
    // stop.
    select(target, 7);
    ASSERT_TRUE(editor_->pasteFromPasteboardSelect(pasteboard_.get(), false));
    // Had the HTML or the plain text been read, it would have replaced the selected word.
    EXPECT_EQ(text(), before) << "attributes only";
    EXPECT_TRUE(traitsAt(target) & VXCharacterFontBoldTrait);
    // Takes the facet away again, so the pastes that follow are about the text types alone.
    editor_->setAttributeEditorForKey(nullptr, VXCharacterAttributesEditorKey);

    // HTML before plain text; plain text last.
    pasteboard_->startAdd();
    // Plain text goes on first here and must still lose to the HTML.
    pasteboard_->addStringForType(QStringLiteral("plain"), VXPasteboardTypeString);
    pasteboard_->addStringForType(QStringLiteral("<p>from <b>html</b></p>"), VXHTMLPboardType);
    pasteboard_->endAdd();
    range = pasteAfterEnglish(&pasted);
    // A single HTML paragraph comes without a break of its own, so it joins the sentence instead
    // of splitting it.
    EXPECT_EQ(text().mid(qsizetype(range.location), qsizetype(range.length)), QStringLiteral("from html"));
    // Setting, unlike adding, leaves this type alone on the pasteboard; HTML left from the step
    // before would be read first.
    pasteboard_->setStringForType(QStringLiteral("only plain"), VXPasteboardTypeString);
    range = pasteAfterEnglish(&pasted);
    EXPECT_EQ(text().mid(qsizetype(range.location), qsizetype(range.length)), QStringLiteral("only plain"));

    // Nothing of use: the beep and false.
    pasteboard_->setDataForType(QByteArrayLiteral("x"), QStringLiteral("application/x-unknown"));
    // Only the difference counts, so beeps from earlier steps do not matter.
    const int beeps = owner_->beeps;
    EXPECT_FALSE(editor_->pasteFromPasteboardSelect(pasteboard_.get(), false));
    EXPECT_EQ(owner_->beeps, beeps + 1);
}

TEST_F(PasteByTypeTest, CopyOffersRTFThroughTheRegisteredWriterWithListsWhenTheTextHoldsABreak)
{
    // The writers below capture nothing, and a static local can be used in a lambda without a
    // capture.
    static QString lastText;
    VXRTFTextExport::registerWriter([](const VXRTFTextExportRequest& request) {
        lastText = request.text->string();
        return QByteArrayLiteral("{\\rtf1 written}");
    });
    static bool lastListAttributes = false;
    VXPlainTextExport::registerWriter([](const VXPlainTextExportRequest& request) {
        lastListAttributes = request.listAttributes;
        return request.text->string();
    });
    select(at(QStringLiteral("written")), 7);
    editor_->copyToPasteboard(pasteboard_.get());
    EXPECT_EQ(pasteboard_->dataForType(VXRTFPboardType).value_or(QByteArray()), QByteArrayLiteral("{\\rtf1 written}"));
    EXPECT_EQ(lastText, QStringLiteral("written"));
    EXPECT_FALSE(lastListAttributes) << "a run inside one paragraph";
    const uint64_t english = at(QStringLiteral("English."));
    const pf::Range paragraph = doc_.model->textWrapper()->getParagraphRangeAtOffset(english);
    // Reaches over the break and two characters into the next paragraph. With the word at 30 and
    // the paragraph ending at 40 the length is 12.
    select(english, pf::maxRange(paragraph) - english + 2);
    editor_->copyToPasteboard(pasteboard_.get());
    EXPECT_TRUE(lastListAttributes) << "the copy holds a paragraph break";
    VXPlainTextExport::registerWriter(nullptr);

    // A caret copies nothing: the pasteboard is cleared.
    select(english, 0);
    // The copy before left plain text here, so finding none afterwards shows that the pasteboard
    // was emptied and not just left alone.
    editor_->copyToPasteboard(pasteboard_.get());
    EXPECT_FALSE(pasteboard_->plainString());
}

TEST_F(PasteByTypeTest, RTFFromTheOfficeSuiteAndHTMLFromPandocKeepTheirLook)
{
    struct Source {
        QString type;
        QString file;
    } sources[] = {
        {VXRTFPboardType, QStringLiteral("exchange-programs/tests/fixtures/multilingual.rtf")},
        {VXHTMLPboardType, QStringLiteral("text-editing/tests/fixtures/paste.html")},
    };
    // Both sources are pasted into the same text: each turn undoes its paste and compares with
    // this before the next begins.
    const QString original = text();
    for (const Source& source : sources) {
        SCOPED_TRACE(source.file.toStdString());
        const QByteArray bytes = fileBytes(sourcePath(source.file));
        ASSERT_FALSE(bytes.isEmpty());
        if (source.type == VXRTFPboardType)
            pasteboard_->setDataForType(bytes, source.type);
        else
            pasteboard_->setStringForType(QString::fromUtf8(bytes), source.type);
        bool pasted = false;
        const pf::Range range = pasteAfterEnglish(&pasted);
        ASSERT_TRUE(pasted);
        const QString got = text().mid(qsizetype(range.location), qsizetype(range.length));
        const bool rtf = source.type == VXRTFPboardType;
        const QString boldWord = QStringLiteral("bold"), italicWord = QStringLiteral("italic");
        const uint64_t bold = range.location + uint64_t(got.indexOf(boldWord));
        const uint64_t italic = range.location + uint64_t(got.indexOf(italicWord));
        // A word not found gives -1, which would point at the character before the pasted range,
        // so the test stops before reading traits there.
        ASSERT_GE(got.indexOf(boldWord), 0);
        EXPECT_TRUE(traitsAt(bold) & VXCharacterFontBoldTrait);
        // The character two before the word is outside it and must not be bold, or the trait would
        // have spread over its surroundings.
        EXPECT_FALSE(traitsAt(bold - 2) & VXCharacterFontBoldTrait);
        EXPECT_TRUE(traitsAt(italic) & VXCharacterFontItalicTrait);
        // A hyperlink stands in the text as one placeholder character, with the link object as an
        // attribute on it.
        const qsizetype linkChar = got.indexOf(QChar(VXHyperlinkCharacter));
        ASSERT_GE(linkChar, 0) << "the link came as a hyperlink";
        VXHyperlink* link = linkAt(range.location + uint64_t(linkChar));
        ASSERT_TRUE(link);
        EXPECT_EQ(link->urlString(), rtf ? QStringLiteral("https://example.org/page?x=1") : QStringLiteral("https://example.org/pasted"));

        // The Hebrew and Arabic paragraphs run right to left, the rest not.
        int rightToLeft = 0;
        for (const auto& [paragraph, rtl] : paragraphsIn(range)) {
            // U+0590 to U+06FF takes in the Hebrew and Arabic blocks. Only the first character is
            // tested, so an English paragraph that quotes such a word does not count.
            const bool hebrewOrArabic = paragraph.contains(QRegularExpression(QStringLiteral("^[\\x{0590}-\\x{06FF}]")));
            if (!paragraph.isEmpty() && hebrewOrArabic) {
                EXPECT_TRUE(rtl) << paragraph.toStdString();
                ++rightToLeft;
            }
            if (paragraph.startsWith(QStringLiteral("Pasted")) || paragraph.startsWith(QStringLiteral("This paragraph"))) {
                EXPECT_FALSE(rtl);
            }
        }
        // Without this count the loop would also pass if both paragraphs had been lost or had come
        // in as something else.
        EXPECT_EQ(rightToLeft, 2);
        // The event has to end before the undo, so that the paste's group is closed and goes back
        // as a whole.
        endOfEvent();
        undo()->undo();
        ASSERT_EQ(text(), original) << "the paste is one undo step";
    }
}

TEST_F(PasteByTypeTest, PastedHTMLKeepsItsTextAndBackgroundColoursButLinksKeepTheirOwnLook)
{
    pf::Ref<pf::MutableAttributedString> read = VXHTMLPasteReader::attributedStringWithHTMLTypingAttributes(
        QStringLiteral("<p><span style=\"color:#ff0000\">red</span> <span style=\"background-color:#ffff00\">lit</span> "
                       "<font color=\"#0000ff\">blue</font> <a href=\"https://example.org/\">link</a> plain</p>"),
        editor_->nullStyle());
    ASSERT_TRUE(read);
    // The colour of the word's first letter in the key, as RRGGBB; "" for
    // none. The link's text stands in its placeholders.
    const auto colorAt = [&read](const QString& word, const QString& key) -> QString {
        const qsizetype at = read->string().indexOf(word == "link" ? QString(QChar(VXHyperlinkCharacter)) : word);
        // Answers words that equal no colour, so that a lost word cannot pass for one without a
        // colour.
        if (at < 0)
            return QStringLiteral("no ") + word;
        const auto* color = pf::as<VXColor>(read->attributeAtIndex(key, uint64_t(at), nullptr));
        if (!color)
            return QString();
        // Known colours are named by comparing the objects; any other falls through to its
        // description, which then shows in the failure message.
        for (const char* hex : {"ff0000", "0000ff", "ffff00"})
            if (color->isEqualToColor(VXColor::colorWithHexColorString(QString::fromLatin1(hex)).get()))
                return QString::fromLatin1(hex);
        return color->description();
    };
    EXPECT_EQ(colorAt("red", kCharacterColorKey), "ff0000");
    EXPECT_EQ(colorAt("blue", kCharacterColorKey), "0000ff");
    EXPECT_EQ(colorAt("lit", kCharacterBackgroundColorKey), "ffff00");
    // lit is in this list because a background colour must not turn into a text colour as well,
    // and link because a link's text takes no colour from the paste.
    for (const char* word : {"lit", "link", "plain"})
        EXPECT_EQ(colorAt(QString::fromLatin1(word), kCharacterColorKey), "") << word;
    EXPECT_EQ(colorAt("plain", kCharacterBackgroundColorKey), "");
}

TEST_F(PasteByTypeTest, PastedHTMLLoadsNoResourceButInlineImageData)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.png"));
    // The picture really exists, so a file address that fails to load is refused by rule and not
    // for want of a file.
    QImage(4, 4, QImage::Format_RGB32).save(secret);
    // Four ways to name a picture: an existing file, a web address, a relative path and inline
    // data, which holds the same picture's bytes.
    const QString html = QStringLiteral("<p>Pictures: <img src=\"file://%1\"> <img src=\"http://127.0.0.1:9/x.png\"> "
                                        "<img src=\"pictures/x.png\"> <img src=\"data:image/png;base64,%2\"> end.</p>")
                             .arg(secret, QString::fromLatin1(fileBytes(secret).toBase64()));
    QStringList refused;
    pf::Ref<pf::MutableAttributedString> read =
        VXHTMLPasteReader::attributedStringWithHTMLTypingAttributes(html, editor_->nullStyle(), &refused);
    ASSERT_TRUE(read);
    // One space stands before each of the four pictures and one after the last, so five remain.
    // The inline picture leaves no character either, though it is not refused.
    EXPECT_EQ(read->string(), QStringLiteral("Pictures:     end.")) << "the pictures go, the spaces stay";
    // Refused addresses are reported as the HTML wrote them, with the relative one not resolved
    // against anything.
    EXPECT_TRUE(refused.contains(QStringLiteral("file://") + secret)) << refused.join(u' ').toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("http://127.0.0.1:9/x.png")));
    EXPECT_TRUE(refused.contains(QStringLiteral("pictures/x.png")));
    EXPECT_EQ(refused.filter(QStringLiteral("data:")).size(), 0) << "inline data is decoded, not fetched";

    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {{"data:image/png;base64,AAAA", true}, {"DATA:image/gif,abc", true}, {"data:text/html,<b>x</b>", false},
                 {"file:///etc/passwd", false},        {"http://example.org/a.png", false}, {"a.png", false},
                 {"//example.org/a.png", false},       {"qrc:/a.png", false}};
    // Only data addresses of an image type pass. The scheme's case does not matter, data of type
    // text/html is refused, and an address without a scheme is not taken for data.
    for (const Case& c : cases)
        EXPECT_EQ(VXHTMLPasteReader::mayLoadResource(QUrl(QString::fromUtf8(c.url))), c.allowed) << c.url;

    // Inline data that does not decode is no refused name, and no picture.
    refused.clear();
    read = VXHTMLPasteReader::attributedStringWithHTMLTypingAttributes(
        QStringLiteral("<p>a <img src=\"data:image/png;base64,iVBORw0KGgo=\"> b</p>"), editor_->nullStyle(), &refused);
    ASSERT_TRUE(read);
    EXPECT_TRUE(refused.isEmpty()) << refused.join(u' ').toStdString();
    // U+FFFC is the object replacement character, which Qt puts in a document's text where a
    // picture stands.
    EXPECT_FALSE(read->string().contains(QChar(0xFFFC)));

    // The pandoc file's pictures: none loaded, the text pasted.
    refused.clear();
    read = VXHTMLPasteReader::attributedStringWithHTMLTypingAttributes(
        QString::fromUtf8(fileBytes(sourcePath(QStringLiteral("text-editing/tests/fixtures/paste.html")))),
        editor_->nullStyle(), &refused);
    ASSERT_TRUE(read);
    EXPECT_EQ(refused.size(), 3) << refused.join(u' ').toStdString();
}

// Nothing the HTML names is opened, however it is named: an open counter
// (inotify) watches the files an address could reach, among them names the
// platform's image reader would try as file names when a resource is
// refused, and relative ones from the working folder.
TEST_F(PasteByTypeTest, PastedHTMLOpensNoFileItNames)
{
    QTemporaryDir dir;
    const QString web = dir.filePath(QStringLiteral("http:/host"));
    ASSERT_TRUE(QDir().mkpath(web));
    for (const QString& folder : {dir.path(), web})
        QImage(4, 4, QImage::Format_RGB32).save(folder + QStringLiteral("/secret.png"));
    // Without IN_NONBLOCK the read loop below would wait for ever once there are no events left.
    const int watcher = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watcher, 0);
    // The watches begin after the pictures are saved, as saving opens the files too and would be
    // counted.
    for (const QString& folder : {dir.path(), web})
        ASSERT_GE(inotify_add_watch(watcher, QFile::encodeName(folder).constData(), IN_OPEN), 0);
    const QString previous = QDir::currentPath();
    // Relative names are looked up from the working folder, so it has to be the watched one while
    // the HTML is read.
    QDir::setCurrent(dir.path());
    const QString html = QStringLiteral("<p>a<img src=\"%1/secret.png\">"
                                        "<img src=\"file://%1/secret.png\"><img src=\"secret.png\">"
                                        "<img src=\"http://host/secret.png\"><img src=\"data:image/png;base64,AAAA\">b</p>")
                             .arg(dir.path());
    pf::Ref<pf::MutableAttributedString> read =
        VXHTMLPasteReader::attributedStringWithHTMLTypingAttributes(html, editor_->nullStyle());
    // The working folder belongs to the whole process, so it is put back before the next assertion
    // can leave the test.
    QDir::setCurrent(previous);
    ASSERT_TRUE(read) << html.toStdString();
    EXPECT_EQ(read->string(), QStringLiteral("ab"));
    QStringList opened;
    // The buffer is read as inotify_event structures, so it needs their alignment, which a plain
    // char array does not promise.
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = ::read(watcher, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            // An event without a name concerns the watched folder itself.
            opened << QString::fromLocal8Bit(event->len ? event->name : "(the folder)");
            // Each event is followed by len bytes of name, so the next one starts after both: a
            // 16-byte header with a 16-byte name puts it 32 bytes on.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    ::close(watcher);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
}

TEST_F(PasteByTypeTest, PastedHTMLNoncharactersBecomeReplacementCharacters)
{
    // Two of the noncharacters come as numeric references and the third as the character itself.
    // That one takes two UTF-16 units in a QString and must still become a single replacement, not
    // two.
    pf::Ref<pf::MutableAttributedString> read = VXHTMLPasteReader::attributedStringWithHTMLTypingAttributes(
        QStringLiteral("<p>a&#xFFFF;b&#xFFFE;c\U0010FFFFd</p>"), editor_->nullStyle());
    ASSERT_TRUE(read);
    const QString r(QChar(0xFFFD));
    EXPECT_EQ(read->string(), "a" + r + "b" + r + "c" + r + "d");
}

TEST_F(PasteByTypeTest, BadPasteboardsFailClearlyAndChangeNothing)
{
    // One set of bytes serves for all the attempts, so a change made by any of them would show at
    // the end.
    const QByteArray before = packageBytes();
    select(at(QStringLiteral("written")), 0);
    const int beeps = owner_->beeps;

    pasteboard_->setDataForType(QByteArrayLiteral("these are not the bytes of a text"), VXTarsinPasteboardType);
    EXPECT_FALSE(editor_->pasteFromPasteboardSelect(pasteboard_.get(), false));
    // (Groups left open at the end are read leniently; a binary run cut
    // short is not.)
    pasteboard_->setDataForType(QByteArrayLiteral("{\\rtf1 {\\pict\\pngblip\\bin99999 cut short"), VXRTFPboardType);
    EXPECT_FALSE(editor_->pasteFromPasteboardSelect(pasteboard_.get(), false));
    // The literal's length comes from the array and not from a search for its end, so the leading
    // zero byte and all that follows reach the reader.
    pasteboard_->setDataForType(QByteArrayLiteral("\x00\x01not rtf at all"), VXRTFPboardType);
    EXPECT_FALSE(editor_->pasteFromPasteboardSelect(pasteboard_.get(), false));
    // 33 * 1024 * 1024 is 34,603,008 characters, plain text that is refused for its size alone.
    pasteboard_->setStringForType(QString(33 * 1024 * 1024, QLatin1Char('x')), VXPasteboardTypeString);
    EXPECT_FALSE(editor_->pasteFromPasteboardSelect(pasteboard_.get(), false));
    pasteboard_->clear();
    EXPECT_FALSE(editor_->pasteFromPasteboardSelect(pasteboard_.get(), false));

    EXPECT_EQ(packageBytes(), before);
    // A lower bound: five pastes fail, and at least three of them must beep.
    EXPECT_GE(owner_->beeps, beeps + 3);
}

TEST_F(PasteByTypeTest, CutTakesTheSelectionAwayAndPastingItBackRestoresTheText)
{
    const QString original = text();
    const uint64_t word = at(QStringLiteral("written"));
    // Eight characters, the seven of the word and the one after it.
    select(word, 8);
    ASSERT_TRUE(editor_->canCut());
    editor_->cutToPasteboard(pasteboard_.get());
    endOfEvent();
    EXPECT_EQ(text(), QString(original).remove(qsizetype(word), 8));
    // The cut leaves a caret, and a caret has nothing to cut.
    EXPECT_FALSE(editor_->canCut());
    // No selection is made first: the cut left the caret where the word was, so pasting there
    // restores the text.
    ASSERT_TRUE(editor_->pasteFromPasteboardSelect(pasteboard_.get(), false));
    EXPECT_EQ(text(), original);

    // A plain-text editor flattens pasted breaks into spaces.
    editor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        doc_.model->textWrapper(), true, false, false, true);
    // The editor was just set up again with its paragraph flag false, so this break may not start
    // a new paragraph.
    pasteboard_->setStringForType(QStringLiteral("one\ntwo"), VXPasteboardTypeString);
    select(word, 0);
    ASSERT_TRUE(editor_->pasteFromPasteboardSelect(pasteboard_.get(), false));
    // Seven characters, as many as were pasted: the break became one space and was not dropped.
    EXPECT_EQ(text().mid(qsizetype(word), 7), QStringLiteral("one two"));
}

} // namespace
