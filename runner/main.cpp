// quernel_procedures: the host that starts the engine's named procedures
// (libs/editor/procedures/catalog.h). Each named procedure runs on a
// worker thread of its own, one after the other, printing its lines on
// standard error.
//
//   quernel_procedures NAME...   runs them in the order given
//   quernel_procedures --list    names every procedure, one a line
//
// Exits 0 when every procedure returned, 1 when one stopped (its message
// printed, the rest not run), 2 on a usage error (no name, an unknown one).

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "editor/procedures/catalog.h"

namespace {

using namespace quernel::editor::procedures;

void print_line(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void usage() {
  std::fputs("usage: quernel_procedures NAME...   (or --list)\n", stderr);
  for (const Procedure& p : catalog())
    std::fprintf(stderr, "  %-16.*s %.*s\n", static_cast<int>(p.name.size()), p.name.data(),
                 static_cast<int>(p.summary.size()), p.summary.data());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) {
    usage();
    return 2;
  }
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    usage();
    return 0;
  }
  if (args.size() == 1 && args[0] == "--list") {
    for (const Procedure& p : catalog()) std::printf("%.*s\n", static_cast<int>(p.name.size()), p.name.data());
    return 0;
  }

  std::vector<const Procedure*> chosen;
  for (const std::string_view name : args) {
    const Procedure* p = find_procedure(name);
    if (p == nullptr) {
      std::fprintf(stderr, "quernel_procedures: no procedure is named \"%.*s\" (--list names them)\n",
                   static_cast<int>(name.size()), name.data());
      return 2;
    }
    chosen.push_back(p);
  }

  const Print print = print_line;
  for (const Procedure* p : chosen) {
    Outcome outcome;
    std::thread worker([&] { outcome = p->run(print); });
    worker.join();
    if (!outcome) {
      std::fprintf(stderr, "%.*s stopped: %s\n", static_cast<int>(p->name.size()), p->name.data(),
                   outcome.error().message.c_str());
      return 1;
    }
  }
  return 0;
}
