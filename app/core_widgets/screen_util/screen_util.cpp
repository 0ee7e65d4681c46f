/*
 * Keeps one process-wide window measurement and works out the scale factors from it on request. A
 * layout pass stores a measurement; if it differs from the last one, the notifier's signal makes
 * the QML wrapper rebuild its conversion functions and then announce the change. The wrapper needs
 * its JavaScript engine from construction on, because those functions are created there.
 */
#include "app/core_widgets/screen_util/screen_util.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlEngine>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcScreenUtil, "orvane.screen")

namespace orvane::screen {

namespace {
ScreenUtil::Metrics &metrics()
{
    static ScreenUtil::Metrics m;
    return m;
}
} // namespace

const ScreenUtil::Metrics &ScreenUtil::current() { return metrics(); }

void ScreenUtil::init(double maxWidth, double maxHeight, QSizeF designSize, double pixelRatio,
                      double topPaddingPx, const QString &orientation)
{
    Q_UNUSED(orientation);
    Metrics m;
    m.uiSize = designSize;
    m.screenWidth = maxWidth;
    m.screenHeight = maxHeight;
    m.pixelRatio = pixelRatio;
    m.statusBarHeightPx = topPaddingPx;
    // An equal measurement ends here, so bindings do not re-evaluate. A first pass that matches
    // the defaults (375 by 815, ratio 1, padding 0) is silent too.
    if (m == metrics())
        return;
    // Stored before the signal, because listeners read current() while it is being emitted.
    metrics() = m;
    emit ScreenUtilNotifier::instance()->measured();
}

bool ScreenUtil::layoutPass(double maxWidth, double maxHeight, QSizeF designSize, double pixelRatio,
                            double topPaddingPx, const QString &orientation)
{
    qCDebug(lcScreenUtil).noquote() << u"orientation "_s + orientation;
    if (maxWidth == 0)
        return false;
    init(maxWidth, maxHeight, designSize, pixelRatio, topPaddingPx, orientation);
    return true;
}

// With the default design width of 375, a 750 wide screen gives 2, so setWidth(16) returns 32.
double ScreenUtil::scaleWidth() { return current().screenWidth / current().uiSize.width(); }
double ScreenUtil::scaleHeight() { return current().screenHeight / current().uiSize.height(); }

double ScreenUtil::scaleText()
{
    const double a = scaleWidth();
    const double b = scaleHeight();
    // std::min would return a when only b is NaN, hiding the bad factor.
    if (std::isnan(a) || std::isnan(b))
        return std::nan("");
    return std::min(a, b);
}

double ScreenUtil::statusBarHeight() { return current().statusBarHeightPx / current().pixelRatio; }

ScreenUtilNotifier *ScreenUtilNotifier::instance()
{
    static ScreenUtilNotifier theInstance;
    return &theInstance;
}

ScreenUtilQml::ScreenUtilQml(QJSEngine *engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    // Each call of the factory returns a new function that keeps its own factor.
    m_factory = m_engine->evaluate(u"(function (factor) { return function (value) { return value * factor; }; })"_s);
    rebuild();
    connect(ScreenUtilNotifier::instance(), &ScreenUtilNotifier::measured, this, [this] {
        // Rebuilding comes first, since changed makes bindings read the function properties again.
        rebuild();
        emit changed();
    });
}

ScreenUtilQml *ScreenUtilQml::create(QQmlEngine *, QJSEngine *jsEngine)
{
    return new ScreenUtilQml(jsEngine); // owned by the engine that asked for it
}

void ScreenUtilQml::rebuild()
{
    auto make = [this](double factor) { return m_factory.call({QJSValue(factor)}); };
    const auto &m = ScreenUtil::current();
    m_w = make(ScreenUtil::scaleWidth());
    m_h = make(ScreenUtil::scaleHeight());
    m_r = make(ScreenUtil::scaleText());
    m_sp = m_r;
    m_sw = make(m.screenWidth);
    m_sh = make(m.screenHeight);
    m_dp = make(m.pixelRatio);
}

bool ScreenUtilQml::layoutPass(double maxWidth, double maxHeight, double designWidth, double designHeight,
                               double pixelRatio, double topPaddingPx, const QString &orientation)
{
    return ScreenUtil::layoutPass(maxWidth, maxHeight, QSizeF(designWidth, designHeight), pixelRatio,
                                  topPaddingPx, orientation);
}

} // namespace orvane::screen

#include "moc_screen_util.cpp"
