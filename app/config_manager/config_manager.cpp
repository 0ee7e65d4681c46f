#include "app/config_manager/config_manager.h"

#include "app/config_manager/types/brindle_config_type.h"
#include "app/config_manager/types/desktop_config_type.h"
#include "app/config_manager/types/pellor_config_type.h"
#include "app/config_manager/types/vlm_config_type.h"

namespace orvane {

ConfigManager &ConfigManager::instance()
{
    static ConfigManager manager;
    return manager;
}

ConfigModel ConfigManager::getConfig() const { return prepareService(m_flavor).getConfiguration(); }

const ConfigTypes &ConfigManager::prepareService(FlavorType flavor)
{
    switch (flavor) {
    case FlavorType::desktop:
        return DesktopConfigType::instance();
    case FlavorType::pellor:
        return PELLORConfigType::instance();
    case FlavorType::brindle:
        return BrindleConfigType::instance();
    case FlavorType::vlm:
    case FlavorType::rdx:
        break;
    }
    return VLMConfigType::instance();
}

} // namespace orvane
