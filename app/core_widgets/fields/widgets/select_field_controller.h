#pragma once

// What the form row of a single-choice field does: when it shows its clear
// button and action label, opening the search sheet, turning the picked item
// into the model's display value and server value, clearing the fields that
// depend on it, and posting the change to the form. Everything it changes
// lives in the shared model; the row itself keeps nothing.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/core_widgets/seach_bottom_sheet/sources/search_source.h"
#include "app/network/responses/jira_tempo_user_data_response.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::fields {

// The pick handler, kept apart from the row: a sheet may hand its choice over
// after the form has rebuilt (and replaced) the row that opened it.
struct SelectFieldPick {
    std::shared_ptr<SelectFieldModel> model;
    int index = 0;
    QPointer<FieldFormScope> scope;
    std::function<void(const responses::jira_tempo_user_data_response::JiraTempoUser &)> onTempoUserPicked;
    QPointer<FieldModelHandle> handle;

    void onItemTapped(const FieldItem &item) const;
    // Clears the fields whose first reference is this one (Assets default
    // objects on the create and edit forms); with `relayout` every
    // multi-choice dependant also lays the form out again.
    void clearDependents(bool relayout) const;
    void post() const;
};

class SelectFieldController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY modelChanged)
    Q_PROPERTY(orvane::fields::FieldFormScope *scope READ scope WRITE setScope NOTIFY modelChanged)
    Q_PROPERTY(bool showClear READ showClear NOTIFY stateChanged)
    Q_PROPERTY(bool isNeedActionLabel READ isNeedActionLabel NOTIFY stateChanged)
    Q_PROPERTY(QString actionLabelText READ actionLabelText NOTIFY stateChanged)
    // The model waits for its candidates (or the Elements Connect display lookup runs).
    Q_PROPERTY(bool apiCallOnInit READ apiCallOnInit NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)

public:
    explicit SelectFieldController(QObject *parent = nullptr);

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);
    int index() const { return m_index; }
    void setIndex(int index);
    FieldFormScope *scope() const { return m_scope; }
    void setScope(FieldFormScope *scope);
    void setOnTempoUserPicked(std::function<void(const responses::jira_tempo_user_data_response::JiraTempoUser &)> f)
    {
        m_onTempoUserPicked = std::move(f);
    }

    bool showClear() const;
    bool isNeedActionLabel() const { return m_model && m_model->isNeedActionLabel; }
    QString actionLabelText() const { return m_model ? m_model->actionLabelText : QString(); }
    bool apiCallOnInit() const { return m_model && m_model->apiCallOnInit; }
    bool loading() const { return m_loading; }

    // A tap on the row or its chevron.
    Q_INVOKABLE void openAction();
    Q_INVOKABLE void clearAction();
    Q_INVOKABLE void actionLabelTapped();

    SelectFieldPick pick() const;
    // The candidates the sheet offers now.
    FieldItems offeredItems() const;

signals:
    void modelChanged();
    void stateChanged();

private:
    void startWaiting();
    QCoro::Task<> awaitItems(std::shared_ptr<PendingFieldItems> pending);
    QCoro::Task<> elementConnectDisplayLookup(std::shared_ptr<SelectFieldModel> model, SearchFormValues form);
    void redraw();

    QPointer<FieldModelHandle> m_handle;
    std::shared_ptr<SelectFieldModel> m_model;
    int m_index = 0;
    QPointer<FieldFormScope> m_scope;
    std::function<void(const responses::jira_tempo_user_data_response::JiraTempoUser &)> m_onTempoUserPicked;
    bool m_loading = false;
    // The lookup's list once the wait is over (absent while waiting or without one).
    std::optional<FieldItems> m_loadedItems;
    bool m_started = false;
    QMetaObject::Connection m_follow;
};

} // namespace orvane::fields
