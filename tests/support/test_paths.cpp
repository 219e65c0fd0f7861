#include "test_paths.h"

// The paths come from this one file's command line: on every test file's they would keep a
// clone in another folder from reusing the compiler cache.
namespace vilmara::test {

QString FixturesDir() { return QStringLiteral(VILMARA_FIXTURES); }
QString BuildDir() { return QStringLiteral(VILMARA_BUILD_DIR); }
QString CMakeCommand() { return QStringLiteral(VILMARA_CMAKE_COMMAND); }

}  // namespace vilmara::test
