// The AI assistant on the Cloud demo site: the issue page's AI button opens
// the chat pane, whose socket reaches the local stand-in of the add-on's
// backend with the account's connect headers; a suggestion chip streams a
// formatted answer, a plain error message shows the error view, and closing
// the pane ends the connection. A backend host that cannot be reached shows
// its own text, and How to fix shows the folder of the settings file that
// holds the host.

#include "app/app_util/common_functions.h"
#include "app/update_manager/update_manager.h"
#include "app/web_socket_manager/ai_settings.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/fake_ai/fake_ai.h"
#include "plugins/url_launcher_service.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTcpServer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextDocument>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {


QString plainText(QQuickItem *textEdit)
{
    // The text the bubble shows, without its formatting.
    auto *document = qvariant_cast<QQuickTextDocument *>(textEdit->property("textDocument"));
    return document && document->textDocument() ? document->textDocument()->toPlainText() : QString();
}

// A click at the centre of an item the driver cannot name uniquely.
void chatWithAiClickItem(QQuickView *view, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

class FolderRecorder final : public plugins::UrlLauncherService
{
public:
    QStringList folders;
    bool canLaunch(const QUrl &) const override { return false; }
    bool launch(const QUrl &, plugins::LaunchMode) override { return false; }
    bool openFolder(const QString &path) override
    {
        folders << path;
        return true;
    }
};

// The issue page's AI button, after the one-time tour around it (shown on a
// first visit) has been tapped away.
void tapTheAiButton(E2eDriver &d)
{
    d.waitFor(u"aiChatButton"_s, 15000);
    if (d.waitUntil([&] { return d.find(u"chatOnboarding"_s) != nullptr; }, 3000)) {
        d.saveScreenshot(u"chat_tour"_s);
        d.click(u"chatOnboardingDismiss"_s);
        EXPECT_TRUE(d.waitGone(u"chatOnboarding"_s, 5000));
    }
    d.click(u"aiChatButton"_s);
}

// A port on this machine that nothing listens on.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

TEST(ChatWithAiE2eTest, theAiButtonOpensTheChatAndTheStandInStreamsAFormattedAnswer)
{
    fake::TestCertificates certificates;
    fake::TrustTestCa trust(certificates);
    fake::FakeAi ai(certificates);
    PictureOrigin pictures;
    DemoSite site{DemoShape::Cloud, pictures};
    AppProfile profile;
    profile.apply();
    profile.setCloudDomainSuffix(site.host());
    {
        QSettings settings;
        settings.setValue(ai::AiSettings::kHostKey, ai.host());
        settings.sync();
    }
    updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    AppHarness app;
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    // A desktop window, wide enough for the details and the chat side by side.
    app.view()->resize(1280, 720);

    openIssueByTaps(d, u"EX-1"_s);
    tapTheAiButton(d);
    d.waitFor(u"chatWithAiScreen"_s);
    d.waitFor(u"chatEmptyView"_s);
    ASSERT_TRUE(d.waitUntil([&] { return ai.handshakes().size() == 1; }, 10000));
    const auto headers = ai.handshakes().first();
    EXPECT_EQ(headers.value("jira_url"), site.url().toUtf8());
    EXPECT_EQ(headers.value("jira_auth_x"), site.authorization().remove(u"Basic "_s).toUtf8());
    EXPECT_FALSE(headers.contains("jira_cookie_x"));
    d.saveScreenshot(u"chat_empty"_s);

    // Beside the chat, the issue's header actions never lie over its tabs:
    // where the narrowed pane has no room for them in the bar, the tabs go
    // under it.
    for (const QSize size : {QSize(1280, 720), QSize(900, 700)}) {
        app.view()->resize(size);
        // The pane is laid out anew: its bars keep their places once it is done.
        d.centreOf(u"issueAppBar"_s);
        d.centreOf(u"issueTabBar"_s);
        auto rect = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        QQuickItem *tabBar = d.find(u"issueTabBar"_s);
        ASSERT_NE(tabBar, nullptr);
        const QRectF tabsAt = rect(tabBar);
        for (const QString &action : {u"editButton"_s, u"aiChatButton"_s, u"refreshButton"_s})
            if (QQuickItem *button = d.find(action)) {
                EXPECT_FALSE(tabsAt.intersects(rect(button))) << action.toStdString() << " at " << size.width();
            }
        QQuickItem *details = d.find(u"issueAppBar"_s);
        ASSERT_NE(details, nullptr);
        EXPECT_LE(tabsAt.right(), rect(details).right()) << size.width();
        d.saveScreenshot(u"chat_beside_details_"_s + QString::number(size.width()));
    }
    app.view()->resize(1280, 720);
    d.centreOf(u"issueTabBar"_s);

    ai.setScript(fake::aiAnswer({u"**Summary:** the printer "_s, u"jams on *page two*; "_s,
                                 u"see [the guide](https://docs.example/printers) and _reset_ it."_s},
                                80));
    d.click(u"chip_summarizeTicket"_s);
    // The answer has ended once its bubble offers regenerate.
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"chatRegenerate"_s) != nullptr; }, 10000));
    QQuickItem *answer = d.waitFor(u"chatBubble_1"_s, 10000);
    QQuickItem *text = answer->findChild<QQuickItem *>(u"chatBubbleText"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(plainText(text), u"Summary: the printer jams on page two; see the guide and reset it."_s);
    ASSERT_EQ(ai.frames().size(), 1);
    const QString input =
        QJsonDocument::fromJson(ai.frames().first().toUtf8()).object().value(u"userInput"_s).toString();
    EXPECT_TRUE(input.startsWith(u"newMessage: Summarize the Jira ticket."_s)) << input.toStdString();
    EXPECT_TRUE(input.contains(u"{summary: "_s)) << input.toStdString();
    d.saveScreenshot(u"chat_conversation"_s);

    // A plain message from the backend: the error view with its help action.
    ai.setScript({fake::AiStep::text("API key is missing")});
    d.typeText(u"chatInput"_s, u"What next?"_s);
    QQuickItem *send = d.find(u"chatInput"_s)->findChild<QQuickItem *>(u"iconButton"_s);
    ASSERT_NE(send, nullptr);
    chatWithAiClickItem(app.view(), send);
    d.waitFor(u"chatErrorView"_s, 10000);
    EXPECT_EQ(d.find(u"chatBottomArea"_s), nullptr);
    d.saveScreenshot(u"chat_error"_s);

    d.click(u"chatCloseButton"_s);
    EXPECT_TRUE(d.waitGone(u"chatWithAiScreen"_s, 5000));
    EXPECT_TRUE(d.waitUntil([&] { return ai.openSockets() == 0; }, 5000));
    EXPECT_NE(d.find(u"issueDetailsScreen"_s), nullptr);
}

TEST(ChatWithAiE2eTest, anUnreachableHostNamesItselfAndHowToFixShowsTheSettingsFolder)
{
    PictureOrigin pictures;
    DemoSite site{DemoShape::Cloud, pictures};
    AppProfile profile;
    profile.apply();
    profile.setCloudDomainSuffix(site.host());
    const QString host = u"127.0.0.1:"_s + QString::number(closedPort());
    QString settingsFile;
    {
        QSettings settings;
        settings.remove(ai::AiSettings::kHostKey);
        settings.sync();
        settingsFile = QFileInfo(settings.fileName()).absoluteFilePath();
    }
    updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    {
        // The deployment names a host where nothing answers.
        QSettings settings;
        settings.setValue(ai::AiSettings::kHostKey, host);
        settings.sync();
    }
    FolderRecorder folders;
    CommonFunctions::setUrlLauncher(&folders);
    struct Restore {
        ~Restore() { CommonFunctions::setUrlLauncher(nullptr); }
    } restore;

    AppHarness app;
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    app.view()->resize(1280, 720);
    openIssueByTaps(d, u"EX-1"_s);
    tapTheAiButton(d);
    QQuickItem *errorView = d.waitFor(u"chatErrorView"_s, 15000);
    QQuickItem *message = errorView->findChild<QQuickItem *>(u"message"_s);
    ASSERT_NE(message, nullptr);
    const QString shown = message->property("text").toString();
    EXPECT_TRUE(shown.startsWith(u"The assistant's server "_s + host + u" cannot be reached ("_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"\"ai/quorrelHost\""_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(settingsFile)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"API key"_s)) << "not the add-on's text";
    d.saveScreenshot(u"chat_host_unreachable"_s);

    QQuickItem *howToFix = errorView->findChild<QQuickItem *>(u"actionText"_s);
    ASSERT_NE(howToFix, nullptr);
    chatWithAiClickItem(app.view(), howToFix);
    ASSERT_TRUE(d.waitUntil([&] { return !folders.folders.isEmpty(); }, 5000)) << "How to fix showed no folder";
    EXPECT_EQ(folders.folders, QStringList{QFileInfo(settingsFile).absolutePath()});
    EXPECT_EQ(QSettings().value(ai::AiSettings::kHostKey).toString(), host) << "the setting stays as it was";
    EXPECT_NE(d.find(u"chatErrorView"_s), nullptr);
}
