// Every fixture of the agile, worklog, dashboard, notification, service-desk
// and Tempo bodies reads through the model registry as its model, and the
// model_check tool reports a broken body with the member path.

#include "tests/model_registry/model_registry.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;

TEST(AgileWorklogRegistry, FixturesReadAsTheirModels)
{
    struct Case {
        const char *model;
        const char *fixture;
    };
    const Case cases[] = {
        {"BacklogEditModeResponse", "board_responses/editmodel.json"},
        {"BacklogEditModeResponse", "board_responses/cloud_agile_board_configuration.json"},
        {"AllBoardDataResponse", "board_responses/board_data.json"},
        {"BacklogDataResponse", "board_responses/backlog_data.json"},
        {"ListOfBoardsResponse", "board_responses/views_data.json"},
        {"FavoritBoardsResponse", "board_responses/agile_menu.json"},
        {"BoardFiltersResponse", "board_responses/view_config.json"},
        {"backlog.Sprints", "board_responses/cloud_agile_sprint.json"},
        {"WorkLog", "worklog_responses/dc_worklogs.json"},
        {"WorkLog", "worklog_responses/cloud_worklogs.json"},
        {"WorklogItem", "worklog_responses/cloud_worklog.json"},
        {"DashboardResponse", "dashboard_responses/cloud_dashboards.json"},
        {"NotificationListResponse", "notification_responses/dc_notifications.json"},
        {"QueueCloudResponse", "service_desk_responses/cloud_queues.json"},
        {"QueueCloudCountResponse", "service_desk_responses/cloud_queue_counts.json"},
        {"QueueDCResponse", "service_desk_responses/dc_queues.json"},
        {"QueueDCCountResponse", "service_desk_responses/dc_queue_counts.json"},
        {"CustomerCheck", "service_desk_responses/customer_check.json"},
        {"SlaResponse", "service_desk_responses/sla.json"},
        {"RequestTypesResponse.dc", "service_desk_responses/dc_request_types.json"},
        {"CustomerRequestType", "service_desk_responses/customer_request_type.json"},
        {"RelatedArticlesResponse", "service_desk_responses/related_articles.json"},
        {"TempoWorkLog.cloud", "tempo_responses/cloud_worklog.json"},
        {"TempoWorkLog.dc", "tempo_responses/server_worklog.json"},
        {"TempoIssue.dc", "tempo_responses/jira_issue.json"},
        {"TempoPlan", "tempo_responses/jira_issue.json"},
        {"TempoPlanAllocation.cloud", "tempo_responses/cloud_allocation.json"},
        {"TempoPlanAllocation.dc", "tempo_responses/server_allocation.json"},
    };
    const auto &registry = orvane::test::ModelRegistry::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.fixture);
        const auto result = registry.roundTrip(QString::fromUtf8(c.model), orvane::test::readFixture(QString::fromUtf8(c.fixture)));
        ASSERT_TRUE(result.isRight()) << result.leftValue().toString().toStdString();
        EXPECT_NE(result.rightValue().kind(), orvane::json::Kind::Null);
    }
}

TEST(AgileWorklogRegistry, ModelCheckNamesTheBrokenMember)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"body.json"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"sprints": [{"issuesIds": [12.0]}]})");
    file.close();

    QProcess check;
    check.start(orvane::test::modelCheck(), {u"BacklogDataResponse"_s, path});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 1);
    EXPECT_TRUE(check.readAllStandardError().contains("sprints[0].issuesIds[0]: expected integer, found real"));

    check.start(orvane::test::modelCheck(), {u"BacklogEditModeResponse"_s, orvane::test::fixturePath(u"board_responses/editmodel.json"_s)});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0);
    EXPECT_TRUE(check.readAllStandardOutput().contains(R"("JQLAutoComplete":{)"));
}
