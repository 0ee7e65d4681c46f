#pragma once

// The arithmetic of a card drag: which neighbours a dropped card is ranked
// between, and how far the board and a column scroll when the pointer nears
// their edges (one step per pointer move, no timers).

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::board {

struct RankKeys {
    QString rankAfterKey;  // empty: no neighbour above
    QString rankBeforeKey; // empty: no neighbour below
    friend bool operator==(const RankKeys &, const RankKeys &) = default;
};

// The dragged card was at `from` and is dropped on the card at `to` of the
// same column (`keys` in display order): it lands on the far side of the
// target from where it came. Absent when from is unknown (-1), out of range,
// or equal to `to`.
std::optional<RankKeys> rankKeysForDrop(const QStringList &keys, int from, int to);

// One horizontal auto-scroll step of the board: the new content offset.
// x is the pointer, left and width the list's extent (window coordinates),
// maxOffset the end of the scroll range; step 7 on the board, 5 on the backlog
// (which has no right-to-left case).
double horizontalAutoScroll(double x, double left, double width, double offset, double maxOffset, bool rightToLeft,
                            bool backlog);

struct VerticalStep {
    double offset = 0;
    bool animate = false; // downward steps animate over 100 ms
    friend bool operator==(const VerticalStep &, const VerticalStep &) = default;
};
// One vertical auto-scroll step of a column's card list.
VerticalStep verticalAutoScroll(double y, double top, double height, double offset, double maxOffset);

// The QML face of the steps.
class BoardAutoScroll : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE double horizontal(double x, double left, double width, double offset, double maxOffset,
                                  bool rightToLeft, bool backlog) const
    {
        return horizontalAutoScroll(x, left, width, offset, maxOffset, rightToLeft, backlog);
    }
    // {offset, animate}
    Q_INVOKABLE QVariantMap vertical(double y, double top, double height, double offset, double maxOffset) const;
};

} // namespace orvane::board
