#pragma once

#include "app/config_manager/types/config_types.h"

namespace orvane {

// Configuration of the desktop flavour, the one this build runs.
class DesktopConfigType final : public ConfigTypes
{
public:
    static const DesktopConfigType &instance();
    ConfigModel getConfiguration() const override;

private:
    DesktopConfigType() = default;
};

} // namespace orvane
