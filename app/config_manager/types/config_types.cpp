/*
 * Holds the fixed settings of the four flavours, one provider class each. A caller takes the
 * shared provider from instance() and asks it for a configuration; the provider keeps no data, so
 * each request fills a new record that the caller may change freely. Support addresses and preset
 * Jira sites come from the deployment values, the rest is written out here.
 */
#include "app/config_manager/deployment_values.h"
#include "app/config_manager/types/brindle_config_type.h"
#include "app/config_manager/types/desktop_config_type.h"
#include "app/config_manager/types/pellor_config_type.h"
#include "app/config_manager/types/vlm_config_type.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

const VLMConfigType &VLMConfigType::instance()
{
    // Built on the first call, and once even if several threads arrive together.
    static const VLMConfigType type;
    return type;
}

ConfigModel VLMConfigType::getConfiguration() const
{
    ConfigModel m;
    m.appName = u"Velmora"_s;
    m.serverAddonServletPath = u"/plugins/servlet/velmora/"_s;
    // The one flavour that sets BOTH; the other three set BASIC.
    m.loginType = LoginType::BOTH;
    m.defaultJiraUrl = QString();
    m.supportEmail = deployment::kMakerSupportEmail.toString();
    m.defaultLanguage = u"en"_s;
    m.isTempoEnabled = true;
    m.isAssetsEnabled = true;
    m.canEditSiteUrl = true;
    m.brandKey = u"vlm"_s;
    return m;
}

const DesktopConfigType &DesktopConfigType::instance()
{
    static const DesktopConfigType type;
    return type;
}

ConfigModel DesktopConfigType::getConfiguration() const
{
    ConfigModel m;
    m.appName = u"Orvane"_s;
    m.serverAddonServletPath = u"/plugins/servlet/orn/"_s;
    m.loginType = LoginType::BASIC;
    // No site is preset, which goes with canEditSiteUrl being true below.
    m.defaultJiraUrl = QString();
    m.supportEmail = deployment::kMakerSupportEmail.toString();
    m.defaultLanguage = u"en"_s;
    m.isTempoEnabled = false;
    m.isAssetsEnabled = false;
    m.canEditSiteUrl = true;
    m.brandKey = u"vlm_desktop"_s;
    return m;
}

const PELLORConfigType &PELLORConfigType::instance()
{
    static const PELLORConfigType type;
    return type;
}

ConfigModel PELLORConfigType::getConfiguration() const
{
    ConfigModel m;
    m.appName = u"Pellorline Mobile"_s;
    m.serverAddonServletPath = u"/plugins/servlet/vlmb/"_s;
    m.loginType = LoginType::BASIC;
    m.defaultJiraUrl = deployment::kPellorJiraUrl.toString();
    m.supportEmail = deployment::kPellorSupportEmail.toString();
    m.defaultLanguage = u"lv"_s;
    m.isTempoEnabled = true;
    m.isAssetsEnabled = true;
    m.canEditSiteUrl = true;
    m.brandKey = u"Pellor"_s;
    return m;
}

const BrindleConfigType &BrindleConfigType::instance()
{
    static const BrindleConfigType type;
    return type;
}

ConfigModel BrindleConfigType::getConfiguration() const
{
    ConfigModel m;
    m.appName = u"Brindle Help"_s;
    // The same path as the vlm flavour, written out separately: a change there does not reach this
    // one.
    m.serverAddonServletPath = u"/plugins/servlet/velmora/"_s;
    m.loginType = LoginType::BASIC;
    m.defaultJiraUrl = deployment::kBrindleJiraUrl.toString();
    m.supportEmail = deployment::kBrindleSupportEmail.toString();
    m.defaultLanguage = u"en"_s;
    m.isTempoEnabled = true;
    m.isAssetsEnabled = true;
    // The only flavour that bars editing the site URL, so the preset Jira site above must be the
    // right one.
    m.canEditSiteUrl = false;
    m.brandKey = u"brindle"_s;
    return m;
}

} // namespace orvane
