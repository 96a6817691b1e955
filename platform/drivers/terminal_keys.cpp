// Decoding what the terminal sends: plain bytes and UTF-8 characters, CSI
// and SS3 sequences for the arrows, Home, End, Delete and Shift-Tab, and SGR
// mouse reports (ESC [ < b ; x ; y M).
#include "terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

namespace drivers {

namespace {

// How long the bytes of one sequence may be apart.
constexpr int SEQUENCE_WAIT_MS = 40;
// Longer sequences than this are not ours: they are read and dropped.
constexpr std::size_t LONGEST_SEQUENCE = 32;

constexpr int RESIZED = -2;

// One byte; -1 when the terminal has gone or, with a wait, none came;
// RESIZED when, waiting for a key (waitMs < 0), the terminal's size changed
// or the process is not in the terminal's foreground (the read fails with
// EIO while SIGTTIN is ignored): either way the driver looks at the
// terminal again before it waits on.
int ReadByteFrom(int fd, int waitMs, volatile std::sig_atomic_t* resized) {
    pollfd p{fd, POLLIN, 0};
    int ready;
    for (;;) {
        ready = poll(&p, 1, waitMs);
        if (ready >= 0 || errno != EINTR) break;
        if (waitMs < 0 && resized != nullptr && *resized != 0) return RESIZED;
    }
    if (ready <= 0) return -1;
    unsigned char byte;
    for (;;) {
        const ssize_t n = read(fd, &byte, 1);
        if (n == 1) return byte;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EIO && waitMs < 0) return RESIZED;
        return -1;
    }
}

Key Make(Key::Kind kind) {
    Key key;
    key.kind = kind;
    return key;
}

// ESC [ < b ; x ; y M: a press (M) of button b at 1-based cell x, y.
Key DecodeMouse(const std::string& body, char final) {
    int numbers[3] = {0, 0, 0};
    int which = 0;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            if (numbers[which] < 100000) numbers[which] = numbers[which] * 10 + (c - '0');
        } else if (c == ';' && which < 2) {
            ++which;
        } else {
            return Make(Key::Kind::Other);
        }
    }
    // Button 0 without motion or wheel bits, pressed.
    if (final != 'M' || which != 2 || (numbers[0] & ~0x1C) != 0) return Make(Key::Kind::Other);
    Key key = Make(Key::Kind::Click);
    key.column = numbers[1] - 1;
    key.row = numbers[2] - 1;
    return key;
}

// ESC [ n ~: the keys of the editing pad (1 and 7 Home, 4 and 8 End, 3
// Delete), as xterm, the Linux console and rxvt send them.
Key DecodeTilde(const std::string& body) {
    if (body == "1" || body == "7") return Make(Key::Kind::Home);
    if (body == "4" || body == "8") return Make(Key::Kind::End);
    if (body == "3") return Make(Key::Kind::Delete);
    return Make(Key::Kind::Other);
}

Key MakeCharacter(std::string text) {
    Key key = Make(Key::Kind::Character);
    if (text.size() == 1) key.character = text[0];
    key.text = std::move(text);
    return key;
}

// How many bytes follow a UTF-8 lead byte, or -1 for a byte that leads
// nothing (a continuation byte, 0xC0, 0xC1, 0xF5 and up).
int FollowersOf(int lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return -1;
}

}  // namespace

// A character's bytes come together; a byte that breaks the sequence is
// kept for the next key, and what came before it is a key of its own.
Key KeyReader::DecodeUtf8(int lead) {
    std::string text(1, static_cast<char>(lead));
    const int followers = FollowersOf(lead);
    for (int i = 0; i < followers; ++i) {
        const int next = Byte(SEQUENCE_WAIT_MS);
        if (next < 0) break;
        if ((next & 0xC0) != 0x80) {
            pending_ = next;
            break;
        }
        text.push_back(static_cast<char>(next));
    }
    return MakeCharacter(std::move(text));
}

Key KeyReader::DecodeEscape() {
    const int second = Byte(SEQUENCE_WAIT_MS);
    if (second < 0) return Make(Key::Kind::Escape);
    if (second == 'O') {
        switch (Byte(SEQUENCE_WAIT_MS)) {
        case 'A': return Make(Key::Kind::Up);
        case 'B': return Make(Key::Kind::Down);
        case 'C': return Make(Key::Kind::Right);
        case 'D': return Make(Key::Kind::Left);
        case 'H': return Make(Key::Kind::Home);
        case 'F': return Make(Key::Kind::End);
        default: return Make(Key::Kind::Other);
        }
    }
    if (second != '[') {
        // Escape, then a key of its own.
        pending_ = second;
        return Make(Key::Kind::Escape);
    }
    // Parameters and intermediates up to the final byte (0x40 to 0x7E).
    std::string body;
    for (;;) {
        const int c = Byte(SEQUENCE_WAIT_MS);
        if (c < 0) return Make(Key::Kind::Other);
        if (c >= 0x40 && c <= 0x7E) {
            const char final = static_cast<char>(c);
            if (!body.empty() && body[0] == '<') return DecodeMouse(body.substr(1), final);
            if (final == '~') return DecodeTilde(body);
            // "1;5C" and the like: an arrow with a modifier counts as the
            // arrow.
            if (!body.empty() && body.rfind("1;", 0) != 0) return Make(Key::Kind::Other);
            switch (final) {
            case 'A': return Make(Key::Kind::Up);
            case 'B': return Make(Key::Kind::Down);
            case 'C': return Make(Key::Kind::Right);
            case 'D': return Make(Key::Kind::Left);
            case 'H': return Make(Key::Kind::Home);
            case 'F': return Make(Key::Kind::End);
            case 'Z': return Make(Key::Kind::BackTab);
            default: return Make(Key::Kind::Other);
            }
        }
        if (body.size() == LONGEST_SEQUENCE) return Make(Key::Kind::Other);
        body.push_back(static_cast<char>(c));
    }
}

int KeyReader::Byte(int waitMs) {
    if (pending_ >= 0) {
        const int byte = pending_;
        pending_ = -1;
        return byte;
    }
    return ReadByteFrom(fd_, waitMs, nullptr);
}

Key KeyReader::Read() {
    int byte = pending_;
    pending_ = -1;
    if (byte < 0) byte = ReadByteFrom(fd_, -1, resized_);
    switch (byte) {
    case RESIZED:
        *resized_ = 0;
        return Make(Key::Kind::Resize);
    case -1:
    case 0x03:  // Ctrl-C, when the terminal does not make it SIGINT
        return Make(Key::Kind::Interrupt);
    case '\r':
    case '\n':
        return Make(Key::Kind::Enter);
    case 0x1B:
        return DecodeEscape();
    case 0x7F:
    case 0x08:
        return Make(Key::Kind::Backspace);
    case 0x01:  // Ctrl-A
        return Make(Key::Kind::Home);
    case 0x04:  // Ctrl-D
        return Make(Key::Kind::Delete);
    case 0x05:  // Ctrl-E
        return Make(Key::Kind::End);
    case 0x0B:  // Ctrl-K
        return Make(Key::Kind::KillToEnd);
    case 0x15:  // Ctrl-U
        return Make(Key::Kind::KillToStart);
    case 0x17:  // Ctrl-W
        return Make(Key::Kind::KillWord);
    case '\t':
        return Make(Key::Kind::Tab);
    default:
        break;
    }
    if (byte >= 0x20 && byte < 0x7F) return MakeCharacter(std::string(1, static_cast<char>(byte)));
    if (byte >= 0x80) return DecodeUtf8(byte);
    return Make(Key::Kind::Other);
}

}  // namespace drivers
