#pragma once

// The one way a file comes from a site onto this machine: the body is
// streamed into a part file beside its final place as it arrives, so a file
// of any size never lies in memory whole. There is no limit on the whole
// transfer, only on silence: when no byte arrives for the stall limit the
// download stops. The part file becomes the kept file only when the reply
// ended without error, with status 200, and with as many bytes as its
// Content-Length declared (when it declared one); in every other case it is
// removed, so what a later open finds is always a whole file.
//
// Redirects are followed by hand (at most five, never from https to http);
// every hop asks again which headers and which TLS configuration it may
// carry, so a credential stays on its own origin. Requests go through the
// application's one network manager.

#include "app/core/either.h"
#include "app/network/app_service/api_types.h"

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// Why a download ended without a file.
struct DownloadFailure {
    enum class Kind {
        Refused,    // an address or redirect that is not followed
        Status,     // the site answered with another status than 200
        Stalled,    // no byte arrived for the stall limit
        Connection, // no connection to the site could be made
        Closed,     // the site closed the connection without answering
        CutShort,   // the body ended before its declared length, or broke off
        Disk,       // the file could not be written on this machine
        Cancelled,  // the user stopped it
    };
    Kind kind = Kind::Connection;
    int status = 0;

    // The sentence shown to the user: "Failed to download file: " and why.
    QString text() const;
};

// Lets whoever started a download stop it; shared with the download.
class DownloadCancel
{
public:
    void cancel()
    {
        m_requested = true;
        if (m_abort)
            m_abort();
    }
    bool requested() const { return m_requested; }
    // The download's own stop (set while a request runs).
    void setAbort(std::function<void()> abort) { m_abort = std::move(abort); }

private:
    bool m_requested = false;
    std::function<void()> m_abort;
};

class FileDownload
{
public:
    // Bytes received so far and the declared total (-1 when none was declared).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // What the site answered before its body.
    struct Answer {
        QUrl url;
        QByteArray disposition;
        qint64 declaredLength = -1;
    };
    // A body that arrived whole, in the part file `partPath`.
    struct Arrived {
        Answer answer;
        QString partPath;
        qint64 size = 0;
        QByteArray sha256; // hex, lowercase; empty unless the request asked for it
    };

    struct Request {
        QUrl url;
        // The headers of one hop to the address (asked anew at every hop).
        std::function<network::HeaderMap(const QUrl &)> headersFor;
        // The folder the part file is written in: the kept file's folder.
        QString folder;
        // When the answer's headers show a whole copy already kept: its path;
        // the download then stops without reading the body.
        std::function<std::optional<QString>(const Answer &)> keptCopy;
        // Moves the whole body into place; the path handed back, or nothing
        // when it could not be placed. A part file it leaves is removed.
        std::function<std::optional<QString>(const Arrived &)> place;
        Progress progress;
        std::shared_ptr<DownloadCancel> cancel;
        // The SHA-256 of the body, made as it arrives.
        bool digest = false;
        // The body's length as known beforehand (-1: not known); checked
        // when the answer declares no Content-Length (a chunked body whose
        // connection closes early can otherwise look whole).
        qint64 expectedSize = -1;
        std::chrono::milliseconds stallLimit = defaultStallLimit();
    };

    static QCoro::Task<Either<DownloadFailure, QString>> run(Request request);

    // Moves `from` to `to`, replacing what lies there (owner read and write only).
    static bool moveInto(const QString &from, const QString &to);
    // A second name for the file at `from` (a hard link, else a copy made
    // through a part file); replaces what lies at `to`.
    static bool keepAlsoAs(const QString &from, const QString &to);

    static std::chrono::milliseconds defaultStallLimit();
    // Tests shorten the silence a download waits through.
    static void setDefaultStallLimitForTests(std::chrono::milliseconds limit);
    // How often progress is told at most (the last bytes are always told).
    static constexpr std::chrono::milliseconds kProgressEvery{100};
};

} // namespace orvane
