#pragma once

// The C++ side of the QR share and feedback page: the code item, the shared
// PNG, the edited copies of a screenshot and their clean-up. Every file the
// page writes lies in one private folder of this process (mode 0700, removed
// at exit) and is created only when its name is still free.

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcoroqmltask.h>

namespace orvane::plugins {
class ShareService;
}

namespace orvane::shake {

// The code of `text`, painted on the item's square (280 on the page).
class QrCodeView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // False when the text is empty or too long for a code.
    Q_PROPERTY(bool encoded READ encoded NOTIFY textChanged)

public:
    explicit QrCodeView(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool encoded() const { return m_encoded; }

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void colorChanged();

private:
    QString m_text;
    QColor m_color = Qt::black;
    bool m_encoded = false;
};

class ShakeScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ShakeScreenController(QObject *parent = nullptr);

    // The private folder; empty when it could not be made.
    static QString tempFolder();
    // "screenshot" + the local time in ISO 8601 with fractional seconds, each
    // ":" replaced by "_", + ".png".
    static QString sharedFileName(const QDateTime &localTime);
    // Null: the host's share plug-in.
    static void setShareServiceForTests(plugins::ShareService *service);

    // Renders the 360 by 360 capture of the code, writes it as PNG into the
    // private folder and hands that file to the share sheet. The written
    // path, or empty when nothing could be written (printed to the console;
    // the sheet is not opened then).
    Q_INVOKABLE QString shareCode(const QString &link, const QColor &color);

    // Writes the bytes to the first free "image<N>.jpg" (N = 0, 1, …) of the
    // private folder; the path, or empty on failure.
    static QString storeEditedImage(const QByteArray &bytes);

    // Opens the screenshot in the image editor; when the editor returns a
    // picture, stores it as the next image<N>.jpg and resolves with its path,
    // else with the empty text.
    Q_INVOKABLE QCoro::QmlTask editScreenshot(const QString &file);

    // Closing the page: a file of the private folder is deleted (false when
    // that fails: the page stays open); any other file is left alone.
    Q_INVOKABLE static bool releaseFile(const QString &file);

    // A local path for a path or a file: URL.
    Q_INVOKABLE static QString localPath(const QString &file);

private:
    QCoro::Task<QString> editTask(QString file);
};

} // namespace orvane::shake
