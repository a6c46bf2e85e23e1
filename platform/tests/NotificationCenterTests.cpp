/*
 * Checks a notification center by letting observers record what they receive and comparing that
 * with what a post should deliver. Each test builds its own center and reads the record right
 * after postNotification returns, so delivery has to be synchronous. The callbacks capture locals
 * of the test by reference, so those must outlive the last post.
 */
#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pf;

namespace {
struct Sender : Object {};
}

TEST(NotificationCenter, DeliversInRegistrationOrderThroughNameAndSenderFilters)
{
    NotificationCenter center;
    Ref<Sender> a = make<Sender>(), b = make<Sender>();
    std::vector<std::string> calls;
    auto record = [&calls](const char* who) {
        return [&calls, who](const Notification& n) { calls.push_back(std::string(who) + ":" + n.name.toStdString()); };
    };
    // A null sender matches posts from anyone and an empty name matches any name, so "closed"
    // posted by a reaches just the second and fourth of these observers.
    center.addObserver("changed", nullptr, record("any-sender"));
    center.addObserver("", a.get(), record("any-name-from-a"));
    center.addObserver("changed", b.get(), record("changed-from-b"));
    center.addObserver("", nullptr, record("everything"));
    center.addObserver("other", nullptr, record("other"));

    struct Post {
        const char* name;
        Object* sender;
        std::vector<std::string> expected;
    } posts[] = {
        {"changed", a.get(), {"any-sender:changed", "any-name-from-a:changed", "everything:changed"}},
        {"changed", b.get(), {"any-sender:changed", "changed-from-b:changed", "everything:changed"}},
        {"changed", nullptr, {"any-sender:changed", "everything:changed"}},
        {"closed", a.get(), {"any-name-from-a:closed", "everything:closed"}},
        {"other", b.get(), {"everything:other", "other:other"}},
    };
    for (const Post& p : posts) {
        calls.clear();
        center.postNotification(p.name, p.sender);
        EXPECT_EQ(calls, p.expected) << p.name;
    }
}

TEST(NotificationCenter, PassesSenderAndUserInfo)
{
    NotificationCenter center;
    Ref<Sender> sender = make<Sender>();
    Notification seen;
    center.addObserver("n", nullptr, [&seen](const Notification& n) { seen = n; });
    center.postNotification("n", sender.get(), Dictionary::withStringKeys({{"key", str("value")}}));
    EXPECT_EQ(seen.object, sender.get());
    ASSERT_TRUE(seen.userInfo);
    EXPECT_EQ(stringValue(seen.userInfo->objectForKey("key")), "value");
}

TEST(NotificationCenter, ObserversMayRemoveAndAddDuringDelivery)
{
    NotificationCenter center;
    std::vector<std::string> calls;
    NotificationCenter::Token self = 0, later = 0;
    auto big = std::make_shared<std::string>(1000, 'x');   // state the removed callback still uses
    // The token is captured by reference because it is known only once addObserver has returned.
    // The string is captured by value: if the removal destroyed the running callback, big->size()
    // would read a dead capture.
    self = center.addObserver("n", nullptr, [&, big](const Notification&) {
        center.removeObserver(self);   // destroys nothing that is still running
        calls.push_back("self:" + std::to_string(big->size()));
    });
    // Changes made during a post show at once for removals, so "later" is skipped although its
    // turn had not come, but an observer added now waits for the next post.
    center.addObserver("n", nullptr, [&](const Notification&) {
        calls.push_back("remover");
        center.removeObserver(later);
        center.addObserver("n", nullptr, [&](const Notification&) { calls.push_back("added"); });
    });
    later = center.addObserver("n", nullptr, [&](const Notification&) { calls.push_back("later"); });
    big.reset();

    center.postNotification("n", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"self:1000", "remover"}));

    calls.clear();
    // This post registers a second "added" observer, which again has to wait, so "added" is
    // recorded once.
    center.postNotification("n", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "added"}));
    center.removeObserver(12345);   // unknown tokens are ignored
}

TEST(NotificationCenter, ObserversMayPostInTurn)
{
    NotificationCenter center;
    std::vector<std::string> calls;
    center.addObserver("outer", nullptr, [&](const Notification&) {
        calls.push_back("outer");
        // The nested post runs to its end inside this callback, while the center is still
        // delivering the outer one.
        center.postNotification("inner", nullptr);
    });
    center.addObserver("inner", nullptr, [&](const Notification&) { calls.push_back("inner"); });
    center.postNotification("outer", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}
