// quernel_procedures: the host that starts the engine's named procedures
// (libs/editor/procedures/catalog.h). Each named procedure runs on a
// worker thread of its own, one after the other, printing its lines on
// standard error.
//
//   quernel_procedures NAME...    runs them in the order given
//   quernel_procedures --list     names every procedure, one a line
//   quernel_procedures --table [F]  reads the lines the procedures printed
//                                 (file F, or standard input without one)
//                                 and prints the table of their figures
//                                 against the goals, ending with the line
//                                 "goals met: N of M"
//
// The procedures print on standard error, so their table is
//   quernel_procedures NAME... 2>&1 | quernel_procedures --table
//
// Exits 0 when every procedure returned, 1 when one stopped (its message
// printed, the rest not run), 2 on a usage error (no name, an unknown one).

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "editor/procedures/catalog.h"
#include "editor/procedures/procedure_table.h"

namespace {

using namespace quernel::editor::procedures;

void print_line(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void usage() {
  std::fputs("usage: quernel_procedures NAME...   (or --list, or --table [LINES_FILE])\n"
             "  the table of what procedures printed: quernel_procedures NAME... 2>&1 | quernel_procedures --table\n",
             stderr);
  for (const Procedure& p : catalog())
    std::fprintf(stderr, "  %-16.*s %.*s\n", static_cast<int>(p.name.size()), p.name.data(),
                 static_cast<int>(p.summary.size()), p.summary.data());
}

// Memory a procedure frees stays in the process for its next call, as it
// would in a host that has been running a while, instead of going back to
// the system only to be faulted in and zeroed again: the workers, one at a
// time, share the main heap rather than each starting an arena of its
// own; its top is never trimmed; blocks up to 32 MiB (the most glibc
// allows) come from it rather than a mapping of their own; and it grows
// 16 MiB at a time. Figures a host tunes its own allocator for; the
// libraries set none.
void keep_freed_memory() {
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
}

// The first three fields of /proc/loadavg, or empty where there is none.
std::string load_average() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  if (!(file >> one >> five >> fifteen)) return {};
  return one + " " + five + " " + fifteen;
}

// The table of the lines in `in`.
int print_table(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  const ProcedureTable table = procedure_table(lines);
  std::fputs(table_text(table, load_average()).c_str(), stdout);
  std::printf("%s\n", goals_met_text(table).c_str());
  return 0;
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

  if (args.size() == 2 && args[0] == "--table") {
    std::ifstream file(argv[2]);
    if (!file) {
      std::fprintf(stderr, "quernel_procedures: cannot read %s\n", argv[2]);
      return 2;
    }
    return print_table(file);
  }
  if (args.size() == 1 && args[0] == "--table") {
    // A terminal would wait for lines typed by hand: say where they come from.
    if (isatty(STDIN_FILENO) == 1) {
      std::fputs("quernel_procedures: --table reads the procedures' lines from a file or a pipe:\n"
                 "  quernel_procedures NAME... 2>&1 | quernel_procedures --table\n",
                 stderr);
      return 2;
    }
    return print_table(std::cin);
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

  keep_freed_memory();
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
