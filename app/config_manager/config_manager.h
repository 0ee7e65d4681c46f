#pragma once

#include "app/config_manager/config_model.h"
#include "app/config_manager/types/config_types.h"
#include "app/enum/flavor_type.h"

namespace orvane {

// The process-wide configuration: holds the running flavour and hands out its
// configuration record. The flavour is vlm until start-up sets it.
class ConfigManager
{
public:
    static ConfigManager &instance();

    FlavorType flavor() const { return m_flavor; }
    void setFlavor(FlavorType flavor) { m_flavor = flavor; }

    // A new record of the current flavour's configuration.
    ConfigModel getConfig() const;

    // The provider of a flavour: desktop, pellor and brindle have their own,
    // vlm, rdx and any other value share the vlm one.
    static const ConfigTypes &prepareService(FlavorType flavor);

private:
    ConfigManager() = default;
    FlavorType m_flavor = FlavorType::vlm;
};

} // namespace orvane
