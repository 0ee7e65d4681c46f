#include "app/local_data/local_database/watch_stream.h"

#include "app/local_data/local_database/app_database.h"

namespace orvane::local_data {

WatchStreamBase::WatchStreamBase(AppDatabase *database, QStringList tables)
    : m_database(database), m_tables(std::move(tables))
{
    if (database)
        database->registerWatch(this);
}

WatchStreamBase::~WatchStreamBase()
{
    if (m_database)
        m_database->unregisterWatch(this);
}

void WatchStreamBase::start()
{
    refresh();
}

void WatchStreamBase::refresh()
{
    // A run in flight may have started before the write: run once more after it.
    if (m_running) {
        m_dirty = true;
        return;
    }
    m_running = true;
    runDetached(drive(), QStringLiteral("watch query"));
}

QCoro::Task<> WatchStreamBase::drive()
{
    auto self = guard(this);
    do {
        m_dirty = false;
        co_await runOnce();
        if (!self)
            co_return;
        m_hasValue = true;
        ++m_deliveries;
        emit changed();
        if (!self)
            co_return;
    } while (m_dirty);
    m_running = false;
}

} // namespace orvane::local_data

#include "moc_watch_stream.cpp"
