#pragma once
// Runs a program to its end as one iteration of a benchmark, its standard output thrown
// away; a program that cannot start or fails ends the benchmark with an error.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace qmbench {

// How a program is run: `env` entries ("NAME=value") come before the inherited
// environment; it runs in `folder` (here when empty) and its output goes to `output`.
struct ProcessSetup {
  std::vector<std::string> env;
  std::string folder;
  std::string output = "/dev/null";
};

// Starts the program, waits for it and answers the seconds it took, or a negative number
// when it could not start; `status` receives its wait status.
inline double TimedProcess(const std::vector<std::string>& args, const ProcessSetup& setup, int& status) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStrings(setup.env);
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, setup.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!setup.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.folder.c_str());
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  if (started) waitpid(pid, &status, 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  posix_spawn_file_actions_destroy(&actions);
  return started ? took.count() : -1.0;
}

inline void RunProcess(benchmark::State& state, const std::vector<std::string>& args,
                       const std::vector<std::string>& env = {}) {
  int status = 0;
  if (TimedProcess(args, {env, {}, "/dev/null"}, status) < 0) {
    state.SkipWithError("cannot start the program");
    return;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
}

}  // namespace qmbench
