#pragma once
// The attribute keys of text that the styles do not use themselves, the key
// lists built from them, and the small operations that pick, group and
// convert keys. The keys and lists the styles share stand in
// VXTextAttributeKeys.h.

#include "attributes/keys/VXTextAttributeKeys.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// ---- keys ----
inline const QString xml_continuation_stream = QStringLiteral("continuation-stream");
inline const QString xml_continuation_indent = QStringLiteral("continuation-indent");
inline const QString xml_continuation_margin = QStringLiteral("continuation-margin");

// ---- more key lists ----
// The 24 override keys followed by "characterStyleVariation".
const QStringList& allCharacterOverrideAndVariationKeys();
// Ligatures, kashida and OpenType features.
QStringList allCharacterOverridesUnsupportedByRegex();
// The paragraph keys from "x-associated-character-style" on.
QStringList allNonTextParagraphOverrides();
const QStringList& allContinuationAttributeKeys();
// The gutter-line and back-colour overrides: they change how a section looks,
// not where its text goes.
const QStringList& allCosmeticSectionAttributeKeys();
// The page keys whose change moves text: the style, margins and orientation.
const QStringList& allNonCosmeticPageAttributeKeys();
// One group per spread-part field, in field order, each holding the odd, even
// and first-page key.
const QList<QStringList>& spreadPartKeyGroups();
// The first group that holds the key; a key in no group raises the
// internal-inconsistency exception.
QStringList spreadPartKeyGroupForKey(const QString& key);
QStringList indexLocatorTypeOptionalAttributes();
QStringList allTableStylingAttributes();
QStringList allCellBorderStyleAttributeKeys();
const QStringList& allCellOuterPaddingAttributeKeys();
// The pasteboard types a dragged citation comes as.
QStringList citationDraggingTypes();

// ---- key operations ----
// Page types choose header and footer keys: 0 first page, 1 odd, 2 even. An
// unknown page type raises the internal-inconsistency exception.
QString hooterTextOverrideKeyForPageTypeHeader(int pageType, bool header);
QString hooterVisibilityOverrideKeyForPageTypeHeader(int pageType, bool header);
QString hooterHeightOverrideKeyForPageTypeHeader(int pageType, bool header);
QString hooterAutoHeightOverrideKeyForPageTypeHeader(int pageType, bool header);
// The automatic-height key beside a header or footer height key of any kind
// of page; none for any other key. A stored height counts only while the
// automatic height beside it is off.
std::optional<QString> hooterAutoHeightOverrideKeyForHeightKey(const QString& key);
// The key of the same spread-part field for another page type.
QString stringByConvertingSpreadPartAttributeToPageType(const QString& key, int pageType);
// "ListAttributeOverride_1" … "_9" for levels 1 to 9; no key otherwise.
std::optional<QString> listLevelOverrideKeyForListLevel(int level);
bool isParagraphAttributeKey(const QString& key);
bool isCharacterAttributeKey(const QString& key);
