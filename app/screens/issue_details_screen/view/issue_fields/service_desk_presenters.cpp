#include "app/screens/issue_details_screen/view/issue_fields/service_desk_presenters.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/app_util/qml_task_guard.h"
#include "app/core/coro.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/comments/comments_api_calls.h"
#include "app/network/extensions/service_desk/service_desk_api_calls.h"
#include "app/screens/issue_details_screen/common_functions/sla_row.h"

#include "plugins/url_launcher_service.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcServiceDeskSections, "orvane.issuedetails.servicedesk")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

namespace sd = models::service_desk;

RelatedArticlesPresenter::ToastSink &toastSink()
{
    static RelatedArticlesPresenter::ToastSink sink;
    return sink;
}

void toast(const QString &message)
{
    if (toastSink())
        toastSink()(message);
    else
        CommonFunctions::showToast(message);
}

QString localText(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

} // namespace

// ---- SLAs ----

SlasPresenter::SlasPresenter(QObject *parent) : QObject(parent) {}

void SlasPresenter::setIssueKey(const QString &key)
{
    if (m_issueKey == key)
        return;
    m_issueKey = key;
    Q_EMIT changed();
    if (m_started || key.isEmpty())
        return;
    m_started = true;
    fetch(key);
}

QCoro::Task<> SlasPresenter::fetch(QString key)
{
    m_loading = true;
    Q_EMIT changed();
    auto self = guard(this);
    auto result = co_await network::SlasApiCalls::getSla(key);
    if (!self)
        co_return;
    m_loading = false;
    if (result.isLeft()) {
        qCInfo(lcServiceDeskSections) << "the SLAs did not load:" << result.leftValue().message;
        m_failure = network::failureWords(result.leftValue().message);
        Q_EMIT changed();
        co_return;
    }
    setPage(result.rightValue());
}

void SlasPresenter::setPage(const sd::SlaResponse &page)
{
    m_page = page;
    m_failure.clear();
    Q_EMIT changed();
}

void SlasPresenter::retry()
{
    if (m_loading || m_failure.isEmpty() || m_issueKey.isEmpty())
        return;
    fetch(m_issueKey);
}

QVariantList SlasPresenter::rows() const
{
    QVariantList out;
    if (!m_page)
        return out;
    for (const SlaRow &row : SlaRow::rowsOf(*m_page))
        out.push_back(row.toMap());
    return out;
}

// ---- related articles ----

RelatedArticlesPresenter::RelatedArticlesPresenter(QObject *parent) : QObject(parent) {}

void RelatedArticlesPresenter::setToastSinkForTests(ToastSink sink)
{
    toastSink() = std::move(sink);
}

void RelatedArticlesPresenter::setIssueKey(const QString &key)
{
    if (m_issueKey == key)
        return;
    m_issueKey = key;
    Q_EMIT changed();
    if (m_started || key.isEmpty())
        return;
    m_started = true;
    fetch(key);
}

QCoro::Task<> RelatedArticlesPresenter::fetch(QString key)
{
    m_loading = true;
    Q_EMIT changed();
    auto self = guard(this);
    auto result = co_await network::RelatedArticlesApiCalls::getRelatedArticles(key);
    if (!self)
        co_return;
    m_loading = false;
    if (result.isLeft()) {
        qCInfo(lcServiceDeskSections) << "the related articles did not load:" << result.leftValue().message;
        m_failure = network::failureWords(result.leftValue().message);
        Q_EMIT changed();
        co_return;
    }
    setArticles(result.rightValue().results);
}

void RelatedArticlesPresenter::setArticles(QList<sd::RelatedArticle> articles)
{
    m_articles = std::move(articles);
    m_failure.clear();
    Q_EMIT changed();
}

void RelatedArticlesPresenter::retry()
{
    if (m_loading || m_failure.isEmpty() || m_issueKey.isEmpty())
        return;
    fetch(m_issueKey);
}

QVariantList RelatedArticlesPresenter::articleMaps() const
{
    QVariantList out;
    for (const sd::RelatedArticle &a : m_articles)
        out.push_back(QVariantMap{{u"title"_s, a.title.value_or(QString())}, {u"url"_s, a.url.value_or(QString())}});
    return out;
}

QString RelatedArticlesPresenter::commentText(const QString &title, const QString &url)
{
    QString escaped;
    escaped.reserve(title.size());
    for (const QChar c : title) {
        if (c == u'[' || c == u']' || c == u'|')
            escaped += u'\\';
        escaped += c;
    }
    return u"["_s + escaped + u"| "_s + url + u"]"_s;
}

QCoro::QmlTask RelatedArticlesPresenter::shareAsComment(int index)
{
    return qmlTaskFor(this, share(index));
}

QCoro::Task<> RelatedArticlesPresenter::share(int index)
{
    if (index < 0 || index >= m_articles.size())
        return shareTask(QString(), QString());
    const sd::RelatedArticle &a = m_articles.at(index);
    return shareTask(a.title.value_or(QString()), a.url.value_or(QString()));
}

QCoro::Task<> RelatedArticlesPresenter::shareTask(QString title, QString url)
{
    if (m_issueKey.isEmpty() || (title.isEmpty() && url.isEmpty()))
        co_return;
    m_sharing = true;
    Q_EMIT changed();
    const QString text = CommonFunctions::getCommentWithSignature(commentText(title, url));
    const std::optional<QString> className = QString(u"Related Articles-"_s + m_issueKey);
    const std::optional<bool> internal = false;
    const QString key = m_issueKey;
    auto self = guard(this);
    QString failure;
    const QString visibility;
    try {
        co_await network::CommentsApiCalls::addAComment(internal, key, text, visibility, className);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (self) {
        m_sharing = false;
        Q_EMIT changed();
    }
    if (failure.isEmpty())
        toast(localText(u"commentAddedSuccessfully"_s, u"Comment added successfully"_s));
    else
        toast(network::commentNotSent(network::failureWords(failure)));
}

void RelatedArticlesPresenter::copyLink(int index)
{
    const QString url = index >= 0 && index < m_articles.size() ? m_articles.at(index).url.value_or(QString())
                                                                : QString();
    ClipboardWriter::current().setText(url);
    toast(localText(u"linkCopiedToClipBoard"_s, u"Link copied to clipboard"_s));
}

// ---- customer request ----

CustomerRequestPresenter::CustomerRequestPresenter(QObject *parent) : QObject(parent) {}

std::optional<sd::CustomerRequestType> CustomerRequestPresenter::readValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    QVariantMap map = value.toMap();
    if (map.value(u"requestType"_s).typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    // A request whose status Jira leaves out is still a request.
    if (map.value(u"currentStatus"_s).typeId() != QMetaType::QVariantMap)
        map.insert(u"currentStatus"_s, QVariantMap());
    try {
        const json::JsonValue v = json::JsonValue::fromVariant(CommonFunctions::withIntegers(map));
        return sd::CustomerRequestType::fromJson(v.node());
    } catch (const std::exception &e) {
        qCWarning(lcServiceDeskSections) << "the customer request does not read:" << e.what();
        return std::nullopt;
    }
}

void CustomerRequestPresenter::setField(const QVariantMap &field)
{
    m_field = field;
    m_type = readValue(field.value(u"value"_s));
    Q_EMIT changed();
}

void CustomerRequestPresenter::setIssue(const QVariantMap &issue)
{
    m_issue = issue;
    Q_EMIT changed();
}

void CustomerRequestPresenter::setDetailsBloc(IssueDetailsScreenBloc *bloc)
{
    if (m_detailsBloc == bloc)
        return;
    m_detailsBloc = bloc;
    Q_EMIT changed();
}

void CustomerRequestPresenter::setProperties(std::optional<QVariantMap> properties)
{
    m_properties = std::move(properties);
    Q_EMIT changed();
}

QVariantMap CustomerRequestPresenter::properties() const
{
    if (m_properties)
        return *m_properties;
    if (!m_detailsBloc)
        return {};
    const auto details = m_detailsBloc->issueDetailsResponse();
    if (!details || !details->properties)
        return {};
    return details->properties->toVariant().toMap();
}

QString CustomerRequestPresenter::name() const
{
    const QString n = m_type ? m_type->name.value_or(QString()) : QString();
    return n.isEmpty() ? u"No data found"_s : n;
}

QString CustomerRequestPresenter::iconUrl() const
{
    if (!m_type || !m_type->iconUrlsJson)
        return {};
    const QString url = m_type->iconUrlsJson->value.toVariant().toMap().value(u"48x48"_s).toString();
    return url.isEmpty() ? QString() : CommonFunctions::getImageUrl(url);
}

bool CustomerRequestPresenter::hasChannel() const
{
    return properties().contains(u"request.channel.type"_s);
}

QString CustomerRequestPresenter::channel() const
{
    return properties().value(u"request.channel.type"_s).toMap().value(u"value"_s).toString();
}

QString CustomerRequestPresenter::portalUrlFor(const QString &baseUrl, const QString &serviceDeskId,
                                               const QString &issueKey)
{
    return baseUrl + u"/servicedesk/customer/portal/"_s + QString::fromUtf8(QUrl::toPercentEncoding(serviceDeskId)) +
           u"/"_s + QString::fromUtf8(QUrl::toPercentEncoding(issueKey));
}

QString CustomerRequestPresenter::portalUrl() const
{
    const auto account = network::CurrentAccount::get();
    const QString baseUrl = account ? account->baseUrl : QString();
    return portalUrlFor(baseUrl, m_type ? m_type->serviceDeskId.value_or(QString()) : QString(),
                        m_issue.value(u"key"_s).toString());
}

int CustomerRequestPresenter::chooserIssueId() const
{
    const QVariant id = m_issue.value(u"id"_s);
    QString text = id.isValid() && !id.isNull() ? id.toString() : QString();
    // An issue opened by its key alone has its id from the details.
    if (text.isEmpty() && m_detailsBloc) {
        if (const auto details = m_detailsBloc->issueDetailsResponse())
            text = details->id.value_or(QString());
    }
    if (text.isEmpty())
        text = u"-1"_s;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}

bool CustomerRequestPresenter::openPortal()
{
    plugins::UrlLauncherService *launcher = CommonFunctions::urlLauncher();
    const QUrl url(portalUrl());
    if (!launcher || !url.isValid())
        return false;
    return launcher->launch(url, plugins::LaunchMode::ExternalApplication);
}

bool CustomerRequestPresenter::requestTypeChosen(const QVariantMap &requestType)
{
    if (!m_detailsBloc || requestType.isEmpty())
        return false;
    bool ok = false;
    const qint64 id = requestType.value(u"id"_s).toString().toLongLong(&ok);
    if (!ok)
        return false;
    sd::RequestType type;
    type.id = id;
    if (requestType.contains(u"name"_s))
        type.name = requestType.value(u"name"_s).toString();
    if (requestType.contains(u"key"_s))
        type.key = requestType.value(u"key"_s).toString();
    m_detailsBloc->add(UpdateCustomerRequest{type});
    Q_EMIT eventSent(u"UpdateCustomerRequest"_s);
    return true;
}

} // namespace orvane::issue_details

#include "moc_service_desk_presenters.cpp"
