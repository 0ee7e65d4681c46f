// The demo sites hold together: what one answer names, another serves. Every
// issue a search lists opens by key and by id with the same key, id and
// summary; its attachments' content and the avatars are served with their
// sizes and types; the picture the first issue embeds comes from the second
// origin; users are found by name or account id, and an unknown one is not.

#include "tests/e2e/support/demo_site.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Answer {
    int status = 0;
    QString contentType;
    QByteArray body;
    QByteArray accountIdHeader;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

class DemoSiteTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    Answer get(const QString &url)
    {
        QNetworkRequest request{QUrl(url)};
        request.setRawHeader("Authorization", site.authorization().toUtf8());
        QNetworkReply *reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                 reply->header(QNetworkRequest::ContentTypeHeader).toString(), reply->readAll(),
                 reply->rawHeader("x-aaccountid")};
        reply->deleteLater();
        return a;
    }
    QString api() const { return site.url() + (GetParam() == DemoShape::Cloud ? u"/rest/api/3"_s : u"/rest/api/2"_s); }

    QNetworkAccessManager network;
    PictureOrigin pictures;
    DemoSite site{GetParam(), pictures};
};

} // namespace

TEST_P(DemoSiteTest, whatOneAnswerNamesAnotherServes)
{
    const QString searchPath = GetParam() == DemoShape::Cloud ? u"/search/jql"_s : u"/search"_s;
    const Answer search = get(api() + searchPath + u"?fields=summary"_s);
    ASSERT_EQ(search.status, 200);
    const QJsonArray issues = search.json().value(u"issues"_s).toArray();
    ASSERT_GE(issues.size(), 3);

    int attachments = 0;
    for (const auto &entry : issues) {
        const QJsonObject listed = entry.toObject();
        const QString key = listed.value(u"key"_s).toString();
        SCOPED_TRACE(key.toStdString());
        for (const QString &by : {key, listed.value(u"id"_s).toString()}) {
            for (const QString &version : {u"2"_s, u"3"_s}) {
                if (version == u"3"_s && GetParam() == DemoShape::DataCenter)
                    continue;
                const Answer details = get(site.url() + u"/rest/api/"_s + version + u"/issue/"_s + by);
                ASSERT_EQ(details.status, 200) << by.toStdString();
                const QJsonObject issue = details.json();
                EXPECT_EQ(issue.value(u"key"_s), listed.value(u"key"_s));
                EXPECT_EQ(issue.value(u"id"_s), listed.value(u"id"_s));
                EXPECT_EQ(issue.value(u"fields"_s)[u"summary"_s], listed.value(u"fields"_s)[u"summary"_s]);
                EXPECT_FALSE(details.body.contains("{{")) << "a placeholder left";
            }
        }
        EXPECT_EQ(get(api() + u"/issue/"_s + key + u"/transitions"_s).status, 200);
        const QJsonObject comments = get(api() + u"/issue/"_s + key + u"/comment"_s).json();
        const QJsonObject issue = get(api() + u"/issue/"_s + key).json();
        EXPECT_EQ(comments.value(u"comments"_s), issue[u"fields"_s][u"comment"_s][u"comments"_s]);

        for (const auto &a : issue[u"fields"_s][u"attachment"_s].toArray()) {
            ++attachments;
            const QJsonObject attachment = a.toObject();
            const Answer content = get(attachment.value(u"content"_s).toString());
            EXPECT_EQ(content.status, 200) << attachment.value(u"content"_s).toString().toStdString();
            EXPECT_EQ(content.body.size(), attachment.value(u"size"_s).toInt());
            EXPECT_TRUE(content.contentType.startsWith(attachment.value(u"mimeType"_s).toString()));
            const Answer meta = get(api() + u"/attachment/"_s + attachment.value(u"id"_s).toString());
            EXPECT_EQ(meta.json().value(u"content"_s), attachment.value(u"content"_s));
        }
    }
    EXPECT_GE(attachments, 2);

    // The picture the first issue shows lives on the other origin.
    const QJsonObject first = get(api() + u"/issue/"_s + issues.first()[u"key"_s].toString()).json();
    const QString rendered = first[u"renderedFields"_s][u"description"_s].toString();
    const auto match = QRegularExpression(u"src=\"([^\"]+)\""_s).match(rendered);
    ASSERT_TRUE(match.hasMatch()) << rendered.toStdString();
    const QUrl picture(match.captured(1));
    EXPECT_NE(picture.port(), QUrl(site.url()).port());
    if (GetParam() == DemoShape::Cloud) {
        // The document the page is rendered from holds the same picture.
        QStringList media;
        for (const auto &block : first[u"fields"_s][u"description"_s][u"content"_s].toArray())
            for (const auto &node : block[u"content"_s].toArray())
                if (node[u"type"_s].toString() == u"media"_s)
                    media << node[u"attrs"_s][u"url"_s].toString();
        EXPECT_EQ(media, QStringList{picture.toString()});
    }
    const Answer image = get(picture.toString());
    EXPECT_EQ(image.status, 200);
    EXPECT_EQ(image.contentType, u"image/png"_s);

    // The board's sprint lists issues the search knows.
    const Answer sprints = get(site.url() + u"/rest/agile/1.0/board/1/sprint"_s);
    ASSERT_EQ(sprints.status, 200);
    EXPECT_EQ(sprints.json()[u"values"_s][0][u"state"_s].toString(), u"active"_s);
    const QJsonArray inSprint = get(site.url() + u"/rest/agile/1.0/board/1/sprint/1/issue"_s).json()[u"issues"_s].toArray();
    ASSERT_FALSE(inSprint.isEmpty());
    QStringList keys;
    for (const auto &entry : issues)
        keys << entry[u"key"_s].toString();
    EXPECT_TRUE(keys.contains(inSprint.first()[u"key"_s].toString()));
}

TEST_P(DemoSiteTest, theSignedInUserIsFoundAsTheSignInAsksAndHasAnAvatar)
{
    const Answer myself = get(site.url() + u"/rest/api/2/myself"_s);
    ASSERT_EQ(myself.status, 200);
    const QJsonObject me = myself.json();
    const bool cloud = GetParam() == DemoShape::Cloud;
    const QString param = cloud ? u"accountId"_s : u"username"_s;
    const QString id = me.value(cloud ? u"accountId"_s : u"name"_s).toString();
    ASSERT_FALSE(id.isEmpty());

    EXPECT_EQ(get(site.url() + u"/rest/api/2/user?"_s + param + u'=' + id).json(), me);
    EXPECT_EQ(get(site.url() + u"/rest/api/2/user?"_s + param + u"=nobody"_s).status, 404);

    const Answer avatar = get(me[u"avatarUrls"_s][u"48x48"_s].toString());
    EXPECT_EQ(avatar.status, 200);
    EXPECT_EQ(avatar.contentType, u"image/png"_s);

    const Answer info = get(site.url() + u"/rest/api/2/serverInfo"_s);
    EXPECT_EQ(info.json().value(u"baseUrl"_s).toString(), site.url());
    if (cloud) {
        EXPECT_EQ(info.json().value(u"displayUrl"_s).toString(), site.url());
        const Answer current = get(site.url() + u"/rest/gadget/1.0/currentUser"_s);
        EXPECT_EQ(current.status, 200);
        EXPECT_EQ(QString::fromUtf8(current.accountIdHeader), id);
    } else {
        EXPECT_EQ(info.json().value(u"version"_s).toString(), u"9.12.2"_s);
    }
}

// Each issue the site lists answers, as a site does with expand=schema, with
// the schema of every field it holds: the issue view finds its system fields
// (the status it changes in place, say) by that schema.
TEST_P(DemoSiteTest, everyIssueNamesTheSchemaOfEachOfItsFields)
{
    for (const QString &key : site.issueKeys()) {
        SCOPED_TRACE(key.toStdString());
        const Answer a = get(site.url() + u"/rest/api/2/issue/"_s + key + u"?expand=renderedFields,names,schema"_s);
        ASSERT_EQ(a.status, 200);
        const QJsonObject issue = a.json();
        const QJsonObject schema = issue.value(u"schema"_s).toObject();
        const QJsonObject fields = issue.value(u"fields"_s).toObject();
        for (auto f = fields.begin(); f != fields.end(); ++f)
            EXPECT_TRUE(schema.contains(f.key())) << f.key().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DemoSiteTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);
