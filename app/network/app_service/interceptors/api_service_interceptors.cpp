#include "app/network/app_service/interceptors/api_service_interceptors.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {
// The URL as given, without a password it might carry.
QString shown(const QString &url)
{
    const QUrl u(url);
    return u.password().isEmpty() ? url : u.toString(QUrl::RemovePassword);
}
} // namespace

namespace interceptor_lines {
QString request(const RequestInfo &r) { return u"REQUEST["_s + r.method + u"] => PATH: "_s + shown(r.url); }
QString response(const RequestInfo &r, const ApiResponse &resp)
{
    return u"RESPONSE["_s + QString::number(resp.statusCode) + u"] => PATH: "_s + shown(r.url);
}
QString error(const RequestInfo &r, const ApiFailure &f)
{
    return u"ERROR["_s + (f.response ? QString::number(f.response->statusCode) : u"null"_s) + u"] => PATH: "_s +
           shown(r.url);
}
} // namespace interceptor_lines

void ApiServiceLoggingInterceptor::onRequest(const RequestInfo &r) { qCInfo(lcHttp).noquote() << interceptor_lines::request(r); }
void ApiServiceLoggingInterceptor::onResponse(const RequestInfo &r, const ApiResponse &resp)
{
    qCInfo(lcHttp).noquote() << interceptor_lines::response(r, resp);
}
void ApiServiceLoggingInterceptor::onError(const RequestInfo &r, const ApiFailure &f)
{
    qCInfo(lcHttp).noquote() << interceptor_lines::error(r, f);
}

void ApiServiceNavigationInterceptor::onRequest(const RequestInfo &r) { qCInfo(lcHttp).noquote() << interceptor_lines::request(r); }
void ApiServiceNavigationInterceptor::onResponse(const RequestInfo &r, const ApiResponse &resp)
{
    qCInfo(lcHttp).noquote() << interceptor_lines::response(r, resp);
}
void ApiServiceNavigationInterceptor::onError(const RequestInfo &r, const ApiFailure &f)
{
    qCInfo(lcHttp).noquote() << interceptor_lines::error(r, f);
}

} // namespace orvane::network
