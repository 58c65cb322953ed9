// Stored sites: splitting a value into the four fields, reading every key of the section, and
// the warning about a settings file that others can read or write.
#include "TempConfig.h"
#include "quellin/SettingsFileAccess.h"
#include "quellin/SiteList.h"

#include <QFile>
#include <gtest/gtest.h>

using quellin::RemoteProtocol;
using quellin::SiteFields;

namespace {

struct SplitCase {
    const char* value;
    SiteFields expected;
};

class SplitSite : public ::testing::TestWithParam<SplitCase> {};

const SplitCase kSplitCases[] = {
    { "anna:s3cret@ftp.example.org/pub/html", { "anna", "s3cret", "ftp.example.org", "/pub/html" } },
    // The first separator counts; later ones belong to the next field.
    { "anna:pa:ss@w@host/a/b", { "anna", "pa:ss", "w@host", "/a/b" } },
    { "user:pw@host", { "user", "pw", "", "host" } },
    { "hostonly/path", { "", "", "hostonly", "/path" } },
    { "", { "", "", "", "" } },
    // A scheme and a port; after a scheme the password may be left out.
    { "sftp://anna@host.example:2222/www", { "anna", "", "host.example", "/www", RemoteProtocol::Sftp, 2222 } },
    { "ftps://anna:pw@host/", { "anna", "pw", "host", "/", RemoteProtocol::Ftps, 0 } },
    { "FTP://anna:p:w@h:2121/x", { "anna", "p:w", "h", "/x", RemoteProtocol::Ftp, 2121 } },
    { "sftp://anna:pw@h/", { "anna", "pw", "h", "/", RemoteProtocol::Sftp, 0 } },
    // "://" inside an old entry's password is no scheme.
    { "u:a://b@h/", { "u", "a://b", "h", "/" } },
    { "anna:pw@host:99999/x", { "anna", "pw", "host", "/x", RemoteProtocol::Ftp, 0 } },
};

TEST_P(SplitSite, FillsTheFourFields)
{
    EXPECT_EQ(quellin::SplitSite(GetParam().value), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Values, SplitSite, ::testing::ValuesIn(kSplitCases));

TEST(SiteCaption, NeverHoldsThePassword)
{
    const struct {
        const char* value;
        const char* caption;
    } cases[] = {
        { "anna:s3cret@ftp.example.org/pub/html", "anna@ftp.example.org/pub/html" },
        { "anna:pa:ss@w@host/a/b", "anna@w@host/a/b" },
        { "anna:s3cret@host", "anna@host" },
        { "anna:@host/", "anna@host/" },
        { "sftp://anna:s3cret@host:2222/www", "sftp://anna@host:2222/www" },
        { "sftp://anna@host/www", "sftp://anna@host/www" },
        { "ftps://anna:s3cret@host/x", "ftps://anna@host/x" },
        { "ftp://anna:s3cret@host:21/x", "anna@host/x" },
        { "anna:s3cret@host:2121/x", "ftp://anna@host:2121/x" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(quellin::SiteCaption(c.value), c.caption) << c.value;
}

TEST(SiteList, MalformedEntriesAreNamedWithTheirReasonAndLeftOutWithoutShowingAPassword)
{
    TempConfig config;
    config.write(QStringLiteral("QUELLIN.INI"), "[FTP-Accounts]\n"
                                                "good=anna:pw@host/pub\n"
                                                "noColon=anna@host/pub\n"
                                                "noAt=anna:secret1\n"
                                                "noHost=anna:secret2@/pub\n"
                                                "blank=\n"
                                                "spaces=   \n"
                                                "noSlash=anna:secret3@host\n"
                                                "colonInPassword=bob:a:b@h/\n");
    const quellin::SiteList list = quellin::ReadSiteList();
    EXPECT_EQ(list.sites, (std::vector<std::string>{ "anna:pw@host/pub", "bob:a:b@h/" }));
    const std::vector<std::string> expected = {
        "Site \"noColon\" (anna@host/pub) is left out: it has no \":\" between user name and password (write "
        "user:password@host/path).",
        "Site \"noAt\" (anna:***) is left out: it has no \"@\" between password and host (write "
        "user:password@host/path).",
        "Site \"noHost\" (anna:***@/pub) is left out: it names no host after the \"@\".",
        "Site \"blank\" () is left out: it is empty.",
        "Site \"spaces\" () is left out: it is empty.",
        "Site \"noSlash\" (anna:***@host) is left out: it has no \"/\" after the host (write "
        "user:password@host/path, or host/ for the top folder).",
    };
    EXPECT_EQ(list.problems, expected);
    for (const auto& problem : list.problems)
        EXPECT_EQ(problem.find("secret"), std::string::npos) << problem;
}

TEST(SiteProblem, NamesWhatIsWrongWithASchemeOrAPort)
{
    const std::string huge(100000, '9');
    const struct {
        std::string value;
        std::string problem;
    } cases[] = {
        { "sftp://anna@host/www", "" },
        { "ftps://anna:pw@host:990/", "" },
        { "anna:@host/", "" },
        { "sftp://anna:pw@host:65535/", "" },
        { "http://anna:pw@host/", "it begins with \"http://\", a protocol Quellin does not speak (write ftp://, ftps:// or "
                                  "sftp://)" },
        { "sftp://anna/www", "it has no \"@\" between user name and host (write sftp://user@host/path)" },
        { "anna:pw@host:0/", "its port \"0\" is not a number from 1 to 65535" },
        { "anna:pw@host:65536/", "its port \"65536\" is not a number from 1 to 65535" },
        { "sftp://anna@host:22a/", "its port \"22a\" is not a number from 1 to 65535" },
        { "anna:pw@host:/", "its port \"\" is not a number from 1 to 65535" },
        { "anna:pw@host:-1/", "its port \"-1\" is not a number from 1 to 65535" },
        { "anna:pw@host:" + huge + "/", "its port \"" + huge + "\" is not a number from 1 to 65535" },
        { "sftp://anna@:22/", "it names no host after the \"@\"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(quellin::SiteProblem(c.value), c.problem) << c.value.substr(0, 40);
}

TEST(SiteList, AnEntryWithASchemeIsNamedWithoutItsPassword)
{
    TempConfig config;
    config.write(QStringLiteral("QUELLIN.INI"), "[FTP-Accounts]\nbadPort=sftp://anna:secret4@host:0/\n"
                                                "good=sftp://anna@host:2222/www\n");
    const quellin::SiteList list = quellin::ReadSiteList();
    EXPECT_EQ(list.sites, std::vector<std::string>{ "sftp://anna@host:2222/www" });
    EXPECT_EQ(list.problems, std::vector<std::string>{ "Site \"badPort\" (sftp://anna:***@host:0/) is left out: its port "
                                                       "\"0\" is not a number from 1 to 65535." });
}

TEST(ReadSites, ReadsEveryKeyOfALongSectionInFileOrder)
{
    TempConfig config;
    std::string ini = "[Other]\nx=1\n[FTP-Accounts]\n";
    for (int i = 0; i < 300; ++i)
        ini.append("k").append(std::to_string(i)).append("=u").append(std::to_string(i)).append(":p@h/\n");
    ini += "[<body>]\nline=<p>\n";
    config.write(QStringLiteral("QUELLIN.INI"), ini);
    const auto sites = quellin::ReadSites();
    ASSERT_EQ(sites.size(), 300u);
    EXPECT_EQ(sites.front(), "u0:p@h/");
    EXPECT_EQ(sites[256], "u256:p@h/");
    EXPECT_EQ(sites.back(), "u299:p@h/");
}

TEST(ReadSites, TheSampleSettingsFileHoldsTwoSites)
{
    const auto sites = quellin::ReadSites(QStringLiteral(TEST_DATA_DIR "/../../examples/QUELLIN.INI"));
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(quellin::SplitSite(sites[1]).path, "/pub/html");
}

TEST(ReadSites, AMissingFileOrSectionGivesNoSites)
{
    TempConfig config;
    EXPECT_TRUE(quellin::ReadSites().empty());
    config.write(QStringLiteral("QUELLIN.INI"), "[Other]\na=b\n");
    EXPECT_TRUE(quellin::ReadSites().empty());
}

struct ModeCase {
    QFileDevice::Permissions permissions;
    const char* warning; // nullptr: none
};

class SettingsFileWarning : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SettingsFileWarning, NamesWhatOthersMayDoWithTheFile)
{
    TempConfig config;
    const QString file = config.file(QStringLiteral("QUELLIN.INI"));
    config.write(QStringLiteral("QUELLIN.INI"), "[FTP-Accounts]\n1=a:b@c/\n");
    QFile::setPermissions(file, GetParam().permissions);
    const QString warning = quellin::SettingsFileWarning(file);
    if (!GetParam().warning) {
        EXPECT_EQ(warning.toStdString(), "");
        return;
    }
    EXPECT_TRUE(warning.startsWith(QLatin1String(GetParam().warning) + " (")) << warning.toStdString();
    EXPECT_TRUE(warning.contains("chmod 600 " + file)) << warning.toStdString();
}

constexpr auto kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
INSTANTIATE_TEST_SUITE_P(
    Modes, SettingsFileWarning,
    ::testing::Values(ModeCase{ kOwner, nullptr },
                      ModeCase{ QFileDevice::ReadOwner, nullptr },
                      ModeCase{ kOwner | QFileDevice::ReadGroup, quellin::kReadableWarning },
                      ModeCase{ QFileDevice::ReadOwner | QFileDevice::ReadOther, quellin::kReadableWarning },
                      ModeCase{ kOwner | QFileDevice::WriteGroup, quellin::kWritableWarning },
                      ModeCase{ kOwner | QFileDevice::WriteOther, quellin::kWritableWarning },
                      ModeCase{ kOwner | QFileDevice::ReadGroup | QFileDevice::WriteOther, quellin::kOpenWarning }));

TEST(SettingsFileWarning, AMissingFileGivesNone)
{
    TempConfig config;
    EXPECT_TRUE(quellin::SettingsFileWarning(config.file(QStringLiteral("QUELLIN.INI"))).isEmpty());
}

} // namespace
