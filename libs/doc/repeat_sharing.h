#pragma once
// Shares a record equal to the one made just before it. Records never
// change once made, so a run of equal records (a file or a clipboard of a
// million empty blocks, or of wires between the same two pins) can cost
// one record and a million holders instead of a million records. Only the
// last record is kept: the check is one comparison per record.

#include <memory>
#include <utility>

namespace quernel::doc {

template <class Record>
class RepeatSharing {
 public:
  // The record made, or the previous one when the two are equal.
  std::shared_ptr<const Record> share(std::shared_ptr<const Record> made) {
    if (!previous_ || !(*previous_ == *made)) previous_ = std::move(made);
    return previous_;
  }
  std::shared_ptr<const Record> share(Record value) {
    if (previous_ && *previous_ == value) return previous_;
    previous_ = std::make_shared<const Record>(std::move(value));
    return previous_;
  }

 private:
  std::shared_ptr<const Record> previous_;
};

}  // namespace quernel::doc
