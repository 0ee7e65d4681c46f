#include "fuzz/markdown_entry_point.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    orvane::fuzz::runMarkdownToViews(data, size);
    return 0;
}
