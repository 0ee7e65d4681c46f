#pragma once

// Attachments fetched from the account's site into a folder of that account
// under the cached-files folder, and opened from there. A fetched file keeps
// the name the site gives it (made a safe base name); a file of that name
// already in the folder is used as it is. The account's credential goes only
// to the account's own origin, also across redirects.

#include "app/app_util/attachment_download/file_download.h"
#include "app/core/either.h"
#include "app/network/app_service/active_account.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace orvane {

class AttachmentDownload
{
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // The name of a Content-Disposition header (filename*=UTF-8''… first, then
    // filename="…" or a bare filename=…), as a safe base name.
    static std::optional<QString> fileNameFromDisposition(const QByteArray &header);
    // A name that stays inside one folder: no path separators, no "..", no
    // control characters, no leading dots; absent when nothing is left.
    static std::optional<QString> safeBaseName(const QString &name);
    // The account's own folder name under the cached-files folder.
    static QString accountFolderName(const network::ActiveAccount &account);
    // The current account's folder (created when missing).
    static QCoro::Task<QString> accountFolder();

    // Fetches the URL into the folder, streamed (FileDownload). Right: the
    // file's path; left: why it failed. A file of the answer's name already
    // there is used without reading the body, unless its length differs from
    // the one the answer declares: then it is fetched again and replaced.
    static QCoro::Task<Either<DownloadFailure, QString>> fetch(QUrl url, QString folder, Progress progress = {},
                                                               std::shared_ptr<DownloadCancel> cancel = {});
};

class FileOpener
{
public:
    using Opener = std::function<bool(const QUrl &)>;

    // Names whose type runs code when opened (programs, scripts, installers).
    static bool isExecutableType(const QString &fileName);
    // Whether the file (links resolved) lies inside the folder.
    static bool isInside(const QString &path, const QString &folder);
    // Opens the file with the system's application for it, only when it lies
    // inside the folder. False when refused or nothing opened it.
    static bool open(const QString &path, const QString &folder);
    // Replaces how files are opened (tests); empty: the desktop's default.
    static void setOpenerForTests(Opener opener);
};

} // namespace orvane
