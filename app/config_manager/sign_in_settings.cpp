/*
 * Resolves the sign-in's domain suffix and page addresses, with a preference taking the place of
 * its built-in default. Preferences are read anew on each call, so a changed one applies from the
 * next call.
 */
#include "app/config_manager/sign_in_settings.h"

#include "app/config_manager/deployment_values.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QString read(const QString &key, const QString &fallback)
{
    const QString value = QSettings().value(key).toString().trimmed();
    // Blank text counts as unset: a preference of three spaces trims to empty and yields the
    // fallback.
    return value.isEmpty() ? fallback : value;
}

QString withoutTrailingSlash(QString url)
{
    // Loops because a configured host may end in several slashes: "host//" becomes "host".
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

} // namespace

QString SignInSettings::cloudDomainSuffix() { return read(kCloudDomainSuffixKey, u".atlassian.net"_s); }

QString SignInSettings::loginStepsUrl()
{
    return read(kLoginStepsUrlKey, deployment::kDocumentationUrl.toString() + u"/sign-in"_s);
}

QString SignInSettings::captchaHelpUrl()
{
    return read(kCaptchaHelpUrlKey, deployment::kDocumentationUrl.toString() + u"/sign-in/captcha"_s);
}

QString SignInSettings::apiTokenPageUrl()
{
    return withoutTrailingSlash(read(kApiTokenPageHostKey, u"https://id.atlassian.com"_s)) +
           u"/manage-profile/security/api-tokens"_s;
}

QString SignInSettings::personalAccessTokenPageUrl(const QString &siteUrl)
{
    return siteUrl + u"/secure/ViewProfile.jspa?selectedTab=com.atlassian.pats.pats-plugin:jira-user-personal-access-tokens"_s;
}

} // namespace orvane
