#pragma once

// Deployment settings of the sign-in, each a preference key of the
// application's settings file with a built-in default:
//   "signIn/cloudDomainSuffix"  the domain suffix that marks a Jira Cloud site (".atlassian.net")
//   "signIn/loginStepsUrl"      the help page on the sign-in steps
//   "signIn/captchaHelpUrl"     the help page on solving a site's captcha
//   "signIn/apiTokenPageHost"   the host of the Atlassian account's API-token page

#include <QString>

namespace orvane {

class SignInSettings
{
public:
    static inline const QString kCloudDomainSuffixKey = QStringLiteral("signIn/cloudDomainSuffix");
    static inline const QString kLoginStepsUrlKey = QStringLiteral("signIn/loginStepsUrl");
    static inline const QString kCaptchaHelpUrlKey = QStringLiteral("signIn/captchaHelpUrl");
    static inline const QString kApiTokenPageHostKey = QStringLiteral("signIn/apiTokenPageHost");

    static QString cloudDomainSuffix();
    static QString loginStepsUrl();
    static QString captchaHelpUrl();
    // The API-token page of the user's Atlassian account.
    static QString apiTokenPageUrl();
    // The personal-access-token page of a Data Center site.
    static QString personalAccessTokenPageUrl(const QString &siteUrl);
};

} // namespace orvane
