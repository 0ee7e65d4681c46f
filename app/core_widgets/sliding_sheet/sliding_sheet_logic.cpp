#include "app/core_widgets/sliding_sheet/sliding_sheet_logic.h"

#include <algorithm>
#include <cmath>

namespace orvane {

double SlidingSheetLogic::settle(double position, double velocity, const QList<double> &snaps)
{
    QList<double> sorted = snaps;
    sorted.erase(std::remove_if(sorted.begin(), sorted.end(), [](double s) { return !(s > 0); }), sorted.end());
    if (sorted.isEmpty())
        return position;
    std::sort(sorted.begin(), sorted.end());
    const double lowest = sorted.first();
    if (velocity > flingVelocity) {
        for (double s : sorted)
            if (s > position + 1e-9)
                return s;
        return sorted.last();
    }
    if (velocity < -flingVelocity) {
        for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
            if (*it < position - 1e-9)
                return *it;
        return 0;
    }
    if (position < lowest / 2)
        return 0;
    double best = sorted.first();
    for (double s : sorted)
        if (std::abs(s - position) < std::abs(best - position))
            best = s;
    return best;
}

double SlidingSheetLogic::clampPosition(double position, const QList<double> &snaps)
{
    const double top = snaps.isEmpty() ? 1.0 : *std::max_element(snaps.cbegin(), snaps.cend());
    return std::clamp(position, 0.0, top);
}

} // namespace orvane

#include "moc_sliding_sheet_logic.cpp"
