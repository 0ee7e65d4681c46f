#pragma once

// Where the objects list leads and how it is stored: its home-page kind
// "ObjectsList" (restored by the home shell), the pages it opens (an object's
// page, the object form, the QR scanner, another objects list) and the pages
// its back arrow and its Advanced AQL sheet make the home page.
//
// Schemas and object types travel as their JSON texts; the stored selection
// keeps each as that text encoded once more as a JSON string.

#include "app/screens/home_screen/bloc/home_page.h"

#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::fields {
class FieldModelHandle;
}

namespace orvane::objects_list {

class ObjectsListBloc;

class ObjectsListPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static ObjectsListPages *instance();
    static ObjectsListPages *create(QQmlEngine *, QJSEngine *);

    static QString kind() { return QStringLiteral("ObjectsList"); }
    static QUrl screen();
    static QUrl objectDetailsScreen();
    static QUrl objectCreateScreen();
    static QUrl qrScannerScreen();
    // Registers "ObjectsList" with the home shell (at start-up).
    static void registerPages();

    // The objects list as a home page (not a pushed page).
    static home::HomePage homePage(const QString &schemaJson, const QString &workspaceId,
                                   const QString &objecttypeJson, const QString &aql, bool showBackButton);
    // The stored form of a JSON text and back; a stored text that is not a
    // JSON string is taken as it is.
    static QString encodeStored(const QString &jsonText);
    static QString decodeStored(const QString &stored);

    // Stores the list as the user's home page.
    Q_INVOKABLE void saveAsHomePage(const QString &schemaJson, const QString &workspaceId,
                                    const QString &objecttypeJson, const QString &aql, bool showBackButton) const;
    // The back arrow: a pushed page closes (`page` is the screen); otherwise
    // the object types of the schema, or without a schema the schemas list,
    // become the home page.
    Q_INVOKABLE void back(QObject *page, bool pushedPage, const QString &schemaJson, const QString &workspaceId);
    // A row: the object's page.
    Q_INVOKABLE void openObject(const QString &objectJson, const QString &schemaJson, const QString &workspaceId);
    // A type row of the search section: its objects as a pushed page.
    Q_INVOKABLE void openObjectType(const QString &objecttypeJson, const QString &schemaJson,
                                    const QString &workspaceId);
    // The create action and the empty view's button.
    Q_INVOKABLE void openObjectCreate(const QString &workspaceId, const QString &schemaJson,
                                      const QString &objecttypeJson);
    Q_INVOKABLE void openQrScanner();

    // The Advanced AQL sheet's Search. Opening a new list (the schemas and
    // types lists' sheet) makes the AQL's objects list the home page, also
    // with nothing typed. On an objects list it searches `bloc` by AQL once
    // something was typed. True when the sheet is to close.
    Q_INVOKABLE bool aqlSearch(bool opensNewList, orvane::objects_list::ObjectsListBloc *bloc, const QString &text,
                               bool hasText, const QString &schemaJson, const QString &workspaceId);
    // Its Cancel: on an objects list the list starts again with its own AQL.
    Q_INVOKABLE void aqlCancel(bool opensNewList, orvane::objects_list::ObjectsListBloc *bloc,
                               const QString &workspaceId, const QString &schemaJson, const QString &aql,
                               const QString &objecttypeJson);

    // The AQL field of the sheet (field id "filterNameField"), owned by
    // `owner`: the objects list keeps one for all openings of its sheet.
    Q_INVOKABLE orvane::fields::FieldModelHandle *aqlFieldModel(QObject *owner, const QString &labelText) const;
    // The text typed into it, and whether anything was ever typed.
    Q_INVOKABLE QString aqlText(orvane::fields::FieldModelHandle *model) const;
    Q_INVOKABLE bool aqlTyped(orvane::fields::FieldModelHandle *model) const;

signals:
    // Every page asked for, whether or not this build has it yet: "push",
    // "pushFullScreen" or "home", the page's file and its properties.
    void navigationRequested(const QString &how, const QUrl &page, const QVariantMap &properties);

private:
    explicit ObjectsListPages(QObject *parent = nullptr);
    void push(const QUrl &page, const QVariantMap &properties, const QString &how = QStringLiteral("push"));
    void setHome(const home::HomePage &page);
};

} // namespace orvane::objects_list
