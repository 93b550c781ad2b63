// The configuration address: a web address whose path is "/config", nothing else.

#include <string>

#include <gtest/gtest.h>

#include "ads/config/config_address.h"
#include "ads/config/config_settings.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"

namespace kerbside {
namespace {

struct Taken {
    const char* url;
    const char* origin;
};

TEST(ConfigAddress, WebAddressesEndingInConfigAreTaken) {
    for (const Taken& t : {Taken{"http://127.0.0.1:8080/config", "http://127.0.0.1:8080"},
                           Taken{"https://ads.example.com/config", "https://ads.example.com:443"},
                           Taken{"HTTP://Ads.Example.COM/config", "http://ads.example.com:80"},
                           Taken{"hTtPs://ads_eu.example/config", "https://ads_eu.example:443"},
                           Taken{"http://[::1]:9000/config", "http://[::1]:9000"}}) {
        std::string why;
        const auto address = parseConfigAddress(t.url, why);
        ASSERT_TRUE(address) << t.url << ": " << why;
        EXPECT_EQ(address->origin(), t.origin);
        EXPECT_EQ(address->path, "/config");
    }
}

struct Refused {
    const char* url;
    const char* why;
};

TEST(ConfigAddress, AnythingElseIsRefusedWithTheReason) {
    for (const Refused& r :
         {Refused{"", "empty"}, Refused{"127.0.0.1:8080/config", "not a web address"},
          Refused{"ftp://host/config", "not http or https"},
          Refused{"file:///etc/passwd", "not http or https"}, Refused{"http://host/", "not \"/config\""},
          Refused{"http://host", "not \"/config\""}, Refused{"http://host/config/", "not \"/config\""},
          Refused{"http://host/configs", "not \"/config\""},
          Refused{"http://host/config?x=1", "not \"/config\""},
          Refused{"http://host/../config", "not \"/config\""},
          Refused{"http://user:secret@host/config", "user name or password"},
          Refused{"http://host:0/config", "port"}, Refused{"http://host:70000/config", "port"},
          Refused{"http://host:/config", "port is empty"}, Refused{"http://ho st/config", "space"},
          Refused{"http://host;rm/config", "host"}, Refused{"http:///config", "host is empty"}}) {
        std::string why;
        EXPECT_FALSE(parseConfigAddress(r.url, why)) << r.url;
        EXPECT_NE(why.find(r.why), std::string::npos) << r.url << ": " << why;
    }
}

TEST(ConfigAddress, TheProgramsAddressIsRefusedWithALogLineAndTheOldOneStays) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    EXPECT_TRUE(setConfigAddress(runtime, "http://127.0.0.1:9/config"));
    EXPECT_FALSE(setConfigAddress(runtime, "http://127.0.0.1:9/other\n"));
    EXPECT_TRUE(runtime.log().contains("Ads configuration address \"http://127.0.0.1:9/other?\" refused"));
    EXPECT_FALSE(setConfigAddress(runtime, "http://ads:hunter2@127.0.0.1:9/config"));
    EXPECT_TRUE(runtime.log().contains("\"http://***@127.0.0.1:9/config\" refused"));
    EXPECT_FALSE(runtime.log().contains("hunter2"));
    ASSERT_TRUE(adsConfigSettings(runtime).address);
    EXPECT_EQ(adsConfigSettings(runtime).address->text(), "http://127.0.0.1:9/config");
}

}  // namespace
}  // namespace kerbside
