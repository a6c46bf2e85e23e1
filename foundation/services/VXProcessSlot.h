#pragma once
// A process-wide slot that a program fills once at start-up: the concrete
// class behind an abstract one (fonts, notes, hyphenation dictionaries, image
// renderers), a shared service (the document format, the layout, the makers
// of renderings). Every slot joins one list when it is first filled, so that
// the program can say what its start-up registered (VXFilledProcessSlots)
// and a test can put everything back as it found it (VXProcessSlotsSnapshot).
//
// A slot is constant-initialised (declare it constinit at namespace scope or
// as a function-local static): a registration made by another file's static
// initialiser never meets an unconstructed slot.

#include <QString>
#include <QStringList>

#include <any>
#include <atomic>
#include <vector>

class VXProcessSlotRecord {
public:
    // The name of the abstract class or service the slot stands for.
    virtual QString name() const = 0;
    virtual bool isFilled() const = 0;
    virtual std::any saved() const = 0;
    // Puts back a value saved(), or empties the slot when value is empty.
    virtual void restore(const std::any& value) = 0;

protected:
    constexpr VXProcessSlotRecord() = default;
    ~VXProcessSlotRecord() = default;
    // Adds the slot to the list once; called when it is first filled.
    void join();

private:
    std::atomic<bool> joined_{false};
};

// The slots filled so far, by name, sorted.
QStringList VXFilledProcessSlots();

// The value of every slot at the time it was made; destroying it (or
// restore()) gives each slot back that value, and empties the slots that were
// first filled after it.
class VXProcessSlotsSnapshot {
public:
    VXProcessSlotsSnapshot();
    ~VXProcessSlotsSnapshot() { restore(); }
    VXProcessSlotsSnapshot(const VXProcessSlotsSnapshot&) = delete;
    VXProcessSlotsSnapshot& operator=(const VXProcessSlotsSnapshot&) = delete;

    void restore() const;
    // Empties every slot (a test that starts a program from nothing).
    static void emptyAll();

private:
    struct Saved {
        VXProcessSlotRecord* slot;
        std::any value;
    };
    std::vector<Saved> saved_;
};

// A slot holding a pointer (to an object, a class record or a function).
template <class T>
class VXProcessSlot final : public VXProcessSlotRecord {
public:
    constexpr explicit VXProcessSlot(const char* name) : name_(name) {}
    // For a slot whose name is only known when it is listed (a template's).
    constexpr explicit VXProcessSlot(QString (*nameOf)()) : nameOf_(nameOf) {}

    T load() const { return value_.load(std::memory_order_acquire); }
    void store(T value)
    {
        join();
        value_.store(value, std::memory_order_release);
    }
    VXProcessSlot& operator=(T value)
    {
        store(value);
        return *this;
    }
    operator T() const { return load(); }

    QString name() const override { return nameOf_ ? nameOf_() : QString::fromLatin1(name_); }
    bool isFilled() const override { return load() != nullptr; }
    std::any saved() const override { return std::any(load()); }
    void restore(const std::any& value) override
    {
        const T* held = std::any_cast<T>(&value);
        value_.store(held ? *held : nullptr, std::memory_order_release);
    }

private:
    const char* name_ = nullptr;
    QString (*nameOf_)() = nullptr;
    std::atomic<T> value_{nullptr};
};

// The unqualified name of a class, for naming the slot it owns.
template <class Owner>
QString VXProcessSlotOwnerName()
{
    QString signature = QString::fromLatin1(__PRETTY_FUNCTION__);
    const qsizetype start = signature.indexOf(QLatin1String("Owner = ")) + 8;
    qsizetype end = signature.indexOf(QLatin1Char(';'), start);
    if (end < 0)
        end = signature.indexOf(QLatin1Char(']'), start);
    return signature.mid(start, end - start);
}
