/*
 * Keeps registrations in the order they were made and delivers each post from a snapshot of those
 * that match. The lock guards the list and the `removed` flags but is not held during callbacks,
 * so an observer can call back into the center.
 */
#include "pf/NotificationCenter.h"

namespace pf {

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Made on the first call; the language guarantees a single initialization even when threads
    // race.
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, const Object* sender, Observer observer)
{
    std::lock_guard<std::mutex> guard(lock_);
    Token token = nextToken_++;
    registrations_.push_back(std::make_shared<Registration>(Registration{token, name, sender, std::move(observer)}));
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    std::lock_guard<std::mutex> guard(lock_);
    std::erase_if(registrations_, [token](const std::shared_ptr<Registration>& r) {
        if (r->token != token)
            return false;
        // Erasing alone would not reach a delivery under way, whose snapshot shares this
        // registration.
        r->removed = true;
        return true;
    });
}

void NotificationCenter::postNotification(const QString& name, Object* sender, const Ref<Dictionary>& userInfo)
{
    // Observers run without the lock, so they may post, add and remove; the
    // snapshot keeps each registration (and its callback) alive while it runs.
    std::vector<std::shared_ptr<Registration>> matching;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (const auto& r : registrations_)
            if ((r->name.isEmpty() || r->name == name) && (!r->sender || r->sender == sender))
                matching.push_back(r);
    }
    const Notification notification{name, sender, userInfo};
    for (const auto& r : matching) {
        {
            // Looked up anew before each call, since an earlier observer may have removed this
            // one.
            std::lock_guard<std::mutex> guard(lock_);
            if (r->removed)
                continue;
        }
        r->observer(notification);
    }
}

} // namespace pf
