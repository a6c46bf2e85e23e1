#pragma once
// A tag set as the tag-set field edits it: one U+F701 character per tag,
// holding the tag under "custom-inline" (drawn as a badge), then the
// end-of-text character. Words the user types between badges are plain
// characters; commas and badges separate them.

#include "attributes/values/VXTagSet.h"

#include "pf/AttributedString.h"

#include <cstdint>

// The field's string of the set. The offset, when given, goes in as a tag
// index and comes out as the character offset of that tag: the same
// number, one character per tag, at most the offset of the end of text.
pf::Ref<pf::AttributedString> VXTagSetConvertToTagSetEditorStringAndReferenceOffset(const VXTagSet* tagSet,
                                                                                    uint64_t* offset);

// Only the badges' tags, in order; typed words are left out.
pf::Ref<VXTagSet> VXTagSetOfCompleteTagsInEditorString(const pf::AttributedString* string);

// Badges and typed words alike, each typed word as a tag of its lower-case
// text (spaces kept), every tag once. The offset, when given, goes in as a
// character offset (the caret) and comes out as the number of tags that
// stand before it: the caret's tag index.
pf::Ref<VXTagSet> VXTagSetWithTagSetEditorStringReferenceOffset(const pf::AttributedString* string, uint64_t* offset);
