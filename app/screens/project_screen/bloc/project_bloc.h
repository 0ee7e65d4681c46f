#pragma once

// The project list (app-wide): the site's projects and project types, searched
// by name or key one second after the text is given; and the account's five
// most recently opened projects from the local store, followed live.

#include "app/core/bloc/bloc.h"
#include "app/local_data/local_database/tables/recent_projects_table.h"
#include "app/local_data/local_database/watch_stream.h"
#include "app/network/responses/all_projects_response.h"
#include "app/network/responses/project_type_response.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <variant>

namespace orvane::projects {

using AllProjects = responses::all_projects_response::AllProjects;
using AllTypes = responses::project_type_response::AllTypes;

struct RequestProject {};
struct SearchProjectList {
    QString text;
};
using ProjectEvent = std::variant<RequestProject, SearchProjectList>;

// Every state is delivered, also one that looks like the one before.
struct ProjectsLoading {
    friend bool operator==(const ProjectsLoading &, const ProjectsLoading &) { return false; }
};
struct ProjectsLoaded {
    QList<AllProjects> projects;
    QList<AllTypes> types;
    friend bool operator==(const ProjectsLoaded &, const ProjectsLoaded &) { return false; }
};
struct ProjectsError {
    QString message; // why the list could not be loaded, in words
    friend bool operator==(const ProjectsError &, const ProjectsError &) { return false; }
};
using ProjectState = std::variant<ProjectsLoading, ProjectsLoaded, ProjectsError>;

// The Base64 text of a project type's icon decoded to its SVG markup (empty when none).
QString decodeImageToSvg(const std::optional<QString> &base64);

// One project row of the page (a site project or a recent one).
struct ProjectRow {
    QString typeMark; // SVG markup
    QString key;
    QString avatarUrl;
    QString name;
    QString leadName;
    qint64 id = 0;
    QString typeKey;
    QString self;
    friend bool operator==(const ProjectRow &, const ProjectRow &) = default;
};

// The rows of site projects, with the type marks of the table.
QList<ProjectRow> projectRows(const QList<AllProjects> &projects, const QHash<QString, QString> &typeIcons);
// The projects whose name or key holds the text (any case), in list order.
QList<AllProjects> searchProjects(const QList<AllProjects> &projects, const QString &text);

class ProjectRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ProjectBloc")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
    enum Role { TypeMarkRole = Qt::UserRole + 1, KeyRole, AvatarUrlRole, NameRole, LeadNameRole, IdRole, TypeKeyRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    void setRows(const QList<ProjectRow> &rows);
    const QList<ProjectRow> &rows() const { return m_rows; }

Q_SIGNALS:
    void countChanged();
    void loadingChanged();

private:
    QList<ProjectRow> m_rows;
    bool m_loading = true;
};

class ProjectBloc : public bloc::Bloc<ProjectEvent, ProjectState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ProjectBloc comes from the bloc registry")
    Q_PROPERTY(orvane::projects::ProjectRowsModel *projects READ projects CONSTANT)
    Q_PROPERTY(orvane::projects::ProjectRowsModel *recentProjects READ recentProjects CONSTANT)
    // The names of the items of the last loaded list that could not be read
    // and were left out (shown in one line under the list).
    Q_PROPERTY(QStringList unreadable READ unreadable NOTIFY unreadableChanged)
public:
    explicit ProjectBloc(QObject *parent = nullptr);
    ~ProjectBloc() override;

    ProjectRowsModel *projects() const { return m_projects; }
    ProjectRowsModel *recentProjects() const { return m_recent; }
    QStringList unreadable() const { return m_unreadable; }

    Q_INVOKABLE void requestProject() { add(RequestProject{}); }
    Q_INVOKABLE void searchProjectList(const QString &text) { add(SearchProjectList{text}); }

    // Follows the current account's recent projects (the page calls it when shown).
    Q_INVOKABLE void watchRecentProjects();
    // A tap on a row of the site list (`recent` false) or of the recent section.
    Q_INVOKABLE void openProject(int row, bool recent);

    // The wait before a search answers (tests shorten it).
    void setSearchDelay(std::chrono::milliseconds delay) { m_searchDelay = delay; }

    // The type icon table: a type's icon is added the first time it is seen.
    const QHash<QString, QString> &typeIcons() const { return m_typeIcons; }

Q_SIGNALS:
    void unreadableChanged();

protected:
    QVariantMap toMap(const ProjectState &state) const override;

private:
    using Emit = bloc::Emitter<ProjectState>;
    QCoro::Task<> onRequest(RequestProject event, Emit emitter);
    QCoro::Task<> onSearch(SearchProjectList event, Emit emitter);
    void syncProjects();
    void syncRecent();
    void learnTypes(const QList<AllTypes> &types);

    ProjectRowsModel *m_projects;
    ProjectRowsModel *m_recent;
    QList<AllTypes> m_types;
    QList<AllProjects> m_all;
    QStringList m_unreadable;
    void setUnreadable(const QStringList &names)
    {
        if (names == m_unreadable)
            return;
        m_unreadable = names;
        Q_EMIT unreadableChanged();
    }
    QHash<QString, QString> m_typeIcons;
    std::unique_ptr<local_data::WatchStream<local_data::RecentProjects>> m_recentWatch;
    std::optional<qint64> m_watchedUser;
    std::chrono::milliseconds m_searchDelay{1000};
};

} // namespace orvane::projects

extern template class orvane::bloc::Bloc<orvane::projects::ProjectBloc::EventType, orvane::projects::ProjectBloc::StateType>;
