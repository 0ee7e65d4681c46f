#include "app/screens/comments_screen/view/comment_tool_bar/editor/editor_rules_qml.h"

#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/qml_task_guard.h"
#include "app/app_util/site_image_provider.h"
#include "app/core_widgets/main/page_elements.h"
#include "app/app_util/rich_text/editor_embeds.h"
#include "plugins/url_launcher_service.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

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
    if (target.isLocalFile()) {
        // The launcher takes web addresses only; a local file goes to the
        // desktop's handler, never when opening it would run a program.
        const QString path = target.toLocalFile();
        if (FileOpener::isExecutableType(path))
            return false;
        return FileOpener::open(path, QFileInfo(path).absolutePath());
    }
    auto *launcher = CommonFunctions::urlLauncher();
    return launcher && launcher->launch(target);
}

QCoro::QmlTask EditorRules::imageError(const QVariantMap &source) const
{
    return qmlTaskFor(this, imageErrorOf(source));
}

QCoro::Task<QString> EditorRules::imageErrorOf(QVariantMap source)
{
    const QString kind = source.value(u"kind"_s).toString();
    const QString text = source.value(u"source"_s).toString();
    if (kind == u"network"_s) {
        SiteImageRequest request;
        request.url = QUrl(text);
        request.circle = false;
        QString error;
        auto task = SiteImageProvider::load(request, QSize(), &error);
        const auto image = co_await std::move(task);
        co_return image ? QString() : (error.isEmpty() ? u"no picture"_s : error);
    }
    QImageReader reader;
    QBuffer buffer;
    if (kind == u"base64"_s) {
        buffer.setData(QByteArray::fromBase64(text.toLatin1()));
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    } else if (kind == u"asset"_s) {
        const QUrl asset = widgets::PageElements::assetUrl(text);
        reader.setFileName(asset.isEmpty() ? text : asset.toLocalFile());
    } else {
        reader.setFileName(text);
    }
    if (!reader.read().isNull())
        co_return QString();
    co_return reader.errorString();
}

} // namespace orvane::rich_text::editor

#include "moc_editor_rules_qml.cpp"
