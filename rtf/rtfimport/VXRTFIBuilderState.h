#pragma once
// What an RTF group inherits from its parent and may change for itself:
// where its content goes, the table bookkeeping, and the character and
// paragraph formatting in force. Formatting words change the state cheaply;
// it becomes an attribute dictionary only when a character is written, and
// then only in the parts that changed since.

#include "attributes/colors/VXColor.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/tabs/VXTab.h"
#include "attributes/values/VXCellBorder.h"
#include "structures/changes/VXChangeAuthor.h"

#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

// The bytes of a picture group: hexadecimal digits in pairs, or a binary run.
class VXRTFHexBuffer {
public:
    // A space is ignored; anything but a hexadecimal digit raises.
    void appendHexDigitToBinaryBuffer(char digit);
    void setBinaryBufferLength(const char* bytes, size_t length);
    void clear();
    size_t length() const { return size_t(bytes_.size()); }
    const QByteArray& buffer() const { return bytes_; }

private:
    char lastHexDigit_ = 0;
    QByteArray bytes_;
};

// Where a group's content goes: an attributed text, a plain string, the
// bytes of a picture, or nowhere. Nested groups share their parent's.
// Characters are gathered in runs of one attribute dictionary and added to
// the text a run at a time.
class VXRTFIOutput {
public:
    enum class Kind { None, Text, String, Hex };
    explicit VXRTFIOutput(Kind kind);
    Kind kind() const { return kind_; }

    // A character with new attributes, or (none) those of the one before.
    void appendCharacter(char16_t character, const pf::Ref<pf::Dictionary>& attributes);
    void appendAttributedString(const pf::AttributedString* text);
    uint64_t length() const;
    // The whole text so far (empty for outputs that are not texts).
    pf::MutableAttributedString* text();
    QString& string() { return string_; }
    VXRTFHexBuffer& hex() { return hex_; }

private:
    void flush();

    Kind kind_;
    pf::Ref<pf::MutableAttributedString> text_;
    QString pending_;
    pf::Ref<pf::Dictionary> pendingAttributes_;
    QString string_;
    VXRTFHexBuffer hex_;
};

// One cell edge of a row definition.
struct VXRTFICellEdge {
    double x = 0;   // the right edge, points
    std::map<int, pf::Ref<VXCellBorder>> borders;   // by side: 1 top, 2 bottom, 3 left, 4 right, 5 and 6 diagonals
    bool continuesLeft = false;    // "clmrg": merged into the cell before it
    bool continuesAbove = false;   // "clvmrg": merged into the cell above it
};

struct VXRTFIRow {
    std::vector<VXRTFICellEdge> edges;
    double leftEdge = 0;
    std::vector<pf::Ref<pf::AttributedString>> contents;
    bool isRTL = false;
};

// The rows of a table and the row being collected; shared by the groups of
// one destination.
struct VXRTFITableBook {
    std::vector<VXRTFIRow> rows;
    std::vector<pf::Ref<pf::AttributedString>> rowCells;
    std::vector<VXRTFICellEdge> rowCellEdges;
    size_t rowGroupDepth = 0;   // how deep in groups the row's definition began
};

class VXRTFIBuilderState {
public:
    VXRTFIBuilderState();

    void setOutputType(std::shared_ptr<VXRTFIOutput> output, int32_t type);

    void setUnresolvedFontEncoding(const pf::Ref<VXCharacterFont>& font, uint32_t encoding);
    void setBold(bool bold);
    void setItalic(bool italic);
    void setTracking(int64_t tracking);

    void setAttributes(const pf::Dictionary* attributes);
    void setAttributeForKey(const pf::Ref<pf::Object>& value, const QString& key);
    void removeAttributeForKey(const QString& key);
    pf::Object* attribute(const QString& key) const { return attributes_->objectForKey(key); }
    pf::MutableDictionary* mutableAttributes();

    void setDirection(int32_t direction);
    void setAlignment(int32_t alignment);
    void setStartMargin(double start);
    void setIndent(double firstLine);
    void setEndMargin(double end);
    void resetTabs();
    void addTabWithTypeLeaderTypePosition(int32_t type, int32_t leader, double position);
    void setLineSpacingNumber(int32_t number);
    void setLineSpacingMult(int32_t multiple);
    void setDefaultTabSpacing(double spacing);

    void setInsertionAuthor(VXChangeAuthor* author);
    void setInsertionTimeStampDefaultAuthor(double time, VXChangeAuthor* author);
    void setDeletionAuthor(VXChangeAuthor* author);
    void setDeletionTimeStampDefaultAuthor(double time, VXChangeAuthor* author);

    // Stores the border being defined under its side and starts none.
    void resoveCurrentBorder();

    // The attributes for the next character.
    pf::Ref<pf::Dictionary> resolvedAttributesDefaultEncodingFrameWidth(const VXCharacterFont* defaultFont,
                                                                        uint32_t defaultEncoding, double frameWidth);

    std::shared_ptr<VXRTFIOutput> output;
    int32_t outputType = 1;
    int32_t skipAfterUnicode = 1;
    int32_t tableState = 0;
    std::shared_ptr<VXRTFITableBook> table;
    pf::Ref<pf::MutableAttributedString> tableCell;
    bool tableIsRTL = false;
    // A table begun inside a cell, as some writers nest tables: its cells
    // are read as paragraphs of the outer cell. The group it stands in ends
    // it.
    bool insideNestedTable = false;
    double tableRowLeftEdge = 0;
    int32_t whichCellBorder = 0;
    double borderWidth = 1;
    pf::Ref<VXColor> borderColor;
    std::map<int, pf::Ref<VXCellBorder>> borders;
    uint32_t currEncoding = 3;
    bool attributesChangedFlag = true;

private:
    void setMargins(double start, double end, double indent);
    void changeRevision(const QString& key, int32_t type, VXChangeAuthor* author, const double* time, bool setAuthor);
    void changed();

    double defaultTabSpacing_ = 36;
    pf::Ref<VXCharacterFont> unresolvedFont_;
    bool bold_ = false;
    bool italic_ = false;
    bool fontResolved_ = false;
    int64_t tracking_ = 0;
    bool trackingResolved_ = false;
    int32_t parDirection_ = 0;
    int32_t parAlignment_ = 4;
    bool alignmentResolved_ = false;
    std::vector<pf::Ref<VXTab>> tabs_;
    bool tabsResolved_ = false;
    int32_t lineSpacingNumber_ = 0;
    int32_t lineSpacingMult_ = 0;
    bool lineSpacingResolved_ = false;
    // Copied when a copied state first changes it.
    pf::Ref<pf::MutableDictionary> attributes_;
    bool attributesShared_ = false;
    pf::Ref<pf::Dictionary> resolved_;

    friend class VXRTFIDocumentBuilder;
};

// Default tab stops are generated at multiples of the spacing across the
// frame; at most this many (a 22-inch page at half-inch stops has 44), so a
// tiny spacing cannot ask for a stop every hundredth of a point.
inline constexpr int VXRTFMaxDefaultTabStops = 64;
// A paragraph keeps at most this many tab stops of its own; later "tx"
// words are dropped.
inline constexpr int VXRTFMaxTabStops = 64;
