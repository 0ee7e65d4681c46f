#include "app/screens/log_work_screen/domain/log_work_repo.h"

namespace orvane {

QCoro::Task<Either<network::ErrorDataModel, models::TimeTracking>>
LogWorkRepoImpl::getTimeTrackingData(QString issueKey)
{
    auto data = m_dataRepo; // the repository may be replaced while the call runs
    co_return co_await data->getTimeTrackingData(std::move(issueKey));
}

QCoro::Task<Either<network::ErrorDataModel, Done>>
LogWorkRepoImpl::logTime(std::optional<QString> comment, bool adjust, QString issueKey,
                         std::optional<QString> newEstimate, QDateTime started, qint64 timeSpentSeconds)
{
    auto data = m_dataRepo;
    co_return co_await data->logWork(std::move(comment), adjust, std::move(issueKey), std::move(newEstimate),
                                     std::move(started), timeSpentSeconds);
}

QCoro::Task<Either<network::ErrorDataModel, models::TimeTracking>> GetTimeTrackingDataUsecase::call(QString issueKey)
{
    auto repo = m_repo;
    co_return co_await repo->getTimeTrackingData(std::move(issueKey));
}

QCoro::Task<Either<network::ErrorDataModel, Done>>
LogTimeUsecase::call(std::optional<QString> comment, bool adjust, QString issueKey,
                     std::optional<QString> newEstimate, QDateTime started, qint64 timeSpentSeconds)
{
    auto repo = m_repo;
    co_return co_await repo->logTime(std::move(comment), adjust, std::move(issueKey), std::move(newEstimate),
                                     std::move(started), timeSpentSeconds);
}

} // namespace orvane
