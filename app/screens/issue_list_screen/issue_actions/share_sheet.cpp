/*
 * Keeps one process-wide sheet pointer that install() sets and current() reads on each call,
 * falling back to a function-local mail sheet.
 */
#include "app/screens/issue_list_screen/issue_actions/share_sheet.h"

#include "app/app_util/common_functions.h"
#include "app/core/host_engine.h"
#include "plugins/url_launcher_service.h"

#include <QUrl>
#include <QUrlQuery>

namespace orvane {

namespace {

class MailShareSheet final : public ShareSheet
{
public:
    bool share(const QString &text) override
    {
        plugins::UrlLauncherService *launcher = CommonFunctions::urlLauncher();
        if (!launcher)
            launcher = hostPlugin<plugins::UrlLauncherService>();
        if (!launcher)
            return false;
        QUrl mail(QStringLiteral("mailto:"));
        QUrlQuery query;
        // Encoding the text first keeps its own separators out of the query: "a&b" goes in as
        // "a%26b", so the body does not end at the ampersand.
        query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(text)));
        mail.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
        return launcher->launch(mail);
    }
};

ShareSheet *g_sheet = nullptr;

} // namespace

ShareSheet &ShareSheet::current()
{
    static MailShareSheet mail;
    return g_sheet ? *g_sheet : mail;
}

void ShareSheet::install(ShareSheet *sheet) { g_sheet = sheet; }

} // namespace orvane
