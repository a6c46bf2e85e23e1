#pragma once
// Match options and match locations as the stored forms of find actions
// keep them: a dictionary of named booleans, every key written, so that an
// action's XML names each option and each searched part. Bits without a
// name are not written (they do not survive a round trip).

#include "find/matching/VXMatchOptions.h"

#include "pf/Dictionary.h"

// "ignore-case", "ignore-diacritics", "literal", "whole-words", "from-top".
pf::Ref<pf::Dictionary> dictionaryWithRegexMatchOptions(VXMatchOptions options);
VXMatchOptions regexMatchOptionsFromDictionary(const pf::Dictionary* dictionary);
// "document-text", "notes", "auto-titles", "headers-and-footers",
// "citations", "hyperlinks", "annotation", "text-boxes", "selection".
pf::Ref<pf::Dictionary> dictionaryWithRegexMatchLocation(VXMatchLocation location);
VXMatchLocation regexMatchLocationFromDictionary(const pf::Dictionary* dictionary);
// The receiver's values of the character override keys; nothing else.
pf::Ref<pf::Dictionary> dictionaryByExtractingCharacterOverrides(const pf::Dictionary* dictionary);
