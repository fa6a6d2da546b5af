#pragma once
// Events as the component runtime raised them: synchronous, in connection
// order, on the caller's thread. A handler answers through reference
// arguments (Event<bool&> for a Cancel flag). An exception thrown by a
// handler propagates to whoever raised the event, as an error raised in an
// event handler did.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vb {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Connection = std::size_t;

    Event() = default;
    // An object's subscribers are its own: copying an object (a clone) never
    // copies who listens to it.
    Event(const Event&) : handlers_(std::make_shared<List>()) {}
    Event& operator=(const Event&) { return *this; }

    Connection connect(Handler handler)
    {
        const Connection id = ++lastId_;
        handlers_->push_back({id, std::move(handler)});
        return id;
    }

    void disconnect(Connection id)
    {
        for (auto it = handlers_->begin(); it != handlers_->end(); ++it)
            if (it->first == id) {
                handlers_->erase(it);
                return;
            }
    }

    void disconnectAll() { handlers_->clear(); }
    std::size_t count() const { return handlers_->size(); }

    // Raises the event. Handlers connected or disconnected by a handler take
    // effect from the next raise.
    void raise(Args... args) const
    {
        const auto snapshot = *handlers_;
        for (const auto& entry : snapshot)
            entry.second(args...);
    }

    void operator()(Args... args) const { raise(args...); }

private:
    using List = std::vector<std::pair<Connection, Handler>>;
    std::shared_ptr<List> handlers_ = std::make_shared<List>();
    Connection lastId_ = 0;
};

} // namespace vb
