#include "app/directories_manager/directories_manager.h"

namespace orvane {

DirectoriesManager &DirectoriesManager::instance()
{
    static DirectoriesManager manager;
    manager.configure();
    return manager;
}

DirectoriesModel DirectoriesManager::getConfig() const { return prepareService(m_platform).getConfiguration(); }

const DirectoriesTypes &DirectoriesManager::prepareService(PlatformType platform)
{
    if (platform == PlatformType::windows)
        return WindowsDirectoriesType::instance();
    return MobileDirectoriesType::instance();
}

} // namespace orvane
