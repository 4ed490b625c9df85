#pragma once
// The reads of an export, one at a time, so that a long list from the
// history need not be held whole: each call gives the next read, or nothing
// at the end. The read stays valid until the next call.
#include <cstddef>
#include <functional>
#include <span>

#include "core/read_out.h"

namespace exports {

using ReadOutSource = std::function<const core::ReadOut*()>;

// Thrown by a source to abandon the export under way (the operator's
// Cancel): the writers leave no file behind and an old file as it was.
struct ExportCancelled {};

inline ReadOutSource readsOf(std::span<const core::ReadOut> reads) {
    return [reads, next = std::size_t{0}]() mutable -> const core::ReadOut* {
        return next < reads.size() ? &reads[next++] : nullptr;
    };
}

}  // namespace exports
