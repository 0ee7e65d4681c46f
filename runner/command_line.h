#pragma once

#include <string>
#include <vector>

namespace orvane::runner {

// The command-line arguments after the program name, one UTF-8 text each, in
// order. An argument that is not valid UTF-8 becomes an empty text at its
// position, so the list always has one entry per argument.
std::vector<std::string> CollectCommandLineArguments(int argc, const char *const *argv);

// The Linux counterpart of the host's wide-text conversion: the platform hands
// over bytes, which are accepted only as well-formed UTF-8 (no overlong forms,
// no encoded surrogates, nothing above U+10FFFF). A null or malformed input
// yields the empty text.
std::string NativeToUtf8(const char *input);

} // namespace orvane::runner
