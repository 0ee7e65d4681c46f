#pragma once

// The workspace-wide quick searches the schemas and object types lists run
// beside their own matches. A failed search gives an empty list.

#include "app/network/extensions/asset/asset_api_calls.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

namespace orvane::object_schemas {

QCoro::Task<QList<asset_management::object_model::AssetObject>> findObjects(QString text, QString workspaceId);
QCoro::Task<QList<asset_management::schema_objecttype_model::SchemaObjecttype>> findObjecttypes(QString text,
                                                                                              QString workspaceId);

// The text of a failure for an error view: an HTTP error reply's body, else
// the failure's own text.
QString failureText(const std::exception &e);

} // namespace orvane::object_schemas
