/*
 * Shares files by placing them on the clipboard and then opening a folder. All paths are checked
 * first, so a single bad one returns false and leaves the clipboard as it was. The opener's result
 * does not affect the return value.
 */
#include "plugins/share_plugin.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace orvane::plugins {

SharePlugin::SharePlugin(FolderOpener opener) : m_opener(std::move(opener))
{
    if (!m_opener)
        m_opener = [](const QString &folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
}

bool SharePlugin::shareFiles(const QStringList &paths, const QString &text)
{
    QList<QUrl> urls;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.isAbsolute() || !info.isFile())
            return false;
        urls << QUrl::fromLocalFile(info.absoluteFilePath());
    }
    if (urls.isEmpty())
        return false;
    auto *data = new QMimeData;
    data->setUrls(urls);
    if (!text.isEmpty())
        data->setText(text);
    if (paths.size() == 1) {
        // A file that does not decode as an image gives a null QImage and is offered by URL alone.
        const QImage image(paths.front());
        if (!image.isNull())
            data->setImageData(image);
    }
    // The clipboard takes ownership of the data; without one it is freed here.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(data);
    else
        delete data;
    // Files from several folders open only the first one's.
    m_opener(QFileInfo(paths.front()).absolutePath());
    return true;
}

void registerSharePlugin(engine::PluginRegistrar *registrar) { registrar->publish(std::make_shared<SharePlugin>()); }

} // namespace orvane::plugins
