// Attachment upload and delete, and the site's version numbers.

#include "tests/app/network/extensions/issues/fake_site_test.h"

#include "app/network/extensions/attachments/attachments_api_calls.h"
#include "app/network/extensions/server_info/server_info_api_calls.h"

#include <QFile>
#include <QUrl>

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;

namespace {

QString writeFile(const QString &name, const QByteArray &content)
{
    const QString path = testRoot() + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

TEST_F(FakeSiteTest, uploadSendsTheFileAsAMultipartFormAndReportsTheOutcome)
{
    const QString path = writeFile("notes.txt", "hello attachment");
    jira.setRoutes({fake::Route::json("POST", "/rest/api/2/issue/ORV-7/attachments", 200, "[]"),
                    fake::Route::json("POST", "/rest/api/2/issue/ORV-8/attachments", 413, R"({"errorMessages":["too big"]})")});

    EXPECT_EQ(runTask(AttachmentsApiCalls::uploadAttachments({{"data", path}}, "ORV-7")), QVariant(200));
    const auto r = jira.requests().last();
    EXPECT_EQ(r.method, QStringLiteral("POST"));
    EXPECT_EQ(r.path, QStringLiteral("/rest/api/2/issue/ORV-7/attachments"));
    EXPECT_EQ(r.header("x-atlassian-token"), std::optional<QString>("nocheck"));
    EXPECT_EQ(r.header("authorization"), std::optional<QString>("Basic dXNlcjpzM2NyZXQ="));
    EXPECT_TRUE(r.header("content-type").value_or("").startsWith("multipart/form-data"));
    EXPECT_TRUE(r.body.contains("name=\"file\"; filename=\"notes.txt\""));
    EXPECT_TRUE(r.body.contains("hello attachment"));

    // A file URL works as well; a refusal gives its status and the site's text
    // in words (a 413: the file is larger than the site takes).
    const QVariant refused =
        runTask(AttachmentsApiCalls::uploadAttachments({{"data", QUrl::fromLocalFile(path)}}, "ORV-8"));
    EXPECT_EQ(refused.toMap().value("status").toInt(), 413);
    EXPECT_EQ(refused.toMap().value("reason").toString(),
              QStringLiteral("too big\nThe file is larger than the site takes (status 413)."));
}

TEST_F(FakeSiteTest, uploadWithoutAFileFailsBeforeAnyRequest)
{
    const QString folder = testRoot();
    for (const QVariantMap &bad : {QVariantMap{}, QVariantMap{{"data", 42}}, QVariantMap{{"data", folder}},
                                   QVariantMap{{"data", QString(folder + "/missing.txt")}}})
        EXPECT_THROW(runTask(AttachmentsApiCalls::uploadAttachments(bad, "ORV-7")), CallbackError);
    EXPECT_THROW(runTask(AttachmentsApiCalls::uploadAttachments({{"data", writeFile("a.txt", "a")}}, "ORV-7/../x")),
                 CallbackError);
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(FakeSiteTest, deleteAttachmentAcceptsOnly204)
{
    struct Case {
        int status;
        QByteArray body;
        std::optional<ErrorDataModel> left;
    } cases[] = {
        {204, "", std::nullopt},
        {403, R"({"errorMessages":["You may not delete this"]})", ErrorDataModel{500, "You may not delete this"}},
    };
    for (const auto &c : cases) {
        jira.setRoutes({fake::Route::json("DELETE", "/rest/api/2/attachment/10042", c.status, c.body)});
        const auto result = runTask(AttachmentsApiCalls::deleteAttachment("10042"));
        EXPECT_EQ(result.isLeft(), c.left.has_value()) << c.status;
        if (c.left && result.isLeft()) {
            EXPECT_EQ(result.leftValue(), *c.left);
        }
    }
    jira.setRoutes({fake::Route::json("DELETE", "/rest/api/2/attachment/10042", 200, "{}")});
    const auto ok200 = runTask(AttachmentsApiCalls::deleteAttachment("10042"));
    ASSERT_TRUE(ok200.isLeft());
    EXPECT_EQ(ok200.leftValue().statusCode, 500);
    EXPECT_EQ(jira.requests().last().method, QStringLiteral("DELETE"));

    jira.clearRequests();
    EXPECT_TRUE(runTask(AttachmentsApiCalls::deleteAttachment("../issue/ORV-1")).isLeft());
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(FakeSiteTest, jiraVersionIsTheListOfVersionNumbers)
{
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200,
                                      R"({"version":"9.4.0","versionNumbers":[9,4,0]})")});
    EXPECT_EQ(runTask(ServerInfoApiCalls::getJiraVersion("CreateScreenBloc")), (std::optional<QList<qint64>>({9, 4, 0})));
    const auto r = jira.requests().last();
    EXPECT_EQ(r.method, QStringLiteral("GET"));
    EXPECT_EQ(r.path, QStringLiteral("/rest/api/2/serverInfo"));

    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/serverInfo", 200, R"({"version":"9.4.0"})")});
    EXPECT_EQ(runTask(ServerInfoApiCalls::getJiraVersion("CreateScreenBloc")), std::nullopt);
    jira.setRoutes({});
    EXPECT_THROW(runTask(ServerInfoApiCalls::getJiraVersion("CreateScreenBloc")), CallbackError);
}

} // namespace
