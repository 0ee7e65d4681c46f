/*
 * Checks that Either keeps track of which side it holds, through fold, map, rightOr and
 * comparison, even when both sides have the same type.
 */
#include "app/core/either.h"

#include <QString>

#include <gtest/gtest.h>

namespace either_test {

using orvane::Either;
using orvane::Left;
using orvane::Right;

namespace {
Either<QString, int> half(int v)
{
    // An odd negative v gives -1 here, which also counts as true and takes the left side.
    if (v % 2)
        return Left(QStringLiteral("odd"));
    return Right(v / 2);
}
} // namespace

TEST(Either, FoldPicksTheSideHeld)
{
    const auto ok = half(8);
    const auto bad = half(3);
    EXPECT_TRUE(ok.isRight());
    EXPECT_TRUE(bad.isLeft());
    auto describe = [](const Either<QString, int> &e) {
        return e.fold([](const QString &l) { return QString(QStringLiteral("error ") + l); },
                      [](int r) { return QString::number(r); });
    };
    EXPECT_EQ(describe(ok), QStringLiteral("4"));
    EXPECT_EQ(describe(bad), QStringLiteral("error odd"));
    // map changes a right value only: 4 becomes 40, while the left "odd" below passes through as
    // it was.
    EXPECT_EQ(ok.map([](int v) { return v * 10; }).rightValue(), 40);
    EXPECT_EQ(bad.map([](int v) { return v * 10; }).leftValue(), QStringLiteral("odd"));
    EXPECT_EQ(bad.rightOr(-1), -1);
}

TEST(Either, SameTypeOnBothSidesStaysDistinct)
{
    const Either<QString, QString> l = Left(QStringLiteral("x"));
    const Either<QString, QString> r = Right(QStringLiteral("x"));
    EXPECT_TRUE(l.isLeft());
    EXPECT_TRUE(r.isRight());
    // Equal texts are not enough; the side held counts too.
    EXPECT_FALSE(l == r);
}

} // namespace either_test
