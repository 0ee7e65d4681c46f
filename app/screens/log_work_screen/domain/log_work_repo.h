#pragma once

// The work-log repository and its two use cases: thin layers between the bloc
// and the data repository.

#include "app/screens/log_work_screen/data/log_work_data_repo.h"

#include <memory>

namespace orvane {

class LogWorkRepo
{
public:
    virtual ~LogWorkRepo() = default;
    virtual QCoro::Task<Either<network::ErrorDataModel, models::TimeTracking>> getTimeTrackingData(QString issueKey) = 0;
    virtual QCoro::Task<Either<network::ErrorDataModel, Done>> logTime(std::optional<QString> comment, bool adjust,
                                                                       QString issueKey,
                                                                       std::optional<QString> newEstimate,
                                                                       QDateTime started, qint64 timeSpentSeconds) = 0;
};

class LogWorkRepoImpl final : public LogWorkRepo
{
public:
    explicit LogWorkRepoImpl(std::shared_ptr<LogWorkDataRepo> dataRepo) : m_dataRepo(std::move(dataRepo)) {}
    const std::shared_ptr<LogWorkDataRepo> &dataRepo() const { return m_dataRepo; }

    QCoro::Task<Either<network::ErrorDataModel, models::TimeTracking>> getTimeTrackingData(QString issueKey) override;
    QCoro::Task<Either<network::ErrorDataModel, Done>> logTime(std::optional<QString> comment, bool adjust,
                                                               QString issueKey, std::optional<QString> newEstimate,
                                                               QDateTime started, qint64 timeSpentSeconds) override;

private:
    std::shared_ptr<LogWorkDataRepo> m_dataRepo;
};

class GetTimeTrackingDataUsecase
{
public:
    explicit GetTimeTrackingDataUsecase(std::shared_ptr<LogWorkRepo> repo) : m_repo(std::move(repo)) {}
    const std::shared_ptr<LogWorkRepo> &repo() const { return m_repo; }

    QCoro::Task<Either<network::ErrorDataModel, models::TimeTracking>> call(QString issueKey);

private:
    std::shared_ptr<LogWorkRepo> m_repo;
};

class LogTimeUsecase
{
public:
    explicit LogTimeUsecase(std::shared_ptr<LogWorkRepo> repo) : m_repo(std::move(repo)) {}
    const std::shared_ptr<LogWorkRepo> &repo() const { return m_repo; }

    QCoro::Task<Either<network::ErrorDataModel, Done>> call(std::optional<QString> comment, bool adjust,
                                                            QString issueKey, std::optional<QString> newEstimate,
                                                            QDateTime started, qint64 timeSpentSeconds);

private:
    std::shared_ptr<LogWorkRepo> m_repo;
};

} // namespace orvane
