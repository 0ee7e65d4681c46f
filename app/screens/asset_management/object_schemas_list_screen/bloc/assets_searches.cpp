/*
 * Runs the two workspace-wide searches as coroutines and words failures for display. Both searches
 * catch standard exceptions and log them, so a caller can await them without a handler of its own,
 * but can't tell a failed search from one without matches.
 */
#include "app/screens/asset_management/object_schemas_list_screen/bloc/assets_searches.h"

#include "app/network/app_service/failure_words.h"

#include <QLoggingCategory>

// Defined once here; the schemas list bloc only declares the category.
Q_LOGGING_CATEGORY(lcAssetsBrowser, "orvane.assets.browser")

namespace orvane::object_schemas {

using network::AssetApiCalls;

QCoro::Task<QList<asset_management::object_model::AssetObject>> findObjects(QString text, QString workspaceId)
{
    try {
        auto reply = co_await AssetApiCalls::rapidSearchObjects(text, workspaceId);
        if (reply)
            co_return *reply;
    } catch (const std::exception &e) {
        qCInfo(lcAssetsBrowser) << "the object search failed:" << e.what();
    }
    // Reached after a failure and also when the call came back without a list.
    co_return QList<asset_management::object_model::AssetObject>{};
}

QCoro::Task<QList<asset_management::schema_objecttype_model::SchemaObjecttype>> findObjecttypes(QString text,
                                                                                              QString workspaceId)
{
    // The same path as in findObjects: only a reply that holds a list leaves from inside the try.
    try {
        auto reply = co_await AssetApiCalls::rapidSearchObjecttypes(text, workspaceId);
        if (reply)
            co_return *reply;
    } catch (const std::exception &e) {
        qCInfo(lcAssetsBrowser) << "the object type search failed:" << e.what();
    }
    co_return QList<asset_management::schema_objecttype_model::SchemaObjecttype>{};
}

// A failure in words (the raw reply goes to the log).
QString failureText(const std::exception &e) { return network::failureWords(QString::fromUtf8(e.what())); }

} // namespace orvane::object_schemas
