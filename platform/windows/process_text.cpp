#include "platform/process_text.h"

#include "platform/windows/wide_text.h"

#include <cstdlib>
#include <memory>
#include <windows.h>

#include <shellapi.h>

namespace tessel {

std::optional<std::string> ProcessVariable(const std::string& name) {
    if (const wchar_t* value = _wgetenv(WideFromUtf8(name).c_str()))
        return Utf8FromWide(value);
    return std::nullopt;
}

// The command line as Windows keeps it, split as the C runtime splits it; the narrow argv is only
// the fallback when the system cannot split it.
std::vector<std::string> ProcessArguments(int argc, char* argv[]) {
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &count),
                                                             &LocalFree);
    if (!wide || count != argc)
        return {argv, argv + argc};
    std::vector<std::string> arguments;
    arguments.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8FromWide(wide.get()[i]));
    return arguments;
}

} // namespace tessel
