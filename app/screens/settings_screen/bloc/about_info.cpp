#include "app/screens/settings_screen/bloc/about_info.h"

#include "app/config_manager/deployment_values.h"
#include "app/update_manager/models/version.h"
#include "app/update_manager/update_manager.h"

namespace orvane {

QString AboutInfo::versionText() const
{
    const updates::PackageInfo info = updates::packageInfoFromApplication();
    const QString text = info.buildNumber.isEmpty() ? info.version : info.version + u'+' + info.buildNumber;
    const auto version = updates::Version::tryFromString(text);
    return version ? version->toStringWithNoBuildNumber() : info.version;
}

QString AboutInfo::documentationUrl() const { return deployment::kDocumentationUrl.toString(); }

} // namespace orvane

#include "moc_about_info.cpp"
