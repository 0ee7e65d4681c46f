#pragma once

// The layout scaler: sizes in views are given in units of a design canvas and
// converted with the window's current size. `ScreenUtil` holds the newest
// measurement (every measurement replaces it as a whole); QML reaches it
// through the `ScreenUtil` singleton (`ScreenUtil.w(16)`, `ScreenUtil.sp(14)`),
// whose conversions re-evaluate in bindings when the window is measured again,
// and `ScreenUtilInit` measures on every resize of the root item.

#include <QJSValue>
#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane::screen {

class ScreenUtil
{
public:
    struct Metrics {
        QSizeF uiSize{375, 815};   // the design size
        double screenWidth = 375;  // the root's maximum width
        double screenHeight = 815; // the root's maximum height
        double pixelRatio = 1;     // the window's device pixel ratio
        double statusBarHeightPx = 0; // the window's top padding, physical pixels
        friend bool operator==(const Metrics &, const Metrics &) = default;
    };

    static const Metrics &current();

    // Replaces the current measurement. The orientation is only logged.
    static void init(double maxWidth, double maxHeight, QSizeF designSize, double pixelRatio,
                     double topPaddingPx, const QString &orientation = {});
    // One layout pass of the root: measures unless the maximum width is 0, in
    // which case nothing is shown and the previous measurement stays. Returns
    // whether it measured.
    static bool layoutPass(double maxWidth, double maxHeight, QSizeF designSize, double pixelRatio,
                           double topPaddingPx, const QString &orientation = {});

    static double scaleWidth();
    static double scaleHeight();
    static double scaleText(); // the smaller of the two; NaN when either is NaN
    static double setWidth(double v) { return v * scaleWidth(); }
    static double setHeight(double v) { return v * scaleHeight(); }
    static double radius(double v) { return v * scaleText(); }
    static double setSp(double v) { return v * scaleText(); }
    static double sw(double v) { return v * current().screenWidth; }
    static double sh(double v) { return v * current().screenHeight; }
    static double dp(double v) { return v * current().pixelRatio; }
    static double statusBarHeight(); // logical pixels
};

// Tells every listener that a new measurement replaced the current one.
class ScreenUtilNotifier : public QObject
{
    Q_OBJECT
public:
    static ScreenUtilNotifier *instance();
signals:
    void measured();
};

// The QML face of the scaler, one per engine. Each conversion is a property
// holding a function, so a binding like `width: ScreenUtil.w(16)` depends on
// the measurement and follows a resize.
class ScreenUtilQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ScreenUtil)
    QML_SINGLETON
    Q_PROPERTY(double scaleWidth READ scaleWidth NOTIFY changed)
    Q_PROPERTY(double scaleHeight READ scaleHeight NOTIFY changed)
    Q_PROPERTY(double scaleText READ scaleText NOTIFY changed)
    Q_PROPERTY(double screenWidth READ screenWidth NOTIFY changed)
    Q_PROPERTY(double screenHeight READ screenHeight NOTIFY changed)
    Q_PROPERTY(double pixelRatio READ pixelRatio NOTIFY changed)
    Q_PROPERTY(double statusBarHeight READ statusBarHeight NOTIFY changed)
    Q_PROPERTY(QJSValue w READ w NOTIFY changed)
    Q_PROPERTY(QJSValue h READ h NOTIFY changed)
    Q_PROPERTY(QJSValue r READ r NOTIFY changed)
    Q_PROPERTY(QJSValue sp READ sp NOTIFY changed)
    Q_PROPERTY(QJSValue sw READ sw NOTIFY changed)
    Q_PROPERTY(QJSValue sh READ sh NOTIFY changed)
    Q_PROPERTY(QJSValue dp READ dp NOTIFY changed)

public:
    explicit ScreenUtilQml(QJSEngine *engine, QObject *parent = nullptr);
    static ScreenUtilQml *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    double scaleWidth() const { return ScreenUtil::scaleWidth(); }
    double scaleHeight() const { return ScreenUtil::scaleHeight(); }
    double scaleText() const { return ScreenUtil::scaleText(); }
    double screenWidth() const { return ScreenUtil::current().screenWidth; }
    double screenHeight() const { return ScreenUtil::current().screenHeight; }
    double pixelRatio() const { return ScreenUtil::current().pixelRatio; }
    double statusBarHeight() const { return ScreenUtil::statusBarHeight(); }
    QJSValue w() const { return m_w; }
    QJSValue h() const { return m_h; }
    QJSValue r() const { return m_r; }
    QJSValue sp() const { return m_sp; }
    QJSValue sw() const { return m_sw; }
    QJSValue sh() const { return m_sh; }
    QJSValue dp() const { return m_dp; }

    // One layout pass of `ScreenUtilInit`; false when the width is 0.
    Q_INVOKABLE bool layoutPass(double maxWidth, double maxHeight, double designWidth, double designHeight,
                                double pixelRatio, double topPaddingPx, const QString &orientation);

signals:
    void changed();

private:
    void rebuild();

    QJSEngine *m_engine;
    QJSValue m_factory;
    QJSValue m_w, m_h, m_r, m_sp, m_sw, m_sh, m_dp;
};

} // namespace orvane::screen
