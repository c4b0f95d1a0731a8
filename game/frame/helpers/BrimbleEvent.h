#pragma once
// A list of listeners, raised in the order they subscribed. Events are declared as constant class
// statics; each world keeps its own listeners (see GameServices), so a new world starts with none.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "game/GameServices.h"

namespace game {

template <class... Args>
class BrimbleEvent {
 public:
  using Listener = std::function<void(Args...)>;

  uint64_t Subscribe(Listener listener) const {
    List& list = *list_;
    uint64_t id = list.next++;
    list.listeners.emplace_back(id, std::move(listener));
    return id;
  }
  void Unsubscribe(uint64_t id) const {
    auto& listeners = list_->listeners;
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [id](const auto& l) { return l.first == id; }),
                    listeners.end());
  }
  // Takes the listeners off one by one, newest first.
  void Clear() const {
    auto& listeners = list_->listeners;
    while (!listeners.empty()) listeners.pop_back();
  }
  bool HasSubscribers() const { return !list_->listeners.empty(); }

  void Raise(Args... args) const {
    // A copy: a listener may subscribe or unsubscribe while it runs.
    std::vector<std::pair<uint64_t, Listener>> listeners = list_->listeners;
    for (const auto& l : listeners) {
      if (l.second) l.second(args...);
    }
  }

 private:
  struct List {
    std::vector<std::pair<uint64_t, Listener>> listeners;
    uint64_t next = 1;
  };
  WorldLocal<List> list_;
};

}  // namespace game
