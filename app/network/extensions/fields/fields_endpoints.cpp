#include "app/network/extensions/fields/fields_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString toString(FieldsEndpoints) { return endpointName(u"FieldsEndpoints", u"getSorters"); }

QString getStringPresentation(FieldsEndpoints, const QString &baseUrl) { return baseUrl + u"/rest/api/2/field"_s; }

} // namespace orvane::network
