#pragma once

// The issues the Tempo forms offer in their issue picker, and the named
// groups (tabs) they come in. An issue is identified by its key alone, so a
// preselected issue and the same issue found in a group compare equal.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::tempo {

struct TempoLogTimeIssue {
    std::optional<QString> key;
    std::optional<QString> summary;
    std::optional<QString> iconUrl;
    std::optional<QString> id;
    std::optional<bool> isFavorite;

    friend bool operator==(const TempoLogTimeIssue &a, const TempoLogTimeIssue &b) { return a.key == b.key; }

    // {"key", "summary", "iconUrl", "id", "isFavorite"}; absent members are left out.
    QVariantMap toMap() const;
    // Absent for a map without a "key" text (no issue).
    static std::optional<TempoLogTimeIssue> fromMap(const QVariantMap &map);
};

inline size_t qHash(const TempoLogTimeIssue &issue, size_t seed = 0)
{
    return issue.key ? ::qHash(*issue.key, seed) : ::qHash(0, seed);
}

struct TempoLogTimeFilter {
    QList<TempoLogTimeIssue> issues;
    std::optional<QString> filterName;
};

// The name of the group the picker keeps in step with the favourites.
inline QString favoriteGroupName() { return QStringLiteral("FAVORITE"); }

// The picker groups and the favourite keys one load of a Tempo form's bloc
// delivered. The form and its picker share this one object: starring and
// unstarring change the favourite keys and the favourites group in place.
class TempoIssueGroups : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("issue groups come from a Tempo form's bloc")
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QStringList names READ names NOTIFY changed)
    Q_PROPERTY(QStringList favoriteIssueKeys READ favoriteIssueKeys NOTIFY changed)

public:
    TempoIssueGroups(QList<TempoLogTimeFilter> filters, QStringList favoriteKeys, int favoritesGroup,
                     QObject *parent = nullptr);

    int count() const { return int(m_filters.size()); }
    QStringList names() const;
    QStringList favoriteIssueKeys() const { return m_favoriteKeys; }
    const QList<TempoLogTimeFilter> &filters() const { return m_filters; }
    // The index of the favourites group, or -1 when there is none.
    int favoritesGroup() const { return m_favoritesGroup; }

    // The issues of group i as maps (TempoLogTimeIssue::toMap), empty for a
    // group that is not there.
    Q_INVOKABLE QVariantList issuesOf(int index) const;
    Q_INVOKABLE bool isFavorite(const QString &key) const { return m_favoriteKeys.contains(key); }

    // Marks or unmarks the issue: the key joins or leaves the favourite keys
    // and the issue the favourites group's end (or every issue of that key
    // leaves it). Returns the new state: true when it is now a favourite.
    bool toggleFavorite(const TempoLogTimeIssue &issue);

Q_SIGNALS:
    void changed();

private:
    QList<TempoLogTimeFilter> m_filters;
    QStringList m_favoriteKeys;
    int m_favoritesGroup = -1;
    QList<TempoLogTimeIssue> m_looseFavorites; // the favourites list when no group has that name
};

} // namespace orvane::tempo
