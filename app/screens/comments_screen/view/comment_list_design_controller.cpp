#include "app/screens/comments_screen/view/comment_list_design_controller.h"
#include "app/app_util/app_clock.h"

#include "app/app_localization/app_localization.h"
#include "app/app_localization/date_forms.h"
#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/labelled_alert_dialog.h"
#include "app/app_util/html/html_document.h"
#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/core/coro.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_widget.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/comments_screen/bloc/comments_bloc.h"
#include "app/core_widgets/web_view_utils/site_link.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/app_util/rich_text/html_to_markdown.h"
#include "app/screens/comments_screen/bloc/comments_bloc.h"
#include "app/screens/issue_details_screen/view/issue_fields/text_field_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvane::comments {

namespace {

QString translated(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

network::ActiveAccount currentAccount()
{
    return network::CurrentAccount::get().value_or(network::ActiveAccount{});
}

html::HtmlNode htmlElement(const html::HtmlDocument &document)
{
    const html::HtmlNode root = document.root();
    if (root.is(u"html"))
        return root;
    for (const auto &child : root.children())
        if (child.is(u"html"))
            return child;
    return {};
}

QString attachmentIdOf(const QUrl &url)
{
    static const QRegularExpression id(u"/attachment/(?:content/|thumbnail/)?(\\d+)(?:/|$)"_s);
    const auto match = id.match(url.path());
    return match.hasMatch() ? match.captured(1) : QString();
}

bool isAbsoluteWeb(const QString &href)
{
    return href.startsWith(u"https://"_s, Qt::CaseInsensitive) || href.startsWith(u"http://"_s, Qt::CaseInsensitive);
}

} // namespace

CommentListDesignController::CommentListDesignController(QObject *parent) : QObject(parent) {}

void CommentListDesignController::setRenderedBody(const QString &html)
{
    if (html == m_renderedBody)
        return;
    m_renderedBody = html;
    m_parts = processHtmlData(html, currentAccount());
    Q_EMIT bodyChanged();
}

void CommentListDesignController::setCreated(const QString &created)
{
    if (created == m_created)
        return;
    m_created = created;
    Q_EMIT createdChanged();
}

QString CommentListDesignController::truncateString(const QString &text)
{
    return text.size() <= 25 ? text : text.left(25) + u"..."_s;
}

QDateTime CommentListDesignController::parseCreated(const QString &created)
{
    return commentCreatedTime(created);
}

QString CommentListDesignController::relativeDate() const
{
    const QDateTime created = parseCreated(m_created);
    return created.isValid() ? relativeTime(created, AppClock::nowUtc()) : QString();
}

QString CommentListDesignController::absoluteDate() const
{
    const QDateTime created = parseCreated(m_created);
    return created.isValid() ? localization::dateTimeText(created.toLocalTime()) : QString();
}

QString CommentListDesignController::relativeTime(const QDateTime &created, const QDateTime &now)
{
    const auto texts = localization::AppLocalization::current();
    const auto say = [&texts](const QString &key, const QString &english) {
        return texts ? texts->text(key, english) : english;
    };
    const qint64 seconds = created.secsTo(now);
    if (seconds < 0)
        return say(u"inTheFuture"_s, u"in the future"_s); // a clock ahead of ours
    const double minutes = seconds / 60.0, hours = minutes / 60.0, days = hours / 24.0;
    if (seconds < 45)
        return say(u"aMomentAgo"_s, u"a moment ago"_s);
    if (seconds < 90)
        return say(u"aMinuteAgo"_s, u"a minute ago"_s);
    if (minutes < 45)
        return say(u"nMinutesAgo"_s, u"%1 minutes ago"_s).arg(qRound(minutes));
    if (minutes < 90)
        return say(u"aboutAnHourAgo"_s, u"about an hour ago"_s);
    if (hours < 24)
        return say(u"nHoursAgo"_s, u"%1 hours ago"_s).arg(qRound(hours));
    if (hours < 48)
        return say(u"aDayAgo"_s, u"a day ago"_s);
    if (days < 30)
        return say(u"nDaysAgo"_s, u"%1 days ago"_s).arg(qRound(days));
    if (days < 60)
        return say(u"aboutAMonthAgo"_s, u"about a month ago"_s);
    if (days < 365)
        return say(u"nMonthsAgo"_s, u"%1 months ago"_s).arg(qRound(days / 30));
    if (days < 730)
        return say(u"aboutAYearAgo"_s, u"about a year ago"_s);
    return say(u"nYearsAgo"_s, u"%1 years ago"_s).arg(qRound(days / 365));
}

QVariantList CommentListDesignController::processHtmlData(const QString &html, const network::ActiveAccount &account)
{
    QVariantList parts;
    const auto document = html::HtmlDocument::parse(html);
    const html::HtmlNode root = htmlElement(document);
    if (!root)
        return parts;
    QString base = account.baseUrl;
    const bool contextPath = base.endsWith(u"/jira"_s);
    if (contextPath)
        base.replace(base.indexOf(u"/jira"_s), 5, QString());
    const rich_text::HtmlToMarkdown toMarkdown(rich_text::ConvertContext{account.isCloud, account.baseUrl});
    for (const auto &child : root.children()) {
        if (!child.isElement() || child.is(u"head"))
            continue; // the head shows nothing
        if (child.textContent().trimmed().isEmpty() && child.select(u"img").isEmpty())
            continue; // nor does an empty body
        // Decided on the tree: a picture or a link with a target anywhere in the part.
        const bool markdown = !child.select(u"img").isEmpty() || !child.select(u"a[href]").isEmpty();
        QString outer = child.outerHtml();
        if (markdown) {
            const QString icon = u"/jira/images/icons/link_attachment_7.gif"_s;
            if (contextPath && outer.contains(icon))
                outer.replace(icon, base + icon);
            parts.append(QVariantMap{{u"kind"_s, u"markdown"_s}, {u"text"_s, toMarkdown.convert(outer)}});
        } else {
            parts.append(QVariantMap{
                {u"kind"_s, u"html"_s},
                {u"html"_s, issue_details::TextFieldController::renderedBlocks(outer, account.baseUrl).join(QString())}});
        }
    }
    return parts;
}

CommentListDesignController::LinkTarget CommentListDesignController::resolveLink(const QString &href,
                                                                                  const network::ActiveAccount &account)
{
    LinkTarget target;
    const QString base = account.baseUrl;
    if (href.contains(u"/secure/attachment"_s)) {
        QString url;
        if (isAbsoluteWeb(href)) {
            url = href;
        } else if (base.endsWith(u"/jira"_s)) {
            QString origin = base;
            origin.replace(origin.indexOf(u"/jira"_s), 5, QString());
            url = account.isCloud ? base + href : origin + href;
        } else {
            url = base + href;
        }
        target.action = LinkAction::DownloadByPathName;
        target.url = QUrl(url);
        target.fileName = AttachmentDownload::safeBaseName(
                              QUrl::fromPercentEncoding(target.url.path().section(u'/', -1).toUtf8()))
                              .value_or(QString());
    } else if (account.isCloud && href.contains(u"/attachment"_s)) {
        target.action = LinkAction::DownloadByReplyName;
        target.url = QUrl(isAbsoluteWeb(href) ? href : base + href);
    } else {
        QUrl url(href);
        if (url.isRelative() && !base.isEmpty())
            url = QUrl(base + u'/').resolved(url);
        const QString scheme = url.scheme().toLower();
        target.action = scheme == u"http" || scheme == u"https" || scheme == u"mailto" ? LinkAction::OpenInBrowser
                                                                                       : LinkAction::Refuse;
        target.url = url;
        return target;
    }
    if (!target.url.isValid() || (target.url.scheme() != u"https" && target.url.scheme() != u"http"))
        return LinkTarget{};
    target.attachmentId = attachmentIdOf(target.url);
    return target;
}

void CommentListDesignController::handleLinkTap(const QString &href, const QString &)
{
    const LinkTarget target = resolveLink(href, currentAccount());
    switch (target.action) {
    case LinkAction::OpenInBrowser:
        webview::openSiteLink(target.url.toString(QUrl::FullyEncoded));
        return;
    case LinkAction::Refuse:
        webview::openSiteLink(href); // says in a toast that it is not opened
        return;
    default:
        runDetached(download(target), u"fetch a comment attachment"_s);
    }
}

void CommentListDesignController::setDownload(bool downloading, double progress)
{
    m_downloading = downloading;
    m_progress = progress;
    Q_EMIT downloadChanged();
}

namespace {

void openFile(const QString &path, const QString &folder)
{
    if (FileOpener::isExecutableType(path)) {
        labelledAlertDialog(
            QFileInfo(path).fileName(),
            translated(u"openProgramFileQuestion"_s,
               u"This file can run programs on your computer. Open it only if you trust it. Open it now?"_s),
            [path, folder] { FileOpener::open(path, folder); }, u"cancel"_s, u"Cancel"_s, u"open"_s, u"Open"_s);
        return;
    }
    if (!FileOpener::open(path, folder))
        CommonFunctions::showToast(translated(u"noAppToOpenFile"_s, u"No application can open this file"_s));
}

// A file already fetched for this attachment: the one file in its folder.
std::optional<QString> cachedFile(const QString &folder, const QString &expectedName)
{
    if (!expectedName.isEmpty()) {
        const QString path = folder + u'/' + expectedName;
        return QFileInfo(path).isFile() ? std::optional<QString>(path) : std::nullopt;
    }
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const auto &file : files)
        if (!file.fileName().startsWith(u'.'))
            return file.absoluteFilePath();
    return std::nullopt;
}

} // namespace

QCoro::Task<> CommentListDesignController::download(LinkTarget target)
{
    auto self = guard(this);
    QString folder = co_await AttachmentDownload::accountFolder();
    if (!self)
        co_return;
    // One folder per attachment id, so two attachments never share a name.
    if (!target.attachmentId.isEmpty()) {
        folder += u"/id-"_s + target.attachmentId;
        if (!QDir().mkpath(folder)) {
            CommonFunctions::showToast(translated(u"failedToDownloadFile"_s, u"Failed to download file"_s));
            co_return;
        }
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const bool byPath = target.action == LinkAction::DownloadByPathName;
        if (const auto cached = cachedFile(folder, byPath ? target.fileName : QString())) {
            if (!byPath)
                setDownload(false, 0);
            openFile(*cached, folder);
            co_return;
        }
    }
    setDownload(true, target.action == LinkAction::DownloadByReplyName ? 0.1 : m_progress);
    QPointer<CommentListDesignController> progressTarget(this);
    auto progress = [progressTarget](qint64 received, qint64 total) {
        if (!progressTarget)
            return;
        const QString got = formatAttachmentSize(received);
        progressTarget->m_progressText =
            total > 0 ? translated(u"downloadReceivedOf"_s, u"%1 of %2"_s).arg(got, formatAttachmentSize(total)) : got;
        progressTarget->setDownload(true, total > 0 ? double(received) / double(total) : progressTarget->m_progress);
    };
    m_cancel = std::make_shared<DownloadCancel>();
    auto fetch = AttachmentDownload::fetch(target.url, folder, progress, m_cancel);
    auto result = co_await std::move(fetch);
    if (!self)
        co_return;
    m_cancel.reset();
    m_progressText.clear();
    setDownload(false, 0);
    if (result.isLeft()) {
        if (result.leftValue().kind != DownloadFailure::Kind::Cancelled)
            CommonFunctions::showToast(result.leftValue().text());
        co_return;
    }
    openFile(result.rightValue(), folder);
}

void CommentListDesignController::cancelDownload()
{
    if (const auto cancel = m_cancel)
        cancel->cancel();
}

void CommentListDesignController::copyBody()
{
    const auto account = currentAccount();
    const rich_text::HtmlToMarkdown toMarkdown(rich_text::ConvertContext{account.isCloud, account.baseUrl});
    ClipboardWriter::current().setText(toMarkdown.convert(m_renderedBody));
    CommonFunctions::showToast(translated(u"dataCopiedToClipboard"_s, u"Copied to the clipboard"_s));
}

void CommentListDesignController::confirmDelete(const QString &issueKey, const QString &commentId)
{
    labelledAlertDialog(translated(u"alert"_s, u"Alert"_s),
                        translated(u"confirmDeleteComment"_s, u"Would you like to delete this comment?"_s),
                        [issueKey, commentId] {
                            BlocRegistry::instance()->commentsBloc()->deleteComment(issueKey, commentId);
                        },
                        u"cancel"_s, u"Cancel"_s, u"delete"_s, u"Delete"_s);
}

} // namespace orvane::comments

#include "moc_comment_list_design_controller.cpp"
