#pragma once

// The two interceptors of the shared client. Each prints one console line per
// request, response and failure, so every line appears twice:
//   REQUEST[GET] => PATH: <url>
//   RESPONSE[200] => PATH: <url>
//   ERROR[404] => PATH: <url>    (ERROR[null] when no response came)
// Only the method, the status and the URL the caller gave are printed: never a
// header or a body.

#include "app/network/app_service/api_service.h"

namespace orvane::network {

class ApiServiceLoggingInterceptor : public ApiInterceptor
{
public:
    explicit ApiServiceLoggingInterceptor(LogLevelTypes level = LogLevelTypes::none) : m_level(level) {}
    LogLevelTypes level() const { return m_level; }

    void onRequest(const RequestInfo &request) override;
    void onResponse(const RequestInfo &request, const ApiResponse &response) override;
    void onError(const RequestInfo &request, const ApiFailure &failure) override;

private:
    LogLevelTypes m_level;
};

class ApiServiceNavigationInterceptor : public ApiInterceptor
{
public:
    void onRequest(const RequestInfo &request) override;
    void onResponse(const RequestInfo &request, const ApiResponse &response) override;
    void onError(const RequestInfo &request, const ApiFailure &failure) override;
};

namespace interceptor_lines {
QString request(const RequestInfo &request);
QString response(const RequestInfo &request, const ApiResponse &response);
QString error(const RequestInfo &request, const ApiFailure &failure);
} // namespace interceptor_lines

} // namespace orvane::network
