// The name of a class as written in the code, without its namespaces, read
// from the compiler's name for its type (typeid(T).name(), Itanium C++ ABI):
// "GameManager" for game::GameManager, also inside an unnamed namespace.
// Read here rather than by the runtime's demangler, which the page would
// otherwise carry only for this.
#pragma once

#include <string>

namespace game {

// A name of another form (a class inside a function, a template) comes back
// as given.
std::string UnqualifiedClassName(const char* mangled);

}  // namespace game
