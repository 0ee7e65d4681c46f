#pragma once

// The C++ side of IssuePickerWithFilters, the issue field of the Tempo forms
// and of the move-worklog screen: the issue the closed field shows (following
// the owner's choice by key), and the state of the picker sheet: the chosen
// group, the issue search and the Data Center favourite stars.
//
// Variants: "log" and "plan" follow the owner's issue and search through
// Jira's issue picker ("hs" and "cs" sections); "move" starts empty, ignores
// the owner and searches by JQL (first as a key, then as text), handing back
// the picked issue's id. Only the plan variant mirrors its chip ends for
// right-to-left layouts.

#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/tempo_log_time_issue.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::tempo {

class IssuePickerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString variant READ variant WRITE setVariant NOTIFY shownChanged)
    // The owner's issue (a TempoLogTimeIssue map, empty for none).
    Q_PROPERTY(QVariantMap ownerIssue READ ownerIssue WRITE setOwnerIssue NOTIFY shownChanged)
    Q_PROPERTY(QVariantMap shownIssue READ shownIssue NOTIFY shownChanged)
    Q_PROPERTY(bool hasShownIssue READ hasShownIssue NOTIFY shownChanged)
    Q_PROPERTY(orvane::tempo::TempoIssueGroups *groups READ groups WRITE setGroups NOTIFY sheetChanged)
    // Sheet state.
    Q_PROPERTY(QStringList groupNames READ groupNames NOTIFY sheetChanged)
    Q_PROPERTY(int selectedGroup READ selectedGroup NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList groupIssues READ groupIssues NOTIFY sheetChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY sheetChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList historyResults READ historyResults NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList currentResults READ currentResults NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList moveResults READ moveResults NOTIFY sheetChanged)
    Q_PROPERTY(bool showStars READ showStars NOTIFY sheetChanged)
    // What the body shows: "busy", "search", "group" or "empty".
    Q_PROPERTY(QString body READ body NOTIFY sheetChanged)

public:
    explicit IssuePickerController(QObject *parent = nullptr);

    QString variant() const { return m_variant; }
    void setVariant(const QString &variant);
    QVariantMap ownerIssue() const { return m_ownerIssue; }
    void setOwnerIssue(const QVariantMap &issue);
    QVariantMap shownIssue() const { return m_shown; }
    bool hasShownIssue() const { return !m_shown.isEmpty(); }
    TempoIssueGroups *groups() const { return m_groups; }
    void setGroups(TempoIssueGroups *groups);

    QStringList groupNames() const;
    int selectedGroup() const { return m_selectedGroup; }
    QVariantList groupIssues() const;
    QString searchText() const { return m_searchText; }
    bool busy() const { return m_busy; }
    QVariantList historyResults() const { return m_history; }
    QVariantList currentResults() const { return m_current; }
    QVariantList moveResults() const { return m_move; }
    bool showStars() const;
    QString body() const;

    // A fresh sheet: first group, no search.
    Q_INVOKABLE void openSheet();
    Q_INVOKABLE void selectGroup(int index);
    // Every edit of the search text.
    Q_INVOKABLE void search(const QString &text);
    // The × of the search row: empties the text without a search.
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE bool isFavorite(const QString &key) const;
    // The star of a group row (Data Center only).
    Q_INVOKABLE void toggleFavorite(const QVariantMap &issue);
    // A row was picked: the field shows it; `picked` carries what the owner
    // receives (the issue, or its id in the move variant).
    Q_INVOKABLE void pick(const QVariantMap &issue);
    // The clear icon of the closed field.
    Q_INVOKABLE void clear();

    // The width of one chip on a bar of that width.
    Q_INVOKABLE static qreal chipWidth(qreal barWidth, int groups);
    // Which ends of chip i of n are round: "left", "right", "both" or "none".
    Q_INVOKABLE QString roundEnds(int index, int count, bool rightToLeft) const;
    // The address an issue icon is loaded from.
    Q_INVOKABLE static QString iconSource(const QString &iconUrl);

    // The issues of one Jira issue-picker answer (raw body), by section id.
    static QVariantList pickerSection(const QByteArray &body, const QString &sectionId, const QString &baseUrl,
                                      const QStringList &favoriteKeys);

Q_SIGNALS:
    void shownChanged();
    void sheetChanged();
    void picked(const QVariant &value);
    void cleared();

private:
    QCoro::Task<> runPickerSearch(QString text, quint64 generation);
    QCoro::Task<> runMoveSearch(QString text, quint64 generation);
    QCoro::Task<> sendFavorites();

    QString m_variant = QStringLiteral("log");
    QVariantMap m_ownerIssue;
    bool m_ownerSet = false;
    QVariantMap m_shown;
    QPointer<TempoIssueGroups> m_groups;
    int m_selectedGroup = 0;
    QString m_searchText;
    bool m_busy = false;
    quint64 m_generation = 0;
    QVariantList m_history;
    QVariantList m_current;
    QVariantList m_move;
    // Star changes go to the site one after another, in the order they were made, so a quick
    // star-unstar cannot arrive the other way round and leave the site starred.
    QList<QPair<QString, bool>> m_favoriteQueue;
    bool m_favoriteSending = false;
};

} // namespace orvane::tempo
