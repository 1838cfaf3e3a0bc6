// DEADLINE:READ_MS/WRITE_MS, Linux's deadline I/O scheduler on the modelled disk. Its rules
// are those of Documentation/block/deadline-iosched.rst and of block/mq-deadline.c, the
// block layer's multi-queue version (__dd_dispatch_request), in the Linux sources:
// - reads and writes are kept apart, each in a list sorted by sector (the request's first
//   block; equal blocks in arrival order) and in a FIFO by arrival;
// - a request's deadline is its arrival plus its direction's expiry (read_expire 500 ms,
//   write_expire 5000 ms), and it has expired once the time has reached it;
// - requests go in batches of one direction, up to fifo_batch = 16, each the first of its
//   direction at or beyond the block where the last one of that direction began
//   (mq-deadline's latest_pos); a batch ends when it has 16 or nothing lies beyond, and
//   deadlines are looked at only between batches;
// - a batch takes reads when there are any, unless writes are waiting and have been passed
//   over writes_starved = 2 times already, counting each read batch started while they
//   waited; then it takes writes, and the count starts again;
// - a batch starts at the FIFO head of its direction when that request has expired or when
//   nothing of that direction lies at or beyond its last block, and otherwise at the next
//   one in sector order from there.
// Linux begins as if a batch of writes were under way; here the first choice starts a
// batch. Merges, priorities and the dispatch list have nothing to act on in the model.
#pragma once

#include "model/policies.h"

namespace model {

inline constexpr uint32_t deadline_fifo_batch = 16;
inline constexpr uint32_t deadline_writes_starved = 2;

inline Choice deadline(Candidates& c, const Arm& arm, double now_ms, const Disk&,
                       const Policy& policy) {
    Candidates::Batch& b = c.batch;
    const auto take = [&](const Pending* p) {
        b.last_block[static_cast<size_t>(p->op)] = p->block;
        return Choice{p, 0, 0, p->cylinder == arm.cylinder ? arm.up : p->cylinder > arm.cylinder};
    };
    // The batch under way found nothing of its direction at or beyond its last block; a new
    // batch that way starts at its FIFO head.
    bool none_beyond = false;
    if (b.length < deadline_fifo_batch) {
        if (const Pending* next = c.from_block(b.op, b.last_block[static_cast<size_t>(b.op)])) {
            ++b.length;
            return take(next);
        }
        none_beyond = true;
    }
    const Pending* read = c.oldest(Op::read);
    const Pending* write = c.oldest(Op::write);
    const Op op =
        read && (!write || b.writes_passed++ < deadline_writes_starved) ? Op::read : Op::write;
    if (op == Op::write) b.writes_passed = 0;
    const Pending* head = op == Op::read ? read : write;
    const double expiry_ms = op == Op::read ? policy.parameter : policy.second;
    const bool same_way = none_beyond && op == b.op;
    b.op = op;
    b.length = 1;
    if (now_ms - head->arrival_ms >= expiry_ms || same_way) return take(head);
    const Pending* next = c.from_block(op, b.last_block[static_cast<size_t>(op)]);
    return take(next ? next : head);
}

} // namespace model
