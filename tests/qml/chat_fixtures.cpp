/*
 * Gives QML tests a chat bloc to drive and one shared launcher that writes URLs down instead of
 * opening them. install hands the launcher to the web link launcher, and makeBloc hands it to
 * CommonFunctions as well. makeBloc also swaps in a test account, so a test that calls it has to
 * end with reset, which undoes the swap and empties the launch list.
 */
#include "tests/qml/chat_fixtures.h"

#include "app/app_util/common_functions.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/app_service/active_account.h"
#include "app/screens/chat_with_ai_screen/bloc/chat_with_ai_bloc.h"
#include "app/web_socket_manager/ai_settings.h"
#include "plugins/url_launcher_service.h"

#include <QFileInfo>
#include <QQmlEngine>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace orvane::test {

namespace {

// The launcher's rule: web addresses with a host, and mail addresses.
bool launchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (((scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty()) ||
                             scheme == u"mailto"_s);
}

class RecordingLauncher : public plugins::UrlLauncherService
{
public:
    QStringList launched;
    bool canLaunch(const QUrl &url) const override { return launchable(url); }
    bool launch(const QUrl &url, plugins::LaunchMode) override
    {
        // A refused URL is not recorded, so the list shows accepted requests only.
        if (!launchable(url))
            return false;
        launched << url.toString();
        return true;
    }
    bool openFolder(const QString &path) override
    {
        // Skips launchable, which would refuse the file scheme. The text has the same form as
        // settingsFolderUrl, so a test can compare the two.
        launched << QUrl::fromLocalFile(path).toString();
        return true;
    }
};

RecordingLauncher &launcher()
{
    static RecordingLauncher l;
    return l;
}

// The account current before the first chat of a test.
std::optional<std::optional<network::ActiveAccount>> g_savedAccount;

} // namespace

ChatFixtures *ChatFixtures::instance()
{
    static ChatFixtures *f = new ChatFixtures;
    return f;
}

void ChatFixtures::install(QQmlEngine *)
{
    qmlRegisterSingletonInstance("OrvaneTest", 1, 0, "ChatFixtures", instance());
    webview::WebLinkLauncher::instance()->setLauncher(&launcher());
}

chat_with_ai::ChatWithAiBloc *ChatFixtures::makeBloc(const QString &issueKey, const QStringList &history)
{
    // Saves only once until reset; a second makeBloc would otherwise save the test account. The
    // outer optional tells "nothing saved" apart from "saved, and no account was current".
    if (!g_savedAccount)
        g_savedAccount = network::CurrentAccount::get();
    network::ActiveAccount account;
    account.baseUrl = u"https://acme.example"_s;
    account.username = u"mia"_s;
    account.isCloud = true;
    network::CurrentAccount::set(account);
    CommonFunctions::setUrlLauncher(&launcher());
    auto *bloc = new chat_with_ai::ChatWithAiBloc(issueKey, nullptr, this);
    QQmlEngine::setObjectOwnership(bloc, QQmlEngine::CppOwnership);
    // Runs after the account is set and before the initial event is added, which has to find the
    // conversation in place. An empty history is stored too, but no initial event follows it.
    local_data::SharedPreferenceWrapper::setMessages({{*chat_with_ai::ChatWithAiBloc::historyKey(issueKey), history}});
    if (!history.isEmpty())
        bloc->add(chat_with_ai::ChatInitialEvent{});
    return bloc;
}

void ChatFixtures::fail(chat_with_ai::ChatWithAiBloc *bloc, const QString &error)
{
    if (bloc)
        bloc->add(chat_with_ai::ChatErrorEvent{error});
}

QStringList ChatFixtures::payloads(chat_with_ai::ChatWithAiBloc *bloc) const
{
    return bloc ? bloc->payloads() : QStringList();
}

// The exchange leaves an empty list behind, so each launch is reported once.
QStringList ChatFixtures::takeLaunched() { return std::exchange(launcher().launched, {}); }

QString ChatFixtures::marketplaceUrl() const { return ai::AiSettings::marketplaceListingUrl(); }
QString ChatFixtures::howToFixUrl() const { return ai::AiSettings::howToFixUrl(); }
QString ChatFixtures::apiKeyHelpUrl() const { return ai::AiSettings::apiKeyHelpUrl(); }
QString ChatFixtures::settingsFolderUrl() const
{
    return QUrl::fromLocalFile(QFileInfo(QSettings().fileName()).absolutePath()).toString();
}
QString ChatFixtures::settingsFile() const { return QFileInfo(QSettings().fileName()).absoluteFilePath(); }
QString ChatFixtures::aiHost() const { return ai::AiSettings::host(); }

void ChatFixtures::reset()
{
    local_data::SharedPreferenceWrapper::setMessages({});
    // Without a makeBloc since the last reset the current account stays untouched. Emptying the
    // saved value lets the next makeBloc save afresh.
    if (g_savedAccount) {
        network::CurrentAccount::set(*g_savedAccount);
        g_savedAccount.reset();
    }
    launcher().launched.clear();
    CommonFunctions::setUrlLauncher(nullptr);
}

} // namespace orvane::test
