// Every Product Discovery body that the discovery site answers with reads as
// its model through the model_check tool.

#include "tests/support/test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

// Runs the tool once per pair as a child process with two arguments, the model name and the
// fixture's path, and judges it by exit code and output alone.
TEST(JpdModelCheckTest, everyDiscoverySiteBodyReadsAsItsModel)
{
    const std::pair<const char *, const char *> bodies[] = {
        {"JiraPolarisProjectConfiguration", "jpd/configuration.json"},
        {"JiraProductDiscoveryField.list", "jpd/fields.json"},
        {"JpdIdeaSearch", "jpd/ideas.json"},
        {"UserPermissions", "jpd/permissions.json"},
        {"createPolarisView.Views", "jpd/create_view.json"},
        {"updatePolarisView.Views", "jpd/update_view.json"},
        {"createPolarisViewSet.ViewSetsViewsets", "jpd/create_view_set.json"},
        {"updatePolarisViewSet.ViewSetsViewsets", "jpd/update_view_set.json"},
        {"PolarisPlays", "jpd/plays.json"},
        {"PolarisInsightsData", "jpd/project_insights.json"},
        {"JPDIssueInsights", "jpd/idea_insights.json"},
        {"PolarisDeliveryData", "jpd/delivery_data.json"},
        {"JPDIssueDetailsResponse", "jpd/idea_details.json"},
        {"JPDHistoryResponse", "jpd/history.json"},
    };
    for (const auto &[model, fixture] : bodies) {
        SCOPED_TRACE(std::string(model) + " " + fixture);
        QProcess check;
        check.start(orvane::test::modelCheck(),
                    {QString::fromUtf8(model), orvane::test::fixturePath(QString::fromUtf8(fixture))});
        // Both a tool that does not start and one that runs past 30 seconds make this false; the
        // assertion then ends the test before an exit code is read.
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
        // Success must also print something: a bare {} is two bytes and would not pass.
        EXPECT_TRUE(check.readAllStandardOutput().size() > 2);
    }

    // a broken body names its member
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("ideas.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The body is well-formed JSON, but user a1 has no avatarUrls, so the parse succeeds and the
    // model read has to fail.
    file.write(R"({"users": {"a1": {"accountId": "a1"}}, "issues": []})");
    // Closing flushes the buffered bytes to disk before the child process opens the file.
    file.close();
    QProcess check;
    check.start(orvane::test::modelCheck(), {QStringLiteral("JpdIdeaSearch"), file.fileName()});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 1);
    EXPECT_TRUE(check.readAllStandardError().contains("users.a1.avatarUrls"));
}
