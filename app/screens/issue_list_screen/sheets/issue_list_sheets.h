#pragma once

// The sheets around an issue list: the sort sheet (its own copy of the
// sortable fields, one chosen at a time), the save-filter sheet, the queues
// sheet of a service-desk list and the list menu (copy, share or show the
// JQL as a QR code). The sheets return the choice; the caller posts it.

#include "app/app_util/debouncer.h"
#include "app/network/responses/issues_details_response.h"
#include "app/network/service_desk_responses/queue_response.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane::fields {
class FieldModelHandle;
class CreateTextFieldModel;
} // namespace orvane::fields

namespace orvane::issue_list {

class IssuesBloc;
using SortField = responses::issues_details_response::InstanceField;
using ServiceDeskQueue = models::service_desk::Queue;

// The sort sheet's rows: `fields` is its copy of the list, `filtered` the
// rows shown (the fields whose name holds the search text, any case).
class SortersChoiceModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sort sheet")
public:
    enum Role { NameRole = Qt::UserRole + 1, ChosenRole, AscRole };

    explicit SortersChoiceModel(QList<SortField> fields, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_filtered.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A tap on a shown row: un-chooses a chosen one; otherwise the earlier
    // choice becomes descending and not chosen, and the row chosen ascending.
    Q_INVOKABLE void tapRow(int row);
    // The arrow of the chosen row flips its direction.
    Q_INVOKABLE void flipArrow(int row);
    Q_INVOKABLE void setSearchText(const QString &text);
    // True when a field is chosen (the sheet may close with it).
    Q_INVOKABLE bool canFinish() const { return chosen().has_value(); }

    std::optional<SortField> chosen() const;
    const QList<SortField> &fields() const { return m_fields; }
    const QList<SortField> &filtered() const { return m_filtered; }

private:
    void refilter();

    QList<SortField> m_fields;
    QList<SortField> m_filtered;
    QString m_search;
};

// The queues sheet's rows, in the order given.
class QueueChoiceModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the queues sheet")
public:
    enum Role { TitleRole = Qt::UserRole + 1, CountRole, HasCountRole, SelectedRole };
    explicit QueueChoiceModel(QList<ServiceDeskQueue> queues, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_queues.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    const QList<ServiceDeskQueue> &queues() const { return m_queues; }

private:
    QList<ServiceDeskQueue> m_queues;
};

// The save-filter sheet's one text field ("filterName", required).
class CreateFilterSheetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::fields::FieldModelHandle *field READ field CONSTANT)
public:
    explicit CreateFilterSheetController(QObject *parent = nullptr);
    ~CreateFilterSheetController() override;
    fields::FieldModelHandle *field() const { return m_handle; }
    // The name to save, as typed; an empty one shows the toast and gives "".
    Q_INVOKABLE QString takeName() const;

private:
    std::shared_ptr<fields::CreateTextFieldModel> m_model;
    fields::FieldModelHandle *m_handle = nullptr;
};

class IssueListSheets
{
public:
    // Shows the sort sheet over the fields; when it closes with a field,
    // posts SortIssues with it to the bloc.
    static QCoro::Task<> showSortersBottomSheet(QPointer<IssuesBloc> bloc, QList<SortField> fields);
    // The name the list's JQL is to be saved under; nothing when closed.
    static QCoro::Task<std::optional<QString>> showCreateFilterBottomSheet();
    // The chosen queue; nothing when closed.
    static QCoro::Task<std::optional<ServiceDeskQueue>> showQueuesBottomSheet(QList<ServiceDeskQueue> queues);
    // The list menu at the global position: "copyJql", "shareJql" or
    // "generateQrCode"; nothing when dismissed.
    static QCoro::Task<std::optional<QString>> showIssueListBottomSheet(QPointF globalPosition);
    // Carries the list menu's action out; any other key does nothing.
    static void handleIssueListBottomSheet(const QString &jql, const QString &action, const QString &title);
    // The QR page's title: the title's translation, or the title with every
    // blank a no-break space when the table has none.
    static QString qrTitle(const QString &title);

    static QUrl qrPage();
    static void setQrPageForTests(const QUrl &page);
};

} // namespace orvane::issue_list
