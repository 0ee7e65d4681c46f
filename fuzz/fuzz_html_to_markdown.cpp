#include "fuzz/rich_text_entry_points.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    orvane::fuzz::runHtmlToMarkdown(data, size);
    return 0;
}
