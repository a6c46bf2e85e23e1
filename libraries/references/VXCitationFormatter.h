#pragma once
// Formatting citations and a bibliography in a CSL style: pandoc's citeproc,
// run as a program of its own (never through a shell) with a time limit.
// The citation keys go in on standard input and the records in a temporary
// file of the run's own; the command line holds only the style's and that
// file's paths. One run formats a batch: every cluster and the bibliography.
// The results are RTF (what the document's citations and bibliography keep)
// and plain text. Runs are cached by clusters, style, locale and records.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct VXCitationFormatJob {
    QList<QStringList> clusters;   // each the keys of one citation, in order
    // Beside each key, the words that follow its reference (pages, a
    // chapter: what a member gives after "@"); empty, or missing, for none.
    QList<QStringList> locators;
    QByteArray cslJSON;            // the records the keys name
    QString stylePath;             // a CSL style file
    // The language the citations are written in: "en-US", "de", "he-IL"
    // (an underscore counts as a hyphen); empty, or not of that shape: the
    // style's own, else American English.
    QString locale;
    bool bibliography = true;
};

struct VXFormattedCitations {
    QString failure;   // empty when the run succeeded
    QStringList clusterRTF;
    QStringList clusterText;
    QByteArray bibliographyRTF;    // empty without a bibliography
    QStringList bibliographyText;  // one entry a line
    QStringList bibliographyEntryRTF;  // each entry's RTF paragraph
    QStringList bibliographyKeys;  // beside each entry, its reference's key
    bool ok() const { return failure.isEmpty(); }
};

inline constexpr int VXCitationFormatterTimeLimitMilliseconds = 20000;
inline constexpr qsizetype VXCitationFormatterMaximumOutputBytes = 64 * 1024 * 1024;

// The language tag of a locale as the formatter hands it on ("de_CH" gives
// "de-CH"), or empty when it is not a language tag.
QString VXCitationLocaleTag(const QString& locale);

// Where pandoc is (found on PATH), or empty.
QString VXPandocProgram();
// The CSL styles folder of the system's style collection.
QString VXCSLStylesFolder();
// The style path of a style name ("apa"), or the path itself when it names a
// file; empty when there is no such style.
QString VXCSLStylePath(const QString& styleName);

// Runs pandoc once and waits for it, at most the time limit (then it is
// killed); answers the results or the failure, in words for the person.
VXFormattedCitations VXFormatCitations(const VXCitationFormatJob& job,
                                       int timeLimitMilliseconds = VXCitationFormatterTimeLimitMilliseconds);
// The same through the cache: a job formatted before is answered without a
// run. Failures are not cached.
VXFormattedCitations VXFormatCitationsCached(const VXCitationFormatJob& job,
                                             int timeLimitMilliseconds = VXCitationFormatterTimeLimitMilliseconds);

// A bibliography's RTF of entries of bibliographyEntryRTF, in order; empty
// for none.
QByteArray VXBibliographyRTFOfEntries(const QStringList& entries);

// The RTF of a plain text (for the temporary form and for tests).
QString VXRTFOfPlainText(const QString& text);
