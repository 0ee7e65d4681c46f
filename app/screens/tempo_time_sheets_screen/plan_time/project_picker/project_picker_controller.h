#pragma once

// The C++ side of ProjectPicker, the project field of the Tempo plan form:
// the project the closed field shows (following the owner's choice by key),
// and the sheet's search over the owner's project list. A project travels as
// an issue record: {"key", "summary" (the name), "iconUrl" (the "48x48"
// avatar), "id"}.

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::tempo {

class ProjectPickerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The owner's project (empty for none).
    Q_PROPERTY(QVariantMap ownerProject READ ownerProject WRITE setOwnerProject NOTIFY shownChanged)
    Q_PROPERTY(QVariantMap shownProject READ shownProject NOTIFY shownChanged)
    Q_PROPERTY(bool hasShownProject READ hasShownProject NOTIFY shownChanged)
    // The owner's list, in its order.
    Q_PROPERTY(QVariantList projects READ projects WRITE setProjects NOTIFY sheetChanged)
    // Sheet state.
    Q_PROPERTY(QString searchText READ searchText NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList shownProjects READ shownProjects NOTIFY sheetChanged)

public:
    explicit ProjectPickerController(QObject *parent = nullptr);

    QVariantMap ownerProject() const { return m_owner; }
    void setOwnerProject(const QVariantMap &project);
    QVariantMap shownProject() const { return m_shown; }
    bool hasShownProject() const { return !m_shown.isEmpty(); }
    QVariantList projects() const { return m_projects; }
    void setProjects(const QVariantList &projects);
    QString searchText() const { return m_searchText; }
    QVariantList shownProjects() const { return m_shownProjects; }

    // A fresh sheet: no search, every project.
    Q_INVOKABLE void openSheet();
    // Every edit of the search text: the projects whose name holds the text
    // in any letter case, in the list's order.
    Q_INVOKABLE void search(const QString &text);
    // The × of the search row: empties the text; the rows stay until the next edit.
    Q_INVOKABLE void clearSearch();
    // A row was tapped: the owner hears it first, then the field shows it.
    Q_INVOKABLE void pick(const QVariantMap &project);
    // The clear icon of the closed field.
    Q_INVOKABLE void clear();

    // The address an avatar is loaded from.
    Q_INVOKABLE static QString iconSource(const QString &iconUrl);
    static QVariantList filter(const QVariantList &projects, const QString &text);

Q_SIGNALS:
    void shownChanged();
    void sheetChanged();
    void picked(const QVariantMap &project);
    void cleared();

private:
    QVariantMap m_owner;
    bool m_ownerSet = false;
    QVariantMap m_shown;
    QVariantList m_projects;
    QString m_searchText;
    QVariantList m_shownProjects;
};

} // namespace orvane::tempo
