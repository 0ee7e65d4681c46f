#include "app/screens/create_screen/widgets/safe_rich_text_qml.h"

#include "app/screens/create_screen/widgets/safe_rich_text.h"

namespace orvane::create_screen {

QString SafeRichTextQml::subset(const QString &html) const { return safeRichText(html); }

} // namespace orvane::create_screen

#include "moc_safe_rich_text_qml.cpp"
