#include "preview/loader/VXShownTextCut.h"

#include <algorithm>
#include <cstring>

namespace {

const QByteArray kTextStart = "<document-text>";
const QByteArray kTextEnd = "</document-text>";
constexpr int64_t kPieceSize = int64_t(1) << 20;
// The longest markup held back whole while the text is walked.
constexpr qsizetype kLongestMarkupHeld = qsizetype(4) << 20;

qsizetype find(const QByteArray& bytes, const QByteArray& wanted, qsizetype from)
{
    return bytes.indexOf(wanted, from);
}

// The element name of a start or end tag beginning at `at` ("<p ..." or
// "</p>").
QByteArray tagName(const QByteArray& bytes, qsizetype at, qsizetype end)
{
    qsizetype from = at + (bytes[at + 1] == '/' ? 2 : 1);
    qsizetype to = from;
    while (to < end && bytes[to] != '>' && bytes[to] != '/' && bytes[to] != ' ' && bytes[to] != '\t'
           && bytes[to] != '\n' && bytes[to] != '\r')
        ++to;
    return bytes.mid(from, to - from);
}

} // namespace

VXShownTextCut::PieceReader VXShownTextCut::reader(PieceReader source)
{
    return [this, source = std::move(source)](char* into, int64_t capacity) { return read(source, into, capacity); };
}

int64_t VXShownTextCut::read(const PieceReader& source, char* into, int64_t capacity)
{
    while (pendingAt_ == pending_.size()) {
        pending_.clear();
        pendingAt_ = 0;
        if (sourceEnded_)
            return ending_;
        // Past the main text every byte passes: straight into the parser's
        // window.
        if (phase_ == Phase::After && held_.isEmpty())
            return source(into, capacity);
        piece_.resize(size_t(kPieceSize));
        const int64_t count = source(piece_.data(), kPieceSize);
        if (count <= 0) {
            sourceEnded_ = true;
            ending_ = count;
            flushAtEnd();
            continue;
        }
        take(piece_.data(), qsizetype(count));
    }
    const auto count = qsizetype(std::min<int64_t>(capacity, pending_.size() - pendingAt_));
    std::memcpy(into, pending_.constData() + pendingAt_, size_t(count));
    pendingAt_ += count;
    return count;
}

void VXShownTextCut::take(const char* bytes, qsizetype count)
{
    held_.append(bytes, count);
    if (phase_ == Phase::Before)
        findText();
    if (phase_ == Phase::InText)
        walkText();
    if (phase_ == Phase::Skipping)
        skipText();
    if (phase_ == Phase::After) {
        pending_ += held_;
        held_.clear();
    }
}

void VXShownTextCut::findText()
{
    const qsizetype at = find(held_, kTextStart, 0);
    if (at < 0) {
        // All but what may begin the start tag passes on.
        const qsizetype keep = std::min(held_.size(), kTextStart.size() - 1);
        pending_ += held_.left(held_.size() - keep);
        held_.remove(0, held_.size() - keep);
        return;
    }
    const qsizetype past = at + kTextStart.size();
    pending_ += held_.left(past);
    held_.remove(0, past);
    phase_ = Phase::InText;
}

void VXShownTextCut::walkText()
{
    qsizetype at = 0;
    for (;;) {
        const qsizetype markup = held_.indexOf('<', at);
        if (markup < 0) {
            at = held_.size();
            break;
        }
        const qsizetype end = markupEnd(markup);
        if (end < 0 && held_.size() - markup > kLongestMarkupHeld) {
            // Markup this long is no paragraph's: the parser reads it a
            // piece at a time, and so does the rest of the text, uncut.
            phase_ = Phase::After;
            scannedTo_ = 0;
            return;
        }
        if (end < 0) {
            at = markup;
            break;
        }
        at = end;
        const char kind = held_[markup + 1];
        if (kind == '!' || kind == '?')
            continue;
        const QByteArray name = tagName(held_, markup, end);
        if (kind != '/') {
            if (held_[end - 2] != '/')
                open_.push_back(name);
            continue;
        }
        if (open_.empty()) {
            phase_ = Phase::After;   // the main text ended within the budget
            break;
        }
        if (open_.back() != name) {
            phase_ = Phase::After;   // not ours to cut: read as it stands
            break;
        }
        open_.pop_back();
        const bool paragraphOfASection = name == "p" && open_.size() == 2 && open_[1] == "section" && open_[0] == "page-range";
        if (paragraphOfASection && textBytes_ + uint64_t(at) > budget_) {
            pending_ += held_.left(at);
            for (auto open = open_.rbegin(); open != open_.rend(); ++open)
                pending_ += "</" + *open + ">";
            held_.remove(0, at);
            open_.clear();
            phase_ = Phase::Skipping;
            wasCut_ = true;
            return;
        }
    }
    textBytes_ += uint64_t(at);
    pending_ += held_.left(at);
    held_.remove(0, at);
    if (scannedTo_ > 0)
        scannedTo_ -= at;   // the markup not ended yet now starts held_
}

void VXShownTextCut::skipText()
{
    const qsizetype at = find(held_, kTextEnd, 0);
    if (at < 0) {
        held_.remove(0, std::max<qsizetype>(0, held_.size() - (kTextEnd.size() - 1)));
        return;
    }
    held_.remove(0, at);
    phase_ = Phase::After;
}

void VXShownTextCut::flushAtEnd()
{
    // What was held back waiting for more goes to the parser, which then
    // finds the document cut short; a main text cut whose end never came
    // is cut short in the same way.
    if (phase_ != Phase::Skipping)
        pending_ += held_;
    held_.clear();
}

qsizetype VXShownTextCut::markupEnd(qsizetype at)
{
    // A markup longer than the bytes held is looked at again as more come,
    // from where the last look stopped, so that a long one is scanned once.
    const bool resuming = at == 0 && scannedTo_ > 0;
    auto past = [&](const char* closing) {
        const auto length = qsizetype(std::strlen(closing));
        const qsizetype found = held_.indexOf(closing, resuming ? std::max(at, scannedTo_ - length) : at);
        if (found < 0) {
            scannedTo_ = held_.size();
            return qsizetype(-1);
        }
        scannedTo_ = 0;
        return found + length;
    };
    static const QByteArray comment = "<!--";
    static const QByteArray cdata = "<![CDATA[";
    if (at + 1 >= held_.size())
        return -1;
    if (held_[at + 1] == '!') {
        const QByteArray start = held_.mid(at, cdata.size());
        if (start.startsWith(comment))
            return past("-->");
        if (start == cdata)
            return past("]]>");
        if (comment.startsWith(start) || cdata.startsWith(start))
            return -1;   // not known yet which it is
    }
    if (held_[at + 1] == '?')
        return past("?>");
    // A tag ends at the first '>' outside quoted values.
    char quote = resuming ? scannedQuote_ : 0;
    for (qsizetype i = resuming ? scannedTo_ : at + 1; i < held_.size(); ++i) {
        const char c = held_[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            scannedTo_ = 0;
            return i + 1;
        }
    }
    scannedTo_ = held_.size();
    scannedQuote_ = quote;
    return -1;
}
