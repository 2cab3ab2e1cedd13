#pragma once
// A static, ordered list of callbacks. Subscribing or unsubscribing during a raise is safe and
// takes effect from the next raise.
#include <cstdint>
#include <functional>
#include <vector>

namespace detail {
// Tokens are unique across all notifications, so a stale token never removes someone else's callback.
inline uint64_t g_nextNotificationToken = 1;
}  // namespace detail

template <class... Args>
class Notification {
public:
    using Callback = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Subscribe(Callback callback) {
        const Token token = detail::g_nextNotificationToken++;
        _entries.push_back({token, std::move(callback)});
        return token;
    }

    /// Removes the subscription and zeroes the token; a zero token is ignored.
    void Unsubscribe(Token& token) {
        if (token == 0) return;
        std::erase_if(_entries, [token](const Entry& entry) { return entry.token == token; });
        token = 0;
    }

    void Raise(Args... args) const {
        const std::vector<Entry> snapshot = _entries;
        for (const Entry& entry : snapshot) entry.callback(args...);
    }

    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        Token token;
        Callback callback;
    };
    std::vector<Entry> _entries;
};
