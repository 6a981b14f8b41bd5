// Running the game program itself from a test, the way a person runs it from a shell.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace nestwork_test {

// The game program of this build (next to the test programs' folder).
inline std::filesystem::path AppPath() {
    return std::filesystem::path(NESTWORK_TEST_BINARY_DIR) / ".." / "app" / "nestwork";
}

struct AppRun {
    int status = -1;     // the exit status, -1 when it did not exit normally
    std::string output;  // stdout and stderr
};

// Runs `program` (the game, or a script of the tree such as scripts/new-game) with arguments the
// test wrote (no shell words come from outside the test), after `environment` ("NAME='value' ...")
// when given, with nothing on its standard input. RunApp runs the game program.
inline AppRun RunProgram(const std::string& program, const std::string& arguments,
                         const std::string& environment = {}) {
    AppRun run;
    const std::string command = environment + " '" + program + "' " + arguments + " 2>&1 < /dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

inline AppRun RunApp(const std::string& arguments, const std::string& environment = {}) {
    return RunProgram(AppPath().string(), arguments, environment);
}

}  // namespace nestwork_test
