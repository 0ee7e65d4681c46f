#pragma once

#include "app/config_manager/types/config_types.h"

namespace orvane {

// Configuration of the pellor flavour.
class PELLORConfigType final : public ConfigTypes
{
public:
    static const PELLORConfigType &instance();
    ConfigModel getConfiguration() const override;

private:
    PELLORConfigType() = default;
};

} // namespace orvane
