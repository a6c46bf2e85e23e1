// tarsin-rtf-import INPUT.rtf OUTPUT.tarsin [--text OUTPUT.txt]: reads an RTF
// file as a new document and saves it as a zipped package, which the
// preview program can lay out and draw; with --text it also writes the
// imported main text, one paragraph a line, for comparing with other
// readers.

#include "rtf/rtfimport/VXRTFImport.h"
#include "exchange-programs/startup/RTFImportStartUp.h"

#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/model/VXHeadlessDocumentModelOwner.h"
#include "document/package/VXDocumentPackage.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXFloat.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "structures/textmodel/VXTextModel.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/Array.h"
#include "pf/Exception.h"
#include "pf/WholeFileWriter.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>

// LeakSanitizer finds this hook by its exact name, which is why it has C linkage. Each "leak:"
// line silences leaks whose call stack matches the pattern; outside such a build nothing here
// calls it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:QCollator::defaultCompare\n";
}

namespace {

pf::Ref<pf::Array> oneStyle(VXStyle* style) { return pf::Array::withObjects({pf::Ref<pf::Object>(style)}); }

// The default style of every kind, and the imported notes' styles.
pf::Ref<VXStyleSet> importStyleSet(const std::vector<pf::Ref<VXNoteStream>>& streams)
{
    // Each slot is addressed by its style kind, not by position, so the order of the assignments
    // below does not matter.
    VXStyleLists lists;
    lists[size_t(VXStyleKind::Character)] = oneStyle(VXCharacterStyle::defaultCharacterStyle());
    lists[size_t(VXStyleKind::Paragraph)] = oneStyle(VXParagraphStyle::defaultParagraphStyle());
    lists[size_t(VXStyleKind::List)] = oneStyle(VXListStyle::defaultListStyle());
    lists[size_t(VXStyleKind::Section)] = oneStyle(VXSectionStyle::defaultSectionStyle());
    lists[size_t(VXStyleKind::Page)] = oneStyle(VXPageStyle::defaultPageStyle());
    auto notes = pf::MutableArray::create();
    for (const auto& stream : streams)
        if (stream->noteStyle())
            notes->addObject(pf::Ref<pf::Object>(stream->noteStyle()));
    // Only the edit delegate's call with no streams gets here: writeDocument passes a list that
    // has been through withDefaultNoteStreams, which holds at least one stream with a note style.
    if (notes->isEmpty())
        notes->addObject(VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
            QStringLiteral("Footnote"), VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle()));
    lists[size_t(VXStyleKind::Note)] = notes;
    lists[size_t(VXStyleKind::Table)] = oneStyle(VXTableStyle::defaultTableStyle().get());
    // The set's name and ID are fixed, so two imports carry the same set ID, unlike the added note
    // styles, whose IDs are generated.
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
        QStringLiteral("Imported Styles"), QStringLiteral("tarsin-rtf-import-styles"),
        VXStyleSetLockingState::lockingStateWithValue(0), lists);
}

// Answers the text model's requests for defaults while the import runs. Its style set is separate
// from the one writeDocument builds for the saved document, which also holds the imported notes'
// styles.
class ImportEditDelegate : public VXEditGlobalDelegate {
public:
    // Built at the first request and then reused. Constructing the delegate therefore makes no
    // styles, which matters because main constructs it before the start-up has run.
    pf::Ref<VXStyleSet> getDefaultStyleSet() override
    {
        if (!set_)
            set_ = importStyleSet({});
        return set_;
    }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return pf::Ref<VXTextLanguage>(VXTextLanguage::noneLanguage()); }

private:
    pf::Ref<VXStyleSet> set_;
};

class ImportDocumentOwner : public VXHeadlessDocumentModelOwner {
public:
    ImportDocumentOwner() : VXHeadlessDocumentModelOwner(QStringLiteral("unknown")) {}
};

// The file's note streams, with a footnote and an endnote stream of the
// default note style added where the file has none of that kind: every
// document has both, as a new one does, so that notes can be added to an
// import of a file without notes.
std::vector<pf::Ref<VXNoteStream>> withDefaultNoteStreams(std::vector<pf::Ref<VXNoteStream>> streams)
{
    // Looks at the list as it stands, added streams included. The footnote stream added first has
    // position 0, so it cannot pass for an endnote stream in the second round.
    const auto has = [&](bool endnote) {
        return std::any_of(streams.begin(), streams.end(), [&](const pf::Ref<VXNoteStream>& stream) {
            VXNoteStyle* style = stream->noteStyle();
            // A stream with no style, or a style with no position, counts as position 0 and so as
            // a footnote stream; it is enough to keep the default footnote stream from being
            // added.
            const int32_t position = style && style->notePosition() ? style->notePosition()->value() : 0;
            return (position >= 2) == endnote;   // 2 and 3: at the end of the document or the section
        });
    };
    // Footnotes are handled before endnotes, and additions go after the file's own streams. A file
    // with a single stream at position 2 gets "Footnote" appended in the first round and nothing
    // in the second, since 2 >= 2 already makes it an endnote stream.
    for (const bool endnote : {false, true}) {
        if (has(endnote))
            continue;
        const QString name = endnote ? QStringLiteral("Endnote") : QStringLiteral("Footnote");
        VXNoteStyle::Values values =
            VXNoteStyle::defaultValues(VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
        values.notePosition = pf::Ref<VXNotePosition>(VXNotePosition::notePositionWithValue(endnote ? 2 : 0));
        auto style = VXNoteStyle::initWithNameStyleIDValues(name, VXGenerateUniqueStyleID(VXStyleKind::Note), values);
        // Made only to obtain the identification, attributes and starting index of a fresh stream;
        // the one kept is built again from these, because this initializer takes no shortcut.
        auto made = VXNoteStream::initWithNameNoteStyle(name, style.get());
        // The keys a new document's streams take (Control+Alt+N and M).
        streams.push_back(VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex(
            made->name(), made->identification(), made->attributes(), endnote ? QStringLiteral("M") : QStringLiteral("N"),
            made->startingIndex()));
    }
    return streams;
}

// Puts the imported text into a text model, loads that into a headless document model through a
// document dictionary, and writes the dictionary the model gives back as a package. On false, main
// prints outError if it is set.
bool writeDocument(const VXRTFImportedDocument& imported, VXAutotitleConfiguration* headings, const QString& path,
                   pf::Ref<pf::Error>* outError)
{
    // The streams are completed before the style set is made, so that the set also contains the
    // note styles of the added streams; building it from imported.noteStreams would leave those
    // out.
    const std::vector<pf::Ref<VXNoteStream>> noteStreams = withDefaultNoteStreams(imported.noteStreams);
    pf::Ref<VXStyleSet> styleSet = importStyleSet(noteStreams);
    auto streams = pf::MutableArray::create();
    for (const auto& stream : noteStreams)
        streams->addObject(stream);
    auto container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        streams.get(), VXFloat::initWithNumber(200).get(), VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr, nullptr);
    // One soup serves both the text model and its story, so the two must be given the same object.
    auto soup = VXSoup::create();
    // The headings configuration is the very object main handed to the reader, so the text and the
    // configuration its headings were read with enter the model together.
    auto textModel = VXTextModel::
        initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
            imported.text.get(), container, pf::Ref<VXAutotitleConfiguration>(headings), styleSet, VXBibliographySetup::setupWithStyleSet(styleSet.get()), soup,
            pf::Array::create().get(), VXStory::storyWithSoup(soup.get()), 0);
    // Declared before the model because the model is given its address: locals are destroyed in
    // reverse order, so the model's reference here is released first.
    ImportDocumentOwner owner;
    // The model starts with an empty left-to-right text with no language set; the imported text
    // comes in afterwards, through the dictionary entry under kDocumentTextModelKey.
    auto model = VXTarsinDocumentModel::initWithText(
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), styleSet.get(), VXParagraphDirection::leftToRight(), VXTextLanguage::noneLanguage(), true, true)
            .get(),
        VXTarsinLayoutServices::documentServices());
    model->setOwner(&owner);
    auto dictionary = pf::Dictionary::withStringKeys({{kDocumentTextModelKey, textModel}});
    // This call is given no place for an error, so a refusal gets a message made here for main to
    // print.
    if (!model->loadDocumentDictionaryStyleEnvironmentChangeAuthorsList(dictionary.get(), nullptr, nullptr)) {
        pf::setError(outError, pf::Error::make(QStringLiteral("RTFImport"), 1, QStringLiteral("the text did not load")));
        return false;
    }
    // The paper the file names, upright (a turned page range says so itself).
    if (imported.paperSizeGiven)
        model->setPaperSize({std::min(imported.pageWidth, imported.pageHeight), std::max(imported.pageWidth, imported.pageHeight)});
    // Not laid out here: whoever opens the package lays it out, and nothing
    // imported shows its own pages (no contents, no references made yet).
    pf::Ref<pf::MutableDictionary> saved = model->documentDictionaryClearTemplateInfo(nullptr, false);
    return VXWriteDocumentPackageToPath(saved.get(), path, true, outError);
}

} // namespace

// Answers 0 once the package is written, 1 when reading or writing fails and 2 for wrong
// arguments. The optional text file is written before the package, so a failure to write it ends
// the run without a package.
int main(int argc, char** argv)
{
    // The arguments have fixed places: either two paths alone, or two paths followed by --text and
    // a third path. Four words including the program's name are refused, as is --text anywhere
    // else.
    if (argc != 3 && !(argc == 5 && QString::fromLatin1(argv[3]) == QStringLiteral("--text"))) {
        std::fprintf(stderr, "usage: %s INPUT.rtf OUTPUT.tarsin [--text OUTPUT.txt]\n", argv[0]);
        return 2;
    }
    // Static, because the start-up registers its address for the whole process and it must outlast
    // main's other locals.
    static ImportEditDelegate delegate;
    RTFImportStartUp(&delegate);
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(input.errorString()));
        return 1;
    }
    VXRTFImportedDocument imported;
    pf::Ref<pf::Error> error;
    try {
        // The file's headings become the new document's autotitles.
        auto headings = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
        if (!VXRTFImportDocument(input.readAll(), &imported, &error, headings.get())) {
            std::fprintf(stderr, "%s: %s\n", argv[1], error ? qPrintable(error->localizedDescription()) : "not RTF");
            return 1;
        }
        // Repairs are reported but do not stop the import or change the exit code.
        if (!imported.repairs.isEmpty())
            std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(imported.repairs));
        if (argc == 5) {
            // A heading's run of placeholders as its title.
            QString plain;
            const QString& characters = imported.text->string();
            // Walks the text by character. If a heading's run covers 10 to 13, its title is added
            // at 10, i becomes 14 - 1 = 13, and the loop's step goes on at 14. The max keeps i
            // from moving backwards, which would add the title again.
            for (uint64_t i = 0; i < uint64_t(characters.size()); ++i) {
                pf::Range run;
                auto* autotitle = pf::as<VXAutotitle>(imported.text->attributeAtIndex(kInlineAutotitleKey, i, &run));
                if (!autotitle) {
                    plain += characters[qsizetype(i)];
                    continue;
                }
                // The last character of the title's string is left out, so that string must hold
                // at least one character.
                plain += autotitle->attributedTitle()->string().chopped(1);
                i = std::max(i, maxRange(run) - 1);
            }
            // Done once after the loop, so characters that came from titles are treated as well.
            // Carriage returns become line feeds: "A\rB\r" is written as "A\nB\n".
            plain.replace(QChar(0x000D), QChar(u'\n'));
            plain.remove(QChar(0x0003));
            pf::Ref<pf::Error> written;
            if (!pf::WholeFileWriter::writeWhole(QString::fromLocal8Bit(argv[4]), plain.toUtf8(), &written)) {
                std::fprintf(stderr, "%s\n", qPrintable(written->localizedDescription()));
                return 1;
            }
        }
        // A false answer falls through to the message after the try block; an exception is
        // reported in the handler instead.
        if (writeDocument(imported, headings.get(), QString::fromLocal8Bit(argv[2]), &error))
            return 0;
    } catch (const pf::Exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(failure.reason()));
        return 1;
    }
    // Reached only when writeDocument answered false. The error may be unset, hence the fixed
    // wording as a fallback.
    std::fprintf(stderr, "%s\n", error ? qPrintable(error->localizedDescription()) : "the document was not written");
    return 1;
}
