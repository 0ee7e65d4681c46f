#include "app/app_util/attachment_download/attachment_download.h"

#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/network/app_service/api_service.h"

#include <QCoro/QCoroNetworkReply>

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QUuid>

Q_LOGGING_CATEGORY(lcAttachmentDownload, "orvane.attachments")

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

FileOpener::Opener &opener()
{
    static FileOpener::Opener o;
    return o;
}

constexpr int kMaxRedirects = 5;

QString nameFromUrl(const QUrl &url)
{
    return QUrl::fromPercentEncoding(url.path().section(u'/', -1).toUtf8());
}

} // namespace

std::optional<QString> AttachmentDownload::safeBaseName(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == u'/' || c == u'\\' || c == u':' || c == QChar(0))
            continue;
        out += c;
    }
    out = out.trimmed();
    out.replace(u".."_s, u"."_s);
    while (out.startsWith(u'.'))
        out.remove(0, 1);
    out = out.left(200).trimmed();
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

std::optional<QString> AttachmentDownload::fileNameFromDisposition(const QByteArray &header)
{
    const QString text = QString::fromLatin1(header);
    static const QRegularExpression extended(uR"re(filename\*\s*=\s*([A-Za-z0-9_-]+)'[^']*'([^;\s]+))re"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    if (const auto m = extended.match(text); m.hasMatch()) {
        const QByteArray raw = QByteArray::fromPercentEncoding(m.captured(2).toLatin1());
        const QString decoded = m.captured(1).compare(u"utf-8"_s, Qt::CaseInsensitive) == 0 ? QString::fromUtf8(raw)
                                                                                          : QString::fromLatin1(raw);
        if (auto name = safeBaseName(decoded))
            return name;
    }
    static const QRegularExpression quoted(uR"re(filename\s*=\s*"([^"]*)")re"_s, QRegularExpression::CaseInsensitiveOption);
    if (const auto m = quoted.match(QString::fromUtf8(header)); m.hasMatch())
        return safeBaseName(m.captured(1));
    static const QRegularExpression bare(uR"re(filename\s*=\s*([^;\s"]+))re"_s, QRegularExpression::CaseInsensitiveOption);
    if (const auto m = bare.match(QString::fromUtf8(header)); m.hasMatch())
        return safeBaseName(m.captured(1));
    return std::nullopt;
}

QString AttachmentDownload::accountFolderName(const network::ActiveAccount &account)
{
    const QUrl base(account.baseUrl);
    const QString user = account.isCloud ? account.accountId : account.username;
    const QByteArray digest =
        QCryptographicHash::hash((account.baseUrl + u'\n' + user).toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return safeBaseName(base.host()).value_or(u"site"_s) + u'-' + QString::fromLatin1(digest);
}

QCoro::Task<QString> AttachmentDownload::accountFolder()
{
    const QString root = co_await AppBlocValues::directoriesModel().cachedFilesDirectory();
    const auto account = network::CurrentAccount::get();
    const QString folder = root + u'/' + (account ? accountFolderName(*account) : u"no-account"_s);
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    co_return folder;
}

QCoro::Task<Either<QString, QString>> AttachmentDownload::fetch(QUrl url, QString folder, Progress progress,
                                                                std::chrono::milliseconds timeout)
{
    const QString failed = u"Failed to download file"_s;
    QNetworkAccessManager *manager = network::ApiService::networkManager();
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(int(timeout.count()));
        // The credential only for the account's own origin, asked anew at every hop.
        const auto headers = CommonFunctions::createAuthHeaderFor(url);
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

        QPointer<QNetworkReply> reply = manager->get(request);
        const auto cleanup = qScopeGuard([reply] {
            if (reply)
                reply->deleteLater();
        });

        // Headers first: the name decides whether the folder already holds the file.
        QString target;
        QString partPath;
        std::shared_ptr<QFile> part;
        bool existing = false;
        bool writeFailed = false;
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&, r = reply.data()] {
            const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status != 200 || !target.isEmpty())
                return;
            const QString name = fileNameFromDisposition(r->rawHeader("Content-Disposition"))
                                     .value_or(safeBaseName(nameFromUrl(r->url())).value_or(u"attachment"_s));
            target = folder + u'/' + name;
            if (QFileInfo::exists(target)) {
                existing = true;
                r->abort();
                return;
            }
            partPath = folder + u"/."_s + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".part"_s;
            part = std::make_shared<QFile>(partPath);
            if (!part->open(QIODevice::WriteOnly)) {
                writeFailed = true;
                r->abort();
                return;
            }
            part->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&, r = reply.data()] {
            if (part && part->isOpen() && part->write(r->readAll()) < 0) {
                writeFailed = true;
                r->abort();
            }
        });
        if (progress)
            QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                             [progress](qint64 received, qint64 total) { progress(received, total); });

        co_await qCoro(reply.data()).waitForFinished(timeout + std::chrono::seconds(5));
        if (!reply)
            co_return Left(failed);
        if (existing)
            co_return Right(target);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400) {
            const QUrl next = url.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
            if (part)
                QFile::remove(partPath);
            if (!next.isValid() || (next.scheme() != u"https"_s && next.scheme() != u"http"_s) ||
                (url.scheme() == u"https"_s && next.scheme() != u"https"_s))
                co_return Left(failed);
            url = next;
            continue;
        }
        if (status != 200 || reply->error() != QNetworkReply::NoError || writeFailed || !part) {
            qCInfo(lcAttachmentDownload) << "download failed with status" << status << reply->error();
            if (part)
                QFile::remove(partPath);
            co_return Left(failed);
        }
        if (part->write(reply->readAll()) < 0 || !part->flush()) {
            QFile::remove(partPath);
            co_return Left(failed);
        }
        part->close();
        if (QFileInfo::exists(target) || !QFile::rename(partPath, target)) {
            QFile::remove(partPath);
            if (!QFileInfo::exists(target))
                co_return Left(failed);
        }
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        co_return Right(target);
    }
    co_return Left(failed);
}

bool FileOpener::isExecutableType(const QString &fileName)
{
    static const QStringList types{u"exe"_s, u"msi"_s, u"bat"_s, u"cmd"_s, u"com"_s, u"scr"_s, u"ps1"_s, u"vbs"_s,
                                   u"js"_s,  u"jse"_s, u"wsf"_s, u"hta"_s, u"cpl"_s, u"jar"_s, u"sh"_s,  u"bash"_s,
                                   u"zsh"_s, u"command"_s, u"app"_s, u"pkg"_s, u"dmg"_s, u"deb"_s, u"rpm"_s,
                                   u"appimage"_s, u"run"_s, u"bin"_s, u"desktop"_s, u"py"_s, u"pl"_s, u"lnk"_s,
                                   u"reg"_s, u"apk"_s};
    return types.contains(QFileInfo(fileName).suffix().toLower());
}

bool FileOpener::isInside(const QString &path, const QString &folder)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString dir = QFileInfo(folder).canonicalFilePath();
    return !file.isEmpty() && !dir.isEmpty() && file.startsWith(dir + u'/');
}

bool FileOpener::open(const QString &path, const QString &folder)
{
    if (!isInside(path, folder)) {
        qCWarning(lcAttachmentDownload) << "refused to open a file outside the attachment folder";
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath());
    return opener() ? opener()(url) : QDesktopServices::openUrl(url);
}

void FileOpener::setOpenerForTests(Opener opener_)
{
    opener() = std::move(opener_);
}

} // namespace orvane
