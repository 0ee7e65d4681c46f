#include "app/screens/create_screen/customer_request_screen/bloc/customer_request_bloc.h"

#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/service_desk/service_desk_api_calls.h"
#include "app/screens/create_screen/widgets/safe_rich_text.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCustomerRequest, "orvane.customerrequest")

using namespace Qt::Literals::StringLiterals;

namespace orvane::create_screen {

namespace {

bool accountIsCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

} // namespace

CustomerRequestBloc::CustomerRequestBloc(QObject *parent) : Bloc(CustomerRequestInitial{}, parent)
{
    on<LoadCustomerRequestTypes>(&CustomerRequestBloc::onLoad);
    publishInitial();
}

QCoro::Task<> CustomerRequestBloc::onLoad(LoadCustomerRequestTypes event, bloc::Emitter<CustomerRequestState> emitter)
{
    auto self = guard(this);
    m_issueId = event.issueId;
    if (!std::holds_alternative<CustomerRequestInitial>(state()))
        emitter(CustomerRequestInitial{++m_revision}); // the placeholders while it is read again
    std::optional<QList<RequestType>> types;
    QString failure;
    if (accountIsCloud()) {
        auto result = co_await network::RequestTypesApiCalls::getCloudRequestTypesNew();
        if (!self)
            co_return;
        if (result.isLeft())
            failure = result.leftValue().message;
        else
            types = result.rightValue();
    } else {
        auto result = co_await network::RequestTypesApiCalls::getDCRequestTypes(QString::number(event.issueId));
        if (!self)
            co_return;
        if (result.isLeft())
            failure = result.leftValue().message;
        else
            types = result.rightValue().validRequestTypes;
    }
    if (types) {
        emitter(CustomerRequestTypesLoaded{*types, ++m_revision});
        co_return;
    }
    qCInfo(lcCustomerRequest) << "request types not read:" << failure;
    emitter(CustomerRequestLoadFailed{network::failureWords(failure), ++m_revision});
}

QString CustomerRequestBloc::iconUrl(const RequestType &type, bool isCloud, const QString &baseUrl)
{
    std::optional<QString> url;
    if (isCloud) {
        if (type.iconUrlsJson && type.iconUrlsJson->value.node().isObject())
            url = type.iconUrlsJson->value.node().optText("48x48");
    } else if (type.icon) {
        url = baseUrl + u"/servicedesk/customershim/secure/viewavatar?avatarType=SD_REQTYPE&avatarId="_s +
              QString::number(*type.icon) + u"&format=png"_s;
    }
    return url ? CommonFunctions::getImageUrl(url) : QString();
}

const RequestType *CustomerRequestBloc::requestType(int row) const
{
    const auto *loaded = std::get_if<CustomerRequestTypesLoaded>(&state());
    if (!loaded || row < 0 || row >= loaded->requestTypes.size())
        return nullptr;
    return &loaded->requestTypes.at(row);
}

QVariantMap CustomerRequestBloc::requestTypeAt(int row) const
{
    const RequestType *type = requestType(row);
    if (!type)
        return {};
    QVariantMap map;
    if (type->id)
        map.insert(u"id"_s, *type->id);
    if (type->key)
        map.insert(u"key"_s, *type->key);
    map.insert(u"name"_s, type->name.value_or(QString()));
    if (type->descriptionHtml)
        map.insert(u"descriptionHtml"_s, *type->descriptionHtml);
    if (type->icon)
        map.insert(u"icon"_s, *type->icon);
    map.insert(u"iconUrl"_s, iconUrl(*type, accountIsCloud(), network::currentBaseUrl()));
    return map;
}

QVariantMap CustomerRequestBloc::toMap(const CustomerRequestState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, CustomerRequestInitial>) {
                return {{u"kind"_s, u"CustomerRequestInitial"_s}, {u"revision"_s, s.revision}};
            } else if constexpr (std::is_same_v<S, CustomerRequestTypesLoaded>) {
                const bool cloud = accountIsCloud();
                const QString base = network::currentBaseUrl();
                QVariantList rows;
                for (const auto &type : s.requestTypes) {
                    rows.append(QVariantMap{
                        {u"name"_s, type.name.value_or(QString())},
                        {u"hasDescription"_s, type.descriptionHtml.has_value()},
                        {u"description"_s, type.descriptionHtml ? safeRichText(*type.descriptionHtml) : QString()},
                        {u"iconUrl"_s, iconUrl(type, cloud, base)}});
                }
                return {{u"kind"_s, u"CustomerRequestTypesLoaded"_s}, {u"rows"_s, rows}, {u"revision"_s, s.revision}};
            } else {
                return {{u"kind"_s, u"CustomerRequestLoadFailed"_s}, {u"message"_s, s.message},
                        {u"revision"_s, s.revision}};
            }
        },
        state);
}

} // namespace orvane::create_screen

#include "moc_customer_request_bloc.cpp"

template class orvane::bloc::Bloc<orvane::create_screen::CustomerRequestBloc::EventType, orvane::create_screen::CustomerRequestBloc::StateType>;
