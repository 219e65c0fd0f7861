#pragma once
// Where this build's tests find their fixtures, the build tree and cmake.
#include <QString>

namespace vilmara::test {

QString FixturesDir();   // tests/fixtures of the source tree
QString BuildDir();      // the top of this build tree
QString CMakeCommand();  // the cmake that configured it

}  // namespace vilmara::test
