/*
 * Gives the version and build number compiled into the program, without calling any plug-in.
 */
#include <corvane/package_info.h>

namespace corvane {

QCoro::Task<PackageInfo> PackageInfo::fromPlatform() {
  co_return PackageInfo{QStringLiteral(VORBEL_VERSION), QStringLiteral(VORBEL_BUILD_NUMBER)};
}

}  // namespace corvane
