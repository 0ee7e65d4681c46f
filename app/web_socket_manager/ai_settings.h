#pragma once

// Deployment settings of the AI assistant, each a key of the application's
// settings file with a built-in placeholder default:
//   "ai/quorrelHost"          host (and optional port) of the add-on's backend; the
//                             socket is always "wss://" + host + "/getGptResponse"
//   "ai/marketplaceListing"   the add-on's marketplace listing (hosting cloud, overview tab)
//   "ai/needHelpUrl"          the assistant's help page
//   "ai/howToFixUrl"          the help page for an add-on that is not installed (404)
//   "ai/apiKeyHelpUrl"        the help page on setting up the add-on's API key

#include <QString>
#include <QUrl>

namespace orvane::ai {

class AiSettings
{
public:
    static inline const QString kHostKey = QStringLiteral("ai/quorrelHost");
    static inline const QString kMarketplaceListingKey = QStringLiteral("ai/marketplaceListing");
    static inline const QString kNeedHelpUrlKey = QStringLiteral("ai/needHelpUrl");
    static inline const QString kHowToFixUrlKey = QStringLiteral("ai/howToFixUrl");
    static inline const QString kApiKeyHelpUrlKey = QStringLiteral("ai/apiKeyHelpUrl");

    static QString host();
    // "wss://" + host + "/getGptResponse".
    static QString endpoint();
    static QString marketplaceListingUrl();
    static QString needHelpUrl();
    static QString howToFixUrl();
    static QString apiKeyHelpUrl();
};

} // namespace orvane::ai
