// The speech sentences: the phrase list under construction, the queue of up
// to three sentences, the pending cue and the enabled flag.
#include <algorithm>

#include "sound/speech.h"

namespace {

int32_t g_phrases[SPCH_MAXPHRASES + 1] = {-1};
int32_t g_phrasecount = 0;
int32_t g_sentences[SPCH_SENTENCES][SPCH_SENTENCEWORDS];
int32_t g_queued = 0;
int32_t g_cue = 0;
int32_t g_enabled = 0;

} // namespace

void SPCH_phrasebegin()
{
    g_phrasecount = 0;
    g_phrases[0] = -1;
}

void SPCH_phraseadd(int32_t phrase)
{
    if (g_phrasecount < SPCH_MAXPHRASES) g_phrases[g_phrasecount++] = phrase;
}

void SPCH_phraseend()
{
    g_phrases[g_phrasecount] = -1;
}

void SPCH_queuesentence(int32_t delay)
{
    if (!g_enabled || g_queued >= SPCH_SENTENCES) return;
    int32_t* sentence = g_sentences[g_queued++];
    std::fill(sentence, sentence + SPCH_SENTENCEWORDS, -1);
    // A sentence keeps at most ten words with its end mark, so a full list
    // loses its last phrase rather than its end.
    for (int32_t i = 0; i < SPCH_MAXPHRASES - 1 && g_phrases[i] != -1; ++i)
        sentence[i] = g_phrases[i];
    sentence[SPCH_SENTENCEWORDS - 1] = delay;
}

int32_t SPCH_queueempty()
{
    return g_queued == 0 ? 1 : 0;
}

int32_t SPCH_queuedcount()
{
    return g_queued;
}

const int32_t* SPCH_sentence(int32_t index)
{
    return index >= 0 && index < g_queued ? g_sentences[index] : nullptr;
}

void SPCH_setcue(int32_t cue)
{
    if (g_enabled && SPCH_clipstate() == SPCH_CLIP_IDLE && SPCH_playbackkind() == SPCH_KIND_NONE) g_cue = cue;
}

int32_t SPCH_cue()
{
    return g_cue;
}

void SPCH_enable(int32_t flag)
{
    g_enabled = flag;
}

int32_t SPCH_enabled()
{
    return g_enabled;
}

const char* SPCH_start(const char* name)
{
    return name;
}

// The queue's part of a stop.
void SPCH_clearqueue()
{
    g_queued = 0;
    g_cue = 0;
}
