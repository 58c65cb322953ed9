// The window on an SFTP site of a real sshd, synchronous and asynchronous: a stored site fills
// the log-in row, the host key is asked once, the round trip and the remote commands are
// checked on the server's disk; a wrong password, an unknown and then a changed host key.
#include "ServerProcess.h"
#include "SshServer.h"
#include "UnansweredPort.h"
#include "WindowFixture.h"

#include "quellin/ConnectProgress.h"
#include "richprint/TRECode.h"
#include "sftp/SftpSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

using namespace testservers;

namespace {

std::string readLocal(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// The connect box's text, read when it shows; then Escape or its Cancel button.
QString cancelConnectBox(bool escape)
{
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr)
        return QStringLiteral("(no box)");
    const QString text = box->findChild<QLabel*>()->text();
    if (escape)
        QTest::keyClick(box, Qt::Key_Escape);
    else
        box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    return text;
}

class SftpWindow : public QuellinWindow {
protected:
    void SetUp() override
    {
        // The window's ~/.ssh is the test's own: no key of the machine's user, no agent.
        savedHome_ = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(home.path()));
        qunsetenv("SSH_AUTH_SOCK");
        server = StartSshServer();
    }
    void TearDown() override
    {
        QuellinWindow::TearDown();
        qputenv("HOME", savedHome_);
    }

    // The window with the one stored site "sftp://user:password@127.0.0.1:port/folder".
    void openWithSite(const std::string& password)
    {
        writeSettings("[FTP-Accounts]\n1=sftp://" + SshServer::passwordUser() + ":" + password + "@127.0.0.1:"
                      + std::to_string(server->port()) + server->root() + "\n");
        open();
    }
    // The stored site chosen and connected.
    void connectToSite()
    {
        form->CBSites->setCurrentIndex(0);
        form->CBSitesChange();
        form->remote().setSilenceTimeout(std::chrono::seconds(10));
        command([&] { form->btn_connectClick(); });
    }
    std::string knownHosts() const { return readLocal(home.file(".ssh/known_hosts")); }
    // The text of the last question or error box.
    QString lastMessage() const { return dialogs.last().message.text; }

    TempFolder home;
    TempFolder local;
    std::unique_ptr<SshServer> server;

private:
    QByteArray savedHome_;
};

class SftpRoundTrip : public SftpWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(SftpRoundTrip, OpenEditWriteBackCopyAndEveryRemoteCommand)
{
    const std::string mixed = "<p>a</p>\n<p>b</p>\r\n<p>c</p>\r";
    std::string binary;
    for (int i = 0; i < 70000; ++i)
        binary += static_cast<char>(i * 7 % 256);
    server->write("mixed.html", mixed);
    server->write("index.html", "<html>\n</html>\n");
    server->write("image.bin", binary);
    server->makeFolder("sub");
    server->write("sub/deep.htm", "d");
    openWithSite(SshServer::password());
    if (GetParam())
        form->chk_async->click();
    form->Local->LocalFolder = QString::fromStdString(local.path() + "/");
    form->SetFiles();

    dialogs.answerMessage(platform::gui::Yes); // the unknown host key
    connectToSite();
    ASSERT_EQ(dialogs.asked().size(), 1u) << shownError().toStdString();
    EXPECT_NE(lastMessage().indexOf(QString::fromStdString(server->hostKeyFingerprint())), -1)
        << lastMessage().toStdString();
    EXPECT_EQ(form->CBProtocol->currentText(), QStringLiteral("SFTP"));
    EXPECT_EQ(form->EditPort->value(), server->port());
    EXPECT_EQ(form->CBSites->itemText(0).toStdString(), "sftp://" + SshServer::passwordUser() + "@127.0.0.1:"
                                                            + std::to_string(server->port()) + server->root());
    EXPECT_EQ(shownNames(), (std::vector<std::string>{ "sub", "image.bin", "index.html", "mixed.html" }));
    EXPECT_NE(knownHosts().find("[127.0.0.1]:" + std::to_string(server->port())), std::string::npos);

    select("mixed.html");
    command([&] { form->FTPViewDblClick(); });
    command([&] { form->SBZurueckClick(); });
    EXPECT_EQ(server->read("mixed.html"), mixed) << "unchanged comes back byte for byte";
    select("index.html");
    command([&] { form->FTPViewDblClick(); });
    form->Memo->setLine(0, "<html><p>edited</p>");
    command([&] { form->SBZurueckClick(); });
    EXPECT_EQ(server->read("index.html"), "<html><p>edited</p>\n</html>\n");
    EXPECT_FALSE(form->Memo->modified());

    select("image.bin");
    command([&] { form->CopyToLocal1->trigger(); });
    EXPECT_TRUE(readLocal(local.file("image.bin")) == binary);
    std::ofstream(local.file("up.bin"), std::ios::binary) << binary << "\r\n";
    form->SetFiles();
    for (std::size_t row = 0; row < form->LocalItems->items().size(); ++row)
        if (form->LocalItems->items()[row].texts[0] == QStringLiteral("up.bin"))
            form->LocalView->setSelectedRow(static_cast<int>(row));
    command([&] { form->CopyToFTP1->trigger(); });
    EXPECT_TRUE(server->read("up.bin") == binary + "\r\n");
    ASSERT_NE(rowOf("up.bin"), -1) << "the remote view was listed again";

    select("up.bin");
    dialogs.answerInput(QStringLiteral("moved.bin"));
    command([&] { form->Umbennen1Click(0); });
    EXPECT_TRUE(server->exists("moved.bin"));
    EXPECT_FALSE(server->exists("up.bin"));
    dialogs.answerInput(QStringLiteral("made"));
    command([&] { form->verzeichnisanlegen1Click(0); });
    EXPECT_TRUE(server->exists("made"));
    for (const char* name : { "moved.bin", "made" }) {
        select(name);
        dialogs.answerMessage(platform::gui::Yes);
        command([&] { form->Loeschen1Click(0); });
        EXPECT_FALSE(server->exists(name)) << name;
    }

    select("sub");
    command([&] { form->FTPViewDblClick(); });
    EXPECT_EQ(shownNames(), std::vector<std::string>{ "deep.htm" });
    command([&] { form->btn_upClick(); });
    EXPECT_NE(rowOf("sub"), -1);

    // No raw commands over SFTP: said so, nothing asked, nothing sent.
    const std::size_t asked = dialogs.asked().size();
    dialogs.answerMessage(platform::gui::Ok);
    command([&] { form->SendCommand1Click(); });
    ASSERT_EQ(dialogs.asked().size(), asked + 1);
    EXPECT_NE(lastMessage().indexOf(QStringLiteral("works for FTP only")), -1) << lastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, SftpRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Async" : "Sync"); });

TEST_F(SftpWindow, AWrongPasswordIsShownAndNothingIsListed)
{
    openWithSite("not the password");
    dialogs.answerMessage(platform::gui::Yes);
    expectError();
    connectToSite();
    EXPECT_NE(shownError().indexOf(QStringLiteral("Access denied for %1").arg(QString::fromStdString(SshServer::passwordUser()))),
              -1)
        << shownError().toStdString();
    EXPECT_TRUE(shownNames().empty());
    EXPECT_EQ(form->remote().State(), remote::ConnectionState::LoggedOut);
}

// Declined: nothing stored, not connected. Accepted: stored and not asked again. A server with
// another key on the same address: refused with a warning, no question to click away.
TEST_F(SftpWindow, AnUnknownHostKeyIsAskedAndAChangedOneRefused)
{
    server->write("page.htm", "p");
    openWithSite(SshServer::password());
    dialogs.answerMessage(platform::gui::No);
    expectError();
    connectToSite();
    EXPECT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(form->remote().State(), remote::ConnectionState::LoggedOut);
    EXPECT_EQ(knownHosts(), "") << "declined: nothing stored";
    EXPECT_TRUE(shownNames().empty());

    dialogs.answerMessage(platform::gui::Yes);
    connectToSite();
    EXPECT_EQ(shownNames(), std::vector<std::string>{ "page.htm" });
    connectToSite();
    EXPECT_EQ(dialogs.asked().size(), 3u) << "a stored key is not asked again";

    const std::uint16_t port = server->port();
    form->remote().Disconnect();
    server.reset();
    server = StartSshServer(port);
    expectError();
    connectToSite();
    EXPECT_EQ(dialogs.asked().size(), 4u) << "the warning only, no question";
    EXPECT_TRUE(shownError().startsWith(QStringLiteral("WARNING: the host key of"))) << shownError().toStdString();
    EXPECT_NE(shownError().indexOf(QString::fromStdString(server->hostKeyFingerprint())), -1);
    EXPECT_EQ(form->remote().State(), remote::ConnectionState::LoggedOut);
}

// A site whose TCP connect nobody answers: the box shows, Escape or its Cancel ends the
// connect at once in both modes with no error box, and the window then connects and lists.
TEST_F(SftpWindow, ACancelledConnectEndsAtOnceAndTheWindowGoesOn)
{
    server->write("page.htm", "p");
    openWithSite(SshServer::password());
    dialogs.answerMessage(platform::gui::Yes); // the unknown host key, at the first real connect
    for (const bool async : { false, true }) {
        SCOPED_TRACE(async ? "asynchronous" : "synchronous");
        if (form->chk_async->isChecked() != async)
            form->chk_async->click();
        UnansweredPort unanswered;
        form->CBSites->setCurrentIndex(0);
        form->CBSitesChange();
        form->EditPort->setValue(unanswered.port());
        form->remote().setSilenceTimeout(std::chrono::seconds(10));
        QString shown;
        QTimer::singleShot(200, [&] { shown = cancelConnectBox(async); });
        QElapsedTimer clock;
        clock.start();
        command([&] { form->btn_connectClick(); });
        EXPECT_LT(clock.elapsed(), 1500);
        EXPECT_EQ(shown, QStringLiteral("Connecting to 127.0.0.1…"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box has gone";
        EXPECT_EQ(form->Status->panelText(0), QStringLiteral("Connect cancelled"));
        EXPECT_EQ(form->remote().State(), remote::ConnectionState::LoggedOut);

        connectToSite();
        EXPECT_EQ(shownNames(), std::vector<std::string>{ "page.htm" });
    }
}

// Once the SSH handshake is done the box says so, and a cancel while authentication waits on a
// server that has stopped answering ends the connect at once.
TEST_F(SftpWindow, TheBoxSaysLoggingInOnceTheHandshakeIsDone)
{
    sftp::SftpSession session;
    session.Site = { "127.0.0.1", server->port(), SshServer::passwordUser(), SshServer::password() };
    session.setSilenceTimeout(std::chrono::seconds(10));
    QString shown;
    session.OnHostKeyQuestion = [&](const std::string&, const std::string&) {
        server->pauseSessions();
        QTimer::singleShot(200, [&] { shown = cancelConnectBox(true); });
        return true;
    };
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(quellin::ConnectProgress::run(nullptr, QStringLiteral("127.0.0.1"), session));
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(shown, QStringLiteral("Logging in to 127.0.0.1…"));
    EXPECT_EQ(session.State(), remote::ConnectionState::LoggedOut);
    server->endSessions();
}

} // namespace
