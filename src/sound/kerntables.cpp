// Filling the kernel tables with one kernel set, choosing the output stage,
// and the source group and mode of a channel.
#include "raster/cpuclass.h"
#include "sound/convert.h"
#include "sound/kernels.h"

// These functions pick routines for the mixer and keep them in a MixKernelTables. KERN_installset
// fills the tables from either the integer or the floating-point set, and KERN_selectoutput then
// copies one of the installed output stages into selectedOutput. The two must run in that order,
// since a stage chosen before another set is installed still points into the old one. The
// remaining functions turn a sound's format, compression and loop settings into table indexes,
// with -1 for what they do not know.
int32_t KERN_formatindex(int32_t format)
{
    switch (format) {
    case KERN_FMT_8MONO:
        return 0;
    case KERN_FMT_8STEREO:
        return 1;
    case KERN_FMT_16MONO:
        return 2;
    case KERN_FMT_16STEREO:
        return 3;
    default:
        return -1;
    }
}

int32_t KERN_sourcegroup(int32_t formatFlags, int32_t compression)
{
    // The 16-bit flags are tested first, and compression counts only for them. With the mono flag,
    // compression 7 gives the ADPCM group and 9 the frame codec.
    if (formatFlags & KERN_FMT_16MONO)
        return compression == 7   ? KERN_GROUP_ADPCMMONO
               : compression == 9 ? KERN_GROUP_FRAMECODEC
                                  : KERN_GROUP_PCM16MONO;
    if (formatFlags & KERN_FMT_16STEREO) return compression == 7 ? KERN_GROUP_ADPCMSTEREO : KERN_GROUP_PCM16STEREO;
    if (formatFlags & KERN_FMT_8MONO) return KERN_GROUP_PCM8MONO;
    if (formatFlags & KERN_FMT_8STEREO) return KERN_GROUP_PCM8STEREO;
    return -1;
}

int32_t KERN_sourcemode(int32_t loopMode, int32_t loopEnd)
{
    switch (loopMode) {
    case 0:
        return KERN_MODE_STREAMED;
    case 1:
        // Play mode 1 covers two cases: a loop end of 0 or less means the sound plays once.
        return loopEnd > 0 ? KERN_MODE_LOOPED : KERN_MODE_ONESHOT;
    case 2:
        return KERN_MODE_FED;
    default:
        return -1;
    }
}

void KERN_installset(MixKernelTables* tables, int32_t floatKernels)
{
    int32_t f = floatKernels ? 1 : 0;
    tables->floatKernels = static_cast<uint8_t>(f);
    // MIX_start looks a routine up at 4 * group + mode, so each group owns four entries: offset 16
    // begins group 4 and offset 24 begins group 6.
    KERN_pcmsetups(f, tables->sourceSetup);
    KERN_adpcmsetups(f, tables->sourceSetup + 16);
    KERN_framesetups(f, tables->sourceSetup + 24);
    KERN_mixersetups(f, tables->mixerSetup);
    KERN_resamplersetups(f, tables->resamplerSetup);
    if (f) {
        tables->outputStage[0] = KERN_output8monofloat;
        tables->outputStage[1] = KERN_output8stereofloat;
        tables->outputStage[2] = KERN_output16monofloat;
        tables->outputStage[3] = KERN_output16stereofloat;
        tables->clearMix = KERN_clearfloat;
        tables->endKernels = KERN_endfloat;
    } else {
        tables->outputStage[0] = KERN_output8monoint;
        tables->outputStage[1] = KERN_output8stereoint;
        tables->outputStage[2] = KERN_output16monoint;
        tables->outputStage[3] = KERN_output16stereoint;
        tables->clearMix = KERN_clearint;
        tables->endKernels = KERN_endint;
    }
    KERN_builds8table();
    KERN_buildadpcmtables(f ? 0 : 1);
}

void KERN_installbymmx(MixKernelTables* tables)
{
    // Processors with MMX get the integer kernels, the others the floating-point ones.
    KERN_installset(tables, RAST_mmx ? 0 : 1);
}

void KERN_selectoutput(MixKernelTables* tables, uint32_t formatWord)
{
    static const struct {
        uint32_t flag;
        int32_t index;
        uint16_t bytes;
    } kOrder[] = {
        {KERN_FMT_16STEREO, 3, 1024}, {KERN_FMT_8STEREO, 1, 512}, {KERN_FMT_16MONO, 2, 512}, {KERN_FMT_8MONO, 0, 256}};
    // The first matching flag wins, so a word with several flags takes the earliest entry. The
    // byte counts are for a block of 256 frames: 16-bit stereo is 256 * 4 = 1024.
    for (const auto& o : kOrder) {
        if (formatWord & o.flag) {
            tables->selectedOutput = tables->outputStage[o.index];
            tables->outputBytes = o.bytes;
            return;
        }
    }
    // A word naming no known format gets the common 16-bit stereo output.
    tables->selectedOutput = tables->outputStage[3];
    tables->outputBytes = 1024;
}
