// The program's headless run in-process: exit status 0, 1 or 2, saved state that lasts
// between runs unless --fresh, and a refused script that touches nothing.

#include "app/headless_run.h"

#include <httplib.h>

#include <sstream>
#include <thread>

#include "app/program_paths.h"
#include "engine/store/temp_store_dir.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// Gives each test its own data folder and scene folder, both new because gtest builds a fresh
// fixture for each test. Within one test the data folder is shared by successive run() calls,
// which is how the tests see saved state carry over. The options also persist, so a flag set for
// one run stays set until it is changed back.
class HeadlessRunTest : public ::testing::Test {
  protected:
    HeadlessRunTest() {
        // A build list with no scenes is enough for scripts that only use keys, frames and time.
        // Without the file the run is refused with status 2, as AMissingScriptOrSceneFolderIsNamed
        // checks.
        writeBytes(scenes.path() / "build-list.json", R"({"format": "kerbside-build-list/1", "scenes": []})");
        options.headless = true;
        options.dataDir = data.path();
        options.sceneDir = scenes.path();
    }
    // Writes the script over the previous check.ksc, points options.scenario at it and replaces
    // out and err, so both hold the latest run's text only. A test that needs another scenario
    // path must call runHeadless itself.
    int run(const std::string& script) {
        writeBytes(scenes.path() / "check.ksc", script);
        options.scenario = scenes.path() / "check.ksc";
        std::ostringstream outStream, errStream;
        const int code = runHeadless(options, "kerbside", outStream, errStream);
        out = outStream.str();
        err = errStream.str();
        return code;
    }

    TempStoreDir data, scenes;
    AppOptions options;
    std::string out, err;
};

// The second script's first expect fails and its second still passes, giving "1 passed, 1 failed":
// a failed expect does not stop the script. That run also relies on the Sfx value saved by the
// first.
TEST_F(HeadlessRunTest, ExitsZeroOnlyWhenEveryExpectPassed) {
    EXPECT_EQ(run("key set int Sfx 1\nexpect key int Sfx == 1\n"), 0) << out << err;
    EXPECT_THAT(out, ::testing::EndsWith("\n1 passed, 0 failed\n"));
    EXPECT_EQ(run("expect key int Sfx == 2\nexpect key int Sfx == 1\n"), 1) << out << err;
    EXPECT_THAT(out, ::testing::EndsWith("\n1 passed, 1 failed\n"));
}

TEST_F(HeadlessRunTest, SavedStateLastsUntilAFreshRun) {
    ASSERT_EQ(run("key set int TotalCash 500\n"), 0) << err;
    EXPECT_EQ(run("expect key int TotalCash == 500\n"), 0) << out;
    // From here the store is removed before the script runs, so TotalCash reads 0 instead of the
    // saved 500.
    options.fresh = true;
    EXPECT_EQ(run("expect key int TotalCash == 0\n"), 0) << out;
}

// The script holds nothing but the expect, so the value 3 has to be in place before any step runs.
TEST_F(HeadlessRunTest, TheLanguageIsSavedBeforeTheFirstStep) {
    options.language = 3;
    EXPECT_EQ(run("expect key int WLanguage == 3\n"), 0) << out << err;
}

// The refused script starts with a valid line that would set TotalCash to 0, and the run is also
// marked fresh. If the store were cleared before the script was parsed, or lines ran as they were
// read, the final check would find 0 instead of 500.
TEST_F(HeadlessRunTest, ARefusedScriptTouchesNothing) {
    ASSERT_EQ(run("key set int TotalCash 500\n"), 0) << err;
    options.fresh = true;
    EXPECT_EQ(run("key set int TotalCash 0\nfly away\n"), 2);
    EXPECT_THAT(err, ::testing::HasSubstr("check.ksc:2: unknown command \"fly\""));
    EXPECT_THAT(err, ::testing::HasSubstr("was refused; nothing was run"));
    EXPECT_EQ(out, "");
    // Must be switched off before the last run, or the check would itself clear the value it looks
    // for.
    options.fresh = false;
    EXPECT_EQ(run("expect key int TotalCash == 500\n"), 0) << out;
}

TEST_F(HeadlessRunTest, AScriptThatIsNotAFileIsRefusedAndAFreshRunRemovesNothing) {
    ASSERT_EQ(run("key set int TotalCash 500\n"), 0) << err;
    options.fresh = true;
    // A folder, an endless device and a special file under /proc: none is an ordinary script.
    // Reading /dev/zero until its end would never finish, so it has to be refused without that.
    for (const std::filesystem::path& notAScript :
         {scenes.path(), std::filesystem::path("/dev/zero"), std::filesystem::path("/proc/self/mem")}) {
        // Calls runHeadless directly because run() would set the scenario back to check.ksc.
        options.scenario = notAScript;
        std::ostringstream outStream, errStream;
        EXPECT_EQ(runHeadless(options, "kerbside", outStream, errStream), 2) << notAScript;
        EXPECT_THAT(errStream.str(), ::testing::HasSubstr(notAScript.string() + ": cannot be read"));
        EXPECT_EQ(outStream.str(), "");
    }
    options.fresh = false;
    EXPECT_EQ(run("expect key int TotalCash == 500\n"), 0) << out;
}

// The advert diagnostics screen against a configuration server on 127.0.0.1 that offers
// two networks of equal weight: each advert goes to one of them by the percent draw.
TEST(HeadlessRunAdverts, WithAConfigurationServerTheRunRepeatsByteForByte) {
    httplib::Server server;
    server.Get("/config", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"format": "kerbside-ads-config/1", "mediationMode": "PercentMediation",
            "advertiserSettings": [
              {"advertiser": "Admob", "useSDK": true, "weight": 50,
               "infoList": [{"data": "b", "displayName": "banner"}, {"data": "i", "displayName": "inter"},
                            {"data": "r", "displayName": "reward"}]},
              {"advertiser": "Vungle", "useSDK": true, "weight": 50,
               "infoList": [{"data": "B", "displayName": "banner"}, {"data": "I", "displayName": "inter"},
                            {"data": "R", "displayName": "reward"}, {"data": "app", "displayName": "app"}]}]})",
                             "application/json");
    });
    // The system picks a free port, so the test cannot clash with another server. Binding here,
    // before the thread starts, makes the number known for the URL below.
    const int port = server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop() is called, so it needs a thread of its own. The loop
    // that follows waits for the server to be up before any run asks it for the configuration.
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    TempStoreDir scripts;
    // Eight interstitials, each closed after its countdown: the close button's path names
    // the network that showed it, so the output spells out the draw.
    std::string script = "load 4\nwait until log \"InitSDK Callback done\" timeout 10\nseconds 2\n";
    // Each round takes 7 script seconds, 6 before the close button is pressed and 1 after, so
    // eight rounds take 56.
    for (int i = 0; i < 8; ++i)
        script += "press /Canvas/TestInter\nseconds 6\npress name:CloseButton\nseconds 1\n";
    // Makes the run itself exit with 1 unless eight adverts were closed, so two equally broken
    // runs cannot pass by merely matching. The fragment holds two spaces before True.
    script += "expect log \"Close callback  True\" count 8\n";
    writeBytes(scripts.path() / "adverts.ksc", script);
    std::string outputs[2];
    // Each run gets its own empty data folder, so the second cannot start from what the first
    // saved. The script, server and port are shared, so they bring no difference into the output.
    for (std::string& output : outputs) {
        TempStoreDir data;
        AppOptions options;
        options.headless = true;
        options.scenario = scripts.path() / "adverts.ksc";
        options.dataDir = data.path();
        options.sceneDir = defaultSceneDir("kerbside");
        options.adsConfig = "http://127.0.0.1:" + std::to_string(port) + "/config";
        std::ostringstream out, err;
        // EXPECT is needed rather than ASSERT: an early return would destroy the serving thread
        // before it was joined, and that ends the whole process.
        EXPECT_EQ(runHeadless(options, "kerbside", out, err), 0) << out.str() << err.str();
        output = out.str();
    }
    // Has to come before join(), which would otherwise wait forever for the listening call to
    // return.
    server.stop();
    serving.join();
    EXPECT_EQ(outputs[0], outputs[1]);
}

// Checks both missing inputs. For the scene folder, run() still writes its script into the
// existing scenes folder, so the script can be read and only the build list is absent.
TEST_F(HeadlessRunTest, AMissingScriptOrSceneFolderIsNamed) {
    options.scenario = scenes.path() / "lost.ksc";
    std::ostringstream outStream, errStream;
    EXPECT_EQ(runHeadless(options, "kerbside", outStream, errStream), 2);
    EXPECT_THAT(errStream.str(), ::testing::HasSubstr("lost.ksc: cannot be read"));

    options.sceneDir = scenes.path() / "nowhere";
    EXPECT_EQ(run("frames 1\n"), 2);
    EXPECT_THAT(err, ::testing::HasSubstr("--scenes: "));
    EXPECT_THAT(err, ::testing::HasSubstr("nowhere/build-list.json: cannot be read"));
}

}  // namespace
}  // namespace kerbside::testing

namespace kerbside::testing {
namespace {

// The length of the recording follows the script's time: 1.5 s makes 72000 stereo frames of 4
// bytes, 288044 bytes with the header.
TEST_F(HeadlessRunTest, RecordAudioWritesTheRunsSoundAsAWavFile) {
    options.recordAudio = data.path() / "run.wav";
    ASSERT_EQ(run("seconds 1.5\n"), 0) << out << err;
    EXPECT_THAT(out, ::testing::HasSubstr("1.5 s of sound written to " + options.recordAudio->string()));
    // 44 bytes of header, then 1.5 s of 16-bit stereo at 48 kHz.
    EXPECT_EQ(std::filesystem::file_size(*options.recordAudio), 44u + 72000u * 4u);
    // The parent folder does not exist, so the file cannot be created. The check is that the
    // message names the flag.
    options.recordAudio = data.path() / "no-such-folder" / "run.wav";
    run("seconds 0.1\n");
    EXPECT_THAT(err, ::testing::HasSubstr("--record-audio: "));
}

}  // namespace
}  // namespace kerbside::testing
