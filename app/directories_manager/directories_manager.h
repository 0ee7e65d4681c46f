#pragma once

#include "app/directories_manager/directories_model.h"
#include "app/directories_manager/types/directories_types.h"
#include "app/enum/platform_type.h"

namespace orvane {

// Picks the folder providers of the running platform.
class DirectoriesManager
{
public:
    // The one manager, configured for this platform.
    static DirectoriesManager &instance();

    // Sets the platform to windows, the desktop folders.
    void configure() { m_platform = PlatformType::windows; }
    PlatformType platform() const { return m_platform; }

    // A new model with the current platform's providers.
    DirectoriesModel getConfig() const;

    // windows gives the desktop providers, every other platform the mobile ones.
    static const DirectoriesTypes &prepareService(PlatformType platform);

private:
    DirectoriesManager() = default;
    PlatformType m_platform = PlatformType::ios;
};

} // namespace orvane
