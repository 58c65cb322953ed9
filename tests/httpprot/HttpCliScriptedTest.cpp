// THttpCli against the scripted server: each case is what the server sends (and where it
// stalls, drips or closes) and the exact bytes the client must send.
#include "ClientHarness.h"
#include "ScriptedServer.h"
#include "ServerProcess.h"

#include "base/Streams.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using namespace httpprot;
using namespace httptest;
using namespace testservers::script;
using testservers::ScriptedServer;
using std::chrono::milliseconds;

namespace {

const std::string kEnd = "\r\n\r\n";

std::string Url(const ScriptedServer& server, const std::string& path = "/")
{
    return "http://127.0.0.1:" + std::to_string(server.port()) + path;
}

std::string Get(const std::string& path, const std::string& extra = "")
{
    return "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

class HttpCliScripted : public testing::Test {
protected:
    THttpCli client;
    Recorder recorder{client};

    Outcome Fetch(const std::string& url)
    {
        client.SetURL(url);
        return recorder.run([&] { client.GetASync(); });
    }
};

// --- the request: header lines for each combination of properties -------------------------

TEST_F(HttpCliScripted, PlainGetSendsRequestLineAndHostOnly)
{
    ScriptedServer server({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\nx"), close()});
    const Outcome o = Fetch("http://127.0.0.1:" + std::to_string(server.port()));
    ASSERT_TRUE(server.finish()) << server.failure();
    EXPECT_EQ(server.transcript(), "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(o.documentName, "document.htm");
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.requestDoneError, 0);
    EXPECT_EQ(o.request, THttpRequest::Get);
}

TEST_F(HttpCliScripted, EveryOptionalHeaderLineInItsOrder)
{
    ScriptedServer server({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\n"), close()});
    client.SetSender("me@example.org");
    client.SetReference("http://ref.invalid/");
    client.SetAgent("Tarnby v1.1c");
    client.SetNoCache(true);
    client.SetModifiedSince(QDateTime(QDate(2026, 12, 8), QTime(4, 5, 6)));
    client.SetCookie("k=v");
    client.SetProxyUsername("ignored-without-proxy");
    const Outcome o = Fetch("http://joe:se:cret@127.0.0.1:" + std::to_string(server.port()) + "/a/b.html?x=1");
    ASSERT_TRUE(server.finish()) << server.failure();
    EXPECT_EQ(server.transcript(),
              "GET /a/b.html?x=1 HTTP/1.0\r\nFrom: me@example.org\r\nReferer: http://ref.invalid/\r\n"
              "User-Agent: Tarnby v1.1c\r\nHost: 127.0.0.1\r\nPragma: no-cache\r\n"
              "If-Modified-Since: Tue, 08 Dec 2026 04:05:06 GMT\r\n"
              "Authorization: Basic am9lOnNlOmNyZXQ=\r\nCookie: k=v\r\n\r\n");
    EXPECT_EQ(o.documentName, "b.html");
    EXPECT_EQ(client.Username(), "joe") << "the URL's user stays in the property";
    EXPECT_EQ(client.Password(), "se:cret");
    // Request header events, then the response's.
    const std::vector<std::string> expected{"state:1", "state:2", "state:1", "state:3", "headerbegin",
        "command:GET /a/b.html?x=1 HTTP/1.0", "command:From: me@example.org",
        "command:Referer: http://ref.invalid/", "command:User-Agent: Tarnby v1.1c",
        "command:Host: 127.0.0.1", "command:Pragma: no-cache",
        "command:If-Modified-Since: Tue, 08 Dec 2026 04:05:06 GMT",
        "command:Authorization: Basic am9lOnNlOmNyZXQ=", "command:Cookie: k=v", "command:", "headerend",
        "headerbegin", "headerdata", "state:4", "headerend", "state:0", "done"};
    EXPECT_EQ(o.events, expected);
}

TEST_F(HttpCliScripted, OnCommandMayRewriteALine)
{
    ScriptedServer server({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\n"), close()});
    client.OnCommand = [](THttpCli*, std::string& line) {
        if (line.rfind("Host:", 0) == 0)
            line = "Host: renamed";
    };
    Fetch(Url(server));
    ASSERT_TRUE(server.finish()) << server.failure();
    EXPECT_EQ(server.transcript(), "GET / HTTP/1.0\r\nHost: renamed\r\n\r\n");
}

TEST_F(HttpCliScripted, PostSendsTheStreamIn8192ByteBlocks)
{
    std::string body(20000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + i % 26);
    base::MemoryStream post;
    post.write(body);
    post.setPosition(0);
    client.SetPostStream(&post);
    ScriptedServer server({accept(), expectUntil(kEnd), expectBytes(body.size()),
                           send("HTTP/1.0 200 OK\r\n\r\nthanks"), close()});
    client.SetURL(Url(server, "/form"));
    const Outcome o = recorder.run([&] { client.PostASync(); });
    ASSERT_TRUE(server.finish()) << server.failure();
    EXPECT_EQ(server.transcript(),
              "POST /form HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "Host: 127.0.0.1\r\nContent-Length: 20000\r\n\r\n" + body);
    EXPECT_EQ(o.body, "thanks");
    EXPECT_EQ(o.request, THttpRequest::Post);
    EXPECT_EQ(client.SentCount(), 20000);
    std::vector<std::string> sends;
    for (const auto& e : o.events)
        if (e.rfind("send", 0) == 0)
            sends.push_back(e);
    EXPECT_EQ(sends, (std::vector<std::string>{"sendbegin", "senddata:8192", "senddata:3616", "sendend"}));
}

TEST_F(HttpCliScripted, HeadAsksForTheHeaderOnly)
{
    ScriptedServer server({accept(), expectUntil(kEnd),
                           send("HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n"), close()});
    client.SetURL(Url(server, "/big.bin"));
    const Outcome o = recorder.run([&] { client.HeadASync(); });
    ASSERT_TRUE(server.finish()) << server.failure();
    EXPECT_EQ(server.transcript(), "HEAD /big.bin HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(o.status, 200) << "a HEAD answer is complete without its body: " << o.reason;
    EXPECT_EQ(o.contentLength, 5000);
}

TEST_F(HttpCliScripted, ProxyGetsTheAbsoluteUriAndProxyCredentials)
{
    ScriptedServer proxy({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\nvia proxy"), close()});
    client.SetProxy("127.0.0.1:" + std::to_string(proxy.port()));
    client.SetProxyPort("1"); // the port in Proxy wins
    client.SetProxyUsername("Aladdin");
    client.SetProxyPassword("open sesame");
    const Outcome o = Fetch("http://origin.invalid:8080/dir/page.html");
    ASSERT_TRUE(proxy.finish()) << proxy.failure();
    EXPECT_EQ(proxy.transcript(), "GET http://origin.invalid:8080/dir/page.html HTTP/1.0\r\n"
                                  "Host: origin.invalid\r\n"
                                  "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n");
    EXPECT_EQ(o.body, "via proxy");
    EXPECT_EQ(o.documentName, "page.html");
}

TEST_F(HttpCliScripted, ProxyPortServesAProxyWithoutOne)
{
    ScriptedServer proxy({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\n"), close()});
    client.SetProxy("127.0.0.1");
    client.SetProxyPort(std::to_string(proxy.port()));
    Fetch("http://origin.invalid");
    ASSERT_TRUE(proxy.finish()) << proxy.failure();
    EXPECT_EQ(proxy.transcript(), "GET http://origin.invalid HTTP/1.0\r\nHost: origin.invalid\r\n\r\n");
}

// --- the response header -----------------------------------------------------------------------

TEST_F(HttpCliScripted, FieldsAreReadAndKeptInResponseHeader)
{
    ScriptedServer server({accept(), expectUntil(kEnd),
                           send("HTTP/1.1 200 Fine\r\nServer: scripted\r\nContent-Type: text/html\r\n"
                                "Content-Length: 4\r\nWWW-Authenticate: Basic realm=\"a\"\r\n"
                                "www-authenticate: Digest\r\n\r\nbody"),
                           close()});
    const Outcome o = Fetch(Url(server, "/index.html"));
    ASSERT_TRUE(server.finish()) << server.failure();
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.reason, "Fine");
    EXPECT_EQ(o.contentType, "text/html");
    EXPECT_EQ(o.contentLength, 4);
    EXPECT_EQ(o.body, "body");
    EXPECT_EQ(o.header.size(), 6u);
    EXPECT_EQ(client.AuthenticateList().lines(), (std::vector<std::string>{"Basic realm=\"a\"", "Digest"}));
}

TEST_F(HttpCliScripted, BareLineFeedsEndLinesToo)
{
    ScriptedServer server({accept(), expectUntil(kEnd),
                           send("HTTP/1.0 200 OK\nContent-Type: text/plain\n\nline1\nline2\n"), close()});
    const Outcome o = Fetch(Url(server, "/t.txt"));
    EXPECT_EQ(o.header, (std::vector<std::string>{"HTTP/1.0 200 OK", "Content-Type: text/plain"}));
    EXPECT_EQ(o.body, "line1\nline2\n") << "the body is passed on as it came";
}

TEST_F(HttpCliScripted, AFieldWithoutBlankAfterTheColonLosesItsFirstCharacter)
{
    ScriptedServer server({accept(), expectUntil(kEnd),
                           send("HTTP/1.0 200 OK\r\nContent-Type:text/html\r\n\r\n<p>"), close()});
    const Outcome o = Fetch(Url(server, "/p.html"));
    EXPECT_EQ(o.contentType, "ext/html");
    EXPECT_EQ(o.header[1], "Content-Type:text/html");
}

TEST_F(HttpCliScripted, HeaderLinesSplitAcrossReceivesAreJoined)
{
    ScriptedServer server({accept(), expectUntil(kEnd),
                           sendSlowly("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html>", 3, milliseconds(2)),
                           close()});
    const Outcome o = Fetch(Url(server, "/s.html"));
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.contentType, "text/html");
    EXPECT_EQ(o.body, "<html>");
}

TEST_F(HttpCliScripted, ExeAnsweredWithExactlyTextHtmlIsStoredAsHtm)
{
    ScriptedServer html({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>"), close()});
    EXPECT_EQ(Fetch(Url(html, "/cgi/prog.exe")).documentName, "prog.htm");
    ScriptedServer charset({accept(), expectUntil(kEnd),
                            send("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>"), close()});
    EXPECT_EQ(Fetch(Url(charset, "/cgi/prog.exe")).documentName, "prog.exe");
    ScriptedServer upper({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>"), close()});
    EXPECT_EQ(Fetch(Url(upper, "/cgi/PROG.EXE?q=1")).documentName, "PROG.htm");
}

TEST_F(HttpCliScripted, AResponseWithoutBodyHasNoDocumentEvents)
{
    ScriptedServer server({accept(), expectUntil(kEnd), send("HTTP/1.0 204 No Content\r\nContent-Length: 0\r\n\r\n"), close()});
    const Outcome o = Fetch(Url(server, "/empty.html"));
    EXPECT_EQ(o.status, 204);
    EXPECT_EQ(std::count(o.events.begin(), o.events.end(), "docbegin"), 0);
    EXPECT_EQ(std::count(o.events.begin(), o.events.end(), "docend"), 0);
}

// --- status 400 and above ----------------------------------------------------------------------

TEST_F(HttpCliScripted, A404WhoseLinesArriveApartIsClosedAfterTheStatusLine)
{
    ScriptedServer server({accept(), expectUntil(kEnd), send("HTTP/1.0 404 Not Found\r\n"), expectClose()});
    client.SetURL(Url(server, "/missing.html"));
    try {
        client.Get();
        FAIL() << "Get must raise";
    } catch (const EHttpException& e) {
        EXPECT_EQ(e.ErrorCode(), 404);
        EXPECT_STREQ(e.what(), "Not Found");
    }
    EXPECT_TRUE(server.finish()) << "the client closes at once: " << server.failure();
    EXPECT_EQ(client.ResponseHeader().lines(), std::vector<std::string>{"HTTP/1.0 404 Not Found"});
    EXPECT_EQ(client.RcvdCount(), 0);
}

TEST_F(HttpCliScripted, A404AlreadyBufferedIsStillReadButHasNoDocEnd)
{
    ScriptedServer server({accept(), expectUntil(kEnd),
                           send("HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<h1>gone</h1>"), stall(milliseconds(300))});
    const Outcome o = Fetch(Url(server, "/missing.html"));
    EXPECT_EQ(o.status, 404);
    EXPECT_EQ(o.reason, "Not Found");
    EXPECT_EQ(o.header.size(), 2u);
    EXPECT_EQ(o.body, "<h1>gone</h1>");
    EXPECT_EQ(std::count(o.events.begin(), o.events.end(), "docbegin"), 1);
    EXPECT_EQ(std::count(o.events.begin(), o.events.end(), "docend"), 0);
}

// --- relocation --------------------------------------------------------------------------------

TEST_F(HttpCliScripted, LocationOnTheSameHostReconnectsAndKeepsBothHeaders)
{
    ScriptedServer server({accept(), expectUntil(kEnd),
                           send("HTTP/1.0 302 Found\r\nLocation: /new.html\r\nContent-Length: 30\r\n\r\nmoved: see /new.html\r\nhost: x"),
                           expectClose(), accept(), expectUntil(kEnd),
                           send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>new</p>"), close()});
    const Outcome o = Fetch(Url(server, "/old.html"));
    ASSERT_TRUE(server.finish()) << server.failure();
    EXPECT_EQ(server.transcript(), Get("/old.html") + Get("/new.html"));
    EXPECT_EQ(o.header, (std::vector<std::string>{"HTTP/1.0 302 Found", "Location: /new.html",
                                                  "Content-Length: 30", "HTTP/1.0 200 OK",
                                                  "Content-Type: text/html"}));
    EXPECT_EQ(o.body, "<p>new</p>") << "the redirect's own body is not part of the document";
    EXPECT_EQ(o.documentName, "old.html");
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.contentLength, -1) << "the length of the 302 must not judge the 200";
    EXPECT_EQ(std::count(o.events.begin(), o.events.end(), "location"), 1);
    EXPECT_EQ(std::count(o.events.begin(), o.events.end(), "headerbegin"), 3) << "two requests, one response count";
}

TEST_F(HttpCliScripted, AbsoluteAndBareNameLocations)
{
    ScriptedServer server({accept(), expectUntil(kEnd),
                           send("HTTP/1.0 301 Moved\r\nLocation: http://127.0.0.1:{port}/abs.html\r\n\r\n"),
                           expectClose(), accept(), expectUntil(kEnd),
                           send("HTTP/1.0 302 Moved\r\nLocation: page.html\r\n\r\n"), expectClose(),
                           accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\nend"), close()});
    const Outcome o = Fetch(Url(server, "/start"));
    ASSERT_TRUE(server.finish()) << server.failure();
    EXPECT_EQ(server.transcript(), Get("/start") + Get("/abs.html") + Get("http://127.0.0.1/page.html"));
    EXPECT_EQ(o.body, "end");
}

TEST_F(HttpCliScripted, LocationThroughAProxyStaysWithTheProxy)
{
    ScriptedServer proxy({accept(), expectUntil(kEnd), send("HTTP/1.0 302 Found\r\nLocation: /new.html\r\n\r\n"),
                          expectClose(), accept(), expectUntil(kEnd),
                          send("HTTP/1.0 302 Found\r\nLocation: http://other.invalid/x\r\n\r\n"), expectClose(),
                          accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\ndone"), close()});
    client.SetProxy("127.0.0.1:" + std::to_string(proxy.port()));
    const Outcome o = Fetch("http://origin.invalid:81/old.html");
    ASSERT_TRUE(proxy.finish()) << proxy.failure();
    EXPECT_EQ(proxy.transcript(),
              "GET http://origin.invalid:81/old.html HTTP/1.0\r\nHost: origin.invalid\r\n\r\n"
              "GET http://origin.invalid:81/new.html HTTP/1.0\r\nHost: origin.invalid\r\n\r\n"
              "GET http://other.invalid/x HTTP/1.0\r\nHost: other.invalid\r\n\r\n");
    EXPECT_EQ(o.body, "done");
}

TEST_F(HttpCliScripted, AnEndlessRedirectLoopEndsWithAbort)
{
    testservers::Script script;
    for (int i = 0; i < 40; ++i) {
        for (auto step : {accept(), expectUntil(kEnd), send("HTTP/1.0 302 Again\r\nLocation: /loop\r\n\r\n"), expectClose()})
            script.push_back(step);
    }
    ScriptedServer server(script);
    int hops = 0;
    client.SetURL(Url(server, "/loop"));
    const Outcome o = recorder.run([&] {
        client.OnLocationChange = [&](THttpCli* c) {
            if (++hops == 5)
                c->Abort();
        };
        client.GetASync();
    });
    EXPECT_TRUE(o.done);
    EXPECT_EQ(hops, 5);
    EXPECT_EQ(o.status, 404);
    EXPECT_EQ(o.reason, "Connection aborted on request");
    EXPECT_EQ(o.requestDoneError, 3);
    EXPECT_EQ(client.State(), THttpState::Ready);
    Recorder::turnEventLoop(milliseconds(200));
    EXPECT_EQ(server.stepsDone(), 5u * 4u) << "no sixth request after the abort";
}

// --- failures the client detects ---------------------------------------------------------------

struct FailureCase {
    const char* name;
    testservers::Script script;
    const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class HttpCliFailure : public HttpCliScripted, public testing::WithParamInterface<FailureCase> {};

TEST_P(HttpCliFailure, EndsTheRequestAsFailedWithAReason)
{
    ScriptedServer server(GetParam().script);
    const Outcome o = Fetch(Url(server, "/doc.html"));
    ASSERT_TRUE(o.done) << "the request must end by itself";
    EXPECT_EQ(o.status, 404);
    EXPECT_EQ(o.reason, GetParam().reason);
    EXPECT_EQ(client.State(), THttpState::Ready);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpCliFailure, testing::Values(
    FailureCase{"ContentLengthLongerThanBody",
                {accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nhello"), close()},
                "document truncated: 5 of 100 bytes arrived"},
    FailureCase{"CloseInTheMiddleOfTheHeader",
                {accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\nContent-Ty"), close()},
                "connection closed before the end of the response header"},
    FailureCase{"CloseBeforeAnyAnswer", {accept(), expectUntil(kEnd), close()},
                "connection closed before the end of the response header"},
    // The server keeps the connection open: the client must close it itself.
    FailureCase{"NonNumericStatus",
                {accept(), expectUntil(kEnd), send("HTTP/1.0 2x0 OK\r\n\r\nbody"), stall(milliseconds(5000))},
                "status code is not a number: \"2x0\""},
    FailureCase{"NonNumericContentLength",
                {accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\nContent-Length: many\r\n\r\nbody"), stall(milliseconds(5000))},
                "content length is not a number: \"many\""},
    FailureCase{"HeaderLineLongerThanTheBuffer",
                {accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\nX-Long: " + std::string(9 * 1024, 'x') + "\r\n\r\n"),
                 stall(milliseconds(5000))},
                "response header line longer than 8191 bytes"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(HttpCliScripted, AHeaderLineThatJustFitsIsAccepted)
{
    const std::string line = "X-Long: " + std::string(8191 - 2 - 8, 'x'); // with CR LF: 8191 bytes
    ScriptedServer server({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n" + line + "\r\n\r\nok"), close()});
    const Outcome o = Fetch(Url(server, "/fits.html"));
    EXPECT_EQ(o.status, 200) << o.reason;
    EXPECT_EQ(o.header.at(1), line);
    EXPECT_EQ(o.body, "ok");
}

TEST_F(HttpCliScripted, ConnectionRefused)
{
    const Outcome o = Fetch("http://127.0.0.1:" + std::to_string(testservers::FreeLoopbackPort()) + "/");
    EXPECT_EQ(o.status, 404);
    EXPECT_EQ(o.reason, "Connection refused (Error #10061)");
    EXPECT_EQ(client.State(), THttpState::Ready);
}

TEST_F(HttpCliScripted, UnknownHostAndMissingHost)
{
    Outcome o = Fetch("http://no-such-host.invalid/");
    EXPECT_EQ(o.status, 404);
    EXPECT_EQ(o.reason, "can't resolve hostname to IP address");
    EXPECT_EQ(o.requestDoneError, 0);
    o = Fetch("/page.html");
    EXPECT_EQ(o.status, 404) << "a URL without a host must end, not leave the client busy";
    EXPECT_EQ(o.reason, "can't resolve hostname to IP address");
    EXPECT_EQ(client.State(), THttpState::Ready);
}

TEST_F(HttpCliScripted, APortThatIsNotANumberCannotConnect)
{
    const Outcome o = Fetch("http://127.0.0.1:no-such-service/");
    EXPECT_EQ(o.status, 404);
    EXPECT_EQ(o.reason.rfind("can't connect: ", 0), 0u) << o.reason;
    EXPECT_NE(o.reason.find("no-such-service"), std::string::npos) << o.reason;
}

TEST_F(HttpCliScripted, AnExceptionInAHandlerFailsTheRequestWithItsMessage)
{
    ScriptedServer server({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\nbody"), stall(milliseconds(5000))});
    client.SetURL(Url(server, "/doc.html"));
    const Outcome o = recorder.run([&] {
        client.OnDocBegin = [](THttpCli*) { throw base::EFileError("Cannot create file \"doc.html\""); };
        client.GetASync();
    });
    EXPECT_EQ(o.status, 404);
    EXPECT_EQ(o.reason, "Cannot create file \"doc.html\"");
}

// A document stream whose Nth write fails, as a full disk would.
class FailingStream : public base::MemoryStream {
public:
    explicit FailingStream(int failAt) : failAt_(failAt) {}
    using base::MemoryStream::write;
    std::size_t write(const void* buffer, std::size_t count) override
    {
        if (++writes_ == failAt_)
            throw base::EFileError("Cannot write file \"doc.bin\". No space left on device");
        return base::MemoryStream::write(buffer, count);
    }

private:
    int failAt_;
    int writes_ = 0;
};

TEST_F(HttpCliScripted, AFailingDocumentStreamEndsTheRequestCleanlyWheneverItFails)
{
    for (int failAt : {1, 2, 5}) {
        ScriptedServer server({accept(), expectUntil(kEnd),
                               sendSlowly("HTTP/1.0 200 OK\r\n\r\n" + std::string(100000, 'b'), 8000, milliseconds(1)),
                               stall(milliseconds(5000))});
        FailingStream stream(failAt);
        client.SetDocumentStream(&stream);
        const Outcome o = Fetch(Url(server, "/doc.bin"));
        client.SetDocumentStream(nullptr);
        ASSERT_TRUE(o.done) << "write " << failAt;
        EXPECT_EQ(o.status, 404) << "write " << failAt;
        EXPECT_EQ(o.reason, "Cannot write file \"doc.bin\". No space left on device") << "write " << failAt;
        EXPECT_EQ(std::count(o.events.begin(), o.events.end(), "docend"), 1) << "the caller can release its file";
        EXPECT_EQ(client.State(), THttpState::Ready);
    }
}

// --- abort and the synchronous Get ------------------------------------------------------------

TEST_F(HttpCliScripted, AbortEndsAStallingServer)
{
    ScriptedServer server({accept(), expectUntil(kEnd), stall(milliseconds(8000))});
    client.SetURL(Url(server, "/slow.html"));
    const Outcome o = recorder.run([&] {
        client.GetASync();
        QTimer::singleShot(300, &client, [&] { client.Abort(); });
    });
    EXPECT_EQ(o.status, 404);
    EXPECT_EQ(o.reason, "Connection aborted on request");
    EXPECT_EQ(o.requestDoneError, 3);
}

TEST_F(HttpCliScripted, AbortEndsAServerThatDripsAByteEvery250ms)
{
    ScriptedServer server({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\n"),
                           sendSlowly(std::string(100, 'd'), 1, milliseconds(250))});
    client.SetURL(Url(server, "/drip.html"));
    const Outcome o = recorder.run([&] {
        client.GetASync();
        QTimer::singleShot(700, &client, [&] { client.Abort(); });
    });
    EXPECT_EQ(o.reason, "Connection aborted on request");
    EXPECT_GE(client.RcvdCount(), 1);
    EXPECT_LE(client.RcvdCount(), 4);
}

TEST_F(HttpCliScripted, AbortDuringTheLookUpEndsAtOnce)
{
    const Outcome o = recorder.run([&] {
        client.SetURL("http://localhost:1/"); // a name: looked up in the background
        client.GetASync();
        EXPECT_EQ(client.State(), THttpState::DnsLookup);
        client.Abort();
    });
    EXPECT_EQ(o.reason, "Connection aborted on request");
    EXPECT_EQ(o.requestDoneError, 3);
    EXPECT_EQ(std::count(o.events.begin(), o.events.end(), "done"), 1);
}

TEST_F(HttpCliScripted, BusyAndNothingToPostRaiseAtOnce)
{
    ScriptedServer server({accept(), expectUntil(kEnd), stall(milliseconds(2000))});
    client.SetURL(Url(server));
    client.GetASync();
    try {
        client.GetASync();
        FAIL();
    } catch (const EHttpException& e) {
        EXPECT_EQ(e.ErrorCode(), 1);
        EXPECT_STREQ(e.what(), "HTTP component is busy");
    }
    recorder.run([&] { client.Abort(); });
    EXPECT_EQ(client.State(), THttpState::Ready);
    try {
        client.PostASync();
        FAIL();
    } catch (const EHttpException& e) {
        EXPECT_EQ(e.ErrorCode(), 2);
        EXPECT_STREQ(e.what(), "HTTP component has nothing to post");
    }
}

TEST_F(HttpCliScripted, GetKeepsTheEventLoopTurningAndRequestDoneFollowsItsReturn)
{
    ScriptedServer server({accept(), expectUntil(kEnd), stall(milliseconds(300)),
                           send("HTTP/1.0 200 OK\r\n\r\nlate"), close()});
    client.SetURL(Url(server, "/late.html"));
    std::vector<std::string> order;
    client.OnRequestDone = [&](THttpCli*, THttpRequest, int error) { order.push_back("done " + std::to_string(error)); };
    QTimer ticker;
    ticker.setInterval(50);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (order.empty() || order.back() != "tick")
            order.push_back("tick");
    });
    ticker.start();
    client.Get();
    ticker.stop();
    order.push_back("returned");
    Recorder::turnEventLoop(milliseconds(50));
    EXPECT_EQ(order, (std::vector<std::string>{"tick", "returned", "done 0"}));
}

TEST_F(HttpCliScripted, RequestDoneReportsTheRequestThatEnded)
{
    ScriptedServer first({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\n\r\n"), close()});
    ScriptedServer second({accept(), expectUntil(kEnd), stall(milliseconds(3000))});
    std::vector<std::string> done;
    client.OnRequestDone = [&](THttpCli*, THttpRequest r, int error) {
        done.push_back(std::to_string(static_cast<int>(r)) + "/" + std::to_string(error));
    };
    client.SetURL(Url(first));
    client.Head();
    client.SetURL(Url(second));
    client.GetASync(); // the first request's done message is still queued
    Recorder::turnEventLoop(milliseconds(50));
    client.Abort();
    Recorder::turnEventLoop(milliseconds(50));
    EXPECT_EQ(done, (std::vector<std::string>{"3/0", "1/3"}));
}

// --- bodies ------------------------------------------------------------------------------------

TEST_F(HttpCliScripted, EmptyAndLargeBodies)
{
    ScriptedServer empty({accept(), expectUntil(kEnd), send("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"), close()});
    Outcome o = Fetch(Url(empty, "/zero"));
    EXPECT_EQ(o.status, 200) << o.reason;
    EXPECT_EQ(o.bodySize, 0);

    constexpr std::size_t size = 100u << 20;
    std::string big(size, '\0');
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        big[i] = static_cast<char>((i * 7919) >> 5);
        hash = (hash ^ static_cast<unsigned char>(big[i])) * 1099511628211ull;
    }
    ScriptedServer large({accept(), expectUntil(kEnd),
                          send("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n" + big), close()},
                         std::chrono::seconds(60));
    big.clear();
    big.shrink_to_fit();
    THttpCli bigClient;
    Recorder bigRecorder(bigClient, false);
    bigClient.SetURL(Url(large, "/big.bin"));
    base::MemoryStream sink;
    bigClient.SetDocumentStream(&sink);
    o = bigRecorder.run([&] { bigClient.GetASync(); }, std::chrono::seconds(50));
    ASSERT_TRUE(o.done);
    EXPECT_EQ(o.status, 200) << o.reason;
    EXPECT_EQ(o.bodySize, static_cast<std::int64_t>(size));
    EXPECT_EQ(o.bodyHash, hash);
    EXPECT_EQ(sink.size(), static_cast<std::int64_t>(size));
    std::uint64_t streamHash = 1469598103934665603ull;
    for (unsigned char c : sink.data())
        streamHash = (streamHash ^ c) * 1099511628211ull;
    EXPECT_EQ(streamHash, hash);
}

} // namespace
