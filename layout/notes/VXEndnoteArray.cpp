/*
 * Keeps the waiting end notes as a prefix of a shared log. Adding extends the log in place or
 * first copies the prefix, depending on whether the records past it belong to this array. Sorting
 * fills a separate list and leaves the log alone, so a note added later shows there only after
 * another sort.
 */
#include "layout/notes/VXEndnoteArray.h"

#include "structures/notes/VXNoteStream.h"

#include <algorithm>

bool VXWaitingEndnotes::isEqual(const VXWaitingEndnotes& other) const
{
    if (count != other.count)
        return false;
    // Equal counts on one log mean the same prefix, so no record needs reading.
    if (count == 0 || log == other.log)
        return true;
    return std::equal(begin(), end(), other.begin(), [](const VXEndnoteRecord& a, const VXEndnoteRecord& b) {
        return a.note == b.note && a.noteIndex == b.noteIndex && a.noteStream == b.noteStream;
    });
}

void VXEndnoteArray::addEndnoteNoteIndexNoteStream(VXNote* note, uint64_t noteIndex, VXNoteStream* noteStream)
{
    for (const VXEndnoteRecord& record : waiting())
        if (record.note == note)
            return;
    // After taking up 3 records of a log of 5, the first add copies those 3 and appends to the
    // copy, so points with counts 4 and 5 still read their own notes.
    if (!appendsToLog_ || log_->size() != count_) {
        log_ = std::make_shared<std::vector<VXEndnoteRecord>>(log_->begin(), log_->begin() + int64_t(count_));
        appendsToLog_ = true;
    }
    log_->push_back(VXEndnoteRecord{note, noteIndex, noteStream});
    ++count_;
}

void VXEndnoteArray::takeUp(const VXWaitingEndnotes& waiting)
{
    if (!waiting.log) {
        clear();
        return;
    }
    // The const cast writes nothing itself: with appendsToLog_ false, the next add copies the log
    // and clear replaces it.
    log_ = std::const_pointer_cast<std::vector<VXEndnoteRecord>>(waiting.log);
    count_ = waiting.count;
    appendsToLog_ = false;
}

void VXEndnoteArray::sortNotesByStream(const pf::Array* streams)
{
    sorted_.clear();
    const VXWaitingEndnotes records = waiting();
    auto listed = [streams](const VXNoteStream* stream) {
        if (streams)
            for (const pf::Ref<pf::Object>& object : *streams)
                if (object.get() == static_cast<const pf::Object*>(stream))
                    return true;
        return false;
    };
    if (streams)
        for (const pf::Ref<pf::Object>& stream : *streams)
            for (const VXEndnoteRecord& record : records)
                if (static_cast<pf::Object*>(record.noteStream) == stream.get())
                    sorted_.push_back(record);
    // A note of a stream the caller did not list is still laid out, after
    // the others, rather than lost.
    for (const VXEndnoteRecord& record : records)
        if (!listed(record.noteStream))
            sorted_.push_back(record);
}

void VXEndnoteArray::clear()
{
    // The buffers stay for the next range unless points of the flow still
    // read the log.
    if (log_.use_count() > 1 || !appendsToLog_)
        log_ = std::make_shared<std::vector<VXEndnoteRecord>>();
    else
        log_->clear();
    count_ = 0;
    appendsToLog_ = true;
    sorted_.clear();
}
