// The empty hooks: the points where a remote-play session would act, each
// with the fixed answer its callers rely on.
#include "frontend/frontend.h"
#include "frontend/helpers.h"

namespace {

// The range of words the range hook accepts.
constexpr int32_t RANGELOW = 292;
constexpr int32_t RANGEHIGH = 2090;

} // namespace

void FE_stubhook() {}

int32_t FE_stubpass(int32_t value)
{
    return value;
}

int32_t FE_stubpassint(int32_t value)
{
    return value;
}

int32_t FE_stubpass2(int32_t value)
{
    return value;
}

int32_t FE_stubpass3(int32_t value)
{
    return value;
}

int32_t FE_stubhookarg(int32_t value)
{
    return value;
}

uint32_t FE_stubteamcalls = 0;

int32_t FE_stubteam(int32_t, int32_t, int32_t)
{
    FE_stubteamcalls++;
    return 0;
}

int32_t FE_stubfalse(int32_t)
{
    return 0;
}

int32_t FE_stubtrue(int32_t, int32_t, int32_t)
{
    return 1;
}

int32_t FE_stubone()
{
    return 1;
}

int32_t FE_stubzero(int32_t, int32_t, int32_t, int32_t)
{
    return 0;
}

int32_t FE_stubzero2()
{
    return 0;
}

int32_t FE_stubcheck()
{
    return 0;
}

int32_t FE_stubfrontoffice()
{
    return 0;
}

int32_t FE_stubminusone(int32_t)
{
    return -1;
}

void FE_stubvoid() {}

void FE_stubvoid2() {}

void FE_stubweekhook() {}

void FE_stubdouble(int32_t, int32_t) {}

void FE_stubtriple(int32_t, int32_t, int32_t) {}

int32_t FE_stubrun28(void*, Control*, int32_t)
{
    return 28;
}

int32_t FE_stubrun9(void*, Control*, int32_t)
{
    return 9;
}

void FE_stubscreen(void*) {}

int32_t FE_stubrange(const int32_t* word)
{
    return word && *word >= RANGELOW && *word <= RANGEHIGH ? 1 : 0;
}

void FE_stubempty() {}
