#pragma once
// The paragraph and character styles an exported text uses, collected while
// it is written and given out as the styles part. Styles are registered by
// content: two model styles equal but for their identifiers share one DOCX
// style. Identifiers are the style's name without white space ("char"
// added for a character style), made unique by " 1", " 2", …

#include "docx/export/VXDXEElements.h"
#include "docx/export/VXDXEOptions.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"

#include <QHash>
#include <QString>

#include <vector>

class VXDXEStyleGenerator {
public:
    struct StyleInfo {
        bool paragraph = false;
        pf::Ref<VXStyle> style;
        QString associatedCharacterStyleID;
        QString nextParagraphStyleID;
    };

    VXDXEStyleGenerator(const VXStyleSet* styleSet, const VXDXEOptions& options);
    QString registerCharacterStyle(VXCharacterStyle* style);
    QString registerParagraphStyle(VXParagraphStyle* style);
    // w:docDefaults, then every registered style in order of registration.
    pf::Ref<VXXMLWriterElement> element() const;

    static QString nominalID(const StyleInfo& info);
    // The document's default run properties: 11-point default family (Noto Sans), black.
    static VXCharacterStyle* defaultCharacterStyle();

private:
    struct Entry {
        QString identifier;
        StyleInfo info;
    };
    // The identifier of a stored info equal to this one, or empty.
    QString findEqual(const StyleInfo& info) const;
    QString add(StyleInfo info);
    void remember(VXStyle* style, const QString& identifier);
    pf::Ref<VXXMLWriterElement> styleElement(const Entry& entry, const QString& name) const;
    // The name each entry is written with, none given twice.
    std::vector<QString> uniqueNames() const;

    pf::Ref<VXStyleSet> styleSet_;
    VXDXEOptions options_;
    std::vector<Entry> entries_;
    QHash<QString, size_t> byIdentifier_;
    // Styles already met, by address, so a long text asks each once; each
    // is held, so that no other style takes its address.
    QHash<const VXStyle*, QString> known_;
    std::vector<pf::Ref<VXStyle>> knownStyles_;
};
