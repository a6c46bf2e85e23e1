// The caret in a pane of a real window on the offscreen platform, moved and
// typed at with keys sent to the view's widget: after every key the pane's
// selection, the caret's place the view reports and the text must be those
// a twin document gives, laid out afresh from the same text and selection
// and sent the same key; and the keys move a selection from its edge, and
// Home, End and Shift with the arrows go through right-to-left lines as a
// writer of those scripts expects.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/views/VXTextDocumentView.h"

#include "document/package/VXDocumentPackage.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/selection/VXSelection.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/locations/VXDocumentTextRange.h"

#include "platform/testing/TestSeed.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "window/aspect/VXDocumentAspect.h"

#include <gtest/gtest.h>

#include <fribidi.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <map>
#include <random>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// One document in a window, with the keys a person presses.
class CaretPane {
public:
    explicit CaretPane(pf::Ref<VXTarsinDocument> document) : fixture_(std::move(document)) {}

    VXTextDocumentView& view() { return *fixture_.pane(0).documentView(); }
    VXMultipartEditor* editor() { return fixture_.pane(0).multipartEditor(); }
    VXTextEditor* text() { return fixture_.pane(0).currentTextEditor(); }
    VXTarsinDocumentModel* model() { return fixture_.model(); }
    // The characters before the closing one (a plain-text file read in ends
    // in its last break until the first edit).
    std::string mainText() { return model()->mainTextString()->string().chopped(1).toStdString(); }
    pf::Range selected() { return text() ? text()->selectedRange() : pf::makeRange(pf::NotFound, 0); }
    // Where the view draws the caret or the selection, in its own space.
    pf::Rect drawnSelection()
    {
        pf::Ref<VXDocumentTextRange> range = editor()->currentDocumentTextRange();
        return range ? view().boundingRectForLocation(range.get(), nullptr, false) : pf::ZeroRect;
    }
    std::vector<pf::Rect> highlightPieces()
    {
        std::vector<VXTextDocumentView::VXLocationRect> pieces;
        pf::Ref<VXDocumentTextRange> range = editor()->currentDocumentTextRange();
        if (range)
            view().boundingRectForLocation(range.get(), &pieces, false);
        std::vector<pf::Rect> rects;
        for (const auto& piece : pieces)
            rects.push_back(piece.rect);
        return rects;
    }
    // The selection as a user leaves it: an anchor, and an end extended to.
    void select(uint64_t anchor, uint64_t end, bool leadingEdge = true)
    {
        VXSelection* selection = text()->selection();
        selection->adaptToSinglePositionLeadingEdge(anchor, anchor == end ? leadingEdge : true);
        if (anchor != end)
            selection->adaptToSingleExtensionLeadingEdge(end, leadingEdge);
        selection->setEndCharacterOffset(end);
    }

    void press(int key, Qt::KeyboardModifiers modifiers, const QString& typed = QString())
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, typed);
        QCoreApplication::sendEvent(view().nativeWidget(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, typed);
        QCoreApplication::sendEvent(view().nativeWidget(), &up);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // "type:…" types the letters; otherwise a key, after "S-" (Shift) and
    // "C-" (Control).
    void step(const QString& name)
    {
        if (name.startsWith(QLatin1String("type:"))) {
            for (QChar c : name.mid(5))
                press(c.isLetter() && c.unicode() < 0x80 ? c.toUpper().unicode() : c.unicode(), Qt::NoModifier, QString(c));
            return;
        }
        Qt::KeyboardModifiers modifiers;
        QString key = name;
        while (key.size() > 2 && key.at(1) == QLatin1Char('-')) {
            modifiers |= key.at(0) == QLatin1Char('S') ? Qt::ShiftModifier : Qt::ControlModifier;
            key = key.mid(2);
        }
        static const std::map<QString, int> keys = {
            {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},
            {"Home", Qt::Key_Home}, {"End", Qt::Key_End},     {"BS", Qt::Key_Backspace}, {"Return", Qt::Key_Return},
        };
        const auto found = keys.find(key);
        ASSERT_NE(found, keys.end()) << name.toStdString();
        press(found->second, modifiers);
    }

private:
    PaneWindowFixture fixture_;
};

class CaretMovement : public DocumentTest {
protected:
    void SetUp() override { uitest::application(); }

    std::unique_ptr<CaretPane> openText(const QByteArray& lines)
    {
        const QString at = path(QStringLiteral("lines-%1.txt").arg(opened_++));
        if (!doctest::writeBytes(at, lines))
            return nullptr;
        pf::Ref<VXTarsinDocument> document = open(at);
        return document ? std::make_unique<CaretPane>(document) : nullptr;
    }
    std::unique_ptr<CaretPane> openSample()
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        return document ? std::make_unique<CaretPane>(document) : nullptr;
    }
    // The pane's document saved and opened again, laid out afresh, with
    // the pane's selection.
    std::unique_ptr<CaretPane> twinOf(CaretPane& pane)
    {
        const QString at = path(QStringLiteral("twin-%1.tarsin").arg(opened_++));
        pf::Ref<pf::Error> error;
        if (!VXWriteDocumentPackageToPath(pane.model()->documentDictionaryClearTemplateInfo(nullptr, false).get(), at,
                                          false, &error))
            return nullptr;
        pf::Ref<VXTarsinDocument> document = open(at);
        if (!document)
            return nullptr;
        auto twin = std::make_unique<CaretPane>(document);
        const VXSelection* own = pane.text()->selection();
        twin->select(own->anchore(), own->end(), own->leadingEdge());
        return twin;
    }

    // Each key sent to the pane and to a twin made just before it: the
    // text, the selection and the place the caret is drawn must agree.
    void expectEveryKeyAsOnATwin(CaretPane& pane, const std::vector<QString>& steps, const std::string& note)
    {
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(note + ", step " + std::to_string(i) + " " + steps[i].toStdString());
            std::unique_ptr<CaretPane> twin = twinOf(pane);
            ASSERT_TRUE(twin);
            ASSERT_EQ(twin->mainText(), pane.mainText());
            pane.step(steps[i]);
            twin->step(steps[i]);
            ASSERT_EQ(pane.mainText(), twin->mainText()) << "the keys typed elsewhere";
            ASSERT_EQ(pane.selected(), twin->selected()) << "the selection went elsewhere";
            const pf::Rect ours = pane.drawnSelection(), theirs = twin->drawnSelection();
            ASSERT_NEAR(ours.origin.x, theirs.origin.x, 0.01) << "the caret is drawn elsewhere";
            ASSERT_NEAR(ours.origin.y, theirs.origin.y, 0.01) << "the caret is drawn on another line";
            ASSERT_NEAR(ours.size.height, theirs.size.height, 0.01);
        }
    }

    int opened_ = 0;
};

QStringList steps(const char* spaced) { return QString::fromUtf8(spaced).split(QLatin1Char(' ')); }

TEST_F(CaretMovement, EveryKeyOfASessionActsWhereAFreshLayoutOfTheTextSaysTheCaretStands)
{
    // Each keystroke changes the lines the next key moves over.
    const struct {
        const char* name;
        const char* text;
        uint64_t caret;
        const char* keys;
    } sessions[] = {
        {"typed at a line's end, then down from the start", "one\ntwo\nthree\n", 0,
         "S-Right S-Right S-Right End type:X C-Home Down type:1"},
        {"typed at a line's start, then down", "one two three four\nfive six seven eight\nnine ten\n", 0,
         "type:ABCDE Down Down Up type:2"},
        {"end of a line, down, typing", "one\ntwo\nthree\n", 0, "End Down type:3 Down End type:4"},
        {"a word typed into, lines joined and split", "first line\nsecond line\nthird line\n", 7,
         "type:f1 BS Down End Return Up type:our Down Down"},
    };
    for (const auto& s : sessions) {
        std::unique_ptr<CaretPane> pane = openText(s.text);
        ASSERT_TRUE(pane);
        pane->select(s.caret, s.caret);
        const QStringList keys = steps(s.keys);
        expectEveryKeyAsOnATwin(*pane, {keys.begin(), keys.end()}, s.name);
    }
    // Typing on the first page moves the text of the pages after it, which
    // the flow keeps whole; their lines move with it, in English, Hebrew and
    // Arabic.
    std::unique_ptr<CaretPane> sample = openSample();
    ASSERT_TRUE(sample);
    sample->select(6, 6);
    const QStringList keys = steps("type:xy C-End Up Left Left type:q Up Up Up Right S-Left S-Left type:r");
    expectEveryKeyAsOnATwin(*sample, {keys.begin(), keys.end()}, "the sample's pages after the first");
}

TEST_F(CaretMovement, SeededRandomSessionsOfTypingAndMovingActAsOnAFreshLayout)
{
    const char* keys[] = {"type:x", "type:ab ", "BS",     "Return", "Left",   "Right",  "Up",     "Down",
                          "Home",   "End",      "S-Left", "S-Right", "S-Down", "S-End", "C-Home", "C-End"};
    const uint32_t seed = testSeed(71);
    std::mt19937 random(seed);
    for (int session = 0; session < 3; ++session) {
        std::unique_ptr<CaretPane> pane = openText("alpha beta gamma\ndelta epsilon\nzeta eta theta iota\nkappa\n");
        ASSERT_TRUE(pane);
        pane->select(uint64_t(random() % 20), uint64_t(random() % 20));
        std::vector<QString> sequence;
        for (int i = 0; i < 14; ++i)
            sequence.push_back(QString::fromLatin1(keys[random() % std::size(keys)]));
        expectEveryKeyAsOnATwin(*pane, sequence, seedNote(seed) + ", session " + std::to_string(session));
    }
}

uint64_t offsetOf(const std::string& text, const char* words, uint64_t from = 0)
{
    const QString all = QString::fromStdString(text);
    const qsizetype at = all.indexOf(QString::fromUtf8(words), qsizetype(from));
    EXPECT_GE(at, 0) << words;
    return uint64_t(std::max<qsizetype>(at, 0));
}

TEST_F(CaretMovement, KeysWithASelectionMoveFromItsEdgeAndOnlyTheArrowsAcrossCollapseIt)
{
    const QByteArray text = "one two three\nfour five six\nseven\n";
    // Where a caret at the selection's edge goes with the same key.
    const auto fromCaret = [&](uint64_t caret, bool leadingEdge, const QString& key) {
        std::unique_ptr<CaretPane> pane = openText(text);
        pane->select(caret, caret, leadingEdge);
        pane->step(key);
        return pane->selected();
    };
    const struct {
        const char* name;
        pf::Range selection;
        const char* key;
        pf::Range expected;
    } cases[] = {
        {"End goes to the end of the selection's line", {0, 3}, "End", {13, 0}},
        {"Home goes to the start of the line", {4, 3}, "Home", {0, 0}},
        {"Home from a selection over two lines goes to its first line's start", {18, 6}, "Home", {14, 0}},
        {"End from a selection over two lines goes to its last line's end", {8, 10}, "End", {27, 0}},
        {"Control+Home goes to the text's start", {18, 6}, "C-Home", {0, 0}},
        // After the file's last line break: the empty paragraph it ends in.
        {"Control+End goes to the text's end", {4, 3}, "C-End", {34, 0}},
        {"Down goes on from the selection's end", {4, 3}, "Down", fromCaret(7, false, "Down")},
        {"Up goes on from the selection's start", {18, 6}, "Up", fromCaret(18, true, "Up")},
        {"Left collapses to the start", {4, 3}, "Left", {4, 0}},
        {"Right collapses to the end", {4, 3}, "Right", {7, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CaretPane> pane = openText(text);
        ASSERT_TRUE(pane);
        pane->select(c.selection.location, pf::maxRange(c.selection));
        pane->step(QString::fromLatin1(c.key));
        EXPECT_EQ(pane->selected(), c.expected);
    }
}

TEST_F(CaretMovement, HomeAndEndGoToTheLogicalEdgesOfARightToLeftLine)
{
    std::unique_ptr<CaretPane> pane = openSample();
    ASSERT_TRUE(pane);
    const std::string text = pane->mainText();
    // The Hebrew paragraph is one line: its first word stands at the right.
    const uint64_t start = offsetOf(text, "עמוד זה");
    const uint64_t end = uint64_t(QString::fromStdString(text).indexOf(QLatin1Char('\r'), qsizetype(start)));
    const uint64_t middle = offsetOf(text, "כתוב");
    pane->select(middle, middle);
    pane->step(QStringLiteral("End"));
    EXPECT_EQ(pane->selected(), pf::makeRange(end, 0));
    const double endX = pane->drawnSelection().origin.x;
    pane->step(QStringLiteral("Home"));
    EXPECT_EQ(pane->selected(), pf::makeRange(start, 0));
    const double startX = pane->drawnSelection().origin.x;
    EXPECT_GT(startX, endX + 100) << "the line's start is drawn at its right";
    // Shift extends to the logical ends as well.
    pane->select(middle, middle);
    pane->step(QStringLiteral("S-End"));
    EXPECT_EQ(pane->selected(), pf::makeRange(middle, end - middle));
    pane->select(middle, middle);
    pane->step(QStringLiteral("S-Home"));
    EXPECT_EQ(pane->selected(), pf::makeRange(start, middle - start));
    // With a selection, from its edge.
    pane->select(middle, middle + 3);
    pane->step(QStringLiteral("End"));
    EXPECT_EQ(pane->selected(), pf::makeRange(end, 0));
}

// FriBidi's visual order of a line's characters (logical offsets, left to
// right), its paragraph resolved as a whole.
std::vector<uint64_t> fribidiVisualOrder(const QString& text, pf::Range paragraph, pf::Range line, bool rtl)
{
    std::vector<FriBidiChar> chars;
    for (QChar c : text.mid(qsizetype(paragraph.location), qsizetype(paragraph.length)))
        chars.push_back(c.unicode());
    const FriBidiStrIndex n = FriBidiStrIndex(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType base = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data());
    std::vector<FriBidiStrIndex> map(chars.size());
    for (FriBidiStrIndex i = 0; i < n; ++i)
        map[size_t(i)] = i;
    const FriBidiStrIndex from = FriBidiStrIndex(line.location - paragraph.location);
    fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), FriBidiStrIndex(line.length), from, base, levels.data(),
                         nullptr, map.data());
    std::vector<uint64_t> order;
    for (FriBidiStrIndex v = from; v < from + FriBidiStrIndex(line.length); ++v)
        order.push_back(paragraph.location + uint64_t(map[size_t(v)]));
    return order;
}

TEST_F(CaretMovement, ShiftWithTheArrowsTakesOneCharacterMoreOfTheLineAsItStandsEachTime)
{
    std::unique_ptr<CaretPane> pane = openSample();
    ASSERT_TRUE(pane);
    // Typing on the first page moves the Arabic page's text first.
    pane->select(6, 6);
    pane->step(QStringLiteral("type:xyz"));
    const std::string text = pane->mainText();
    const QString all = QString::fromStdString(text);
    const uint64_t paragraphStart = offsetOf(text, "يُكتب");
    // The text's last paragraph.
    const uint64_t paragraphEnd = uint64_t(all.size());
    const pf::Range paragraph = pf::makeRange(paragraphStart, paragraphEnd - paragraphStart);
    const std::vector<uint64_t> order = fribidiVisualOrder(all, paragraph, paragraph, true);
    // From the end of a word (the caret before the space after it), left
    // and right, each press takes the next character in the line's order.
    for (const char* word : {"العربي", "اليمين"}) {
        for (const bool left : {true, false}) {
            SCOPED_TRACE(std::string(word) + (left ? " left" : " right"));
            const uint64_t caret = offsetOf(text, word, paragraphStart) + uint64_t(QString::fromUtf8(word).size());
            pane->select(caret, caret);
            // The caret stands between the space (at its left) and the word.
            const auto at = std::find(order.begin(), order.end(), caret);
            ASSERT_NE(at, order.end());
            const ptrdiff_t position = at - order.begin();
            for (ptrdiff_t presses = 1; presses <= 5; ++presses) {
                pane->step(QString::fromLatin1(left ? "S-Left" : "S-Right"));
                std::vector<uint64_t> taken;
                for (ptrdiff_t i = 0; i < presses; ++i)
                    taken.push_back(order[size_t(left ? position - i : position + 1 + i)]);
                std::sort(taken.begin(), taken.end());
                const pf::Range selected = pane->selected();
                EXPECT_EQ(selected, pf::makeRange(taken.front(), uint64_t(presses)))
                    << presses << " presses; FriBidi's characters " << taken.front() << " to " << taken.back();
                // The highlight stands on the caret's line only.
                const std::vector<pf::Rect> pieces = pane->highlightPieces();
                ASSERT_FALSE(pieces.empty());
                for (const pf::Rect& piece : pieces)
                    EXPECT_NEAR(piece.origin.y, pieces.front().origin.y, 0.5) << presses << " presses";
            }
        }
    }
}

} // namespace
