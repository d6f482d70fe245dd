// The demo set's sound archive: the sample banks of the front end and of a
// game, and the crowd track.  Every patch is a short sound at a frequency of
// its own, a tone or a band of noise around it, so that a listener can tell
// which patch played.
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "devdata/sound_writer.h"

#include <algorithm>
#include <cmath>

namespace devdata {

namespace {

constexpr int32_t RATE = 11025;
constexpr int32_t SHORT = 1102; // frames of an effect (0.1 s)
// Every sound that may play can sound at once with the crowd's bed and
// stay clear of full scale: tones peak at AMPLITUDE, noise at NOISEPEAK.
constexpr int32_t AMPLITUDE = 12000;
constexpr double NOISEPEAK = 9000;

// The patches a bank of each bank index holds; the rest stay empty.
std::vector<int32_t> patchesof(int32_t entry)
{
    if (entry == 15) return {0, 1, 2, 3, 4};
    if (entry <= 1) {
        std::vector<int32_t> p = {3, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 67, 71};
        for (int32_t k = 0; k < DEMO_TRACKPARTS; k++)
            p.push_back(DEMO_TRACKPATCH + k);
        p.push_back(DEMO_CHEERPATCH);
        std::sort(p.begin(), p.end());
        return p;
    }
    if (entry <= 3) {
        std::vector<int32_t> p;
        for (int32_t k = 0; k < 20; k++)
            p.push_back(k);
        return p;
    }
    if (entry <= 6) return {0, 1, 2, 3, 4, 6, 7, 9, 10, 11};
    return {0, 1, 2, 3, 4, 5, 6, 7, 8};
}

bool isnoise(int32_t entry, int32_t patch)
{
    if (entry == 2 || entry == 3) return true; // the hits
    return entry <= 1 && patch >= DEMO_TRACKPATCH && patch <= DEMO_CHEERPATCH;
}

// Noise band-passed around freq by a two-pole resonator, from a fixed LCG,
// brought to NOISEPEAK at its loudest whatever the resonator's gain, which
// grows as the band goes down (a low hit would clip in the bank itself).
std::vector<int16_t> bandnoise(int32_t frames, double freq, uint32_t seed)
{
    std::vector<double> y(static_cast<size_t>(frames));
    double r = 0.98, c = 2 * r * std::cos(2 * M_PI * freq / RATE);
    double y1 = 0, y2 = 0, peak = 0;
    uint32_t state = seed * 2654435761u + 1;
    for (double& v : y) {
        state = state * 1664525u + 1013904223u;
        double x = (static_cast<int32_t>(state >> 16) - 32768) / 32768.0;
        v = x + c * y1 - r * r * y2;
        y2 = y1;
        y1 = v;
        peak = std::max(peak, std::abs(v));
    }
    std::vector<int16_t> out(y.size());
    for (size_t i = 0; i < y.size(); i++)
        out[i] = static_cast<int16_t>(std::lround(y[i] * NOISEPEAK / std::max(peak, 1e-9)));
    return out;
}

SoundPatchDesc demopatch(int32_t entry, int32_t patch)
{
    SoundLayer layer;
    layer.sample.rate = RATE;
    double freq = demo_soundfrequency(entry, patch);
    bool looped = entry <= 1 && patch >= DEMO_TRACKPATCH && patch < DEMO_TRACKPATCH + DEMO_TRACKPARTS;
    // The three alternatives of bank index 2 differ in length, so that their sizes differ.
    int32_t frames = SHORT + (entry >= 4 && entry <= 6 ? (entry - 4) * 32 : 0);
    if (patch == DEMO_CHEERPATCH) frames = RATE / 2;
    if (isnoise(entry, patch)) {
        layer.sample.frames = bandnoise(frames, freq, static_cast<uint32_t>(entry * 131 + patch));
    } else {
        layer.sample.frames = sound_sineframes(frames, freq, RATE, AMPLITUDE);
    }
    if (looped) {
        layer.sample.loopStart = 0;
        layer.sample.loopEnd = frames - 1;
    }
    return {false, false, {layer}};
}

std::vector<uint8_t> demobank(int32_t entry)
{
    std::vector<int32_t> used = patchesof(entry);
    std::vector<SoundPatchDesc> patches(static_cast<size_t>(used.back() + 1));
    for (SoundPatchDesc& p : patches)
        p.empty = true;
    for (int32_t patch : used)
        patches[static_cast<size_t>(patch)] = demopatch(entry, patch);
    return sound_bank(patches).bytes;
}

std::vector<uint8_t> demotrack()
{
    SoundTrackDesc d;
    d.weight = 50;
    d.lowerBase = 100;
    d.lowerRange = 60;
    d.upperBase = 260;
    d.upperRange = 60;
    d.riseBase = 150;
    d.riseRange = 50;
    d.fallBase = 150;
    d.fallRange = 50;
    for (int32_t k = 0; k < DEMO_TRACKPARTS; k++) {
        d.patches[k] = DEMO_TRACKPATCH + k;
        // Louder along the index, never silent.
        d.volume[k].resize(512);
        for (int32_t i = 0; i < 512; i++)
            d.volume[k][static_cast<size_t>(i)] = static_cast<int8_t>(30 + i * 90 / 511);
    }
    for (int32_t m : {DEMO_CHEERMARKER, DEMO_CHEERMARKER + 1}) {
        SoundTrackMarker& marker = d.markers[m];
        marker.present = true;
        marker.patch = DEMO_CHEERPATCH;
        marker.advance = 300;
        marker.position = 480;
        marker.riseStep = 4 << 16;
        marker.fallTime = 100u * 65536u / 33u;
    }
    // A score lifts the crowd further and longer than a big hit: from
    // anywhere in the bands to the tables' top within half a second.
    for (int32_t m : {DEMO_SCOREMARKER, DEMO_GROANMARKER}) {
        SoundTrackMarker& marker = d.markers[m];
        marker.present = true;
        marker.patch = m == DEMO_SCOREMARKER ? DEMO_CHEERPATCH : -1;
        marker.advance = 511;
        marker.position = 511;
        marker.riseStep = 8 << 16;
        marker.fallTime = static_cast<uint32_t>(DEMO_SCOREFALL) * 65536u / 33u;
    }
    return sound_track(d);
}

} // namespace

double demo_soundfrequency(int32_t entry, int32_t patch)
{
    std::vector<int32_t> used = patchesof(entry);
    auto at = std::find(used.begin(), used.end(), patch);
    int32_t rank = at == used.end() ? 0 : static_cast<int32_t>(at - used.begin());
    // Noise bands lie below 1500 Hz and tones from 2000 Hz up, so that a tone
    // stands clear of the crowd; within each, entries differ by less than
    // the steps between patches.
    if (isnoise(entry, patch)) return 150.0 + 12.0 * entry + 60.0 * rank;
    return 2000.0 + 12.0 * entry + 150.0 * rank;
}

std::vector<uint8_t> demo_snddata()
{
    std::vector<ArchiveMember> members;
    for (int32_t entry = 0; entry < DEMO_SOUNDENTRIES - 1; entry++)
        members.push_back(stored_member(demobank(entry)));
    members.push_back(stored_member(demotrack()));
    return make_archive(members).bytes;
}

} // namespace devdata
