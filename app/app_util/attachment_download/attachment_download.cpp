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

QString nameFromUrl(const QUrl &url)
{
    return QUrl::fromPercentEncoding(url.path().section(u'/', -1).toUtf8());
}

// The answer's file name (Content-Disposition, else the address's last part), made safe.
QString targetName(const FileDownload::Answer &answer)
{
    return AttachmentDownload::fileNameFromDisposition(answer.disposition)
        .value_or(AttachmentDownload::safeBaseName(nameFromUrl(answer.url)).value_or(u"attachment"_s));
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

QCoro::Task<Either<DownloadFailure, QString>> AttachmentDownload::fetch(QUrl url, QString folder, Progress progress,
                                                                        std::shared_ptr<DownloadCancel> cancel)
{
    FileDownload::Request request;
    request.url = std::move(url);
    // The credential only for the account's own origin, asked anew at every hop.
    request.headersFor = [](const QUrl &hop) { return CommonFunctions::createAuthHeaderFor(hop); };
    request.folder = folder;
    request.progress = std::move(progress);
    request.cancel = std::move(cancel);
    // The name decides whether the folder already holds the file.
    request.keptCopy = [folder](const FileDownload::Answer &answer) -> std::optional<QString> {
        const QString target = folder + u'/' + targetName(answer);
        const QFileInfo kept(target);
        if (kept.isFile() && (answer.declaredLength < 0 || kept.size() == answer.declaredLength))
            return target;
        return std::nullopt;
    };
    request.place = [folder](const FileDownload::Arrived &arrived) -> std::optional<QString> {
        const QString target = folder + u'/' + targetName(arrived.answer);
        if (!FileDownload::moveInto(arrived.partPath, target))
            return std::nullopt;
        return target;
    };
    auto run = FileDownload::run(std::move(request));
    co_return co_await std::move(run);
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
