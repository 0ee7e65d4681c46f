#include "app/screens/issue_details_screen/view/issue_fields/text_field_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/labelled_alert_dialog.h"
#include "app/app_util/html/html_document.h"
#include "app/app_util/site_image_provider.h"
#include "app/core/coro.h"
#include "app/core_widgets/web_view_utils/site_link.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/location_services_manager/location_handler.h"
#include "app/network/app_service/active_account.h"
#include "app/app_util/rich_text/html_to_markdown.h"

#include <QFileInfo>
#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

QString accountBaseUrl()
{
    const auto account = network::CurrentAccount::get();
    return account ? account->baseUrl : QString();
}

bool isVoidElement(const QString &tag)
{
    static const QStringList voids{u"area"_s, u"base"_s, u"br"_s,   u"col"_s,   u"embed"_s, u"hr"_s,    u"img"_s,
                                   u"input"_s, u"link"_s, u"meta"_s, u"param"_s, u"source"_s, u"track"_s, u"wbr"_s};
    return voids.contains(tag);
}

bool isDroppedElement(const QString &tag)
{
    static const QStringList dropped{u"script"_s, u"style"_s, u"iframe"_s, u"object"_s, u"embed"_s,
                                     u"frame"_s,  u"frameset"_s, u"form"_s, u"input"_s, u"button"_s};
    return dropped.contains(tag);
}

bool isSafeScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s || scheme == u"mailto"_s;
}

// Panel and code bodies: Qt's rich text draws borders and padding on table
// cells only, so the box becomes a one-cell table.
constexpr auto kPanelOpen =
    u"<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"5\" bgcolor=\"#f4f5f7\" "
    u"style=\"border-color:#000000; border-style:solid; color:#000000\"><tr><td>";
constexpr auto kPanelClose = u"</td></tr></table>";

void serialize(const html::HtmlNode &node, const QString &baseUrl, QString &out, int depth)
{
    if (depth > html::kMaxHtmlDepth)
        return;
    switch (node.type()) {
    case html::HtmlNode::Type::Text:
        out += html::escapeHtml(node.text());
        return;
    case html::HtmlNode::Type::Element:
        break;
    case html::HtmlNode::Type::Document:
        for (const auto &child : node.children())
            serialize(child, baseUrl, out, depth + 1);
        return;
    default:
        return; // comments and the like
    }
    const QString tag = node.tagName();
    if (isDroppedElement(tag))
        return;
    const bool panel = tag == u"div"_s && node.hasClass(u"panelContent");
    if (panel)
        out += kPanelOpen;

    out += u'<' + tag;
    for (const auto &[name, value] : node.attributes()) {
        const QString attr = name.toLower();
        if (attr.startsWith(u"on"_s))
            continue;
        QString v = value;
        if (attr == u"href"_s || attr == u"src"_s) {
            const QUrl resolved(TextFieldController::resolveLink(value, baseUrl));
            if (!isSafeScheme(resolved))
                continue;
            v = resolved.toString(QUrl::FullyEncoded);
            if (tag == u"img"_s && attr == u"src"_s) {
                SiteImageRequest request;
                request.url = resolved;
                v = u"image://site/"_s + SiteImageProvider::encodeId(request);
            }
        }
        out += u' ' + attr + u"=\""_s + html::escapeHtml(v, true) + u'"';
    }
    out += u'>';
    if (!isVoidElement(tag)) {
        for (const auto &child : node.children())
            serialize(child, baseUrl, out, depth + 1);
        out += u"</"_s + tag + u'>';
    }
    if (panel)
        out += kPanelClose;
}

void collectText(const QVariant &node, QStringList &lines, QString &line, int depth)
{
    if (depth > 200)
        return;
    const QVariantMap map = node.toMap();
    const QString type = map.value(u"type"_s).toString();
    if (type == u"text"_s) {
        line += map.value(u"text"_s).toString();
        return;
    }
    if (type == u"hardBreak"_s) {
        lines << line;
        line.clear();
        return;
    }
    if (type == u"mention"_s || type == u"emoji"_s || type == u"status"_s || type == u"date"_s) {
        const QVariantMap attrs = map.value(u"attrs"_s).toMap();
        const QString t = attrs.value(u"text"_s).toString();
        line += t.isEmpty() ? attrs.value(u"shortName"_s).toString() : t;
        return;
    }
    if (type == u"inlineCard"_s || type == u"blockCard"_s) {
        line += map.value(u"attrs"_s).toMap().value(u"url"_s).toString();
        return;
    }
    const QVariantList content = map.value(u"content"_s).toList();
    // Inline containers keep the line; every other node is a block of its own.
    static const QStringList inlineParents{u"paragraph"_s, u"heading"_s, u"codeBlock"_s};
    const bool block = inlineParents.contains(type);
    for (const auto &child : content)
        collectText(child, lines, line, depth + 1);
    if (block) {
        lines << line;
        line.clear();
    }
}

} // namespace

TextFieldController::TextFieldController(QObject *parent) : QObject(parent) {}

void TextFieldController::setField(const QVariantMap &field)
{
    m_field = field;
    update();
}

QString TextFieldController::valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double d = value.toDouble();
        QString t = QString::number(d, 'g', 17);
        // Shortest form that reads back as the same number.
        for (int precision = 1; precision <= 17; ++precision) {
            const QString candidate = QString::number(d, 'g', precision);
            if (candidate.toDouble() == d) {
                t = candidate;
                break;
            }
        }
        if (std::isfinite(d) && !t.contains(u'.') && !t.contains(u'e'))
            t += u".0"_s;
        return t;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        if (map.value(u"type"_s).toString() == u"doc"_s)
            return documentText(map);
        return {};
    }
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const auto &item : value.toList())
            parts << valueText(item);
        return parts.join(u", "_s);
    }
    default:
        return value.toString();
    }
}

QString TextFieldController::documentText(const QVariantMap &document)
{
    QStringList lines;
    QString line;
    for (const auto &child : document.value(u"content"_s).toList())
        collectText(child, lines, line, 0);
    if (!line.isEmpty())
        lines << line;
    return lines.join(u'\n');
}

QString TextFieldController::resolveLink(const QString &url, const QString &baseUrl)
{
    const QUrl target(url.trimmed());
    if (!target.isRelative() || baseUrl.isEmpty())
        return target.toString();
    QString base = baseUrl;
    if (!base.endsWith(u'/'))
        base += u'/';
    return QUrl(base).resolved(target).toString();
}

QStringList TextFieldController::renderedBlocks(const QString &htmlText, const QString &baseUrl)
{
    QStringList out;
    const auto doc = html::HtmlDocument::parse(htmlText);
    for (const auto &child : doc.root().children()) {
        if (!child.isElement())
            continue;
        // An empty head draws nothing; leave it out rather than show a blank line.
        if (child.textContent().trimmed().isEmpty() && child.select(u"img").isEmpty())
            continue;
        QString block;
        serialize(child, baseUrl, block, 0);
        out << block;
    }
    return out;
}

QVariantList TextFieldController::renderedParts(const QString &htmlText, const QString &baseUrl, bool isCloud)
{
    QVariantList out;
    const auto doc = html::HtmlDocument::parse(htmlText);
    const rich_text::HtmlToMarkdown toMarkdown(rich_text::ConvertContext{isCloud, baseUrl});
    for (const auto &child : doc.root().children()) {
        if (!child.isElement())
            continue;
        if (child.textContent().trimmed().isEmpty() && child.select(u"img").isEmpty())
            continue;
        // A part with a picture or a link goes to the Markdown view.
        if (!child.select(u"img").isEmpty() || !child.select(u"a[href]").isEmpty()) {
            out.append(QVariantMap{{u"kind"_s, u"markdown"_s}, {u"text"_s, toMarkdown.convert(child.outerHtml())}});
            continue;
        }
        QString block;
        serialize(child, baseUrl, block, 0);
        out.append(QVariantMap{{u"kind"_s, u"html"_s}, {u"text"_s, block}});
    }
    return out;
}

std::optional<double> TextFieldController::coordinate(const QVariant &value)
{
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString TextFieldController::coordinateText(const QVariant &value)
{
    const auto d = coordinate(value);
    return d ? valueText(QVariant(*d)) : u"0"_s;
}

void TextFieldController::update()
{
    const QVariantMap schema = m_field.value(u"schema"_s).toMap();
    const QString id = m_field.value(u"id"_s).toString();
    const bool description = schema.value(u"system"_s).toString() == u"description"_s;
    const QVariant value = m_field.value(u"value"_s);
    const QVariant rendered = m_field.value(u"renderedValue"_s);
    m_title = m_field.value(u"name"_s).toString();
    m_text.clear();
    m_blocks.clear();
    m_parts.clear();
    m_latitudeFieldId.clear();
    m_longitudeFieldId.clear();

    // The configured location fields (only the first entry counts).
    bool location = false;
    const QVariantList locationFields = local_data::SharedPreferenceWrapper::getLocationFields();
    if (!locationFields.isEmpty()) {
        const QVariantMap config = locationFields.first().toMap();
        m_latitudeFieldId = config.value(u"latitudeFieldId"_s).toString();
        m_longitudeFieldId = config.value(u"longitudeFieldId"_s).toString();
        location = !id.isEmpty() && (id == m_latitudeFieldId || id == m_longitudeFieldId) &&
                   config.value(u"isGpsEnabled"_s).toBool();
    }

    const QString shown = valueText(value);
    if (!value.isValid() || value.isNull()) {
        m_mode = description ? u"noDescription"_s : u"hidden"_s;
    } else if (shown.isEmpty() || shown == u"0"_s || shown == u"-1"_s || shown == u"0.0"_s) {
        m_mode = u"hidden"_s;
    } else if (description && rendered.isValid() && !rendered.isNull()) {
        m_blocks = renderedBlocks(rendered.toString(), accountBaseUrl());
        const auto account = network::CurrentAccount::get();
        m_parts = renderedParts(rendered.toString(), accountBaseUrl(), account && account->isCloud);
        m_mode = m_blocks.isEmpty() ? u"noDescription"_s : u"rendered"_s;
    } else if (location) {
        m_mode = u"location"_s;
        m_text = coordinateText(value);
    } else {
        m_mode = u"plain"_s;
        m_text = shown;
    }
    Q_EMIT changed();
}

bool TextFieldController::isAttachmentLink(const QUrl &url, const network::ActiveAccount &account)
{
    if (!CommonFunctions::isSameOrigin(url, QUrl(account.baseUrl)))
        return false; // other sites go to the browser, never with the credential
    const QString path = url.path();
    return path.contains(u"/secure/attachment"_s) || (account.isCloud && path.contains(u"/attachment"_s));
}

void TextFieldController::openLink(const QString &url)
{
    const QUrl resolved(resolveLink(url, accountBaseUrl()));
    const auto account = network::CurrentAccount::get();
    if (isSafeScheme(resolved) && account && isAttachmentLink(resolved, *account)) {
        runDetached(fetchAndOpen(resolved), u"fetch an attachment"_s);
        return;
    }
    // The browser, the issue in the app, the mail program, or a toast saying
    // the link is not opened.
    webview::openSiteLink(resolved.toString(QUrl::FullyEncoded));
}

QString TextFieldController::downloadText() const
{
    QStringList texts;
    const QVariantMap runs = m_downloads.texts();
    for (auto it = runs.cbegin(); it != runs.cend(); ++it)
        texts << it.value().toString();
    return texts.join(u", "_s);
}

void TextFieldController::cancelDownloads()
{
    for (const QString &id : m_downloads.ids())
        m_downloads.cancel(id);
}

QCoro::Task<> TextFieldController::fetchAndOpen(QUrl url)
{
    const QString key = url.toString();
    if (m_downloads.running(key))
        co_return; // a second tap while it is fetched
    auto stop = m_downloads.start(key);
    Q_EMIT downloadingChanged();
    auto self = guard(this);
    auto progress = m_downloads.progressOf(this, &TextFieldController::downloadingChanged, key);
    const QString folder = co_await AttachmentDownload::accountFolder();
    if (!self)
        co_return;
    auto fetch = AttachmentDownload::fetch(url, folder, progress, stop);
    auto result = co_await std::move(fetch);
    if (self) {
        m_downloads.finish(key);
        Q_EMIT downloadingChanged();
    }
    const auto texts = localization::AppLocalization::current();
    if (result.isLeft()) {
        if (result.leftValue().kind != DownloadFailure::Kind::Cancelled)
            CommonFunctions::showToast(result.leftValue().text());
        co_return;
    }
    const QString path = result.rightValue();
    if (FileOpener::isExecutableType(path)) {
        labelledAlertDialog(
            QFileInfo(path).fileName(),
            texts->text(u"openProgramFileQuestion"_s,
                        u"This file can run programs on your computer. Open it only if you trust it. Open it now?"_s),
            [path, folder] { FileOpener::open(path, folder); }, u"cancel"_s, u"Cancel"_s, u"open"_s, u"Open"_s);
        co_return;
    }
    if (!FileOpener::open(path, folder))
        CommonFunctions::showToast(texts->text(u"cannotOpenAttachment"_s, u"No application opens this file"_s));
}

namespace {

QCoro::Task<> openMapAt(std::optional<double> latitude, std::optional<double> longitude)
{
    location::LocationHandler handler;
    if (!latitude || !longitude) {
        auto position = co_await handler.getCurrentPosition();
        if (position.isRight() && position.rightValue()) {
            if (!latitude)
                latitude = position.rightValue()->latitude;
            if (!longitude)
                longitude = position.rightValue()->longitude;
        }
    }
    handler.openNativeMap(latitude.value_or(0), longitude.value_or(0));
}

} // namespace

void TextFieldController::openMap(const QVariant &latitude, const QVariant &longitude)
{
    runDetached(openMapAt(coordinate(latitude), coordinate(longitude)), u"open the map"_s);
}

} // namespace orvane::issue_details

#include "moc_text_field_controller.cpp"
