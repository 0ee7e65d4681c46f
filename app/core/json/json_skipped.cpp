#include "app/core/json/json_skipped.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSkipped, "orvane.models")

namespace orvane::json {

namespace {

thread_local SkippedItemsWatch *t_watch = nullptr;

} // namespace

QString SkippedItem::toString() const { return name + u" (" + error.toString() + u')'; }

QStringList skippedNames(const QList<SkippedItem> &items)
{
    QStringList names;
    names.reserve(items.size());
    for (const auto &item : items)
        names.push_back(item.name);
    return names;
}

QString itemName(const Node &item, qsizetype index, std::initializer_list<std::string_view> keys)
{
    if (item.isObject()) {
        for (const std::string_view key : keys) {
            const QString name = item.with(key, [](const Node &value) {
                if (value.isText())
                    return value.toText();
                if (value.isInteger())
                    return QString::number(value.toInt());
                return QString();
            });
            if (!name.isEmpty())
                return name;
        }
    }
    return u'#' + QString::number(index + 1);
}

void noteSkipped(const char *what, const QList<SkippedItem> &items)
{
    for (const auto &item : items)
        qCWarning(lcSkipped).noquote() << "left out of the" << what << "an item that could not be read:"
                                       << item.toString();
    if (t_watch)
        t_watch->m_items += items;
}

SkippedItemsWatch::SkippedItemsWatch() : m_outer(t_watch) { t_watch = this; }

SkippedItemsWatch::~SkippedItemsWatch() { t_watch = m_outer; }

} // namespace orvane::json
