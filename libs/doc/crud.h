#pragma once
// What an entity op-code does to its entity: create it from a whole record,
// patch one field, or delete it.

#include <concepts>
#include <memory>
#include <utility>
#include <variant>

namespace quernel::doc {

template <class E, class U>
struct Crud {
  // The whole record, shared and never changed: the creating commit of a
  // document holds the document's own records rather than copies, and the
  // fold files the very record it is handed.
  struct Create {
    std::shared_ptr<const E> record;
    Create(E value) : record(std::make_shared<const E>(std::move(value))) {}
    explicit Create(std::shared_ptr<const E> shared)
        : record(shared ? std::move(shared) : std::make_shared<const E>()) {}
    friend bool operator==(const Create& a, const Create& b) {
      return a.record == b.record || *a.record == *b.record;
    }
  };
  struct Update {
    U patch;
    friend bool operator==(const Update&, const Update&) = default;
  };
  struct Delete {
    friend bool operator==(Delete, Delete) = default;
  };
  using Action = std::variant<Create, Update, Delete>;

  Action action;

  template <class T>
    requires std::constructible_from<Action, T&&>
  Crud(T&& alternative) : action(std::forward<T>(alternative)) {}
  // Builds the alternative in place.
  template <class T, class... Args>
  explicit Crud(std::in_place_type_t<T> type, Args&&... args) : action(type, std::forward<Args>(args)...) {}
  friend bool operator==(const Crud&, const Crud&) = default;
};

}  // namespace quernel::doc
