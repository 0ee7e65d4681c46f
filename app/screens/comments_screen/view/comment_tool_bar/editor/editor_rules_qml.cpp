#include "app/screens/comments_screen/view/comment_tool_bar/editor/editor_rules_qml.h"

#include "app/app_util/common_functions.h"
#include "app/screens/comments_screen/rich_text/editor_embeds.h"
#include "plugins/url_launcher_service.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::rich_text::editor {

QString EditorRules::paletteIconTint(const QVariant &selectionColor) const
{
    const std::optional<QString> value =
        selectionColor.isValid() && !selectionColor.isNull() ? std::optional(selectionColor.toString()) : std::nullopt;
    const auto tint = editor::paletteIconTint(value);
    return tint ? tint->name(QColor::HexArgb) : QString();
}

QVariantList EditorRules::headerLevels() const
{
    QVariantList out;
    for (int level : editor::headerLevels())
        out.append(level);
    return out;
}

QVariantMap EditorRules::elementAttributes(const QVariantMap &attributes, double windowWidth,
                                           double windowHeight) const
{
    const auto element = getElementAttributes(attributes, CssContext{windowWidth, windowHeight, 1});
    const QPointF fractions = alignmentFractions(element.alignment);
    return {{u"margin"_s, element.margin.value_or(-1)},
            {u"alignment"_s, element.alignment},
            {u"x"_s, fractions.x()},
            {u"y"_s, fractions.y()}};
}

QVariantMap EditorRules::imageSource(const QString &data) const
{
    const QString source = standardizeImageUrl(data);
    switch (imageSourceKind(source)) {
    case ImageSourceKind::Base64:
        return {{u"kind"_s, u"base64"_s}, {u"source"_s, source}};
    case ImageSourceKind::Network:
        return {{u"kind"_s, u"network"_s}, {u"source"_s, source.trimmed()}};
    case ImageSourceKind::Asset:
        return {{u"kind"_s, u"asset"_s}, {u"source"_s, source}};
    case ImageSourceKind::File:
        break;
    }
    return {{u"kind"_s, u"file"_s}, {u"source"_s, source}};
}

bool EditorRules::openVideo(const QString &source) const
{
    const QUrl target = videoOpenTarget(source);
    if (target.isEmpty())
        return false;
    auto *launcher = CommonFunctions::urlLauncher();
    return launcher && launcher->launch(target);
}

} // namespace orvane::rich_text::editor
