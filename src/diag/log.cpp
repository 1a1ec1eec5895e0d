#include "diag/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "diag/log_window.h"

sDemoLog demoLog;

namespace {

constexpr int formatAreaSize = 1280;

// Makes room for `needed` more bytes plus the reserve. The buffer doubles
// up to the bound; at the bound the oldest whole lines are dropped.
void LogMakeRoom(uint32_t needed)
{
    sDemoLog& log = demoLog;
    while (log.logLength + needed > log.logCapacity - logReserve) {
        if (log.logCapacity < logMaxCapacity) {
            uint32_t capacity = log.logCapacity * 2;
            if (capacity > logMaxCapacity) capacity = logMaxCapacity;
            char* text = static_cast<char*>(std::calloc(capacity, 1));
            if (!text) std::abort();
            std::memcpy(text, log.logText, log.logLength);
            std::free(log.logText);
            log.logText = text;
            log.logCapacity = capacity;
            continue;
        }
        // Drop at least a quarter of the text, cut after a line end.
        uint32_t cut = log.logLength / 4;
        if (cut < needed) cut = needed;
        if (cut > log.logLength) cut = log.logLength;
        while (cut < log.logLength && log.logText[cut - 1] != '\n') ++cut;
        std::memmove(log.logText, log.logText + cut, log.logLength - cut);
        std::memset(log.logText + log.logLength - cut, 0, cut);
        log.logLength -= cut;
    }
}

} // namespace

void LogInit()
{
    demoLog.logEnabled = true;
    demoLog.logCapacity = logInitialCapacity;
    std::free(demoLog.logText);   // only a test starts the logger twice
    demoLog.logText = static_cast<char*>(std::calloc(demoLog.logCapacity, 1));
    if (!demoLog.logText) std::abort();
    LogClear();
}

void LogClear()
{
    if (!demoLog.logEnabled) return;
    std::memset(demoLog.logText, 0, demoLog.logCapacity);
    demoLog.logLength = 0;
    if (demoLog.logWindowOpen) LogWindowRefresh();
}

void LogPrint(const char* format, ...)
{
    if (!demoLog.logEnabled) return;

    char message[formatAreaSize];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (n < 0) n = 0;
    if (n > formatAreaSize - 1) n = formatAreaSize - 1;   // cut to the area

    // A message ending in a line feed gets CR LF in its place.
    bool endsInLineFeed = n > 0 && message[n - 1] == '\n';
    if (endsInLineFeed) --n;

    LogMakeRoom(static_cast<uint32_t>(n) + 2);
    sDemoLog& log = demoLog;
    std::memcpy(log.logText + log.logLength, message, n);
    log.logLength += n;
    log.logText[log.logLength++] = '\r';
    log.logText[log.logLength++] = '\n';

    if (log.logWindowOpen) LogWindowRefresh();
}
