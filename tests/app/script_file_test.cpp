// Reading a script from disk: only a regular file is a script, and the size cap holds
// while the file is read, so a wrong path neither runs as an empty script nor hangs.

#include "app/script_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/store/temp_store_dir.h"

namespace kerbside {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(ScriptFile, WhatIsNotARegularFileOrCannotBeReadIsRefused) {
    TempStoreDir dir;
    const auto fifo = dir.path() / "pipe.ksc";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody ever writes to it
    struct Case {
        std::filesystem::path path;
        const char* why;
    };
    for (const Case& c : {Case{dir.path(), "it is a folder, not a scenario script file"},
                          Case{"/dev/zero", "it is a device"}, Case{fifo, "it is a pipe"},
                          Case{dir.path() / "lost.ksc", "cannot be read (No such file or directory)"},
                          // A regular file whose first read fails, for anyone, root included.
                          Case{"/proc/self/mem", "cannot be read (Input/output error)"}}) {
        const ScriptFileRead read = readScriptFile(c.path);
        EXPECT_FALSE(read.text) << c.path;
        EXPECT_THAT(read.error, StartsWith(c.path.string() + ": ")) << c.path;
        EXPECT_THAT(read.error, HasSubstr(c.why)) << c.path;
    }
}

TEST(ScriptFile, AnUnreadableFileIsNamed) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file whatever its permissions";
    TempStoreDir dir;
    const auto file = dir.path() / "locked.ksc";
    writeBytes(file, "frames 1\n");
    ::chmod(file.c_str(), 0);
    EXPECT_THAT(readScriptFile(file).error, HasSubstr("locked.ksc: cannot be read (Permission denied)"));
}

TEST(ScriptFile, ReadsAWholeFileUpToTheCapAndRefusesOneByteMore) {
    TempStoreDir dir;
    const auto file = dir.path() / "s.ksc";
    writeBytes(file, "frames 1\n");
    EXPECT_EQ(readScriptFile(file, 9).text, "frames 1\n");
    const ScriptFileRead over = readScriptFile(file, 8);
    EXPECT_FALSE(over.text);
    EXPECT_THAT(over.error, HasSubstr("s.ksc: is larger than 8 bytes; is it a scenario script?"));
    writeBytes(file, "");
    EXPECT_EQ(readScriptFile(file).text, "");
}

}  // namespace
}  // namespace kerbside
