// The unpacker of archive entries: one LZ77-style stream of tag bits and
// data bytes, expanded straight into the caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>

enum class DepackStatus : uint8_t {
    ok,
    inputEnded,       // the packed bytes end before the end marker
    outputFull,       // the stream writes beyond the unpacked size
    beforeStart,      // a copy reaches before the start of the output
    noLastDistance,   // a repeat before any long match
    zeroDistance,     // a long match to distance 0
};

struct sDepackResult {
    DepackStatus status = DepackStatus::ok;
    size_t written = 0;    // output bytes written before the end or the damage
    size_t consumed = 0;   // input bytes taken
};

// Unpacks sourceLength packed bytes into destination, which holds
// destinationSize bytes. Never reads or writes outside either buffer; a
// damaged stream stops with its status. An ok stream may fill less than the
// whole destination: the caller compares `written` with what it expects.
sDepackResult VD_Depack(const uint8_t* source, size_t sourceLength,
                        uint8_t* destination, size_t destinationSize);

// What went wrong, as a phrase for error messages.
const char* DepackStatusText(DepackStatus status);
