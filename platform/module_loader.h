#pragma once

#include <string>

namespace tessel {

// A function of one of our loadable modules, or why it could not be had.
struct ModuleSymbol {
    void* address = nullptr;
    std::string error;
};

// Opens the module (once; it stays loaded) and looks the symbol up. Modules are found by name
// on the program's run path: the build folder while building, the package's private library
// folder once installed.
ModuleSymbol LoadModuleSymbol(const char* module, const char* symbol);

} // namespace tessel
