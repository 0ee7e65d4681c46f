#pragma once

// The navigator's view in an offscreen window, for tests of pages, dialogs
// and toasts: find items by objectName, click them, await a task while the
// test acts, and save a picture of the window (to $ORVANE_RENDER_DIR when it
// is set).

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/core_widgets/icons/icon_image_providers.h"
#include "app/core_widgets/screen_util/screen_util.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/theme_manager/app_fonts.h"
#include "app/theme_manager/controls_style.h"
#include "app/theme_manager/theme_manager.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>
#include "tests/support/test_paths.h"

namespace orvane::test {

// A page file under tests/fixtures/qml.
inline QUrl testPage(const QString &name)
{
    return QUrl::fromLocalFile(fixturePath(QStringLiteral("qml/") + name));
}

inline QQuickItem *findVisibleItem(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    // Later children are drawn above earlier ones: look at them first.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem *found = findVisibleItem(*it, name))
            return found;
    }
    return nullptr;
}

// A task started now and finished later, while the test drives the view.
template <class T>
struct Pending {
    std::shared_ptr<detail::DriveState<T>> state = std::make_shared<detail::DriveState<T>>();
    explicit Pending(QCoro::Task<T> task) { detail::drive<T>(std::move(task), state); }
    bool done() const { return state->done; }
    T value() const { return *state->out; }
};

class NavigatorHarness
{
public:
    explicit NavigatorHarness(QSize size = QSize(1280, 720))
    {
        static bool prepared = false;
        if (!prepared) {
            AssetBundle::setRoot((orvane::test::sourceDir() + QStringLiteral("/assets")));
            theme::ThemeManager::instance().configure(FlavorType::desktop);
            theme::AppFonts::load(AssetBundle::root());
            theme::ControlsStyle::apply();
            prepared = true;
        }
        localization::AppLocalization::reload(QLocale(QLocale::English));
        // As the root view's scaler would measure this window.
        screen::ScreenUtil::init(size.width(), size.height(), QSizeF(375, 815), 1.0, 0);
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        icons::registerIconProviders(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        view->setSource(testPage(QStringLiteral("NavigatorHost.qml")));
        if (view->status() != QQuickView::Ready)
            error = view->errors().value(0).toString();
        view->show();
        waitUntil([&] { return view->isExposed(); });
    }
    ~NavigatorHarness()
    {
        view.reset();
        spin(20);
    }

    AppNavigator *navigator() const { return AppNavigator::instance(); }
    QQuickItem *root() const { return view->rootObject(); }
    QQuickItem *item(const QString &name) const { return findVisibleItem(root(), name); }
    bool waitForItem(const QString &name) const { return waitUntil([&] { return item(name) != nullptr; }); }
    bool waitForNoItem(const QString &name) const { return waitUntil([&] { return item(name) == nullptr; }); }

    // Waits until the page stack has no transition running (it takes no input during one).
    bool waitIdle() const
    {
        QQuickItem *stack = root()->property("stack").value<QQuickItem *>();
        return waitUntil([stack] { return !stack->property("busy").toBool(); });
    }

    // Clicks the centre of the item (or the point given in its coordinates).
    void click(QQuickItem *target, std::optional<QPointF> at = std::nullopt) const
    {
        const QPointF local = at ? *at : QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, target->mapToScene(local).toPoint());
    }
    void clickAt(QPoint scenePoint) const { QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, scenePoint); }

    QRectF sceneRect(QQuickItem *target) const
    {
        return target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
    }

    // Saves the window as <name>.png; returns the picture.
    QImage save(const QString &name) const
    {
        const QString dir = qEnvironmentVariableIsSet("ORVANE_RENDER_DIR") ? qEnvironmentVariable("ORVANE_RENDER_DIR")
                                                                           : testRoot() + QStringLiteral("/render");
        QDir().mkpath(dir);
        const QImage image = view->grabWindow();
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        return image;
    }

    std::unique_ptr<QQuickView> view;
    QString error;
};

} // namespace orvane::test
