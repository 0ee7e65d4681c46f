// The project load of the Product Discovery bloc: the two configuration waves
// and the idea search. Each step writes its own fields and only while its
// load is the newest one; a failed step leaves its replacement values and the
// load goes on.

#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/extensions/jpd/jpd_api_calls.h"
#include "app/network/extensions/status/status_api_calls.h"
#include "app/network/extensions/users/users_api_calls.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/get_data_bloc/get_data_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/views_bloc_extension.h"

#include <vector>

namespace orvane::jpd_screen {

using network::JpdApiCalls;

namespace {

// Waits for tasks that already run side by side (a task starts when made).
QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> tasks)
{
    for (auto &task : tasks)
        co_await task;
}

} // namespace

QCoro::Task<> JiraProductDiscoveryBloc::getData(qint64 projectId)
{
    auto self = guard(this);
    const quint64 generation = m_loadGeneration;
    co_await getJiraPolarisProjectConfigurationFunc(projectId, generation);
    if (!self || !isCurrentLoad(generation))
        co_return;
    co_await getMainData(projectId, generation);
}

QCoro::Task<> JiraProductDiscoveryBloc::getJiraPolarisProjectConfigurationFunc(qint64 projectId, quint64 generation)
{
    auto self = guard(this);
    {
        std::vector<QCoro::Task<>> wave;
        wave.push_back(loadStatusCategories(generation));
        wave.push_back(loadPermissions(projectId, generation));
        if (m_board.siteAri.isEmpty())
            wave.push_back(loadTenantInfo(generation));
        wave.push_back(loadProjectFields(projectId, generation));
        co_await awaitAll(std::move(wave));
    }
    if (!self || !isCurrentLoad(generation))
        co_return;
    const qint64 pinned = local_data::SharedPreferenceWrapper::getJpdNumberOfPinnedField();
    if (pinned != m_board.numberOfPinnedFields) {
        m_board.numberOfPinnedFields = int(pinned);
        Q_EMIT numberOfPinnedFieldsChanged(int(pinned));
    }

    // The gateway requests name the site; without its cloud id they are not sent.
    const QString site = m_board.siteAri;
    if (site.isEmpty())
        qCWarning(lcJpd) << "the site's cloud id is not known: the project's views, plays and insights are not read";
    {
        std::vector<QCoro::Task<>> wave;
        if (!site.isEmpty())
            wave.push_back(loadInsights(projectId, site, generation));
        wave.push_back(loadDeliveryData(projectId, generation));
        if (!site.isEmpty()) {
            wave.push_back(loadPlays(projectId, site, generation));
            wave.push_back(loadConfiguration(projectId, site, generation));
        }
        co_await awaitAll(std::move(wave));
    }
}

QCoro::Task<> JiraProductDiscoveryBloc::loadStatusCategories(quint64 generation)
{
    auto self = guard(this);
    std::optional<std::variant<json::JsonValue, network::ApiResponse>> reply;
    try {
        reply = co_await network::StatusApiCalls::getStatusCategories();
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "status categories:" << e.what();
    }
    if (self && isCurrentLoad(generation))
        readStatusCategories(m_board, reply);
}

QCoro::Task<> JiraProductDiscoveryBloc::loadPermissions(qint64 projectId, quint64 generation)
{
    auto self = guard(this);
    try {
        const auto reply = co_await network::UsersApiCalls::getUserPermission(QString::number(projectId));
        if (self && isCurrentLoad(generation))
            readPermissions(m_board, reply);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "permissions:" << e.what();
        if (self && isCurrentLoad(generation))
            m_board.userPermissions.reset();
    }
}

QCoro::Task<> JiraProductDiscoveryBloc::loadTenantInfo(quint64 generation)
{
    auto self = guard(this);
    try {
        const auto reply = co_await JpdApiCalls::getJiraCloudInstanceTenantInfo();
        if (self && isCurrentLoad(generation))
            readTenantInfo(m_board, reply);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "tenant info:" << e.what();
    }
}

QCoro::Task<> JiraProductDiscoveryBloc::loadProjectFields(qint64 projectId, quint64 generation)
{
    auto self = guard(this);
    std::optional<network::ApiResponse> reply;
    try {
        reply = co_await JpdApiCalls::getProjectFields(projectId);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "error in fetching jpd project fields :" << e.what();
    }
    if (self && isCurrentLoad(generation))
        readProjectFieldList(m_board, reply);
}

QCoro::Task<> JiraProductDiscoveryBloc::loadInsights(qint64 projectId, QString siteAri, quint64 generation)
{
    auto self = guard(this);
    std::optional<network::ApiResponse> reply;
    try {
        reply = co_await JpdApiCalls::getPolarisInsightData(siteAri, projectId);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "e 11:" << e.what();
    }
    if (self && isCurrentLoad(generation))
        readInsights(m_board, reply);
}

QCoro::Task<> JiraProductDiscoveryBloc::loadDeliveryData(qint64 projectId, quint64 generation)
{
    auto self = guard(this);
    std::optional<network::ApiResponse> reply;
    try {
        reply = co_await JpdApiCalls::getPolarisDeliveryData(projectId);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "delivery data:" << e.what();
    }
    if (self && isCurrentLoad(generation))
        readDeliveryData(m_board, reply);
}

QCoro::Task<> JiraProductDiscoveryBloc::loadPlays(qint64 projectId, QString siteAri, quint64 generation)
{
    auto self = guard(this);
    std::optional<network::ApiResponse> reply;
    try {
        reply = co_await JpdApiCalls::getPolarisPlays(siteAri, projectId);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "plays:" << e.what();
    }
    if (self && isCurrentLoad(generation))
        readPlays(m_board, reply);
}

QCoro::Task<> JiraProductDiscoveryBloc::loadConfiguration(qint64 projectId, QString siteAri, quint64 generation)
{
    auto self = guard(this);
    try {
        const auto reply = co_await JpdApiCalls::getJiraPolarisProjectConfiguration(siteAri, projectId);
        if (self && isCurrentLoad(generation))
            readConfiguration(m_board, reply);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "E in configuration :" << e.what();
    }
}

QCoro::Task<> JiraProductDiscoveryBloc::getMainData(qint64 projectId, quint64 generation)
{
    auto self = guard(this);
    std::optional<network::ApiResponse> reply;
    try {
        reply = co_await JpdApiCalls::getJiraProductDiscoveryIssues(projectId);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "error in fetching jpd project issues :" << e.what();
    }
    if (!self || !isCurrentLoad(generation))
        co_return;
    if (!readIdeaSearch(m_board, reply))
        qCWarning(lcJpd) << "the idea search failed"
                         << (reply ? reply->statusCode : 0) << ": the ideas of the last load stay";
    configIssues(m_board);
}

} // namespace orvane::jpd_screen
