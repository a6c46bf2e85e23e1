#pragma once
// The editors of one element of an expression: each works on a copy of the
// node's settings as a dictionary (find/editing/VXRegexNodeAttributes.h);
// its controls show that dictionary and write into it, and only OK makes
// the changed node. A family: the repeat settings of every repeating node,
// then groups, character classes with sets and ranges, and back-references.
// The state of each control (value, enabled) is kept here, so that the
// panel that shows it only mirrors it.

#include "find/expressions/VXRegex.h"

#include "pf/Dictionary.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class VXRegexElementEditor {
public:
    virtual ~VXRegexElementEditor() = default;

    // Shows the editor for the node and answers the node made from the
    // edited settings, or none when the session ends with Cancel. The
    // session shows the panel and answers true for OK.
    using Session = std::function<bool(VXRegexElementEditor& editor, const QString& title)>;
    static pf::Ref<VXRegex> editRegexPanelTitle(std::unique_ptr<VXRegexElementEditor> editor,
                                                const pf::Ref<VXRegex>& node, const QString& title,
                                                const Session& session);

    // The editor of the node's kind (the panel the expression editor opens
    // for it); none for nodes without settings.
    static std::unique_ptr<VXRegexElementEditor> editorForNode(const VXRegex& node);
    // An element-editor runner for the expression editor that shows each
    // node's editor through the session.
    static std::function<pf::Ref<VXRegex>(const pf::Ref<VXRegex>&, const QString&)> runnerWithSession(Session session);

    void setAttributesDictionary(const pf::Dictionary* attributes);
    pf::MutableDictionary* attributesDictionary() const { return attributes_.get(); }
    // OK: the last corrections go into the dictionary.
    void ok() { finalizeAttributes(); }
    virtual QString nibName() const { return QString(); }

protected:
    // Shows the dictionary in the controls.
    virtual void adjustToDictionary() {}
    virtual void finalizeAttributes() {}
    int64_t integerForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    void setInteger(const QString& key, int64_t value);
    void setBool(const QString& key, bool value);

private:
    pf::Ref<pf::MutableDictionary> attributes_ = pf::MutableDictionary::create();
};

// How often a node repeats and whether greedily.
class VXRegexRepeaterEditor : public VXRegexElementEditor {
public:
    enum RepeatType { Once, Optional, ZeroOrMore, OnceOrMore, Exactly, ThisMuchOrMore, Range };
    // The menu's titles, in the order of the types.
    static QStringList repeatTypeTitles();
    // The first type whose counts match; Once (and an error in the log) for
    // a minimum above a limited maximum.
    static RepeatType repeaterTypeWithMinMax(uint64_t min, uint64_t max);

    QString nibName() const override { return QStringLiteral("RegexRepeaterEditor"); }
    RepeatType selectedType() const { return type_; }
    int64_t minRepeatsShown() const { return minShown_; }
    int64_t maxRepeatsShown() const { return maxShown_; }
    bool minRepeatsEnabled() const { return minEnabled_; }
    bool maxRepeatsEnabled() const { return maxEnabled_; }
    bool greedyOn() const { return greedy_; }

    // The control actions; a refused count beeps and answers false.
    void chooseType(RepeatType type);
    void setGreedy(bool on);
    bool enterMinRepeats(int64_t value);
    bool enterMaxRepeats(int64_t value);

protected:
    void adjustToDictionary() override;

private:
    void showCounts();
    RepeatType type_ = Once;
    int64_t minShown_ = 1;
    int64_t maxShown_ = 1;
    bool minEnabled_ = false;
    bool maxEnabled_ = false;
    bool greedy_ = false;
};

class VXRegexGroupEditor : public VXRegexRepeaterEditor {
public:
    QString nibName() const override { return QStringLiteral("RegexGroupEditor"); }
    bool capturingOn() const { return capturing_; }
    bool negatedOn() const { return negated_; }
    const QString& nameShown() const { return name_; }
    bool displayNameEnabled() const { return displayNameEnabled_; }
    bool displayNameOn() const { return displayName_; }

    void setCapturing(bool on);
    void setNegated(bool on);
    void setDisplayName(bool on);
    // While the name is typed, and when its editing ends.
    void nameTextDidChange(const QString& text);
    void endNameEditing(const QString& text);

protected:
    void adjustToDictionary() override;

private:
    bool capturing_ = false;
    bool negated_ = false;
    QString name_;
    bool displayNameEnabled_ = false;
    bool displayName_ = false;
};

// Digits, letters, white space, special characters and the inline classes.
class VXRegexCharacterClassEditor : public VXRegexRepeaterEditor {
public:
    QString nibName() const override { return QStringLiteral("RegexCharacterClassEditor"); }
    bool negateOn() const { return negate_; }
    void setNegate(bool on);

protected:
    void adjustToDictionary() override;

private:
    bool negate_ = false;
};

class VXRegexCharacterSetEditor : public VXRegexCharacterClassEditor {
public:
    QString nibName() const override { return QStringLiteral("RegexCharacterSetEditor"); }
    const QString& charactersShown() const { return characters_; }
    void enterCharacters(const QString& text);

protected:
    void adjustToDictionary() override;

private:
    QString characters_;
};

class VXRegexCharacterRangeEditor : public VXRegexCharacterClassEditor {
public:
    QString nibName() const override { return QStringLiteral("RegexCharacterRangeEditor"); }
    const QString& rangeStartUnicodeShown() const { return startUnicode_; }
    const QString& rangeEndUnicodeShown() const { return endUnicode_; }
    const QString& rangeStartStringShown() const { return startString_; }
    const QString& rangeEndStringShown() const { return endString_; }
    // A code point as the formatter reads it; false (with its error) when
    // it reads none, the field keeping the text.
    bool enterRangeStartUnicode(const QString& text, QString* error);
    bool enterRangeEndUnicode(const QString& text, QString* error);
    // The first character (a surrogate pair as one); nothing when empty.
    void enterRangeStartString(const QString& text);
    void enterRangeEndString(const QString& text);

protected:
    void adjustToDictionary() override;
    // The ends in order.
    void finalizeAttributes() override;

private:
    bool enterUnicode(const QString& key, const QString& text, QString* error);
    void enterString(const QString& key, const QString& text);
    QString startUnicode_, endUnicode_, startString_, endString_;
};

class VXRegexBackreferenceEditor : public VXRegexElementEditor {
public:
    QString nibName() const override { return QStringLiteral("RegexBackreferenceEditor"); }
    // "1" to "9".
    static QStringList indexTitles();
    int64_t selectedIndex() const { return index_; }
    void chooseIndex(int64_t index);

protected:
    void adjustToDictionary() override;

private:
    int64_t index_ = 1;
};

// Code points as "U+0041" (eight digits from U+10000 on), read back from any
// text whose first run of hexadecimal digits is at most eight long.
namespace VXUnicodeFormatter {
QString stringForObjectValue(uint32_t codePoint);
inline const QString kBadUnicodeFormatting = QStringLiteral("Bad formatting of unicode number");
// False, U+FFFD and the error text for a text without hexadecimal digits.
bool getObjectValueForString(const QString& text, uint32_t* value, QString* error);
} // namespace VXUnicodeFormatter
