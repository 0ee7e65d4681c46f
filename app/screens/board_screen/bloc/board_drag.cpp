#include "app/screens/board_screen/bloc/board_drag.h"

#include <QVariantMap>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane::board {

std::optional<RankKeys> rankKeysForDrop(const QStringList &keys, int from, int to)
{
    const int n = int(keys.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return std::nullopt;
    RankKeys out;
    if (from < to) {
        out.rankAfterKey = keys.at(to);
        out.rankBeforeKey = to + 1 < n ? keys.at(to + 1) : QString();
    } else {
        out.rankBeforeKey = keys.at(to);
        out.rankAfterKey = to > 0 ? keys.at(to - 1) : QString();
    }
    return out;
}

double horizontalAutoScroll(double x, double left, double width, double offset, double maxOffset, bool rightToLeft,
                            bool backlog)
{
    const double step = backlog ? 5 : 7;
    const double end = std::max(0.0, maxOffset);
    const bool nearLeft = x < left + 100;
    const bool nearRight = x > left + width - 100;
    const bool back = (rightToLeft && !backlog) ? nearRight : nearLeft;
    const bool forward = (rightToLeft && !backlog) ? nearLeft : nearRight;
    if (back)
        offset = std::max(0.0, offset - step);
    if (forward)
        offset = std::min(end, offset + step);
    return offset;
}

VerticalStep verticalAutoScroll(double y, double top, double height, double offset, double maxOffset)
{
    const double end = std::max(0.0, maxOffset);
    if (y < top + 50 && offset > 0)
        return {std::max(0.0, offset - 50), false};
    if (y > top + height - 50 && offset < end)
        return {std::min(end, offset + 50), true};
    return {offset, false};
}

QVariantMap BoardAutoScroll::vertical(double y, double top, double height, double offset, double maxOffset) const
{
    const VerticalStep s = verticalAutoScroll(y, top, height, offset, maxOffset);
    return {{u"offset"_s, s.offset}, {u"animate"_s, s.animate}};
}

} // namespace orvane::board

#include "moc_board_drag.cpp"
