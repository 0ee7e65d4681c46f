// The AI assistant on the Cloud demo site: the issue page's AI button opens
// the chat pane, whose socket reaches the local stand-in of the add-on's
// backend with the account's connect headers; a suggestion chip streams a
// formatted answer, a plain error message shows the error view, and closing
// the pane ends the connection.

#include "app/main/app_navigator.h"
#include "app/update_manager/update_manager.h"
#include "app/web_socket_manager/ai_settings.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/fake_ai/fake_ai.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

const QUrl kPage(u"qrc:/Orvane/screens/issue_details_screen/view/IssueDetailsScreen.qml"_s);

QString plainText(QQuickItem *textEdit)
{
    QString out;
    QMetaObject::invokeMethod(textEdit, "getText", Q_RETURN_ARG(QString, out), Q_ARG(int, 0),
                              Q_ARG(int, textEdit->property("length").toInt()));
    return out;
}

// A click at the centre of an item the driver cannot name uniquely.
void clickItem(QQuickView *view, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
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

    NavigatorRoute *route =
        AppNavigator::instance()->pushRoute(kPage, {{u"issue"_s, QVariantMap{{u"key"_s, u"EX-1"_s}}}});
    ASSERT_NE(route, nullptr);
    d.waitFor(u"aiChatButton"_s, 15000);
    d.click(u"aiChatButton"_s);
    d.waitFor(u"chatWithAiScreen"_s);
    d.waitFor(u"chatEmptyView"_s);
    ASSERT_TRUE(d.waitUntil([&] { return ai.handshakes().size() == 1; }, 10000));
    const auto headers = ai.handshakes().first();
    EXPECT_EQ(headers.value("jira_url"), site.url().toUtf8());
    EXPECT_EQ(headers.value("jira_auth_x"), site.authorization().remove(u"Basic "_s).toUtf8());
    EXPECT_FALSE(headers.contains("jira_cookie_x"));
    d.saveScreenshot(u"chat_empty"_s);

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
    d.waitUntil([] { return false; }, 500);
    d.saveScreenshot(u"chat_conversation"_s);

    // A plain message from the backend: the error view with its help action.
    ai.setScript({fake::AiStep::text("API key is missing")});
    d.typeText(u"chatInput"_s, u"What next?"_s);
    QQuickItem *send = d.find(u"chatInput"_s)->findChild<QQuickItem *>(u"iconButton"_s);
    ASSERT_NE(send, nullptr);
    clickItem(app.view(), send);
    d.waitFor(u"chatErrorView"_s, 10000);
    EXPECT_EQ(d.find(u"chatBottomArea"_s), nullptr);
    d.waitUntil([] { return false; }, 300);
    d.saveScreenshot(u"chat_error"_s);

    d.click(u"chatCloseButton"_s);
    EXPECT_TRUE(d.waitGone(u"chatWithAiScreen"_s, 5000));
    EXPECT_TRUE(d.waitUntil([&] { return ai.openSockets() == 0; }, 5000));
    EXPECT_NE(d.find(u"issueDetailsScreen"_s), nullptr);
}
