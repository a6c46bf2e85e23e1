#pragma once
// One inverse action on the undo stack: a callable with its target. The
// callable is kept inside the action when its captures fit (a typed
// character's inverse holds its text part, a range and two flags), so that
// registering it allocates nothing of its own: typing registers one action
// per character, and a closure on the heap beside a std::function made the
// undo stack hold about 150 bytes per typed character.

#include "pf/Object.h"

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

class VXUndoAction {
public:
    template <class F> VXUndoAction(const pf::Object* target, F&& run) : target_(target)
    {
        using Callable = std::decay_t<F>;
        if constexpr (fitsInside<Callable>()) {
            new (storage_) Callable(std::forward<F>(run));
            ops_ = &insideOps<Callable>;
        } else {
            new (storage_) Callable*(new Callable(std::forward<F>(run)));
            ops_ = &outsideOps<Callable>;
        }
    }
    VXUndoAction(VXUndoAction&& other) noexcept : target_(other.target_), ops_(other.ops_)
    {
        ops_->move(other.storage_, storage_);
    }
    VXUndoAction& operator=(VXUndoAction&& other) noexcept
    {
        if (this != &other) {
            ops_->destroy(storage_);
            target_ = other.target_;
            ops_ = other.ops_;
            ops_->move(other.storage_, storage_);
        }
        return *this;
    }
    VXUndoAction(const VXUndoAction&) = delete;
    VXUndoAction& operator=(const VXUndoAction&) = delete;
    ~VXUndoAction() { ops_->destroy(storage_); }

    const pf::Object* target() const { return target_; }
    // Runs the action (an empty std::function does nothing).
    void run() { ops_->run(storage_); }

private:
    static constexpr size_t InsideSize = 32;

    struct Ops {
        void (*run)(void* storage);
        void (*move)(void* from, void* to);   // leaves `from` destroyable
        void (*destroy)(void* storage);
    };

    template <class C> static constexpr bool fitsInside()
    {
        return sizeof(C) <= InsideSize && alignof(C) <= alignof(void*) && std::is_nothrow_move_constructible_v<C>;
    }
    template <class C> static void call(C& run)
    {
        if constexpr (std::is_same_v<C, std::function<void()>>) {
            if (!run)
                return;
        }
        run();
    }

    template <class C> static constexpr Ops insideOps{
        [](void* s) { call(*std::launder(static_cast<C*>(s))); },
        [](void* from, void* to) { new (to) C(std::move(*std::launder(static_cast<C*>(from)))); },
        [](void* s) { std::launder(static_cast<C*>(s))->~C(); },
    };
    template <class C> static constexpr Ops outsideOps{
        [](void* s) { call(**static_cast<C**>(s)); },
        [](void* from, void* to) { new (to) C*(std::exchange(*static_cast<C**>(from), nullptr)); },
        [](void* s) { delete *static_cast<C**>(s); },
    };

    const pf::Object* target_;
    const Ops* ops_;
    alignas(void*) unsigned char storage_[InsideSize];
};
