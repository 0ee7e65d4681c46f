#include "app/app_util/common_functions.h"

#include "app/core/coro.h"

#include <QCoro/QCoroSignal>

#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

constexpr auto kSheetUrl = "qrc:/Orvane/app_util/settings_sheet/SimpleSettingsBottomsheet.qml";

// Turns the sheet's QML "closed" signal into one a coroutine can await.
class SheetClosed : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
public Q_SLOTS:
    void onClosed() { Q_EMIT closed(); }
Q_SIGNALS:
    void closed();
};

} // namespace

QCoro::Task<> CommonFunctions::showSimpleSettingsBottomsheet(QQuickItem *context)
{
    if (!context || !context->window())
        co_return;
    QQmlEngine *engine = qmlEngine(context);
    if (!engine)
        co_return;
    QQmlComponent component(engine, QUrl(QString::fromLatin1(kSheetUrl)));
    QObject *object = component.beginCreate(engine->rootContext());
    if (!object) {
        qWarning().noquote() << u"the settings sheet cannot be built: "_s + component.errorString();
        co_return;
    }
    // On the window's root item: the sheet spans the whole window.
    object->setProperty("parent", QVariant::fromValue(context->window()->contentItem()));
    component.completeCreate();
    QPointer<QObject> sheet(object);
    auto *closed = new SheetClosed(object);
    QObject::connect(object, SIGNAL(closed()), closed, SLOT(onClosed()));
    QMetaObject::invokeMethod(object, "open");
    co_await qCoro(closed, &SheetClosed::closed);
    if (sheet)
        sheet->deleteLater();
}

} // namespace orvane

#include "settings_sheet.moc"
