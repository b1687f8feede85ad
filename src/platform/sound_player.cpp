// SoundPlayer over GStreamer's playbin: the decoder is found by type detection, audio only.
#include "platform/sound_player.h"

#include <gst/gst.h>

#include <cstdlib>
#include <mutex>

namespace imagesaver::platform {

namespace {

// How long Open waits for the file to be ready before it gives up.
constexpr GstClockTime kOpenTimeout = 10 * GST_SECOND;
// playbin's flag for the audio stream alone: no video window, no subtitles.
constexpr guint kPlayAudioOnly = 0x00000002;

bool InitMediaFramework() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = gst_init_check(nullptr, nullptr, nullptr) != FALSE; });
  return ready;
}

GstElement* AsElement(void* pipeline) {
  return static_cast<GstElement*>(pipeline);
}

// The audio output named by IMAGESAVER_AUDIO_SINK, or nullptr for playbin's default. A description that
// does not parse is a failure (nullptr with ok false).
GstElement* MakeAudioSink(bool& ok) {
  ok = true;
  const std::string description = AudioSinkDescription();
  if (description.empty()) return nullptr;
  GError* error = nullptr;
  GstElement* sink = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
  if (error) {
    g_error_free(error);
    if (sink) gst_object_unref(sink);
    ok = false;
    return nullptr;
  }
  return sink;
}

}  // namespace

std::string AudioSinkDescription() {
  const char* value = std::getenv("IMAGESAVER_AUDIO_SINK");
  return value ? value : "";
}

// The framework calls this on the thread that posts the message; the end of the stream and an error end
// the playback. Every message then goes on to the bus's queue, which the pipeline empties when Close sets it
// to the null state. (Dropping every message here instead was measured to leak two descriptors and over
// 100 KB per playback.)
struct SoundPlayerBus {
  static GstBusSyncReply Handle(GstBus*, GstMessage* message, gpointer data) {
    auto* player = static_cast<SoundPlayer*>(data);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) player->ReportEnd(SoundEnd::Finished);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) player->ReportEnd(SoundEnd::Failed);
    return GST_BUS_PASS;
  }
};

SoundPlayer::SoundPlayer(EndHandler onEnd) : onEnd_(std::move(onEnd)) {}

SoundPlayer::~SoundPlayer() {
  Close();
}

bool SoundPlayer::Open(const std::string& path) {
  Close();
  session_.fetch_add(1);
  if (!InitMediaFramework()) return false;
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  if (!uri) return false;
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  bool sinkOk = false;
  GstElement* sink = MakeAudioSink(sinkOk);
  if (!playbin || !sinkOk) {
    if (playbin) gst_object_unref(playbin);
    if (sink) gst_object_unref(gst_object_ref_sink(sink));
    g_free(uri);
    return false;
  }
  g_object_set(playbin, "uri", uri, "flags", kPlayAudioOnly, nullptr);
  if (sink) g_object_set(playbin, "audio-sink", sink, nullptr);
  g_free(uri);
  GstBus* bus = gst_element_get_bus(playbin);
  gst_bus_set_sync_handler(bus, SoundPlayerBus::Handle, this, nullptr);
  gst_object_unref(bus);
  pipeline_ = playbin;

  // Ready to play means prerolled: the type is known, a decoder and the output are in place.
  if (gst_element_set_state(playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE ||
      gst_element_get_state(playbin, nullptr, nullptr, kOpenTimeout) != GST_STATE_CHANGE_SUCCESS) {
    Close();
    return false;
  }
  return true;
}

bool SoundPlayer::Play() {
  if (!pipeline_) return false;
  playing_.store(true);
  if (gst_element_set_state(AsElement(pipeline_), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    playing_.store(false);
    return false;
  }
  return true;
}

void SoundPlayer::Stop() {
  if (!pipeline_) return;
  gst_element_set_state(AsElement(pipeline_), GST_STATE_PAUSED);
  gst_element_get_state(AsElement(pipeline_), nullptr, nullptr, kOpenTimeout);
  ReportEnd(SoundEnd::Aborted);
}

void SoundPlayer::Close() {
  if (!pipeline_) return;
  // The null state stops every streaming thread, so no message handler runs after this.
  gst_element_set_state(AsElement(pipeline_), GST_STATE_NULL);
  ReportEnd(SoundEnd::Aborted);
  gst_object_unref(AsElement(pipeline_));
  pipeline_ = nullptr;
}

void SoundPlayer::ReportEnd(SoundEnd end) {
  // One report per playback: whoever ends it first reports it.
  if (playing_.exchange(false) && onEnd_) onEnd_(session_.load(), end);
}

}  // namespace imagesaver::platform
