#pragma once

// What fills the home tab: a page value (the QML file, the properties it is
// built with and a key that makes a fresh page when it changes), built from
// the user's stored home-page selection by a table that each area registers
// its pages into.

#include "app/local_data/shared_preference_wrapper.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace orvane::home {

struct HomePage {
    QString kind;           // "issueList", or the kind the page was registered under
    QUrl source;            // the QML file
    QVariantMap properties; // what the file is built with
    QString key;            // a new key builds a fresh page

    bool isEmpty() const { return source.isEmpty(); }
    QVariantMap toMap() const;
    // Absent when the map names no kind or no source.
    static std::optional<HomePage> fromMap(const QVariantMap &map);
    friend bool operator==(const HomePage &, const HomePage &) = default;
};

class HomePageBuilder
{
public:
    using Values = local_data::HomePageSelectionValues;
    // Builds the page of a stored selection; may throw when the stored values
    // do not decode (the restore then falls back to the assigned-to-me list).
    using Builder = std::function<HomePage(const Values &)>;

    // The kind of the issue-list pages this table builds itself.
    static QString issueListKind();
    // The kind a stored "SingleProject" or "SingleFilter" restores to when the
    // project is a Product Discovery project.
    static QString productDiscoveryKind();
    // The kinds the tracker strip opens: the Tempo menu and the empty Tempo
    // "Log Time" form.
    static QString tempoMenuKind();
    static QString logTempoTimeKind();

    // Registers (or replaces) the page of a kind: a stored selection text
    // ("boards", "SingleBoard", "tempoTimesheets", ...) or one of the kinds
    // above.
    static void registerKind(const QString &kind, Builder builder);
    static bool isRegistered(const QString &kind);
    static void unregisterKind(const QString &kind); // tests

    // The page of a kind built from the given values; absent when no area
    // registered it.
    static std::optional<HomePage> build(const QString &kind, const Values &values = {});

    // The page a stored selection restores to: the registered page of its
    // kind, or an issue list for the list kinds and unknown texts. Absent
    // when no area registered the kind or its builder failed (the caller
    // then shows fallback()).
    static std::optional<HomePage> restore(const Values &values);

    static HomePage issueList(const QString &title, const QString &jql, const QString &key,
                              bool skipHomePageSave = false);
    // The assigned-to-me list.
    static HomePage fallback();
    // The selection texts whose pages other areas build.
    static const QStringList &registeredElsewhere();
};

} // namespace orvane::home
