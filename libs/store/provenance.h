#pragma once
// Where an opened document came from, and the line the title block shows.

#include <cstdint>
#include <string>
#include <vector>

namespace quernel::store {

struct Provenance {
  // The source document's name.
  std::string name;
  // The source's revision.
  uint64_t rev = 0;
  // Carried along for hosts; the engine never reads them.
  std::string origin;
  std::vector<std::string> notes;

  // "Rev 23 of motor-controller".
  std::string line() const;

  friend bool operator==(const Provenance&, const Provenance&) = default;
};

}  // namespace quernel::store
