// One comment of the thread: where a link tap goes (Cloud, Data Center, a
// "/jira" context path, attachment links of both kinds), the body split
// into Markdown and rich-text parts, names and dates, attachments fetched
// into a folder per attachment with safe names and opened from there the
// second time, and Copy.

#include "tests/app/network/extensions/call_mapping/extensions_test_support.h"

#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/screens/comments_screen/view/comment_list_design_controller.h"
#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/screens/issue_details_screen/view/issue_fields/common_ui.h"
#include "app/screens/issue_history_screen/bloc/history_bloc.h"
#include "tests/support/test_paths.h"

#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>

using namespace orvane;
using namespace orvane::comments;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using Action = CommentListDesignController::LinkAction;

namespace {

network::ActiveAccount account(const QString &base, bool cloud)
{
    network::ActiveAccount a;
    a.baseUrl = base;
    a.isCloud = cloud;
    return a;
}

class RecordingClipboard : public ClipboardWriter
{
public:
    bool setText(const QString &t) override
    {
        text = t;
        return true;
    }
    QString text;
};

} // namespace

TEST(CommentListDesign, linkTapsByKindAndSite)
{
    struct Case {
        QString href;
        network::ActiveAccount site;
        Action action;
        QString url;
        QString attachmentId;
        QString fileName;
    } cases[] = {
        // Data Center with a context path: the path occurs once.
        {u"/jira/secure/attachment/10200/report%20v2.pdf"_s, account(u"https://dc.example/jira"_s, false),
         Action::DownloadByPathName, u"https://dc.example/jira/secure/attachment/10200/report%20v2.pdf"_s,
         u"10200"_s, u"report v2.pdf"_s},
        {u"/secure/attachment/10201/a.txt"_s, account(u"http://127.0.0.1:8080"_s, false), Action::DownloadByPathName,
         u"http://127.0.0.1:8080/secure/attachment/10201/a.txt"_s, u"10201"_s, u"a.txt"_s},
        {u"https://dc.example/secure/attachment/7/..%2F..%2Fevil.sh"_s, account(u"https://dc.example"_s, false),
         Action::DownloadByPathName, u"https://dc.example/secure/attachment/7/..%2F..%2Fevil.sh"_s, u"7"_s,
         u"evil.sh"_s},
        {u"/secure/attachment/5/b.png"_s, account(u"https://acme.atlassian.net"_s, true), Action::DownloadByPathName,
         u"https://acme.atlassian.net/secure/attachment/5/b.png"_s, u"5"_s, u"b.png"_s},
        // Cloud's other attachment links take the name from the reply.
        {u"/rest/api/2/attachment/content/10001"_s, account(u"https://acme.atlassian.net"_s, true),
         Action::DownloadByReplyName, u"https://acme.atlassian.net/rest/api/2/attachment/content/10001"_s,
         u"10001"_s, QString()},
        // On Data Center the same link is a web page.
        {u"/rest/api/2/attachment/content/10001"_s, account(u"https://dc.example"_s, false), Action::OpenInBrowser,
         u"https://dc.example/rest/api/2/attachment/content/10001"_s, QString(), QString()},
        {u"https://docs.example/page"_s, account(u"https://dc.example"_s, false), Action::OpenInBrowser,
         u"https://docs.example/page"_s, QString(), QString()},
        {u"mailto:a@b.example"_s, account(u"https://dc.example"_s, false), Action::OpenInBrowser,
         u"mailto:a@b.example"_s, QString(), QString()},
        {u"javascript:alert(1)"_s, account(u"https://dc.example"_s, false), Action::Refuse, QString(), QString(),
         QString()},
        {u"file:///etc/passwd"_s, account(u"https://dc.example"_s, false), Action::Refuse, QString(), QString(),
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.href.toStdString());
        const auto target = CommentListDesignController::resolveLink(c.href, c.site);
        EXPECT_EQ(target.action, c.action);
        if (c.action == Action::Refuse)
            continue;
        EXPECT_EQ(target.url.toString(QUrl::FullyEncoded), c.url);
        EXPECT_EQ(target.attachmentId, c.attachmentId);
        EXPECT_EQ(target.fileName, c.fileName);
    }
}

TEST(CommentListDesign, bodyPartsDecidedOnTheTree)
{
    const auto dc = account(u"https://dc.example/jira"_s, false);
    const auto parts = CommentListDesignController::processHtmlData(
        u"<p>plain <b>bold</b></p><p>see <a href=\"/jira/secure/attachment/1/a.txt\">"
        "<img src=\"/jira/images/icons/link_attachment_7.gif\">a.txt</a></p>"_s,
        dc);
    // The whole body is one child of the root: it holds a link, so it is Markdown.
    ASSERT_EQ(parts.size(), 1);
    const auto part = parts.first().toMap();
    EXPECT_EQ(part.value(u"kind"_s), u"markdown"_s);
    EXPECT_TRUE(part.value(u"text"_s).toString().contains(u"https://dc.example/jira/images/icons/link_attachment_7.gif"_s))
        << part.value(u"text"_s).toString().toStdString();
    EXPECT_TRUE(part.value(u"text"_s).toString().contains(u"**bold**"_s));

    // A body without pictures or links is rich text; an <a> without a target does not count.
    const auto plain = CommentListDesignController::processHtmlData(u"<p>one <a name=\"x\">two</a></p><ul><li>i</li></ul>"_s, dc);
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain.first().toMap().value(u"kind"_s), u"html"_s);
    EXPECT_TRUE(plain.first().toMap().value(u"html"_s).toString().contains(u"two"_s));
    EXPECT_TRUE(CommentListDesignController::processHtmlData(QString(), dc).isEmpty());
}

TEST(CommentListDesign, namesAndDates)
{
    EXPECT_EQ(CommentListDesignController::truncateString(QString(25, u'a')), QString(25, u'a'));
    EXPECT_EQ(CommentListDesignController::truncateString(QString(26, u'a')), QString(25, u'a') + u"..."_s);
    const QDateTime now = QDateTime::fromString(u"2024-03-05T12:00:00Z"_s, Qt::ISODate);
    struct Case {
        qint64 secondsAgo;
        QString text;
    } cases[] = {{10, u"a moment ago"_s},  {60, u"a minute ago"_s},     {600, u"10 minutes ago"_s},
                 {3600, u"about an hour ago"_s}, {5 * 3600, u"5 hours ago"_s}, {30 * 3600, u"a day ago"_s},
                 {5 * 86400, u"5 days ago"_s}, {40 * 86400, u"about a month ago"_s}, {400 * 86400, u"about a year ago"_s}};
    for (const auto &c : cases)
        EXPECT_EQ(CommentListDesignController::relativeTime(now.addSecs(-c.secondsAgo), now), c.text);
    EXPECT_EQ(CommentListDesignController::parseCreated(u"2024-03-05T11:30:00.000+0100"_s).toUTC(),
              QDateTime::fromString(u"2024-03-05T10:30:00Z"_s, Qt::ISODate));
}

// The ages the comment list, the issue's date fields and the history show,
// past and ahead, come from the language's table.
TEST(CommentListDesign, agesReadTheLanguageTable)
{
    using localization::AppLocalization;
    AssetBundle::setRoot(orvane::test::sourceDir() + u"/assets"_s);
    AppLocalization::setLanguageSource([] { return localization::LanguageSource{u"de"_s, std::nullopt}; });
    AppLocalization::reload(QLocale(QLocale::German));
    const auto restore = qScopeGuard([] {
        AppLocalization::setLanguageSource({});
        AppLocalization::reload(QLocale(QLocale::English));
    });
    const QDateTime now = QDateTime::fromString(u"2024-03-05T12:00:00Z"_s, Qt::ISODate);
    EXPECT_EQ(CommentListDesignController::relativeTime(now.addSecs(-10), now), u"vor einem Moment"_s);
    EXPECT_EQ(CommentListDesignController::relativeTime(now.addSecs(-8 * 60), now), u"vor 8 Minuten"_s);
    EXPECT_EQ(CommentListDesignController::relativeTime(now.addSecs(400 * 86400), now), u"in der Zukunft"_s);
    EXPECT_EQ(issue_details::CommonUi::relativePhrase(8 * 60 * 1000), u"vor 8 Minuten"_s);
    EXPECT_EQ(issue_details::CommonUi::relativePhrase(-8 * 60 * 1000), u"in 8 Minuten"_s);
    EXPECT_EQ(issue_history::HistoryBloc::ageText(now.addSecs(-86400), now), u"vor 1 Tag"_s);
    EXPECT_EQ(issue_history::HistoryBloc::ageText(now.addSecs(-3 * 86400), now), u"vor 3 Tagen"_s);
}

class CommentDownloadTest : public ExtensionsTest
{
protected:
    void SetUp() override
    {
        ExtensionsTest::SetUp();
        FileOpener::setOpenerForTests([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        FileOpener::setOpenerForTests({});
        ExtensionsTest::TearDown();
    }
    QStringList opened;
};

TEST_F(CommentDownloadTest, attachmentsGoToAFolderPerIdWithSafeNamesAndOpenFromThereAgain)
{
    useSite(true);
    fake::Route hostile = fake::Route::json(u"GET"_s, u"/rest/api/2/attachment/content/10001"_s, 200, "report body");
    hostile.headers.insert(u"Content-Disposition"_s, u"attachment; filename=\"../../.bashrc\""_s);
    routes.push_back(hostile);
    fake::Route unnamed = fake::Route::json(u"GET"_s, u"/rest/api/2/attachment/content/10002"_s, 200, "second");
    routes.push_back(unnamed);
    jira->setRoutes(routes);

    CommentListDesignController view;
    view.handleLinkTap(u"/rest/api/2/attachment/content/10001"_s, u"report"_s);
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    EXPECT_FALSE(view.downloading());
    const QFileInfo first(opened.first());
    EXPECT_EQ(first.fileName(), u"bashrc");
    EXPECT_EQ(first.dir().dirName(), u"id-10001");
    EXPECT_EQ(first.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Without Content-Disposition the name is the link's last part; the two never share a file.
    view.handleLinkTap(u"/rest/api/2/attachment/content/10002"_s, u"second"_s);
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(QFileInfo(opened[1]).fileName(), u"10002");
    EXPECT_NE(QFileInfo(opened[1]).dir(), first.dir());

    // A second tap opens the cached file without asking the site.
    const auto asked = requests().size();
    view.handleLinkTap(u"/rest/api/2/attachment/content/10001"_s, u"report"_s);
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 3; }));
    EXPECT_EQ(opened[2], opened[0]);
    EXPECT_EQ(requests().size(), asked);
}

TEST_F(CommentDownloadTest, aFailedDownloadClearsTheIndicatorAndOpensNothing)
{
    useSite(false);
    answer(u"GET"_s, u"/secure/attachment/9/gone.txt"_s, 404, "{}");
    CommentListDesignController view;
    view.handleLinkTap(u"/secure/attachment/9/gone.txt"_s, u"gone"_s);
    ASSERT_TRUE(waitUntil([&] { return !requests().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return !view.downloading(); }));
    spin(100);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CommentDownloadTest, aDownloadShowsWhatArrivedAndCanBeStopped)
{
    useSite(false);
    fake::Route slow = fake::Route::json(u"GET"_s, u"/secure/attachment/12/capture.bin"_s, 200,
                                         QByteArray(4 * 1024 * 1024, 'c'));
    slow.headers = {{u"Content-Type"_s, u"application/octet-stream"_s}};
    slow.paceMs = 150;
    routes.push_back(slow);
    jira->setRoutes(routes);
    CommentListDesignController view;
    view.handleLinkTap(u"/secure/attachment/12/capture.bin"_s, u"capture"_s);
    ASSERT_TRUE(waitUntil([&] { return view.progressText().endsWith(u" of 4.00 MB"_s); }))
        << view.progressText().toStdString();
    EXPECT_TRUE(view.downloading());
    view.cancelDownload();
    ASSERT_TRUE(waitUntil([&] { return !view.downloading(); }));
    spin(300);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(view.progressText().isEmpty());
}

TEST(CommentListDesign, copyPutsTheBodyAsMarkdownOnTheClipboard)
{
    RecordingClipboard clipboard;
    ClipboardWriter::install(&clipboard);
    CommentListDesignController view;
    view.setRenderedBody(u"<p>Hello <b>team</b></p><ul><li>one</li></ul>"_s);
    view.copyBody();
    ClipboardWriter::install(nullptr);
    EXPECT_TRUE(clipboard.text.contains(u"Hello **team**"_s)) << clipboard.text.toStdString();
    EXPECT_TRUE(clipboard.text.contains(u"one"_s));
}
