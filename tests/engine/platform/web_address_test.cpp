// The one reading of a web address that the configuration fetch and the analytics client
// share: the parts it finds, and every refusal with its reason.

#include "engine/platform/web_address.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kerbside {
namespace {

struct Taken {
    const char* url;
    const char* origin;
    const char* target;
};

TEST(WebAddress, ReadsSchemeHostPortAndTargetInAnyLetterCase) {
    for (const Taken& t : {Taken{"http://127.0.0.1:8080/config", "http://127.0.0.1:8080", "/config"},
                           Taken{"HTTPS://Ads.Example.COM/config", "https://ads.example.com:443", "/config"},
                           Taken{"Http://host", "http://host:80", ""},
                           Taken{"https://host?q=1#top", "https://host:443", "?q=1#top"},
                           Taken{"http://[::1]:9000/a/B", "http://[::1]:9000", "/a/B"},
                           Taken{"http://[FE80::1]/", "http://[fe80::1]:80", "/"},
                           Taken{"https://ads_eu.example/Config", "https://ads_eu.example:443", "/Config"}}) {
        std::string why;
        const auto address = parseWebAddress(t.url, why);
        ASSERT_TRUE(address) << t.url << ": " << why;
        EXPECT_EQ(address->origin(), t.origin) << t.url;
        EXPECT_EQ(address->target, t.target) << t.url;
        EXPECT_FALSE(address->hasUserInfo) << t.url;
    }
    std::string why;
    const auto written = parseWebAddress("https://h:443/", why);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->portWritten);
    EXPECT_TRUE(written->secure());
    EXPECT_FALSE(parseWebAddress("https://h/", why)->portWritten);
    for (const char* local : {"http://127.0.0.1/", "http://[::1]/", "http://LocalHost/"})
        EXPECT_TRUE(parseWebAddress(local, why)->local()) << local;
    EXPECT_FALSE(parseWebAddress("http://127.0.0.2/", why)->local());
}

TEST(WebAddress, UserInfoIsNotedForTheCallerAndNeverKept) {
    std::string why;
    const auto address = parseWebAddress("https://user:secret@host/events", why);
    ASSERT_TRUE(address) << why;
    EXPECT_TRUE(address->hasUserInfo);
    EXPECT_EQ(address->host, "host");
    EXPECT_EQ(address->origin().find("secret"), std::string::npos);
}

struct Refused {
    const char* url;
    const char* why;
};

TEST(WebAddress, AnythingElseIsRefusedWithTheReason) {
    for (const Refused& r :
         {Refused{"", "the address is empty"}, Refused{"127.0.0.1:8080/config", "it is not a web address"},
          Refused{"ftp://host/config", "the scheme \"ftp\" is not http or https"},
          Refused{"FILE:///etc/passwd", "the scheme \"file\" is not http or https"},
          Refused{"http://host:0/", "the port is not a number from 1 to 65535: \"0\""},
          Refused{"http://host:70000/", "the port is not a number from 1 to 65535"},
          Refused{"http://host:8o/", "the port is not a number from 1 to 65535"},
          Refused{"http://host:/", "the port is empty"}, Refused{"http://[::1]:/", "the port is empty"},
          Refused{"http://ho st/", "a space, a control character"},
          Refused{"http://h\xc3\xa9te/", "non-ASCII"}, Refused{"http://host\n/", "a control character"},
          Refused{"http://host;rm/", "the host \"host;rm\" holds ';'"},
          Refused{"http:///config", "the host is empty"}, Refused{"http://[::1/", "no closing ']'"},
          Refused{"http://[]/", "is not an IPv6 address"},
          Refused{"http://[1.2.3.4]/", "is not an IPv6 address"},
          Refused{"http://[::1]x/", "unexpected text after the IPv6 host"}}) {
        std::string why;
        EXPECT_FALSE(parseWebAddress(r.url, why)) << r.url;
        EXPECT_THAT(why, ::testing::HasSubstr(r.why)) << r.url;
    }
    std::string why;
    EXPECT_FALSE(parseWebAddress("http://h/" + std::string(2048, 'a'), why));
    EXPECT_THAT(why, ::testing::HasSubstr("longer than 2048 characters"));
}

TEST(WebAddress, ThePrintableFormHidesControlCharactersAndCredentials) {
    EXPECT_EQ(printableAddress("http://h/a\nb"), "http://h/a?b");
    EXPECT_EQ(printableAddress("https://user:secret@host/x@y"), "https://***@host/x@y");
    EXPECT_EQ(printableAddress("not an address @ all"), "not an address @ all");
    EXPECT_EQ(printableAddress(std::string(300, 'a')), std::string(256, 'a') + "...");
}

}  // namespace
}  // namespace kerbside
