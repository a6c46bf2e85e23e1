// Random nested edits of an editable text part against a naive model of its
// characters and attributes: after each step the text equals the model, the
// clients were told once with damage that covers every change, and at the
// end undoing everything gives back the first text and redoing the last.
// The seed is printed with every failure; TARSIN_TEST_SEED replays one.

#include "text/testing/TextTestSupport.h"

#include "platform/testing/TestSeed.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/editing/VXString.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "unicode/database/VXUDB.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/Null.h"

#include <gtest/gtest.h>

#include <random>

using namespace texttest;

namespace {

// A model is a flat list of these, one for each UTF-16 code unit, so an index in the text is the
// same index in the model. The attributes are held by reference and may be shared, so a change to
// them goes through a mutable copy, as in setInModel().
struct Unit {
    char16_t character;
    pf::Ref<pf::Dictionary> attributes;
};
using Model = std::vector<Unit>;

// Attributes are looked up at each index and not by run, so the model knows nothing of run
// boundaries: two texts whose runs are split differently but read alike give equal models.
Model modelOf(const pf::AttributedString* s)
{
    Model model;
    for (uint64_t i = 0; i < s->length(); ++i)
        model.push_back({VXTextView(*s).at(i), pf::Ref<pf::Dictionary>(s->attributesAtIndex(i, nullptr))});
    return model;
}

// Passing false for compareAttributes leaves only the character compared, for units whose
// attributes are allowed to change outside the model's control.
bool sameUnit(const Unit& a, const Unit& b, bool compareAttributes = true)
{
    return a.character == b.character && (!compareAttributes || a.attributes->isEqual(b.attributes.get()));
}

// The first index where the text and the model differ, or -1.
int64_t firstDifference(const pf::AttributedString* s, const Model& model)
{
    const Model actual = modelOf(s);
    // Going up to the longer of the two makes a difference in length show up as well: five units
    // against seven that begin alike gives 5. The bounds are tested before the units, so neither
    // side is read past its end.
    for (size_t i = 0; i < std::max(actual.size(), model.size()); ++i)
        if (i >= actual.size() || i >= model.size() || !sameUnit(actual[i], model[i]))
            return int64_t(i);
    return -1;
}

const QString kColor = kCharacterColorKey;
const QString kAlignment = QStringLiteral("alignment");

// Counts the notifications of a wrapper.
class CountingClient : public VXStringClient {
public:
    // Only the last damage is kept, which is enough because checkDamage() first requires that a
    // step notified at most once.
    void vxStringClientStringChangedDemage(VXString*, VXTextModelDemage demage) override
    {
        ++told;
        last = demage;
    }
    int told = 0;
    VXTextModelDemage last;
};

// The random edits run in steps, each made both on string_ through its editing primitives and on
// model_ by plain vector operations. Each operation has to keep the two in step itself; the text
// is read back into the model only where the upkeep or the repair decides attributes that the
// model cannot predict.
class RandomEdits {
public:
    explicit RandomEdits(uint32_t seed) : random_(seed) {}

    void run(int steps)
    {
        auto start = initialText();
        undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
        // The string works on a mutable copy, so start keeps the first text for the comparison
        // after undoing.
        string_ = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
            start->mutableCopy().get(), undo_.get(), true, false);
        string_->registerClient(&first_);
        string_->registerClient(&second_);
        model_ = modelOf(string_->attributedString());
        // A failed ASSERT only leaves the function it stands in, so the loop asks for failures
        // itself. Going on after one would compare against a model that may have been left half
        // updated.
        for (step_ = 0; step_ < steps && !::testing::Test::HasFailure(); ++step_)
            oneStep();
        if (::testing::Test::HasFailure())
            return;
        // A copy is needed because the undoing below changes the string's own text, and this is
        // what redoing has to arrive at.
        auto edited = pf::dynamicCast<pf::AttributedString>(string_->attributedString()->copy());
        int undone = 0;
        // The undos are counted rather than taken to equal the number of steps, so the redo loop
        // below goes forward by exactly as many.
        while (undo_->undoManager()->canUndo()) {
            undo_->undo();
            ++undone;
        }
        EXPECT_TRUE(string_->attributedString()->isEqualToAttributedString(start.get())) << "after undoing " << undone;
        EXPECT_TRUE(VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
            string_->attributedString(), start.get(), true, false));
        for (int i = 0; i < undone; ++i)
            undo_->redo();
        EXPECT_TRUE(string_->attributedString()->isEqualToAttributedString(edited.get())) << "after redoing " << undone;
    }

private:
    // The distribution includes both its ends, hence below - 1. The argument must be at least 1,
    // since 0 would wrap to the largest value. Each choice draws from the same generator, so an
    // added or removed draw changes all later choices for a seed.
    uint64_t pick(uint64_t below) { return std::uniform_int_distribution<uint64_t>(0, below - 1)(random_); }
    // pick(100) gives 0 to 99, so chance(30) holds for 30 of the 100 values.
    bool chance(int percent) { return pick(100) < uint64_t(percent); }
    uint64_t length() const { return string_->length(); }

    pf::Ref<pf::Dictionary> paragraphAttributes(int alignment, const char* section, const char* page)
    {
        return attrs({{kAlignment, pf::num(alignment)}, {kSectionStyleKey, pf::str(section)}, {kPageStyleKey, pf::str(page)}});
    }

    // The section style changes after the 0xF502 character and both styles change after the 0xF501
    // one, so edits meet boundaries of either kind from the start. Colours split paragraphs into
    // several runs. The closing eotString() has the attributes of "sed" before it, the agreement
    // that adoptEndOfText() later asks for.
    pf::Ref<pf::AttributedString> initialText()
    {
        auto p1 = paragraphAttributes(0, "S1", "G1");
        auto p2 = paragraphAttributes(1, "S1", "G1");
        auto p3 = paragraphAttributes(2, "S2", "G1");
        auto p4 = paragraphAttributes(0, "S3", "G2");
        auto withColor = [](const pf::Ref<pf::Dictionary>& d, int color) {
            // The colour goes into a copy because the plain dictionary is also used for uncoloured
            // runs of the same paragraph.
            auto m = d->mutableCopy();
            m->setObjectForKey(pf::num(color), kColor);
            return pf::Ref<pf::Dictionary>(m);
        };
        return text({{QStringLiteral("Lorem "), p1},
                     {QStringLiteral("ipsum\r"), withColor(p1, 1)},
                     {QStringLiteral("dolor sit\r"), p2},
                     {QStringLiteral("amet") + u(0xF502), p2},
                     {QStringLiteral("consectetur\r"), withColor(p3, 2)},
                     {QStringLiteral("adipiscing") + u(0xF501), p3},
                     {QStringLiteral("elit\r"), p4},
                     {QStringLiteral("sed"), withColor(p4, 3)},
                     {eotString(), withColor(p4, 3)}});
    }

    pf::Ref<pf::AttributedString> randomCharacters()
    {
        // Some entries are several units long, such as e with the combining U+0301, so later edits
        // can fall between a letter and its mark. Others bring paragraph ends, alone or after a
        // letter.
        static const QStringList pool = {"a", "bc", QString::fromUtf8("e\xCC\x81"), "\r", "x\r",
                                         u(0xF502), u(0xF501), "word ", u(0x05D0) + u(0x05B8)};
        // These attributes are drawn without regard to the place of insertion, so an insert can
        // put differing paragraph, section or page values inside one paragraph.
        auto attributes = paragraphAttributes(int(pick(3)), chance(50) ? "S1" : "S2", chance(70) ? "G1" : "G2")->mutableCopy();
        if (chance(50))
            attributes->setObjectForKey(pf::num(int(pick(3))), kColor);
        // The tag is the same object each time, so separate inserts can leave one tag in several
        // places, which patchRangingAttributes() looks for across a section break.
        if (chance(30))
            attributes->setObjectForKey(tag_, kSectionTagKey);
        return pf::AttributedString::create(pool[qsizetype(pick(pool.size()))], attributes);
    }

    // A range before the end-of-text character.
    pf::Range randomRange(uint64_t maxLength)
    {
        // The last unit is the end of text and is never in the range. With length 10, editable is
        // 9; location 7 and a drawn length of 6 give min(2, 6), so units 7 and 8. The length is 0
        // only when nothing but the end of text is left.
        const uint64_t editable = length() - 1;
        if (editable == 0)
            return pf::makeRange(0, 0);
        const uint64_t location = pick(editable);
        return pf::makeRange(location, std::min(editable - location, 1 + pick(maxLength)));
    }

    void insert()
    {
        auto characters = randomCharacters();
        // The highest location is length() - 1, the index of the end of text itself, so new
        // characters go before it at the latest and it stays last.
        const uint64_t location = pick(length());
        string_->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(characters.get(), location, true, chance(50));
        // The model takes the attributes just as they were passed, so the string must insert them
        // without adopting those of its neighbours.
        Model added = modelOf(characters.get());
        model_.insert(model_.begin() + int64_t(location), added.begin(), added.end());
    }

    void remove()
    {
        const pf::Range r = randomRange(6);
        if (r.length == 0)
            return;
        // The last argument is random but the model's change is not: either way just the units in
        // r may disappear.
        string_->_removeCharactersInRangeDoDemageExtendOverParagraph(r, true, chance(50));
        model_.erase(model_.begin() + int64_t(r.location), model_.begin() + int64_t(r.location + r.length));
    }

    void replace()
    {
        const pf::Range r = randomRange(4);
        auto characters = randomCharacters();
        // The inner pair makes the removal and the insertion one nested modification. An empty
        // range is not skipped here as in remove(): it removes nothing at 0 and then inserts
        // before the end of text.
        string_->startModification();
        string_->_removeCharactersInRangeDoDemageExtendOverParagraph(r, true, false);
        string_->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(characters.get(), r.location, true, false);
        string_->endModification();
        model_.erase(model_.begin() + int64_t(r.location), model_.begin() + int64_t(r.location + r.length));
        Model added = modelOf(characters.get());
        model_.insert(model_.begin() + int64_t(r.location), added.begin(), added.end());
    }

    void setInModel(pf::Range r, const QString& key, const pf::Ref<pf::Object>& value)
    {
        for (uint64_t i = r.location; i < r.location + r.length; ++i) {
            // The dictionary may be shared with other units, so it is copied before the change; a
            // write in place could show up outside the range.
            auto changed = model_[i].attributes->mutableCopy();
            if (value)
                changed->setObjectForKey(value, key);
            else
                changed->removeObjectForKey(key);
            model_[i].attributes = changed;
        }
    }

    // Attribute changes through a copy of the range put back whole, then the
    // end of text brought up to date.
    void changeAttributesByCopy()
    {
        pf::Range r = randomRange(8);
        if (chance(15))
            r = pf::makeRange(length() - 1, 0);   // the empty range on the end of text
        auto copy = string_->copyEffectedRangeForRange(r);
        auto value = pf::num(int(pick(4)));
        // The length is the copy's own and not r.length, which is 0 when the range is the empty
        // one at the end of text.
        copy->addAttributeValueRange(kColor, value, pf::makeRange(0, copy->length()));
        string_->applyEffectedRangeForRangeForceEOTDemage(copy.get(), r, chance(50));
        // An empty range here is at the end of text in either case, whether chosen above or
        // returned by randomRange() for a text with nothing else in it. The change then counts for
        // that single unit.
        setInModel(r.length ? r : pf::makeRange(r.location, 1), kColor, value);
        // An empty range only replaces the end of text; others synchronise it.
        adoptEndOfText(r.length > 0);
    }

    void changeAttributeShallow()
    {
        const pf::Range r = randomRange(8);
        if (r.length == 0)
            return;
        // A null value means removal, both for the primitive and for setInModel().
        pf::Ref<pf::Object> value = chance(25) ? nullptr : pf::Ref<pf::Object>(pf::num(int(pick(3))));
        string_->_applyAttributeShallowValueRange(kColor, value, r);
        setInModel(r, kColor, value);
    }

    void changeSectionOrPageAttribute()
    {
        static const QStringList keys = {kSectionStyleKey, kColumnGutterLineTypeOverride, kPageStyleKey, kFloatingElementsKey};
        const QString key = keys[qsizetype(pick(keys.size()))];
        const pf::Range r = randomRange(10);
        if (r.length == 0)
            return;
        // Removal is asked for with the Null object here, not with a null reference as in
        // changeAttributeShallow(); it is turned into a null reference for the model below.
        pf::Ref<pf::Object> value = chance(20) ? pf::Ref<pf::Object>(pf::Null::null())
                                               : pf::Ref<pf::Object>(pf::str(QStringLiteral("v%1").arg(pick(3))));
        // The primitive decides by the value at the range's start.
        const bool same = model_[r.location].attributes->objectForKey(key) == value.get()
                          || (pf::isNull(value.get()) && !model_[r.location].attributes->objectForKey(key));
        if (key == kSectionStyleKey || key == kColumnGutterLineTypeOverride)
            string_->_applySectionAttributeValueRange(key, value, r);
        else
            string_->_applyPageAttributeValueRange(key, value, r);
        // When the first unit already has the value, the model leaves the whole range alone. If
        // unit 4 lacks the key, unit 5 holds "v1" and Null is applied to 4 to 6, unit 5 is
        // expected to keep "v1".
        if (!same)
            setInModel(r, key, pf::isNull(value.get()) ? nullptr : value);
    }

    void patchRangingAttributes()
    {
        if (length() < 3)
            return;
        // This gives 1 to length() - 2, so there is a unit before the offset and the offset is not
        // the end of text. A length below 3 would leave nothing to pick from, hence the return
        // above.
        uint64_t offset = 1 + pick(length() - 2);
        // Often right after a section break, where a new section starts.
        if (chance(50))
            for (uint64_t i = offset; i + 1 < length(); ++i)
                if (VXUDB_IsSectionBreak(model_[i - 1].character)) {
                    // The search goes forward from the drawn offset and stops at the first unit
                    // that follows a section break. Without one, the drawn offset stays.
                    offset = i;
                    break;
                }
        string_->_patchRangingAttributesStartingFromRemoveTrailingFloaters(offset, chance(10));
        const Model actual = modelOf(string_->attributedString());
        ASSERT_EQ(actual.size(), model_.size());
        for (size_t i = 0; i < actual.size(); ++i)
            ASSERT_TRUE(sameUnit(actual[i], model_[i], false)) << "the repair changed a character";
        // The paragraph that continues across the offset is uniform there.
        if (!VXUDBCharacterIsParagraphBreak(actual[offset - 1].character)) {
            EXPECT_TRUE(dictionaryByExtractingParagraphRangingAttributes(actual[offset - 1].attributes.get())
                            ->isEqual(dictionaryByExtractingParagraphRangingAttributes(actual[offset].attributes.get()).get()))
                << "at " << offset;
        }
        // A section that starts there never repeats the tag before it.
        if (VXUDB_IsSectionBreak(actual[offset - 1].character)) {
            pf::Object* tag = actual[offset].attributes->objectForKey(kSectionTagKey);
            EXPECT_FALSE(tag && pf::isEqual(tag, actual[offset - 1].attributes->objectForKey(kSectionTagKey)))
                << "a repeated section tag at " << offset;
        }
        // The repair may rewrite attributes in ways the model does not work out, so the text's
        // state becomes the new model, but only once the characters were found unchanged.
        model_ = actual;
    }

    // The end-of-text character follows the last paragraph: when that
    // paragraph holds text, its kinds of attributes are those of the
    // character before it.
    void adoptEndOfText(bool synchronised = true)
    {
        const Model actual = modelOf(string_->attributedString());
        ASSERT_EQ(actual.size(), model_.size());
        ASSERT_EQ(actual.back().character, VXEndOfTextCharacter);
        const size_t n = actual.size();
        // With "sed" before it, the end of text must agree with the "d". After "x\r" the last
        // paragraph is empty, there is no character to agree with, and nothing is compared.
        if (synchronised && n >= 2 && !VXUDBCharacterIsParagraphBreak(actual[n - 2].character)) {
            for (const QStringList* keys : {&allCharacterAttributeKeys(), &allParagraphAttributeKeys(), &allSectionAttributeKeys(),
                                            &allPageAttributeKeys()})
                for (const QString& key : *keys)
                    EXPECT_TRUE(pf::isEqual(actual[n - 1].attributes->objectForKey(key),
                                            actual[n - 2].attributes->objectForKey(key)))
                        << key.toStdString();
        }
        // The attributes come from the string's upkeep, so the model takes them over; otherwise
        // firstDifference() would report the last unit.
        model_.back() = actual.back();
    }

    void oneOperation()
    {
        switch (pick(8)) {
        case 0: case 1: insert(); break;
        case 2: remove(); break;
        case 3: replace(); break;
        case 4: changeAttributesByCopy(); break;
        case 5: changeAttributeShallow(); break;
        case 6: changeSectionOrPageAttribute(); break;
        case 7:
            if (chance(50)) {
                patchRangingAttributes();
            } else {
                string_->_synchronizeEOTForceDemage(chance(30), true);
                adoptEndOfText();
            }
            break;
        }
        // This runs while modifications are still open, so the text must show each edit at once
        // and not first at the outermost end.
        const int64_t difference = firstDifference(string_->attributedString(), model_);
        ASSERT_EQ(difference, -1) << "the text differs from the model at " << difference;
    }

    void oneStep()
    {
        SCOPED_TRACE("step " + std::to_string(step_));
        const Model before = modelOf(string_->attributedString());
        const int toldFirst = first_.told, toldSecond = second_.told;
        // This outermost modification stays open through the whole step; the damage of all edits
        // in it has to reach the clients as one notification.
        string_->startModification();
        int open = 0;
        for (uint64_t k = 1 + pick(3); k > 0 && !::testing::Test::HasFailure(); --k) {
            if (chance(40)) {
                string_->startModification();
                ++open;
            }
            oneOperation();
            // An inner modification need not end right after the operation it began with, so one
            // may span several operations or hold another inside it.
            if (open > 0 && chance(50)) {
                string_->endModification();
                --open;
            }
        }
        for (; open > 0; --open)
            string_->endModification();
        EXPECT_EQ(first_.told, toldFirst) << "told before the outermost end";
        // Every step ends with the end of text brought up to date.
        string_->_synchronizeEOTForceDemage(false, false);
        // Only here may the clients be told, so the counts are compared after this line.
        string_->endModification();
        undo_->closeAllOpenGroups();
        if (::testing::Test::HasFailure())
            return;
        // The synchronising above may have changed the last unit, and the model must follow before
        // the next step compares.
        adoptEndOfText();
        checkDamage(before, toldFirst, toldSecond);
    }

    void checkDamage(const Model& before, int toldFirst, int toldSecond)
    {
        const Model after = modelOf(string_->attributedString());
        // The end of text's attributes follow its paragraph by the upkeep,
        // whose damage callers ask for; everything else must be told.
        bool changed = after.size() != before.size();
        // For the last unit only the character counts. The sizes are equal whenever the loop runs,
        // so before[i] exists.
        for (size_t i = 0; !changed && i < after.size(); ++i)
            changed = !sameUnit(after[i], before[i], i + 1 < after.size());
        const int told = first_.told - toldFirst;
        ASSERT_LE(told, 1) << "told more than once";
        ASSERT_EQ(second_.told - toldSecond, told) << "the clients were told differently";
        if (changed) {
            ASSERT_EQ(told, 1) << "a change nobody was told about";
        }
        if (told == 0)
            return;
        // Start and end are positions in the text before the step, and delta is the change in
        // length. Removing 3 units at 4 from 10 fits (4, 7, -3): units 0 to 3 stay, and old unit 7
        // is compared with new unit 4. The negative delta wraps as unsigned and the addition wraps
        // it back. Wider damage passes too, as only units outside it are compared.
        const VXTextModelDemage d = first_.last;
        const std::string record = "(" + std::to_string(d.start) + ", " + std::to_string(d.end) + ", " + std::to_string(d.delta) + ")";
        EXPECT_EQ(d.delta, int64_t(after.size()) - int64_t(before.size())) << record;
        ASSERT_LE(d.start, d.end) << record;
        ASSERT_LE(d.end, before.size()) << record;
        for (uint64_t i = 0; i < d.start; ++i)
            ASSERT_TRUE(sameUnit(before[i], after[i])) << "changed at " << i << " before the damage " << record;
        // Past the damage everything is as it was, shifted by the delta. The
        // end of text's attributes follow its paragraph by the upkeep, whose
        // damage callers ask for.
        for (uint64_t j = d.end; j < before.size(); ++j)
            ASSERT_TRUE(sameUnit(before[j], after[j + uint64_t(d.delta)], j + 1 < before.size()))
                << "changed at " << j << " after the damage " << record;
    }

    std::mt19937 random_;
    pf::Ref<VXUndoManager> undo_;
    pf::Ref<VXString> string_;
    // Two clients are registered so that checkDamage() can see that both are told equally often.
    CountingClient first_, second_;
    Model model_;
    int step_ = 0;
    pf::Ref<pf::Object> tag_ = pf::str("tag");
};

TEST(VXStringRandom, NestedEditsMatchAModelAndUndoToTheStart)
{
    for (uint32_t fixed : {11u, 2024u, 77777u}) {
        const uint32_t seed = testSeed(fixed);
        SCOPED_TRACE(seedNote(seed));
        // Each seed gets a new object, so no text, undo history or generator state passes from one
        // run to the next.
        RandomEdits(seed).run(400);
        if (::testing::Test::HasFailure() || std::getenv("TARSIN_TEST_SEED"))
            break;
    }
}

} // namespace
