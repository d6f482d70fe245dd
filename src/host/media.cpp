// Identifiers, media samples and the per-thread start of the component
// library for the media stand-in.
#include "host/media.h"

#include "host/media_internal.h"

#include <algorithm>
#include <iterator>

namespace {

// Compares identifiers, reads the fields of a media sample and counts component library starts.
// The count is kept per thread, so a start on one thread leaves the others unstarted.
thread_local uint32_t tls_costarts = 0;

} // namespace

bool HOST_guidequal(const HostGuid& a, const HostGuid& b)
{
    return std::equal(std::begin(a.bytes), std::end(a.bytes), std::begin(b.bytes));
}

HostResult HOST_samplegetpointer(HostMediaSample* sample, uint8_t** buffer)
{
    if (!sample || !buffer) return HOST_E_POINTER;
    *buffer = sample->buffer;
    return HOST_S_OK;
}

int32_t HOST_samplegetactualdatalength(HostMediaSample* sample)
{
    return sample ? sample->length : 0;
}

HostResult HOST_samplegettime(HostMediaSample* sample, int64_t* start, int64_t* stop)
{
    if (!sample || !start || !stop) return HOST_E_POINTER;
    // The outputs stay untouched here, so the caller must look at the result before using them.
    if (!sample->timed) return HOST_VFW_E_SAMPLE_TIME_NOT_SET;
    *start = sample->start;
    *stop = sample->stop;
    return HOST_S_OK;
}

HostResult HOST_samplegetmediatime(HostMediaSample* sample, int64_t* start, int64_t* stop)
{
    if (!sample || !start || !stop) return HOST_E_POINTER;
    *start = sample->frame;
    *stop = sample->frame + 1;
    return HOST_S_OK;
}

HostResult HOST_coinitialize()
{
    // Two starts return HOST_S_OK, then HOST_S_FALSE, and the thread stays started until the
    // second end.
    return tls_costarts++ == 0 ? HOST_S_OK : HOST_S_FALSE;
}

void HOST_couninitialize()
{
    // A surplus end is ignored; the unsigned count would otherwise wrap and read as started.
    if (tls_costarts > 0) --tls_costarts;
}

bool HOST_coisinitialized()
{
    return tls_costarts > 0;
}
