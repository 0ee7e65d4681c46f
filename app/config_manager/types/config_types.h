#pragma once

#include "app/config_manager/config_model.h"

namespace orvane {

// A flavour's configuration provider.
class ConfigTypes
{
public:
    virtual ~ConfigTypes() = default;
    // A new record with the flavour's values.
    virtual ConfigModel getConfiguration() const = 0;
};

} // namespace orvane
