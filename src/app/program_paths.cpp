/*
 * Builds the paths of installed files from the folder that holds the running executable.
 */
#include "app/program_paths.h"

#include <system_error>

namespace kerbside {

std::filesystem::path executableFolder(const char* argv0) {
    std::error_code ec;
    // On Linux this link names the running binary whatever argv0 says; with ec a failed read does
    // not throw.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path();
    if (!argv0 || !*argv0) return std::filesystem::current_path(ec);
    const std::filesystem::path given = std::filesystem::absolute(argv0, ec);
    return ec ? std::filesystem::path(argv0).parent_path() : given.parent_path();
}

std::filesystem::path defaultSceneDir(const char* argv0) {
#ifdef KERBSIDE_DEFAULT_SCENE_DIR
    std::error_code ec;
    // The folder fixed at build time may not exist where the program runs, hence the check on each
    // call.
    if (std::filesystem::is_directory(KERBSIDE_DEFAULT_SCENE_DIR, ec)) return KERBSIDE_DEFAULT_SCENE_DIR;
#endif
    return executableFolder(argv0) / "scenes";
}

std::filesystem::path demoScenarioPath(const char* argv0) {
    return executableFolder(argv0) / "scenarios" / "demo.ksc";
}

std::filesystem::path adsTestScenarioPath(const char* argv0) {
    return executableFolder(argv0) / "scenarios" / "ads-test.ksc";
}

}  // namespace kerbside
