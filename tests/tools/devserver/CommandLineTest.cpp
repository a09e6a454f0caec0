/*
 * Checks how the development server reads its command line and its credentials, and what it says
 * when its port is taken. The tests cover defaults, a full set of flags, arguments that must be
 * refused, and the exact wording of messages. Parse takes the port of the build setting as its
 * second argument, and it applies when no port flag is given.
 */
#include "tools/devserver/CommandLine.h"

#include <gtest/gtest.h>

#include "platform/core/Error.h"

namespace velkaro::devserver {
namespace {

TEST(CommandLineTest, ReadsEveryFlagAndKeepsTheDefaultsOfTheOthers) {
  // Only the first colon separates name and password, so the password here is pass:word, and pass
  // alone must fail.
  const auto defaults = CommandLine::Parse({"--user", "ann:pass:word"}, 8443);
  EXPECT_EQ(defaults.Options.Port, 8443);
  EXPECT_EQ(defaults.Options.Records, 500);
  EXPECT_EQ(defaults.Options.MaxPageSize, 5000);
  EXPECT_EQ(defaults.CaFile, "out/devserver/ca.pem");
  EXPECT_TRUE(defaults.Options.Users.Check("ann", "pass:word"));
  EXPECT_FALSE(defaults.Options.Users.Check("ann", "pass"));
  // Without the flag the rights have no value, which keeps "not given" apart from an empty list.
  EXPECT_FALSE(defaults.Options.Rights.has_value());

  // Every flag gets a value that differs from its default, so a flag that is ignored shows up. The
  // user flag appears twice to show that a later user is also taken.
  const auto line = CommandLine::Parse({"--user",
                                        "a:1",
                                        "--user",
                                        "b:2",
                                        "--port",
                                        "0",
                                        "--seed",
                                        "18446744073709551615",
                                        "--records",
                                        "7",
                                        "--max-page-size",
                                        "1000",
                                        "--token-lifetime",
                                        "60",
                                        "--rights",
                                        "Charts,EventKeys",
                                        "--reference-time",
                                        "2024-06-01T12:00:00Z",
                                        "--ca-file",
                                        "x.pem",
                                        "--acknowledgements",
                                        "acks.jsonl",
                                        "--delay",
                                        "Operation29:2000"},
                                       8443);
  // Port 0 is a valid choice and must not be mistaken for a missing flag, which would give 8443.
  EXPECT_EQ(line.Options.Port, 0);
  // The largest unsigned 64-bit number, which a signed parse could not hold.
  EXPECT_EQ(line.Options.Seed, UINT64_MAX);
  EXPECT_EQ(line.Options.Records, 7);
  EXPECT_EQ(line.Options.MaxPageSize, 1000);
  EXPECT_EQ(line.Options.TokenLifetimeSeconds, 60);
  EXPECT_EQ(line.Options.Rights, (std::vector<std::string>{"Charts", "EventKeys"}));
  // The Z in the argument must lead to a time of kind Utc.
  EXPECT_EQ(line.Options.ReferenceTime,
            platform::core::DateTime(2024, 6, 1, 12, 0, 0, 0, platform::core::DateTimeKind::Utc));
  EXPECT_TRUE(line.Options.Users.Check("b", "2"));
  EXPECT_EQ(line.Options.AcknowledgementsFile, "acks.jsonl");
  ASSERT_EQ(line.Delays.size(), 1u);
  EXPECT_EQ(line.Delays[0].first, "Operation29");
  // The part after the colon is in milliseconds.
  EXPECT_EQ(line.Delays[0].second, std::chrono::milliseconds(2000));

  // Each list holds one mistake. Some lie just outside a range: port 65536 is one above the
  // highest, -1 records is one below none, and a page size of 0 would hold nothing. Others lack a
  // part, such as the user, a flag's value, a name before the colon or the delay's time. The last
  // has an argument that belongs to no flag.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{},
                                             {"--user", "ann"},
                                             {"--user", ":pass"},
                                             {"--user", "a:1", "--port"},
                                             {"--user", "a:1", "--port", "65536"},
                                             {"--user", "a:1", "--records", "-1"},
                                             {"--user", "a:1", "--max-page-size", "0"},
                                             {"--user", "a:1", "--reference-time", "soon"},
                                             {"--user", "a:1", "--delay", "Operation29"},
                                             {"--user", "a:1", "--delay", "Operation29:soon"},
                                             {"--user", "a:1", "extra"}}) {
    // The last argument is printed to show which list failed; the empty list has none to print.
    EXPECT_THROW(CommandLine::Parse(bad, 8443), platform::core::ArgumentError)
        << (bad.empty() ? "" : bad.back());
  }
}

// Both cases use port 8443. What differs is whether it came from the build setting or from the
// flag, and only the first gets the advice about the setting.
TEST(CommandLineTest, ATakenPortOfTheBuildSettingIsNamedAsThat) {
  EXPECT_EQ(CommandLine::Parse({"--user", "a:1"}, 8443).PortTakenText("localhost:8443"),
            "Port 8443 on 127.0.0.1 is taken. It is the port of the build setting "
            "VELKARO_API_HOST_DEVELOPER_MACHINE (localhost:8443), where the app looks for this "
            "server: stop what listens there, or build with another setting.");
  EXPECT_EQ(
      CommandLine::Parse({"--user", "a:1", "--port", "8443"}, 8443).PortTakenText("localhost:8443"),
      "Port 8443 on 127.0.0.1 is taken.");
}

TEST(CredentialsTest, ReadsNamePasswordLinesAndNamesTheBadOne) {
  Credentials users;
  // Mixes a comment, Windows and Unix line ends and an empty line. The carriage return must not
  // become part of the password, and a name with nothing after the colon has an empty password.
  users.AddLines("# users\r\nann:secret\r\n\nbob:\n");
  EXPECT_TRUE(users.Check("ann", "secret"));
  EXPECT_TRUE(users.Check("bob", ""));
  // An unknown name must fail even with an empty password, unlike the user above whose password is
  // empty.
  EXPECT_FALSE(users.Check("carl", ""));
  try {
    users.AddLines("dan:1\nnot a user\n");
    ADD_FAILURE() << "a line without a colon was taken";
  } catch (const platform::core::ArgumentError& error) {
    // Lines are counted from 1, so the bad second line is reported as 2.
    EXPECT_STREQ(error.what(), "Credentials line 2 is not name:password.");
  }
  // The first line was valid, yet its user is not added: text with a bad line adds nobody.
  EXPECT_FALSE(users.Check("dan", "1"));
}

}  // namespace
}  // namespace velkaro::devserver
