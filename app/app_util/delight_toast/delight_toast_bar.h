#pragma once

// The in-window toast bar. One DelightToastBar per toast, shown once; the
// process-wide list of shown bars (oldest first) is what the navigator's
// toast overlay draws, newest at full size at the bottom left and each older
// one lifted 15 pixels and shrunk a little per newer toast above it.

#include <QAbstractListModel>
#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvane {

enum class DelightSnackbarPosition { top, bottom };

// The record of a shown toast.
struct SnackBarInfo {
    quint64 key = 0;            // identifies the toast's view
    qint64 createdAtMicros = 0; // local time of the show
    friend bool operator==(const SnackBarInfo &, const SnackBarInfo &) = default;
};
size_t qHash(const SnackBarInfo &info, size_t seed = 0) noexcept;

class DelightToastBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("toasts are made in C++")
    Q_PROPERTY(int displayDurationMs READ displayDurationMs CONSTANT)
    Q_PROPERTY(int animationDurationMs READ animationDurationMs CONSTANT)
    Q_PROPERTY(bool autoDismiss READ autoDismiss CONSTANT)
    // A QEasingCurve::Type, or -1 for the view's own default.
    Q_PROPERTY(int animationCurve READ animationCurve CONSTANT)
    Q_PROPERTY(QUrl content READ content CONSTANT)
    Q_PROPERTY(QVariantMap contentProperties READ contentProperties CONSTANT)
    Q_PROPERTY(qreal offset READ offset NOTIFY stackChanged)
    Q_PROPERTY(qreal scaleFactor READ scaleFactor NOTIFY stackChanged)
    Q_PROPERTY(qreal viewScale READ viewScale NOTIFY stackChanged)
    Q_PROPERTY(bool laidOut READ laidOut WRITE setLaidOut NOTIFY stackChanged)

public:
    struct Options {
        std::chrono::milliseconds displayDuration = std::chrono::seconds(4);
        DelightSnackbarPosition position = DelightSnackbarPosition::bottom;
        bool autoDismiss = true;
        std::chrono::milliseconds animationDuration = std::chrono::milliseconds(500);
        std::optional<QEasingCurve::Type> animationCurve;
        // The content: a QML file given `toastBar` (this bar, whose remove()
        // dismisses it), `windowWidth` and these properties.
        QUrl content;
        QVariantMap contentProperties;
    };

    explicit DelightToastBar(Options options, QObject *parent = nullptr);
    ~DelightToastBar() override;

    // Shows the toast on the navigator: at once, or with postFrameCallBack on
    // the next turn of the event loop. False (logged) when this bar has been
    // shown before or there is no navigator.
    bool show(bool postFrameCallBack = false);
    // Takes this toast off the screen.
    Q_INVOKABLE void remove();
    // Takes every shown toast off the screen.
    static void removeAll();

    // For the toast's content: asks its owner to act (the owner listens to actionTriggered).
    Q_INVOKABLE void triggerAction(const QString &action);

    static QList<DelightToastBar *> shownToastBars();
    // Vertical lift of `bar` in `list` (newest last): 0 for the newest, for an
    // empty list or a bar whose view is not laid out yet; else 15 per newer
    // toast; 15 × n for a bar not in the list.
    static qreal calculatePosition(const QList<DelightToastBar *> &list, const DelightToastBar *bar);
    // 0.97 − (newer toasts) / 25, never below 0; a bar not found counts as index −1.
    static qreal calculateScaleFactor(const QList<DelightToastBar *> &list, const DelightToastBar *bar);

    const std::optional<SnackBarInfo> &info() const { return m_info; }
    const Options &options() const { return m_options; }
    int displayDurationMs() const { return int(m_options.displayDuration.count()); }
    int animationDurationMs() const { return int(m_options.animationDuration.count()); }
    bool autoDismiss() const { return m_options.autoDismiss; }
    int animationCurve() const { return m_options.animationCurve ? int(*m_options.animationCurve) : -1; }
    QUrl content() const { return m_options.content; }
    QVariantMap contentProperties() const { return m_options.contentProperties; }
    qreal offset() const;
    qreal scaleFactor() const;
    qreal viewScale() const;
    bool laidOut() const { return m_laidOut; }
    void setLaidOut(bool laidOut);

Q_SIGNALS:
    void stackChanged();
    void actionTriggered(const QString &action);
    // Once, when the toast leaves the screen.
    void removed();

private:
    void insert();

    Options m_options;
    std::optional<SnackBarInfo> m_info;
    bool m_laidOut = false;
    bool m_removed = false;
};

// The shown toasts as a list for the overlay: one role, "bar".
class DelightToastBarList : public QAbstractListModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DelightToastBars)
    QML_SINGLETON

public:
    static DelightToastBarList *instance();
    // The list when it exists (null while the application goes away).
    static DelightToastBarList *existing();
    static DelightToastBarList *create(QQmlEngine *, QJSEngine *);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<DelightToastBar *> &bars() const { return m_bars; }
    // DelightToastBar::removeAll, for views.
    Q_INVOKABLE void removeAll() { DelightToastBar::removeAll(); }

private:
    friend class DelightToastBar;
    explicit DelightToastBarList(QObject *parent = nullptr);
    void append(DelightToastBar *bar);
    void removeBar(DelightToastBar *bar);
    void notifyAll();

    QList<DelightToastBar *> m_bars;
};

} // namespace orvane

namespace orvane {

// A notice toast that stays until closed, swiped away or cleared: the message
// and, when actionText is not empty, an action button (the bar then emits
// actionTriggered("action") after closing). Owned by the toast list; null when
// it could not be shown.
DelightToastBar *showNoticeToast(const QString &message, const QString &actionText = QString());

} // namespace orvane
