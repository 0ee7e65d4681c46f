/*
 * Tests the appcast parser on feeds built in memory, and the updater plugin against feeds served
 * over local HTTP. The builders make the XML, FeedHost serves it from a folder, and a listener and
 * a launcher record what the plugin reports and opens. Fetched results arrive later, so the tests
 * wait for the number of recorded results to grow before they read the newest one. The plugin
 * tests need python3 on the path.
 */
#include "plugins/auto_updater_plugin.h"

#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace auto_updater_test {

using namespace orvane;
using namespace orvane::plugins;
using namespace std::chrono_literals;

namespace {

// items is inserted as it stands, so it has to be well-formed XML. The channel link is the page
// expected for entries that have no link of their own.
QByteArray appcast(const QByteArray &items, const QByteArray &channelLink = "https://example.com/orvane")
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><title>Orvane</title><link>)" +
           channelLink + "</link>" + items + "</channel></rss>";
}

// A null argument leaves its element or attribute out, so autoUpdaterItem("1.5.0") makes an entry
// that names no system and has neither a page nor a short version. The version is an attribute of
// the enclosure, while the short version is an element of the item.
QByteArray autoUpdaterItem(const char *version, const char *os = nullptr, const char *link = nullptr,
                const char *shortVersion = nullptr)
{
    QByteArray out = "<item><title>Version</title>";
    if (link)
        out += QByteArray("<link>") + link + "</link>";
    if (shortVersion)
        out += QByteArray("<sparkle:shortVersionString>") + shortVersion + "</sparkle:shortVersionString>";
    // The enclosure tag is left open here so that the system attribute can still be added; the
    // return line closes it.
    out += QByteArray(R"(<enclosure url="https://example.com/orvane.exe" length="1" type="application/octet-stream")") +
           R"( sparkle:version=")" + version + "\"";
    if (os)
        out += QByteArray(R"( sparkle:os=")") + os + "\"";
    return out + " sparkle:dsaSignature=\"MC0C\"/></item>";
}

// Records addresses instead of opening them. canLaunch keeps the application's own rule for which
// addresses may be opened, while launch takes whatever it is given and reports success.
struct AutoUpdaterRecordingLauncher : UrlLauncherService {
    QList<QUrl> opened;
    bool canLaunch(const QUrl &url) const override { return isLaunchableUrl(url); }
    bool launch(const QUrl &url, LaunchMode) override
    {
        opened << url;
        return true;
    }
};

// Results are kept in order of arrival, so seen[0] belongs to the first finished check, and the
// size tells how many have finished.
struct Results : AutoUpdaterListener {
    QList<UpdateCheckResult> seen;
    void onUpdateCheckFinished(const UpdateCheckResult &r) override { seen << r; }
};

// A static file server on 127.0.0.1 over a folder of this test.
struct FeedHost {
    QString dir = test::testRoot() + QStringLiteral("/feed");
    QProcess process;
    int port = 0;

    FeedHost()
    {
        // The folder has to exist before the server is started on it.
        QDir().mkpath(dir);
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The -u
        // option turns off Python's output buffering; without it the line naming the port could
        // stay in the buffer while the test waits for it.
        process.start(QStringLiteral("python3"), {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                                  QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                                  QStringLiteral("--directory"), dir});
        if (!process.waitForStarted(5000))
            throw std::runtime_error("no python3");
        static const QRegularExpression portText(QStringLiteral("port ([0-9]+)"));
        QByteArray out;
        test::waitUntil(
            [&] {
                // Output is collected across rounds because the start-up line may arrive in
                // pieces. A line containing "port 40123" gives 40123.
                out += process.readAllStandardOutput();
                return portText.match(QString::fromUtf8(out)).hasMatch();
            },
            30s); // generous: a loaded machine starts python slowly
        // Without a match the captured text is empty and toInt gives 0, which a test can check
        // before it uses the host.
        port = portText.match(QString::fromUtf8(out)).captured(1).toInt();
    }
    ~FeedHost()
    {
        // Killing alone does not wait for the end, so waitForFinished follows, before the QProcess
        // member is destroyed.
        process.kill();
        process.waitForFinished();
    }
    void put(const QString &name, const QByteArray &body)
    {
        QFile f(dir + u'/' + name);
        // WriteOnly truncates, so putting a name again replaces its content. The file is closed
        // when f goes out of scope, which makes the whole body available to requests sent after
        // put returns.
        f.open(QIODevice::WriteOnly);
        f.write(body);
    }
    QUrl url(const QString &name) const { return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(name)); }
};

} // namespace

TEST(Appcast, PicksTheNewestEntryForThisPlatform)
{
    struct Case {
        const char *name;
        QByteArray feed;
        std::optional<AppcastItem> newest;
        bool error = false;
    };
    // In the first case 1.10.0+1 beats 1.9.9+8 because version parts compare as numbers, not as
    // text. In the second, 2.0.0 and 3.0.0 are higher but belong to other systems, leaving 1.5.0.
    // Entries without a short version are expected to repeat the full one. An unusable page gives
    // an empty address but keeps the entry, and a feed with nothing for this platform is not an
    // error, unlike one that cannot be read.
    const Case cases[] = {
        {"newest of several, item link as page",
         appcast(autoUpdaterItem("1.4.0+3") + autoUpdaterItem("1.10.0+1", nullptr, "https://example.com/orvane/1.10", "1.10.0") +
                 autoUpdaterItem("1.9.9+8")),
         AppcastItem{"1.10.0+1", "1.10.0", QUrl("https://example.com/orvane/1.10")}},
        {"other systems are skipped, channel link as page",
         appcast(autoUpdaterItem("2.0.0", "macos") + autoUpdaterItem("1.5.0", "linux") + autoUpdaterItem("3.0.0", "windows")),
         AppcastItem{"1.5.0", "1.5.0", QUrl("https://example.com/orvane")}},
        {"a page that is not a web address is not offered",
         appcast(autoUpdaterItem("1.5.0", nullptr, "file:///etc/passwd"), "javascript:alert(1)"),
         AppcastItem{"1.5.0", "1.5.0", QUrl()}},
        {"no entry for this platform", appcast(autoUpdaterItem("2.0.0", "windows")), std::nullopt},
        {"not XML", "<rss><channel>", std::nullopt, true},
        {"not an appcast", "<html><body/></html>", std::nullopt, true},
    };
    for (const auto &c : cases) {
        // The platform is passed in, so the expectations hold on whatever system runs the test.
        const AppcastParseResult r = parseAppcast(c.feed, QStringLiteral("linux"));
        EXPECT_EQ(r.newest, c.newest) << c.name;
        EXPECT_EQ(!r.error.isEmpty(), c.error) << c.name << ": " << r.error.toStdString();
    }
    // A build number ranks above none, 9 ranks below 10, and a missing part counts as zero, so 1.4
    // equals 1.4.0.
    EXPECT_GT(compareVersionTexts(QStringLiteral("1.4.0+12"), QStringLiteral("1.4.0")), 0);
    EXPECT_LT(compareVersionTexts(QStringLiteral("1.9.0"), QStringLiteral("1.10.0")), 0);
    EXPECT_EQ(compareVersionTexts(QStringLiteral("1.4"), QStringLiteral("1.4.0")), 0);
}

TEST(AutoUpdaterPlugin, ReportsAndOffersTheDownloadPageOnlyWhenAsked)
{
    FeedHost host;
    ASSERT_GT(host.port, 0);
    host.put(QStringLiteral("appcast.xml"), appcast(autoUpdaterItem("1.5.0+2", nullptr, "https://example.com/orvane/1.5", "1.5.0")));
    host.put(QStringLiteral("current.xml"), appcast(autoUpdaterItem("1.4.0+7")));

    auto launcher = std::make_shared<AutoUpdaterRecordingLauncher>();
    // The installed version comes from a callback, which lets the test fix it at 1.4.0+7: older
    // than the entry in appcast.xml and equal to the one in current.xml.
    AutoUpdaterPlugin updater(launcher, [] { return QStringLiteral("1.4.0+7"); });
    Results results;
    updater.addListener(&results);

    // Background: reported, nothing opened.
    updater.setFeedUrl(host.url(QStringLiteral("appcast.xml")));
    updater.checkForUpdates(true);
    // ASSERT rather than EXPECT, since the lines below index into seen and must not run when no
    // result came.
    ASSERT_TRUE(test::waitUntil([&] { return results.seen.size() == 1; }, 10s));
    EXPECT_EQ(results.seen[0].outcome, UpdateCheckResult::Outcome::UpdateAvailable);
    // The short version is reported, not the 1.5.0+2 from the enclosure.
    EXPECT_EQ(results.seen[0].version, QStringLiteral("1.5.0"));
    EXPECT_EQ(results.seen[0].downloadPage, QUrl(QStringLiteral("https://example.com/orvane/1.5")));
    EXPECT_TRUE(launcher->opened.isEmpty());

    // Interactive: the download page opens.
    updater.checkForUpdates(false);
    ASSERT_TRUE(test::waitUntil([&] { return results.seen.size() == 2; }, 10s));
    EXPECT_EQ(launcher->opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/orvane/1.5"))});
    EXPECT_EQ(updater.lastResult(), results.seen[1]);

    // Up to date, a missing feed and a refused address open nothing.
    updater.setFeedUrl(host.url(QStringLiteral("current.xml")));
    updater.checkForUpdates(false);
    ASSERT_TRUE(test::waitUntil([&] { return results.seen.size() == 3; }, 10s));
    EXPECT_EQ(results.seen[2].outcome, UpdateCheckResult::Outcome::UpToDate);
    updater.setFeedUrl(host.url(QStringLiteral("missing.xml")));
    updater.checkForUpdates(false);
    ASSERT_TRUE(test::waitUntil([&] { return results.seen.size() == 4; }, 10s));
    EXPECT_EQ(results.seen[3].outcome, UpdateCheckResult::Outcome::Failed);
    EXPECT_EQ(results.seen[3].error, QStringLiteral("the feed answered with status 404"));
    updater.setFeedUrl(QUrl(QStringLiteral("file:///etc/hosts")));
    updater.checkForUpdates(false);
    // No wait here: the refused address needs no request, so its result has to be there when
    // checkForUpdates returns.
    ASSERT_EQ(results.seen.size(), 5);
    EXPECT_EQ(results.seen[4].outcome, UpdateCheckResult::Outcome::Failed);
    // Still the one page opened by the interactive check; the three checks after it added none.
    EXPECT_EQ(launcher->opened.size(), 1);

    updater.setScheduledCheckInterval(3600);
    EXPECT_EQ(updater.scheduledCheckInterval(), 3600);
    // results is declared after updater and so destroyed before it; unregistering first keeps the
    // plugin from holding a pointer to a dead listener.
    updater.removeListener(&results);
}

TEST(AutoUpdaterPlugin, ChecksOnItsSchedule)
{
    FeedHost host;
    host.put(QStringLiteral("appcast.xml"), appcast(autoUpdaterItem("1.4.0")));
    AutoUpdaterPlugin updater(std::make_shared<AutoUpdaterRecordingLauncher>(), [] { return QStringLiteral("1.4.0"); });
    Results results;
    updater.addListener(&results);
    updater.setFeedUrl(host.url(QStringLiteral("appcast.xml")));
    updater.setScheduledCheckInterval(1);
    // No check is started by hand, so two results within five seconds show that the one-second
    // schedule repeats.
    EXPECT_TRUE(test::waitUntil([&] { return results.seen.size() >= 2; }, 5s));
    updater.setScheduledCheckInterval(0);
    const qsizetype seen = results.seen.size();
    // Keeps events running for longer than the one-second interval, so a check already under way
    // can still deliver its result before the count is compared.
    test::spin(1200);
    EXPECT_LE(results.seen.size(), seen + 1); // at most the one already in flight
    updater.removeListener(&results);
}

} // namespace auto_updater_test
