#pragma once

#include "app/config_manager/types/config_types.h"

namespace orvane {

// Configuration of the brindle flavour.
class BrindleConfigType final : public ConfigTypes
{
public:
    static const BrindleConfigType &instance();
    ConfigModel getConfiguration() const override;

private:
    BrindleConfigType() = default;
};

} // namespace orvane
