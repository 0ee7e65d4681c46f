#pragma once

// Delta document → HTML in the e-mail preset: every style is written inline
// (no class names), so the HTML reads the same wherever it is shown.
// Consecutive list lines form one list, quote lines one quote, a code run
// holding line feeds a pre-formatted block.

#include "app/app_util/rich_text/delta.h"
#include "app/app_util/rich_text/editor_embeds.h"

#include <QString>

namespace orvane::rich_text {

class DeltaToHtml
{
public:
    explicit DeltaToHtml(ConvertContext context);

    QString convert(const Delta &delta) const;

    // "#AARRGGBB" (the editor's form) → "#rrggbb"; other values unchanged.
    static QString cssColour(const QString &value);

private:
    ConvertContext m_context;
};

} // namespace orvane::rich_text
