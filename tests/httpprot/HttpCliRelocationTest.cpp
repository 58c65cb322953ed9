// Where THttpCli's credentials go when a server relocates the request, and the relocations it
// refuses to follow: scripted servers record exactly what the client sends.
#include "ClientHarness.h"
#include "HttpServers.h"
#include "ScriptedServer.h"

#include <gtest/gtest.h>

using namespace httpprot;
using namespace httptest;
using namespace testservers::script;
using testservers::ScriptedServer;

namespace {

const std::string kEnd = "\r\n\r\n";
const std::string kCredentials = "Authorization: Basic am9lOnNlY3JldA==\r\nCookie: session=42\r\n";

std::string Port(const ScriptedServer& server)
{
    return std::to_string(server.port());
}

Outcome FetchAsJoe(THttpCli& client, const std::string& url)
{
    Recorder recorder(client);
    client.SetCookie("session=42");
    client.SetURL(url);
    return recorder.run([&] { client.GetASync(); });
}

TEST(HttpCliRelocation, CredentialsFollowOnTheSameOrigin)
{
    ScriptedServer server({accept(), expectUntil(kEnd), send("HTTP/1.0 302 Found\r\nLocation: /b\r\n\r\n"),
                           expectClose(), accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\nb"), close()});
    THttpCli client;
    const Outcome o = FetchAsJoe(client, "http://joe:secret@127.0.0.1:" + Port(server) + "/a");
    ASSERT_TRUE(server.finish()) << server.failure();
    EXPECT_EQ(server.transcript(), "GET /a HTTP/1.0\r\nHost: 127.0.0.1\r\n" + kCredentials + "\r\n"
                                   "GET /b HTTP/1.0\r\nHost: 127.0.0.1\r\n" + kCredentials + "\r\n");
    EXPECT_EQ(o.body, "b");
}

TEST(HttpCliRelocation, CredentialsStayBehindWhenThePortChangesAndComeBackWithTheNextRequest)
{
    ScriptedServer other({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\nother"), close(),
                          accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\nagain"), close()});
    ScriptedServer first({accept(), expectUntil(kEnd),
                          send("HTTP/1.0 301 Moved\r\nLocation: http://127.0.0.1:" + Port(other) + "/x\r\n\r\n"),
                          expectClose()});
    THttpCli client;
    const Outcome o = FetchAsJoe(client, "http://joe:secret@127.0.0.1:" + Port(first) + "/a");
    ASSERT_TRUE(first.finish()) << first.failure();
    EXPECT_EQ(first.transcript(), "GET /a HTTP/1.0\r\nHost: 127.0.0.1\r\n" + kCredentials + "\r\n");
    EXPECT_EQ(o.body, "other");
    // The properties keep their values: a request of the user's own to that origin sends them.
    const Outcome next = FetchAsJoe(client, "http://127.0.0.1:" + Port(other) + "/y");
    ASSERT_TRUE(other.finish()) << other.failure();
    EXPECT_EQ(other.transcript(), "GET /x HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n"
                                  "GET /y HTTP/1.0\r\nHost: 127.0.0.1\r\n" + kCredentials + "\r\n");
    EXPECT_EQ(next.body, "again");
}

// The downgrade: an https page that sends the client to plain http must not get the user's
// password sent in clear.
TEST(HttpCliRelocation, AnHttpsPageRedirectingToHttpGetsNoCredentialsInPlainText)
{
    testservers::NginxTls web;
    ScriptedServer plain({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\nplain"), close()});
    THttpCli client;
    client.SetCaCertFile(web.caFile());
    const std::string target = "http://127.0.0.1:" + Port(plain) + "/landing";
    const std::string url = "https://joe:secret@127.0.0.1:" + std::to_string(web.port()) + "/redirect?to=" + target;
    const Outcome o = FetchAsJoe(client, url);
    ASSERT_TRUE(plain.finish()) << plain.failure();
    EXPECT_EQ(plain.transcript(), "GET /landing HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(o.status, 200) << o.reason;
    EXPECT_EQ(o.body, "plain");
}

// Relocations to anything but http and https end the request; the client never connects to
// the host and port they name.
struct RefusedCase {
    const char* name;
    std::string location; // {port}: the scripted server's own port
    std::string reason;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

class HttpCliRefusedRelocation : public testing::TestWithParam<RefusedCase> {};

TEST_P(HttpCliRefusedRelocation, EndsTheRequestWithoutConnectingAgain)
{
    const RefusedCase& c = GetParam();
    ScriptedServer server({accept(), expectUntil(kEnd), send("HTTP/1.0 302 Found\r\nLocation: " + c.location + "\r\n\r\n"),
                           expectClose()});
    THttpCli client;
    Recorder recorder(client);
    client.SetURL("http://127.0.0.1:" + Port(server) + "/page");
    const Outcome o = recorder.run([&] { client.GetASync(); });
    ASSERT_TRUE(server.finish()) << server.failure();
    ASSERT_TRUE(o.done);
    EXPECT_EQ(server.transcript(), "GET /page HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(o.status, 404);
    std::string expected = c.reason;
    for (std::size_t at; (at = expected.find("{port}")) != std::string::npos;)
        expected.replace(at, 6, Port(server));
    EXPECT_EQ(o.reason, expected);
    EXPECT_EQ(client.State(), THttpState::Ready);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpCliRefusedRelocation, testing::Values(
    RefusedCase{"Ftp", "ftp://127.0.0.1:{port}/", "relocation not followed: only http and https addresses are, not \"ftp://127.0.0.1:{port}/\""},
    RefusedCase{"Gopher", "gopher://127.0.0.1:{port}/1", "relocation not followed: only http and https addresses are, not \"gopher://127.0.0.1:{port}/1\""},
    RefusedCase{"File", "file:///etc/passwd", "relocation not followed: only http and https addresses are, not \"file:///etc/passwd\""},
    RefusedCase{"LeadingBlank", " ftp://127.0.0.1:{port}/", "relocation not followed: only http and https addresses are, not \" ftp://127.0.0.1:{port}/\""},
    RefusedCase{"CarriageReturnSplittingTheRequest", "/a\rHost: evil", "relocation not followed: the address holds control characters"},
    RefusedCase{"HugeOtherScheme", "ftp://" + std::string(6000, 'h') + "/",
                "relocation not followed: only http and https addresses are, not \"ftp://" + std::string(194, 'h') + "\""}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

} // namespace
