#pragma once

// Where a sliding bottom sheet settles when a drag ends. Positions are the
// sheet's height as a fraction of the available height.

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class SlidingSheetLogic : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit SlidingSheetLogic(QObject *parent = nullptr) : QObject(parent) {}

    // A fling faster than this (fractions per second) picks the next snap in
    // its direction.
    static constexpr double flingVelocity = 1.2;

    // The snap to settle at after a drag released at `position` moving at
    // `velocity` (fractions per second, positive upwards); 0 closes the sheet
    // (a downward fling from the lowest snap, or a release below half of it).
    // Snaps need not be sorted; an empty list settles where it is.
    Q_INVOKABLE static double settle(double position, double velocity, const QList<double> &snaps);
    // The position kept inside [0, the highest snap].
    Q_INVOKABLE static double clampPosition(double position, const QList<double> &snaps);
};

} // namespace orvane
