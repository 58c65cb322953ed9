#include "httpprot/RequestHeader.h"
#include "httpprot/RequestTarget.h"

#include <gtest/gtest.h>

using namespace httpprot;

namespace {

TEST(RequestTarget, DirectGoesToTheUrlsHostAndPort)
{
    RequestTarget t = TargetForUrl("http://server", "", "80");
    EXPECT_EQ(t.hostName, "server");
    EXPECT_EQ(t.port, "80");
    EXPECT_EQ(t.path, "/");
    EXPECT_EQ(t.targetHost, "server");
    EXPECT_EQ(t.documentName, "document.htm");
    EXPECT_FALSE(t.viaProxy);

    t = TargetForUrl("http://joe:se:cret@server:8080/dir/?q=1", "", "80");
    EXPECT_EQ(t.port, "8080");
    EXPECT_EQ(t.path, "/dir/?q=1");
    EXPECT_EQ(t.user, "joe");
    EXPECT_EQ(t.password, "se:cret");
    EXPECT_EQ(t.documentName, "document.htm"); // "?q=1" is all that follows the last "/"

    EXPECT_EQ(TargetForUrl("http://server/dir/", "", "80").documentName, "dir");
    EXPECT_EQ(TargetForUrl("http://server/a/b.html?x=1", "", "80").documentName, "b.html");
}

TEST(RequestTarget, ProxyGetsAnAbsoluteUriWithTheOriginsPort)
{
    RequestTarget t = TargetForUrl("http://server:8080/x", "proxy.lan:3128", "80");
    EXPECT_TRUE(t.viaProxy);
    EXPECT_EQ(t.hostName, "proxy.lan");
    EXPECT_EQ(t.port, "3128");
    EXPECT_EQ(t.path, "http://server:8080/x");
    EXPECT_EQ(t.targetHost, "server");
    EXPECT_EQ(t.documentName, "x");

    t = TargetForUrl("server/page.html", "proxy.lan", "8000");
    EXPECT_EQ(t.port, "8000");
    EXPECT_EQ(t.path, "http://server/page.html");
    t = TargetForUrl("http://server", "http://proxy.lan:81/", "80");
    EXPECT_EQ(t.hostName, "proxy.lan");
    EXPECT_EQ(t.port, "81");
    EXPECT_EQ(t.path, "http://server");
}

struct LocationCase {
    const char* location;
    bool viaProxy;
    const char* hostName;
    const char* port;
    const char* path;
    const char* targetHost;
};

void PrintTo(const LocationCase& c, std::ostream* out)
{
    *out << '"' << c.location << (c.viaProxy ? "\" via proxy" : "\"");
}

class Relocation : public testing::TestWithParam<LocationCase> {};

TEST_P(Relocation, MovesTheTarget)
{
    const LocationCase& c = GetParam();
    RequestTarget t = c.viaProxy ? TargetForUrl("http://origin:8080/dir/a.html", "proxy", "3128")
                                 : TargetForUrl("http://origin:8080/dir/a.html", "", "80");
    ApplyLocation(c.location, t);
    EXPECT_EQ(t.hostName, c.hostName) << c.location;
    EXPECT_EQ(t.port, c.port) << c.location;
    EXPECT_EQ(t.path, c.path) << c.location;
    EXPECT_EQ(t.targetHost, c.targetHost) << c.location;
    EXPECT_EQ(t.documentName, "a.html") << "the document keeps its name across hops";
}

INSTANTIATE_TEST_SUITE_P(Direct, Relocation, testing::Values(
    LocationCase{"/new.html", false, "origin", "8080", "/new.html", "origin"},
    LocationCase{"http://other/b", false, "other", "8080", "/b", "other"},
    LocationCase{"http://other:81/b", false, "other", "81", "/b", "other"},
    LocationCase{"http://other", false, "other", "8080", "/", "other"},
    LocationCase{"page.html", false, "origin", "8080", "http://origin/page.html", "origin"},
    LocationCase{"//cdn/x", false, "cdn", "8080", "/x", "cdn"},
    LocationCase{"http:/y", false, "origin", "8080", "http://origin/y", "origin"},
    LocationCase{"", false, "origin", "8080", "http://origin/", "origin"}));

INSTANTIATE_TEST_SUITE_P(ViaProxy, Relocation, testing::Values(
    LocationCase{"/new.html", true, "proxy", "3128", "http://origin:8080/new.html", "origin"},
    LocationCase{"page.html", true, "proxy", "3128", "http://origin:8080/page.html", "origin"},
    LocationCase{"http://other/b", true, "proxy", "3128", "http://other/b", "other"},
    LocationCase{"http://other:81", true, "proxy", "3128", "http://other:81/", "other"},
    LocationCase{"//cdn/x", true, "proxy", "3128", "http://cdn/x", "cdn"},
    LocationCase{"", true, "proxy", "3128", "http://origin:8080/", "origin"}));

TEST(Relocation, RelativeLocationsFollowTheLastAbsoluteOne)
{
    RequestTarget t = TargetForUrl("http://a:1/x", "proxy", "3128");
    ApplyLocation("http://b:2/y", t);
    ApplyLocation("/z", t);
    EXPECT_EQ(t.path, "http://b:2/z");
    EXPECT_EQ(t.targetHost, "b");
}

struct SchemeCase {
    const char* url;
    bool viaProxy;
    const char* location; // "" : none
    bool tls;
    const char* port;       // where the connection goes
    const char* requestUri; // what is asked for
    const char* tunnel;     // CONNECT authority (https through the proxy only)
};

void PrintTo(const SchemeCase& c, std::ostream* out)
{
    *out << '"' << c.url << (c.viaProxy ? "\" via proxy" : "\"") << (*c.location ? " to " : "") << c.location;
}

class SchemeChange : public testing::TestWithParam<SchemeCase> {};

TEST_P(SchemeChange, PicksTransportPortAndRequestUri)
{
    const SchemeCase& c = GetParam();
    RequestTarget t = TargetForUrl(c.url, c.viaProxy ? "proxy:3128" : "", "80");
    if (*c.location)
        ApplyLocation(c.location, t);
    EXPECT_EQ(t.tls, c.tls);
    EXPECT_EQ(t.port, c.port);
    EXPECT_EQ(RequestUri(t), c.requestUri);
    if (t.viaProxy && t.tls) {
        EXPECT_EQ(TunnelAuthority(t), c.tunnel);
    }
}

INSTANTIATE_TEST_SUITE_P(HttpAndHttps, SchemeChange, testing::Values(
    SchemeCase{"https://server/x", false, "", true, "443", "/x", ""},
    SchemeCase{"HTTPS://server:8443", false, "", true, "8443", "/", ""},
    SchemeCase{"http://origin:8080/a", false, "https://secure/b", true, "443", "/b", ""},
    SchemeCase{"http://origin/a", false, "https://secure:9443/b", true, "9443", "/b", ""},
    SchemeCase{"https://origin/a", false, "http://plain/b", false, "80", "/b", ""},
    SchemeCase{"https://origin:8443/a", false, "/c", true, "8443", "/c", ""},
    SchemeCase{"https://origin/a", false, "//cdn/x", true, "443", "/x", ""},
    SchemeCase{"https://origin/a", true, "//cdn/x", true, "3128", "/x", "cdn:443"},
    SchemeCase{"https://server/x?y=1", true, "", true, "3128", "/x?y=1", "server:443"},
    SchemeCase{"https://server:8443", true, "", true, "3128", "/", "server:8443"},
    SchemeCase{"http://origin/a", true, "https://secure/b", true, "3128", "/b", "secure:443"},
    SchemeCase{"https://origin/a", true, "http://plain/b", false, "3128", "http://plain/b", ""}));

// Settings are built from temporaries: GCC 12 misreads assignments of literals (-Wrestrict).
using S = std::string;

TEST(RequestHeader, EveryLineInItsOrder)
{
    RequestHeaderSettings s;
    s.method = S("POST");
    s.path = S("/form");
    s.sender = S("me@example.org");
    s.reference = S("http://ref/");
    s.contentTypePost = S("application/x-www-form-urlencoded");
    s.agent = S("Tarnby v1.1c");
    s.targetHost = S("server");
    s.noCache = true;
    s.postSize = 12;
    s.modifiedSince = QDateTime(QDate(1994, 11, 6), QTime(8, 49, 37));
    s.username = S("Aladdin");
    s.password = S("open sesame");
    s.viaProxy = true;
    s.proxyUsername = S("p");
    s.proxyPassword = S("q");
    s.cookie = S("a=b");
    EXPECT_EQ(RequestHeaderLines(s), (std::vector<std::string>{
        "POST /form HTTP/1.0", "From: me@example.org", "Referer: http://ref/",
        "Content-Type: application/x-www-form-urlencoded", "User-Agent: Tarnby v1.1c",
        "Host: server", "Pragma: no-cache", "Content-Length: 12",
        "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT",
        "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==", "Proxy-Authorization: Basic cDpx",
        "Cookie: a=b", ""}));
}

TEST(RequestHeader, OnlyHostIsAlwaysSent)
{
    RequestHeaderSettings s;
    s.method = S("GET");
    s.path = S("/");
    s.targetHost = S("server");
    s.contentTypePost = S("text/plain"); // only for POST
    s.proxyUsername = S("p");            // only through a proxy
    EXPECT_EQ(RequestHeaderLines(s), (std::vector<std::string>{"GET / HTTP/1.0", "Host: server", ""}));
    s.method = S("POST");
    s.contentTypePost = S();
    EXPECT_EQ(RequestHeaderLines(s),
              (std::vector<std::string>{"POST / HTTP/1.0", "Host: server", "Content-Length: 0", ""}));
}

} // namespace

// What a location does to the credentials, and which locations are not followed at all.
struct VerdictCase {
    const char* url;
    bool viaProxy;
    std::string location;
    LocationVerdict verdict;
};

void PrintTo(const VerdictCase& c, std::ostream* out)
{
    *out << '"' << c.url << "\" to \"" << c.location << (c.viaProxy ? "\" via proxy" : "\"");
}

class LocationVerdicts : public testing::TestWithParam<VerdictCase> {};

TEST_P(LocationVerdicts, TellSameOriginFromAnotherAndRefuseWhatIsNotHttp)
{
    const VerdictCase& c = GetParam();
    RequestTarget t = TargetForUrl(c.url, c.viaProxy ? "proxy:3128" : "", "80");
    const RequestTarget before = t;
    EXPECT_EQ(ApplyLocation(c.location, t), c.verdict);
    if (c.verdict == LocationVerdict::OtherScheme || c.verdict == LocationVerdict::ControlCharacters) {
        EXPECT_EQ(t.hostName, before.hostName) << "a refused location moves nothing";
        EXPECT_EQ(t.port, before.port);
        EXPECT_EQ(t.path, before.path);
    }
}

using V = LocationVerdict;
INSTANTIATE_TEST_SUITE_P(SameOrigin, LocationVerdicts, testing::Values(
    VerdictCase{"http://origin/a", false, "/b", V::SameOrigin},
    VerdictCase{"http://origin/a", false, "page.html", V::SameOrigin},
    VerdictCase{"http://origin/a", false, "http://ORIGIN/c", V::SameOrigin},
    VerdictCase{"http://origin/a", false, "http://origin:80/c", V::SameOrigin},
    VerdictCase{"https://origin/a", false, "//origin/c", V::SameOrigin},
    VerdictCase{"http://origin:8080/a", false, "origin:8080/c", V::SameOrigin},
    VerdictCase{"http://origin/a", true, "http://origin/c", V::SameOrigin}));

INSTANTIATE_TEST_SUITE_P(NewOrigin, LocationVerdicts, testing::Values(
    VerdictCase{"https://origin/a", false, "http://origin/a", V::NewOrigin},
    VerdictCase{"http://origin/a", false, "https://origin/a", V::NewOrigin},
    VerdictCase{"http://origin/a", false, "http://other/a", V::NewOrigin},
    VerdictCase{"http://origin/a", false, "http://origin:8080/a", V::NewOrigin},
    VerdictCase{"http://origin/a", false, "//other/a", V::NewOrigin},
    VerdictCase{"https://origin/a", true, "http://origin/a", V::NewOrigin},
    VerdictCase{"http://origin/a", true, "http://origin:81/a", V::NewOrigin}));

INSTANTIATE_TEST_SUITE_P(Refused, LocationVerdicts, testing::Values(
    VerdictCase{"http://origin/a", false, "ftp://origin:2121/", V::OtherScheme},
    VerdictCase{"http://origin/a", false, "FTP://origin:21/x", V::OtherScheme},
    VerdictCase{"http://origin/a", false, "gopher://origin:70/1", V::OtherScheme},
    VerdictCase{"http://origin/a", false, "file:///etc/passwd", V::OtherScheme},
    VerdictCase{"http://origin/a", false, "file:/etc/passwd", V::OtherScheme},
    VerdictCase{"http://origin/a", false, "javascript:alert(1)", V::OtherScheme},
    VerdictCase{"http://origin/a", false, "mailto:joe@origin", V::OtherScheme},
    VerdictCase{"http://origin/a", false, " ftp://origin:2121/", V::OtherScheme},
    VerdictCase{"http://origin/a", true, "ftp://origin:2121/", V::OtherScheme},
    VerdictCase{"https://origin/a", false, "/a\rX-Injected: 1", V::ControlCharacters},
    VerdictCase{"http://origin/a", false, std::string("/a\0b", 4), V::ControlCharacters},
    VerdictCase{"http://origin/a", false, "/a\tb", V::ControlCharacters},
    VerdictCase{"http://origin/a", false, "/a\x7f", V::ControlCharacters}));
