#pragma once
// The sample document that ships with the sources: a few pages in English,
// Hebrew and Arabic with headings, a table of contents, footnotes, a table,
// a picture, a comment and a tracked change, built through the document
// model the way an editing session would build it. The program
// tarsin-make-sample saves it, so that it can be made again after a change.

#include "attributes/styles/set/VXStyleSet.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"

#include "pf/Error.h"
#include "pf/MutableAttributedString.h"

#include <QString>

#include <functional>

class VXNoteStream;
class VXTarsinDocumentModel;

// The words the sample's texts are checked by: each is written once, so
// that a reader of the saved document can find it.
namespace sample {
inline const QString kEnglishSentence = QStringLiteral("This page is written in English.");
inline const QString kHebrewSentence = QStringLiteral("עמוד זה כתוב בעברית, וכותרתו מופיעה בתוכן העניינים.");
inline const QString kArabicSentence = QStringLiteral("هذه الصفحة مكتوبة باللغة العربية، ولها حاشية في أسفلها.");
inline const QString kCommentedWords = QStringLiteral("these words");
inline const QString kCommentText = QStringLiteral("A comment on these words.");
inline const QString kTrackedInsertion = QStringLiteral(" This sentence was added with changes tracked.");
inline const QString kAuthorName = QStringLiteral("Sample Author");
} // namespace sample

// Registers what a program registers before it makes or reads a document
// (character database, fonts, notes, document format, soup models). Safe to
// call more than once.
void sampleDocumentPrepareProgram();


// The main text of a document made like the sample, in its style set, with
// its footnotes in the stream given and its headings in the configuration.
using SampleMainTextMaker = std::function<pf::Ref<pf::MutableAttributedString>(
    const VXStyleSet* styleSet, VXNoteStream* footnotes, const VXAutotitleConfiguration* headings)>;
// What is done to the loaded model before it is saved; false with the error
// stops the saving.
using SampleModelSteps = std::function<bool(VXTarsinDocumentModel* model, pf::Ref<pf::Error>* outError)>;

// The style set a document is made in and the configuration of its
// headings, whose first two structure levels take the chapters and the
// sections.
struct SampleStyling {
    pf::Ref<VXStyleSet> styleSet;
    pf::Ref<VXAutotitleConfiguration> headings;
};
// The sample's: the writer's style set a new document starts with, and its
// heading style, so that the sample looks as the user's own documents do.
SampleStyling sampleWriterStyling();
// The program's plain set (one default style of each kind) with the two
// streams "chapter" and "section": the long book's, whose benchmarks
// measure the engines rather than styles, and the tests' plain sample,
// on whose pages their positions are measured.
SampleStyling samplePlainStyling();

// Builds the sample document in the styling and saves it as a zipped
// package at the path; false with the reason in the error.
[[nodiscard]] bool sampleDocumentWriteToPath(const SampleStyling& styling, const QString& path,
                                             pf::Ref<pf::Error>* outError);

// Loads the main text into a document model with the styling given, runs
// the steps, and saves the document as a zipped package at the path.
[[nodiscard]]
bool sampleWriteDocument(const SampleStyling& styling, const SampleMainTextMaker& makeMainText,
                         const SampleModelSteps& steps, const QString& path, pf::Ref<pf::Error>* outError);
