/*
 * Converts picker issues to and from plain maps and keeps one form's groups and favourite keys in
 * step. The reading methods build fresh lists from m_filters on each call, while toggleFavorite
 * changes the keys and the favourites together and then emits changed() so that bound views read
 * again.
 */
#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/tempo_log_time_issue.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::tempo {

QVariantMap TempoLogTimeIssue::toMap() const
{
    QVariantMap map;
    if (key)
        map.insert(u"key"_s, *key);
    if (summary)
        map.insert(u"summary"_s, *summary);
    if (iconUrl)
        map.insert(u"iconUrl"_s, *iconUrl);
    if (id)
        map.insert(u"id"_s, *id);
    if (isFavorite)
        map.insert(u"isFavorite"_s, *isFavorite);
    return map;
}

std::optional<TempoLogTimeIssue> TempoLogTimeIssue::fromMap(const QVariantMap &map)
{
    const QVariant key = map.value(u"key"_s);
    // The type is tested, not the content: a number is refused although it could be converted,
    // while an empty string passes as a key.
    if (key.typeId() != QMetaType::QString)
        return std::nullopt;
    TempoLogTimeIssue issue;
    issue.key = key.toString();
    // A missing or null entry stays absent, so toMap leaves it out again instead of writing an
    // empty text.
    const auto text = [&map](const QString &name) -> std::optional<QString> {
        const QVariant v = map.value(name);
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        return v.toString();
    };
    issue.summary = text(u"summary"_s);
    issue.iconUrl = text(u"iconUrl"_s);
    issue.id = text(u"id"_s);
    if (map.contains(u"isFavorite"_s))
        issue.isFavorite = map.value(u"isFavorite"_s).toBool();
    return issue;
}

// The range check reads m_filters, which is declared before m_favoritesGroup and therefore already
// filled when it runs. With 3 groups an index of 2 is kept and 3 becomes -1.
TempoIssueGroups::TempoIssueGroups(QList<TempoLogTimeFilter> filters, QStringList favoriteKeys, int favoritesGroup,
                                   QObject *parent)
    : QObject(parent), m_filters(std::move(filters)), m_favoriteKeys(std::move(favoriteKeys)),
      m_favoritesGroup(favoritesGroup >= 0 && favoritesGroup < m_filters.size() ? favoritesGroup : -1)
{
}

QStringList TempoIssueGroups::names() const
{
    QStringList out;
    for (const auto &group : m_filters)
        out << group.filterName.value_or(QString());
    return out;
}

QVariantList TempoIssueGroups::issuesOf(int index) const
{
    QVariantList out;
    if (index < 0 || index >= m_filters.size())
        return out;
    for (const auto &issue : m_filters.at(index).issues)
        out << issue.toMap();
    return out;
}

bool TempoIssueGroups::toggleFavorite(const TempoLogTimeIssue &issue)
{
    if (!issue.key)
        return false;
    const QString key = *issue.key;
    // Without a favourites group the loose list takes the issue, so the branches below need no
    // case of their own for it.
    QList<TempoLogTimeIssue> &favorites = m_favoritesGroup >= 0 ? m_filters[m_favoritesGroup].issues : m_looseFavorites;
    bool now = false;
    // The key list alone decides the direction; the isFavorite member of the passed issue is not
    // consulted.
    if (m_favoriteKeys.contains(key)) {
        m_favoriteKeys.removeOne(key);
        favorites.removeIf([&key](const TempoLogTimeIssue &i) { return i.key == key; });
    } else {
        favorites.push_back(issue);
        m_favoriteKeys.push_back(key);
        now = true;
    }
    Q_EMIT changed();
    return now;
}

} // namespace orvane::tempo

#include "moc_tempo_log_time_issue.cpp"
