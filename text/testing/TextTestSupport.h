/*
 * Builds attributed texts for tests and supplies small model objects that record how they are
 * used. A test makes dictionaries with attrs, puts the objects in as values, and joins the pieces
 * with text; the code under test then reaches the objects through their interfaces. The row group
 * and the client keep counters and lists that tests read afterwards. In the row group these are
 * mutable, because the interface methods that change them are const.
 */
#pragma once
// Shared fixtures of the text-model tests: texts built from pieces, and small
// stand-ins for the objects that stand in text (table row groups and cells,
// annotations, text boxes, rendered inlines, notes) with just the behaviour
// the text model asks of them.

#include "foundation/testing/LogCapture.h"

#include "attributes/values/VXDeepEquality.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "text/editing/VXString.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace texttest {

using Attributes = pf::Ref<pf::Dictionary>;

inline Attributes attrs(std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>> entries)
{
    return pf::Dictionary::withStringKeys(entries);
}

// A text from pieces of characters with their attributes.
inline pf::Ref<pf::MutableAttributedString> text(std::initializer_list<std::pair<QString, Attributes>> pieces)
{
    // Pieces are appended in order, so an offset in the result is the sum of the lengths before
    // it: after pieces of 3 and 2 characters, the third starts at 5.
    auto s = pf::MutableAttributedString::create();
    for (const auto& [characters, attributes] : pieces)
        s->appendAttributedString(pf::AttributedString::create(characters, attributes).get());
    return s;
}

// Text from UTF-8 source.
inline QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Takes one UTF-16 unit, so a character beyond U+FFFF has to come from S instead.
inline QString u(char16_t c)
{
    return QString(QChar(c));
}

class TestCell : public pf::Object, public VXTableCellInterface {
public:
    explicit TestCell(pf::Ref<pf::MutableAttributedString> contents) : contents_(std::move(contents)) {}
    // Hands out the cell's own string and no copy, so an edit made through it changes the cell.
    pf::MutableAttributedString* contents() const override { return contents_.get(); }

private:
    pf::Ref<pf::MutableAttributedString> contents_;
};

// A row group whose cells hold their texts; the shown form of a cell is its
// text with "shown" set, so tests can tell the two apart.
class TestRowGroup : public pf::Object, public VXTableRowGroupInterface, public VXDeepEquality {
public:
    TestRowGroup(pf::Ref<pf::Object> definition, const std::vector<QString>& cellTexts)
        : definition_(std::move(definition))
    {
        // The end mark is part of the stored text, so cellText and the cell's length include it.
        for (const QString& t : cellTexts)
            cells_.push_back(pf::make<TestCell>(pf::MutableAttributedString::create(t + eotString())));
    }

    uint64_t cellCount() const override { return cells_.size(); }
    VXTableCellInterface* cellAtIndex(uint64_t index) const override { return cells_.at(index).get(); }
    const pf::Object* tableDefinition() const override { return definition_.get(); }
    pf::Ref<pf::Object> copyRowGroup() const override
    {
        // The copy shares the definition, which keeps it in the same table, but gets its own cell
        // strings, so edits to it do not reach this group. The count goes up on the group that was
        // copied; the new one starts at 0.
        auto copy = pf::make<TestRowGroup>(definition_, std::vector<QString>{});
        for (const auto& cell : cells_)
            copy->cells_.push_back(pf::make<TestCell>(cell->contents()->mutableCopy()));
        ++copies;
        return copy;
    }
    VXTableCellInterface* renderedCellAtIndex(uint64_t index) const override
    {
        auto shown = cells_.at(index)->contents()->mutableCopy();
        shown->addAttributeValueRange(QStringLiteral("shown"), pf::num(1), pf::makeRange(0, shown->length()));
        // Holds one shown cell at a time. The returned pointer is good only until the next call on
        // this group, which replaces it.
        rendered_ = pf::make<TestCell>(shown);
        return rendered_.get();
    }
    // Only notes the index; the shown cell stays in place until another one is rendered.
    void unrenderCellAtIndex(uint64_t index) const override { unrendered.push_back(index); }
    pf::Ref<pf::Object> tableRowGroupByModifyingCellContentsInRangeWithBlock(
        pf::Range range, const std::function<bool(uint64_t, pf::MutableAttributedString*)>& block) const override
    {
        // Copies on the first change: the group is copied once, when the block first returns true,
        // and the result is null when it never does. With three cells and a block that accepts
        // only cell 1, copies rises by 1 and cells 0 and 2 keep their text.
        pf::Ref<TestRowGroup> copy;
        for (uint64_t i = range.location; i < range.location + range.length; ++i) {
            auto contents = renderedCellAtIndex(i)->contents()->mutableCopy();
            if (!block(i, contents.get()))
                continue;
            if (!copy)
                copy = pf::dynamicCast<TestRowGroup>(copyRowGroup());
            // The block worked on the shown form, so its mark must go before the text is stored,
            // or the new group would pass shown text off as its own.
            contents->removeAttributeRange(QStringLiteral("shown"), pf::makeRange(0, contents->length()));
            copy->cells_[i] = pf::make<TestCell>(contents);
        }
        return copy;
    }
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override
    {
        // A null or a foreign class fails the cast and compares unequal. The table definition and
        // the flag play no part in the comparison.
        auto* group = dynamic_cast<const TestRowGroup*>(other);
        if (!group || group->cells_.size() != cells_.size())
            return false;
        for (size_t i = 0; i < cells_.size(); ++i)
            if (!cells_[i]->contents()->isEqual(group->cells_[i]->contents()))
                return false;
        return true;
    }
    QString cellText(uint64_t index) const { return cells_.at(index)->contents()->string(); }

    mutable int copies = 0;
    mutable std::vector<uint64_t> unrendered;

private:
    pf::Ref<pf::Object> definition_;
    std::vector<pf::Ref<TestCell>> cells_;
    mutable pf::Ref<TestCell> rendered_;
};

class TestAnnotation : public pf::Object, public VXAnnotationInterface {
public:
    TestAnnotation(uint64_t identifier, const QString& content)
        : identifier_(identifier), content_(pf::AttributedString::create(content + eotString()))
    {
    }
    uint64_t annotationID() const override { return identifier_; }
    QString annotationIDString() const override { return QString::number(identifier_); }
    pf::AttributedString* content() const override { return content_.get(); }

private:
    uint64_t identifier_;
    pf::Ref<pf::AttributedString> content_;
};

class TestTextBox : public pf::Object, public VXTextBoxInterface {
public:
    explicit TestTextBox(const QString& t) : text_(pf::AttributedString::create(t + eotString())) {}
    pf::AttributedString* text() const override { return text_.get(); }

private:
    pf::Ref<pf::AttributedString> text_;
};

// A citation or hyperlink that shows a text of its own.
class TestRenderedInline : public pf::Object, public VXRenderedInlineInterface {
public:
    explicit TestRenderedInline(const QString& shown) : shown_(shown) {}
    // Makes a new string at each call, so results can be compared by content but not by pointer.
    // Unlike the text box, it adds no end mark.
    pf::Ref<pf::AttributedString> renderedString() const override { return pf::AttributedString::create(shown_); }

private:
    QString shown_;
};

// A value that compares by content, as notes and other inline objects do.
class TestDeepValue : public pf::Object, public VXDeepEquality {
public:
    explicit TestDeepValue(QString content) : content_(std::move(content)) {}
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override
    {
        // Two separate objects with the same content are equal here, which tells a deep comparison
        // from one by pointer.
        auto* value = dynamic_cast<const TestDeepValue*>(other);
        return value && value->content_ == content_;
    }

private:
    QString content_;
};

// Records what a wrapper tells its clients.
class RecordingClient : public VXStringClient {
public:
    // Keeps each report in the order it came, so a test can check the sequence as well as the
    // number.
    void vxStringClientStringChangedDemage(VXString*, VXTextModelDemage demage) override { changes.push_back(demage); }
    void vxStringClientflushChangesWithoutUndo(VXString*) override { ++flushes; }
    void vxStringClientDidChangeUnderlyingString(VXString*) override { ++underlyingChanges; }

    std::vector<VXTextModelDemage> changes;
    int flushes = 0;
    int underlyingChanges = 0;
};

} // namespace texttest
