// What the text section shows of a field (hidden values, the description's
// rendered HTML, Cloud documents, location fields), the date rule of the
// section views, and a linked attachment's download.

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/app_util/app_clock.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/issue_details_screen/view/issue_fields/common_ui.h"
#include "app/screens/issue_details_screen/view/issue_fields/text_field_controller.h"
#include "app/app_util/site_image_provider.h"
#include "app/app_util/attachment_download/attachment_download.h"
#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

namespace text_field_section_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_details;
using namespace Qt::Literals::StringLiterals;

namespace {

QVariantMap fieldMap(const QString &id, const QString &system, const QVariant &value, const QVariant &rendered = {})
{
    QVariantMap schema;
    schema.insert(u"type"_s, u"string"_s);
    schema.insert(u"system"_s, system);
    QVariantMap field;
    field.insert(u"id"_s, id);
    field.insert(u"name"_s, QString(u"Field "_s + id));
    field.insert(u"schema"_s, schema);
    field.insert(u"value"_s, value);
    field.insert(u"renderedValue"_s, rendered);
    return field;
}

QVariantMap fixtureFields(const QString &name)
{
    return QJsonDocument::fromJson(readFixture(u"issue_details/"_s + name)).object().toVariantMap().value(u"fields"_s).toMap();
}

QVariantMap fixtureRendered(const QString &name)
{
    return QJsonDocument::fromJson(readFixture(u"issue_details/"_s + name))
        .object()
        .toVariantMap()
        .value(u"renderedFields"_s)
        .toMap();
}

// The site address a picture of the rendered HTML asks for.
QStringList pictureUrls(const QString &html)
{
    QStringList out;
    static const QRegularExpression src(uR"re(src="image://site/([^"]+)")re"_s);
    for (auto it = src.globalMatch(html); it.hasNext();) {
        const auto request = SiteImageProvider::decodeId(it.next().captured(1));
        out << (request ? request->url.toString() : u"?"_s);
    }
    return out;
}

} // namespace

TEST(TextFieldSection, chooseWhatToShowByValue)
{
    struct Case {
        const char *name;
        QVariantMap field;
        const char *mode;
        const char *text;
    };
    const QList<Case> cases{
        {"missing description", fieldMap(u"description"_s, u"description"_s, QVariant()), "noDescription", ""},
        {"missing other field", fieldMap(u"environment"_s, u"environment"_s, QVariant()), "hidden", ""},
        {"empty text", fieldMap(u"customfield_1"_s, {}, u""_s), "hidden", ""},
        {"integer 0", fieldMap(u"customfield_1"_s, {}, 0), "hidden", ""},
        {"real 0.0", fieldMap(u"customfield_1"_s, {}, 0.0), "hidden", ""},
        {"-1", fieldMap(u"customfield_1"_s, {}, -1), "hidden", ""},
        {"real 5", fieldMap(u"customfield_1"_s, {}, 5.0), "plain", "5.0"},
        {"real 2.5", fieldMap(u"customfield_1"_s, {}, 2.5), "plain", "2.5"},
        {"wiki markup as written", fieldMap(u"customfield_1"_s, {}, u"*bold* [link|https://x.test]"_s), "plain",
         "*bold* [link|https://x.test]"},
        {"description without HTML", fieldMap(u"description"_s, u"description"_s, u"h2. Title"_s), "plain", "h2. Title"},
        {"description with empty HTML", fieldMap(u"description"_s, u"description"_s, u"x"_s, u""_s), "noDescription", ""},
        {"Cloud document", fieldMap(u"environment"_s, u"environment"_s, fixtureFields(u"cloud_issue.json"_s).value(u"environment"_s)),
         "plain", "Chrome 131\nmacOS 15"},
    };
    for (const auto &c : cases) {
        TextFieldController controller;
        controller.setField(c.field);
        EXPECT_EQ(controller.mode().toStdString(), c.mode) << c.name;
        EXPECT_EQ(controller.text().toStdString(), c.text) << c.name;
    }
}

TEST(TextFieldSection, cloudDocumentGivesItsTextALinePerBlockNeverJson)
{
    const QVariantMap doc = fixtureFields(u"cloud_issue.json"_s).value(u"description"_s).toMap();
    EXPECT_EQ(TextFieldController::documentText(doc),
              u"Checkout fails\nThe order page stops at payment.\nEU store\nFirefox 128\norder.pay(total);"_s);
    // A document nested inside a list is read the same way; nothing else shows as JSON.
    EXPECT_EQ(TextFieldController::valueText(QVariantMap{{u"type"_s, u"other"_s}}), u""_s);
}

TEST(TextFieldSection, renderedDescriptionKeepsPanelsAndResolvesLinksAndPictures)
{
    const QString base = u"https://jira.example.com"_s;
    QString html = fixtureRendered(u"dc_issue.json"_s).value(u"description"_s).toString();
    const QStringList blocks = TextFieldController::renderedBlocks(html, base);
    ASSERT_EQ(blocks.size(), 1); // the empty head is left out; the body is one block
    const QString &body = blocks.first();
    EXPECT_EQ(body.count(u"<table"_s), 2) << body.toStdString(); // the panel and the code block
    EXPECT_TRUE(body.contains(u"order.pay(total);"_s));
    EXPECT_TRUE(body.contains(u"href=\"https://wiki.example.com/runbook\""_s));
    EXPECT_TRUE(body.contains(u"href=\"https://jira.example.com/secure/attachment/10001/trace.log\""_s));
    EXPECT_EQ(pictureUrls(body), (QStringList{u"https://jira.example.com/images/icons/link_attachment_7.gif"_s,
                                              u"https://jira.example.com/secure/thumbnail/10002/_thumb_10002.png"_s}));

    // A site under "/jira": icon paths stay under the site root.
    const QString icon = u"<p><a href=\"mailto:a@b.test\">a</a><img src=\"/jira/images/icons/mail_small.gif\"></p>"_s;
    EXPECT_EQ(pictureUrls(TextFieldController::renderedBlocks(icon, u"https://h.test/jira"_s).value(0)),
              QStringList{u"https://h.test/jira/images/icons/mail_small.gif"_s});
    EXPECT_EQ(TextFieldController::resolveLink(u"secure/attachment/1/a.txt"_s, u"https://h.test/jira"_s),
              u"https://h.test/jira/secure/attachment/1/a.txt"_s);
}

TEST(TextFieldSection, renderedDescriptionDropsScriptsHandlersAndUnsafeLinks)
{
    const QString hostile =
        u"<p><a href=\"javascript:alert(1)\">x</a><img src=\"file:///etc/passwd\" onerror=\"alert(2)\">"
        u"<script>steal()</script><iframe src=\"https://evil.test\"></iframe><b onclick=\"y()\">ok</b></p>"_s;
    const QString out = TextFieldController::renderedBlocks(hostile, u"https://jira.example.com"_s).join(QString());
    for (const char *bad : {"javascript", "onerror", "onclick", "steal", "iframe", "passwd"})
        EXPECT_FALSE(out.contains(QLatin1String(bad))) << bad << ": " << out.toStdString();
    EXPECT_TRUE(out.contains(u"<b>ok</b>"_s));
}

TEST(TextFieldSection, configuredLocationFieldsShowACoordinate)
{
    local_data::SharedPreferenceWrapper::setLocationFields(QVariantList{QVariantMap{
        {u"latitudeFieldId"_s, u"customfield_1"_s}, {u"longitudeFieldId"_s, u"customfield_2"_s}, {u"isGpsEnabled"_s, true}}});
    struct Case {
        QString id;
        QVariant value;
        const char *mode;
        const char *text;
    };
    const QList<Case> cases{
        {u"customfield_1"_s, u"31"_s, "location", "31.0"},
        {u"customfield_2"_s, u"-0.1276"_s, "location", "-0.1276"},
        {u"customfield_2"_s, u"north"_s, "location", "0"},
        {u"customfield_3"_s, u"31"_s, "plain", "31"},
    };
    for (const auto &c : cases) {
        TextFieldController controller;
        controller.setField(fieldMap(c.id, {}, c.value));
        EXPECT_EQ(controller.mode().toStdString(), c.mode) << c.id.toStdString();
        EXPECT_EQ(controller.text().toStdString(), c.text) << c.id.toStdString();
    }
    local_data::SharedPreferenceWrapper::setLocationFields(QVariantList{QVariantMap{
        {u"latitudeFieldId"_s, u"customfield_1"_s}, {u"longitudeFieldId"_s, u"customfield_2"_s}, {u"isGpsEnabled"_s, false}}});
    TextFieldController off;
    off.setField(fieldMap(u"customfield_1"_s, {}, u"31"_s));
    EXPECT_EQ(off.mode(), u"plain"_s);
    local_data::SharedPreferenceWrapper::setLocationFields({});
}

TEST(CommonUiDates, formatDateShowsOffsetTimesInTheUsersZoneAndRecentOnesRelative)
{
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    const QDateTime now(QDate(2026, 5, 10), QTime(12, 0), QTimeZone::utc());
    struct Case {
        const char *pattern;
        bool relative;
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"yyyy-MM-dd", false, "2026-05-03", "2026-05-03"},
        {"yyyy-MM-dd hh:mm a", false, "2026-05-03T10:15:30.000+0000", "2026-05-03 03:45 PM"},
        {"yyyy-MM-dd hh:mm a", false, "2026-05-03\\T\\10:15:30Z", "2026-05-03 03:45 PM"},
        {"dd MMM yyyy", false, "2026-05-03T23:30:00.000-0200", "04 May 2026"},
        {"yyyy-MM-dd hh:mm a", true, "2026-05-09T06:00:00.000+0000", "a day ago"},      // 30 hours
        {"yyyy-MM-dd hh:mm a", true, "2026-05-10T11:20:00.000+0000", "40 minutes ago"},
        // Ahead of now: a phrase of what is to come, up to two whole days, then the date.
        {"yyyy-MM-dd hh:mm a", true, "2026-05-10T12:00:20.000+0000", "in a moment"},
        {"yyyy-MM-dd hh:mm a", true, "2026-05-10T12:10:00.000+0000", "in 10 minutes"},
        {"yyyy-MM-dd hh:mm a", true, "2026-05-11T11:20:00.000+0000", "in 23 hours"},
        {"yyyy-MM-dd hh:mm a", true, "2026-05-11T18:00:00.000+0000", "in a day"},       // 30 hours
        {"yyyy-MM-dd hh:mm a", true, "2026-05-12T13:00:00.000+0000", "2026-05-12 06:30 PM"}, // 49 hours
        {"yyyy-MM-dd hh:mm a", true, "2026-05-10T12:00:00.000+0000", "a moment ago"},  // now
        {"yyyy-MM-dd hh:mm a", true, "2026-05-08T11:00:00.000+0000", "2026-05-08 04:30 PM"}, // 49 hours
        {"yyyy-MM-dd", false, "not a date", "not a date"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommonUi::formatDateAt(QString::fromLatin1(c.pattern), c.relative, QString::fromLatin1(c.text), now)
                      .toStdString(),
                  c.expected)
            << c.text;
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

// The view's own formatDate reads the application's clock, and a time ahead
// or past reads in the user's language.
TEST(CommonUiDates, formatDateReadsTheAppClockAndSaysWhatIsAheadInTheUsersLanguage)
{
    AssetBundle::setRoot(orvane::test::sourceDir() + u"/assets"_s);
    localization::AppLocalization::setLanguageSource([] { return localization::LanguageSource{u"de"_s, std::nullopt}; });
    localization::AppLocalization::reload();
    AppClock::setNow(QDateTime(QDate(2026, 12, 31), QTime(22, 0), QTimeZone::utc()));
    CommonUi *ui = CommonUi::create(nullptr, nullptr);
    EXPECT_EQ(ui->formatDate(u"yyyy-MM-dd"_s, true, u"2027-01-01T01:00:00.000+0000"_s), u"in 3 Stunden"_s);
    EXPECT_EQ(ui->formatDate(u"yyyy-MM-dd"_s, true, u"2026-12-31T21:00:00.000+0000"_s), u"vor etwa einer Stunde"_s);
    EXPECT_EQ(ui->formatDate(u"yyyy-MM-dd"_s, true, u"2027-01-02T12:00:00Z"_s), u"in einem Tag"_s);
    AppClock::reset();
    localization::AppLocalization::setLanguageSource({});
    localization::AppLocalization::reload();
}

namespace {

class TextFieldDownloadTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        activate(basicAccount(jira.httpUrl()));
        FileOpener::setOpenerForTests([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        FileOpener::setOpenerForTests({});
        RestTest::TearDown();
    }
    fake::FakeJira jira;
    QStringList opened;
};

} // namespace

TEST_F(TextFieldDownloadTest, aLinkedAttachmentShowsWhatArrivedAndCanBeStopped)
{
    fake::Route slow = fake::Route::json("GET", "/secure/attachment/31/big.bin", 200, QByteArray(4 * 1024 * 1024, 'b'));
    slow.headers = {{u"Content-Type"_s, u"application/octet-stream"_s}};
    slow.paceMs = 150;
    jira.setRoutes({slow});
    TextFieldController text;
    const QString link = jira.httpUrl() + u"/secure/attachment/31/big.bin"_s;
    text.openLink(link);
    ASSERT_TRUE(waitUntil([&] { return text.downloadText().endsWith(u" of 4.00 MB"_s); }, std::chrono::seconds(20)))
        << text.downloadText().toStdString();
    EXPECT_TRUE(text.downloading());
    text.openLink(link); // a second tap while it is fetched starts nothing
    text.cancelDownloads();
    ASSERT_TRUE(waitUntil([&] { return !text.downloading(); }, std::chrono::seconds(10)));
    spin(300);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(jira.requests().size(), 1);
}

} // namespace text_field_section_test
