#pragma once

#include "app/config_manager/types/config_types.h"

namespace orvane {

// Configuration of the vlm and rdx flavours.
class VLMConfigType final : public ConfigTypes
{
public:
    static const VLMConfigType &instance();
    ConfigModel getConfiguration() const override;

private:
    VLMConfigType() = default;
};

} // namespace orvane
