#include "runner/command_line.h"

#include <gtest/gtest.h>

namespace command_line_test {

using orvane::runner::CollectCommandLineArguments;
using orvane::runner::NativeToUtf8;

TEST(CommandLine, ArgumentsAfterTheProgramNameInOrder)
{
    struct Case {
        const char *name;
        std::vector<const char *> argv;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no arguments", {"orvane"}, {}},
        {"plain", {"orvane", "--flag", "value"}, {"--flag", "value"}},
        {"utf-8 kept", {"orvane", "Zürich", "日本"}, {"Zürich", "日本"}},
        {"empty argument", {"orvane", "", "x"}, {"", "x"}},
        // A lone continuation byte, a truncated sequence, an encoded surrogate
        // (U+D800), an overlong "/" and a code point above U+10FFFF each become
        // an empty text at their own position.
        {"invalid bytes", {"orvane", "a\x80", "ok", "\xE2\x82", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80"},
         {"", "ok", "", "", "", ""}},
        {"largest code point", {"orvane", "\xF4\x8F\xBF\xBF"}, {"\xF4\x8F\xBF\xBF"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CollectCommandLineArguments(int(c.argv.size()), c.argv.data()), c.expected) << c.name;
    }
}

TEST(CommandLine, NullInputs)
{
    EXPECT_EQ(NativeToUtf8(nullptr), "");
    EXPECT_TRUE(CollectCommandLineArguments(0, nullptr).empty());
}

} // namespace command_line_test
