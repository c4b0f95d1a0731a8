#pragma once
// A list of calls a control makes (a button's click): plain functions, or methods of components
// that are skipped once their component is destroyed.

#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class UiEvent {
 public:
  void AddListener(std::function<void()> call) {
    if (call) calls_.push_back({{}, false, std::move(call)});
  }
  // Calls target->method(args...) while the target lives.
  template <class T, class... Args, class... Bound>
  void AddListener(T* target, void (T::*method)(Args...), Bound... bound) {
    Ref<T> ref(target);
    calls_.push_back({Ref<Object>(target), true, [ref, method, bound...] {
                        if (T* t = ref.get()) (t->*method)(bound...);
                      }});
  }
  void RemoveAllListeners() { calls_.clear(); }
  int listenerCount() const { return static_cast<int>(calls_.size()); }

  // Listeners added or removed by a listener take effect from the next Invoke.
  void Invoke() const {
    std::vector<Call> now = calls_;
    for (const Call& c : now) {
      if (c.bound && !c.target) continue;
      c.call();
    }
  }

 private:
  struct Call {
    Ref<Object> target;
    bool bound = false;
    std::function<void()> call;
  };
  std::vector<Call> calls_;
};

}  // namespace engine
