#include "app/web_socket_manager/ai_settings.h"

#include "app/config_manager/deployment_values.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace orvane::ai {

namespace {

QString read(const QString &key, const QString &fallback)
{
    const QString value = QSettings().value(key).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

QString docs(const QString &path) { return deployment::kDocumentationUrl.toString() + path; }

} // namespace

QString AiSettings::host() { return read(kHostKey, u"quorrel.orvane.example"_s); }

QString AiSettings::endpoint() { return u"wss://"_s + host() + u"/getGptResponse"_s; }

QString AiSettings::marketplaceListingUrl()
{
    return read(kMarketplaceListingKey, u"https://marketplace.orvane.example/apps/quorrel?hosting=cloud&tab=overview"_s);
}

QString AiSettings::needHelpUrl() { return read(kNeedHelpUrlKey, docs(u"/quorrel"_s)); }

QString AiSettings::howToFixUrl() { return read(kHowToFixUrlKey, docs(u"/quorrel/enable-the-add-on"_s)); }

QString AiSettings::apiKeyHelpUrl() { return read(kApiKeyHelpUrlKey, docs(u"/quorrel/api-key"_s)); }

} // namespace orvane::ai
