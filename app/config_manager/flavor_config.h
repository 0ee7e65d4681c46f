#pragma once

#include <QString>

namespace orvane {

// The flavour holder the entry point hands to the start routine, to
// AppBloc::checkApp and to the root view; this build's entry sets "desktop".
struct FlavorConfig {
    QString flavor;

    friend bool operator==(const FlavorConfig &, const FlavorConfig &) = default;
};

} // namespace orvane
