#pragma once
// Notifications by name: observers register for a name and/or a sender and
// are called synchronously, in the order they registered, by whoever posts.

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pf {

struct Notification {
    QString name;
    Object* object = nullptr;   // the sender, or none
    Ref<Dictionary> userInfo;
};

class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    using Observer = std::function<void(const Notification&)>;
    using Token = uint64_t;

    // An empty name matches every name; a null sender matches every sender
    // (senders are compared by identity).
    Token addObserver(const QString& name, const Object* sender, Observer observer);
    // Safe at any time, also from inside an observer: an observer removed
    // during a delivery is not called by it any more. Unknown tokens are ignored.
    void removeObserver(Token token);
    // Calls every matching observer before it returns. Observers added during
    // the delivery are first called by the next post.
    void postNotification(const QString& name, Object* sender, const Ref<Dictionary>& userInfo = nullptr);

private:
    struct Registration {
        Token token;
        QString name;
        const Object* sender;
        Observer observer;
        bool removed = false;   // read and written under lock_
    };

    std::mutex lock_;
    std::vector<std::shared_ptr<Registration>> registrations_;
    Token nextToken_ = 1;
};

} // namespace pf
