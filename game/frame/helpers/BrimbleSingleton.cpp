/*
 * Turns a runtime type into its short name by demangling it and cutting the namespaces.
 */
#include "game/frame/helpers/BrimbleSingleton.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace game {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates with malloc, so the pointer must release through std::free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  if (size_t last = name.rfind("::"); last != std::string::npos) name.erase(0, last + 2);
  return name;
}

}  // namespace game
