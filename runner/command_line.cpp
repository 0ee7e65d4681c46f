#include "runner/command_line.h"

#include <cstring>

namespace orvane::runner {

namespace {

bool isWellFormedUtf8(const unsigned char *s, size_t n)
{
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned char lo = 0x80, hi = 0xBF; // bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c == 0xE0) {
            len = 3, lo = 0xA0;
        } else if (c >= 0xE1 && c <= 0xEC) {
            len = 3;
        } else if (c == 0xED) {
            len = 3, hi = 0x9F; // U+D800..U+DFFF are surrogates
        } else if (c >= 0xEE && c <= 0xEF) {
            len = 3;
        } else if (c == 0xF0) {
            len = 4, lo = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            len = 4;
        } else if (c == 0xF4) {
            len = 4, hi = 0x8F; // nothing above U+10FFFF
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        if (s[i + 1] < lo || s[i + 1] > hi)
            return false;
        for (size_t k = 2; k < len; ++k) {
            if (s[i + k] < 0x80 || s[i + k] > 0xBF)
                return false;
        }
        i += len;
    }
    return true;
}

} // namespace

std::string NativeToUtf8(const char *input)
{
    if (!input)
        return {};
    const size_t n = std::strlen(input);
    if (n == 0 || !isWellFormedUtf8(reinterpret_cast<const unsigned char *>(input), n))
        return {};
    return std::string(input, n);
}

std::vector<std::string> CollectCommandLineArguments(int argc, const char *const *argv)
{
    std::vector<std::string> out;
    if (!argv || argc < 2)
        return out;
    out.reserve(size_t(argc - 1));
    for (int i = 1; i < argc; ++i)
        out.push_back(NativeToUtf8(argv[i]));
    return out;
}

} // namespace orvane::runner
