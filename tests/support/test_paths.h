#pragma once

#include <QString>

// Where the tests find the checkout, the build's data folder and the
// programs built beside them. The values live in one generated source per
// test program, so no other test object carries an absolute path and a
// second checkout of the project shares the compiler cache.
namespace orvane::test {
QString sourceDir();
QString fixturesDir();
QString dataAssetsDir();
QString orvaneBinary();
QString testAppModule();
QString modelCheck();
QString renderDir();
} // namespace orvane::test
