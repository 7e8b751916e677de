#pragma once
// The game binary as a child process for end-to-end tests: a temporary folder, a run with
// both streams captured, and the one-line JSON summary read back.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace twtest {

/// A fresh folder under the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct GameRun {
    int exitCode = -1;
    std::string out, err;
    /// The last non-empty line of stdout: the summary.
    tw::Value summary() const {
        std::string line, last;
        std::istringstream in(out);
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return tw::Value::parseJson(last);
    }
};

/// Runs `program` directly (no shell) with `args`; the streams go through files in `dir`.
/// `envChanges` are NAME=VALUE overrides of this process's environment; a bare NAME removes
/// the variable.
inline GameRun runProgram(const std::string& dir, const std::string& program, std::vector<std::string> args,
                          const std::vector<std::string>& envChanges = {}) {
    const std::string outPath = dir + "/stdout.txt", errPath = dir + "/stderr.txt";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Built before the fork: the child of a threaded test may only exec.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e, name = s.substr(0, s.find('='));
        bool changed = false;
        for (const auto& c : envChanges) changed |= c.substr(0, c.find('=')) == name;
        if (!changed) env.push_back(s);
    }
    for (const auto& c : envChanges)
        if (c.find('=') != std::string::npos) env.push_back(c);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || e < 0) _exit(127);
        dup2(o, 1);
        dup2(e, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    GameRun r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    return r;
}

/// Runs the game binary of this build with `args` (and `envChanges`, as runProgram takes them).
inline GameRun runGame(const std::string& dir, std::vector<std::string> args, const std::vector<std::string>& envChanges = {}) {
    return runProgram(dir, TW_BINARY, std::move(args), envChanges);
}

}  // namespace twtest
