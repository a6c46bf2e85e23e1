#pragma once
// The style set a new document starts with: the styles a writer expects
// to find (a title, four levels of headings, body text, quotation, caption,
// list paragraph, note text, header and footer), each drawn as it should
// look, and a four-level heading style whose levels number their titles,
// list them in the contents and the outline, and give their paragraphs the
// heading styles. Because that heading style is the set's default autotitle
// style, every text model made with the set takes it as its autotitle
// configuration.
//
// Each call makes a new set (new style IDs), so that changing a style of
// one document changes no other. The names below are the styles' names.

#include "attributes/styles/set/VXStyleSet.h"

#include <QString>

class VXAutotitleConfiguration;
class VXParagraphStyle;

namespace writer_styles {
inline const QString kStyleSetName = QStringLiteral("Writer");
inline const QString kStyleSetID = QStringLiteral("tarsin-writer-styles");
inline const QString kBodyText = QStringLiteral("Body Text");
inline const QString kTitle = QStringLiteral("Title");
inline const QString kQuotation = QStringLiteral("Quotation");
inline const QString kCaption = QStringLiteral("Caption");
inline const QString kListParagraph = QStringLiteral("List Paragraph");
inline const QString kNoteText = QStringLiteral("Note Text");
inline const QString kHeader = QStringLiteral("Header");
inline const QString kFooter = QStringLiteral("Footer");
inline const QString kHeadings = QStringLiteral("Headings");
// The family of titles and headings; body text keeps the character
// style's default family.
inline const QString kHeadingFamily = QStringLiteral("Noto Sans");
inline constexpr int kHeadingLevels = 4;
// "Heading 1" to "Heading 4".
QString headingName(int level);
} // namespace writer_styles

pf::Ref<VXStyleSet> VXWriterStyleSet();

// The set's paragraph style of that name, or none.
VXParagraphStyle* VXWriterParagraphStyleNamed(const VXStyleSet* styleSet, const QString& name);

// The identification of the heading stream of a level (1 to 4) of the
// writer's heading style: the stream the configuration's tree lists at
// level - 1. Empty when the configuration has no structure stream there.
QString VXHeadingStreamForLevel(const VXAutotitleConfiguration* configuration, int level);
