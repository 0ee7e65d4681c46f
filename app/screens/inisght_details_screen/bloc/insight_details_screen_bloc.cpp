#include "app/screens/inisght_details_screen/bloc/insight_details_screen_bloc.h"

#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/element_connect/element_connect_api_calls.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::insight_details {

using responses::insight_details_response::Attribute;

std::optional<issue_details::IssueFieldsWidget> attributeRow(const Attribute &attribute)
{
    const auto &definition = attribute.objectTypeAttribute;
    if (!definition || (!definition->defaultType && !definition->referenceObjectType))
        return std::nullopt;
    issue_details::InstanceField field;
    if (definition->id)
        field.id = definition->id->kind() == json::Kind::Text ? definition->id->node().toText()
                                                              : QString::fromUtf8(definition->id->serialize());
    field.name = definition->name;
    if (attribute.objectAttributeValues && attribute.objectAttributeValues->displayValue)
        field.value = json::JsonValue::fromText(*attribute.objectAttributeValues->displayValue);
    field.chosen = false;
    field.asc = false;
    // The value kind's name exactly as received; a reference has no type.
    if (definition->defaultType)
        field.schema.type = definition->defaultType->name;
    return issue_details::IssueFieldsWidget::forField(std::move(field));
}

QList<issue_details::IssueFieldsWidget> attributeRows(const InsightDetailsResponse &response)
{
    QList<issue_details::IssueFieldsWidget> rows;
    for (const auto &attribute : response.attributes.value_or(QList<Attribute>{}))
        if (auto row = attributeRow(attribute))
            rows << std::move(*row);
    return rows;
}

InsightDetailsScreenBloc::InsightDetailsScreenBloc(QObject *parent)
    : Bloc(InsightDetailsScreenInitial{}, parent), m_rows(this)
{
    on(&InsightDetailsScreenBloc::onLoadDetails, bloc::Transformer::Restartable);
    publishInitial();
}

QVariantMap InsightDetailsScreenBloc::toMap(const InsightDetailsScreenState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, InsightDetailsScreenInitial>)
                return {{u"kind"_s, u"InsightDetailsScreenInitial"_s}};
            else if constexpr (std::is_same_v<S, InsightDetailsScreenLoading>)
                return {{u"kind"_s, u"InsightDetailsScreenLoading"_s}};
            else if constexpr (std::is_same_v<S, InsightDetailsScreenLoaded>)
                return {{u"kind"_s, u"InsightDetailsScreenLoaded"_s},
                        {u"objectKey"_s, s.response.objectKey.value_or(QString())},
                        {u"name"_s, s.response.name.value_or(QString())}};
            else
                return {{u"kind"_s, u"InsightDetailsScreenError"_s}, {u"message"_s, s.message}, {u"noAccess"_s, s.noAccess}};
        },
        state);
}

QCoro::Task<> InsightDetailsScreenBloc::onLoadDetails(LoadDetailsRequest event, Emit emitter)
{
    QPointer<InsightDetailsScreenBloc> self(this);
    emitter(InsightDetailsScreenLoading{});
    auto call = network::ElementConnectApiCalls::getInsightNew(event.objectKey);
    const auto result = co_await std::move(call);
    if (!self || emitter.isDone())
        co_return;
    if (result.isLeft()) {
        m_rows.reset({});
        const QString failure = result.leftValue().message;
        const bool noAccess = network::isPermissionRefusal(network::failureStatus(QVariant(failure)));
        emitter(InsightDetailsScreenError{network::failureWords(failure), noAccess});
        co_return;
    }
    m_rows.reset(attributeRows(result.rightValue()));
    emitter(InsightDetailsScreenLoaded{result.rightValue()});
}

} // namespace orvane::insight_details

#include "moc_insight_details_screen_bloc.cpp"

template class orvane::bloc::Bloc<orvane::insight_details::InsightDetailsScreenBloc::EventType, orvane::insight_details::InsightDetailsScreenBloc::StateType>;
