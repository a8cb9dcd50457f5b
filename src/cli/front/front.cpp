#include "cli/front/front.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "base/data_folders.h"
#include "base/error.h"
#include "cli/front/invocation.h"
#include "cli/front/ls_command.h"
#include "cli/front/messages.h"
#include "cli/front/zip_command.h"

namespace qm::cli {
namespace {

// qm-core in the folder of this program.
std::string CorePath() {
  char self[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
  const std::size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/qm-core";
}

// The commands the front answers itself, with the options each takes besides --data.
// Anything else, --help and mistakes included, is qm-core's to answer.
struct FrontCommand {
  const char* name;
  std::vector<std::string> options;
  void (*run)(const Invocation&);
  bool operands;  // whether operands are the command's own to judge
  bool tidies;    // removes stale temporaries first, as qm-core does before a command
};

const FrontCommand* AnsweredHere(const Arguments& args) {
  static const FrontCommand commands[] = {
      {"zip", {"--address"}, ZipCommand, true, false},
      {"ls", {"--sort", "--desc", "--search"}, LsCommand, false, true},
  };
  for (const FrontCommand& c : commands) {
    if (args.command != c.name || (!c.operands && !args.operands.empty())) continue;
    const bool known = std::all_of(args.options.begin(), args.options.end(), [&](const auto& option) {
      return option.first == "--data" || std::find(c.options.begin(), c.options.end(), option.first) != c.options.end();
    });
    return known ? &c : nullptr;
  }
  return nullptr;
}

}  // namespace

std::string DataFolderPath(const Arguments& args) {
  const auto given = args.Value("--data");
  if (!given) return DefaultDataDir();
  // An explicit folder that is not there is a mistake, not a reason to fall back.
  struct stat st {};
  if (::stat(given->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw Error(msg::NoDataFolder(*given));
  return *given;
}

int ReportError(std::FILE* err, const std::exception& e) {
  // Core messages may span lines; the contract is one line per error.
  std::string text = e.what();
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(err, "qm: %s\n", text.c_str());
  return 1;
}

int RunFront(int argc, char* argv[]) {
  std::vector<std::string> given;
  for (int i = 1; i < argc; ++i) given.emplace_back(argv[i]);
  std::optional<Arguments> args;
  try {
    args = ParseArguments(given);
  } catch (const Error&) {
    // Mistakes in the arguments are qm-core's to report, with its usage.
  }
  if (const FrontCommand* command = args ? AnsweredHere(*args) : nullptr) {
    try {
      const DataFolder data(DataFolderPath(*args));
      if (command->tidies) data.RemoveStaleTemporaries();
      command->run(Invocation{*args, data, stdout, stderr});
      return 0;
    } catch (const std::exception& e) {
      return ReportError(stderr, e);
    }
  }
  const std::string core = CorePath();
  std::vector<char*> handedOn(argv, argv + argc);
  handedOn.push_back(nullptr);
  ::execv(core.c_str(), handedOn.data());
  std::fprintf(stderr, "qm: %s を起動できません。\n", core.c_str());
  return 1;
}

}  // namespace qm::cli
