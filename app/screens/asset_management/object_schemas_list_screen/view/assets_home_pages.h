#pragma once

// The Assets browser's pages as home content: the schemas list ("assets") and
// one schema's object types ("SingleSchema"), registered with the home shell,
// and where their rows and buttons lead: a schema's types, a type's objects,
// the object form, the QR scanner and the Assets guide.
//
// Schemas and object types travel as their JSON texts; the stored selection
// keeps the schema as that text encoded once more as a JSON string.

#include "app/screens/home_screen/bloc/home_page.h"

#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::object_schemas {

class AssetsHomePages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static AssetsHomePages *instance();
    static AssetsHomePages *create(QQmlEngine *, QJSEngine *);

    static QString schemasKind() { return QStringLiteral("assets"); }
    static QString singleSchemaKind() { return QStringLiteral("SingleSchema"); }
    static QUrl schemasScreen();
    static QUrl objecttypesScreen();
    static QUrl objectCreateScreen();
    // The address of the Assets getting-started guide.
    static QString guideUrl();
    // Registers "assets" and "SingleSchema" with the home shell (at start-up).
    static void registerPages();

    static home::HomePage schemasPage();
    static home::HomePage objecttypesPage(const QString &schemaJson, const QString &workspaceId);

    // Stores the schema's types as the user's home page.
    Q_INVOKABLE void saveSingleSchema(const QString &schemaJson, const QString &workspaceId) const;
    // A schema row: its types become the home page.
    Q_INVOKABLE void openSchema(const QString &schemaJson, const QString &workspaceId);
    // The types list's back arrow: the schemas list becomes the home page.
    Q_INVOKABLE void backToSchemas();
    // A type row: its objects become the home page, with a back arrow.
    Q_INVOKABLE void openObjectType(const QString &objecttypeJson, const QString &schemaJson,
                                    const QString &workspaceId);
    // The object form in create mode, preset with the schema and type given ("" for none).
    Q_INVOKABLE void navigateToObjectCreate(const QString &workspaceId, const QString &schemaJson = {},
                                            const QString &objecttypeJson = {});
    Q_INVOKABLE void openQrScanner();
    Q_INVOKABLE void learnMore();

signals:
    // Every page asked for: "push" or "home", the page's file and its properties.
    void navigationRequested(const QString &how, const QUrl &page, const QVariantMap &properties);

private:
    explicit AssetsHomePages(QObject *parent = nullptr);
    void setHome(const home::HomePage &page);
};

} // namespace orvane::object_schemas
