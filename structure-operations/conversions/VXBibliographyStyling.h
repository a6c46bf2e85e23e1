#pragma once
// A bibliography the reference manager formatted (RTF) made into model text
// in the document's bibliography styles: each run's form (bold, italic,
// underlined) picks a mapped character style, or the bibliography character
// style with the variation (or the font) that shows that form.

#include "pf/AttributedString.h"

#include <QByteArray>
#include <QString>

class VXBibliographySetup;
class VXParagraphDirection;

// The user default that copies the runs' fonts as overrides in place of
// choosing a variation of the bibliography style.
inline const QString VXInhibitBibliographyAutoFontMappingDefault = QStringLiteral("inhibit-bibliography-auto-font-mapping");

// Reads the RTF through the registered RTF reader and styles the text; none
// when the RTF cannot be read.
pf::Ref<pf::AttributedString> bibliographyAttributedStringWithRTFDataBibliographySetupParagraphDirectionInhibitStyleMapping(
    const QByteArray& rtf, const VXBibliographySetup* setup, VXParagraphDirection* direction, bool inhibitStyleMapping);
// With a direction the whole text also takes the bibliography paragraph
// style, the direction and, where the text's first margins differ from the
// style's, those margins.
pf::Ref<pf::AttributedString> attributedStringByApplyingBibliographySetupParagraphDirectionInhibitStyleMapping(
    const pf::AttributedString* text, const VXBibliographySetup* setup, VXParagraphDirection* direction,
    bool inhibitStyleMapping);
