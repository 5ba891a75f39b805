// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace krombix {
namespace {

std::optional<CommandLineReply> replyTo(std::vector<const char*> arguments) {
    return replyToArguments(arguments);
}

TEST(CommandLine, NoArgumentsRunTheEditor) {
    EXPECT_FALSE(replyTo({}).has_value());
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputWithStatusZero) {
    const auto help = replyTo({"--help"});
    ASSERT_TRUE(help.has_value());
    EXPECT_EQ(help->exitStatus, 0);
    EXPECT_TRUE(help->standardError.empty());
    for (const char* told : {"Esc", "pload", "window", "terminal", "DISPLAY", "COLORTERM", "TERM",
                             "SSH_CONNECTION", "SDL_AUDIODRIVER"}) {
        EXPECT_NE(help->standardOutput.find(told), std::string::npos) << told;
    }

    const auto version = replyTo({"--version"});
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->exitStatus, 0);
    EXPECT_EQ(version->standardOutput, "krombix " KROMBIX_VERSION "\n");
}

TEST(CommandLine, AnythingElseIsOneLineOnStandardErrorWithStatusTwo) {
    for (const auto& arguments : std::vector<std::vector<const char*>>{{"palette.map"},
                                                                       {"-h"},
                                                                       {"--HELP"},
                                                                       {""},
                                                                       {"--help", "--version"},
                                                                       {"--version", "x"}}) {
        const auto reply = replyTo(arguments);
        ASSERT_TRUE(reply.has_value()) << arguments[0];
        EXPECT_EQ(reply->exitStatus, 2) << arguments[0];
        EXPECT_TRUE(reply->standardOutput.empty());
        const std::string& line = reply->standardError;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
        EXPECT_NE(line.find("no arguments"), std::string::npos) << line;
        EXPECT_NE(line.find("pload"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace krombix
