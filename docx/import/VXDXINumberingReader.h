#pragma once
// The numbering part ("w:numbering"): each abstract numbering becomes a list
// style with up to nine levels, each numbering instance the list attributes
// that name its style. Paragraphs refer to instances by "w:numId". Each
// instance also keeps the number each of its levels starts at: the abstract
// numbering's "w:start", or the instance's own "w:startOverride", and the
// abstract numbering it counts in.

#include "docx/readers/VXDXIGenericReaders.h"

class VXDXIRunAttributesReader;

// Beside "listStyle" in an instance's dictionary: level number ("1" to
// "9") → the number its first item shows. Not a text attribute: taken out
// before a paragraph's list attributes are made.
inline const QString kDXIListStartsKey = QStringLiteral("dxi-list-starts");
// Beside the levels in the starts: the abstract numbering the instance
// counts in (instances over one abstract numbering count on from each
// other), and the levels the instance restarts at its first item there
// (its "w:startOverride"s, level number → start).
inline const QString kDXIListAbstractKey = QStringLiteral("abstract");
inline const QString kDXIListRestartsKey = QStringLiteral("restarts");

class VXDXINumberingReader : public VXDXIReader {
public:
    static pf::Ref<VXDXINumberingReader> reader() { return pf::make<VXDXINumberingReader>(); }
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // "w:numId" → {"listStyle": style, kDXIListStartsKey: starts}.
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXINumberingReader"; }

private:
    // The levels read, placed where their indents put them.
    void placeLevels();

    enum class Where { Numbering, AbstractNum, Level, LevelProperties, Num };

    Where where_ = Where::Numbering;
    QString currentListStyleID_;
    bool hasListStyleID_ = false;
    QString currentNumID_;
    bool hasNumID_ = false;
    QString abstractNumIDOfNum_;
    bool numHasAbstract_ = false;
    QString name_;
    int currentLevel_ = 0;
    QString numFmt_, lvlText_;
    bool hasNumFmt_ = false;
    int64_t start_ = 1;
    int overrideLevel_ = 0;                              // of the "w:lvlOverride" being read
    pf::Ref<pf::MutableDictionary> starts_;              // of the abstract numbering being read
    pf::Ref<pf::MutableDictionary> overrides_;           // of the instance being read
    pf::Ref<pf::MutableDictionary> abstractStarts_;      // "w:abstractNumId" → starts
    pf::Ref<pf::MutableDictionary> indents_;   // level → [text start, first line's offset], in points
    pf::Ref<pf::MutableDictionary> levels_;       // level number → VXListLevelAttributes
    pf::Ref<pf::MutableDictionary> listStyles_;   // "w:abstractNumId" → VXListStyle
    pf::Ref<pf::MutableDictionary> numberings_;
    pf::Ref<VXDXIRunAttributesReader> runAttributesReader_;
    bool readRun_ = false;
    pf::Ref<VXDXIDummyReader> dummyReader_;
};
