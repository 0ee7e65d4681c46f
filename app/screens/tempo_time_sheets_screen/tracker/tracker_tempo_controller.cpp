#include "app/screens/tempo_time_sheets_screen/tracker/tracker_tempo_controller.h"

#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"

#include <QPointer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::tempo {

TrackerTempoController::TrackerTempoController(QObject *parent) : QObject(parent) {}

QString TrackerTempoController::searchUrl(const QString &baseUrl, const QString &query)
{
    return baseUrl + u"/rest/api/2/issue/picker?currentProjectId=&showSubTaskParent=true&showSubTasks=true&query="_s +
           QString::fromLatin1(QUrl::toPercentEncoding(query));
}

QVariantList TrackerTempoController::issuesOf(const QByteArray &body)
{
    QVariantList out;
    auto parsed = json::JsonValue::parse(body);
    if (parsed.isLeft())
        return out;
    QStringList seen;
    for (const QVariant &section : parsed.rightValue().toVariant().toMap().value(u"sections"_s).toList()) {
        for (const QVariant &i : section.toMap().value(u"issues"_s).toList()) {
            const QVariantMap issue = i.toMap();
            const QString key = issue.value(u"key"_s).toString();
            if (key.isEmpty() || seen.contains(key))
                continue;
            seen << key;
            QString summary = issue.value(u"summaryText"_s).toString();
            if (summary.isEmpty())
                summary = issue.value(u"summary"_s).toString();
            out.append(QVariantMap{{u"key"_s, key}, {u"summary"_s, summary}});
        }
    }
    return out;
}

void TrackerTempoController::search(const QString &text) { runDetached(runSearch(text), u"searching issues to track"_s); }

QCoro::Task<> TrackerTempoController::runSearch(QString text)
{
    QPointer<TrackerTempoController> self(this);
    const quint64 gen = ++m_generation;
    m_searching = true;
    Q_EMIT changed();
    network::GetOptions options;
    options.className = u"Tracker Tempo Screen"_s;
    options.onErrorCallbackFunction = network::mapping::returnArgument();
    const QString url = searchUrl(network::currentBaseUrl(), text);
    QVariant reply;
    try {
        reply = co_await network::ApiService::get(url, network::mapping::returnArgument(), options);
    } catch (const std::exception &) {
    }
    if (!self || gen != m_generation)
        co_return;
    const auto response = network::mapping::responseIn(reply);
    m_results = response && response->statusCode == 200 ? issuesOf(response->body) : QVariantList();
    m_searching = false;
    Q_EMIT changed();
}

void TrackerTempoController::choose(const QString &key, const QString &summary)
{
    m_issueKey = key;
    m_issueSummary = summary;
    m_results.clear();
    Q_EMIT changed();
}

void TrackerTempoController::clearIssue()
{
    m_issueKey.clear();
    m_issueSummary.clear();
    Q_EMIT changed();
}

void TrackerTempoController::setDescription(const QString &text)
{
    if (m_description == text)
        return;
    m_description = text;
    Q_EMIT changed();
}

bool TrackerTempoController::trackTime()
{
    if (m_issueKey.isEmpty())
        return false;
    auto *registry = BlocRegistry::instance();
    if (!registry)
        return false;
    registry->homeScreenBloc()->startIssueTracking(m_issueKey, m_description);
    return true;
}

} // namespace orvane::tempo

#include "moc_tracker_tempo_controller.cpp"
