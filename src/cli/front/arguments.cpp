/*
 * Turns the raw argument list into an Arguments value. The first word that is not an option
 * becomes the command, and later such words become operands. Each option from the fixed table is
 * stored twice: in a name-to-value map, where the last occurrence wins, and in an ordered list of
 * every occurrence. Value reads the map and Values reads the list, so a repeated option such as
 * --set keeps all its values in order. An unknown option, a value given to a flag, or a missing
 * value raises Error with a text from msg.
 */
#include "cli/front/arguments.h"

#include "base/error.h"
#include "cli/front/messages.h"

namespace qm::cli {
namespace {

// One accepted option: its full spelling, and whether it takes a value, either after "=" or as the
// next argument.
struct OptionSpec {
  const char* name;
  bool takesValue;
};

constexpr OptionSpec kOptions[] = {
    {"--data", true}, {"--rate", true}, {"--comment", true}, {"--csv", true}, {"--calc", false}, {"--help", false},
    {"--version", false}, {"--printer", true},
    {"--sort", true}, {"--desc", false}, {"--search", true}, {"--overwrite", false},
    {"--set", true},  {"--tax", true},   {"--page", true},   {"--out", true},        {"--dpi", true},
    {"--ops", false}, {"--per-file", false}, {"--per-line", false}, {"--address", true}, {"--server", true},
    {"--proxy", true}, {"--map", true}, {"--fonts", true},
    {"--no-archive", false}, {"--from", true}, {"--to", true}, {"--min", true}, {"--max", true},
    {"--customer", true}, {"--kind", true}, {"--buyer-endpoint", true}, {"--period", true}, {"--apply", true},
    {"--status", true}, {"--overdue", false}, {"--asof", true}, {"--date", true}, {"--amount", true},
    {"--fee", true}, {"--method", true}, {"--memo", true}, {"--reason", true}, {"--only", true}, {"--again", false},
};

// Linear search of the table. Any name not listed gives null, which ParseArguments turns into an
// UnknownOption error.
const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

}  // namespace

// The last value given for the option, empty text for a flag, or nullopt when the option never
// appeared.
std::optional<std::string> Arguments::Value(const std::string& option) const {
  const auto it = options.find(option);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

// Every value given for the option, in command-line order; empty when the option is absent.
std::vector<std::string> Arguments::Values(const std::string& option) const {
  std::vector<std::string> values;
  for (const auto& [name, value] : all)
    if (name == option) values.push_back(value);
  return values;
}

Arguments ParseArguments(const std::vector<std::string>& args) {
  Arguments result;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is an operand (a file of that name), not an option.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      // The first positional word names the command, so "ls foo" gives command "ls" and operands
      // ["foo"]. After "--", words starting with "-" also land here.
      if (result.command.empty())
        result.command = arg;
      else
        result.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // For "--rate=8" the name is "--rate" and the value is "8". With no "=", eq is npos and substr
    // keeps the whole argument.
    const std::size_t eq = arg.find('=');
    std::string name = arg.substr(0, eq);
    // "-h" is the only short spelling accepted; it is mapped onto --help before the lookup.
    if (name == "-h") name = "--help";
    const OptionSpec* option = FindOption(name);
    if (!option) throw Error(msg::UnknownOption(name));
    if (!option->takesValue) {
      if (eq != std::string::npos) throw Error(msg::OptionTakesNoValue(name));
      // A flag is stored with empty text, and its presence in the map is what marks it.
      result.options[name] = "";
    } else if (eq != std::string::npos) {
      result.options[name] = arg.substr(eq + 1);
    } else {
      if (i + 1 >= args.size()) throw Error(msg::OptionNeedsValue(name));
      // The next argument is consumed even if it starts with "-", so "--comment -x" gives the
      // value "-x".
      result.options[name] = args[++i];
    }
    // Copies the value just stored into the ordered list, so a repeated option overwrites the map
    // entry but every occurrence stays here.
    result.all.emplace_back(name, result.options[name]);
  }
  return result;
}

}  // namespace qm::cli
