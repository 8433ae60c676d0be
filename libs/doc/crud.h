#pragma once
// What an entity op-code does to its entity: create it from a whole record,
// patch one field, or delete it.

#include <concepts>
#include <utility>
#include <variant>

namespace quernel::doc {

template <class E, class U>
struct Crud {
  struct Create {
    E record;
    friend bool operator==(const Create&, const Create&) = default;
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
