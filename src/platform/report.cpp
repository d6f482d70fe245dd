// Diagnostic reports and the diagnostic sink.
#include "platform/report.h"

#include "host/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The thread's last report, for a caller that must tell the user what a
// reader refused.
thread_local char lastreport[APP_REPORT_BYTES];

int report_format(const char* format, va_list args)
{
    char buffer[APP_REPORT_BYTES];
    buffer[0] = '\0';
    if (format) std::vsnprintf(buffer, sizeof(buffer), format, args);
    std::memcpy(lastreport, buffer, sizeof lastreport);
    return DBG_print(buffer);
}

} // namespace

int APP_report(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = report_format(format, args);
    va_end(args);
    return result;
}

int APP_reportcode(uint32_t, uint32_t, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = report_format(format, args);
    va_end(args);
    return result;
}

int DBG_print(const char* text)
{
    HOST_log(text);
    return 1;
}

void DBG_mark(uint32_t) {}

const char* APP_lastreport()
{
    return lastreport;
}
