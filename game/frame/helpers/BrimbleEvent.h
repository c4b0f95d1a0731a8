#pragma once
// A static list of listeners, raised in the order they subscribed.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class BrimbleEvent {
 public:
  using Listener = std::function<void(Args...)>;

  uint64_t Subscribe(Listener listener) {
    uint64_t id = next_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
  }
  void Unsubscribe(uint64_t id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
        listeners_.end());
  }
  // Takes the listeners off one by one, newest first.
  void Clear() {
    while (!listeners_.empty()) listeners_.pop_back();
  }
  bool HasSubscribers() const { return !listeners_.empty(); }
  size_t subscriberCount() const { return listeners_.size(); }

  void Raise(Args... args) const {
    // A copy: a listener may subscribe or unsubscribe while it runs.
    std::vector<std::pair<uint64_t, Listener>> listeners = listeners_;
    for (const auto& l : listeners) {
      if (l.second) l.second(args...);
    }
  }

 private:
  std::vector<std::pair<uint64_t, Listener>> listeners_;
  uint64_t next_ = 1;
};

}  // namespace game
