#pragma once

// The view picker and the project menu of a Product Discovery page: the
// picker's entries (one list per view set: its views and its sections, by
// rank), the picker itself, whose choice changes the view, the menu that
// creates a view of a kind, and the project menu that copies, shares or
// shows as a QR code the project's JQL.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane::jpd_screen {

class JiraProductDiscoveryBloc;

// One picker entry: a view of a view set, or a section (a nested view set).
struct ViewWidgetEntry {
    JiraProductDiscoveryViewEnum viewType = JiraProductDiscoveryViewEnum::table;
    QString name;
    QString emojiHex;
    QList<std::shared_ptr<polaris::Views>> childViews; // a section's views
    QString viewSetType;                               // of the top-level set
    // What choosing the entry yields; for a section, a view holding only the
    // nested set's id and rank.
    std::shared_ptr<polaris::Views> view;
};

// The entries of each view set, views then sections, sorted by rank (an
// absent rank counts as 0).
QList<QList<ViewWidgetEntry>> fillViewWidgets(const JpdBoardState &state);
// The project's JQL: project = "<title>" with the title as a JQL literal.
QString projectJql(const QString &projectTitle);
// The kind of a new-view menu value ("list" is a table).
JiraProductDiscoveryViewEnum newViewKind(const QString &value);

class JpdViewPicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the bloc")
    // True once the entries were built: the screen then shows its buttons.
    Q_PROPERTY(bool filled READ filled NOTIFY changed)
public:
    explicit JpdViewPicker(JiraProductDiscoveryBloc *bloc);

    bool filled() const { return m_filled; }
    const QList<QList<ViewWidgetEntry>> &viewWidgets() const { return m_entries; }

    // Rebuilds the entries from the bloc's view sets.
    void fillViewWidgets();
    // The picker's content: [{type, rows: [{kind, name, emoji, comingSoon,
    // section, sectionId, id, choice, children: [{kind, name, emoji,
    // comingSoon, id, choice}]}]}]; `choice` indexes `choices`, `id` is the
    // view's or the section's id that a view edit names.
    QVariantList pickerSets(QList<std::shared_ptr<polaris::Views>> &choices) const;

    // The view-picker button: shows the picker; its choice becomes ChangeView,
    // an entry of a row's menu ({"edit": action, "id": ...}) EditView.
    Q_INVOKABLE void openPicker();
    // The project menu at a window position.
    Q_INVOKABLE void openProjectMenu(qreal x, qreal y);
    // A new-view menu choice ("list", "board", "matrix", "timeline") for the
    // view set id, or the first set's when empty.
    Q_INVOKABLE void createNewView(const QString &value, const QString &viewSetId);
    // The copy, share and QR code entries of the project menu.
    Q_INVOKABLE void projectMenuAction(const QString &action);

    QCoro::Task<> showPicker();
    QCoro::Task<> showProjectMenu(QPointF position);

Q_SIGNALS:
    void changed();

private:
    QPointer<JiraProductDiscoveryBloc> m_bloc;
    QList<QList<ViewWidgetEntry>> m_entries;
    bool m_filled = false;
};

} // namespace orvane::jpd_screen
