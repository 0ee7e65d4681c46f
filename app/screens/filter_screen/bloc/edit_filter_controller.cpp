#include "app/screens/filter_screen/bloc/edit_filter_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/filters/filters_api_calls.h"
#include "app/network/responses/single_filter_response.h"

#include <QJSEngine>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFilters)

using namespace Qt::Literals::StringLiterals;

namespace orvane::filters {

namespace {

std::shared_ptr<fields::CreateTextFieldModel> textModel(const QString &id, const QString &label)
{
    fields::CreateTextFieldSettings settings;
    settings.labelText = label;
    return std::make_shared<fields::CreateTextFieldModel>(id, settings);
}

fields::FieldModelHandle *handleFor(const std::shared_ptr<fields::CreateTextFieldModel> &model, QObject *parent)
{
    auto *handle = new fields::FieldModelHandle(model, parent);
    QJSEngine::setObjectOwnership(handle, QJSEngine::CppOwnership);
    return handle;
}

} // namespace

EditFilterController::EditFilterController(QObject *parent)
    : QObject(parent), m_name(textModel(u"nameTextInputField"_s, u"Name"_s)),
      m_description(textModel(u"descriptionTextInputField"_s,
                              localization::AppLocalization::current()->text(u"description"_s, u"Description"_s))),
      m_jql(textModel(u"jqlTextInputField"_s, u"JQL"_s))
{
    m_nameHandle = handleFor(m_name, this);
    m_descriptionHandle = handleFor(m_description, this);
    m_jqlHandle = handleFor(m_jql, this);
}

EditFilterController::~EditFilterController() = default;

void EditFilterController::setFilterId(const QString &id)
{
    if (id == m_filterId)
        return;
    m_filterId = id;
    Q_EMIT filterIdChanged();
}

void EditFilterController::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void EditFilterController::loadData()
{
    setLoading(true);
    runDetached(load(++m_generation), u"reading the filter to edit"_s);
}

QCoro::Task<> EditFilterController::load(quint64 generation)
{
    auto self = guard(this);
    const auto response = co_await network::FiltersApiCalls::getFilterData(m_filterId, u"EditFilterScreen"_s);
    if (!self || generation != m_generation)
        co_return;
    if (!response)
        co_return; // no answer: the indicator stays, the user can go back
    responses::single_filter_response::SingleFilter filter;
    try {
        filter = responses::single_filter_response::SingleFilter::fromJson(
            network::mapping::bodyJson(*response).node());
    } catch (const std::exception &e) {
        qCDebug(lcFilters) << "the filter to edit could not be read:" << e.what();
    }
    m_name->textEditingController->setText(filter.name.value_or(QString()));
    m_description->textEditingController->setText(filter.description.value_or(QString()));
    m_jql->textEditingController->setText(filter.jql.value_or(QString()));
    setLoading(false);
}

QVariantMap EditFilterController::takeEdits() const
{
    if (m_loading)
        return {};
    const QString name = m_name->textEditingController->text();
    const QString jql = m_jql->textEditingController->text();
    if (name.isEmpty() || jql.isEmpty())
        return {};
    return {{u"name"_s, name}, {u"description"_s, m_description->textEditingController->text()}, {u"jql"_s, jql}};
}

} // namespace orvane::filters

#include "moc_edit_filter_controller.cpp"
