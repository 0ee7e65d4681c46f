#include "app/network/data_models/environment_type.h"

#include "app/network/app_service/active_account.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(EnvironmentType type)
{
    return type == EnvironmentType::cloud ? u"EnvironmentType.cloud"_s : u"EnvironmentType.dataCenter"_s;
}

EnvironmentType environmentTypeFor(bool isCloud)
{
    return isCloud ? EnvironmentType::cloud : EnvironmentType::dataCenter;
}

EnvironmentType currentEnvironmentType()
{
    const auto account = CurrentAccount::get();
    return environmentTypeFor(account && account->isCloud);
}

} // namespace orvane::network
