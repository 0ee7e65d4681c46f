#pragma once

// Values that differ per deployment of a flavour: support addresses and the
// Jira sites proposed to a customer's users. The defaults here are
// placeholders; a deployment replaces them in this one place.

#include <QStringView>

namespace orvane::deployment {

// The support address of the product's makers (desktop and vlm flavours).
inline constexpr QStringView kMakerSupportEmail = u"support@orvane.example";

// The pellor customer: its support address and its self-hosted Jira site.
inline constexpr QStringView kPellorSupportEmail = u"support@pellor.example";
inline constexpr QStringView kPellorJiraUrl = u"https://jira.pellor.example";

// The brindle customer: its support address and its Jira Cloud site.
inline constexpr QStringView kBrindleSupportEmail = u"support@brindle.example";
inline constexpr QStringView kBrindleJiraUrl = u"https://brindle.example";

// The product documentation the about page links to.
inline constexpr QStringView kDocumentationUrl = u"https://docs.orvane.example";

// Atlassian's public cloud hosts: the Assets REST API (reached under
// "/jsm/assets/workspace/") and the media store that takes Assets attachments.
inline constexpr QStringView kAssetsCloudApiOrigin = u"https://api.atlassian.com";
inline constexpr QStringView kMediaApiOrigin = u"https://api.media.atlassian.com";

// The vendor's public help site: the Assets getting-started guide the
// not-configured view of the Assets browser links to.
inline constexpr QStringView kAssetsGuideOrigin = u"https://support.atlassian.com";

} // namespace orvane::deployment
