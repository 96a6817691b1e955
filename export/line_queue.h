// The lines of a subpath, built in two steps: the walk queues each line's
// numbers, each with what follows its text (a blank; behind a line's last
// number also the operator and the line end), and the queue is formatted in
// one run into the output buffer when it is full and when the subpath ends.
//
// A segment's form only decides how many numbers its line queues, so the
// walk takes it without a branch, and the formatting runs over numbers
// alone: the forms of a path's segments follow no pattern that a processor
// could learn, so a branch on each of them would often go the wrong way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "entry/module_types.h"
#include "export/fixed_text.h"
#include "output/out_file.h"

// A number of a line: its value, written with up to four decimals and a
// blank, and what follows that blank: nothing inside a line (lineEnd 0),
// the operator and CR LF behind the line's last number. lineEnd holds those
// three bytes in memory order and, in its last byte, their count.
struct QueuedNumber {
    FIX value;
    DWORD lineEnd;
};

// The most numbers a line has (a curve's three points), and the queue's
// size: 32 such lines.
constexpr int LINE_MAX_NUMBERS = 6;
constexpr int LINE_QUEUE_NUMBERS = 32 * LINE_MAX_NUMBERS;

// The queue: its numbers from number[0] up to an end that the caller keeps
// (a local of the walk, which the compiler can keep in a register).
struct LineQueue {
    QueuedNumber number[LINE_QUEUE_NUMBERS];
};

// The operator op and the line end, as a QueuedNumber's lineEnd.
constexpr DWORD LineEnd(BYTE op) { return op | 0x0D00u | 0x0A0000u | 3u << 24; }

// A queued number takes at most 15 bytes of the file (11 characters, the
// blank, the operator and the line end) and writes at most 16 from its
// start: FIXED_TEXT_ROOM, or its text, the blank and the four bytes of its
// lineEnd, stored whole.
constexpr int QUEUED_NUMBER_MAX_TEXT = 11 + 1 + 3;
constexpr int QUEUED_NUMBER_ROOM = 16;
static_assert(FIXED_TEXT_ROOM <= QUEUED_NUMBER_ROOM && 11 + 1 + 4 <= QUEUED_NUMBER_ROOM);
static_assert(LINE_QUEUE_NUMBERS * QUEUED_NUMBER_MAX_TEXT + QUEUED_NUMBER_ROOM <= OUT_BUFFER_SIZE);

// Formats the queued numbers, number[0] up to end, into the output file;
// returns the end of the queue emptied.
QueuedNumber* WriteLineQueue(LineQueue* queue, const QueuedNumber* end);

// Whether the queue that ends at end has room for another line of
// LINE_MAX_NUMBERS (the queueing of a line stores all of them, whatever its
// form).
inline bool HasRoomForLine(const LineQueue& queue, const QueuedNumber* end) {
    return end <= queue.number + (LINE_QUEUE_NUMBERS - LINE_MAX_NUMBERS);
}

// A QueuedNumber stored as one 64-bit word (value in the low half).
[[gnu::always_inline]] inline void PutQueuedNumber(QueuedNumber* slot, FIX value, DWORD lineEnd) {
    static_assert(sizeof(QueuedNumber) == 8 && offsetof(QueuedNumber, lineEnd) == 4);
    const std::uint64_t word = static_cast<DWORD>(value) | static_cast<std::uint64_t>(lineEnd) << 32;
    std::memcpy(slot, &word, sizeof word);
}

// The number pair x y at slot of the queue, inside a line.
[[gnu::always_inline]] inline void PutQueuedPoint(QueuedNumber* slot, FIX x, FIX y) {
    PutQueuedNumber(slot, x, 0);
    PutQueuedNumber(slot + 1, y, 0);
}

// x y, then the operator op and the line end: the last point of a line.
[[gnu::always_inline]] inline void PutQueuedLastPoint(QueuedNumber* slot, FIX x, FIX y, BYTE op) {
    PutQueuedNumber(slot, x, 0);
    PutQueuedNumber(slot + 1, y, LineEnd(op));
}
