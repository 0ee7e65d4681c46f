#pragma once

// What the rich-text converters need to know of the signed-in site.

#include "app/app_util/rich_text/editor_embeds.h"

namespace orvane::rich_text::editor {

// The current account's kind (Cloud or Data Center) and site address;
// without an account, Data Center and no address.
ConvertContext accountContext();

} // namespace orvane::rich_text::editor
