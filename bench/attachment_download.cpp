// The download path of attachments (FileDownload: streamed to a part file,
// checked against Content-Length, moved into place) against curl -o of the
// same body from the same server: a plain HTTP/1.1 server on a thread of the
// bench, sending a file from the disk with sendfile, so it adds little memory
// of its own. Bodies of 20 MB and 200 MB.
//
// With and without the SHA-256 the attachment cache makes on the way.
//
// Per run: the real time, and peak_MB, how far the bench's resident memory
// rose above where it stood when the download began (the kernel's high-water
// mark, reset before each run). At the end the run prints, per size, the
// download's time against curl's and the peak memory: the peak should not
// grow with the size, and the time should stay within 1.5 times curl's.

#include "app/app_util/attachment_download/file_download.h"
#include "app/bloc/app_bloc_values.h"
#include "app/config_manager/types/desktop_config_type.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace orvane;
using namespace orvane::network;

namespace {

constexpr qint64 kMB = 1000 * 1000;

// Serves GET /<n> with the file named <n> of the folder, whole, then closes.
class FileSite
{
public:
    explicit FileSite(std::string folder) : m_folder(std::move(folder))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_listener, 16) != 0)
            throw std::runtime_error("the file site could not listen");
        socklen_t len = sizeof addr;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_accepting = std::thread([this] { accept(); });
    }
    ~FileSite()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_accepting.join();
        for (auto &t : m_connections)
            t.join();
    }
    QString url(const std::string &name) const
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(m_port) + QString::fromStdString(name);
    }

private:
    void accept()
    {
        while (!m_stopping) {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0)
                return;
            std::lock_guard lock(m_mutex);
            m_connections.emplace_back([this, fd] { serve(fd); });
        }
    }
    void serve(int fd)
    {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                ::close(fd);
                return;
            }
            head.append(buffer, size_t(n));
        }
        const size_t start = head.find(' ') + 2;
        const std::string name = head.substr(start, head.find(' ', start) - start);
        const int file = ::open((m_folder + '/' + name).c_str(), O_RDONLY);
        struct stat info {};
        if (file < 0 || ::fstat(file, &info) != 0) {
            const std::string missing = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ::send(fd, missing.data(), missing.size(), MSG_NOSIGNAL);
        } else {
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                       std::to_string(info.st_size) + "\r\nConnection: close\r\n\r\n";
            ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
            off_t offset = 0;
            while (offset < info.st_size)
                if (::sendfile(fd, file, &offset, size_t(info.st_size - offset)) <= 0)
                    break;
        }
        if (file >= 0)
            ::close(file);
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    std::string m_folder;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_accepting;
    std::mutex m_mutex;
    std::vector<std::thread> m_connections;
};

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
qint64 statusBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ':';
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(key.size())) * 1024;
    return -1;
}

// Lets the high-water mark start again from the present resident size.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Bench {
    QTemporaryDir bodies;
    QTemporaryDir received;
    std::optional<FileSite> site;

    Bench()
    {
        for (const qint64 mb : {20, 200}) {
            QFile body(bodies.filePath(QString::number(mb)));
            if (!body.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot write the body");
            QByteArray block(int(kMB), Qt::Uninitialized);
            for (int i = 0; i < block.size(); ++i)
                block[i] = char('a' + (i * 7 + i / 4093) % 26);
            for (qint64 i = 0; i < mb; ++i)
                body.write(block);
        }
        site.emplace(bodies.path().toStdString());
        AppBlocValues::setActiveConfig(DesktopConfigType::instance().getConfiguration());
        ActiveAccount account;
        account.baseUrl = site->url("");
        account.authenticationType = QStringLiteral("PAT");
        account.authentication = QStringLiteral("Bearer bench");
        account.jiraVersion = QStringLiteral("9.12.0");
        CurrentAccount::set(account);
        ApiService service(account.baseUrl);
    }
};

std::unique_ptr<Bench> g_bench;
Bench &bench()
{
    if (!g_bench)
        g_bench = std::make_unique<Bench>();
    return *g_bench;
}

QCoro::Task<> downloadInto(FileDownload::Request request, std::optional<Either<DownloadFailure, QString>> *out)
{
    auto run = FileDownload::run(std::move(request));
    *out = co_await std::move(run);
}

std::optional<Either<DownloadFailure, QString>> download(const QString &url, const QString &target, bool digest)
{
    FileDownload::Request request;
    request.url = QUrl(url);
    request.digest = digest;
    request.folder = QFileInfo(target).absolutePath();
    request.place = [target](const FileDownload::Arrived &arrived) -> std::optional<QString> {
        if (!FileDownload::moveInto(arrived.partPath, target))
            return std::nullopt;
        return target;
    };
    std::optional<Either<DownloadFailure, QString>> out;
    QEventLoop loop;
    downloadInto(std::move(request), &out);
    while (!out)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return out;
}

void Download(benchmark::State &state)
{
    Bench &b = bench();
    const QString url = b.site->url(std::to_string(state.range(0)));
    const QString target = b.received.filePath(QStringLiteral("download.bin"));
    double peak = 0;
    for (auto _ : state) {
        QFile::remove(target);
        resetPeak();
        const qint64 before = statusBytes("VmRSS");
        const auto result = download(url, target, state.range(1) != 0);
        const qint64 high = statusBytes("VmHWM");
        if (!result || result->isLeft() || QFileInfo(target).size() != state.range(0) * kMB) {
            state.SkipWithError("the download failed");
            break;
        }
        peak = std::max(peak, double(high - before) / double(kMB));
    }
    QFile::remove(target);
    state.counters["peak_MB"] = peak;
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * kMB);
}

void Curl(benchmark::State &state)
{
    Bench &b = bench();
    const QString url = b.site->url(std::to_string(state.range(0)));
    const QString target = b.received.filePath(QStringLiteral("curl.bin"));
    for (auto _ : state) {
        QFile::remove(target);
        QProcess curl;
        curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, url});
        if (!curl.waitForFinished(120000) || curl.exitCode() != 0 ||
            QFileInfo(target).size() != state.range(0) * kMB) {
            state.SkipWithError("curl failed");
            break;
        }
    }
    QFile::remove(target);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * kMB);
}

// MB: the body's size; digest 1: the SHA-256 made on the way, as the
// attachment cache asks for its content-keyed copy.
void downloads(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"MB", "digest"})->Args({20, 0})->Args({200, 0})->Args({20, 1})->Args({200, 1});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}
void sizes(benchmark::internal::Benchmark *b)
{
    b->ArgName("MB")->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

// The console report, keeping each run's time and peak for the closing lines.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const std::string key = run.run_name.function_name + '/' + run.run_name.args;
            m_times[key] = run.GetAdjustedRealTime();
            if (const auto it = run.counters.find("peak_MB"); it != run.counters.end())
                m_peaks[run.run_name.args] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const
    {
        for (const char *size : {"20", "200"}) {
            const auto curl = m_times.find(std::string("Curl/MB:") + size);
            for (const char *digest : {"0", "1"}) {
                const std::string args = std::string("MB:") + size + "/digest:" + digest;
                const auto ours = m_times.find("Download/" + args);
                const auto peak = m_peaks.find(args);
                if (ours == m_times.end() || curl == m_times.end() || peak == m_peaks.end())
                    continue;
                std::printf("%s: Download / Curl = %.2f (%.1f ms / %.1f ms), peak memory %.1f MB\n", args.c_str(),
                            ours->second / curl->second, ours->second, curl->second, peak->second);
            }
        }
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_peaks;
};

} // namespace

BENCHMARK(Download)->Apply(downloads);
BENCHMARK(Curl)->Apply(sizes);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.http.info=false"));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    g_bench.reset();
    AppBlocValues::setActiveConfig(std::nullopt);
    return 0;
}
