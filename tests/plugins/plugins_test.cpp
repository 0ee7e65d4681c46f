#include "plugins/basic_plugins.h"
#include "plugins/window_manager_plugin.h"

#include "engine/view_controller.h"
#include "runner/engine_view_window.h"

#include "tests/support/test_support.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

namespace plugins_test {

using namespace orvane;
using namespace orvane::plugins;

TEST(UrlLauncher, OnlyWebAndMailAddressesAreHandedOn)
{
    QList<QUrl> opened;
    UrlLauncherPlugin launcher(
        [&opened](const QUrl &u) {
            opened << u;
            return true;
        },
        [](const QString &scheme) { return scheme == QLatin1String("mailto"); });
    struct Case {
        const char *url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.atlassian.net/browse/KEY-1", true},
        {"HTTP://example.com", true},
        {"mailto:support@example.com?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://host/share", false},
        {"https://", false},
        {"", false},
    };
    for (const auto &c : cases) {
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_EQ(launcher.canLaunch(url), c.allowed) << c.url;
        EXPECT_EQ(launcher.launch(url, LaunchMode::PlatformDefault), c.allowed) << c.url;
    }
    EXPECT_EQ(opened.size(), 3);
}

TEST(UrlLauncher, AMailAddressCanOnlyBeOpenedWhenTheDesktopHasAMailHandler)
{
    QStringList asked;
    UrlLauncherPlugin launcher([](const QUrl &) { return true; }, [&asked](const QString &scheme) {
        asked << scheme;
        return false;
    });
    EXPECT_FALSE(launcher.canLaunch(QUrl(QStringLiteral("mailto:support@example.com"))));
    EXPECT_TRUE(launcher.canLaunch(QUrl(QStringLiteral("https://example.com"))));
    EXPECT_EQ(asked, QStringList{QStringLiteral("mailto")});
}

TEST(UrlLauncher, AppLinksOnlyOfTheNamedSchemeAndFoldersOnlyAsTheirOwnFileUrl)
{
    QList<QUrl> opened;
    UrlLauncherPlugin launcher([&opened](const QUrl &u) {
        opened << u;
        return true;
    });
    const QUrl link(QStringLiteral("halvery://hlv_url_scheme/login?baseurl=https%3A%2F%2Fa.example&username=ann"));
    EXPECT_TRUE(launcher.launchAppLink(link, QStringLiteral("halvery")));
    EXPECT_FALSE(launcher.launch(link, LaunchMode::PlatformDefault)) << "never through the links-from-content rule";
    EXPECT_FALSE(launcher.launchAppLink(link, QStringLiteral("other")));
    EXPECT_FALSE(launcher.launchAppLink(QUrl(QStringLiteral("file:///etc/passwd")), QStringLiteral("file")));
    EXPECT_FALSE(launcher.launchAppLink(QUrl(QStringLiteral("https://a.example")), QStringLiteral("https")));

    const QString folder = test::testRoot();
    EXPECT_TRUE(launcher.openFolder(folder));
    EXPECT_FALSE(launcher.openFolder(folder + QStringLiteral("/missing")));
    EXPECT_FALSE(launcher.openFolder(QString()));
    EXPECT_EQ(opened, (QList<QUrl>{link, QUrl::fromLocalFile(folder)}));
}

TEST(SqlCipherPlugin, ReportsTheCipherLibrary)
{
    SqlCipherPlugin p;
    EXPECT_FALSE(p.sqliteVersion().isEmpty());
    EXPECT_FALSE(p.cipherVersion().isEmpty());
}

namespace {
struct EventLog : WindowListener {
    QList<WindowEvent> events;
    void onWindowEvent(WindowEvent e) override { events << e; }
};

engine::EngineProject testProject()
{
    auto p = engine::EngineProject::fromDataFolder(QStringLiteral("data"));
    p.aotLibraryPath = orvane::test::testAppModule();
    return p;
}
} // namespace

TEST(WindowManagerPlugin, PreventCloseRaisesTheEventAndKeepsTheWindow)
{
    runner::EngineViewWindow w(testProject());
    ASSERT_TRUE(w.CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {800, 700}));
    auto *wm = w.controller()->engine()->pluginAs<WindowManagerService>();
    ASSERT_NE(wm, nullptr);
    EventLog log;
    wm->addListener(&log);

    wm->setPreventClose(true);
    w.GetHandle()->close();
    EXPECT_NE(w.GetHandle(), nullptr);
    EXPECT_EQ(log.events, QList<WindowEvent>{WindowEvent::Close});

    // Bounds set are bounds reported; the minimum size holds.
    wm->setMinimumSize(QSizeF(400, 600));
    wm->setBounds(QRectF(30, 40, 900, 650));
    EXPECT_TRUE(test::waitUntil([&] { return wm->bounds() == QRectF(30, 40, 900, 650); }));
    EXPECT_EQ(wm->position(), QPointF(30, 40));
    wm->setSize(QSizeF(100, 100));
    EXPECT_TRUE(test::waitUntil([&] { return wm->size() == QSizeF(400, 600); }));

    wm->maximize();
    EXPECT_TRUE(wm->isMaximized());
    wm->unmaximize();
    EXPECT_FALSE(wm->isMaximized());

    wm->removeListener(&log);
    wm->setPreventClose(false);
    wm->close();
    EXPECT_EQ(w.GetHandle(), nullptr);
}

} // namespace plugins_test
