#pragma once

// The work-log services the service locator builds. These are the smallest
// forms of the work-log classes, carrying only their construction wiring: the
// work-log screens replace this header with the real classes of the same
// names and constructors, and the registrations in
// log_work_injection_container.cpp stay as they are.

#include <QObject>

#include <memory>

namespace orvane {

// The work-log data source.
class LogWorkDataRepo
{
public:
    LogWorkDataRepo() = default;
    virtual ~LogWorkDataRepo() = default;
};

// The abstract work-log repository.
class LogWorkRepo
{
public:
    virtual ~LogWorkRepo() = default;
};

class LogWorkRepoImpl final : public LogWorkRepo
{
public:
    explicit LogWorkRepoImpl(std::shared_ptr<LogWorkDataRepo> dataRepo) : m_dataRepo(std::move(dataRepo)) {}
    const std::shared_ptr<LogWorkDataRepo> &dataRepo() const { return m_dataRepo; }

private:
    std::shared_ptr<LogWorkDataRepo> m_dataRepo;
};

class GetTimeTrackingDataUsecase
{
public:
    explicit GetTimeTrackingDataUsecase(std::shared_ptr<LogWorkRepo> repo) : m_repo(std::move(repo)) {}
    const std::shared_ptr<LogWorkRepo> &repo() const { return m_repo; }

private:
    std::shared_ptr<LogWorkRepo> m_repo;
};

class LogTimeUsecase
{
public:
    explicit LogTimeUsecase(std::shared_ptr<LogWorkRepo> repo) : m_repo(std::move(repo)) {}
    const std::shared_ptr<LogWorkRepo> &repo() const { return m_repo; }

private:
    std::shared_ptr<LogWorkRepo> m_repo;
};

// The work-log bloc; every look-up in the locator builds a new one.
class LogWorkBloc : public QObject
{
    Q_OBJECT
public:
    LogWorkBloc(std::shared_ptr<GetTimeTrackingDataUsecase> getTimeTrackingData,
                std::shared_ptr<LogTimeUsecase> logTime)
        : m_getTimeTrackingData(std::move(getTimeTrackingData)), m_logTime(std::move(logTime))
    {
    }
    const std::shared_ptr<GetTimeTrackingDataUsecase> &getTimeTrackingDataUsecase() const
    {
        return m_getTimeTrackingData;
    }
    const std::shared_ptr<LogTimeUsecase> &logTimeUsecase() const { return m_logTime; }

private:
    std::shared_ptr<GetTimeTrackingDataUsecase> m_getTimeTrackingData;
    std::shared_ptr<LogTimeUsecase> m_logTime;
};

} // namespace orvane
