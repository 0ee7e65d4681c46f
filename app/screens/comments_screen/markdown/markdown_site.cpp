/*
 * Describes the current account's site to the Markdown builder: its base address (empty without an
 * account), whether it is a cloud site, and two functions that turn image URLs and asset paths
 * into sources.
 */
#include "app/screens/comments_screen/markdown/markdown_builder.h"

#include "app/app_util/site_image_provider.h"
#include "app/core_widgets/main/page_elements.h"
#include "app/network/app_service/active_account.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::markdown {

MarkdownSite MarkdownSite::forAccount(QString baseUrl, bool isCloud)
{
    MarkdownSite site;
    site.baseUrl = std::move(baseUrl);
    site.isCloud = isCloud;
    site.siteImage = [](const QUrl &url) -> QString {
        SiteImageRequest request;
        request.url = url;
        request.cover = true;
        return u"image://site/"_s + SiteImageProvider::encodeId(request);
    };
    site.asset = [](const QString &path) { return widgets::PageElements::assetUrl(path); };
    return site;
}

MarkdownSite MarkdownSite::current()
{
    const auto account = network::CurrentAccount::get();
    return account ? forAccount(account->baseUrl, account->isCloud) : forAccount(QString(), false);
}

} // namespace orvane::markdown
