#include "app/update_manager/models/update_info.h"

namespace orvane::updates {

using json::Node;
using json::ObjectWriter;

TypeVersion TypeVersion::fromMap(const Node &node)
{
    return TypeVersion{readVersionMember(node, "minVersion"), readVersionMember(node, "latestVersion")};
}

json::JsonValue TypeVersion::toMap() const
{
    ObjectWriter w;
    w.add("minVersion", minVersion.toString()).add("latestVersion", latestVersion.toString());
    return std::move(w).build();
}

QByteArray TypeVersion::toJson() const { return toMap().serialize(); }

AppVersion AppVersion::fromMap(const Node &node)
{
    AppVersion a;
    a.readPlatforms(node, &TypeVersion::fromMap);
    return a;
}

json::JsonValue AppVersion::toMap() const
{
    return writePlatforms(platformKeys(), [](const TypeVersion &pair) { return pair.toMap(); });
}

QByteArray AppVersion::toJson() const { return toMap().serialize(); }

AddonVersion AddonVersion::fromMap(const Node &node)
{
    return AddonVersion{node.object("jira7", &TypeVersion::fromMap), node.object("jira8", &TypeVersion::fromMap),
                        node.object("jira9", &TypeVersion::fromMap)};
}

json::JsonValue AddonVersion::toMap() const
{
    ObjectWriter w;
    w.add("jira7", jira7.toMap()).add("jira8", jira8.toMap()).add("jira9", jira9.toMap());
    return std::move(w).build();
}

QByteArray AddonVersion::toJson() const { return toMap().serialize(); }

UpdateInfo UpdateInfo::fromMap(const Node &node)
{
    node.expect(json::Kind::Object);
    UpdateInfo info;
    info.appVersion = node.object("appVersion", &AppVersion::fromMap);
    info.releaseNotesByType = node.object("releaseNotesByType", &ReleaseNotesByType::fromMap);
    info.addonVersion = node.object("addonVersion", &AddonVersion::fromMap);
    return info;
}

Either<json::JsonError, UpdateInfo> UpdateInfo::parse(QByteArrayView bytes)
{
    return json::parseWith(bytes, &UpdateInfo::fromMap);
}

} // namespace orvane::updates
