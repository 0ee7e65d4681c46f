#include "app/update_manager/models/release_notes.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::updates {

using json::Node;
using json::ObjectWriter;

SectionType sectionTypeFromText(const QString &text)
{
    if (text == u"bug"_s || text == u"bugFix"_s)
        return SectionType::BugFix;
    if (text == u"announcement"_s)
        return SectionType::Announcement;
    return SectionType::NewFeature;
}

QString sectionTypeText(SectionType type)
{
    switch (type) {
    case SectionType::BugFix:
        return u"bugFix"_s;
    case SectionType::Announcement:
        return u"announcement"_s;
    case SectionType::NewFeature:
        break;
    }
    return u"newFeature"_s;
}

std::optional<quint32> parseSectionColor(const QString &text)
{
    QString hex = text;
    const qsizetype hash = hex.indexOf(u'#');
    if (hash >= 0)
        hex.remove(hash, 1);
    hex.prepend(u"FF"_s);
    bool ok = false;
    const qulonglong value = hex.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    return quint32(value & 0xFFFFFFFFu);
}

Version readVersionMember(const Node &node, std::string_view key)
{
    return node.with(key, [](const Node &member) -> Version {
        if (member.isNull())
            member.failMissing();
        const QString text = member.toText();
        try {
            return Version::fromString(text);
        } catch (const VersionFormatError &e) {
            member.fail(e.message());
        }
    });
}

Action Action::fromMap(const Node &node)
{
    Action a;
    a.url = node.text("url");
    a.text = node.optText("text");
    return a;
}

json::JsonValue Action::toMap() const
{
    ObjectWriter w;
    w.add("url", url).add("text", text);
    return std::move(w).build();
}

QByteArray Action::toJson() const { return toMap().serialize(); }

Notes Notes::fromJson(const Node &node)
{
    Notes n;
    n.title = node.optText("title");
    n.description = node.optText("description");
    n.recordUrl = node.optText("recordUrl");
    n.imageUrl = node.optText("imageUrl");
    n.action = node.optObject("action", &Action::fromMap);
    return n;
}

json::JsonValue Notes::toJson() const
{
    ObjectWriter w;
    w.add("title", title).add("description", description).add("recordUrl", recordUrl).add("imageUrl", imageUrl);
    if (action)
        w.add("action", action->toMap());
    else
        w.addNull("action");
    return std::move(w).build();
}

SectionIcon SectionIcon::fromJson(const Node &node)
{
    SectionIcon icon;
    icon.iconType = node.text("iconType");
    icon.iconUrl = node.optText("iconUrl");
    icon.iconString = node.optText("iconString");
    return icon;
}

Section Section::fromJson(const Node &node)
{
    Section s;
    s.title = node.optText("title");
    s.notes = node.optList("notes", [](const Node &item) {
        item.expect(json::Kind::Object);
        return Notes::fromJson(item);
    });
    if (auto type = node.optText("type"))
        s.type = sectionTypeFromText(*type);
    s.icon = node.optObject("icon", &SectionIcon::fromJson);
    if (auto color = node.optText("bgColor"))
        s.bgColor = parseSectionColor(*color);
    return s;
}

json::JsonValue Section::toJson() const
{
    ObjectWriter w;
    w.add("title", title);
    if (notes)
        w.add("notes", json::writeList(*notes, [](const Notes &n) { return n.toJson(); }));
    if (type)
        w.add("type", sectionTypeText(*type));
    return std::move(w).build();
}

ReleaseNotes ReleaseNotes::fromJson(const Node &node)
{
    ReleaseNotes r;
    r.version = readVersionMember(node, "version");
    r.url = node.optText("url");
    r.sections = node.optList("sections", [](const Node &item) {
        item.expect(json::Kind::Object);
        return Section::fromJson(item);
    });
    return r;
}

json::JsonValue ReleaseNotes::toJson() const
{
    ObjectWriter w;
    w.add("version", version.toString());
    if (sections)
        w.add("sections", json::writeList(*sections, [](const Section &s) { return s.toJson(); }));
    w.add("url", url);
    return std::move(w).build();
}

ReleaseNotesByType ReleaseNotesByType::fromMap(const Node &node)
{
    ReleaseNotesByType r;
    r.readPlatforms(node, &ReleaseNotes::fromJson);
    return r;
}

json::JsonValue ReleaseNotesByType::toMap() const
{
    // The notes name "ios" first.
    std::array<Key, 7> order = platformKeys();
    std::swap(order[0], order[1]);
    return writePlatforms(order, [](const ReleaseNotes &notes) { return notes.toJson(); });
}

QByteArray ReleaseNotesByType::toJson() const { return toMap().serialize(); }

} // namespace orvane::updates
