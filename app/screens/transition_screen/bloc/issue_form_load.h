#pragma once

// The field engine's side of one load of the edit or the transition form:
// the engine posts its calls here and they reach the form's bloc while it
// lives. Each load carries its generation, so the bloc drops the built list
// of an earlier load; the bloc's own `buildFields` says what a built list is.

#include "app/app_util/handle_fields_screen/handle_fields_screen.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/network/app_service/failure_words.h"

#include <QCoro/QCoroTask>

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

#include <exception>
#include <memory>
#include <optional>

namespace orvane::issue_forms {

template <class FormBloc>
class FormLoad : public QObject, public fields::FieldForm, public app_util::FieldRulesSink
{
public:
    FormLoad(FormBloc *bloc, quint64 generation, ScreensEnum screen) : m_bloc(bloc), m_generation(generation)
    {
        m_scope.setForm(screen, this);
    }
    fields::FieldFormScope *scope() { return &m_scope; }
    std::unique_ptr<app_util::HandleFieldsScreen> engine;

    void updateField(int position, fields::FieldModelPtr model) override
    {
        if (m_bloc)
            m_bloc->updateField(position, std::move(model));
    }
    fields::FieldModelList fieldList() const override { return m_bloc ? m_bloc->fieldList() : fields::FieldModelList{}; }
    std::optional<QString> projectId() const override { return m_bloc ? m_bloc->projectId() : std::nullopt; }
    std::optional<QString> issueTypeId() const override { return m_bloc ? m_bloc->issueTypeId() : std::nullopt; }
    std::optional<QString> issueKey() const override { return m_bloc ? m_bloc->issueKey() : std::nullopt; }
    void relayout() override
    {
        if (m_bloc)
            m_bloc->relayout();
    }

protected:
    QPointer<FormBloc> m_bloc;
    fields::FieldFormScope m_scope;
    quint64 m_generation;
};

// Shows the fields of `load`'s engine; nothing when they show, else why the
// form could not be built, in words (the failure's text is logged in
// `category`).
template <class Load>
QCoro::Task<std::optional<QString>> showFields(std::shared_ptr<Load> load, QMessageLogger::CategoryFunction category)
{
    try {
        co_await load->engine->showScreenFields();
        co_return std::nullopt;
    } catch (const std::exception &ex) {
        qCWarning(category) << "the form could not be built:" << ex.what();
        co_return network::failureWords(QString::fromUtf8(ex.what()));
    }
}

} // namespace orvane::issue_forms
