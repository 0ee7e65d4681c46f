#include "app/app_util/delight_toast/delight_toast_bar.h"

#include "app/app_util/navigation/app_navigator.h"

#include <QDateTime>
#include <QHash>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcToasts, "orvane.toasts")

namespace orvane {

namespace {

constexpr qreal kStackStep = 15;

quint64 nextKey()
{
    static std::atomic<quint64> key{0};
    return ++key;
}

} // namespace

size_t qHash(const SnackBarInfo &info, size_t seed) noexcept
{
    return qHashMulti(seed, info.key, info.createdAtMicros);
}

DelightToastBar::DelightToastBar(Options options, QObject *parent) : QObject(parent), m_options(std::move(options)) {}

DelightToastBar::~DelightToastBar()
{
    if (m_info && !m_removed) {
        if (DelightToastBarList *list = DelightToastBarList::existing())
            list->removeBar(this);
    }
}

bool DelightToastBar::show(bool postFrameCallBack)
{
    if (m_info) {
        qCWarning(lcToasts) << "a toast bar can be shown only once";
        return false;
    }
    AppNavigator *navigator = AppNavigator::instance();
    if (!navigator->isAttached()) {
        qCWarning(lcToasts) << "no navigator to show a toast on";
        return false;
    }
    m_info = SnackBarInfo{nextKey(), QDateTime::currentDateTime().toMSecsSinceEpoch() * 1000};
    if (postFrameCallBack)
        QTimer::singleShot(0, this, [this] { insert(); });
    else
        insert();
    return true;
}

void DelightToastBar::insert()
{
    if (!m_removed)
        DelightToastBarList::instance()->append(this);
}

void DelightToastBar::remove()
{
    if (!m_info || m_removed)
        return;
    m_removed = true;
    DelightToastBarList::instance()->removeBar(this);
    Q_EMIT removed();
}

void DelightToastBar::removeAll()
{
    const QList<DelightToastBar *> bars = DelightToastBarList::instance()->bars();
    for (DelightToastBar *bar : bars)
        bar->remove();
}

void DelightToastBar::triggerAction(const QString &action) { Q_EMIT actionTriggered(action); }

QList<DelightToastBar *> DelightToastBar::shownToastBars() { return DelightToastBarList::instance()->bars(); }

qreal DelightToastBar::calculatePosition(const QList<DelightToastBar *> &list, const DelightToastBar *bar)
{
    const qsizetype n = list.size();
    if (n == 0 || list.last() == bar)
        return 0;
    const qsizetype i = list.indexOf(const_cast<DelightToastBar *>(bar));
    if (i < 0)
        return kStackStep * qreal(n);
    if (!bar->laidOut())
        return 0;
    return kStackStep * qreal(n - i - 1);
}

qreal DelightToastBar::calculateScaleFactor(const QList<DelightToastBar *> &list, const DelightToastBar *bar)
{
    const qsizetype n = list.size();
    const qsizetype i = list.indexOf(const_cast<DelightToastBar *>(bar)); // −1 when not found
    const qreal scale = 0.97 - qreal(n - i - 1) / 25.0;
    return std::max<qreal>(0, scale);
}

qreal DelightToastBar::offset() const { return calculatePosition(shownToastBars(), this); }

qreal DelightToastBar::scaleFactor() const { return calculateScaleFactor(shownToastBars(), this); }

qreal DelightToastBar::viewScale() const { return offset() == 0 ? 1.0 : scaleFactor(); }

void DelightToastBar::setLaidOut(bool laidOut)
{
    if (m_laidOut == laidOut)
        return;
    m_laidOut = laidOut;
    DelightToastBarList::instance()->notifyAll();
}

DelightToastBarList::DelightToastBarList(QObject *parent) : QAbstractListModel(parent) {}

namespace {
QPointer<DelightToastBarList> &theList()
{
    static QPointer<DelightToastBarList> list;
    return list;
}
} // namespace

DelightToastBarList *DelightToastBarList::instance()
{
    if (!theList())
        theList() = new DelightToastBarList(QCoreApplication::instance());
    return theList();
}

DelightToastBarList *DelightToastBarList::existing() { return theList(); }

DelightToastBarList *DelightToastBarList::create(QQmlEngine *, QJSEngine *)
{
    DelightToastBarList *list = instance();
    QJSEngine::setObjectOwnership(list, QJSEngine::CppOwnership);
    return list;
}

int DelightToastBarList::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_bars.size()); }

QVariant DelightToastBarList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_bars.size() || role != Qt::UserRole)
        return {};
    return QVariant::fromValue<QObject *>(m_bars.at(index.row()));
}

QHash<int, QByteArray> DelightToastBarList::roleNames() const { return {{Qt::UserRole, "bar"}}; }

void DelightToastBarList::append(DelightToastBar *bar)
{
    const int row = int(m_bars.size());
    beginInsertRows({}, row, row);
    m_bars.append(bar);
    endInsertRows();
    notifyAll();
}

void DelightToastBarList::removeBar(DelightToastBar *bar)
{
    // Every list element that is this very bar.
    for (qsizetype row = m_bars.indexOf(bar); row >= 0; row = m_bars.indexOf(bar)) {
        beginRemoveRows({}, int(row), int(row));
        m_bars.removeAt(row);
        endRemoveRows();
    }
    notifyAll();
}

void DelightToastBarList::notifyAll()
{
    const QList<DelightToastBar *> bars = m_bars;
    for (DelightToastBar *bar : bars)
        Q_EMIT bar->stackChanged();
}

} // namespace orvane

namespace orvane {

DelightToastBar *showNoticeToast(const QString &message, const QString &actionText)
{
    DelightToastBar::Options options;
    options.autoDismiss = false;
    options.animationDuration = std::chrono::milliseconds(500);
    options.animationCurve = QEasingCurve::OutQuad;
    options.content = QUrl(u"qrc:/Orvane/app_util/delight_toast/NoticeToastContent.qml"_s);
    options.contentProperties = {{u"message"_s, message}, {u"actionText"_s, actionText}};
    auto *bar = new DelightToastBar(std::move(options), DelightToastBarList::instance());
    QObject::connect(bar, &DelightToastBar::removed, bar, &QObject::deleteLater);
    if (!bar->show()) {
        delete bar;
        return nullptr;
    }
    return bar;
}

} // namespace orvane

#include "moc_delight_toast_bar.cpp"
