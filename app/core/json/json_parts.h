#pragma once

#include "app/core/json/json.h"

#include <type_traits>

namespace orvane::json {

// Calls read(item, index) for each item of `list`, which must be a list. A
// long list is read in a few parts at once: the caller reads the first part
// and any part no thread of the kit's own has started yet, and returns when
// every part is read. So `read` must touch only what belongs to its item's
// index (a slot made before the call), and nothing outside the kit that is
// not safe to use from several threads.
//
// The ways of reading texts open on the calling thread (json_scopes.h) are
// opened around each part on the thread that reads it. A failure is the one a
// read in order would end with: that of the first failing item.
void readItemsInParts(const Node &list, void *context, void (*read)(void *context, const Node &item, qsizetype index));

template <class F>
void readItemsInParts(const Node &list, F &&read)
{
    using Read = std::remove_reference_t<F>;
    readItemsInParts(list, const_cast<void *>(static_cast<const void *>(&read)),
                     [](void *context, const Node &item, qsizetype index) { (*static_cast<Read *>(context))(item, index); });
}

} // namespace orvane::json
