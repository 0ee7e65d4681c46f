#include "app/screens/shake_screen/shake_screen_controller.h"

#include "app/app_util/qml_task_guard.h"
#include "app/core/coro.h"
#include "app/core/host_engine.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/screens/shake_screen/qr_code_painter.h"
#include "plugins/share_service.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::shake {

namespace {
const QUrl kImageEditor(u"qrc:/Orvane/screens/image_editor/view/ImageEditorPage.qml"_s);
plugins::ShareService *g_shareService = nullptr;

QTemporaryDir &privateDir()
{
    static QTemporaryDir dir(QDir::tempPath() + u"/orvane-share-XXXXXX"_s);
    return dir;
}

// Creates the file only when the name is free; false otherwise.
bool writeNew(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        file.remove();
        return false;
    }
    file.close();
    return true;
}
} // namespace

QrCodeView::QrCodeView(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void QrCodeView::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_encoded = encodeQr(text).has_value();
    emit textChanged();
    update();
}

void QrCodeView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void QrCodeView::paint(QPainter *painter)
{
    const std::optional<QrMatrix> code = encodeQr(m_text);
    if (!code)
        return;
    static const QImage overlay = qrOverlayImage();
    const double side = std::min(width(), height());
    const QRectF canvas((width() - side) / 2, (height() - side) / 2, side, side);
    paintQrCode(*painter, canvas, *code, m_color, overlay);
}

ShakeScreenController::ShakeScreenController(QObject *parent) : QObject(parent) {}

QString ShakeScreenController::tempFolder()
{
    QTemporaryDir &dir = privateDir();
    return dir.isValid() ? QDir(dir.path()).canonicalPath() : QString();
}

QString ShakeScreenController::sharedFileName(const QDateTime &localTime)
{
    // Microseconds as six digits, as ISO 8601 texts of local times carry them.
    const QString stamp = localTime.toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u'.' +
                          QString::number(localTime.time().msec() * 1000).rightJustified(6, u'0');
    return u"screenshot"_s + QString(stamp).replace(u':', u'_') + u".png"_s;
}

void ShakeScreenController::setShareServiceForTests(plugins::ShareService *service) { g_shareService = service; }

QString ShakeScreenController::shareCode(const QString &link, const QColor &color)
{
    static const QImage overlay = qrOverlayImage();
    const QImage capture = renderQrCapture(link, color, overlay);
    if (capture.isNull()) {
        qWarning() << "QR share: the text cannot be held by a QR code";
        return {};
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    capture.save(&buffer, "PNG");
    const QString folder = tempFolder();
    const QString path = folder + u'/' + sharedFileName(QDateTime::currentDateTime());
    if (folder.isEmpty() || !writeNew(path, png)) {
        qWarning() << "QR share: writing the picture failed:" << path;
        return {};
    }
    plugins::ShareService *share = g_shareService ? g_shareService : hostPlugin<plugins::ShareService>();
    if (!share || !share->shareFiles({path}))
        qWarning() << "QR share: the share sheet did not take the picture";
    return path;
}

QString ShakeScreenController::storeEditedImage(const QByteArray &bytes)
{
    const QString folder = tempFolder();
    if (folder.isEmpty() || bytes.isEmpty())
        return {};
    // The first free name; a name taken meanwhile by someone else moves on to the next.
    for (int n = 0; n < 100000; ++n) {
        const QString path = folder + u"/image"_s + QString::number(n) + u".jpg"_s;
        if (QFileInfo::exists(path))
            continue;
        if (writeNew(path, bytes))
            return path;
    }
    return {};
}

QCoro::QmlTask ShakeScreenController::editScreenshot(const QString &file) { return qmlTaskFor(this, editTask(file)); }

QCoro::Task<QString> ShakeScreenController::editTask(QString file)
{
    QFile source(localPath(file));
    if (!source.open(QIODevice::ReadOnly))
        co_return QString();
    const QByteArray bytes = source.readAll();
    source.close();
    AppNavigator *navigator = AppNavigator::instance();
    if (!navigator)
        co_return QString();
    const QVariantMap properties{{u"imageBytes"_s, bytes}};
    auto self = guard(this);
    const QVariant value = co_await navigator->push(kImageEditor, properties);
    if (!self)
        co_return QString();
    if (value.typeId() != QMetaType::QByteArray || value.toByteArray().isEmpty())
        co_return QString();
    co_return storeEditedImage(value.toByteArray());
}

QString ShakeScreenController::localPath(const QString &file)
{
    if (file.startsWith(u"file:"_s))
        return QUrl(file).toLocalFile();
    return file;
}

bool ShakeScreenController::releaseFile(const QString &file)
{
    const QString path = localPath(file);
    if (path.isEmpty())
        return true;
    const QString folder = tempFolder();
    const QFileInfo info(path);
    if (folder.isEmpty() || !info.exists() || QFileInfo(info.absolutePath()).canonicalFilePath() != folder)
        return true;
    return QFile::remove(info.absoluteFilePath());
}

} // namespace orvane::shake

#include "moc_shake_screen_controller.cpp"
