#pragma once

#include "tests/support/TestFiles.h"

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs the built zarvic program with a shell-quoted argument string and captures its output.
struct Zarvic_Result {
    int status = -1;
    std::string out; // stdout
    std::string err; // stderr
};

// `env` is prepended to the command line (e.g. "VAR=value").
inline Zarvic_Result Run_Zarvic(const std::string& args, const std::string& env = "")
{
    static int counter = 0;
    const std::string err_path =
        "/tmp/zarvic-test-stderr-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const std::string command =
        env + (env.empty() ? "" : " ") + "'" + ZARVIC_EXE + "' " + args + " 2>'" + err_path + "'";
    Zarvic_Result result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
        result.out.append(buf.data(), n);
    const int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.err = Read_Whole_File(err_path);
    std::remove(err_path.c_str());
    return result;
}
