#pragma once
// A service that a lower layer asks of a higher one (a layout, a note finder,
// a resolver): the one a program installs once for the whole process, and,
// above it, the ones activated on this thread by whoever works with a
// document of its own (a document model hands its services to everything it
// calls). The innermost activation answers; without one, the installed
// service does. Activations end in any order: each removes only itself.
//
// Tag is the class that owns the slot, so two services of one C++ type keep
// apart; the installed service is a process slot named after it.

#include "foundation/services/VXProcessSlot.h"

#include <cstdint>
#include <vector>

uint64_t VXNextServiceActivationToken();

template <class Service, class Tag>
class VXServiceSlot {
public:
    using ServiceType = Service;

    Service current() const
    {
        const auto& stack = activations();
        if (!stack.empty())
            return stack.back().service;
        return installed_.load();
    }
    Service installed() const { return installed_.load(); }
    void install(Service service) { installed_.store(service); }

    void activate(uint64_t token, Service service) { activations().push_back({token, service}); }
    void deactivate(uint64_t token)
    {
        auto& stack = activations();
        for (auto it = stack.end(); it != stack.begin();) {
            --it;
            if (it->token == token) {
                stack.erase(it);
                return;
            }
        }
    }

private:
    struct Activation {
        uint64_t token;
        Service service;
    };
    static std::vector<Activation>& activations()
    {
        static thread_local std::vector<Activation> stack;
        return stack;
    }
    VXProcessSlot<Service> installed_{&VXProcessSlotOwnerName<Tag>};
};

// Activates one service of Owner's slot on this thread for a scope (tests of
// one layer, and code that works for a document without its model):
// VXServiceScope<VXFlowLayout> layout(&testLayout);
template <class Owner>
class VXServiceScope {
public:
    using Service = typename Owner::Slot::ServiceType;
    explicit VXServiceScope(Service service) : token_(VXNextServiceActivationToken())
    {
        Owner::slot().activate(token_, service);
    }
    ~VXServiceScope() { Owner::slot().deactivate(token_); }
    VXServiceScope(const VXServiceScope&) = delete;
    VXServiceScope& operator=(const VXServiceScope&) = delete;

private:
    uint64_t token_;
};
