#pragma once

// Records that repeat across a page (the same status, user or priority in
// every issue) read once: while a SharedTextsPage is open on the thread, an
// object of a parsed document whose content equals that of an object read
// before by the same reader, in the same read modes, gives back a copy of the
// record read then instead of being read again. The reader must make its
// record from the object's content alone (the same bytes always give the same
// record); it is not called for a repeat, so it must not count or collect
// anything on the side. A read that fails keeps nothing, and a repeat of it is
// read again and fails the same way.

#include "app/core/json/json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace orvane::json {

namespace records {

// For readShared: the record kept for an object like `object` read by
// `reader`, or null; `hash` is set for keep.
const void *find(const Node &object, const void *reader, uint64_t *hash);
// Keeps `record` as what `reader` made of `object` (nothing when no page is open).
void keep(const Node &object, const void *reader, uint64_t hash, std::shared_ptr<const void> record);
// Whether records can be kept now: a page is open and the object is on a tape.
bool keeping(const Node &object);

} // namespace records

// What tells readers apart: the function for a function, the type for a
// function object (whose reading must not depend on its state).
template <class F>
const void *readerKey(F &read)
{
    using D = std::decay_t<F>;
    if constexpr (std::is_pointer_v<D> && std::is_function_v<std::remove_pointer_t<D>>) {
        return reinterpret_cast<const void *>(static_cast<D>(read));
    } else {
        static const char key = 0;
        return &key;
    }
}

// Reads `object` with `read(object)`, or copies the record that `reader`
// made of an equal object earlier in the page. A reader that returns nothing
// only checks: an equal object checked before passes without a second look.
template <class F>
auto readSharedAs(const Node &object, const void *reader, F &&read)
    -> std::decay_t<std::invoke_result_t<F, const Node &>>
{
    using T = std::decay_t<std::invoke_result_t<F, const Node &>>;
    if (!records::keeping(object))
        return std::forward<F>(read)(object);
    uint64_t hash = 0;
    const void *kept = records::find(object, reader, &hash);
    if constexpr (std::is_void_v<T>) {
        if (kept)
            return;
        std::forward<F>(read)(object);
        records::keep(object, reader, hash, std::make_shared<const char>(0));
    } else {
        if (kept)
            return *static_cast<const T *>(kept);
        T record = std::forward<F>(read)(object);
        records::keep(object, reader, hash, std::make_shared<const T>(record));
        return record;
    }
}

// The same into `out` (which is set, or left absent when `read` fails): a
// kept record is copied once, straight into place.
template <class T, class F>
void readSharedInto(const Node &object, F &&read, std::optional<T> &out)
{
    const void *reader = readerKey(read);
    if (!records::keeping(object)) {
        out.emplace(std::forward<F>(read)(object));
        return;
    }
    uint64_t hash = 0;
    if (const void *kept = records::find(object, reader, &hash)) {
        out.emplace(*static_cast<const T *>(kept));
        return;
    }
    out.emplace(std::forward<F>(read)(object));
    records::keep(object, reader, hash, std::make_shared<const T>(*out));
}

// The same, the readers told apart by readerKey.
template <class F>
auto readShared(const Node &object, F &&read) -> std::decay_t<std::invoke_result_t<F, const Node &>>
{
    const void *reader = readerKey(read);
    return readSharedAs(object, reader, std::forward<F>(read));
}

} // namespace orvane::json
