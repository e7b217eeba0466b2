/*
 * Resolves a symbol with dlopen and dlsym; the module handle is never closed, so a returned
 * address stays valid.
 */
#include "platform/module_loader.h"

#include <dlfcn.h>

namespace tessel {

ModuleSymbol LoadModuleSymbol(const char* module, const char* symbol) {
    void* handle = dlopen(module, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return {nullptr, dlerror()};
    void* address = dlsym(handle, symbol);
    if (!address)
        return {nullptr, dlerror()};
    return {address, {}};
}

} // namespace tessel
