#include "invocation.h"

#include "encoded_script.h"
#include "scan/powershell_script.h"

#include <windows.h>

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 6> fixedArguments = {
    "-NoLogo", "-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-EncodedCommand"};

// The product passes exactly these words, so the comparison is exact: a different spelling
// means some other caller, which this stand-in cannot serve.
bool sameAscii(const wchar_t* argument, std::string_view expected) {
    std::size_t i = 0;
    for (; argument[i] != L'\0'; ++i) {
        if (i == expected.size() || argument[i] != static_cast<unsigned char>(expected[i])) return false;
    }
    return i == expected.size();
}

// An argument as it may appear inside the one-line message: UTF-8, line breaks flattened,
// long ones cut (an encoded script is thousands of characters).
std::string shownArgument(const wchar_t* argument) {
    std::wstring wide(argument);
    constexpr std::size_t maxUnits = 40;
    bool cut = wide.size() > maxUnits;
    if (cut) wide.resize(maxUnits);
    for (wchar_t& c : wide) {
        if (c < 0x20) c = L' ';
    }
    std::string text;
    if (!wide.empty()) {
        int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                       nullptr, nullptr);
        text.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                            nullptr, nullptr);
    }
    return "\"" + text + (cut ? "...\"" : "\"");
}

} // namespace

std::string checkInvocation(int argc, const wchar_t* const* argv) {
    int given = argc - 1;
    if (given != static_cast<int>(fixedArguments.size()) + 1) {
        return "got " + std::to_string(given) +
               " arguments; only the inventory query is answered (-NoLogo -NoProfile -NonInteractive "
               "-ExecutionPolicy Bypass -EncodedCommand <script>)";
    }
    for (std::size_t i = 0; i < fixedArguments.size(); ++i) {
        const wchar_t* argument = argv[i + 1];
        if (!sameAscii(argument, fixedArguments[i])) {
            return "argument " + std::to_string(i + 1) + " is " + shownArgument(argument) + ", expected \"" +
                   std::string(fixedArguments[i]) + "\"; only the inventory query is answered";
        }
    }
    if (!sameAscii(argv[fixedArguments.size() + 1], encodeScript(inventoryScript))) {
        return "the encoded command is not the inventory script; only that script is answered";
    }
    return {};
}
