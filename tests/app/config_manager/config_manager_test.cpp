/*
 * Checks that a flavour text leads to the right flavour, and that setting this flavour makes the
 * shared manager return the right configuration. The expected configurations are written out field
 * by field, so a change to a flavour's values has to be matched here. One test takes a table of
 * texts through parsing, setFlavor and getConfig; the other compares provider addresses to see
 * which flavours share one. Both use the single ConfigManager instance, so the fixture sets it
 * back to vlm after each test.
 */
#include "app/config_manager/config_manager.h"
#include "app/config_manager/deployment_values.h"
#include "app/enum/flavor_type.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Restores the manager's flavour after each test.
class ConfigManagerTest : public ::testing::Test
{
protected:
    // Runs after a failed test too, so the check of the starting flavour holds whichever test ran
    // before it.
    void TearDown() override { ConfigManager::instance().setFlavor(FlavorType::vlm); }
};

ConfigModel expectedDesktop()
{
    ConfigModel m;
    m.appName = u"Orvane"_s;
    m.serverAddonServletPath = u"/plugins/servlet/orn/"_s;
    m.loginType = LoginType::BASIC;
    m.defaultJiraUrl = QString();
    // Taken from the deployment constants rather than spelled out, so a new address there needs no
    // edit here.
    m.supportEmail = deployment::kMakerSupportEmail.toString();
    m.defaultLanguage = u"en"_s;
    m.isTempoEnabled = false;
    m.isAssetsEnabled = false;
    m.canEditSiteUrl = true;
    m.brandKey = u"vlm_desktop"_s;
    return m;
}

// Also the expectation for rdx and for each text that names no flavour.
ConfigModel expectedVlm()
{
    ConfigModel m;
    m.appName = u"Velmora"_s;
    m.serverAddonServletPath = u"/plugins/servlet/velmora/"_s;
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

ConfigModel expectedPellor()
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

ConfigModel expectedBrindle()
{
    ConfigModel m;
    m.appName = u"Brindle Help"_s;
    m.serverAddonServletPath = u"/plugins/servlet/velmora/"_s;
    m.loginType = LoginType::BASIC;
    m.defaultJiraUrl = deployment::kBrindleJiraUrl.toString();
    m.supportEmail = deployment::kBrindleSupportEmail.toString();
    m.defaultLanguage = u"en"_s;
    m.isTempoEnabled = true;
    m.isAssetsEnabled = true;
    // The only expectation with a fixed site URL; Pellor has a default URL too but leaves it
    // editable.
    m.canEditSiteUrl = false;
    m.brandKey = u"brindle"_s;
    return m;
}

} // namespace

TEST_F(ConfigManagerTest, flavourTextSelectsFlavourAndConfiguration)
{
    struct Case {
        QString text;
        FlavorType flavor;
        ConfigModel config;
    } cases[] = {
        {u"desktop"_s, FlavorType::desktop, expectedDesktop()},
        {u"pellor"_s, FlavorType::pellor, expectedPellor()},
        {u"rdx"_s, FlavorType::rdx, expectedVlm()},
        {u"brindle"_s, FlavorType::brindle, expectedBrindle()},
        {u"vlm"_s, FlavorType::vlm, expectedVlm()},
        // Exact comparison: anything else is vlm.
        {u"Desktop"_s, FlavorType::vlm, expectedVlm()},
        {u""_s, FlavorType::vlm, expectedVlm()},
        {u" desktop"_s, FlavorType::vlm, expectedVlm()},
        {u"PELLOR"_s, FlavorType::vlm, expectedVlm()},
        {u"unknown"_s, FlavorType::vlm, expectedVlm()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FlavorType flavor = flavorTypeFromFlavorText(c.text);
        // Checked apart from the configuration because rdx and vlm expect equal ones: "rdx" parsed
        // as vlm would fail here only.
        EXPECT_EQ(flavor, c.flavor);
        // Takes the parsed flavour, not the expected one, so the configuration check covers the
        // whole way from the text.
        ConfigManager::instance().setFlavor(flavor);
        EXPECT_EQ(ConfigManager::instance().getConfig(), c.config);
    }
}

TEST_F(ConfigManagerTest, startsAsVlmAndPicksProvidersByFlavour)
{
    EXPECT_EQ(ConfigManager::instance().flavor(), FlavorType::vlm);
    EXPECT_EQ(ConfigManager::instance().getConfig(), expectedVlm());

    // vlm and rdx share one provider; the others have their own, created once.
    EXPECT_EQ(&ConfigManager::prepareService(FlavorType::vlm), &ConfigManager::prepareService(FlavorType::rdx));
    // A number cast to the enum, here 17, gets the vlm provider as well.
    EXPECT_EQ(&ConfigManager::prepareService(FlavorType::vlm),
              &ConfigManager::prepareService(static_cast<FlavorType>(17)));
    // Addresses are compared, so a second provider with equal contents would fail.
    EXPECT_EQ(&ConfigManager::prepareService(FlavorType::desktop), &ConfigManager::prepareService(FlavorType::desktop));
    EXPECT_NE(&ConfigManager::prepareService(FlavorType::desktop), &ConfigManager::prepareService(FlavorType::vlm));
    EXPECT_NE(&ConfigManager::prepareService(FlavorType::pellor), &ConfigManager::prepareService(FlavorType::brindle));
}
