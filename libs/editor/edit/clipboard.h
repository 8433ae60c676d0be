#pragma once
// The clipboard payload that a cut or copy produces and a paste consumes,
// and its text form, the envelope. The engine owns no platform clipboard:
// the host stores the envelope text wherever it likes and hands text back,
// which reads as a Clipboard or as nothing. The text is versioned by the
// name of its outer variant, so text of any other version or program reads
// as nothing. Nothing here is checked against a document; the paste decides
// what lands.
//
// The envelope, compact (no whitespace anywhere), each list always present:
//   {"V2":{"snapshot":{"blocks":[["b1",{..}]],"pins":[],"routes":[],
//     "labels":[],"texts":[],"areas":[],"images":[],"assets":[{"png":".."}]},
//     "origin":"Copy"}}
// with "PinsV2" in place of "V2" for pins meant for a block boundary, and
// "origin":{"Cut":{"from":123}} for a cut. Records are written in their
// document-file forms; route labels stand under "labels".

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/display.h"
#include "editor/edit/clipboard_snapshot.h"
#include "store/document_nonce.h"

namespace quernel::editor::edit {

// Where a clipboard's selection came from.
struct Origin {
  // Copied: the source document still holds it.
  struct Copy {
    friend constexpr bool operator==(Copy, Copy) = default;
  };
  // Cut from the document opened under `from`; a paste back into that
  // document may restore the entities under their own ids.
  struct Cut {
    store::DocumentNonce from;
    friend constexpr bool operator==(Cut, Cut) = default;
  };

  std::variant<Copy, Cut> value;

  template <class T>
    requires std::constructible_from<std::variant<Copy, Cut>, T&&>
  constexpr Origin(T&& alternative) : value(std::forward<T>(alternative)) {}

  // The nonce of a cut; none for a copy.
  std::optional<store::DocumentNonce> cut_from() const {
    if (const auto* cut = std::get_if<Cut>(&value)) return cut->from;
    return std::nullopt;
  }

  friend bool operator==(const Origin&, const Origin&) = default;
};

// Why a text is not a clipboard envelope this build reads.
struct [[nodiscard]] EnvelopeRefusal {
  // The reader's first refusal and where it stood ("... at line L column
  // C"); where the text is a document file, a word saying so and naming the
  // call that opens one.
  std::string reason;
  friend bool operator==(const EnvelopeRefusal&, const EnvelopeRefusal&) = default;
};

// The reason.
std::string display_text(const EnvelopeRefusal& refusal);

struct Clipboard {
  // A copied or cut selection, landed by the paste.
  struct V2 {
    Snapshot snapshot;
    Origin origin;
    friend bool operator==(const V2&, const V2&) = default;
  };
  // The same two fields; marks pins meant for the pin paste onto a block
  // boundary.
  struct PinsV2 {
    Snapshot snapshot;
    Origin origin;
    friend bool operator==(const PinsV2&, const PinsV2&) = default;
  };

  std::variant<V2, PinsV2> value;

  template <class T>
    requires std::constructible_from<std::variant<V2, PinsV2>, T&&>
  Clipboard(T&& alternative) : value(std::forward<T>(alternative)) {}

  // The snapshot and the origin, whichever the variant.
  const Snapshot& snapshot() const {
    return std::visit([](const auto& body) -> const Snapshot& { return body.snapshot; }, value);
  }
  const Origin& origin() const {
    return std::visit([](const auto& body) -> const Origin& { return body.origin; }, value);
  }
  bool is_pins() const { return std::holds_alternative<PinsV2>(value); }

  // The envelope text, or none (and no partial text) when an SVG payload
  // is not UTF-8. Ids, records, PNG payloads and origins always write.
  std::optional<std::string> to_json() const;

  // The clipboard the text spells, or none when it is not exactly an
  // envelope of this version. The outer object and the cut wrapper take
  // exactly one key; the variant body, the snapshot and the cut's inner
  // object take their keys in any order, each required and at most once,
  // other keys skipped (still well-formed). None of the envelope's own
  // objects may be given as an array, and the origin "Copy" only as that
  // string. "from" is decimal digits only, within 64 bits. Whitespace may
  // stand between tokens and around the envelope; nesting deeper than 127
  // levels is refused. Why a text was refused is not kept (read_json
  // keeps it).
  static std::optional<Clipboard> from_json(std::string_view text);
  // The same reading, a refusal giving its first reason.
  static std::expected<Clipboard, EnvelopeRefusal> read_json(std::string_view text);

  friend bool operator==(const Clipboard&, const Clipboard&) = default;
};

// "Copy", "Cut { from: DocumentNonce(123) }".
std::string debug_text(const Origin& origin);
// "V2 { snapshot: Snapshot { .. }, origin: Copy }".
std::string debug_text(const Clipboard& clipboard);

}  // namespace quernel::editor::edit
